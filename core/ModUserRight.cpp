/*
 * Holds the signed-in user's rights and loads them row by row from UsrRight, reaching each flag by
 * section and column through at().
 */
#include "ModUserRight.h"
#include "Module1.h"

#include <stdexcept>

UserRightsTable CurRights;

bool &UserRightsTable::at(int sect, int column)
{
    if (sect < 1 || sect > 8 || column < 0 || column > 4)
        throw std::out_of_range("no such right");
    // The forty flags lie in a row, five per section: section 2, column 1 is index 6, which is
    // Sect2SV.
    return (&Sect1Acc1)[(sect - 1) * 5 + column];
}

bool UserRightsTable::at(int sect, int column) const
{
    return const_cast<UserRightsTable *>(this)->at(sect, column);
}

static_assert(sizeof(UserRightsTable) == 40 * sizeof(bool), "the rights table is 40 flags in a row");

void UserRights(int UID)
{
    RecordSet rs = Conn.query(QStringLiteral("SELECT * FROM UsrRight WHERE UID=? ORDER BY Sect"), {UID});
    int columns[5];
    for (int c = 0; c < 5; ++c)
        columns[c] = rs.fieldIndex(QString::fromLatin1(RightColumns[c]));

    UserRightsTable loaded;
    int sect = 0;
    while (sect < 8 && rs.next()) {
        ++sect;
        for (int c = 0; c < 5; ++c)
            loaded.at(sect, c) = columns[c] >= 0 && rs.value(columns[c]).toBool();
    }
    // Without rows, loaded is never used and the earlier rights remain in CurRights.
    if (sect > 0)
        CurRights = loaded;
}

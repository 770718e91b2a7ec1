// Opening the master data window on the standard menu (5,000 items in 20
// categories) until its first page is painted, against the raw statements
// the opening needs, run through Qt SQL alone with every value turned into
// its text: the next key of each of the six tables, the category list of the
// combo, and the six lists. (The category key is quoted: PostgreSQL has a
// hidden column of that name, which the program's connection quotes for it.)
//
//   bench_masterdata [sqlite|postgres]   (postgres uses POS_PG_SOCKET_DIR/PORT)

#include "BenchSupport.h"
#include "ModUserRight.h"
#include "frmSaleRel.h"


using namespace Bench;

namespace {

const QStringList Statements = {
    "SELECT max(\"CTID\") FROM MCategory",
    "SELECT max(OrdID) FROM Orders",
    "SELECT max(SIT) FROM Shifts",
    "SELECT max(TNO) FROM Tables",
    "SELECT max(WID) FROM Waiters",
    "SELECT max(SNO) FROM MenuItem",
    "SELECT \"CTID\", CategName FROM MCategory ORDER BY \"CTID\"",
    "SELECT \"CTID\", CategName AS \"Categname\", Remarks FROM MCategory ORDER BY \"CTID\"",
    "SELECT OrdID, OrderType, STS, STSValue, Disc FROM Orders ORDER BY OrdID",
    "SELECT SIT, ShiftName, Ftime, ToTime FROM Shifts ORDER BY SIT",
    "SELECT TNO, Tablename, Location FROM Tables ORDER BY TNO",
    "SELECT Waiters.WID, WaiterName, ContactNo FROM Waiters ORDER BY Waiters.WID",
    "SELECT MenuItem.SNO, MenuItem.MCode, MenuItem.MName, MenuItem.Cost, MenuItem.SPrice,"
    " MCategory.\"CTID\", MCategory.CategName, MenuItem.StockID, SCategory.CategName AS \"Stcategory\""
    " FROM MenuItem INNER JOIN MCategory ON MenuItem.\"CTID\" = MCategory.\"CTID\""
    " LEFT OUTER JOIN SCategory ON MenuItem.StockID = SCategory.\"CTID\""
    " ORDER BY MenuItem.SNO",
};

void addSmallTables()
{
    Transaction tx(Conn);
    for (int i = 1; i <= 4; ++i)
        Conn.exec("INSERT INTO Orders VALUES (?,?,?,?,?)", {i, QStringLiteral("Order type %1").arg(i), i % 2 == 0, 16, 0});
    for (int i = 1; i <= 3; ++i)
        Conn.exec("INSERT INTO Shifts VALUES (?,?,?,?)", {i, QStringLiteral("Shift %1").arg(i), "08:00", "16:00"});
    for (int i = 1; i <= 30; ++i)
        Conn.exec("INSERT INTO Tables VALUES (?,?,?)", {i, QStringLiteral("Table %1").arg(i), "Hall"});
    for (int i = 1; i <= 15; ++i)
        Conn.exec("INSERT INTO Waiters VALUES (?,?,?)", {i, QStringLiteral("Waiter %1").arg(i), "0300"});
    tx.commit();
}

} // namespace

int main(int argc, char **argv)
{
    return Bench::run(argc, argv, [] {
        addMenu(5000);
        addSmallTables();
        for (int s = 1; s <= 8; ++s)
            for (int c = 0; c < 5; ++c)
                CurRights.at(s, c) = true;

        std::vector<QString> texts;
        QSqlQuery raw = plainQuery();
        compare("open the master data window, 5,000 items", 15, 1,
                [] { (void)frmSaleRel::Open()->grab(); }, // until its first page is painted
                {{"raw statements with texts", [&] {
                      for (const QString &sql : Statements)
                          runText(raw, sql, &texts);
                  }}},
                true,
                [] {
                    frmSaleRel::Current()->close();
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                });
    });
}

/*
 * Signs users in against the USR table and adds new users. MatchUser verifies the typed password
 * against every row with that name and counts the matches. AddUser stores a user under a fresh UID
 * and gives it its rights rows through AddRightsRows.
 */
#include "UserAccounts.h"

#include "Connection.h"
#include "Module1.h"
#include "Passwords.h"

#include <QList>

SignInMatch MatchUser(Connection &c, const QString &name, const QString &typed)
{
    struct Row {
        int uid;
        QString name, hash;
    };
    QList<Row> rows;
    {
        RecordSet rs = c.query(QStringLiteral("SELECT UID, Name, PW FROM USR WHERE Name=? ORDER BY UID"), {name});
        while (rs.next())
            rows.append({int(rs.value(0).toInt()), rs.value(1).toText(), rs.value(2).toText()});
    }

    // An unknown name costs the same two verifications a wrong password does, so both cases take
    // about as long.
    if (rows.isEmpty()) {
        // The same verifications a known name with a wrong password costs.
        const QString dummy = DummyPasswordHash();
        VerifyPassword(typed, dummy);
        VerifyEarlierPassword(typed, dummy);
        return {};
    }

    SignInMatch match;
    bool earlierHash = false;
    QString matchedHash;
    for (const Row &row : std::as_const(rows)) {
        const bool current = VerifyPassword(typed, row.hash);
        if (!current && !VerifyEarlierPassword(typed, row.hash))
            continue;
        // Several rows may share a name; only the first match's details are kept, and counting
        // stops at 2, enough to tell a single match from several.
        if (++match.count == 1) {
            match.uid = row.uid;
            match.name = row.name;
            matchedHash = row.hash;
            earlierHash = !current;
        }
        if (match.count == 2)
            break;
    }
    // Unless exactly one row matched, uid and name are cleared, so no one is signed in, and count
    // tells none from more than one.
    if (match.count != 1) {
        match.uid = 0;
        match.name.clear();
        return match;
    }
    if (earlierHash) {
        // Kept from now on in the form of this release; should that fail,
        // the earlier hash still signs the user in next time.
        try {
            // The WHERE clause also checks the old hash, so the row is only rewritten while it
            // still holds the hash just verified; an error here is ignored and the sign-in still
            // succeeds.
            c.exec(QStringLiteral("UPDATE USR SET PW=? WHERE UID=? AND PW=?"),
                   {HashPassword(typed), match.uid, matchedHash});
        } catch (const std::exception &) {
        }
    }
    return match;
}

int AddUser(Connection &c, const QString &name, const QString &details, const QString &login,
            const QString &passwordHash)
{
    // InsertUnderNewKey hands the lambda a new UID; any UsrRight rows already under that UID are
    // deleted before the fresh ones are added.
    return InsertUnderNewKey(c, QStringLiteral("USR"), QStringLiteral("UID"), [&](int uid) {
        c.exec(QStringLiteral("INSERT INTO USR (UID, Name, Details, Login, PW) VALUES (?, ?, ?, ?, ?)"),
               {uid, name, details, login, passwordHash});
        c.exec(QStringLiteral("DELETE FROM UsrRight WHERE UID=?"), {uid});
        AddRightsRows(c, uid);
    });
}

void AddRightsRows(Connection &c, int uid)
{
    Transaction tx(c);
    // One row for each section 1 to 8, with all four rights 0; the eight rows are committed
    // together at the end.
    for (int sect = 1; sect <= 8; ++sect)
        c.exec(QStringLiteral("INSERT INTO UsrRight (UID, Sect, Edt, Dlt, Rpt, SV) VALUES (?, ?, ?, ?, ?, ?)"),
               {uid, sect, 0, 0, 0, 0});
    tx.commit();
}

// Opening the master data window on the standard menu (5,000 items in 20
// categories) until its first page is painted, against the raw statements
// the opening needs, run through Qt SQL alone with every value turned into
// its text: the next key of each of the six tables, the category list of the
// combo, and the six lists. (The category key is quoted: PostgreSQL has a
// hidden column of that name, which the program's connection quotes for it.)
// Then the same on a menu of 100,000 items whose names are too long for
// their column and take further lines, its list on screen; and the
// administration window's user list of 100,000 users with long names and
// details, on screen once the gate is passed, against the statements its
// opening needs. The lists fit only the rows in view, so each figure should
// stay within 1.5 times its raw statements.
//
//   bench_masterdata [sqlite|postgres]   (postgres uses POS_PG_SOCKET_DIR/PORT)

#include "BenchSupport.h"
#include "FlexGrid.h"
#include "ModUserRight.h"
#include "frmAdmin.h"
#include "frmSaleRel.h"

#include <QLineEdit>
#include <QTabWidget>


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

// Items from `from` on, up to `to`, each named at length.
void addLongItems(int from, int to)
{
    Transaction tx(Conn);
    Conn.exec(QStringLiteral("INSERT INTO MenuItem (SNO, MCode, MName, Cost, SPrice, CTID, StockID)"
                             " SELECT x, 'C' || x, ? || x || ?, (x % 997) * 0.25, (x % 997) * 0.4, x % 20 + 1, 0"
                             " FROM (SELECT x + ? AS x FROM ")
                  + counter(to - from + 1) + QStringLiteral(") AS m"),
              {QStringLiteral("Chicken Karahi Family Platter "), QStringLiteral(" with Garlic Naan and Raita"),
               from - 1});
    tx.commit();
}

const QString UserList = QStringLiteral("SELECT UID, Name, Details, Login FROM USR ORDER BY UID");

void addUsers(int users)
{
    Transaction tx(Conn);
    Conn.exec(QStringLiteral("INSERT INTO USR (UID, Name, Details, Login, PW) SELECT x, ? || x, ? || x, 'login' || x,"
                             " 'h' FROM ")
                  + counter(users),
              {QStringLiteral("Muhammad Abdul Rehman Khan "),
               QStringLiteral("Evening cashier at the counter beside the terrace, number ")});
    tx.commit();
}

void openMasterData(MasterPage page)
{
    (void)frmSaleRel::Open(page)->grab(); // until its page is painted
}

void closeMasterData()
{
    frmSaleRel::Current()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
        const auto rawStatements = [&](const QStringList &statements) {
            return Baseline{"raw statements with texts", [&, statements] {
                                for (const QString &sql : statements)
                                    runText(raw, sql, &texts);
                            }};
        };
        compare("open the master data window, 5,000 items", 15, 1, [] { openMasterData(MasterPage::Keep); },
                {rawStatements(Statements)}, true, closeMasterData);

        addLongItems(5001, 100000);
        compare("open the master data window, 100,000 long item names", 9, 1,
                [] { openMasterData(MasterPage::MenuItems); }, {rawStatements(Statements)}, true, closeMasterData);

        addUsers(100000);
        frmAdmin *admin = nullptr;
        compare("open the administration window, 100,000 users", 9, 1,
                [&] {
                    admin = new frmAdmin;
                    admin->resize(1366, 700);
                    admin->show();
                    auto *gate = admin->findChild<QLineEdit *>(QStringLiteral("Text1"));
                    gate->setText(QString::fromLatin1(TestSupport::FreshDatabase::AdminPassword));
                    emit gate->returnPressed();
                    (void)admin->findChild<FlexGrid *>(QStringLiteral("GRD"))->grab(); // the list painted
                },
                {rawStatements({"SELECT max(UID) FROM USR", UserList, "SELECT Valu3 FROM Info WHERE NBR=4"})}, true,
                [&] { delete admin; }); // closing is no part of opening
    });
}

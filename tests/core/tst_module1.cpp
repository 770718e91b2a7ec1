// The shared helpers and the rights loader on both engines.
#include "ModUserRight.h"
#include "Module1.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QtTest>

using namespace TestSupport;

using RightRows = QList<QPair<int, QList<int>>>;
// The alias and Q_DECLARE_METATYPE let RightRows be used as a Qt Test column type. The alias also
// keeps the template's comma out of the macro.
Q_DECLARE_METATYPE(RightRows)

namespace {
void addWaiter(int wid, const Value &name, const Value &contact = "")
{
    // Values are bound as parameters in the order WID, WaiterName, ContactNo, and the contact
    // defaults to "".
    Conn.exec("INSERT INTO Waiters VALUES (?,?,?)", {wid, name, contact});
}

// Rows of UsrRight for user 1: one list of five flags per row, with Sect.
void addRights(int uid, const RightRows &rows)
{
    // Each pair is a Sect value and its flags in the order Acc1, SV, Edt, Dlt, Rpt. The uid
    // argument sets the user, and f must hold at least five entries.
    for (const auto &[sect, f] : rows)
        Conn.exec("INSERT INTO UsrRight (UID, Sect, Acc1, SV, Edt, Dlt, Rpt) VALUES (?,?,?,?,?,?,?)",
                  {uid, sect, f[0], f[1], f[2], f[3], f[4]});
}

QList<bool> flags(const UserRightsTable &t)
{
    QList<bool> out;
    // The flags are flattened into 40 values, where section s and column c go to index (s-1)*5+c.
    // For example, section 6 column 4 (Rpt) is index 29.
    for (int s = 1; s <= 8; ++s)
        for (int c = 0; c < 5; ++c)
            out << t.at(s, c);
    return out;
}
} // namespace

// init runs before each test and resets CurRights to a default table, so rights set by one test
// never reach the next.
class TestModule1 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { REQUIRE_ENGINE(); }
    void init() { CurRights = UserRightsTable(); }

    void emptyTable()
    {
        FreshDatabase db;
        // On an empty table NextID gives 1. A lookup that finds no row is empty, reads as empty
        // text and converts to 0.
        QCOMPARE(NextID("Waiters", "WID"), 1);
        QCOMPARE(CountRows("Waiters", "1=1"), 0);
        QVERIFY(LookupValue("Waiters", "WaiterName", "WID=?", {1}).isEmpty());
        QCOMPARE(LookupValue("Waiters", "WaiterName", "WID=?", {1}).toText(), QString());
        QCOMPARE(LookupValue("Waiters", "WID", "WID=?", {1}).toInt(), 0);

        FlexGrid grid;
        FillGrid("SELECT WID, WaiterName, ContactNo FROM Waiters", grid);
        // With no rows the grid keeps only its header row. It has four columns, the three selected
        // fields after a leading numbering column, which is why WaiterName is column 2.
        QCOMPARE(grid.Rows(), 1);
        QCOMPARE(grid.FixedRows(), 1);
        QCOMPARE(grid.Cols(), 4);
        QCOMPARE(grid.TextMatrix(0, 2), QStringLiteral("WaiterName"));

        ComboBox combo;
        combo.addItem("stale");
        QSignalSpy clicks(&combo, &ComboBox::Click);
        FillCombo("SELECT WID, WaiterName FROM Waiters", combo);
        // The stale item is removed, nothing is selected and no Click is emitted when the query
        // returns no rows.
        QCOMPARE(combo.ListCount(), 0);
        QCOMPARE(combo.ListIndex(), -1);
        QCOMPARE(clicks.count(), 0);
    }

    void nextIdTakesTheHighestKey()
    {
        FreshDatabase db;
        for (int wid : {7, 1, 2})
            addWaiter(wid, "w");
        // The keys were inserted out of order, and NextID takes the highest plus one: 7 + 1 = 8,
        // not the row count plus one.
        QCOMPARE(NextID("Waiters", "WID"), 8);
    }

    void countAndLookup()
    {
        FreshDatabase db;
        addWaiter(1, "Ali");
        addWaiter(2, "Ali");
        addWaiter(3, "Sara");
        // "ali" matches both "Ali" rows, so the comparison ignores case; "SARA" below finds Sara
        // in the same way.
        QCOMPARE(CountRows("Waiters", "WaiterName=?", {"ali"}), 2);
        QCOMPARE(LookupValue("Waiters", "WaiterName", "WID=?", {3}).toText(), QStringLiteral("Sara"));
        QCOMPARE(LookupValue("Waiters", "WID", "WaiterName=?", {"SARA"}).toInt(), 3);
        // A wrong table or column name throws DbError from CountRows and NextID, unlike
        // LookupValue, which gives empty.
        QVERIFY_THROWS_EXCEPTION(DbError, CountRows("NoSuchTable", "1=1"));
        QVERIFY_THROWS_EXCEPTION(DbError, NextID("Waiters", "NoSuchColumn"));
    }

    void lookupOfSomethingWrongIsEmpty_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("condition");
        QTest::newRow("misspelt table") << "Waiterz" << "WaiterName" << "WID=?";
        QTest::newRow("misspelt column") << "Waiters" << "WaiterNam" << "WID=?";
        QTest::newRow("faulty condition") << "Waiters" << "WaiterName" << "WID=? AND";
        // With 1 bound, the condition compares WID with 101, and no row has that key.
        QTest::newRow("no match") << "Waiters" << "WaiterName" << "WID=?+100";
    }
    void lookupOfSomethingWrongIsEmpty()
    {
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QString, condition);
        FreshDatabase db;
        addWaiter(1, "Ali");
        QVERIFY(LookupValue(table, field, condition, {1}).isEmpty());
        // Also inside a transaction, which goes on afterwards.
        Transaction tx(Conn);
        QVERIFY(LookupValue(table, field, condition, {1}).isEmpty());
        addWaiter(2, "Sara");
        tx.commit();
        QCOMPARE(CountRows("Waiters", "1=1"), 2);
    }

    void quotesAndPercentAreOnlyValues()
    {
        FreshDatabase db;
        addWaiter(1, "O'Brien 100%");
        addWaiter(2, "O");
        addWaiter(3, "x' OR '1'='1");
        // The values are bound as parameters, so the quote and percent sign are matched as text,
        // again ignoring case.
        QCOMPARE(LookupValue("Waiters", "WID", "WaiterName=?", {"o'brien 100%"}).toInt(), 1);
        QCOMPARE(CountRows("Waiters", "WaiterName=?", {"x' OR '1'='1"}), 1);
        // The injection-like text matches only the row that holds it literally, and a shorter
        // variant matches nothing.
        QCOMPARE(CountRows("Waiters", "WaiterName=?", {"' OR '1'='1"}), 0);
        // "O'%" matches row 1 only, because row 2's "O" has no quote after it.
        QCOMPARE(CountRows("Waiters", "WaiterName LIKE ?", {"O'%"}), 1);
    }

    void fillGridOfThreeColumns()
    {
        FreshDatabase db;
        addWaiter(1, "Ali", "0300");
        addWaiter(2, Value::null(), Value::null());
        FlexGrid grid;
        FillGrid("SELECT WID, WaiterName, ContactNo FROM Waiters ORDER BY WID", grid);
        QCOMPARE(grid.Rows(), 3);
        QCOMPARE(grid.Cols(), 4);
        QCOMPARE(grid.FixedRows(), 1);
        const QStringList header{"S.NO", "WID", "WaiterName", "ContactNo"};
        for (int c = 0; c < 4; ++c) {
            QCOMPARE(grid.TextMatrix(0, c), header[c]);
            // Column 0 is excluded from the bold check, and the short-circuit skips CellFontBold
            // for it.
            QVERIFY(c == 0 || grid.CellFontBold(0, c));
        }
        // Column 0 has width 0 and is hidden, WID is 600 wide and the two text columns are 1500
        // each.
        QCOMPARE(grid.ColWidth(0), 0);
        QCOMPARE(grid.ColWidth(1), 600);
        QCOMPARE(grid.ColWidth(2), 1500);
        QCOMPARE(grid.ColWidth(3), 1500);
        QVERIFY(grid.isColumnHidden(0));
        // Column 0 numbers the rows 1, 2 in query order.
        QCOMPARE(grid.TextMatrix(1, 0), QStringLiteral("1"));
        QCOMPARE(grid.TextMatrix(2, 0), QStringLiteral("2"));
        QCOMPARE(grid.TextMatrix(1, 2), QStringLiteral("Ali"));
        QCOMPARE(grid.TextMatrix(2, 2), QStringLiteral("0")); // NULL shows 0
        // The NULL contact also shows "0".
        QCOMPARE(grid.TextMatrix(2, 3), QStringLiteral("0"));
    }

    void fillGridShowsDefaultTextForms()
    {
        FreshDatabase db;
        Conn.exec("INSERT INTO Orders VALUES (?,?,?,?,?)", {1, "Dine In", true, Decimal::fromString("7.5"), 0});
        FlexGrid grid;
        FillGrid("SELECT OrdID, STS, STSValue, Disc FROM Orders", grid);
        // The default text forms are "True" for a true value, "7.5" for the decimal without
        // trailing zeros, and "0" for zero.
        QCOMPARE(grid.TextMatrix(1, 2), QStringLiteral("True"));
        QCOMPARE(grid.TextMatrix(1, 3), QStringLiteral("7.5"));
        QCOMPARE(grid.TextMatrix(1, 4), QStringLiteral("0"));
        // Names as the schema writes them, also where the engine folds them.
        QCOMPARE(grid.TextMatrix(0, 2), QStringLiteral("STS"));
        // A quoted alias keeps its space and its case in the header.
        FillGrid("SELECT OrdID AS \"Order No\" FROM Orders", grid);
        QCOMPARE(grid.TextMatrix(0, 1), QStringLiteral("Order No"));
    }

    // A second fill replaces every row, longer or shorter than the first; the
    // current row stays where it was.
    void fillGridAgainReplacesEveryRow()
    {
        FreshDatabase db;
        for (int w = 1; w <= 40; ++w)
            addWaiter(w, QStringLiteral("W%1").arg(w));
        FlexGrid grid;
        const QString sql = "SELECT WID, WaiterName FROM Waiters WHERE WID<=? ORDER BY WID";
        FillGrid(sql, grid, {40});
        FillGrid(sql, grid, {40}); // the current cell leaves the hidden column
        QCOMPARE(grid.Rows(), 41);
        // The spy starts after the second fill. The following shrink to 3 rows and growth to 25
        // rows emit no RowColChange, and the current row stays at 1.
        QSignalSpy moves(&grid, &FlexGrid::RowColChange);
        FillGrid(sql, grid, {3});
        QCOMPARE(grid.Rows(), 4);
        QCOMPARE(grid.TextMatrix(3, 2), QStringLiteral("W3"));
        // Rows run from 0 to 3 after the shrink, so row 4 throws std::out_of_range.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid.TextMatrix(4, 2));
        FillGrid(sql, grid, {25});
        QCOMPARE(grid.Rows(), 26);
        QCOMPARE(grid.TextMatrix(25, 0), QStringLiteral("25"));
        QCOMPARE(grid.TextMatrix(25, 2), QStringLiteral("W25"));
        QCOMPARE(grid.Row(), 1);
        QCOMPARE(moves.count(), 0);
    }

    void fillComboJoinsTwoColumnsAndClicks()
    {
        FreshDatabase db;
        addWaiter(1, "Ali");
        addWaiter(2, Value::null());
        ComboBox combo;
        QStringList seen;
        // Each Click records the combo text at that moment.
        connect(&combo, &ComboBox::Click, &combo, [&] { seen << combo.Text(); });
        FillCombo("SELECT WID, WaiterName FROM Waiters ORDER BY WID", combo);
        QCOMPARE(combo.ListCount(), 2);
        // The id and name are joined by six spaces, so a NULL name leaves "2" followed by six
        // spaces.
        QCOMPARE(combo.List(0), QStringLiteral("1      Ali"));
        QCOMPARE(combo.List(1), QStringLiteral("2      "));
        // The first item is selected and Click fires once for it.
        QCOMPARE(combo.ListIndex(), 0);
        QCOMPARE(seen, QStringList{"1      Ali"});
        // Filling again replaces the items.
        FillCombo("SELECT WID, WaiterName FROM Waiters WHERE WID=?", combo, {2});
        QCOMPARE(combo.ListCount(), 1);
        // Filling again selects its first item and fires Click again, so seen grows to 2.
        QCOMPARE(seen.size(), 2);
    }

    void rightsLoader_data()
    {
        QTest::addColumn<RightRows>("rows");
        QTest::addColumn<QList<int>>("granted"); // indexes (sect-1)*5+column that end up true
        using Rows = RightRows;
        Rows eight;
        for (int s = 1; s <= 8; ++s)
            eight << qMakePair(s, QList<int>{0, 0, 0, 0, 0});
        Rows full = eight;
        full[1].second = {1, 1, 0, 0, 0}; // section 2: Acc1, SV
        full[5].second = {0, 1, 1, 2, 1}; // section 6: SV, Edt, Dlt (2 counts), Rpt
        // Section 2 Acc1 and SV give 5 and 6. Section 6 SV, Edt, Dlt and Rpt give 26 to 29, where
        // the stored 2 counts as granted.
        QTest::newRow("eight rows") << full << QList<int>{5, 6, 26, 27, 28, 29};
        QTest::newRow("all zero") << eight << QList<int>{};
        Rows odd;
        for (int s : {10, 20, 30, 40, 50, 60, 70, 80})
            odd << qMakePair(s, QList<int>{s == 20 ? 1 : 0, 0, 0, 0, 0});
        // The Sect values 10 to 80 are ignored and rows map to sections by order: the second row
        // (Sect 20) with Acc1 gives index 5.
        QTest::newRow("Sect values taken by order") << odd << QList<int>{5};
        Rows three{{1, {0, 0, 0, 0, 0}}, {2, {0, 0, 1, 0, 0}}, {3, {1, 1, 1, 1, 1}}};
        // Section 2 Edt gives 7, and section 3 with every flag gives 10 to 14. Sections 4 to 8
        // have no rows and still end up false.
        QTest::newRow("fewer than eight rows") << three << QList<int>{7, 10, 11, 12, 13, 14};
    }
    void rightsLoader()
    {
        QFETCH(RightRows, rows);
        QFETCH(QList<int>, granted);
        FreshDatabase db;
        // The previous user had every right: a user with rows replaces them all.
        for (int s = 1; s <= 8; ++s)
            for (int c = 0; c < 5; ++c)
                CurRights.at(s, c) = true;
        addRights(5, rows);
        // UserRights(5) loads user 5's rows into CurRights, overwriting the all-true table set
        // above.
        UserRights(5);
        const QList<bool> got = flags(CurRights);
        // Each of the 40 flags must be true exactly when its index is in granted.
        for (int i = 0; i < 40; ++i)
            QVERIFY2(got[i] == granted.contains(i), qPrintable(QString("flag %1").arg(i)));
    }

    void rightsOfAUserWithoutRowsStayAsTheyWere()
    {
        FreshDatabase db;
        QCOMPARE(flags(CurRights), QList<bool>(40, false));
        // User 9 has no rows, so CurRights is left unchanged, whether all false or with Sect2SV
        // set.
        UserRights(9);
        QCOMPARE(flags(CurRights), QList<bool>(40, false));
        CurRights.Sect2SV = true;
        UserRights(9);
        QVERIFY(CurRights.Sect2SV);
    }

    void rightsFlagsAreNamedBySectionAndColumn()
    {
        UserRightsTable t;
        // at(section, column) maps to the named flags: at(6, 4) is Sect6Rpt and at(2, 0) is
        // Sect2Acc1.
        t.at(6, 4) = true;
        QVERIFY(t.Sect6Rpt);
        t.at(2, 0) = true;
        QVERIFY(t.Sect2Acc1);
        // With only Sect6Rpt and Sect2Acc1 set, allMasterRights is false. Adding Sect6SV and
        // Sect6Edt makes mayClearData true, and Sect6Dlt then makes allMasterRights true.
        QVERIFY(!t.allMasterRights());
        t.Sect6SV = t.Sect6Edt = true;
        QVERIFY(t.mayClearData());
        t.Sect6Dlt = true;
        QVERIFY(t.allMasterRights());
    }

    // ------------------------------------------------------------ new keys --

    // No number is left after the largest whole number: a plain message, not
    // an overflow that would end the program.
    void noKeyIsLeftAfterTheLargest()
    {
        FreshDatabase db;
        // 2147483647 is the largest 32-bit int. After 2147483646, NextID gives that number. Once
        // it is taken, NextID throws a std::runtime_error naming the table and its highest number.
        addWaiter(2147483646, "Ali");
        QCOMPARE(NextID("Waiters", "WID"), 2147483647);
        addWaiter(2147483647, "Bob");
        try {
            NextID("Waiters", "WID");
            QFAIL("a key beyond the largest was given");
        } catch (const std::runtime_error &e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("No new number is left in the table Waiters: its highest number is 2147483647."));
        }
        // InsertUnderNewKey must throw before calling the writer, since the writer fails the test
        // if it is called. The row count stays 2.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 InsertUnderNewKey(Conn, "Waiters", "WID", [](int) { QFAIL("nothing to write"); }));
        QCOMPARE(CountRows("Waiters", "1=1"), 2);
    }

    // A new row takes the key free at the moment of writing; when another
    // workstation writes that key first, the next one is taken.
    void aNewKeyIsTakenAgainAfterAClash()
    {
        FreshDatabase db;
        addWaiter(1, "Ali");
        int attempts = 0;
        // InsertUnderNewKey passes each attempt's key to the writer and returns the key that was
        // finally written.
        const int key = InsertUnderNewKey(Conn, "Waiters", "WID", [&](int k) {
            ++attempts;
            // On PostgreSQL the first two attempts clash: key 2 is taken by "Theirs", then key 3
            // likewise, and the third attempt writes key 4. On SQLite one attempt writes key 2.
            if (attempts <= 2 && engineUnderTest() == Engine::PostgreSQL) {
                // Another workstation stores the same key and commits first.
                // (On SQLite it waits: the writer holds the database from the
                // reading of the key on.)
                Connection other;
                db.openSecond(other);
                other.exec("INSERT INTO Waiters VALUES (?,?,?)", {k, "Theirs", ""});
            }
            Conn.exec("INSERT INTO Waiters VALUES (?,?,?)", {k, "Ours", ""});
        });
        const bool pg = engineUnderTest() == Engine::PostgreSQL;
        QCOMPARE(attempts, pg ? 3 : 1);
        QCOMPARE(key, pg ? 4 : 2);
        // Only one "Ours" row exists, at the returned key, so the clashing attempts leave nothing
        // behind. No transaction is left open.
        QCOMPARE(LookupValue("Waiters", "WaiterName", "WID=?", {key}).toText(), QStringLiteral("Ours"));
        QCOMPARE(CountRows("Waiters", "WaiterName=?", {"Ours"}), 1);
        QVERIFY(!Conn.inTransaction());
    }

    // Clash after clash: in the end it says plainly that nothing was saved.
    void clashAfterClashGivesUpPlainly()
    {
        if (engineUnderTest() != Engine::PostgreSQL)
            QSKIP("on SQLite no other workstation can write between the reading of a key and its use");
        FreshDatabase db;
        Connection other;
        db.openSecond(other);
        try {
            // The other connection inserts each key first, so every attempt clashes until
            // InsertUnderNewKey gives up.
            InsertUnderNewKey(Conn, "Waiters", "WID", [&](int k) {
                other.exec("INSERT INTO Waiters VALUES (?,?,?)", {k, "Theirs", ""});
                Conn.exec("INSERT INTO Waiters VALUES (?,?,?)", {k, "Ours", ""});
            });
            QFAIL("the clashes were not reported");
        } catch (const DbError &e) {
            QFAIL(qPrintable("the database's own text reached the user: " + e.message()));
        } catch (const std::runtime_error &e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("The record could not be saved: other workstations kept taking its new number "
                                    "meanwhile. Please save it again."));
        }
        // After giving up, no "Ours" row remains and no transaction is open.
        QCOMPARE(CountRows("Waiters", "WaiterName=?", {"Ours"}), 0);
        QVERIFY(!Conn.inTransaction());
    }

    // A failure that is no clash goes to the caller at once, and nothing of
    // the attempt stays.
    void otherFailuresAreNotRetried()
    {
        FreshDatabase db;
        int attempts = 0;
        QVERIFY_THROWS_EXCEPTION(DbError, InsertUnderNewKey(Conn, "Waiters", "WID", [&](int k) {
                                     ++attempts;
                                     // The first insert succeeds, then the missing table raises
                                     // DbError. That error goes straight to the caller after one
                                     // attempt, and the first insert is undone, leaving zero rows.
                                     Conn.exec("INSERT INTO Waiters VALUES (?,?,?)", {k, "Ours", ""});
                                     Conn.exec("INSERT INTO NoSuchTable VALUES (?)", {k});
                                 }));
        QCOMPARE(attempts, 1);
        QCOMPARE(CountRows("Waiters", "1=1"), 0);
        QVERIFY(!Conn.inTransaction());
    }
};

// QTEST_MAIN makes a main() that creates the application and runs the slots of TestModule1.
QTEST_MAIN(TestModule1)
#include "tst_module1.moc"

// The data clearing window on both engines: the rights and the password that
// open it, the three groups of tables, and what is never cleared.

#include "AdminWindows.h"
#include "EncodeModule.h"
#include "ModUserRight.h"
#include "Module1.h"
#include "TestSupport.h"
#include "frmDataClear.h"

#include <QPointer>
#include <QtTest>
#include <memory>

using namespace TestSupport;

namespace {

// The three groups, ticked with Check1, Check2 and Check3 in this order.
const QStringList PurchaseTables = {"Stock", "PurchM", "IssueM"};
const QStringList SaleTables = {"InvM", "Invoice"};
// Clearing the master group also empties Stock, as clearGroups_data shows.
const QStringList MasterTables = {"Shifts", "Waiters", "Orders", "Tables", "Units",
                                  "MenuItem", "SCategory", "MCategory"};
// Never cleared here.
const QStringList KeptTables = {"USR", "UsrRight", "Info", "TempInv", "TempInvEdit"};

// Two rows in every table that the window may clear, and rows in those it
// must leave alone.
void fillEveryTable()
{
    // Two rows in each table, so an untouched group shows 2 rows and a cleared one 0; Tables also
    // keeps its own row 0.
    const QDate day(2026, 12, 14);
    for (int i = 1; i <= 2; ++i) {
        Conn.exec("INSERT INTO Stock (ItemID, ItemName, Qty) VALUES (?,?,?)", {i, "flour", 3});
        Conn.exec("INSERT INTO PurchM (PurchNo, Dat, Amount) VALUES (?,?,?)", {i, day, Decimal::fromString("10.5")});
        Conn.exec("INSERT INTO IssueM (IssueNo, Dat) VALUES (?,?)", {i, day});
        // InvNo is left to the database, so these are invoices 1 and 2 and the next one is 3.
        Conn.exec("INSERT INTO InvM (Dat, QTNo, TNO, Cancelled, Locked) VALUES (?,?,?,?,?)",
                  {day, QStringLiteral("Q%1").arg(i), 0, false, true});
        Conn.exec("INSERT INTO Invoice (InvNo, SNO, MCode, Qty) VALUES (?,?,?,?)", {i, 1, "T1", 1});
        Conn.exec("INSERT INTO Shifts (SIT, ShiftName) VALUES (?,?)", {i, "Morning"});
        Conn.exec("INSERT INTO Waiters (WID, WaiterName) VALUES (?,?)", {i, "Ali"});
        Conn.exec("INSERT INTO Orders (OrdID, OrderType, STS) VALUES (?,?,?)", {i, "Dine In", true});
        Conn.exec("INSERT INTO Tables (TNO, Tablename) VALUES (?,?)", {i, "T"});
        Conn.exec("INSERT INTO Units (UnitID, UnitName) VALUES (?,?)", {i, "kg"});
        Conn.exec("INSERT INTO MenuItem (SNO, MCode, MName) VALUES (?,?,?)", {i, QStringLiteral("M%1").arg(i), "Tea"});
        Conn.exec("INSERT INTO SCategory (CTID, CategName) VALUES (?,?)", {i, "Dry"});
        Conn.exec("INSERT INTO MCategory (CTID, CategName) VALUES (?,?)", {i, "Hot"});
        Conn.exec("INSERT INTO USR (UID, Name, PW) VALUES (?,?,?)", {i, "u", "h"});
        Conn.exec("INSERT INTO UsrRight (UID, Sect, SV, Edt, Dlt, Rpt) VALUES (?,?,?,?,?,?)", {i, 1, 1, 1, 0, 0});
        // Both staging tables get rows of invoice 3 at workstation TESTPC, which the window must
        // leave alone.
        for (const char *staging : {"TempInv", "TempInvEdit"})
            Conn.exec(QStringLiteral("INSERT INTO %1 (InvNo, SNO, Code, Qty, Workstation) VALUES (?,?,?,?,?)")
                          .arg(QLatin1String(staging)),
                      {3, i, "T1", 1, "TESTPC"});
    }
}

int rows(const QString &table)
{
    return CountRows(table, "1=1");
}

// The data clearing window, shown and active.
class DataClear : public WindowDriver {
public:
    // w is set before show() since WindowDriver works through it.
    DataClear() : m_window(std::make_unique<frmDataClear>())
    {
        w = m_window.get();
        show();
    }
    // The password, then Enter or the button beside it.
    void login(const QString &password, bool byEnter = false)
    {
        // Text3 takes the password; WanButton1 is the login button, and Enter in the box does the
        // same.
        type("Text3", password);
        if (byEnter)
            enter("Text3");
        else
            click("WanButton1");
    }
    // WanButton2 clears the ticked groups.
    void clear() { click("WanButton2"); }
    // Whether Check1, Check2, Check3 and WanButton2 are enabled.
    QList<bool> usable() const
    {
        // Kept in this order so one list compares the whole state at once.
        return {enabled("Check1"), enabled("Check2"), enabled("Check3"), enabled("WanButton2")};
    }

private:
    std::unique_ptr<frmDataClear> m_window;
};

} // namespace

class TestDataClear : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        REQUIRE_ENGINE();
        requireUsableFont();
    }
    // Every test starts from a new rights table, so no test's rights reach the next.
    void init() { CurRights = UserRightsTable(); }

    // Before any login, Sect6SV and Sect6Edt together enable WanButton2 alone; the check boxes
    // stay disabled until the password is given.
    void rightsEnableTheButtonOnly_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("edit");
        QTest::newRow("Save and Edit") << true << true;
        QTest::newRow("Save only") << true << false;
        QTest::newRow("Edit only") << false << true;
        QTest::newRow("neither") << false << false;
    }
    void rightsEnableTheButtonOnly()
    {
        QFETCH(bool, save);
        QFETCH(bool, edit);
        FreshDatabase db;
        fillEveryTable();
        CurRights.Sect6SV = save;
        CurRights.Sect6Edt = edit;
        ScriptedMessageBoxes boxes;
        DataClear d;
        QCOMPARE(d.w->windowTitle(), QStringLiteral("Database Managment"));
        const bool both = save && edit;
        QCOMPARE(d.usable(), (QList<bool>{false, false, false, both}));
        if (!both)
            return;
        // Nothing can be ticked yet: the button clears nothing.
        d.click("Check1");
        d.clear();
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, QStringLiteral("Data cleared"));
        QCOMPARE(boxes.last().title, QStringLiteral("data"));
        QCOMPARE(boxes.last().icon, Msg::Icon::Information);
        // Every table still has its rows.
        for (const QString &t : PurchaseTables + SaleTables + MasterTables)
            QVERIFY2(rows(t) > 0, qPrintable(t));
    }

    void passwordOpensAndCloses()
    {
        FreshDatabase db;
        // The window reads the password stored now, not the one known before.
        Conn.exec("UPDATE Info SET Valu3=? WHERE NBR=?", {EncodeBase64("Secret "), 4});
        AdminPW = "admin";
        CurRights.Sect6SV = CurRights.Sect6Edt = true;
        ScriptedMessageBoxes boxes;
        DataClear d;
        d.login("admin");
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, QStringLiteral("Password is invalid. Cannot login."));
        QCOMPARE(boxes.last().title, QStringLiteral("Login"));
        QCOMPARE(boxes.last().icon, Msg::Icon::Critical);
        // Whatever the rights, a wrong password leaves nothing usable.
        QCOMPARE(d.usable(), (QList<bool>{false, false, false, false}));

        // " Secret" opens it: blanks around do not count, but letter case does, since "secret"
        // below is refused.
        d.login(" Secret", true);
        // Success raises no box.
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(d.usable(), (QList<bool>{true, true, true, true}));
        d.click("Check2");
        // A wrong password after a right one locks everything again, though the ticks stay.
        d.login("secret");
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(d.usable(), (QList<bool>{false, false, false, false}));
        QVERIFY(d.checked("Check2")); // the tick stays
        d.login("Secret");
        QCOMPARE(d.usable(), (QList<bool>{true, true, true, true}));
        QVERIFY(d.checked("Check2"));
    }

    void noStoredPasswordOpensNothing()
    {
        FreshDatabase db;
        // With the password row gone, even the empty password must not open the window.
        Conn.exec("DELETE FROM Info WHERE NBR=?", {4});
        CurRights.Sect6SV = CurRights.Sect6Edt = true;
        ScriptedMessageBoxes boxes;
        DataClear d;
        d.login("");
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, QStringLiteral("Password is invalid. Cannot login."));
        QCOMPARE(d.usable(), (QList<bool>{false, false, false, false}));
    }

    // "none" clears nothing yet still reports success.
    void clearGroups_data()
    {
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<QStringList>("emptied");
        QTest::newRow("purchase") << QStringList{"Check1"} << PurchaseTables;
        QTest::newRow("sale") << QStringList{"Check2"} << SaleTables;
        QTest::newRow("master") << QStringList{"Check3"} << (MasterTables + QStringList{"Stock"});
        QTest::newRow("all three") << QStringList{"Check1", "Check2", "Check3"}
                                   << PurchaseTables + SaleTables + MasterTables;
        QTest::newRow("none") << QStringList{} << QStringList{};
    }
    void clearGroups()
    {
        QFETCH(QStringList, ticked);
        QFETCH(QStringList, emptied);
        FreshDatabase db;
        fillEveryTable();
        ScriptedMessageBoxes boxes;
        DataClear d; // no rights: the password alone opens it
        d.login("admin");
        for (const QString &box : ticked)
            d.click(box);
        d.clear();

        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, QStringLiteral("Data cleared"));
        for (const QString &t : PurchaseTables + SaleTables + MasterTables) {
            // Table 0, take-away, always stays.
            const int left = rows(t) - (t == "Tables" ? 1 : 0);
            // Example: for Tables after the master group, rows gives 1, the kept row 0, so left is
            // 0.
            QVERIFY2(left == (emptied.contains(t) ? 0 : 2), qPrintable(t));
        }
        QCOMPARE(CountRows("Tables", "TNO=?", {0}), 1);
        for (const QString &t : KeptTables)
            QVERIFY2(rows(t) > 0, qPrintable(t));
        QCOMPARE(rows("TempInv"), 2);

        // After the sale group the next invoice is number 1 again.
        const int64_t next = Conn.insertReturningId("INSERT INTO InvM (Dat, QTNo, Cancelled, Locked) VALUES (?,?,?,?)",
                                                    {QDate(2026, 12, 15), "N1", false, true}, "InvNo");
        QCOMPARE(next, ticked.contains("Check2") ? 1 : 3);

        // Pressed again, the same groups run again.
        d.clear();
        QCOMPARE(boxes.count(), 2);
        // A second press clears the sale group again, taking the invoice just added, so InvM ends
        // at 0; otherwise it keeps its 3.
        QCOMPARE(rows("InvM"), ticked.contains("Check2") ? 0 : 3);
    }

    // Each group is all or nothing, and they run purchase, sale, master: a
    // group that fails keeps its rows, the ones before it stay cleared and
    // the ones after it do not run.
    void failingGroup_data()
    {
        QTest::addColumn<QString>("missing");   // the table that makes its group fail
        QTest::addColumn<QStringList>("cleared");
        QTest::newRow("purchase fails") << "IssueM" << QStringList{};
        QTest::newRow("sale fails") << "Invoice" << PurchaseTables;
        QTest::newRow("master fails") << "SCategory" << PurchaseTables + SaleTables;
    }
    void failingGroup()
    {
        QFETCH(QString, missing);
        QFETCH(QStringList, cleared);
        FreshDatabase db;
        fillEveryTable();
        ScriptedMessageBoxes boxes;
        DataClear d;
        d.login("admin");
        for (const char *box : {"Check1", "Check2", "Check3"})
            d.click(box);
        // Renaming one table away makes its group fail; it is renamed back before the rows are
        // counted.
        Conn.exec(QStringLiteral("ALTER TABLE %1 RENAME TO Gone").arg(missing));
        d.clear();
        Conn.exec(QStringLiteral("ALTER TABLE Gone RENAME TO %1").arg(missing));

        // One critical box takes the place of the success message.
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().icon, Msg::Icon::Critical);
        QCOMPARE(boxes.last().title, QStringLiteral("data"));
        QVERIFY(boxes.last().text != QStringLiteral("Data cleared"));
        for (const QString &t : PurchaseTables + SaleTables + MasterTables) {
            if (cleared.contains(t))
                QVERIFY2(rows(t) == 0, qPrintable(t));
            else
                QVERIFY2(rows(t) >= 2, qPrintable(t));
        }
    }

    void openedOnItsOwnAndFreedOnClose()
    {
        FreshDatabase db;
        ScriptedMessageBoxes boxes;
        ShowDataClearWindow();
        QPointer<QWidget> first = shownWindow("frmDataClear");
        QVERIFY(first);
        // A separate dialog without minimise or maximise buttons, of fixed size since its minimum
        // equals its maximum.
        QVERIFY(first->isWindow());
        QVERIFY(first->windowFlags().testFlag(Qt::Dialog));
        QVERIFY(!first->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!first->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(first->minimumSize(), first->maximumSize());
        WindowDriver d(first);
        // Unlocked before reopening, so the check after reopening shows the same window was
        // brought back.
        d.type("Text3", "admin");
        d.enter("Text3");
        QVERIFY(d.enabled("Check1"));

        ShowDataClearWindow(); // open already: brought to the front as it is
        QCOMPARE(shownWindow("frmDataClear"), first.data());
        QVERIFY(d.enabled("Check1"));

        // WanButton5 closes the window, which is then freed.
        d.click("WanButton5");
        QTRY_VERIFY(first.isNull());
        ShowDataClearWindow(); // anew, locked again
        QPointer<QWidget> second = shownWindow("frmDataClear");
        QVERIFY(second);
        // A new window starts locked.
        QVERIFY(!WindowDriver(second).enabled("Check1"));
        delete second;
    }

    // It opens over the main window, centred on it, its frame (title bar
    // included) wholly on the screen even where the main window is not.
    void opensOverTheMainWindow_data()
    {
        QTest::addColumn<QRect>("main");
        QTest::newRow("main window at the screen's middle") << QRect(140, 90, 560, 420);
        QTest::newRow("main window in a corner") << QRect(10, 20, 420, 300);
        QTest::newRow("main window partly off the screen") << QRect(-300, -200, 600, 400);
    }
    void opensOverTheMainWindow()
    {
        QFETCH(QRect, main);
        FreshDatabase db;
        ScriptedMessageBoxes boxes;
        MainWindowWithLauncher program;
        // The main window is put in its normal state so setGeometry takes effect; QTRY_COMPARE
        // waits until the window system applies it.
        program.md.setWindowState(Qt::WindowNoState);
        program.md.setGeometry(main);
        QTRY_COMPARE(program.md.geometry(), main);
        ShowDataClearWindow();
        QPointer<QWidget> w = shownWindow("frmDataClear");
        QVERIFY(w);
        const QRect frame = w->frameGeometry();
        const QRect screen = w->screen()->availableGeometry();
        QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                                                        .arg(frame.x()).arg(frame.y())
                                                        .arg(frame.width()).arg(frame.height())));
        // The part of the main window on the available screen; when that is the whole frame, the
        // dialog's centre must lie within one pixel of its centre.
        const QRect over = program.md.frameGeometry().intersected(screen);
        if (program.md.frameGeometry() == over) {
            QVERIFY(qAbs(frame.center().x() - over.center().x()) <= 1);
            QVERIFY(qAbs(frame.center().y() - over.center().y()) <= 1);
        } else {
            // Over the part of the main window that is on the screen.
            QVERIFY(over.intersects(frame));
        }
        // Deleted here, since it was not closed through its button.
        delete w;
    }
};

QTEST_MAIN(TestDataClear)
#include "tst_dataclear.moc"

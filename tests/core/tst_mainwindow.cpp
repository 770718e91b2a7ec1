// The main window "Corvanta": its menus, toolbar, pictures, child windows and
// the print-setting entries, on both engines.
#include "PrintSettings.h"
#include "ProgramFixture.h"
#include "ToolbarPictures.h"

#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QToolButton>

using namespace TestSupport;
using namespace ProgramFixture;

namespace {

// A menu as a list of "objectName|caption|shortcut" lines; "-" is a
// separator, a submenu is its name and caption followed by ">".
QStringList describe(QMenu *menu)
{
    // The lines keep the menu's own order, so a comparison with an expected list checks the order
    // of the entries as well as their content.
    QStringList out;
    for (QAction *a : menu->actions()) {
        // Entries whose name starts with "windowList" are the ones the "General" menu adds for
        // open child windows (see childWindowsLiveInTheWorkspace). Skipping them keeps a
        // description the same whichever windows happen to be open.
        if (a->objectName().startsWith(QLatin1String("windowList")))
            continue;
        // Separators are tested first. A submenu gets "|>" where a shortcut would go, so a
        // submenu's shortcut is never compared. For example, mnuInvPrint gives "mnuInvPrint|Print
        // Invoice on|>".
        if (a->isSeparator())
            out << QStringLiteral("-");
        else if (a->menu())
            out << a->objectName() + "|" + a->text() + "|>";
        else
            out << a->objectName() + "|" + a->text() + "|" + a->shortcut().toString();
    }
    return out;
}

QImage pictureImage(int i)
{
    // Converting to ARGB32 gives every picture the same pixel format. Then qAlpha reads a real
    // alpha channel, and two pictures compare equal only when their pixels match.
    return ToolbarPictures::picture(i).toImage().convertToFormat(QImage::Format_ARGB32);
}

// A stand-in child window that frees itself when it closes.
QWidget *childWindow(const QString &title)
{
    // The widget has no parent, so whoever shows it holds it. With WA_DeleteOnClose, close()
    // deletes it, which the tests watch through a QPointer becoming null.
    auto *w = new QWidget;
    // The name and the title are both the given string, so the window can be found by name and is
    // listed by title in the window list.
    w->setObjectName(title);
    w->setWindowTitle(title);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->resize(300, 200);
    return w;
}

// A window of this subsystem by its name, inside the main window or of its
// own; nullptr when there is none.
QWidget *openWindow(const QString &name)
{
    // Each top-level widget is checked by its own name first and then through its descendants. A
    // core window shown inside the main window is a descendant of it, and one shown apart is a top
    // level itself. The first match wins.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->objectName() == name)
            return top;
        if (auto *w = top->findChild<QWidget *>(name))
            return w;
    }
    return nullptr;
}

// The entries that reach the database.
const QStringList DatabaseEntries{"mnuAdmin", "mnuUserLogin", "mnuMCateg", "mnuOrderType", "mnuTable",
                                  "mnuShift", "mnuWaiter", "mnuMenuItems", "mnuCashS", "mnuSaleInv",
                                  "mnuInvVw", "mnuInvL", "mnuInvT", "mnuPDirect", "mnuPView",
                                  "mnuClearInv", "mnuClearData"};

} // namespace

// Qt Test runs initTestCase once and then each private slot as a test. A slot ending in "_data"
// supplies the rows for the slot of the same name without that suffix. Each test builds its own
// Program.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // If initTestCase fails, Qt Test skips every other test of the class.
        REQUIRE_ENGINE();
        requireUsableFont();
        UseQuickPasswordHashing(true);
    }

    // The menu bar and each menu are compared in full and in order. Adding, renaming, reordering
    // or re-keying an entry means updating the expected lists here. Names such as "munSale" and
    // "mnuManster" are the ones the program uses.
    void theMenusHoldEveryEntry()
    {
        Program p;
        p.start();
        frmMD *md = p.md;
        QStringList top;
        for (QAction *a : md->menuBar()->actions())
            top << a->objectName() + "|" + a->text() + (a->menu() ? "|>" : "");
        QCOMPARE(top, QStringList({"mnuGen|General|>", "mnuManster|Master|>", "mnuRep|Reports|>", "munSale|Sale|>",
                                   "mnudataBase|Database|>", "mnuVexlin|Vexlin"}));
        QCOMPARE(describe(md->mnuGen),
                 QStringList({"mnuZodu|&Zodu Information|", "mnuAdmin|&Admin Section|",
                              "mnuUserLogin|&Change User Login|", "-", "mnuOptions|&Options|", "-",
                              "mnucal|Calculator|", "-", "mnuExit|&Exit|"}));
        QCOMPARE(describe(md->mnuManster),
                 QStringList({"mnuPurRel|Purchase Related|>", "mnuSaleRel|Sale Related|>"}));
        QCOMPARE(describe(md->mnuPurRel), QStringList({"mnuStockCateg|Stock category|", "mnuUnits|Stock Units|",
                                                       "mnuStockItems|Stock Items|"}));
        QCOMPARE(describe(md->mnuSaleRel),
                 QStringList({"mnuMCateg|Category|", "mnuOrderType|Order Type|", "mnuTable|Table Names|",
                              "mnuShift|Shifts|", "mnuWaiter|Waiters|", "mnuMenuItems|Menu Items|"}));
        QCOMPARE(describe(md->mnuRep),
                 QStringList({"mnuSuppliers|Suppliers|", "mnuSuppLedger|Supplier Ledger|",
                              "mnuStockFlow|Stock Item Flow|", "mnuStockTrace|Stock Item Trace |", "-",
                              "mnuCashS|Cash Sale|", "mnuGrpW|Group Wise Sale|"}));
        // Of all the entries compared here, only mnuClearInv has a shortcut, F12. The F12 key
        // clicks in the later tests rely on it.
        QCOMPARE(describe(md->munSale),
                 QStringList({"mnuSaleInv|Sale Invoice|", "mnuInvVw|Invoice View|", "-",
                              "mnuInvPrint|Print Invoice on|>", "mnuInvPrinting|Invoice Printing|>",
                              "mnuClearInv|Clear Invoice|F12"}));
        QCOMPARE(describe(md->mnuInvPrint), QStringList({"mnuInvL|On Laser Printer (4' x 8.5')|",
                                                         "mnuInvT|On Thermal Printer (3inch)|"}));
        QCOMPARE(describe(md->mnuInvPrinting),
                 QStringList({"mnuPDirect|Print Directly without showing on screen|",
                              "mnuPView|View on screen and Print Manually|"}));
        QCOMPARE(describe(md->mnudataBase), QStringList({"mnuClearData|Clear Database|"}));
        QVERIFY(!md->mnuVexlin->menu());

        // Every entry is unchecked at first; those that reach the database
        // are disabled until a sign-in.
        for (QAction *a : md->findChildren<QAction *>()) {
            // Only actions named "mnu…" or "mun…" are checked, which leaves out the toolbar
            // actions M1 to M19 and the window list entries. The "mun" prefix is there for
            // munSale.
            if (!a->objectName().startsWith(QLatin1String("mnu")) && !a->objectName().startsWith(QLatin1String("mun")))
                continue;
            // An entry is enabled exactly when it is not in DatabaseEntries. For example, mnuExit
            // is enabled and mnuAdmin is disabled.
            QCOMPARE(a->isEnabled(), !DatabaseEntries.contains(a->objectName()));
            QVERIFY2(!a->isChecked(), qPrintable(a->objectName()));
        }
        // At start both print settings are false, matching mnuInvL and mnuPDirect being unchecked
        // by the loop above.
        QVERIFY(!PrintSettings::Laser());
        QVERIFY(!PrintSettings::Direct());
        // The workspace background is compared by its exact RGB value.
        QCOMPARE(md->mdiArea->background().color(), QColor(225, 243, 247));
    }

    // The toolbar's actions are compared in order. A separator shows as its object name followed
    // by "|-". Some separators are named ("sd", "rwewe") and the others give a bare "|-".
    void theToolbarHasItsButtonsByKey()
    {
        Program p;
        p.start();
        QToolBar *tb = p.md->TbMain;
        QCOMPARE(tb->objectName(), QStringLiteral("TbMain"));
        QCOMPARE(p.md->toolBarArea(tb), Qt::TopToolBarArea);
        QStringList items;
        for (QAction *a : tb->actions())
            items << a->objectName() + (a->isSeparator() ? QStringLiteral("|-") : "|" + a->text());
        QCOMPARE(items, QStringList({"M1|Main", "sd|-", "M3|Invoice", "M4|InvView", "M5|Purch", "M6|PurView", "|-",
                                     "M8|Supplers", "M10|Ledger", "M11|Stock", "|-", "M13|Sale Rel",
                                     "M14|Purch Rel", "|-", "M16|Bank", "M17|Reports", "rwewe|-", "M19|Close"}));
        // The toolbar stays disabled until a user signs in. theToolbarKeysActByTheTable sees it
        // enabled after p.signIn.
        QVERIFY(!tb->isEnabled());
        for (QAction *a : tb->actions()) {
            if (a->isSeparator())
                continue;
            // qobject_cast returns null when the widget the toolbar made for the action is not a
            // QToolButton, so the next check fails on any other widget type.
            auto *button = qobject_cast<QToolButton *>(tb->widgetForAction(a));
            QVERIFY(button);
            QVERIFY(!a->icon().isNull());
            QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
            // Only lower bounds are checked, so a larger font or style may make buttons bigger
            // without failing.
            QVERIFY(button->width() >= 57 && button->height() >= 54);
        }
        QCOMPARE(tb->iconSize(), QSize(32, 32));
    }

    void thePicturesAreTwentyOneOfTheirOwn()
    {
        // Count is cast to int so that both sides of QCOMPARE have the same type.
        QCOMPARE(int(ToolbarPictures::Count), 21);
        QCOMPARE(ToolbarPictures::names().size(), 21);
        // seen holds every earlier picture and each new one is compared with all of them.
        // Twenty-one pictures give 210 comparisons, so any two identical pictures fail.
        QList<QImage> seen;
        for (int i = 0; i < ToolbarPictures::Count; ++i) {
            const QImage img = pictureImage(i);
            QCOMPARE(img.size(), QSize(32, 32));
            // A pixel counts as opaque above alpha 200 and as clear only at alpha 0, so
            // half-transparent edge pixels count as neither. Each of the 32 x 32 = 1024 pixels
            // falls into at most one count, and each count must exceed 60.
            int opaque = 0, clear = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const int alpha = qAlpha(img.pixel(x, y));
                    opaque += alpha > 200;
                    clear += alpha == 0;
                }
            // Something is drawn, and the corners of the square stay clear.
            QVERIFY2(opaque > 60, qPrintable(ToolbarPictures::names()[i]));
            QVERIFY2(clear > 60, qPrintable(ToolbarPictures::names()[i]));
            for (const QImage &other : std::as_const(seen))
                QVERIFY(other != img);
            seen << img;
        }
        // Index 21, one past the last picture, gives a null picture.
        QVERIFY(ToolbarPictures::picture(21).isNull());
        // The optional second argument sets the size: 64 gives a 64 x 64 picture.
        QCOMPARE(ToolbarPictures::picture(ToolbarPictures::Admin, 64).size(), QSize(64, 64));
    }

    // Each row expects at most one result: a subsystem call, or one of the three core windows
    // opening. Rows with both columns empty expect no visible effect at all.
    void theEntriesOpenTheirWindows_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("call");   // a window of the other subsystems
        QTest::addColumn<QString>("window"); // or a window of this one
        QTest::newRow("Sale Invoice") << "mnuSaleInv" << "SaleInvoice" << "";
        QTest::newRow("Invoice View") << "mnuInvVw" << "InvoiceLog" << "";
        QTest::newRow("Cash Sale") << "mnuCashS" << "SaleReport" << "";
        // The MasterData number does not follow the row order: Table Names expects 3 and Shifts
        // expects 2.
        QTest::newRow("Category") << "mnuMCateg" << "MasterData 0" << "";
        QTest::newRow("Order Type") << "mnuOrderType" << "MasterData 1" << "";
        QTest::newRow("Table Names") << "mnuTable" << "MasterData 3" << "";
        QTest::newRow("Shifts") << "mnuShift" << "MasterData 2" << "";
        QTest::newRow("Waiters") << "mnuWaiter" << "MasterData 4" << "";
        QTest::newRow("Menu Items") << "mnuMenuItems" << "MasterData 5" << "";
        QTest::newRow("Clear Invoice") << "mnuClearInv" << "ClearF12" << "";
        QTest::newRow("Admin Section") << "mnuAdmin" << "" << "frmAdmin";
        QTest::newRow("Change User Login") << "mnuUserLogin" << "" << "frmChangePW";
        QTest::newRow("Clear Database") << "mnuClearData" << "" << "frmDataClear";
        // These twelve entries are expected to make no call, show no box and open no core window.
        for (const char *nothing : {"mnuZodu", "mnuOptions", "mnucal", "mnuStockCateg", "mnuUnits", "mnuStockItems",
                                    "mnuSuppliers", "mnuSuppLedger", "mnuStockFlow", "mnuStockTrace", "mnuGrpW",
                                    "mnuVexlin"})
            QTest::newRow(nothing) << nothing << "" << "";
    }

    void theEntriesOpenTheirWindows()
    {
        QFETCH(QString, entry);
        QFETCH(QString, call);
        QFETCH(QString, window);
        Program p;
        SignInDatabase db;
        SubsystemCalls calls;
        startSignedIn(p, db, {"2,Acc1"});
        // Calls made while signing in are dropped, so only the calls caused by the trigger are
        // compared.
        calls.calls.clear();
        QAction *a = p.md->findChild<QAction *>(entry);
        QVERIFY(a);
        a->trigger();
        // The trigger must make exactly the one expected call, or none when the call column is
        // empty.
        QCOMPARE(calls.calls, call.isEmpty() ? QStringList() : QStringList{call});
        QCOMPARE(p.boxes.count(), 0);
        QCOMPARE(p.endRequests, 0);
        const QStringList coreWindows{"frmAdmin", "frmChangePW", "frmDataClear"};
        // All three core windows are checked for every row, so an entry that opens the wrong
        // window or an extra one fails.
        for (const QString &name : coreWindows) {
            QWidget *opened = openWindow(name);
            QCOMPARE(opened != nullptr, name == window);
            if (opened) {
                QVERIFY(opened->isVisible());
                // A window shown inside the main window goes with it when Program is torn down, so
                // only a top-level one is deleted here.
                if (opened->isWindow())
                    delete opened; // a window of its own outlives the main window
            }
        }
    }

    void exitEndsTheProgram()
    {
        Program p;
        p.start();
        p.md->mnuExit->trigger();
        // mnuExit asks for the end once and shows no box.
        QCOMPARE(p.endRequests, 1);
        QCOMPARE(p.boxes.count(), 0);
        // So does closing the main window.
        p.md->close();
        // Closing the main window after that asks a second time, so the count goes to 2.
        QCOMPARE(p.endRequests, 2);
    }

    // Before a sign-in the entries that reach the database are disabled, also
    // after the administrator shortcut with a wrong administrator password;
    // the administrator gate opened enables them.
    void theMenusBeforeSignIn()
    {
        Program p;
        SignInDatabase db;
        SubsystemCalls calls;
        // The value "7" is one that neither print entry writes (laser writes "1" and thermal "0"),
        // so the later lookup shows the row was left untouched. The connection is then closed
        // before the program starts.
        Conn.exec("UPDATE Info SET Valu2=? WHERE NBR=?", {"7", 4});
        Conn.close();
        p.start();
        // The administrator gate may appear only after events are processed, so QTRY_VERIFY polls
        // until frmAdmin exists. The doubled parentheses make the assignment itself the tested
        // value.
        p.administratorShortcut(db.serverName());
        QWidget *admin = nullptr;
        QTRY_VERIFY((admin = p.md->findChild<QWidget *>(QStringLiteral("frmAdmin"))));
        WindowDriver gate(admin);
        gate.type("Text1", "wrong");
        gate.enter("Text1");
        // The wrong password gives exactly one box, and the connection is open after the attempt.
        QCOMPARE(p.boxes.count(), 1);
        QVERIFY(Conn.isOpen());

        for (const QString &name : DatabaseEntries) {
            QAction *a = p.md->findChild<QAction *>(name);
            QVERIFY2(!a->isEnabled(), qPrintable(name));
            // QAction::trigger does nothing on a disabled action, so none of these may make a call
            // or show a box.
            a->trigger();
        }
        // The F12 shortcut of the disabled mnuClearInv does not fire either.
        QTest::keyClick(p.md, Qt::Key_F12);
        QCOMPARE(calls.calls, QStringList());
        // The one box is still the one from the wrong password.
        QCOMPARE(p.boxes.count(), 1);
        QCOMPARE(LookupValue("Info", "Valu2", "NBR=?", {4}).toText(), QStringLiteral("7"));
        QVERIFY(!p.md->mnuInvL->isChecked() && !p.md->mnuInvT->isChecked());

        // The right administrator password opens the gate and the entries.
        gate.type("Text1", "admin");
        gate.enter("Text1");
        // The right password shows no further box.
        QCOMPARE(p.boxes.count(), 1);
        for (const QString &name : DatabaseEntries)
            QVERIFY2(p.md->findChild<QAction *>(name)->isEnabled(), qPrintable(name));
        p.md->mnuMCateg->trigger();
        QCOMPARE(calls.calls, QStringList{"MasterData 0"});
        // The gate enables the database entries but leaves the toolbar disabled.
        QVERIFY(!p.md->TbMain->isEnabled()); // the toolbar waits for a sign-in
    }

    // Once enabled, an entry whose connection was closed by a failed sign-in
    // says so.
    void withoutAConnectionTheEntriesSaySo()
    {
        Program p;
        SignInDatabase db;
        SubsystemCalls calls;
        // The connection is closed before start, and the entries are then enabled directly without
        // any sign-in. The trigger therefore meets no connection: no call is made and a "Login"
        // box reports it.
        Conn.close();
        p.start();
        frmMD::EnableDatabaseEntries();
        p.md->mnuMCateg->trigger();
        QCOMPARE(calls.calls, QStringList());
        QCOMPARE(p.boxes.count(), 1);
        QCOMPARE(p.boxes.last().title, QStringLiteral("Login"));
        QVERIFY(p.boxes.last().text.contains(QStringLiteral("no connection")));
    }

    void entriesOfWindowsNotYetThereDoNothing()
    {
        Program p;
        SubsystemCalls calls;
        // Subsystems() is reset to a default-constructed SubsystemWindows before start. After
        // that, these entries and F12 are expected to show no box and open no window.
        Subsystems() = SubsystemWindows();
        p.start();
        frmMD::EnableDatabaseEntries();
        for (QAction *a : {p.md->mnuSaleInv, p.md->mnuInvVw, p.md->mnuCashS, p.md->mnuMCateg, p.md->mnuClearInv})
            a->trigger();
        QTest::keyClick(p.md, Qt::Key_F12);
        QCOMPARE(p.boxes.count(), 0);
        // The one subwindow left is the login window that the program shows at start.
        QCOMPARE(p.md->mdiArea->subWindowList().size(), 1);
    }

    // key is the name of the toolbar action that is clicked, and ends is the number of end
    // requests expected. Only M19 ends the program, and M1 does nothing visible here.
    void theToolbarKeysActByTheTable_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("ends");
        QTest::newRow("M1 Main") << "M1" << "" << 0;
        QTest::newRow("M3 Invoice") << "M3" << "SaleInvoice" << 0;
        QTest::newRow("M4 InvView") << "M4" << "InvoiceLog" << 0;
        QTest::newRow("M13 Sale Rel") << "M13" << "MasterData 0" << 0;
        QTest::newRow("M19 Close") << "M19" << "" << 1;
        for (const char *nothing : {"M5", "M6", "M8", "M10", "M11", "M14", "M16", "M17"})
            QTest::newRow(nothing) << nothing << "" << 0;
    }

    void theToolbarKeysActByTheTable()
    {
        QFETCH(QString, key);
        QFETCH(QString, call);
        QFETCH(int, ends);
        Program p;
        SignInDatabase db;
        addUser(1, "Ann", "a");
        // The connection is closed after the user is added, so the sign-in has to open its own
        // connection. That sign-in is what enables the toolbar.
        Conn.close();
        SubsystemCalls calls;
        p.start();
        p.signIn(db.serverName(), "Ann", "a");
        QVERIFY(p.md->TbMain->isEnabled());
        calls.calls.clear();
        WindowDriver(p.md->TbMain).click(key);
        QCOMPARE(calls.calls, call.isEmpty() ? QStringList() : QStringList{call});
        QCOMPARE(p.endRequests, ends);
        QCOMPARE(p.boxes.count(), 0);
    }

    void f12ClearsTheInvoice()
    {
        Program p;
        SignInDatabase db;
        addUser(1, "Ann", "a");
        Conn.close();
        SubsystemCalls calls;
        p.start();
        p.signIn(db.serverName(), "Ann", "a");
        // The launcher may appear only after the sign-in is processed, so it is polled for. F12
        // sent to it must give exactly one "ClearF12" call.
        QTRY_VERIFY(p.launcher());
        calls.calls.clear();
        QTest::keyClick(p.launcher(), Qt::Key_F12);
        QCOMPARE(calls.calls, QStringList{"ClearF12"});
    }

    void thePrintSettingEntriesStoreThenMark_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("nbr");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("checked");
        QTest::addColumn<QString>("unchecked");
        // Laser writes "1" and thermal writes "0" into Valu2 of row 4. Direct writes "0" and view
        // writes "1" into Valu1 of row 5, so the two pairs use opposite senses. In each pair
        // checking one entry unchecks the other.
        QTest::newRow("laser") << "mnuInvL" << 4 << "Valu2" << "1" << "mnuInvL" << "mnuInvT";
        QTest::newRow("thermal") << "mnuInvT" << 4 << "Valu2" << "0" << "mnuInvT" << "mnuInvL";
        QTest::newRow("direct") << "mnuPDirect" << 5 << "Valu1" << "0" << "mnuPDirect" << "mnuPView";
        QTest::newRow("view") << "mnuPView" << 5 << "Valu1" << "1" << "mnuPView" << "mnuPDirect";
    }

    void thePrintSettingEntriesStoreThenMark()
    {
        QFETCH(QString, entry);
        QFETCH(int, nbr);
        QFETCH(QString, column);
        QFETCH(QString, stored);
        QFETCH(QString, checked);
        QFETCH(QString, unchecked);
        Program p;
        SignInDatabase db;
        startSignedIn(p, db);
        db.open();
        // The column is set to "7" first, so the stored value must have come from the trigger.
        Conn.exec(QStringLiteral("UPDATE Info SET %1=? WHERE NBR=?").arg(column), {"7", nbr});
        QAction *a = p.md->findChild<QAction *>(entry);
        a->trigger();
        QCOMPARE(p.boxes.count(), 0);
        QCOMPARE(LookupValue("Info", column, "NBR=?", {nbr}).toText(), stored);
        QVERIFY(p.md->findChild<QAction *>(checked)->isChecked());
        QVERIFY(!p.md->findChild<QAction *>(unchecked)->isChecked());
        // PrintSettings follows the marks: Laser is true when mnuInvL is checked, and Direct is
        // true when mnuPDirect is checked.
        const bool laser = p.md->mnuInvL->isChecked();
        const bool direct = p.md->mnuPDirect->isChecked();
        QCOMPARE(PrintSettings::Laser(), laser);
        QCOMPARE(PrintSettings::Direct(), direct);

        // The entry that is checked already sends its statement again and
        // changes no mark.
        Conn.exec(QStringLiteral("UPDATE Info SET %1=? WHERE NBR=?").arg(column), {"7", nbr});
        // The column was reset to "7", so finding the stored value again shows the statement was
        // sent a second time.
        a->trigger();
        QCOMPARE(LookupValue("Info", column, "NBR=?", {nbr}).toText(), stored);
        QVERIFY(p.md->findChild<QAction *>(checked)->isChecked());
        QVERIFY(!p.md->findChild<QAction *>(unchecked)->isChecked());
        QCOMPARE(PrintSettings::Laser(), laser);
        QCOMPARE(PrintSettings::Direct(), direct);

        // Without its settings row nothing is stored: the entry says so and
        // the marks stay as they are.
        p.md->findChild<QAction *>(unchecked)->trigger();
        // Switching to the other entry first leaves the tested entry unchecked, so a failed
        // trigger can be seen not to check it.
        QVERIFY(!p.md->findChild<QAction *>(checked)->isChecked());
        // With the row deleted, the entry finds nothing to store and reports a Critical box naming
        // it "missing".
        Conn.exec("DELETE FROM Info WHERE NBR=?", {nbr});
        // The boxes are cleared so the count measures only the next trigger.
        p.boxes.clear();
        p.md->findChild<QAction *>(checked)->trigger();
        QCOMPARE(p.boxes.count(), 1);
        QCOMPARE(p.boxes.last().icon, Msg::Icon::Critical);
        QVERIFY2(p.boxes.last().text.contains("missing"), qPrintable(p.boxes.last().text));
        QVERIFY(!p.md->findChild<QAction *>(checked)->isChecked());
        QVERIFY(p.md->findChild<QAction *>(unchecked)->isChecked());

        // A statement that fails leaves the marks as they are.
        Conn.exec("DROP TABLE Info");
        p.boxes.clear();
        p.md->findChild<QAction *>(checked)->trigger();
        QCOMPARE(p.boxes.count(), 1);
        QCOMPARE(p.boxes.last().icon, Msg::Icon::Critical);
        QVERIFY(!p.md->findChild<QAction *>(checked)->isChecked());
        QVERIFY(p.md->findChild<QAction *>(unchecked)->isChecked());
        // After the failed statement, PrintSettings still matches the marks as they are.
        QCOMPARE(PrintSettings::Laser(), p.md->mnuInvL->isChecked());
        QCOMPARE(PrintSettings::Direct(), p.md->mnuPDirect->isChecked());
    }

    void childWindowsLiveInTheWorkspace()
    {
        Program p;
        p.start();
        QMdiArea *area = p.md->mdiArea;
        // At start the only subwindow is the login window.
        QCOMPARE(area->subWindowList().size(), 1);
        QPointer<QWidget> w = childWindow("Invoice View");
        // showChild puts the widget into a new frame in the workspace and makes that frame active.
        WindowHost::showChild(w);
        QCOMPARE(area->subWindowList().size(), 2);
        QMdiSubWindow *frame = area->activeSubWindow();
        QCOMPARE(frame->widget(), w.data());
        // A second opening only brings it to the front.
        WindowHost::showChild(p.login());
        QCOMPARE(area->activeSubWindow()->widget(), p.login());
        // The same widget shown again reuses its frame: the count stays 2 and that frame becomes
        // active again.
        WindowHost::showChild(w);
        QCOMPARE(area->subWindowList().size(), 2);
        QCOMPARE(area->activeSubWindow(), frame);

        // The window list in "General" names the open windows.
        emit p.md->mnuGen->aboutToShow();
        QStringList listed;
        QAction *loginEntry = nullptr;
        for (QAction *a : p.md->mnuGen->actions())
            if (a->objectName().startsWith(QLatin1String("windowList")) && !a->isSeparator()) {
                listed << a->text() + (a->isChecked() ? "*" : "");
                if (a->text().contains(QLatin1String("Login")))
                    loginEntry = a;
            }
        QCOMPARE(listed, QStringList({"&1 Login ", "&2 Invoice View*"}));
        // Triggering a list entry activates that window.
        loginEntry->trigger();
        QCOMPARE(area->activeSubWindow()->widget(), p.login());
        // After a second rebuild there are still two entries, so a rebuild replaces the old list
        // and does not add to it.
        emit p.md->mnuGen->aboutToShow();
        int entries = 0;
        for (QAction *a : p.md->mnuGen->actions())
            entries += a->objectName().startsWith(QLatin1String("windowList")) && !a->isSeparator();
        QCOMPARE(entries, 2);

        // Closing the window frees it and its frame.
        w->close();
        // The window is deleted later, after close() returns, and its frame goes after that, so
        // both are polled for.
        QTRY_VERIFY(w.isNull());
        QTRY_COMPARE(area->subWindowList().size(), 1);
        // Deleting a window takes its frame too.
        QPointer<QWidget> other = childWindow("Sale Report");
        WindowHost::showChild(other);
        QCOMPARE(area->subWindowList().size(), 2);
        // Deleting the widget directly also removes its frame, once events have been processed.
        delete other.data();
        QTRY_COMPARE(area->subWindowList().size(), 1);
        // The frame's own close box frees the window.
        QPointer<QWidget> third = childWindow("Invoice");
        WindowHost::showChild(third);
        // Closing the frame itself deletes the widget inside it.
        area->activeSubWindow()->close();
        QTRY_VERIFY(third.isNull());
        QTRY_COMPARE(area->subWindowList().size(), 1);
    }

    void aWindowThatOnlyHidesComesBack()
    {
        Program p;
        p.start();
        QMdiArea *area = p.md->mdiArea;
        // This widget lacks WA_DeleteOnClose, so close() only hides it and its frame.
        QWidget *w = new QWidget;
        w->setWindowTitle("Kept");
        WindowHost::showChild(w);
        QMdiSubWindow *frame = area->activeSubWindow();
        w->close();
        QTRY_VERIFY(frame->isHidden());
        // Showing it again brings back the same hidden frame rather than making a new one. The
        // count stays 2, the login and this window.
        WindowHost::showChild(w);
        QCOMPARE(area->subWindowList().size(), 2);
        QVERIFY(!frame->isHidden());
        QCOMPARE(area->activeSubWindow(), frame);
    }

    void theMainWindowShowsEveryCaption()
    {
        // A picture of the program at start, for people to look at: set
        // TABREL_SCREENSHOT to a file name to keep it.
        Program p;
        p.start();
        // The picture is taken only once the workspace needs no horizontal scroll bar.
        QTRY_VERIFY(!p.md->mdiArea->horizontalScrollBar()->isVisible());
        const QPixmap shot = p.md->grab();
        QVERIFY(!shot.isNull());
        QCOMPARE(shot.size(), p.md->size());
        // When the variable is unset or empty, no file is written.
        const QString keep = qEnvironmentVariable("TABREL_SCREENSHOT");
        if (!keep.isEmpty())
            QVERIFY(shot.save(keep));
        // Every caption of the login window fits its control.
        for (QLabel *l : p.login()->findChildren<QLabel *>()) {
            // Empty or hidden labels are skipped.
            if (l->text().isEmpty() || !l->isVisible())
                continue;
            // A label must be at least as wide as its text in its own font. For example, a width
            // of 80 with text 85 wide fails, named by the label's objectName.
            QVERIFY2(l->width() >= l->fontMetrics().horizontalAdvance(l->text()), qPrintable(l->objectName()));
        }
        for (QAction *a : p.md->TbMain->actions()) {
            if (a->isSeparator())
                continue;
            QWidget *b = p.md->TbMain->widgetForAction(a);
            // The same rule applies to each toolbar button and its action's text, measured with
            // the button's font.
            QVERIFY2(b->width() >= b->fontMetrics().horizontalAdvance(a->text()), qPrintable(a->text()));
        }
    }
};

// QTEST_MAIN makes a main() that creates the application and runs the slots. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

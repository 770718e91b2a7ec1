// The master data window on both engines, driven as a manager drives it:
// opening on a page, the rights, the six pages' Save, New, Edit and Delete,
// the keys, and the menu list.

#include "ComboBox.h"
#include "FlexGrid.h"
#include "MasterDataWindows.h"
#include "ModUserRight.h"
#include "NumberText.h"
#include "Module1.h"
#include "PrintSettings.h"
#include "ReportPreview.h"
#include "ReportRenderer.h"
#include "TestSupport.h"
#include "WindowHost.h"
#include "frmMD.h"
#include "frmMain.h"
#include "frmSaleRel.h"
#include "rptMenuItems.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolBar>
#include <QtTest>
#include <QClipboard>
#include <atomic>
#include <thread>

using namespace TestSupport;

namespace {

const QStringList PageCaptions{"Category", "Order Types", "Working Shifts", "Dinning Tables", "Waiters", "Menu Items"};

// The buttons of each page: Save, New, Delete, Edit.
const char *const PageButtons[6][4] = {
    {"WanButton1", "WanButton3", "WanButton4", "WanButton15"},
    {"WanButton6", "WanButton8", "WanButton9", "WanButton16"},
    {"WanButton7", "WanButton10", "WanButton11", "WanButton17"},
    {"WanButton12", "WanButton13", "WanButton14", "WanButton18"},
    {"WanButton19", "WanButton20", "WanButton21", "WanButton22"},
    {"WanButton23", "WanButton24", "WanButton25", "WanButton26"},
};
// Object names of each page's FlexGrid list, by page index; pick, gridColumn and cutText find a
// page's list through these names.
const char *const PageLists[6] = {"MSM", "MST", "MSP", "MSA", "MSW", "MSMI"};
// Object names of the box that shows each page's proposed key. The window fills it with the
// largest stored key plus one, or 1 on an empty table, and the tests read it before and after
// Save.
const char *const KeyBoxes[6] = {"Text1", "Text6", "Text7", "Text12", "Text13", "Text16"};
// The enumerators index the second dimension of PageButtons, so their order must match its
// columns; PageButtons[1][Edit] is "WanButton16", the Order Types Edit whose tooltip
// rightsGateTheButtons checks.
enum Button { Save, New, Delete, Edit };

// Runs one statement on the shared connection Conn with positional ? parameters; every seeding
// helper below goes through it.
void exec(const QString &sql, const Params &params = {})
{
    Conn.exec(sql, params);
}

void addCategory(int id, const QString &name)
{
    // Remarks are always ".." here, the same text the window stores for an empty remarks box, so
    // seeded and saved categories read alike in queries.
    exec("INSERT INTO MCategory (CTID, CategName, Remarks) VALUES (?,?,?)", {id, name, ".."});
}

void addItem(int sno, const QString &code, const QString &name, int cost, int price, int ctid, int stock = 0)
{
    // Prices go in as Decimal and read back in queries as plain numbers such as "40". Stock
    // defaults to 0, which the menu items list shows as "0" in its Stcategory column when no
    // SCategory row matches.
    exec("INSERT INTO MenuItem (SNO, MCode, MName, Cost, SPrice, CTID, StockID) VALUES (?,?,?,?,?,?,?)",
         {sno, code, name, Decimal(cost), Decimal(price), ctid, stock});
}

void addInvoice(int ordId, int tno, int wid, int sit, const QString &qt)
{
    // One invoice header that refers at once to an order type, a table, a waiter and a shift, in
    // the argument order ordId, tno, wid, sit. deleteUnlessReferenced uses it to make row 1
    // referred to on four pages with a single row.
    exec("INSERT INTO InvM (QTNo, OrdID, TNO, WID, SIT, Locked, Cancelled) VALUES (?,?,?,?,?,?,?)",
         {qt, ordId, tno, wid, sit, false, false});
}

// Whether a picture button looks usable: its picture in colour. A disabled
// one shows it grey and faint.
bool looksEnabled(QPushButton *b)
{
    // grab renders the button as it is painted now, so a disabled button's faded picture is
    // measured rather than its icon source.
    const QImage shot = b->grab().toImage();
    int coloured = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // A pixel counts as coloured only when its HSV saturation exceeds 80 and its value
            // exceeds 60; a grey pixel has saturation 0 and never counts, however bright.
            coloured += c.saturation() > 80 && c.value() > 60;
        }
    // At least five coloured pixels are needed to look enabled; a wholly grey rendering counts
    // zero.
    return coloured > 4;
}

void grantAll()
{
    // Resetting to a default UserRightsTable first means every flag outside the four section 6
    // ones takes its default value, so nothing set by an earlier test remains.
    CurRights = UserRightsTable();
    CurRights.Sect6SV = CurRights.Sect6Edt = CurRights.Sect6Dlt = CurRights.Sect6Rpt = true;
}

// The master data window as the user meets it. Opening goes through the
// entry the main window and the launcher use.
class Window : public WindowDriver {
public:
    // Every Window opens in its constructor through the same entry as the program. With Keep, a
    // newly created window shows Order Types, as opensOnTheChosenPage checks.
    explicit Window(MasterPage page = MasterPage::Keep) { open(page); }
    // Deleting frmSaleRel::Current() frees whichever window is open when the scope ends, including
    // one reopened through open(); deleting a null pointer does nothing. Hiding the menu list
    // preview keeps a report shown by one test out of the next.
    ~Window()
    {
        delete frmSaleRel::Current();
        ReportPreview::hideFor(rptMenuItems());
    }

    void open(MasterPage page)
    {
        // Subsystems().MasterData is the entry that the main window's menu and the launcher use,
        // so the window found afterwards is whatever that entry created or reused.
        Subsystems().MasterData(page);
        w = frmSaleRel::Current();
        // qFatal stops the whole test program, since every later step would use w.
        if (!w)
            qFatal("the master data window did not open");
        // Failing to become active only warns, and the test goes on.
        if (!QTest::qWaitForWindowActive(w))
            qWarning("the master data window did not become active");
    }

    QTabWidget *tabs() const { return c<QTabWidget>("SST"); }
    FlexGrid *list(int page) const { return c<FlexGrid>(PageLists[page]); }
    QPushButton *button(int page, Button b) const { return c<QPushButton>(PageButtons[page][b]); }

    void page(int index)
    {
        // The comparison makes a test fail at the turn itself if the tab did not change, rather
        // than later at a widget on a hidden page.
        choosePage("SST", index);
        QCOMPARE(tabs()->currentIndex(), index);
    }
    // Clicks by object name through PageButtons, so press(p, Save) hits page p's own Save button.
    void press(int page, Button b) { click(PageButtons[page][b]); }
    // Entries "Name=text" typed in order; "Check1" alone clicks the box.
    void fill(const QStringList &entries)
    {
        // Each entry is split at its first '=', so a value may itself contain '=' or be empty:
        // "Text4=" types an empty text, and "Check1" clicks. Entries run in order, so a later
        // entry for the same box wins, as in the "item cost above rate" row.
        for (const QString &e : entries) {
            const int eq = e.indexOf('=');
            if (eq < 0)
                click(e);
            else
                type(e.left(eq), e.mid(eq + 1));
        }
    }
    // Clicks a data row of a page's list (rows count from 1 under the header).
    void pick(int page, int row)
    {
        // Row 0 is the header, so data row 1 is the first record; comparing Row() afterwards
        // proves that the click landed on it.
        clickRow(PageLists[page], row);
        QCOMPARE(list(page)->Row(), row);
    }
};

} // namespace

// QtTest runs the private slots in declaration order: initTestCase once at the start, init before
// every function and every data row, and cleanupTestCase at the end. Each function with a _data
// companion runs once per row.
class TestSaleRel : public QObject {
    Q_OBJECT
private slots:
    // Runs once before all tests: both checks must pass, and the master data windows are
    // registered before any test asks Subsystems().MasterData to open one.
    void initTestCase()
    {
        REQUIRE_ENGINE();
        requireUsableFont();
        RegisterMasterDataWindows();
    }
    // All section 6 rights are granted and direct printing is turned off before every run, so a
    // test that changes either leaves the next one unaffected.
    void init()
    {
        grantAll();
        PrintSettings::setDirect(false);
    }
    // Direct printing goes back off after the last test as well, because menuListReport turns it
    // on.
    void cleanupTestCase() { PrintSettings::setDirect(false); }

    // ---------------------------------------------------------- opening --

    void opensOnTheChosenPage_data()
    {
        // One row per page, named by its caption, so a failure report names the page.
        QTest::addColumn<int>("page");
        for (int i = 0; i < 6; ++i)
            QTest::newRow(qPrintable(PageCaptions[i])) << i;
    }
    void opensOnTheChosenPage()
    {
        QFETCH(int, page);
        // The database lives for the whole function, across both inner scopes, so the second
        // window opens on the same data.
        FreshDatabase db;
        {
            // The launcher chooses no page: a new window shows "Order Types".
            Window win;
            // The window must be top-level, without a parent, and modeless.
            QVERIFY(win.w->isWindow());
            QVERIFY(!win.w->parentWidget());
            QVERIFY(!win.w->isModal());
            QCOMPARE(win.w->windowTitle(), QStringLiteral("Sale Related Master Tables"));
            // Neither the minimise hint nor the maximise hint is set.
            QVERIFY(!(win.w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
            QCOMPARE(win.w->palette().color(QPalette::Window), QColor(225, 243, 247));
            QStringList captions;
            for (int i = 0; i < win.tabs()->count(); ++i)
                captions << win.tabs()->tabText(i);
            QCOMPARE(captions, PageCaptions);
            // A fresh window opened with Keep shows Order Types, index 1, in every data row.
            QCOMPARE(win.tabs()->currentIndex(), int(MasterPage::OrderTypes));
            // Centred on the screen (the frame's own margins aside).
            const QRect screen = win.w->screen()->geometry();
            // The frame centre may differ from the screen centre by at most 4 pixels on each axis.
            QVERIFY(qAbs(win.w->frameGeometry().center().x() - screen.center().x()) <= 4);
            QVERIFY(qAbs(win.w->frameGeometry().center().y() - screen.center().y()) <= 4);

            // A menu entry turns the open window to its page, and the
            // launcher then leaves it there.
            QWidget *first = win.w;
            // Opening again with a page reuses the same widget and turns it to that page; a later
            // Keep opening leaves that page showing.
            win.open(MasterPage(page));
            QCOMPARE(win.w, first);
            QCOMPARE(win.tabs()->currentIndex(), page);
            win.open(MasterPage::Keep);
            QCOMPARE(win.w, first);
            QCOMPARE(win.tabs()->currentIndex(), page);

            // Close frees the window; the next opening loads it afresh.
            QPointer<QWidget> closed = win.w;
            // WanButton5 closes the window. Current() is cleared at once while the widget itself
            // is freed later, so QTRY_VERIFY waits for the QPointer to turn null.
            win.click("WanButton5");
            QVERIFY(!frmSaleRel::Current());
            QTRY_VERIFY(closed.isNull());
            win.open(MasterPage::Keep);
            // After Close, a Keep opening builds a new window, which shows Order Types again
            // rather than the page the closed window showed.
            QCOMPARE(win.tabs()->currentIndex(), int(MasterPage::OrderTypes));
        }
        {
            // A window created directly on the chosen page opens on it.
            Window win{MasterPage(page)};
            QCOMPARE(win.tabs()->currentIndex(), page);
        }
    }

    // The real main window and launcher: the menu lists the pages in an
    // order of its own, and the launcher keeps the page that is shown.
    void theMainWindowAndTheLauncherOpenIt()
    {
        FreshDatabase db;
        ScriptedMessageBoxes boxes;
        // Runs the real main window together with the launcher; any message box raised is recorded
        // by boxes and must stay at zero.
        MainWindowWithLauncher program;
        frmMD &md = program.md;
        frmMain *launcher = program.launcher;

        // The launcher's Boton5 opens the window without choosing a page, so it starts on Order
        // Types.
        QTest::mouseClick(launcher->Boton5, Qt::LeftButton);
        QPointer<frmSaleRel> w = frmSaleRel::Current();
        QVERIFY(w);
        auto *tabs = w->findChild<QTabWidget *>("SST");
        QCOMPARE(tabs->currentIndex(), int(MasterPage::OrderTypes));

        QMenu *saleRelated = md.findChild<QMenu *>("mnuSaleRel");
        QVERIFY(saleRelated);
        const QStringList captions{"Category", "Order Type", "Table Names", "Shifts", "Waiters", "Menu Items"};
        // Menu entry i opens tab pages[i]. The third entry, "Table Names", opens tab 3, and the
        // fourth, "Shifts", opens tab 2, so the menu order and the tab order differ.
        const QList<int> pages{0, 1, 3, 2, 4, 5};
        QStringList shown;
        for (QAction *entry : saleRelated->actions())
            shown << entry->text();
        QCOMPARE(shown, captions);
        // Triggering each entry in turn must reuse the one window and turn it to that entry's tab.
        for (int i = 0; i < captions.size(); ++i) {
            saleRelated->actions().at(i)->trigger();
            QCOMPARE(frmSaleRel::Current(), w.data());
            QCOMPARE(tabs->currentIndex(), pages[i]);
        }
        // The last menu entry left Menu Items showing, and the launcher button keeps it there
        // instead of returning to Order Types.
        QTest::mouseClick(launcher->Boton5, Qt::LeftButton);
        QCOMPARE(tabs->currentIndex(), int(MasterPage::MenuItems));

        // The toolbar key "Sale Rel" turns to "Category".
        WindowDriver(md.TbMain).click("M13");
        QCOMPARE(frmSaleRel::Current(), w.data());
        QCOMPARE(tabs->currentIndex(), int(MasterPage::Category));
        QCOMPARE(boxes.count(), 0);
        // No Window object owns this window here, so the test frees it itself.
        delete w;
    }

    void rightsGateTheButtons_data()
    {
        // Flags in the order Sect6SV, Sect6Edt, Sect6Dlt, Sect6Rpt, applied as rights[0] to
        // rights[3].
        QTest::addColumn<QList<bool>>("rights"); // SV, Edt, Dlt, Rpt
        QTest::newRow("none") << QList<bool>{false, false, false, false};
        QTest::newRow("save") << QList<bool>{true, false, false, false};
        QTest::newRow("edit") << QList<bool>{false, true, false, false};
        QTest::newRow("delete") << QList<bool>{false, false, true, false};
        QTest::newRow("reports") << QList<bool>{false, false, false, true};
        QTest::newRow("all") << QList<bool>{true, true, true, true};
    }
    void rightsGateTheButtons()
    {
        QFETCH(QList<bool>, rights);
        FreshDatabase db;
        CurRights = UserRightsTable();
        CurRights.Sect6SV = rights[0];
        CurRights.Sect6Edt = rights[1];
        CurRights.Sect6Dlt = rights[2];
        CurRights.Sect6Rpt = rights[3];
        // Flags of other sections change nothing here.
        CurRights.Sect2SV = CurRights.Sect4Edt = CurRights.Sect6Acc1 = true;

        Window win;
        // On all six pages Save follows SV, Edit follows Edt and Delete follows Dlt, while New
        // stays enabled whatever the rights. WanButton2 follows Rpt, and WanButton5 is enabled
        // under every set of rights.
        const auto check = [&](const QList<bool> &r) {
            for (int p = 0; p < 6; ++p) {
                QCOMPARE(win.button(p, Save)->isEnabled(), r[0]);
                QCOMPARE(win.button(p, Edit)->isEnabled(), r[1]);
                QCOMPARE(win.button(p, Delete)->isEnabled(), r[2]);
                QVERIFY(win.button(p, New)->isEnabled());
            }
            QCOMPARE(win.enabled("WanButton2"), r[3]);
            // What is enabled looks it, what is not looks disabled.
            win.page(0);
            for (Button b : {Save, New, Delete, Edit})
                QVERIFY2(looksEnabled(win.button(0, b)) == win.button(0, b)->isEnabled(), PageButtons[0][b]);
            win.page(5);
            QCOMPARE(looksEnabled(win.c<QPushButton>("WanButton2")), r[3]);
            QVERIFY(looksEnabled(win.c<QPushButton>("WanButton5")));
            QVERIFY(win.enabled("WanButton5"));
            QCOMPARE(win.c<QPushButton>("WanButton16")->toolTip(), QStringLiteral("Update the selected record"));
        };
        check(rights);

        // Rights changed while the window is open apply from its next opening.
        QList<bool> flipped;
        // flipped holds the negation of every flag, so each button is seen in both states across
        // the two checks.
        for (bool r : rights)
            flipped << !r;
        CurRights.Sect6SV = flipped[0];
        CurRights.Sect6Edt = flipped[1];
        CurRights.Sect6Dlt = flipped[2];
        CurRights.Sect6Rpt = flipped[3];
        // Reopening the open window with a page keeps the rights it read when it was created, so
        // check still expects the old flags.
        win.open(MasterPage::MenuItems);
        check(rights);
        // Close followed by a fresh opening reads CurRights again, so the flipped flags now apply.
        win.click("WanButton5");
        win.open(MasterPage::Keep);
        check(flipped);
    }

    // ------------------------------------------------------ entry state --

    void entryStateAfterLoading()
    {
        FreshDatabase db;
        // Each proposal is the largest key plus one: category 1000 gives 1001, order type 1 gives
        // 2, shift 1 gives 2, table 1 gives 2 (above the fresh database's table 0), waiter 7 gives
        // 8, and menu item 3 gives 4.
        addCategory(1, "Drinks");
        addCategory(1000, "Cakes");
        exec("INSERT INTO SCategory (CTID, CategName) VALUES (?,?)", {4, "Dairy"});
        exec("INSERT INTO Orders VALUES (?,?,?,?,?)", {1, "Dine In", true, Decimal(16), Decimal(5)});
        exec("INSERT INTO Shifts VALUES (?,?,?,?)", {1, "Morning", "08:00", "16:00"});
        exec("INSERT INTO Tables VALUES (?,?,?)", {1, "T1", "Hall"});
        exec("INSERT INTO Waiters VALUES (?,?,?)", {7, "Ali", "0300"});
        addItem(1, "TEA", "Tea", 40, 60, 1, 4);
        addItem(2, "ORPH", "Orphan", 10, 20, 99);   // its category is gone
        addItem(3, "CAKE", "Cake", 100, 150, 1000); // no such stock category

        Window win;
        // Every key box proposes the next free key; the rate boxes are empty.
        const QStringList keys{"1001", "2", "2", "2", "8", "4"};
        for (int p = 0; p < 6; ++p)
            QCOMPARE(win.text(KeyBoxes[p]), keys[p]);
        QCOMPARE(win.text("Text4"), QString());
        QCOMPARE(win.text("Text22"), QString());
        QCOMPARE(win.text("Text17"), QString());
        QVERIFY(!win.checked("Check1"));
        QCOMPARE(win.text("Check1"), QStringLiteral("No"));
        // At loading, the category combo lists each category as its key, six spaces and its name,
        // in key order, and selects the first entry.
        QCOMPARE(win.items("Combo2"), (QStringList{"1      Drinks", "1000      Cakes"}));
        QCOMPARE(win.text("Combo2"), QStringLiteral("1      Drinks"));
        // The stock combo offers only this one entry here, although SCategory holds row 4.
        QCOMPARE(win.items("Combo3"), QStringList{"0   No Reference"});
        QCOMPARE(win.text("Combo3"), QStringLiteral("0   No Reference"));

        // The lists: headers, widths and alignments.
        const QList<QStringList> headers{
            {"CTID", "Categname", "Remarks"},
            {"OrdID", "OrderType", "STS", "STSValue", "Disc"},
            {"SIT", "ShiftName", "Ftime", "ToTime"},
            {"TNO", "Tablename", "Location"},
            {"WID", "WaiterName", "ContactNo"},
            {"SNO", "MCode", "MName", "Cost", "SPrice", "CTID", "CategName", "StockID", "Stcategory"},
        };
        const QList<QList<int>> widths{
            {1000, 2000, 5000},
            {600, 5000, 1000, 1500, 1500},
            {1000, 5000, 1200, 1200},
            {1000, 2500, 2500},
            {1000, 5000, 3000},
            {1000, 800, 2500, 800, 800, 600, 1200, 800, 1200},
        };
        for (int p = 0; p < 6; ++p) {
            FlexGrid *g = win.list(p);
            // Column 0 is an extra column of width 0, so Cols is the header count plus one and
            // header c - 1 sits in column c.
            QCOMPARE(g->Cols(), headers[p].size() + 1);
            QCOMPARE(g->ColWidth(0), 0);
            for (int c = 1; c < g->Cols(); ++c) {
                QCOMPARE(g->TextMatrix(0, c), headers[p][c - 1]);
                QCOMPARE(g->ColWidth(c), widths[p][c - 1]);
            }
            // Columns 2 and 3 are left-aligned on every page.
            QCOMPARE(g->ColAlignment(2), FlexGrid::Align::Left);
            QCOMPARE(g->ColAlignment(3), FlexGrid::Align::Left);
        }
        // A true STS shows as "True" in column 3, and STSValue 16 shows as "16".
        QCOMPARE(win.list(1)->TextMatrix(1, 3), QStringLiteral("True"));
        QCOMPARE(win.list(1)->TextMatrix(1, 4), QStringLiteral("16"));
        // Menu items: in number order, without the item whose category is gone.
        FlexGrid *items = win.list(5);
        // The header plus TEA and CAKE make 3 rows. TEA's stock 4 shows the SCategory name
        // "Dairy", while CAKE's stock 0 matches no row and shows "0".
        QCOMPARE(items->Rows(), 3);
        QCOMPARE(items->TextMatrix(1, 2), QStringLiteral("TEA"));
        QCOMPARE(items->TextMatrix(1, 9), QStringLiteral("Dairy"));
        QCOMPARE(items->TextMatrix(2, 2), QStringLiteral("CAKE"));
        QCOMPARE(items->TextMatrix(2, 9), QStringLiteral("0"));
    }

    void emptyDatabase()
    {
        FreshDatabase db;
        ScriptedMessageBoxes boxes;
        Window win(MasterPage::MenuItems);
        for (int p = 0; p < 6; ++p) {
            // An empty table proposes key 1 on every page. Page 3 lists two rows because a fresh
            // database already holds table 0.
            QCOMPARE(win.text(KeyBoxes[p]), QStringLiteral("1"));
            QCOMPARE(win.list(p)->Rows(), p == 3 ? 2 : 1); // table 0 stands for take-away
        }
        // With no category the combo has no entries and shows no text.
        QVERIFY(win.items("Combo2").isEmpty());
        QCOMPARE(win.text("Combo2"), QString());

        // Edit and Delete on an empty list do nothing.
        win.fill({"Text17=X1", "Text18=Nothing"});
        win.press(5, Edit);
        win.press(5, Delete);
        QCOMPARE(win.text("Text17"), QStringLiteral("X1"));
        QCOMPARE(boxes.count(), 0);

        // New with no category leaves the category combo empty.
        win.press(5, New);
        QCOMPARE(win.text("Combo2"), QString());
        QCOMPARE(win.text("Text20"), QStringLiteral("0"));
        QCOMPARE(win.focused(), win.c<QLineEdit>("Text17"));
        QCOMPARE(boxes.count(), 0);
    }

    // ----------------------------------------------------------- checks --

    void saveChecksInOrder_data()
    {
        // Each row names the page, whether seed data exists, the entries typed, and the message,
        // title and focused widget expected from the one check that fails.
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("categories"); // a category and the item "TEA" exist
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("focus");

        // Each case fills only what the checks before the failing one need,
        // so a later check that also fails must not speak first.
        QTest::newRow("category name") << 0 << true << QStringList{"Text3=   ", "Text2=Hot"}
                                       << "Enter Category Name please." << "Category" << "Text3";
        QTest::newRow("order type name") << 1 << true << QStringList{"Text5=  ", "Check1"}
                                         << "Enter Order Type nameplease." << "Order Type" << "Text5";
        // With Check1 ticked and the rate box empty, the rate check fails and the focus goes to
        // the spinner UpDown1 rather than to the read-only box.
        QTest::newRow("sts rate") << 1 << true << QStringList{"Text5=Dine In", "Check1"}
                                  << "Enter STS Rate  please." << "STS" << "UpDown1";
        QTest::newRow("shift name") << 2 << true << QStringList{}
                                    << "Enter Shift Name  please." << "Shift" << "Text8";
        QTest::newRow("shift start") << 2 << true << QStringList{"Text8=Morning"}
                                     << "Enter Shift start Time  please." << "Time" << "Text9";
        QTest::newRow("shift end") << 2 << true << QStringList{"Text8=Morning", "Text9=08:00"}
                                   << "Enter Shift Ending  please." << "Time" << "Text19";
        QTest::newRow("table name") << 3 << true << QStringList{}
                                    << "Enter Table Name please." << "Table" << "Text11";
        QTest::newRow("table location") << 3 << true << QStringList{"Text11=T1"}
                                        << "Enter Table Location please." << "Details" << "Text10";
        QTest::newRow("waiter name") << 4 << true << QStringList{}
                                     << "Enter Waiter Name please." << "Waiter" << "Text14";
        QTest::newRow("waiter contact") << 4 << true << QStringList{"Text14=Ali"}
                                        << "Enter Contact# please." << "Contact" << "Text15";
        const QStringList item{"Text17=COF", "Text18=Coffee", "Text20=120", "Text21=150"};
        QTest::newRow("item code") << 5 << true << QStringList{"Text17=   "}
                                   << "Enter Code please." << "Cote" << "Text17";
        // "tea" clashes with the stored "TEA", so the code check ignores letter case; the message
        // repeats the code as it was typed.
        QTest::newRow("item code taken") << 5 << true << QStringList{"Text17=tea"}
                                         << "Item with the code : tea already exist. Try another code please."
                                         << "Duplicate" << "Text17";
        QTest::newRow("item name") << 5 << true << QStringList{"Text17=COF"}
                                   << "Enter Item Name please." << "Name" << "Text18";
        QTest::newRow("item cost empty") << 5 << true << QStringList{"Text17=COF", "Text18=Coffee"}
                                         << "Enter Cost Price please." << "Cost" << "Text20";
        // A cost of 0 fails the same check as an empty cost box.
        QTest::newRow("item cost 0") << 5 << true << QStringList{"Text17=COF", "Text18=Coffee", "Text20=0"}
                                     << "Enter Cost Price please." << "Cost" << "Text20";
        QTest::newRow("item sale rate empty") << 5 << true << QStringList{"Text17=COF", "Text18=Coffee", "Text20=120"}
                                              << "Enter Sale Rate please." << "Sale Rate" << "Text21";
        QTest::newRow("item sale rate 0")
            << 5 << true << QStringList{"Text17=COF", "Text18=Coffee", "Text20=120", "Text21=0"}
            << "Enter Sale Rate please." << "Sale Rate" << "Text21";
        // No seed data exists, so the code check passes. The appended "Text21=100" is typed after
        // the "Text21=150" in item and wins, giving a cost of 120 above a rate of 100.
        QTest::newRow("item cost above rate") << 5 << false << QStringList(item) + QStringList{"Text21=100"}
                                              << "Sale Price should not be less than cost price." << "Sale Rate"
                                              << "Text21";
        // With no category stored the combo is empty. Cost 120 and rate 150 pass every earlier
        // check, so the category check is the one that speaks.
        QTest::newRow("item category") << 5 << false << item << "Select Category please." << "Category" << "Combo2";
    }
    void saveChecksInOrder()
    {
        QFETCH(int, page);
        QFETCH(bool, categories);
        QFETCH(QStringList, entries);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(QString, focus);
        FreshDatabase db;
        if (categories) {
            addCategory(1, "Drinks");
            addItem(1, "TEA", "Tea", 40, 60, 1);
        }
        const QStringList tables{"MCategory", "Orders", "Shifts", "Tables", "Waiters", "MenuItem"};
        // The rows are counted over the whole table before Save, to prove that a refused Save
        // writes nothing.
        const int before = CountRows(tables[page], "1=1");
        ScriptedMessageBoxes boxes;
        Window win{MasterPage(page)};
        win.fill(entries);
        win.press(page, Save);

        // Exactly one critical box with an OK button, the expected text and title, the focus on
        // the named widget, and no row added.
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, message);
        QCOMPARE(boxes.last().title, title);
        QCOMPARE(boxes.last().icon, Msg::Icon::Critical);
        QCOMPARE(boxes.last().buttons, Msg::Buttons::OK);
        QCOMPARE(win.focused(), win.c(focus));
        QCOMPARE(CountRows(tables[page], "1=1"), before);
    }

    // ------------------------------------------------------------- save --

    void saveInsertsThenUpdates_data()
    {
        // Each row gives: the page, the entries for the first Save, a query of the new rows and
        // its result, the box texts after Save, the changes for the second Save and the query
        // result after it, the box texts after New, and the widget New focuses.
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("stored");   // query of the stored rows
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("shown");    // boxes after the first Save
        QTest::addColumn<QStringList>("change");
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<QStringList>("afterNew"); // boxes after New
        QTest::addColumn<QString>("newFocus");

        // Spaces around the name are trimmed when it is stored, and empty remarks are stored and
        // shown as "..".
        QTest::newRow("category, empty remarks")
            << 0 << QStringList{"Text3=  Hot Drinks  "} << "SELECT CTID, CategName, Remarks FROM MCategory WHERE CTID>2"
            << QStringList{"3|Hot Drinks|.."} << QStringList{"Text2=.."} << QStringList{"Text2=Tea, coffee"}
            << QStringList{"3|Hot Drinks|Tea, coffee"} << QStringList{"Text1=4", "Text3=", "Text2="} << "Text3";
        // An order type saved with STS unticked and an empty discount box stores False, 0 and 0.
        // After Save the discount box shows "0" while the rate box stays empty; New then sets both
        // to "0".
        QTest::newRow("order type, empty discount")
            << 1 << QStringList{"Text5=Dine In"}
            << "SELECT OrdID, OrderType, STS, STSValue, Disc FROM Orders WHERE OrdID>2"
            << QStringList{"3|Dine In|False|0|0"} << QStringList{"Text22=0", "Text4="} << QStringList{"Text5=Dine-in"}
            << QStringList{"3|Dine-in|False|0|0"} << QStringList{"Text6=4", "Text5=", "Text4=0", "Text22=0"}
            << "Text5";
        QTest::newRow("shift") << 2 << QStringList{"Text8=Morning", "Text9=8:00 AM", "Text19=4:00 PM"}
                               << "SELECT SIT, ShiftName, Ftime, ToTime FROM Shifts WHERE SIT>2"
                               << QStringList{"3|Morning|8:00 AM|4:00 PM"} << QStringList{"Text9=8:00 AM"}
                               << QStringList{"Text19=5:00 PM"}
                               << QStringList{"3|Morning|8:00 AM|5:00 PM"}
                               << QStringList{"Text7=4", "Text8=", "Text9=", "Text19="} << "Text8";
        // The query leaves out only table 0, so it returns the two seeded tables and the new one.
        QTest::newRow("table") << 3 << QStringList{"Text11=Table 3", "Text10=Terrace"}
                               << "SELECT TNO, Tablename, Location FROM Tables WHERE TNO>0"
                               << QStringList{"1|T1|Hall", "2|T2|Hall", "3|Table 3|Terrace"}
                               << QStringList{"Text10=Terrace"} << QStringList{"Text10=Garden"} << QStringList{"1|T1|Hall", "2|T2|Hall", "3|Table 3|Garden"}
                               << QStringList{"Text12=4", "Text11=", "Text10="} << "Text11";
        // A name with an apostrophe is stored exactly as typed.
        QTest::newRow("waiter") << 4 << QStringList{"Text14=O'Brien", "Text15=0300-1234567"}
                                << "SELECT WID, WaiterName, ContactNo FROM Waiters WHERE WID>2"
                                << QStringList{"3|O'Brien|0300-1234567"} << QStringList{"Text14=O'Brien"}
                                << QStringList{"Text15=0300"}
                                << QStringList{"3|O'Brien|0300"} << QStringList{"Text13=4", "Text14=", "Text15="}
                                << "Text14";
        // A cost equal to the sale rate passes the check. The category stored is 1, the first
        // combo entry, which loading selects.
        QTest::newRow("menu item, cost equal to rate")
            << 5 << QStringList{"Text17=COF", "Text18=Coffee", "Text20=120", "Text21=120"}
            << "SELECT SNO, MCode, MName, Cost, SPrice, CTID, StockID FROM MenuItem WHERE SNO>2"
            << QStringList{"3|COF|Coffee|120|120|1|0"} << QStringList{"Text17=COF", "Text21=120"}
            << QStringList{"Text21=150", "Text18=Black Coffee"}
            << QStringList{"3|COF|Black Coffee|120|150|1|0"}
            << QStringList{"Text16=4", "Text17=", "Text18=", "Text20=0", "Text21=0"} << "Text17";
    }
    void saveInsertsThenUpdates()
    {
        QFETCH(int, page);
        QFETCH(QStringList, entries);
        QFETCH(QString, stored);
        QFETCH(QStringList, first);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, change);
        QFETCH(QStringList, second);
        QFETCH(QStringList, afterNew);
        QFETCH(QString, newFocus);
        FreshDatabase db;
        // Two rows on every page, so the new row is the third.
        addCategory(1, "Drinks");
        addCategory(2, "Food");
        for (int k = 1; k <= 2; ++k) {
            // The Orders values are, in order: key, name, STS, STS value and discount.
            exec("INSERT INTO Orders VALUES (?,?,?,?,?)", {k, QString("O%1").arg(k), false, 0, 0});
            exec("INSERT INTO Shifts VALUES (?,?,?,?)", {k, QString("S%1").arg(k), "1", "2"});
            exec("INSERT INTO Tables VALUES (?,?,?)", {k, QString("T%1").arg(k), "Hall"});
            exec("INSERT INTO Waiters VALUES (?,?,?)", {k, QString("W%1").arg(k), "1"});
            addItem(k, QString("I%1").arg(k), "Item", 1, 2, 2);
        }
        ScriptedMessageBoxes boxes;
        Window win{MasterPage(page)};
        const QString key = win.text(KeyBoxes[page]);
        QCOMPARE(key, QStringLiteral("3"));
        win.fill(entries);
        win.press(page, Save);
        QCOMPARE(boxes.count(), 0);
        // queryRows joins each row's columns with '|', and ORDER BY 1 sorts the rows by key.
        QCOMPARE(queryRows(Conn, stored + " ORDER BY 1"), first);
        const int listed = win.list(page)->Rows();
        // The new key appears in column 1 of the list right after the first Save.
        QVERIFY(win.gridColumn(PageLists[page], 1).contains(key));
        QCOMPARE(win.text(KeyBoxes[page]), key); // the boxes keep what they show
        for (const QString &e : shown) {
            const int eq = e.indexOf('=');
            QCOMPARE(win.text(e.left(eq)), e.mid(eq + 1));
        }

        // A second Save without New writes the same row again.
        win.fill(change);
        win.press(page, Save);
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(queryRows(Conn, stored + " ORDER BY 1"), second);
        QCOMPARE(win.list(page)->Rows(), listed);

        // New proposes the next key and empties the boxes.
        win.press(page, New);
        for (const QString &e : afterNew) {
            const int eq = e.indexOf('=');
            QCOMPARE(win.text(e.left(eq)), e.mid(eq + 1));
        }
        QCOMPARE(win.focused(), win.c(newFocus));
        // On the menu items page, New puts the category combo back on the first category.
        if (page == 5)
            QCOMPARE(win.text("Combo2"), QStringLiteral("1      Drinks"));
    }

    void orderTypeRateAndDiscount()
    {
        FreshDatabase db;
        exec("INSERT INTO Orders VALUES (?,?,?,?,?)", {1, "Dine In", true, Decimal(16), Decimal(5)});
        exec("INSERT INTO Orders VALUES (?,?,?,?,?)", {2, "Take Away", false, Decimal(7), Decimal(0)});
        ScriptedMessageBoxes boxes;
        Window win(MasterPage::OrderTypes);
        // The rate spinner is disabled until Check1 is ticked; the discount spinner is enabled
        // from the start.
        QVERIFY(!win.enabled("UpDown1"));
        QVERIFY(win.enabled("UpDown2"));

        // The spinners write their boxes, within their ranges.
        win.click("Check1");
        QVERIFY(win.enabled("UpDown1"));
        // spin presses the key the given number of times: 3 ups give 3, and one down then gives 2.
        win.spin("UpDown1", Qt::Key_Up, 3);
        QCOMPARE(win.text("Text4"), QStringLiteral("3"));
        win.spin("UpDown1", Qt::Key_Down);
        QCOMPARE(win.text("Text4"), QStringLiteral("2"));
        // Seventy more ups stop at the rate's upper bound of 60. A hundred and ten ups on the
        // discount stop at 100.
        win.spin("UpDown1", Qt::Key_Up, 70);
        QCOMPARE(win.text("Text4"), QStringLiteral("60"));
        win.spin("UpDown2", Qt::Key_Up, 110);
        QCOMPARE(win.text("Text22"), QStringLiteral("100"));
        // The rate box is read-only, so the rate changes only through the spinner or the tick box.
        QVERIFY(win.c<QLineEdit>("Text4")->isReadOnly());

        // Unticking sets the rate to 0, whatever the spinner showed.
        win.click("Check1");
        QVERIFY(!win.checked("Check1"));
        QVERIFY(!win.enabled("UpDown1"));
        QCOMPARE(win.text("Text4"), QStringLiteral("0"));

        // Ticked again with the rate at 0: saved with a rate of 0.
        win.click("Check1");
        win.type("Text5", "Delivery");
        win.press(1, Save);
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(queryRows(Conn, "SELECT OrderType, STS, STSValue, Disc FROM Orders WHERE OrdID=3"),
                 QStringList{"Delivery|True|0|100"});

        // Edit copies the box first, then the stored rate.
        win.pick(1, 1);
        win.press(1, Edit);
        QVERIFY(win.checked("Check1"));
        QCOMPARE(win.text("Text6"), QStringLiteral("1"));
        // Row 1, with STS ticked, loads rate 16 and discount 5.
        QCOMPARE(win.text("Text4"), QStringLiteral("16"));
        QCOMPARE(win.text("Text22"), QStringLiteral("5"));
        win.pick(1, 2);
        win.press(1, Edit);
        QVERIFY(!win.checked("Check1"));
        // Row 2 has STS false, yet its stored rate of 7 is shown in the rate box.
        QCOMPARE(win.text("Text4"), QStringLiteral("7"));
        QCOMPARE(win.text("Text5"), QStringLiteral("Take Away"));
        // Edit reads nothing and moves nothing: the focus stays on its button.
        QCOMPARE(win.focused(), win.button(1, Edit));
        QCOMPARE(win.tabs()->currentIndex(), 1);
    }

    // ------------------------------------------------------- menu items --

    // A long name is typed, saved, listed and loaded again: the list shows it
    // whole in its cell (or wrapped within its row), and each box shows it
    // from its first letter, after Save and after Edit alike.
    void longNamesShownWhole_data()
    {
        // Both texts are longer than the boxes they go into, so showing them whole needs
        // scrolling.
        const QString dish = QStringLiteral("Chicken Karahi Family Platter with Garlic Naan, Raita, Salad and Two Drinks");
        const QString place = QStringLiteral("Upper Terrace beside the Fountain, Garden Wing, behind the Main Hall");
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("longBoxes");
        QTest::newRow("category") << 0 << QStringList{"Text3=" + dish, "Text2=" + place}
                                  << QStringList{"Text3", "Text2"};
        QTest::newRow("order type") << 1 << QStringList{"Text5=" + dish} << QStringList{"Text5"};
        QTest::newRow("shift") << 2 << QStringList{"Text8=" + place, "Text9=8:00 AM", "Text19=4:00 PM"}
                               << QStringList{"Text8"};
        QTest::newRow("table") << 3 << QStringList{"Text11=" + place, "Text10=" + place}
                               << QStringList{"Text11", "Text10"};
        QTest::newRow("waiter") << 4 << QStringList{"Text14=Muhammad Abdul Rehman Khan Niazi Qureshi Siddiqui",
                                                    "Text15=0300-1234567, 0321-7654321 (evenings only)"}
                                << QStringList{"Text14", "Text15"};
        QTest::newRow("menu item") << 5 << QStringList{"Text17=CKFP", "Text18=" + dish, "Text20=900", "Text21=1250"}
                                   << QStringList{"Text18"};
    }
    void longNamesShownWhole()
    {
        QFETCH(int, page);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, longBoxes);
        FreshDatabase db;
        addCategory(1, "Family Platters, Karahi and Handi Dishes with Naan");
        ScriptedMessageBoxes boxes;
        Window win{MasterPage(page)};
        const QString key = win.text(KeyBoxes[page]);
        win.fill(entries);
        win.press(page, Save);
        QCOMPARE(boxes.count(), 0);
        for (const QString &box : longBoxes)
            QCOMPARE(shownFrom(win, box), win.text(box));
        QCOMPARE(cutText(win, PageLists[page]), QString());

        win.press(page, New);
        // The new row is found by its key in column 1. indexOf gives -1 when the key is absent,
        // which makes row 0 and fails the QVERIFY; otherwise the +1 skips the header row.
        const int row = int(win.gridColumn(PageLists[page], 1).indexOf(key)) + 1;
        QVERIFY(row > 0);
        win.pick(page, row);
        win.press(page, Edit);
        for (const QString &box : longBoxes) {
            const auto *b = win.c<QLineEdit>(box);
            // The text is wider than the box, so the check below covers a box that has to scroll.
            QVERIFY(b->fontMetrics().horizontalAdvance(b->text()) > b->width()); // it takes scrolling
            QCOMPARE(shownFrom(win, box), win.text(box));
        }
        if (page == 5)
            QCOMPARE(shownFrom(win, "Combo2"), QStringLiteral("1   Family Platters, Karahi and Handi Dishes with Naan"));
        // Every list shows its texts whole, each page in its turn.
        for (int p = 0; p < 6; ++p) {
            win.page(p);
            QCOMPARE(cutText(win, PageLists[p]), QString());
        }
    }

    void editMenuItemKeepsOrChangesItsCode()
    {
        FreshDatabase db;
        addCategory(1, "Drinks");
        addCategory(2, "Food");
        addItem(1, "TEA", "Tea", 40, 60, 1);
        addItem(2, "CAKE", "Cake", 100, 150, 2);
        ScriptedMessageBoxes boxes;
        Window win(MasterPage::MenuItems);
        // Opening on Menu Items does not put the focus in the name box.
        QVERIFY(win.focused() != win.c<QLineEdit>("Text18"));

        // Edit copies the row; the combos show the key and name.
        win.pick(5, 1);
        win.press(5, Edit);
        QCOMPARE(win.text("Text16"), QStringLiteral("1"));
        QCOMPARE(win.text("Text17"), QStringLiteral("TEA"));
        QCOMPARE(win.text("Text18"), QStringLiteral("Tea"));
        QCOMPARE(win.text("Text20"), QStringLiteral("40"));
        QCOMPARE(win.text("Text21"), QStringLiteral("60"));
        QCOMPARE(win.text("Combo2"), QStringLiteral("1   Drinks"));
        // For an item with StockID 0, the stock combo shows "0   0".
        QCOMPARE(win.text("Combo3"), QStringLiteral("0   0"));

        // Same code: the item is updated.
        win.type("Text18", "Green Tea");
        // The code is unchanged, so Save updates SNO 1 in place.
        win.press(5, Save);
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(queryRows(Conn, "SELECT SNO, MCode, MName, Cost, SPrice, CTID FROM MenuItem ORDER BY SNO"),
                 (QStringList{"1|TEA|Green Tea|40|60|1", "2|CAKE|Cake|100|150|2"}));

        // A free code: a new item under the next number; the old one stays.
        win.type("Text17", "GTEA");
        win.press(5, Save);
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(queryRows(Conn, "SELECT SNO, MCode, MName, CTID FROM MenuItem ORDER BY SNO"),
                 (QStringList{"1|TEA|Green Tea|1", "2|CAKE|Cake|2", "3|GTEA|Green Tea|1"}));
        QCOMPARE(win.text("Text16"), QStringLiteral("3"));
        QCOMPARE(win.list(5)->Rows(), 4);

        // Another item's code, in other letter case: refused.
        win.pick(5, 2);
        win.press(5, Edit);
        // "gtea" matches SNO 3's "GTEA" when letter case is ignored, so Save is refused and CAKE
        // keeps its code.
        win.type("Text17", "gtea");
        win.press(5, Save);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, QStringLiteral("Item with the code : gtea already exist. Try another code please."));
        QCOMPARE(queryRows(Conn, "SELECT MCode FROM MenuItem WHERE SNO=2"), QStringList{"CAKE"});
    }

    void categoryKeysAboveThreeDigits()
    {
        FreshDatabase db;
        // Key 999 makes the proposal 1000, so category keys grow past three digits.
        addCategory(999, "Drinks");
        ScriptedMessageBoxes boxes;
        Window win(MasterPage::Category);
        QCOMPARE(win.text("Text1"), QStringLiteral("1000"));
        win.type("Text3", "Cakes");
        win.press(0, Save);
        QCOMPARE(queryRows(Conn, "SELECT CTID, CategName FROM MCategory ORDER BY CTID"),
                 (QStringList{"999|Drinks", "1000|Cakes"}));
        // The menu items page offers the new category at once.
        QCOMPARE(win.items("Combo2").size(), 2);
        win.page(5);
        auto *combo = win.c<ComboBox>("Combo2");
        combo->showPopup();
        // Down and then Return in the popup pick the second entry, the new category 1000.
        QTest::keyClick(combo->view(), Qt::Key_Down);
        QTest::keyClick(combo->view(), Qt::Key_Return);
        QCOMPARE(combo->Text(), QStringLiteral("1000      Cakes"));
        win.fill({"Text17=CHOC", "Text18=Chocolate cake", "Text20=200", "Text21=250"});
        win.press(5, Save);
        QCOMPARE(boxes.count(), 0);
        // The lower-case "choc" finds the row typed as "CHOC", so the database compares MCode
        // without regard to case. StockID is 0 because no stock category was chosen.
        QCOMPARE(queryRows(Conn, "SELECT CTID, StockID FROM MenuItem WHERE MCode=?", {"choc"}), QStringList{"1000|0"});
        // Edit gives the combo "1000   Cakes", and Save keeps category 1000.
        win.pick(5, 1);
        win.press(5, Edit);
        // Edit shows the three-space form, and the Save that follows still stores category 1000.
        QCOMPARE(combo->Text(), QStringLiteral("1000   Cakes"));
        win.type("Text21", "260");
        win.press(5, Save);
        QCOMPARE(queryRows(Conn, "SELECT CTID, SPrice FROM MenuItem WHERE MCode=?", {"CHOC"}), QStringList{"1000|260"});

        // Deleting the unused category takes it out of the combo too.
        win.page(0);
        // Row 1 is category 999, which no item uses. The Yes answer is queued before Delete asks
        // its question.
        win.pick(0, 1);
        boxes.answerNext(Msg::Answer::Yes);
        win.press(0, Delete);
        QCOMPARE(queryRows(Conn, "SELECT CTID FROM MCategory"), QStringList{"1000"});
        // The combo loses 999 and shows the remaining category in the six-space loading form.
        QCOMPARE(combo->ListCount(), 1);
        QCOMPARE(combo->Text(), QStringLiteral("1000      Cakes"));
    }

    void keysTheBoxesTake()
    {
        FreshDatabase db;
        addCategory(1, "Drinks");
        addCategory(2, "Food");
        ScriptedMessageBoxes boxes;
        Window win(MasterPage::MenuItems);

        // Prices take digits only and at most 10 of them.
        win.type("Text20", "1a2.5-3");
        QCOMPARE(win.text("Text20"), QStringLiteral("1253"));
        // Twelve typed digits keep only the first ten, and the code box likewise stops at ten
        // characters.
        win.type("Text21", "123456789012");
        QCOMPARE(win.text("Text21"), QStringLiteral("1234567890"));
        win.type("Text17", "ABCDEFGHIJKL");
        QCOMPARE(win.text("Text17"), QStringLiteral("ABCDEFGHIJ"));
        // The item key box is read-only, so its key comes only from the window.
        QVERIFY(win.c<QLineEdit>("Text16")->isReadOnly());

        // Gaining the focus selects a price's whole text.
        win.click("Text20");
        // QTRY_COMPARE waits because the selection appears only after the focus change is handled.
        QTRY_COMPARE(win.c<QLineEdit>("Text20")->selectedText(), QStringLiteral("1253"));

        // A key typed into a combo box does nothing.
        for (const char *name : {"Combo2", "Combo3"}) {
            ComboBox *c = win.c<ComboBox>(name);
            const QString before = c->Text();
            // The keys go both to the combo and to its line edit, and neither changes the shown
            // text.
            QTest::keyClicks(c, "Fx9 ");
            QTest::keyClicks(c->lineEdit(), "Fx9 ");
            QCOMPARE(c->Text(), before);
        }

        // On the category page Enter goes from the remarks to the name and
        // from the name to Save; other boxes ignore it.
        win.page(0);
        win.click("Text2");
        win.enter("Text2");
        QCOMPARE(win.focusName(), QStringLiteral("Text3"));
        typeKeys(win.c("Text3"), "Snacks");
        win.enter("Text3");
        QCOMPARE(win.focused(), win.button(0, Save));
        QCOMPARE(boxes.count(), 0);
        // Enter in the name box only moves the focus: the table still holds just the two seeded
        // categories.
        QCOMPARE(CountRows("MCategory", "1=1"), 2);
        // Enter again presses Save.
        win.enter(PageButtons[0][Save]);
        QCOMPARE(boxes.count(), 0);
        // The Save pressed by Enter stores key 3 with the typed name and ".." for the untouched
        // remarks.
        QCOMPARE(queryRows(Conn, "SELECT CTID, CategName, Remarks FROM MCategory WHERE CTID=3"), QStringList{"3|Snacks|.."});
        win.page(4);
        win.click("Text14");
        win.enter("Text14");
        // On the waiters page Enter leaves the focus in place and raises no box.
        QCOMPARE(win.focusName(), QStringLiteral("Text14"));
        QCOMPARE(boxes.count(), 0);
    }

    // Enter, the keypad's Enter and Space on a focused Save save the page;
    // each picture is made once, the buttons share it.
    void keysOnTheFocusedSave_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void keysOnTheFocusedSave()
    {
        QFETCH(int, key);
        FreshDatabase db;
        ScriptedMessageBoxes boxes;
        grantAll();
        Window win(MasterPage::Waiters);
        win.fill({"Text14=Omar", "Text15=0300"});
        win.button(4, Save)->setFocus();
        // The key under test goes to the focused Save button, and the helper must report success.
        QVERIFY(pressFocusedButton(Qt::Key(key)));
        QCOMPARE(boxes.count(), 0);
        // The first waiter saved on an empty table gets key 1.
        QCOMPARE(queryRows(Conn, "SELECT WID, WaiterName, ContactNo FROM Waiters"), QStringList{"1|Omar|0300"});

        for (Button b : {Save, New, Delete, Edit}) {
            // cacheKey identifies the data behind a QIcon, so equal keys across all six pages mean
            // that each kind of button shows one shared picture.
            const qint64 picture = win.button(0, b)->icon().cacheKey();
            QVERIFY(!win.button(0, b)->icon().isNull());
            for (int p = 1; p < 6; ++p)
                QCOMPARE(win.button(p, b)->icon().cacheKey(), picture);
        }
    }

    // ----------------------------------------------------------- delete --

    void deleteUnlessReferenced_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        // Rows 1 (referred to) and 2 (free) stand on every page.
        QTest::newRow("category") << 0 << "Do you want to delete this Category?" << "MCategory" << "CTID";
        QTest::newRow("order type") << 1 << "Do yu want to delete this Order Type?" << "Orders" << "OrdID";
        QTest::newRow("shift") << 2 << "Do yu want to delete this Detail?" << "Shifts" << "SIT";
        QTest::newRow("table") << 3 << "Do yu want to delete this Table?" << "Tables" << "TNO";
        QTest::newRow("waiter") << 4 << "Do yu want to delete this Waiter?" << "Waiters" << "WID";
        QTest::newRow("menu item") << 5 << "Do yu want to delete this menu Item?" << "MenuItem" << "SNO";
    }
    void deleteUnlessReferenced()
    {
        QFETCH(int, page);
        QFETCH(QString, question);
        QFETCH(QString, table);
        QFETCH(QString, key);
        FreshDatabase db;
        // Removing table 0 makes keys 1 and 2 the first two list rows on every page, the tables
        // page included.
        exec("DELETE FROM Tables"); // table 0 aside, so the rows are 1 and 2 on every page
        for (int k = 1; k <= 2; ++k) {
            addCategory(k, QString("C%1").arg(k));
            exec("INSERT INTO Orders VALUES (?,?,?,?,?)", {k, QString("O%1").arg(k), false, 0, 0});
            exec("INSERT INTO Shifts VALUES (?,?,?,?)", {k, QString("S%1").arg(k), "1", "2"});
            exec("INSERT INTO Tables VALUES (?,?,?)", {k, QString("T%1").arg(k), "Hall"});
            exec("INSERT INTO Waiters VALUES (?,?,?)", {k, QString("W%1").arg(k), "1"});
        }
        // Both items use category 1, so category 1 is referred to and category 2 is free.
        addItem(1, "TEA", "Tea", 1, 2, 1);
        addItem(2, "CAKE", "Cake", 1, 2, 1);
        // The invoice header refers to order type 1, table 1, waiter 1 and shift 1, and the
        // invoice line refers to item SNO 1.
        addInvoice(1, 1, 1, 1, "Q1");
        exec("INSERT INTO Invoice (InvNo, SNO, MCode, MName, Cost, STP, Qty, Net) VALUES (?,?,?,?,?,?,?,?)",
             {1, 1, "tea", "Tea", 1, 2, 1, 2});

        ScriptedMessageBoxes boxes;
        Window win{MasterPage(page)};
        const int listed = win.list(page)->Rows();
        const auto count = [&] { return CountRows(table, "1=1"); };
        const int stored = count();

        // Referred to: not deleted, and nothing said.
        win.pick(page, 1);
        win.press(page, Delete);
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(count(), stored);

        // Free: the question, No keeps it, Yes deletes it.
        win.pick(page, 2);
        win.press(page, Delete);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, question);
        QCOMPARE(boxes.last().title, QStringLiteral("Delete"));
        QCOMPARE(boxes.last().icon, Msg::Icon::Question);
        QCOMPARE(boxes.last().buttons, Msg::Buttons::YesNo);
        QCOMPARE(boxes.last().defaultButton, Msg::Answer::No);
        QCOMPARE(count(), stored);
        // Yes is queued before the second Delete, which asks again and then removes key 2 from
        // both the table and the list.
        boxes.answerNext(Msg::Answer::Yes);
        win.press(page, Delete);
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(count(), stored - 1);
        QCOMPARE(CountRows(table, key + "=?", {2}), 0);
        QCOMPARE(win.list(page)->Rows(), listed - 1);
    }

    void takeAwayTableIsNeverDeleted()
    {
        FreshDatabase db;
        ScriptedMessageBoxes boxes;
        // Yes is queued in advance, yet no question is asked for table 0, so the row stays.
        boxes.answerNext(Msg::Answer::Yes);
        Window win(MasterPage::DinningTables);
        QCOMPARE(win.list(3)->TextMatrix(1, 1), QStringLiteral("0"));
        win.pick(3, 1);
        win.press(3, Delete);
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(CountRows("Tables", "TNO=?", {0}), 1);
    }

    // ---------------------------------------------------- workstations --

    void anotherWorkstationTookTheProposedKey_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("theirs");  // the other workstation's insert of key 1
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("waiter") << 4 << "INSERT INTO Waiters VALUES (1, 'Bob', '111')"
                                << QStringList{"Text14=Alice", "Text15=222"}
                                << "SELECT WID, WaiterName, ContactNo FROM Waiters ORDER BY WID"
                                << QStringList{"1|Bob|111", "2|Alice|222"};
        QTest::newRow("order type") << 1 << "INSERT INTO Orders (OrdID, OrderType) VALUES (1, 'Dine In')"
                                    << QStringList{"Text5=Take Away"}
                                    << "SELECT OrdID, OrderType FROM Orders ORDER BY OrdID"
                                    << QStringList{"1|Dine In", "2|Take Away"};
        QTest::newRow("menu item")
            << 5 << "INSERT INTO MenuItem (SNO, MCode, MName, CTID) VALUES (1, 'TEA', 'Tea', 1)"
            << QStringList{"Text17=COF", "Text18=Coffee", "Text20=1", "Text21=2"}
            << "SELECT SNO, MCode FROM MenuItem ORDER BY SNO" << QStringList{"1|TEA", "2|COF"};
    }
    void anotherWorkstationTookTheProposedKey()
    {
        QFETCH(int, page);
        QFETCH(QString, theirs);
        QFETCH(QStringList, entries);
        QFETCH(QString, stored);
        QFETCH(QStringList, expected);
        FreshDatabase db;
        addCategory(1, "Drinks");
        ScriptedMessageBoxes boxes;
        Window win{MasterPage(page)};
        // With no rows of its own, the page proposes 1.
        QCOMPARE(win.text(KeyBoxes[page]), QStringLiteral("1"));
        {
            // The second connection exists only inside this scope, so its insert is done before
            // the window saves.
            Connection other;
            db.openSecond(other);
            other.exec(theirs);
        }
        win.fill(entries);
        win.press(page, Save);
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(queryRows(Conn, stored), expected);
        // Save wrote the row under 2, the key that was free at the moment of writing, and moved
        // the key box to it.
        QCOMPARE(win.text(KeyBoxes[page]), QStringLiteral("2"));
        // Saving again updates our own row, not theirs.
        win.press(page, Save);
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(queryRows(Conn, stored), expected);
    }

    // The category key shown is a forecast too: the category takes the key
    // free at the moment of writing.
    void anotherWorkstationTookTheCategoryKey()
    {
        FreshDatabase db;
        ScriptedMessageBoxes boxes;
        Window win(MasterPage::Category);
        QCOMPARE(win.text("Text1"), QStringLiteral("1"));
        {
            Connection other;
            db.openSecond(other);
            other.exec("INSERT INTO MCategory (CTID, CategName, Remarks) VALUES (1, 'Drinks', 'theirs')");
        }
        win.type("Text3", "Food");
        win.press(0, Save);
        QCOMPARE(boxes.count(), 0);
        // Our category was written under key 2, and the box now shows that key.
        QCOMPARE(win.text("Text1"), QStringLiteral("2"));
        QCOMPARE(queryRows(Conn, "SELECT CTID, CategName, Remarks FROM MCategory ORDER BY CTID"),
                 (QStringList{"1|Drinks|theirs", "2|Food|.."}));
        // Saving again updates our category.
        win.type("Text2", "hot");
        win.press(0, Save);
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(queryRows(Conn, "SELECT CTID, CategName, Remarks FROM MCategory ORDER BY CTID"),
                 (QStringList{"1|Drinks|theirs", "2|Food|hot"}));
    }

    // Edit, Delete, and meanwhile another workstation stores a row under the
    // key or code the boxes still show: Save leaves their row alone.
    void aDeletedRowTakenElsewhereIsKept_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("message");
        QTest::newRow("waiter") << 4 << 2 << "INSERT INTO Waiters VALUES (2, 'Carl', '0302')"
                                << "SELECT WID, WaiterName FROM Waiters ORDER BY WID"
                                << QStringList{"1|Ali", "2|Carl", "3|Bob"} << "";
        QTest::newRow("menu item") << 5 << 1
                                   << "INSERT INTO MenuItem (SNO, MCode, MName, CTID) VALUES (1, 'TEA', 'Their tea', 1)"
                                   << "SELECT SNO, MCode, MName FROM MenuItem ORDER BY SNO"
                                   << QStringList{"1|TEA|Their tea", "2|CAKE|Cake"}
                                   << "Item with the code : TEA already exist. Try another code please.";
    }
    void aDeletedRowTakenElsewhereIsKept()
    {
        QFETCH(int, page);
        QFETCH(int, row);
        QFETCH(QString, theirs);
        QFETCH(QString, stored);
        QFETCH(QStringList, expected);
        QFETCH(QString, message);
        FreshDatabase db;
        exec("INSERT INTO Waiters VALUES (?,?,?)", {1, "Ali", "0300"});
        exec("INSERT INTO Waiters VALUES (?,?,?)", {2, "Bob", "0301"});
        addCategory(1, "Drinks");
        addItem(1, "TEA", "Tea", 40, 60, 1);
        addItem(2, "CAKE", "Cake", 100, 150, 1);
        ScriptedMessageBoxes boxes;
        Window win{MasterPage(page)};
        // On the waiters page row 2 is Bob, key 2; on the menu items page row 1 is TEA, key 1.
        win.pick(page, row);
        win.press(page, Edit);
        boxes.answerNext(Msg::Answer::Yes);
        // After Edit and Delete the boxes still show the deleted row; the queued Yes answers the
        // one box raised so far.
        win.press(page, Delete);
        QCOMPARE(boxes.count(), 1);
        {
            Connection other;
            db.openSecond(other);
            other.exec(theirs);
        }
        // The waiters page stores Bob under a new key, 3, leaving Carl at 2 and adding no box. The
        // menu items page refuses, because TEA is now the other workstation's code, and adds the
        // duplicate-code box.
        win.press(page, Save);
        QCOMPARE(boxes.count(), message.isEmpty() ? 1 : 2);
        if (!message.isEmpty())
            QCOMPARE(boxes.last().text, message);
        QCOMPARE(queryRows(Conn, stored), expected);
    }

    void databaseFailureIsReported()
    {
        FreshDatabase db;
        ScriptedMessageBoxes boxes;
        Window win{MasterPage::Waiters};
        // With the table renamed, the waiters Save fails in the database.
        exec("ALTER TABLE Waiters RENAME TO WaitersGone");
        win.fill({"Text14=Ali", "Text15=0300"});
        win.press(4, Save);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().title, QStringLiteral("Database"));
        QCOMPARE(boxes.last().icon, Msg::Icon::Critical);
        // The message text comes from the failure itself, so the test only requires it to be
        // non-empty.
        QVERIFY(!boxes.last().text.isEmpty());
        // The window goes on working.
        win.page(3);
        win.fill({"Text11=T1", "Text10=Hall"});
        win.press(3, Save);
        // The tables page saves after the failure without a new box. "t1" finds "T1" because
        // Tablename is compared without regard to case.
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(CountRows("Tables", "Tablename=?", {"t1"}), 1);
    }

    // ------------------------------------------------------ menu list --

    void menuListReport_data()
    {
        QTest::addColumn<bool>("items");
        QTest::newRow("items") << true;
        QTest::newRow("no items") << false;
    }
    void menuListReport()
    {
        QFETCH(bool, items);
        FreshDatabase db;
        // FixedClock fixes the date that the report header prints.
        FixedClock clock;
        addCategory(1, "Drinks");
        addCategory(2, "Food");
        exec("INSERT INTO SCategory (CTID, CategName) VALUES (?,?)", {4, "Dairy"});
        if (items) {
            // Items are inserted out of SNO order, and item 2 has category 9, which does not
            // exist.
            addItem(3, "AAA", "Zinger Burger", 300, 450, 2);
            addItem(1, "ZZZ", "Apple Juice", 120, 180, 1, 4);
            addItem(2, "MMM", "Lost Item", 10, 20, 9); // no such category
            addItem(4, "BBB", "Brownie", 150, 150, 2, 77);
        }
        ScriptedMessageBoxes boxes;
        // Printing directly is for invoices: the menu list always shows on screen.
        RecordingPrinter printer;
        PrintSettings::setDirect(true);
        Window win(MasterPage::MenuItems);
        win.click("WanButton2");
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(printer.jobs.size(), 0);

        ReportLayout &r = rptMenuItems();
        ReportPreview *preview = ReportPreview::find(r);
        QVERIFY(preview && preview->isVisible());
        QCOMPARE(preview->windowTitle(), QStringLiteral("List of Menu Items"));
        // The report's data has these five columns, and the report boxes Text1, Text2, Text3,
        // Text5 and Text4 bind to them in that order, so Text5 holds SPrice and Text4 holds
        // CategName.
        QCOMPARE(r.data().columns, (QStringList{"MCode", "MName", "Cost", "SPrice", "CategName"}));
        const QStringList boxesInOrder{"Text1", "Text2", "Text3", "Text5", "Text4"};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(r.item(boxesInOrder[i]).dataField, r.data().columns[i]);

        ReportRenderer renderer(r);
        // Recording keeps what is drawn, so the detail lines and header labels can be read back
        // after the PDF is written.
        renderer.setRecording(true);
        QTemporaryDir dir;
        QVERIFY(renderer.writePdf(dir.filePath("menu.pdf")));
        QStringList detail, header;
        for (const QStringList &line : detailTexts(renderer.drawn()))
            detail << line.join('|');
        for (const DrawnItem &d : renderer.drawn())
            if (d.section == SectionKind::ReportHeader && d.kind == ItemKind::Label)
                header << d.text;
        // The item with the missing category is not listed, and with no items the detail section
        // is empty.
        const QStringList expected = items ? QStringList{"ZZZ|Apple Juice|120|180|Drinks",
                                                         "AAA|Zinger Burger|300|450|Food",
                                                         "BBB|Brownie|150|150|Food"}
                                           : QStringList{};
        QCOMPARE(detail, expected);
        QVERIFY(header.contains(QStringLiteral("MENU ITEMS")));
        QVERIFY(header.contains(QStringLiteral("Reporting Date : ") + LongDate(QDate(2026, 12, 14))));
        // Function1 prints the number of detail rows: 3 with items, 0 without.
        QCOMPARE(renderer.functionText("Function1"), QString::number(expected.size()));
        // The list fits on one page both with items and with none.
        QCOMPARE(renderer.pageCount(), 1);
    }

    // ------------------------------------------------------- newcomer --

    void newcomerPreparesTheCafe()
    {
        FreshDatabase db;
        ScriptedMessageBoxes boxes;
        Window win;
        win.fill({"Text5=Dine In", "Check1"});
        // Check1 is ticked by the entry above, and 16 ups then give a rate of 16.
        win.spin("UpDown1", Qt::Key_Up, 16);
        win.press(1, Save);
        // New between the two order types clears the tick box, so Take Away is stored with False
        // and 0.
        win.press(1, New);
        win.fill({"Text5=Take Away"});
        win.press(1, Save);
        win.page(2);
        win.fill({"Text8=Morning", "Text9=08:00", "Text19=16:00"});
        win.press(2, Save);
        win.press(2, New);
        win.fill({"Text8=Evening", "Text9=16:00", "Text19=24:00"});
        win.press(2, Save);
        win.page(3);
        win.fill({"Text11=Table 1", "Text10=Hall"});
        win.press(3, Save);
        win.page(4);
        win.fill({"Text14=Ali", "Text15=0300"});
        win.press(4, Save);
        win.page(0);
        win.fill({"Text3=Drinks"});
        win.press(0, Save);
        win.page(5);
        win.fill({"Text17=TEA", "Text18=Tea", "Text20=40", "Text21=60"});
        win.press(5, Save);
        win.click("WanButton2");
        QCOMPARE(boxes.count(), 0);

        QCOMPARE(queryRows(Conn, "SELECT OrdID, OrderType, STS, STSValue, Disc FROM Orders ORDER BY OrdID"),
                 (QStringList{"1|Dine In|True|16|0", "2|Take Away|False|0|0"}));
        QCOMPARE(queryRows(Conn, "SELECT SIT, ShiftName FROM Shifts ORDER BY SIT"), (QStringList{"1|Morning", "2|Evening"}));
        // The fresh database already holds table 0, "Take Away", so the first table typed gets key
        // 1.
        QCOMPARE(queryRows(Conn, "SELECT TNO, Tablename FROM Tables ORDER BY TNO"), (QStringList{"0|Take Away", "1|Table 1"}));
        QCOMPARE(queryRows(Conn, "SELECT WID, WaiterName, ContactNo FROM Waiters"), QStringList{"1|Ali|0300"});
        QCOMPARE(queryRows(Conn, "SELECT CTID, CategName, Remarks FROM MCategory"), QStringList{"1|Drinks|.."});
        QCOMPARE(queryRows(Conn, "SELECT SNO, MCode, MName, Cost, SPrice, CTID, StockID FROM MenuItem"),
                 QStringList{"1|TEA|Tea|40|60|1|0"});
        // The menu items list holds the header and TEA.
        QCOMPARE(win.list(5)->Rows(), 2);
        ReportPreview *preview = ReportPreview::find(rptMenuItems());
        QVERIFY(preview && preview->isVisible());
        QCOMPARE(rptMenuItems().rowCount(), 1);
    }

    // ----------------------------------------------- what the boxes take --

    // The price boxes hold digits however text arrives, and Save reads their
    // whole text.
    void pastingIntoThePriceBoxes_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        // Five rows per price box: pasted text that is not all digits, or that has eleven digits,
        // leaves the box empty, while "150" goes in whole.
        for (const char *box : {"Text20", "Text21"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 1e5").arg(box))) << box << "1e5" << "";
            QTest::newRow(qPrintable(QStringLiteral("%1 3,5").arg(box))) << box << "3,5" << "";
            QTest::newRow(qPrintable(QStringLiteral("%1 -5").arg(box))) << box << "-5" << "";
            QTest::newRow(qPrintable(QStringLiteral("%1 eleven digits").arg(box))) << box << "12345678901" << "";
            QTest::newRow(qPrintable(QStringLiteral("%1 digits").arg(box))) << box << "150" << "150";
        }
    }
    void pastingIntoThePriceBoxes()
    {
        QFETCH(QString, box);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        FreshDatabase db;
        addCategory(1, "Drinks");
        ScriptedMessageBoxes boxes;
        Window win(MasterPage::MenuItems);
        win.fill({"Text17=TEA", "Text18=Tea"});
        for (const char *price : {"Text20", "Text21"}) {
            win.click(price);
            // Ctrl+A and then Delete empty both price boxes, so only the paste decides what the
            // box under test holds.
            win.key(price, Qt::Key_A, Qt::ControlModifier);
            win.key(price, Qt::Key_Delete);
        }
        QLineEdit *b = win.c<QLineEdit>(box);
        win.click(box);
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(b->text(), shown);
        QGuiApplication::clipboard()->setText(pasted);
        // Shift+Insert pastes the same text after the first paste, so a valid paste leaves
        // "150150".
        QTest::keyClick(b, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(b->text(), shown + shown);
        // Only what the box shows is stored.
        win.type("Text20", box == "Text20" ? b->text() : "100");
        win.type("Text21", box == "Text21" ? b->text() : "999999999");
        win.press(5, Save);
        // An empty box fails a check, giving one box and no row. Otherwise the doubled paste is
        // stored, for example cost 150150 with rate 999999999, a rate that is not below the cost.
        if (shown.isEmpty()) {
            QCOMPARE(boxes.count(), 1);
            QCOMPARE(CountRows("MenuItem", "1=1"), 0);
        } else {
            QCOMPARE(boxes.count(), 0);
            QCOMPARE(queryRows(Conn, "SELECT Cost, SPrice FROM MenuItem"),
                     QStringList{box == "Text20" ? "150150|999999999" : "100|150150"});
        }
    }

    // A text that only a program could put into a price box is refused
    // whole, never read as its leading number.
    void savingReadsThePricesWhole()
    {
        FreshDatabase db;
        addCategory(1, "Drinks");
        ScriptedMessageBoxes boxes;
        Window win(MasterPage::MenuItems);
        win.fill({"Text17=TEA", "Text18=Tea", "Text20=40"});
        // setText skips the key filtering that typing goes through, which leaves "60abc" in the
        // box.
        win.c<QLineEdit>("Text21")->setText("60abc");
        win.press(5, Save);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, QStringLiteral("Type the amount in digits only, please."));
        QCOMPARE(win.focused(), win.c<QLineEdit>("Text21"));
        QCOMPARE(CountRows("MenuItem", "1=1"), 0);
        win.type("Text21", "60");
        win.press(5, Save);
        // The second Save adds no box and stores 40 and 60.
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(queryRows(Conn, "SELECT Cost, SPrice FROM MenuItem"), QStringList{"40|60"});
    }

    // Codes and times are limited to ten characters as a person counts them.
    void tenCharactersAsAPersonCountsThem()
    {
        FreshDatabase db;
        addCategory(1, "Drinks");
        ScriptedMessageBoxes boxes;
        Window win(MasterPage::MenuItems);
        // The code is 13 UTF-16 units long but ten characters as seen: each letter with its
        // combining accent counts once, and so does the one character outside the basic plane.
        const QString code = QStringLiteral("Cafe\u0301\U0001F375CRE\u0300ME"); // ten as seen
        QLineEdit *b = win.c<QLineEdit>("Text17");
        win.click("Text17");
        QGuiApplication::clipboard()->setText(code);
        QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(b->text(), code);
        // An eleventh character typed is refused, so the limit counts what is seen, not UTF-16
        // units.
        QTest::keyClicks(b, "X");
        QCOMPARE(b->text(), code);
        win.fill({"Text18=Coffee", "Text20=1", "Text21=2"});
        win.press(5, Save);
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(queryRows(Conn, "SELECT MCode FROM MenuItem"), QStringList{code});
    }

    // Control characters never reach the database, on any page.
    void controlCharactersAreRefused_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("table");
        // Each row puts a NUL, a tab, a newline, a carriage return or a lone high surrogate into
        // one box, with the entries before it filling what the earlier checks need.
        QTest::newRow("category name") << 0 << QStringList{} << "Text3" << QStringLiteral("Tea") + QChar(0) << "MCategory";
        QTest::newRow("order type") << 1 << QStringList{} << "Text5" << "Dine\tIn" << "Orders";
        QTest::newRow("shift time") << 2 << QStringList{"Text8=Day", "Text19=5pm"} << "Text9" << "9\nam" << "Shifts";
        QTest::newRow("table location") << 3 << QStringList{"Text11=T1"} << "Text10" << "Hall\r" << "Tables";
        QTest::newRow("waiter contact") << 4 << QStringList{"Text14=Ali"} << "Text15" << QStringLiteral("03") + QChar(0)
                                        << "Waiters";
        QTest::newRow("item code") << 5 << QStringList{"Text18=Tea", "Text20=1", "Text21=2"} << "Text17"
                                   << QStringLiteral("T") + QChar(0) << "MenuItem";
        QTest::newRow("item name, lone surrogate") << 5 << QStringList{"Text17=TEA", "Text20=1", "Text21=2"}
                                                   << "Text18" << QStringLiteral("Tea ") + QChar(0xD83C) << "MenuItem";
    }
    void controlCharactersAreRefused()
    {
        QFETCH(int, page);
        QFETCH(QStringList, entries);
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, table);
        FreshDatabase db;
        // A category exists, so the menu items rows have one to select.
        addCategory(7, "Drinks");
        const int before = CountRows(table, "1=1");
        ScriptedMessageBoxes boxes;
        Window win{MasterPage(page)};
        win.fill(entries);
        win.c<QLineEdit>(box)->setText(text); // as a paste or a drop may put it there
        win.press(page, Save);
        QCOMPARE(boxes.count(), 1);
        // The message must mention "cannot be stored"; the focus returns to the offending box, and
        // nothing is written.
        QVERIFY2(boxes.last().text.contains("cannot be stored"), qPrintable(boxes.last().text));
        QCOMPARE(win.focused(), win.c<QLineEdit>(box));
        QCOMPARE(CountRows(table, "1=1"), before);
    }

    // ------------------------------------------------------- new keys --

    // While another workstation keeps adding waiters, the window adds its
    // own, round after round: each is stored as the window shows it.
    void keysTakenWhileAnotherWorkstationWrites()
    {
        FreshDatabase db;
        ScriptedMessageBoxes boxes;
        Window win(MasterPage::Waiters);
        std::atomic<bool> done{false};
        std::atomic<int> theirs{0};
        // The other workstation runs on its own thread with its own connection, each round
        // inserting the largest WID plus one until done is set.
        std::thread other([&] {
            Connection c;
            db.openSecond(c);
            while (!done) {
                try {
                    c.exec("INSERT INTO Waiters (WID, WaiterName, ContactNo) "
                           "SELECT COALESCE(MAX(WID), 0) + 1, ?, ? FROM Waiters",
                           {"Theirs", "1"});
                    ++theirs;
                } catch (const DbError &) {
                    // their own clash with us: they simply go on
                }
                // Each insert by the other thread is followed by a pause of one millisecond.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            // The connection is closed on the thread that opened it.
            c.close();
        });
        QMap<int, QString> ours;
        constexpr int Rounds = 40;
        for (int r = 0; r < Rounds; ++r) {
            win.press(4, New);
            const QString name = QStringLiteral("Ours %1").arg(r);
            win.fill({"Text14=" + name, "Text15=2"});
            win.press(4, Save);
            // After Save the key box holds the key the row was written under, which can be larger
            // than the key New proposed.
            ours.insert(win.text("Text13").toInt(), name);
        }
        // done ends the other thread's loop, and join waits for it before anything is counted.
        done = true;
        other.join();
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(ours.size(), Rounds);
        for (auto it = ours.cbegin(); it != ours.cend(); ++it)
            QCOMPARE(LookupValue("Waiters", "WaiterName", "WID=?", {it.key()}).toText(), it.value());
        QCOMPARE(CountRows("Waiters", "WaiterName LIKE ?", {"Ours %"}), Rounds);
        QCOMPARE(CountRows("Waiters", "1=1"), Rounds + theirs);
    }

    // No key is left after 2147483647: the window says so and goes on.
    void noKeyLeft()
    {
        FreshDatabase db;
        // The largest 32-bit signed integer is used as a key, so the largest key plus one
        // overflows and no proposal exists.
        exec("INSERT INTO Waiters VALUES (?,?,?)", {2147483647, "Last", "0"});
        ScriptedMessageBoxes boxes;
        Window win(MasterPage::Waiters);
        QCOMPARE(boxes.count(), 1); // the load could not propose every key
        QVERIFY2(boxes.last().text.contains("No new number is left in the table Waiters"),
                 qPrintable(boxes.last().text));
        win.press(4, New);
        // New reports the same lack of a key again, and the Save after it reports a third time and
        // stores nothing.
        QCOMPARE(boxes.count(), 2);
        win.fill({"Text14=Ali", "Text15=1"});
        win.press(4, Save);
        QCOMPARE(boxes.count(), 3);
        QCOMPARE(CountRows("Waiters", "1=1"), 1);
        // Every other page goes on working.
        win.page(3);
        win.press(3, New);
        win.fill({"Text11=T1", "Text10=Hall"});
        win.press(3, Save);
        // Saving on the tables page raises no further box.
        QCOMPARE(boxes.count(), 3);
        QCOMPARE(CountRows("Tables", "Tablename=?", {"T1"}), 1);
    }
};

// QTEST_MAIN supplies main, which creates the application object and runs TestSaleRel. The moc
// include is needed because this Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(TestSaleRel)
#include "tst_salerel.moc"

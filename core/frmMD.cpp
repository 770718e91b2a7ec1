/*
 * The program's main window: a maximised QMainWindow whose centre is an MDI workspace, with a menu
 * bar and a toolbar above it. The constructor builds the menus and toolbar, switches off the
 * database entries and the toolbar until the sign-in code turns them on, and registers the window
 * with WindowHost as the place where child windows are shown and where the workspace rectangle
 * comes from. Child windows arrive through showChildWindow, are watched by the event filter and
 * tidied by sweepSubWindows. The functions at the end reach the window through theMainWindow, so
 * they change only the print settings, or nothing, when no window exists. The print-setting
 * entries store the choice in the Info table first and change their marks only after that
 * succeeds.
 */
#include "frmMD.h"

#include "FormLook.h"
#include "AdminWindows.h"
#include "Desktop.h"
#include "MessageBox.h"
#include "Module1.h"
#include "PrintSettings.h"
#include "Startup.h"
#include "ToolbarPictures.h"
#include "WindowAction.h"
#include "WindowHost.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// The window that registered itself last; instance() returns it, and only that same window's
// destructor clears it.
frmMD *theMainWindow = nullptr;
// The hooks that were in place before the constructor replaced them; the destructor puts them
// back.
WindowHost::ChildShower previousShower;
WindowHost::AreaSource previousArea;

// Measures of the window are in twips, 15 to a pixel on screen.
int tw(int twips)
{
    // For example tw(855) is 57 and tw(810) is 54 pixels, the toolbar buttons' minimum size.
    return qRound(twips / 15.0);
}

// Adds an entry to the menu and gives its action the object name passed in.
QAction *entry(QMenu *menu, const char *name, const QString &caption)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// The submenu and its menu action both carry the name, so either can be looked up by it.
QMenu *submenu(QMenu *parent, const char *name, const QString &caption)
{
    QMenu *m = parent->addMenu(caption);
    m->setObjectName(QString::fromLatin1(name));
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    return m;
}

// The toolbar's buttons: key, caption and picture; an empty caption is a
// separator (some separators carry a key of their own).
struct ToolbarButton {
    // Becomes the object name of the action and of its button, and is the key TbMain_ButtonClick
    // receives.
    const char *key;
    const char *caption;
    // Index passed to ToolbarPictures::icon; buildToolbar makes a separator whenever this is
    // negative, whatever the caption says.
    int picture;
};
// The order here is the order on the toolbar. Separators with a non-empty key get it as their
// object name, and only M3, M4, M13 and M19 do anything when pressed.
const ToolbarButton toolbarButtons[] = {
    {"M1", "Main", ToolbarPictures::Main},
    {"sd", "", -1},
    {"M3", "Invoice", ToolbarPictures::Invoice},
    {"M4", "InvView", ToolbarPictures::InvoiceView},
    {"M5", "Purch", ToolbarPictures::Purchase},
    {"M6", "PurView", ToolbarPictures::PurchaseView},
    {"", "", -1},
    {"M8", "Supplers", ToolbarPictures::Suppliers},
    {"M10", "Ledger", ToolbarPictures::Ledger},
    {"M11", "Stock", ToolbarPictures::Stock},
    {"", "", -1},
    {"M13", "Sale Rel", ToolbarPictures::SaleRelated},
    {"M14", "Purch Rel", ToolbarPictures::PurchRelated},
    {"", "", -1},
    {"M16", "Bank", ToolbarPictures::Bank},
    {"M17", "Reports", ToolbarPictures::Reports},
    {"rwewe", "", -1},
    {"M19", "Close", ToolbarPictures::Close},
};

} // namespace

// Desktop::install runs before any control is built, and the window registers itself with
// WindowHost only at the end, once the workspace exists.
frmMD::frmMD(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMD"));
    setWindowTitle(QStringLiteral("Corvanta"));
    setWindowIcon(ToolbarPictures::icon(ToolbarPictures::SaleRelated));
    setWindowState(Qt::WindowMaximized);
    // Enter on a focused button presses it, and the pictures of disabled
    // buttons look disabled, in every window of the program.
    Desktop::install();

    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    mdiArea->setBackground(FormBackColor);
    // Each child keeps the state it was opened in: one that opened maximised
    // stays maximised whatever opens or closes around it, and the others keep
    // their size and place (by default the workspace would hand the
    // maximised state from one window to the next and restore the others).
    mdiArea->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea);

    buildMenus();
    buildToolbar();
    // Until a user signs in (or the administrator gate opens) nobody may
    // read or change the data through the menus.
    for (QAction *a : databaseEntries())
        a->setEnabled(false);

    // No print-setting entry is checked until the launcher reads the
    // settings: the printing then uses the thermal layout, on screen.
    applyMarks();

    theMainWindow = this;
    // Each setter returns the hook it replaces, and that hook is kept for the destructor. The
    // workspace source gives the workspace's rectangle in screen coordinates while the window is
    // visible, and an empty QRect otherwise.
    previousShower = WindowHost::setChildShower([this](QWidget *w) { showChildWindow(w); });
    previousArea = WindowHost::setWorkspaceSource([this] {
        return isVisible() ? QRect(mdiArea->mapToGlobal(QPoint(0, 0)), mdiArea->size()) : QRect();
    });
}

frmMD::~frmMD()
{
    // Only the registered window restores the hooks. Destroying an older window that a newer one
    // replaced leaves the newer one's hooks in place.
    if (theMainWindow == this) {
        WindowHost::setChildShower(previousShower);
        WindowHost::setWorkspaceSource(previousArea);
        // The saved hooks are emptied so that nothing captured by them is kept after the window is
        // gone.
        previousShower = {};
        previousArea = {};
        theMainWindow = nullptr;
    }
}

frmMD *frmMD::instance()
{
    return theMainWindow;
}

void frmMD::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));

    mnuGen = bar->addMenu(QStringLiteral("General"));
    mnuGen->setObjectName(QStringLiteral("mnuGen"));
    mnuGen->menuAction()->setObjectName(QStringLiteral("mnuGen"));
    mnuZodu = entry(mnuGen, "mnuZodu", QStringLiteral("&Zodu Information"));
    mnuAdmin = entry(mnuGen, "mnuAdmin", QStringLiteral("&Admin Section"));
    mnuAdmin->setIcon(ToolbarPictures::icon(ToolbarPictures::Admin));
    mnuUserLogin = entry(mnuGen, "mnuUserLogin", QStringLiteral("&Change User Login"));
    mnuUserLogin->setIcon(ToolbarPictures::icon(ToolbarPictures::Password));
    mnuGen->addSeparator();
    mnuOptions = entry(mnuGen, "mnuOptions", QStringLiteral("&Options"));
    mnuOptions->setIcon(ToolbarPictures::icon(ToolbarPictures::Options));
    mnuGen->addSeparator();
    mnucal = entry(mnuGen, "mnucal", QStringLiteral("Calculator"));
    mnucal->setIcon(ToolbarPictures::icon(ToolbarPictures::Calculator));
    mnuGen->addSeparator();
    mnuExit = entry(mnuGen, "mnuExit", QStringLiteral("&Exit"));
    mnuExit->setIcon(ToolbarPictures::icon(ToolbarPictures::Close));
    // The list of open windows at the foot of the General menu is rebuilt each time the menu
    // opens, so it always matches the workspace.
    connect(mnuGen, &QMenu::aboutToShow, this, &frmMD::fillWindowList);

    mnuManster = bar->addMenu(QStringLiteral("Master"));
    mnuManster->setObjectName(QStringLiteral("mnuManster"));
    mnuManster->menuAction()->setObjectName(QStringLiteral("mnuManster"));
    mnuPurRel = submenu(mnuManster, "mnuPurRel", QStringLiteral("Purchase Related"));
    mnuStockCateg = entry(mnuPurRel, "mnuStockCateg", QStringLiteral("Stock category"));
    mnuUnits = entry(mnuPurRel, "mnuUnits", QStringLiteral("Stock Units"));
    mnuStockItems = entry(mnuPurRel, "mnuStockItems", QStringLiteral("Stock Items"));
    mnuSaleRel = submenu(mnuManster, "mnuSaleRel", QStringLiteral("Sale Related"));
    mnuMCateg = entry(mnuSaleRel, "mnuMCateg", QStringLiteral("Category"));
    mnuOrderType = entry(mnuSaleRel, "mnuOrderType", QStringLiteral("Order Type"));
    mnuTable = entry(mnuSaleRel, "mnuTable", QStringLiteral("Table Names"));
    mnuTable->setIcon(ToolbarPictures::icon(ToolbarPictures::Table));
    mnuShift = entry(mnuSaleRel, "mnuShift", QStringLiteral("Shifts"));
    mnuWaiter = entry(mnuSaleRel, "mnuWaiter", QStringLiteral("Waiters"));
    mnuWaiter->setIcon(ToolbarPictures::icon(ToolbarPictures::User));
    mnuMenuItems = entry(mnuSaleRel, "mnuMenuItems", QStringLiteral("Menu Items"));
    mnuMenuItems->setIcon(ToolbarPictures::icon(ToolbarPictures::SaleRelated));

    mnuRep = bar->addMenu(QStringLiteral("Reports"));
    mnuRep->setObjectName(QStringLiteral("mnuRep"));
    mnuRep->menuAction()->setObjectName(QStringLiteral("mnuRep"));
    mnuSuppliers = entry(mnuRep, "mnuSuppliers", QStringLiteral("Suppliers"));
    mnuSuppLedger = entry(mnuRep, "mnuSuppLedger", QStringLiteral("Supplier Ledger"));
    mnuStockFlow = entry(mnuRep, "mnuStockFlow", QStringLiteral("Stock Item Flow"));
    mnuStockTrace = entry(mnuRep, "mnuStockTrace", QStringLiteral("Stock Item Trace "));
    mnuRep->addSeparator();
    mnuCashS = entry(mnuRep, "mnuCashS", QStringLiteral("Cash Sale"));
    mnuCashS->setIcon(ToolbarPictures::icon(ToolbarPictures::Reports));
    mnuGrpW = entry(mnuRep, "mnuGrpW", QStringLiteral("Group Wise Sale"));

    munSale = bar->addMenu(QStringLiteral("Sale"));
    munSale->setObjectName(QStringLiteral("munSale"));
    munSale->menuAction()->setObjectName(QStringLiteral("munSale"));
    mnuSaleInv = entry(munSale, "mnuSaleInv", QStringLiteral("Sale Invoice"));
    mnuSaleInv->setIcon(ToolbarPictures::icon(ToolbarPictures::Invoice));
    mnuInvVw = entry(munSale, "mnuInvVw", QStringLiteral("Invoice View"));
    mnuInvVw->setIcon(ToolbarPictures::icon(ToolbarPictures::InvoiceView));
    munSale->addSeparator();
    mnuInvPrint = submenu(munSale, "mnuInvPrint", QStringLiteral("Print Invoice on"));
    mnuInvPrint->menuAction()->setIcon(ToolbarPictures::icon(ToolbarPictures::Printer));
    mnuInvL = entry(mnuInvPrint, "mnuInvL", QStringLiteral("On Laser Printer (4' x 8.5')"));
    mnuInvT = entry(mnuInvPrint, "mnuInvT", QStringLiteral("On Thermal Printer (3inch)"));
    mnuInvPrinting = submenu(munSale, "mnuInvPrinting", QStringLiteral("Invoice Printing"));
    mnuPDirect = entry(mnuInvPrinting, "mnuPDirect", QStringLiteral("Print Directly without showing on screen"));
    mnuPView = entry(mnuInvPrinting, "mnuPView", QStringLiteral("View on screen and Print Manually"));
    // No action group ties the pairs together, so a click only flips its own check. Each handler
    // calls applyMarks first to put the marks back to the stored state.
    for (QAction *a : {mnuInvL, mnuInvT, mnuPDirect, mnuPView})
        a->setCheckable(true);
    mnuClearInv = entry(munSale, "mnuClearInv", QStringLiteral("Clear Invoice"));
    mnuClearInv->setShortcut(QKeySequence(Qt::Key_F12));
    // The shortcut works wherever the focus is in the main window.
    addAction(mnuClearInv);

    mnudataBase = bar->addMenu(QStringLiteral("Database"));
    mnudataBase->setObjectName(QStringLiteral("mnudataBase"));
    mnudataBase->menuAction()->setObjectName(QStringLiteral("mnudataBase"));
    mnuClearData = entry(mnudataBase, "mnuClearData", QStringLiteral("Clear Database"));
    mnuClearData->setIcon(ToolbarPictures::icon(ToolbarPictures::Database));

    mnuVexlin = bar->addAction(QStringLiteral("Vexlin"));
    mnuVexlin->setObjectName(QStringLiteral("mnuVexlin"));

    ConnectAction(mnuAdmin, &QAction::triggered, this, &frmMD::mnuAdmin_Click);
    ConnectAction(mnuUserLogin, &QAction::triggered, this, &frmMD::mnuUserLogin_Click);
    ConnectAction(mnuExit, &QAction::triggered, this, &frmMD::mnuExit_Click);
    // Each of these entries opens the master-data subsystem on its own page; the lambda keeps its
    // page by value.
    const std::pair<QAction *, MasterPage> masterEntries[] = {
        {mnuMCateg, MasterPage::Category},     {mnuOrderType, MasterPage::OrderTypes},
        {mnuTable, MasterPage::DinningTables}, {mnuShift, MasterPage::WorkingShifts},
        {mnuWaiter, MasterPage::Waiters},      {mnuMenuItems, MasterPage::MenuItems},
    };
    for (const auto &[action, page] : masterEntries)
        ConnectAction(action, &QAction::triggered, this, [this, p = page] { mnuMaster_Click(p); });
    ConnectAction(mnuCashS, &QAction::triggered, this, &frmMD::mnuCashS_Click);
    ConnectAction(mnuSaleInv, &QAction::triggered, this, &frmMD::mnuSaleInv_Click);
    ConnectAction(mnuInvVw, &QAction::triggered, this, &frmMD::mnuInvVw_Click);
    ConnectAction(mnuInvL, &QAction::triggered, this, &frmMD::mnuInvL_Click);
    ConnectAction(mnuInvT, &QAction::triggered, this, &frmMD::mnuInvT_Click);
    ConnectAction(mnuPDirect, &QAction::triggered, this, &frmMD::mnuPDirect_Click);
    ConnectAction(mnuPView, &QAction::triggered, this, &frmMD::mnuPView_Click);
    ConnectAction(mnuClearInv, &QAction::triggered, this, &frmMD::mnuClearInv_Click);
    ConnectAction(mnuClearData, &QAction::triggered, this, &frmMD::mnuClearData_Click);
}

// The entries switched off together at construction and on together by EnableDatabaseEntries.
// Exit, mnuGrpW and the unlisted entries are outside this list and are never disabled here.
QList<QAction *> frmMD::databaseEntries() const
{
    return {mnuAdmin,  mnuUserLogin, mnuMCateg, mnuOrderType, mnuTable, mnuShift,    mnuWaiter,
            mnuMenuItems, mnuCashS,  mnuSaleInv, mnuInvVw,    mnuInvL,  mnuInvT,     mnuPDirect,
            mnuPView,  mnuClearInv,  mnuClearData};
}

// The toolbar stays fixed at the top with no context menu, shows text under each picture, and is
// disabled until EnableToolbar runs.
void frmMD::buildToolbar()
{
    TbMain = new QToolBar(QStringLiteral("TbMain"), this);
    TbMain->setObjectName(QStringLiteral("TbMain"));
    TbMain->setMovable(false);
    TbMain->setFloatable(false);
    TbMain->setIconSize(QSize(ToolbarPictures::Size, ToolbarPictures::Size));
    TbMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    TbMain->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, TbMain);

    QFont small = TbMain->font();
    small.setPointSizeF(8);
    for (const ToolbarButton &b : toolbarButtons) {
        const QString key = QString::fromLatin1(b.key);
        if (b.picture < 0) {
            QAction *sep = TbMain->addSeparator();
            sep->setObjectName(key);
            continue;
        }
        QAction *a = TbMain->addAction(ToolbarPictures::icon(b.picture), QString::fromLatin1(b.caption));
        a->setObjectName(key);
        a->setData(key);
        // widgetForAction returns the button that shows the action. The key, the small font and
        // the 57 by 54 pixel minimum go onto that button.
        if (QWidget *button = TbMain->widgetForAction(a)) {
            button->setObjectName(key);
            button->setFont(small);
            button->setMinimumSize(tw(855), tw(810));
        }
        // The key is captured by value, so each button reports its own key.
        ConnectAction(a, &QAction::triggered, this, [this, key] { TbMain_ButtonClick(key); });
    }
    TbMain->setEnabled(false);
}

// ---------------------------------------------------------- child windows --

void frmMD::showChildWindow(QWidget *w)
{
    // A null widget is ignored.
    if (!w)
        return;
    QMdiSubWindow *sub = nullptr;
    // A widget shown before keeps its frame, so showing it again reuses that frame instead of
    // adding a second one.
    for (QMdiSubWindow *s : mdiArea->subWindowList())
        if (s->widget() == w)
            sub = s;
    if (!sub) {
        // The maximised state is read from what the caller set on the widget before it is placed
        // in a frame.
        const bool maximised = w->windowState() & Qt::WindowMaximized;
        sub = mdiArea->addSubWindow(w);
        // Frames of windows with no icon of their own use the main window's icon.
        sub->setWindowIcon(w->windowIcon().isNull() ? windowIcon() : w->windowIcon());
        // A window that frees itself when it closes takes its frame with it.
        if (w->testAttribute(Qt::WA_DeleteOnClose))
            sub->setAttribute(Qt::WA_DeleteOnClose);
        // The filter reacts to Hide and Close. A widget that is destroyed queues a sweep, which
        // runs after the destruction has finished and its frame's widget() has become null.
        w->installEventFilter(this);
        connect(w, &QObject::destroyed, this, [this] {
            QTimer::singleShot(0, this, &frmMD::sweepSubWindows);
        });
        w->show();
        if (maximised) {
            // Should the user restore it, it stands at the top left over most
            // of the workspace rather than shrinking to a corner.
            const QSize area = mdiArea->viewport()->size();
            // With a 1000 by 600 viewport the restored frame is 850 by 510, and it is widened to
            // the frame's minimum size hint if that is larger.
            sub->setGeometry(QRect(QPoint(0, 0), area * 0.85).united(QRect(QPoint(0, 0), sub->minimumSizeHint())));
            sub->showMaximized();
        } else {
            sub->show();
        }
    } else {
        // A frame that was already there is shown again, and it is restored first if it was
        // minimised.
        w->show();
        if (sub->isMinimized())
            sub->showNormal();
        else
            sub->show();
    }
    // Whether the frame is new or old, it becomes the active window and comes to the front.
    mdiArea->setActiveSubWindow(sub);
    sub->raise();
}

bool frmMD::eventFilter(QObject *watched, QEvent *event)
{
    // A child window that closes (or hides) itself takes its frame out of
    // sight at once; a window that was freed loses its frame on the next
    // sweep, one that only hid keeps it for the next opening.
    if (event->type() == QEvent::Hide) {
        // isHidden is true only when the widget itself was hidden. It stays false when the Hide
        // event comes from its frame or the workspace being hidden, and in that case the frame is
        // left alone.
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && w->isHidden())
            if (auto *frame = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
                frame->hide();
    }
    // The sweep is queued rather than run now, so it sees the window after the close has finished.
    if (event->type() == QEvent::Close)
        QTimer::singleShot(0, this, &frmMD::sweepSubWindows);
    // The event is always passed on and never consumed here.
    return QMainWindow::eventFilter(watched, event);
}

void frmMD::closeEvent(QCloseEvent *event)
{
    // The program ends only if the close was accepted.
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        Startup::EndProgram();
}

void frmMD::sweepSubWindows()
{
    // Frames whose widget is gone are deleted. Frames still visible around a hidden widget are
    // hidden, and they keep the widget for its next showing.
    for (QMdiSubWindow *s : mdiArea->subWindowList()) {
        if (!s->widget())
            delete s;
        else if (s->widget()->isHidden() && !s->isHidden())
            s->hide();
    }
}

// The separator and entries added last time are removed and freed later, then rebuilt. With two
// visible windows titled Stock and Waiters, the entries are "&1 Stock" and "&2 Waiters", and the
// one in the active frame is checked. Hidden frames are skipped and not counted. The separator
// appears only when at least one window is listed.
void frmMD::fillWindowList()
{
    for (QAction *a : std::as_const(m_windowList)) {
        mnuGen->removeAction(a);
        a->deleteLater();
    }
    m_windowList.clear();
    const QList<QMdiSubWindow *> windows = mdiArea->subWindowList();
    int n = 0;
    for (QMdiSubWindow *s : windows) {
        if (!s->widget() || s->isHidden())
            continue;
        if (m_windowList.isEmpty()) {
            m_windowList.append(mnuGen->addSeparator());
            m_windowList.last()->setObjectName(QStringLiteral("windowListSeparator"));
        }
        ++n;
        QAction *a = mnuGen->addAction(QStringLiteral("&%1 %2").arg(n).arg(s->widget()->windowTitle()));
        a->setObjectName(QStringLiteral("windowList%1").arg(n));
        a->setCheckable(true);
        a->setChecked(s == mdiArea->activeSubWindow());
        // The QPointer becomes null if the frame is deleted before the entry is clicked, and then
        // the click does nothing.
        ConnectAction(a, &QAction::triggered, this, [this, sub = QPointer<QMdiSubWindow>(s)] {
            if (sub)
                showChildWindow(sub->widget());
        });
        m_windowList.append(a);
    }
}

// ---------------------------------------------------------- the entries --

bool frmMD::needConnection()
{
    // The gate that each database entry passes through. Without an open connection it shows the
    // message and returns false.
    if (Conn.isOpen())
        return true;
    Msg::inform(QStringLiteral("There is no connection to the database yet.\nPlease log in first."),
                QStringLiteral("Login"), Msg::Icon::Exclamation, this);
    return false;
}

void frmMD::mnuAdmin_Click()
{
    if (needConnection())
        ShowAdminWindow();
}

void frmMD::mnuUserLogin_Click()
{
    if (needConnection())
        ShowChangePWWindow();
}

void frmMD::mnuExit_Click()
{
    Startup::EndProgram();
}

void frmMD::mnuMaster_Click(MasterPage page)
{
    // When the subsystem hook is empty the entry does nothing and shows no message, because the
    // hook is checked before the connection. The same holds for the other subsystem entries below.
    if (Subsystems().MasterData && needConnection())
        Subsystems().MasterData(page);
}

void frmMD::mnuCashS_Click()
{
    if (Subsystems().SaleReport && needConnection())
        Subsystems().SaleReport();
}

void frmMD::mnuSaleInv_Click()
{
    if (Subsystems().SaleInvoice && needConnection())
        Subsystems().SaleInvoice();
}

void frmMD::mnuInvVw_Click()
{
    if (Subsystems().InvoiceLog && needConnection())
        Subsystems().InvoiceLog();
}

void frmMD::mnuClearInv_Click()
{
    if (Subsystems().ClearF12 && needConnection())
        Subsystems().ClearF12();
}

void frmMD::mnuClearData_Click()
{
    if (needConnection())
        ShowDataClearWindow();
}

// Keys other than these four are ignored. M19 ends the program just as the Exit entry does.
void frmMD::TbMain_ButtonClick(const QString &key)
{
    if (key == QLatin1String("M3"))
        mnuSaleInv_Click();
    else if (key == QLatin1String("M4"))
        mnuInvVw_Click();
    else if (key == QLatin1String("M13"))
        mnuMaster_Click(MasterPage::Category);
    else if (key == QLatin1String("M19"))
        Startup::EndProgram();
}

// ---------------------------------------------------------- print settings --

bool frmMD::sendPrintSetting(const QString &column, int nbr, int value)
{
    // The column name is put into the SQL text, while the value and the row number are bound. Zero
    // rows changed means no Info row has that NBR. For example, the Thermal entry sends Valu2=0 to
    // row 4.
    int changed = 0;
    try {
        changed = Conn.exec(QStringLiteral("UPDATE Info SET %1=? WHERE NBR=?").arg(column), {QString::number(value), nbr});
    } catch (const DbError &e) {
        Msg::inform(QStringLiteral("The print setting could not be saved.\n\nReason: %1").arg(e.message()),
                    QStringLiteral("Print Setting"), Msg::Icon::Critical, this);
        return false;
    }
    if (changed == 0) {
        Msg::inform(QStringLiteral("The print setting could not be saved: the settings row that holds it is missing "
                                   "from the database."),
                    QStringLiteral("Print Setting"), Msg::Icon::Critical, this);
        return false;
    }
    return true;
}

void frmMD::applyMarks()
{
    // An unset setting leaves both entries of its pair unchecked and gives PrintSettings false.
    // For example, m_laser set to true checks Laser and unchecks Thermal, and unset m_direct
    // checks neither print mode.
    mnuInvL->setChecked(m_laser.value_or(false));
    mnuInvT->setChecked(m_laser.has_value() && !*m_laser);
    mnuPDirect->setChecked(m_direct.value_or(false));
    mnuPView->setChecked(m_direct.has_value() && !*m_direct);
    PrintSettings::setLaser(m_laser.value_or(false));
    PrintSettings::setDirect(m_direct.value_or(false));
}

void frmMD::mnuInvL_Click()
{
    applyMarks(); // the marks change only once the setting is stored
    // If there is no connection or the store fails, the marks stay as applyMarks just restored
    // them and PrintSettings is unchanged.
    if (!needConnection() || !sendPrintSetting(QStringLiteral("Valu2"), 4, 1))
        return;
    // In the stored values, laser is 1 and thermal is 0 in Valu2 of row 4.
    SetInvoiceLayoutMarks(true);
}

void frmMD::mnuInvT_Click()
{
    applyMarks();
    if (!needConnection() || !sendPrintSetting(QStringLiteral("Valu2"), 4, 0))
        return;
    SetInvoiceLayoutMarks(false);
}

void frmMD::mnuPDirect_Click()
{
    applyMarks();
    // In the stored values, printing directly is 0 and viewing on screen is 1 in Valu1 of row 5,
    // the opposite of what the Direct flag passed on holds.
    if (!needConnection() || !sendPrintSetting(QStringLiteral("Valu1"), 5, 0))
        return;
    SetPrintModeMarks(true);
}

void frmMD::mnuPView_Click()
{
    applyMarks();
    if (!needConnection() || !sendPrintSetting(QStringLiteral("Valu1"), 5, 1))
        return;
    SetPrintModeMarks(false);
}

void frmMD::EnableToolbar()
{
    if (theMainWindow)
        theMainWindow->TbMain->setEnabled(true);
}

// The flag makes every call after the first do nothing. A later SetSaleReportEntries(false)
// therefore stays in force, while an earlier one is overridden for mnuCashS, which is in the list.
void frmMD::EnableDatabaseEntries()
{
    if (!theMainWindow || theMainWindow->m_databaseEntriesEnabled)
        return;
    theMainWindow->m_databaseEntriesEnabled = true;
    for (QAction *a : theMainWindow->databaseEntries())
        a->setEnabled(true);
}

// PrintSettings changes even when there is no main window; the marks change only when there is
// one.
void frmMD::SetInvoiceLayoutMarks(bool laser)
{
    PrintSettings::setLaser(laser);
    if (theMainWindow) {
        theMainWindow->m_laser = laser;
        theMainWindow->applyMarks();
    }
}

void frmMD::SetPrintModeMarks(bool direct)
{
    PrintSettings::setDirect(direct);
    if (theMainWindow) {
        theMainWindow->m_direct = direct;
        theMainWindow->applyMarks();
    }
}

// mnuGrpW is switched only here; mnuCashS is also switched by EnableDatabaseEntries, so the call
// made later wins for it.
void frmMD::SetSaleReportEntries(bool enabled)
{
    if (theMainWindow) {
        theMainWindow->mnuCashS->setEnabled(enabled);
        theMainWindow->mnuGrpW->setEnabled(enabled);
    }
}

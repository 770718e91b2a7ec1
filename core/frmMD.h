#pragma once
// The main window "Corvanta": the frame of the program. Its workspace holds
// the child windows (login, launcher, administration, sale invoice, invoice
// log, sale report); its menu bar and its toolbar TbMain open every window,
// and two pairs of menu entries carry the print settings that the printing
// reads (kept in step with PrintSettings).

#include <QMainWindow>
#include <optional>

class QAction;
class QMdiArea;
class QMenu;
class QToolBar;
enum class MasterPage;

class frmMD : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMD(QWidget *parent = nullptr);
    ~frmMD() override;

    // The main window of the program; nullptr when there is none.
    static frmMD *instance();

    // These work with or without a main window (the print settings follow
    // the marks either way).
    // Enables the toolbar (after a sign-in).
    static void EnableToolbar();
    // Enables the menu entries that reach the database, which stay disabled
    // until a user has signed in or the administrator gate has opened. Only
    // the first call enables them: later ones leave the entries as the
    // launcher set them.
    static void EnableDatabaseEntries();
    // Checks mnuInvL (laser) or mnuInvT (thermal).
    static void SetInvoiceLayoutMarks(bool laser);
    // Checks mnuPDirect (print directly) or mnuPView (view on screen).
    static void SetPrintModeMarks(bool direct);
    // Enables or disables mnuCashS and mnuGrpW.
    static void SetSaleReportEntries(bool enabled);

    QMdiArea *mdiArea;
    QToolBar *TbMain;

    // The menus, named as the window names them.
    QMenu *mnuGen, *mnuManster, *mnuPurRel, *mnuSaleRel, *mnuRep, *munSale, *mnuInvPrint, *mnuInvPrinting,
        *mnudataBase;
    QAction *mnuZodu, *mnuAdmin, *mnuUserLogin, *mnuOptions, *mnucal, *mnuExit;
    QAction *mnuStockCateg, *mnuUnits, *mnuStockItems;
    QAction *mnuMCateg, *mnuOrderType, *mnuTable, *mnuShift, *mnuWaiter, *mnuMenuItems;
    QAction *mnuSuppliers, *mnuSuppLedger, *mnuStockFlow, *mnuStockTrace, *mnuCashS, *mnuGrpW;
    QAction *mnuSaleInv, *mnuInvVw, *mnuInvL, *mnuInvT, *mnuPDirect, *mnuPView, *mnuClearInv;
    QAction *mnuClearData;
    QAction *mnuVexlin;

    // A click on a toolbar button, by the button's key ("M3", ...).
    void TbMain_ButtonClick(const QString &key);

    // The entries' handlers.
    void mnuAdmin_Click();
    void mnuUserLogin_Click();
    void mnuExit_Click();
    void mnuMaster_Click(MasterPage page);
    void mnuCashS_Click();
    void mnuSaleInv_Click();
    void mnuInvVw_Click();
    void mnuInvL_Click();
    void mnuInvT_Click();
    void mnuPDirect_Click();
    void mnuPView_Click();
    void mnuClearInv_Click();
    void mnuClearData_Click();

private:
    void buildMenus();
    void buildToolbar();
    void showChildWindow(QWidget *w);
    void sweepSubWindows();
    void fillWindowList();
    // False (with a message) while no connection is open.
    bool needConnection();
    // Sends one print-setting statement; false (with a message) when it failed.
    bool sendPrintSetting(const QString &column, int nbr, int value);
    void applyMarks();
    // The entries that reach the database.
    QList<QAction *> databaseEntries() const;

    bool m_databaseEntriesEnabled = false;

    std::optional<bool> m_laser;  // which of mnuInvL / mnuInvT is checked
    std::optional<bool> m_direct; // which of mnuPDirect / mnuPView is checked
    QList<QAction *> m_windowList;

    bool eventFilter(QObject *watched, QEvent *event) override;
    // Closing the main window ends the program, windows of their own too.
    void closeEvent(QCloseEvent *event) override;
};

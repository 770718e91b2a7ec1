#pragma once
// The sale invoice window "Sale Invoice": the order-taking window at the
// counter. A child window of the main window, opened maximised.
//
// The cashier gives the header (order type, table, QT number, waiter,
// persons), takes item lines by code or from the search grid, sees the totals
// follow every change, finalises the invoice (it then holds its table as an
// open order), prints it, records the payment, and reopens held orders from
// the list at the right, where open orders can also swap tables.
//
// The rules live in plain classes (InvoiceTotals, InvoiceStaging,
// InvoiceBook); this window maps its controls to their values and back.
// Every handler runs as one window action: a failure is shown and the window
// stays usable.

#include "InvoiceBook.h"
#include "InvoicePrint.h"
#include "InvoiceStaging.h"
#include "InvoiceState.h"
#include "InvoiceTotals.h"

#include "MessageBox.h"
#include "WindowHost.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class ComboBox;
class CopyLock;
class FlexGrid;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

// A menu item as the entry row takes it: its name, sale price and cost.
struct MenuItemRow {
    QString name, rate, cost;
};

class frmInv : public QWidget, public SingleWindow<frmInv> {
    Q_OBJECT
public:
    ~frmInv() override;

    // The window, created (and loaded, and shown in the workspace) when it
    // does not exist yet; none, when another copy of the program on this
    // computer holds this workstation's sale invoice window (it says so).
    static frmInv *Instance();
    // What a copy of the program holds while its sale invoice window is open.
    static std::unique_ptr<CopyLock> WorkstationLock();
    // Instance(), shown maximised in the main window's workspace and brought
    // to the front.
    static void Open();

    // Opens the saved invoice InvNo for changing; nothing happens when there
    // is no such invoice.
    void EditInvoice(int InvNo);
    // What the Clear button does.
    void ClearF12();
    // Back to a new, empty invoice.
    void ClearAll();

    // How "Print" hands an invoice to the printing (PrintInvoice unless a
    // test routes it elsewhere); returns the previous route.
    using PrintRoute = std::function<void(int InvNo, const InvoiceHeaderTexts &header)>;
    static PrintRoute setPrintRoute(PrintRoute route);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    explicit frmInv(std::unique_ptr<CopyLock> held);
    std::unique_ptr<CopyLock> m_held;
    void BuildControls();
    void act(const std::function<void()> &action);

    // -- lifecycle and state
    void Form_Load();
    void clearAll();
    void editInvoice(int InvNo);
    bool ValidateInvoice();
    // Shows a refusal (an OK box) and puts the focus into `focus`, if any;
    // false, for the checks that return it.
    bool Refuse(const QString &text, const QString &title, QWidget *focus = nullptr,
                Msg::Icon icon = Msg::Icon::Exclamation);
    void WB1_Click();        // Save
    void WB5_Click();        // Paid
    void WanButton24_Click(); // Clear
    void WanButton2_Click(); // Close
    void WanButton1_Click(); // Inv View
    void WB3_Click();        // Print
    void ProposeShift();

    // -- header
    void Text9_Enter();      // order-type lookup
    void Text3_Enter();      // table lookup
    void Text2_Enter();      // waiter lookup
    void List1_Enter();      // take the pick-list entry
    void Text4_Change();
    void Text5_Change();
    void Text8_Change();
    void Text10_Change();
    void Text9_Change();
    void Text9_LostFocus();
    void Text5_LostFocus();
    void Timer1_Timer();
    void MarkChanged();
    // The order type in Text9 into the hidden labels; false (nothing
    // changed) when it has no row.
    bool ReadOrderType();
    // The order type's settings and names as they stand before any order
    // type is looked up: no tax, no discount, no name.
    void ForgetOrderType();
    // What a table or waiter lookup found: one row fills the box and its name
    // (in capitals or as stored) and moves on; several open the pick list.
    void TakeLookup(const std::vector<std::pair<int, QString>> &rows, QLineEdit *box, QLabel *name, bool capitals,
                    QWidget *next, int mode);
    void ShowPickList(QLineEdit *under, int mode, const std::vector<std::pair<int, QString>> &rows);
    void SetHeaderColour(QLineEdit *box, const QColor &colour);
    // The name captions under the table and waiter boxes: each names the key
    // it was shown for, and follows its box: a number Save would store is
    // named as it is typed, anything else is not named.
    void ShowName(QLabel *caption, int key, const QString &name);
    void KeyChanged(QLineEdit *box, QLabel *caption);
    // A shift typed as its number alone shows with its name (once the box is
    // left, and on Save).
    void NameShift();
    // The table's caption: its name in capitals; table 0 is "Take Away" for
    // a take-away order and unnamed otherwise.
    static QString TableCaption(int table, int orderType, const QString &name);
    // The shift box's text for a shift: its number, four blanks, its name.
    static QString ShiftText(int shift, const QString &name);
    // The refusal of an act on an invoice that is no longer stored as this
    // window holds it.
    static QString MovedText(int invNo);

    // -- lines
    void txtCode_Enter();
    void txtCode_Change();
    void txtQty_Enter();
    void txtQty_Change();
    void MSS_Pick();
    void MSS_Escape();
    void MSS_LostFocus();
    void MSD_DblClick();
    void MSD_KeyDown(int key);
    bool IsDuplicateItem(const QString &Code);
    void SaveLine();
    // The item of that code into the entry row (name, rates, total).
    void TakeItem(const QString &code, const MenuItemRow &item);
    // The entry row back to a new line: the next line number, no item, no
    // quantity.
    void ResetEntryRow();
    void ShowLines();
    void CalcTotals();
    // What the totals are worked out from: the lines in the grid, the order
    // type's settings in the hidden labels, the typed amounts.
    TotalsInput ShownTotalsInput() const;
    // Whether the figures shown are the ones the order type in its box and
    // the lines make.
    bool FiguresAreWorkedOut() const;
    // A typed amount with more places than are stored shows as it counts.
    void ShowTypedAmount(QLineEdit *box);
    bool LineLocked() const; // the current line may not be touched by this user
    InvoiceStaging::Table StagingTable() const;

    // -- tables, held orders and swap
    void LoadTableLists();
    void LoadHeldOrders();
    void Check1_Click();
    void List4_Click();
    void WB2_Click();

    void PlaceFloatingLists();

    // Form state.
    bool EditMode = false;
    bool LinesSaved = false;
    int NextSNO = 0;
    bool EditingLine = false;
    int CurInvNo = 0;
    int PickMode = 0;

    // The invoice row as this window last stored or read it; none for a new
    // invoice (whose number on screen is only a forecast).
    InvoiceState m_state;
    // What Save would store now, read from the boxes and the line grid;
    // throws when a box holds what cannot be stored.
    InvoiceValues ShownInvoice() const;
    // The lines the line grid shows.
    std::vector<InvoiceLine> ShownLines() const;
    // Whether the invoice on screen is not stored as it is shown, however
    // its values came to change: a new invoice with lines, or one whose
    // values differ from its stored row.
    bool Dirty() const;
    // Save is offered whenever something waits to be stored.
    void ShowSaveState();
    // The service charge or the discount changed: the figures follow, or the
    // box goes back to the amount that last added up.
    void AmountChanged(QLineEdit *box, QString &lastGood);
    QString m_goodCharge, m_goodDiscount, m_goodOrderType;

    // The code of the item whose name and rates the entry row holds.
    QString m_takenCode;
    // The order type whose settings the hidden labels hold.
    std::optional<int> m_orderTypeRead;

    InvoiceStaging m_staging;
    InvoiceBook m_book;

public:
    // The controls, named as the window names them.
    QLabel *lblTitle = nullptr, *imgBanner = nullptr;
    QLineEdit *Text1 = nullptr, *Text9 = nullptr, *Text3 = nullptr, *Text4 = nullptr, *Text2 = nullptr,
              *Text5 = nullptr;
    QLabel *LblOrd = nullptr, *LblTB = nullptr, *LblWN = nullptr, *LblLogin = nullptr;
    QLineEdit *Text6 = nullptr, *Text7 = nullptr;
    ComboBox *Combo4 = nullptr;
    QLabel *LbSTS = nullptr, *LbSTSR = nullptr, *LblDisc = nullptr;
    QListWidget *List1 = nullptr;

    QFrame *Frame1 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *txtSNO = nullptr, *txtCode = nullptr, *txtName = nullptr, *txtQty = nullptr, *txtRate = nullptr,
              *txtTotal = nullptr, *txtCost = nullptr;
    FlexGrid *MSD = nullptr, *MSS = nullptr;
    QLabel *Label13 = nullptr, *Label14 = nullptr;

    QLabel *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr, *Label15 = nullptr,
           *Label17 = nullptr;
    QLabel *Label9 = nullptr, *Label10 = nullptr, *Label12 = nullptr, *Label16 = nullptr;
    QLineEdit *Text8 = nullptr, *Text10 = nullptr;

    QPushButton *WB1 = nullptr, *WB5 = nullptr, *WB3 = nullptr, *WanButton24 = nullptr, *WanButton1 = nullptr,
                *WanButton2 = nullptr, *WB2 = nullptr;

    QCheckBox *Check1 = nullptr;
    QListWidget *List4 = nullptr, *List2 = nullptr, *List3 = nullptr;
    QTimer *Timer1 = nullptr;

private:
    QPixmap m_background;
    std::vector<QLineEdit *> m_textBoxes; // every text box, for the reset
};

#include "frmInv.h"
#include "frmInvLook.h"

#include "Clock.h"
#include "CopyLock.h"
#include "EntryBox.h"
#include "ComboBox.h"
#include "FlexGrid.h"
#include "FormLook.h"
#include "InvoiceTotals.h"
#include "MessageBox.h"
#include "ModUserRight.h"
#include "Module1.h"
#include "NumberText.h"
#include "SalesValues.h"
#include "SystemInfo.h"
#include "WholeText.h"
#include "WindowAction.h"
#include "WindowHost.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <stdexcept>

using namespace InvoiceWindowLook;

namespace {

frmInv::PrintRoute &printRoute()
{
    static frmInv::PrintRoute route = [](int InvNo, const InvoiceHeaderTexts &header) { PrintInvoice(InvNo, header); };
    return route;
}

// The property of a name caption that holds the key it names.
const char *const NamedKey = "namedKey";

const QString TableBookedText = QStringLiteral("The selected table is already booked. Try another table please.");
const QString QtNoUsedText = QStringLiteral("The inserted QTNo is already used. Try another Number please.");

// Line grid columns: running number, SNO, Code, Name, Qty, Rate, Cost, Total, Edt.
const int LineWidths[] = {0, 640, 740, 6175, 540, 705, 0, 825, 0};

const QString SearchQuery = QStringLiteral(
    "SELECT MenuItem.SNO, MenuItem.MCode AS \"Code\", MenuItem.MName AS \"Item Name\","
    " MenuItem.SPrice AS \"Rate\", MenuItem.Cost, MCategory.CategName AS \"Category\""
    " FROM MenuItem INNER JOIN MCategory ON MenuItem.CTID = MCategory.CTID"
    " LEFT OUTER JOIN SCategory ON MenuItem.StockID = SCategory.CTID"
    " WHERE MCode=? OR MName LIKE ?%1 ORDER BY MenuItem.SNO");

bool isEnter(const QKeyEvent *k)
{
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

void emptyGrid(FlexGrid *g)
{
    g->setContents(QStringList(), {});
}

void setWidths(FlexGrid *g, const int *widths, int count)
{
    for (int c = 0; c < count && c < g->Cols(); ++c)
        g->setColWidth(c, widths[c]);
    if (g->Cols() > 3)
        g->setColAlignment(3, FlexGrid::Align::Left);
}

// The product as plain text; empty when it cannot be represented.
QString productText(const QString &a, const QString &b)
{
    try {
        return (ReadNumber(a) * ReadNumber(b)).toString();
    } catch (const std::overflow_error &) {
        return QString();
    }
}

// Runs one step of the order-type lookup, whose errors are ignored.
void ignoringErrors(const std::function<void()> &step)
{
    try {
        step();
    } catch (const std::exception &) {
    }
}

// The menu item with exactly that code, when there is one (codes are unique).
std::optional<MenuItemRow> itemByCode(const QString &code)
{
    RecordSet rs = Conn.query(QStringLiteral("SELECT MName, SPrice, Cost FROM MenuItem WHERE MCode=?"), {code});
    if (!rs.next())
        return std::nullopt;
    MenuItemRow item{rs.value(0).toText(), rs.value(1).toText(), rs.value(2).toText()};
    if (rs.next())
        return std::nullopt;
    return item;
}

} // namespace

// ------------------------------------------------------------ creation --

frmInv::frmInv(std::unique_ptr<CopyLock> held)
    : QWidget(nullptr),
      m_held(std::move(held)),
      m_staging(Conn, SystemInfo::ComputerName()),
      m_book(Conn, m_staging)
{
    setObjectName(QStringLiteral("frmInv"));
    setWindowTitle(QStringLiteral("Sale Invoice"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowState(Qt::WindowMaximized);
    SetBackColor(this);

    BuildControls();
    act([this] { Form_Load(); });
}

frmInv::~frmInv() = default;

std::unique_ptr<CopyLock> frmInv::WorkstationLock()
{
    // The staged lines are this workstation's: of the database reached (its
    // schema too, on a server) and of this computer's name.
    QString what = QStringLiteral("sale invoice window|") + Conn.description();
    if (Conn.engine() == Engine::PostgreSQL)
        what += QLatin1Char('|') + Conn.lookup(QStringLiteral("SELECT current_schema()")).toText();
    return std::make_unique<CopyLock>(what + QLatin1Char('|') + SystemInfo::ComputerName());
}

frmInv *frmInv::Instance()
{
    if (!Current()) {
        // Another copy of the program under this computer's name would share
        // this window's staged lines, and empty them at its next reset.
        std::unique_ptr<CopyLock> held = WorkstationLock();
        if (!held->tryHold()) {
            Msg::inform(QStringLiteral("The sale invoice window of this workstation (%1) is open in another copy of "
                                       "the program on this computer. Both would share the lines of one invoice: "
                                       "take the orders there, or close the window there and open it here again.")
                            .arg(SystemInfo::ComputerName()),
                        QStringLiteral("Sale Invoice"), Msg::Icon::Exclamation, nullptr);
            return nullptr;
        }
        auto *w = new frmInv(std::move(held));
        // A child of the main window shows as soon as it is created.
        WindowHost::showChild(w);
    }
    return Current();
}

void frmInv::Open()
{
    if (frmInv *w = Instance())
        WindowHost::showChild(w);
}

frmInv::PrintRoute frmInv::setPrintRoute(PrintRoute route)
{
    PrintRoute old = printRoute();
    printRoute() = route ? std::move(route)
                         : PrintRoute([](int InvNo, const InvoiceHeaderTexts &header) { PrintInvoice(InvNo, header); });
    return old;
}

void frmInv::act(const std::function<void()> &action)
{
    RunAction(this, action);
}

void frmInv::EditInvoice(int InvNo)
{
    act([this, InvNo] { editInvoice(InvNo); });
}

void frmInv::ClearF12()
{
    act([this] { WanButton24_Click(); });
}

void frmInv::ClearAll()
{
    act([this] { clearAll(); });
}

// ------------------------------------------------------- keys and focus --

bool frmInv::eventFilter(QObject *watched, QEvent *event)
{
    QLineEdit *const headerBoxes[] = {Text1, Text9, Text3, Text4, Text2, Text5};
    const auto isHeader = [&](QObject *o) { return std::find(std::begin(headerBoxes), std::end(headerBoxes), o) != std::end(headerBoxes); };

    switch (event->type()) {
    case QEvent::FocusIn: {
        if (FocusFromAnotherWindow(event))
            break;
        if (isHeader(watched)) {
            SetHeaderColour(static_cast<QLineEdit *>(watched), FocusYellow);
        } else if (watched == Text8) {
            setBase(Text8, White);
            QTimer::singleShot(0, Text8, [this] { Text8->selectAll(); });
        } else if (watched == Text10 || watched == txtCode || watched == txtQty) {
            auto *box = static_cast<QLineEdit *>(watched);
            box->selectAll();
            // A mouse click places the cursor once the focus came.
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
        break;
    }
    case QEvent::FocusOut: {
        if (FocusFromAnotherWindow(event))
            break;
        if (isHeader(watched))
            SetHeaderColour(static_cast<QLineEdit *>(watched), White);
        if (watched == Text9)
            act([this] { Text9_LostFocus(); });
        else if (watched == Text5)
            act([this] { Text5_LostFocus(); });
        if (watched == Text8)
            setBase(Text8, Grey);
        if (watched == Text8 || watched == Text10) {
            auto *box = static_cast<QLineEdit *>(watched);
            act([this, box] { ShowTypedAmount(box); });
        } else if (watched == Combo4) {
            act([this] { NameShift(); });
        } else if (watched == MSS)
            act([this] { MSS_LostFocus(); });
        break;
    }
    case QEvent::KeyPress: {
        const auto *k = static_cast<QKeyEvent *>(event);
        const int key = k->key();
        // The keyboard ring of the header and the entry row: where Left,
        // Right and Enter lead, what Enter runs, and whether F8 goes to the
        // held orders.
        struct Route {
            QObject *box;
            QWidget *left, *right, *enterTo;
            void (frmInv::*enter)();
            bool f8;
        };
        const Route routes[] = {
            {Text1, txtCode, Text9, Text9, nullptr, false},
            {Text9, Text1, Text3, nullptr, &frmInv::Text9_Enter, true},
            {Text3, Text9, Text4, nullptr, &frmInv::Text3_Enter, true},
            {Text4, Text3, Text2, Text2, nullptr, true},
            {Text2, Text4, Text5, nullptr, &frmInv::Text2_Enter, true},
            {Text5, Text2, txtCode, txtCode, nullptr, true},
            {Text8, nullptr, nullptr, txtCode, nullptr, false},
            {txtCode, nullptr, nullptr, nullptr, &frmInv::txtCode_Enter, true},
            {txtQty, txtCode, nullptr, nullptr, &frmInv::txtQty_Enter, true},
            {List1, nullptr, nullptr, nullptr, &frmInv::List1_Enter, false},
            {List4, nullptr, nullptr, txtCode, nullptr, false},
            {MSS, nullptr, nullptr, nullptr, &frmInv::MSS_Pick, false},
        };
        if (watched == MSS && key == Qt::Key_Escape) {
            act([this] { MSS_Escape(); });
            return true;
        }
        if (watched == MSD && (key == Qt::Key_F8 || key == Qt::Key_Delete)) {
            act([this, key] { MSD_KeyDown(key); });
            return true;
        }
        for (const Route &r : routes) {
            if (r.box != watched)
                continue;
            QWidget *to = nullptr;
            if (isEnter(k) && r.enter) {
                act([this, &r] { (this->*r.enter)(); });
                return true;
            }
            if (isEnter(k))
                to = r.enterTo;
            else if (key == Qt::Key_Left)
                to = r.left;
            else if (key == Qt::Key_Right)
                to = r.right;
            else if (key == Qt::Key_F8 && r.f8)
                to = List4;
            if (to) {
                to->setFocus(Qt::TabFocusReason);
                return true;
            }
            break;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void frmInv::SetHeaderColour(QLineEdit *box, const QColor &colour)
{
    setBase(box, colour);
}

// ------------------------------------------------------------ lifecycle --

void frmInv::Form_Load()
{
    clearAll();
    LoadHeldOrders();
}

void frmInv::clearAll()
{
    const bool reopened = EditMode;
    // Nothing of the previous invoice survives the reset: its stored row,
    // its lines, its order type's tax and discount and its names go first,
    // so that no change handling below computes a figure with them. The
    // staged lines go first: a database that cannot be reached then leaves
    // the window as it was, for the cashier to clear again.
    m_staging.clear();
    m_state.forget();
    EditingLine = false;
    ForgetOrderType();
    LblTB->clear();
    LblWN->clear();
    Text3->setReadOnly(false);
    List1->clear();
    List1->hide();
    emptyGrid(MSS);
    MSS->hide();
    emptyGrid(MSD);
    for (QLineEdit *box : m_textBoxes)
        box->clear();
    CurInvNo = NextID(QStringLiteral("InvM"), QStringLiteral("InvNo"));
    Text1->setText(QString::number(CurInvNo));
    Text6->setText(InvoiceDateText(Clock::today()));
    Text7->setText(TimeText(Clock::timeOfDay()));
    NextSNO = 1;
    txtSNO->setText(QStringLiteral("1"));
    Text8->setText(QStringLiteral("0.00"));
    Text10->setText(QStringLiteral("0.00"));
    if (!reopened)
        Text9_Enter();
    ShowLines();
    txtCode->setEnabled(true);
    txtQty->setEnabled(true);
    LoadTableLists();
    if (!reopened)
        LoadHeldOrders();
    m_takenCode.clear();
    LblLogin->setText(QStringLiteral("[") + CurUserName + QStringLiteral("]"));
    ProposeShift();
    LinesSaved = true;
    EditMode = false;
    WB1->setEnabled(CurRights.Sect2SV);
    WB5->setEnabled(false);
    Text10->setEnabled(CurRights.Sect2Edt);
}

void frmInv::ProposeShift()
{
    // Morning from just after ten until noon, else evening.
    const QTime now = Clock::timeOfDay();
    const bool morning = now > QTime(10, 0, 0) && now < QTime(12, 0, 0);
    Combo4->setText(morning ? QStringLiteral("1    Morning") : QStringLiteral("2    Evening"));
}

bool frmInv::Refuse(const QString &text, const QString &title, QWidget *focus, Msg::Icon icon)
{
    Msg::inform(text, title, icon, this);
    if (focus)
        focus->setFocus();
    return false;
}

bool frmInv::ValidateInvoice()
{
    const int orderType = BoxKey(Text9->text());
    if (Text9->text().trimmed().isEmpty()
        || CountRows(QStringLiteral("Orders"), QStringLiteral("OrdID=?"), {orderType}) == 0)
        return Refuse(QStringLiteral("Select a valid Order Type please."), QStringLiteral("Order Type"), Text9);
    const std::optional<int> own = m_state.storedNo();
    if (orderType == 1) {
        const int table = BoxKey(Text3->text());
        if (table <= 0 || CountRows(QStringLiteral("Tables"), QStringLiteral("TNO=?"), {table}) == 0)
            return Refuse(QStringLiteral("Enter a valid table # Please."), QStringLiteral("Table"), Text3,
                          Msg::Icon::Critical);
        if (m_book.tableBooked(table, own))
            return Refuse(TableBookedText, QStringLiteral("Table"), Text3);
    }
    const QString qt = Text4->text().trimmed();
    if (qt.isEmpty())
        return Refuse(QStringLiteral("Enter a valid QTNo please."), QStringLiteral("QT #"), Text4);
    if (m_book.qtNoUsed(qt, own))
        return Refuse(QtNoUsedText, QStringLiteral("QT#"), Text4);
    if (Text2->text().trimmed().isEmpty()
        || CountRows(QStringLiteral("Waiters"), QStringLiteral("WID=?"), {BoxKey(Text2->text())}) == 0)
        return Refuse(QStringLiteral("Select a valud waiter please."), QStringLiteral("Waiter"), Text2);
    if (Text5->text().trimmed().isEmpty())
        Text5->setText(QStringLiteral("0"));
    return true;
}

void frmInv::WB1_Click()
{
    // A typed amount shows as it counts and is stored.
    ShowTypedAmount(Text8);
    ShowTypedAmount(Text10);
    // Nothing waits to be stored: a new invoice without lines, or an invoice
    // stored as it is shown.
    if (!Dirty())
        return;
    const std::optional<InvoiceRow> &stored = m_state.stored();
    // A stored invoice keeps at least one line: one without any would hold
    // its table as an open order of nothing that no window could reopen.
    if (stored && ShownLines().empty()) {
        Refuse(QStringLiteral("Invoice %1 has no lines left, and an invoice without lines is not saved. To drop this "
                              "order, cancel it in the invoice log (Inv View); to keep it, add a line.")
                   .arg(stored->invNo),
               QStringLiteral("Save"), txtCode);
        return;
    }
    if (!Msg::askYesNo(QStringLiteral("Do you want to finalize this invoice?"), QStringLiteral("Save"),
                       Msg::Answer::No, Msg::Icon::Question, this))
        return;
    if (!CheckTypedText(this, {Text4}) || !ValidateInvoice())
        return;
    // The figures stored are the ones the header and the lines make.
    if (!FiguresAreWorkedOut()) {
        Refuse(QStringLiteral("The figures shown are not those of order type %1 and these lines. Press Enter in the "
                              "order type box to work them out again, then save.")
                   .arg(Text9->text().trimmed()),
               QStringLiteral("Save"), Text9);
        return;
    }

    InvoiceBook::Header h;
    static_cast<InvoiceValues &>(h) = ShownInvoice();
    h.date = InvoiceDateFromText(Text6->text());
    const QTime now = Clock::timeOfDay();
    h.time = QTime(now.hour(), now.minute(), now.second());
    h.user = CurUID;

    // A stored invoice is written over only while it is still the row this
    // window holds; its lines are replaced while they are staged here.
    const int stagingNo = stored ? stored->invNo : BoxKey(Text1->text());
    const InvoiceBook::Finalised done = m_book.finalise(stagingNo, stored, h.orderType == 1, h, !LinesSaved);
    switch (done.refusal) {
    case InvoiceBook::Refusal::TableBooked:
        Refuse(TableBookedText, QStringLiteral("Table"), Text3);
        return;
    case InvoiceBook::Refusal::QtNoUsed:
        Refuse(QtNoUsedText, QStringLiteral("QT#"), Text4);
        return;
    case InvoiceBook::Refusal::Moved:
        LoadTableLists();
        LoadHeldOrders();
        Refuse(MovedText(stagingNo) + QStringLiteral(" Nothing was saved."), QStringLiteral("Save"));
        return;
    case InvoiceBook::Refusal::LinesDiffer: {
        // What is staged is what the grid shows from now on, and a line
        // added takes the number after its highest.
        ShowLines();
        int highest = 0;
        for (const InvoiceLine &l : ShownLines())
            highest = std::max(highest, l.sno);
        NextSNO = highest + 1;
        ResetEntryRow();
        Refuse(QStringLiteral("The lines staged for this invoice at this workstation (%1) are no longer the ones that "
                              "were shown here: another copy of the program under this computer's name changed or "
                              "emptied them. Nothing was saved. The lines staged now are shown; add what is missing "
                              "and save again.")
                   .arg(m_staging.workstation()),
               QStringLiteral("Save"), txtCode);
        return;
    }
    case InvoiceBook::Refusal::None:
        break;
    }
    CurInvNo = done.invNo;
    m_state.remember(done.row);
    NameShift();
    Text1->setText(QString::number(CurInvNo));
    WB1->setEnabled(false);
    txtCode->setEnabled(false);
    txtQty->setEnabled(false);
    LinesSaved = true;
    LoadTableLists();
    LoadHeldOrders();
    WB5->setEnabled(true);
}

void frmInv::WB5_Click()
{
    // Only an invoice stored as the window shows it is paid: a new invoice
    // (whose lines, when it has some, are changes not saved yet), or any
    // change not saved yet, is refused.
    if (!m_state.stored() || Dirty()) {
        Refuse(QStringLiteral("This invoice is not saved. Save it and then try to receive the amount."),
               QStringLiteral("NOT Saved"), nullptr, Msg::Icon::Critical);
        return;
    }
    if (!Msg::askYesNo(QStringLiteral("Do you want to save this invoice?"), QStringLiteral("Save"), Msg::Answer::Yes,
                       Msg::Icon::Question, this))
        return;
    const InvoiceRow read = *m_state.stored();
    const Decimal shownDue = ReadNumber(Label16->text());
    const InvoiceBook::Payment payment = m_book.pay(read, shownDue);
    using O = InvoiceBook::PayOutcome;
    // Paid here already (or paid when it was opened): the payment stands as
    // it was recorded.
    const bool paid = payment.outcome == O::Paid
                      || (payment.outcome == O::AlreadyPaid && !read.locked && !read.cancelled);
    if (paid) {
        m_state.paid();
        LinesSaved = true;
    }
    LoadTableLists();
    LoadHeldOrders();
    if (paid)
        return;
    QString said;
    switch (payment.outcome) {
    case O::Cancelled:
        said = read.cancelled ? QStringLiteral("Invoice %1 is cancelled.").arg(read.invNo)
                              : QStringLiteral("Invoice %1 was cancelled at another workstation.").arg(read.invNo);
        break;
    case O::AlreadyPaid:
        said = QStringLiteral("Invoice %1 was paid at another workstation.").arg(read.invNo);
        break;
    case O::AmountDiffers:
        said = QStringLiteral("Invoice %1 was changed at another workstation: its amount due is now %2, not the %3 "
                              "shown here. Open it again to see it as it is stored now.")
                   .arg(read.invNo)
                   .arg(FormatNumber(payment.due, QStringLiteral("0.00")), Label16->text());
        break;
    case O::Changed:
        said = MovedText(read.invNo);
        break;
    default:
        said = QStringLiteral("Invoice %1 as it was opened here is no longer stored: the sale records were cleared, and "
                              "its number may now belong to another invoice.")
                   .arg(read.invNo);
        break;
    }
    Refuse(said + QStringLiteral(" Nothing was received here."), QStringLiteral("Paid"));
}

void frmInv::WanButton24_Click()
{
    if (Dirty()
        && !Msg::askYesNo(QStringLiteral("The Invoice is not saved. Do you want to cancel it?"),
                          QStringLiteral("Cancel"), Msg::Answer::No, Msg::Icon::Question, this))
        return;
    clearAll();
    Text9->setFocus();
}

void frmInv::WanButton2_Click()
{
    if ((!LinesSaved || Dirty())
        && !Msg::askYesNo(QStringLiteral("Current Invoice is not save. Do you want to Close it?"),
                          QStringLiteral("Close"), Msg::Answer::No, Msg::Icon::Question, this))
        return;
    close();
}

void frmInv::WanButton1_Click()
{
    if (Subsystems().InvoiceSummary)
        Subsystems().InvoiceSummary();
}

void frmInv::WB3_Click()
{
    if (Dirty()) {
        Refuse(QStringLiteral("Save the invoice and then try to print."), QStringLiteral("Print"), nullptr,
               Msg::Icon::Critical);
        return;
    }
    // Only an invoice this window finalised or reopened prints, never the
    // forecast number of a new one; it prints with its stored date and time.
    const std::optional<InvoiceRow> &held = m_state.stored();
    if (!held)
        return;
    // It prints while it is stored as the window holds it, with the names of
    // what is stored.
    const std::optional<InvoiceBook::Stored> stored = m_book.read(held->invNo);
    if (!stored || !m_book.isStored(*held)) {
        LoadTableLists();
        LoadHeldOrders();
        Refuse(MovedText(held->invNo) + QStringLiteral(" Nothing was printed."), QStringLiteral("Print"));
        return;
    }
    const InvoiceValues &v = stored->row.values;
    printRoute()(held->invNo,
                 InvoiceWindowHeader(TableCaption(v.table, v.orderType, stored->tableName.toText()),
                                     stored->orderTypeName.toText(), stored->date.toDate(),
                                     TimeText(stored->time.toTime()), ShiftText(v.shift, stored->shiftName.toText())));
}

QString frmInv::MovedText(int invNo)
{
    return QStringLiteral("Invoice %1 was changed at another workstation (paid, cancelled, moved to another table or "
                          "saved again), or the sale records were cleared, after it was opened here. Open it again to "
                          "see it as it is stored now.")
        .arg(invNo);
}

void frmInv::editInvoice(int InvNo)
{
    const std::optional<InvoiceBook::Stored> stored = m_book.read(InvNo);
    if (!stored)
        return;
    EditMode = true;
    clearAll();
    CurInvNo = InvNo;
    Text1->setText(QString::number(CurInvNo));
    Text2->setText(stored->waiter.toText());
    ShowName(LblWN, stored->row.values.waiter, stored->waiterName.toText());
    Text3->setText(stored->table.toText());
    ShowName(LblTB, stored->row.values.table, stored->tableName.toText());
    Text9->setText(stored->orderType.toText());
    LblOrd->setText(stored->orderTypeName.toText());
    Combo4->setText(stored->shift.toText() + QStringLiteral("    ") + stored->shiftName.toText());
    Text4->setText(stored->qtNo.toText());
    Text5->setText(stored->persons.toText());
    Text6->setText(stored->date.kind() == Value::Kind::Date ? InvoiceDateText(stored->date.toDate()) : QString());
    Text7->setText(stored->time.toText());
    Text8->setText(AmountText(stored->serviceCharge.toDecimal()));
    Text10->setText(AmountText(stored->discount.toDecimal()));
    ReadOrderType();
    Label6->setText(QStringLiteral("STS: ( ") + LbSTSR->text() + QStringLiteral(" % )"));

    const InvoiceStaging::Copied copied = m_book.reopen(InvNo, CurRights.Sect2Edt);
    if (copied.lines == 0)
        return;
    // A line added takes the number after the highest one, also when the
    // saved lines left a gap.
    NextSNO = std::max(copied.lines, copied.highestSno) + 1;
    LinesSaved = false;
    EditMode = true;
    txtQty->setEnabled(true);
    ShowLines();
    // The row as read, with its lines as they were staged from it.
    InvoiceRow row = stored->row;
    row.values.lines = ShownLines();
    m_state.remember(row);
    txtSNO->setText(QString::number(NextSNO));
    WB5->setEnabled(true);
    // Figures that differ from the stored ones (a tax rate changed since,
    // say) wait to be saved.
    WB1->setEnabled(Dirty());
}

// --------------------------------------------------------------- header --

void frmInv::MarkChanged()
{
    if (MSD->Rows() > 1)
        WB1->setEnabled(true);
}

void frmInv::ShowName(QLabel *caption, int key, const QString &name)
{
    caption->setText(name);
    caption->setProperty(NamedKey, key);
}

QString frmInv::TableCaption(int table, int orderType, const QString &name)
{
    // Table 0 is no table: named only for a take-away order, as its lookup
    // names it.
    if (table == 0)
        return orderType == 2 ? QStringLiteral("Take Away") : QString();
    return name.toUpper();
}

QString frmInv::ShiftText(int shift, const QString &name)
{
    return QString::number(shift) + QStringLiteral("    ") + name;
}

void frmInv::KeyChanged(QLineEdit *box, QLabel *caption)
{
    // A caption names the number in its box whenever that is a number Save
    // would store, looked up again as the number changes; otherwise none.
    const QString typed = box->text().trimmed();
    const int key = BoxKey(typed);
    if (caption->text().isEmpty() || caption->property(NamedKey) != QVariant(key)) {
        QString name;
        if (HoldsNumber(typed) && UnstorableCharacterAt(typed) < 0) {
            if (box == Text3)
                name = TableCaption(key, BoxKey(Text9->text()),
                                    LookupValue(QStringLiteral("Tables"), QStringLiteral("Tablename"),
                                                QStringLiteral("TNO=?"), {key})
                                        .toText());
            else
                name = LookupValue(QStringLiteral("Waiters"), QStringLiteral("WaiterName"), QStringLiteral("WID=?"),
                                   {key})
                           .toText();
        }
        ShowName(caption, key, name);
    }
    ShowSaveState();
}

void frmInv::NameShift()
{
    // A shift typed as its number alone is named once it is left.
    const QString typed = Combo4->Text().trimmed();
    if (!HoldsNumber(typed) || UnstorableCharacterAt(typed) >= 0)
        return;
    const Value name = LookupValue(QStringLiteral("Shifts"), QStringLiteral("ShiftName"), QStringLiteral("SIT=?"),
                                   {BoxKey(typed)});
    if (!name.isEmpty())
        Combo4->setText(ShiftText(BoxKey(typed), name.toText()));
}

InvoiceValues frmInv::ShownInvoice() const
{
    InvoiceValues v;
    v.waiter = WholeToStore(ReadNumber(Text2->text()), QStringLiteral("The waiter number"));
    v.qtNo = Text4->text().trimmed();
    v.orderType = WholeToStore(ReadNumber(Text9->text()), QStringLiteral("The order type"));
    v.table = WholeToStore(ReadNumber(Text3->text()), QStringLiteral("The table number"));
    v.persons = WholeToStore(ReadNumber(Text5->text()), QStringLiteral("The number of persons"));
    v.shift = WholeToStore(ReadNumber(Combo4->Text().left(3).trimmed()), QStringLiteral("The shift"));
    v.total = ReadNumber(Label9->text());
    v.salesTax = ReadNumber(Label10->text());
    v.serviceCharge = TypedAmount(Text8->text());
    v.discount = TypedAmount(Text10->text());
    v.lines = ShownLines();
    return v;
}

std::vector<InvoiceLine> frmInv::ShownLines() const
{
    std::vector<InvoiceLine> lines;
    for (int r = 1; MSD->Cols() > 7 && r < MSD->Rows(); ++r)
        lines.push_back({BoxKey(MSD->TextMatrix(r, 1)), MSD->TextMatrix(r, 2), MSD->TextMatrix(r, 3),
                         ReadNumber(MSD->TextMatrix(r, 6)), ReadNumber(MSD->TextMatrix(r, 5)),
                         WholeToStore(ReadNumber(MSD->TextMatrix(r, 4)), QStringLiteral("The quantity")),
                         ReadNumber(MSD->TextMatrix(r, 7))});
    return lines;
}

bool frmInv::Dirty() const
{
    // A new invoice waits to be stored once it has a line.
    if (!m_state.stored())
        return MSD->Rows() > 1;
    try {
        return m_state.unsaved(ShownInvoice());
    } catch (const std::exception &) {
        return true; // a box holds what is not stored
    }
}

void frmInv::ShowSaveState()
{
    if (Dirty())
        WB1->setEnabled(true);
}

bool frmInv::ReadOrderType()
{
    RecordSet rs = Conn.query(QStringLiteral("SELECT STS, STSValue, OrderType, Disc FROM Orders WHERE OrdID=?"),
                              {BoxKey(Text9->text())});
    // An order type without a row leaves the previous one's settings.
    if (!rs.next())
        return false;
    const auto number = [](const Value &v) { return v.isNull() ? QStringLiteral("0") : v.toText(); };
    LbSTS->setText(rs.value(0).toBool() ? QStringLiteral("1") : QStringLiteral("0"));
    LbSTSR->setText(number(rs.value(1)));
    LblOrd->setText(rs.value(2).toText());
    LblDisc->setText(number(rs.value(3)));
    m_orderTypeRead = BoxKey(Text9->text());
    return true;
}

void frmInv::ForgetOrderType()
{
    LbSTS->setText(QStringLiteral("0"));
    LbSTSR->setText(QStringLiteral("0"));
    LblDisc->setText(QStringLiteral("0"));
    LblOrd->clear();
    Label6->setText(QStringLiteral("STS: ( 0 % )"));
    m_orderTypeRead.reset();
}

void frmInv::Text9_Enter()
{
    // Errors of the order-type lookup are ignored step by step.
    ignoringErrors([this] {
        if (Text9->text().trimmed().isEmpty())
            Text9->setText(LookupValue(QStringLiteral("Orders"), QStringLiteral("OrdID"),
                                       QStringLiteral("OrdID=(SELECT min(OrdID) FROM Orders)"))
                               .toText());
    });
    ignoringErrors([this] { ReadOrderType(); });
    Label6->setText(QStringLiteral("STS: ( ") + LbSTSR->text() + QStringLiteral(" % )"));
    const int orderType = BoxKey(Text9->text());
    if (orderType == 2) {
        Text3->setText(QStringLiteral("0"));
        ShowName(LblTB, 0, QStringLiteral("Take Away"));
        Text4->setFocus();
    } else {
        Text3->setFocus();
    }
    Text3->setReadOnly(orderType == 2);
    ignoringErrors([this] { CalcTotals(); });
    MarkChanged();
}

void frmInv::Text3_Enter()
{
    if (!CheckTypedText(this, {Text3}))
        return;
    const QString typed = Text3->text().trimmed();
    QString sql = QStringLiteral("SELECT TNO, Tablename FROM Tables WHERE (TNO=? OR Tablename LIKE ?%1)")
                      .arg(LikeEscapeClause());
    // A name typed without a number looks for no table by number: table 0,
    // the take-away table, is found only when 0 is typed.
    const int number = HoldsNumber(typed) ? BoxKey(typed) : -1;
    Params params{number, QStringLiteral("%") + LikeEscaped(typed) + QStringLiteral("%")};
    if (BoxKey(Text9->text()) == 1) {
        // Dine-in: only tables that no other open order holds; the invoice's
        // own table is free for it.
        sql += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM InvM WHERE InvM.TNO=Tables.TNO AND InvM.Locked=?");
        params << true;
        if (const std::optional<int> own = m_state.storedNo()) {
            sql += QStringLiteral(" AND InvM.InvNo<>?");
            params << *own;
        }
        sql += QLatin1Char(')');
    }
    sql += QStringLiteral(" ORDER BY TNO");
    std::vector<std::pair<int, QString>> rows;
    {
        RecordSet rs = Conn.query(sql, params);
        while (rs.next())
            rows.emplace_back(int(rs.value(0).toInt()), rs.value(1).toText());
    }
    TakeLookup(rows, Text3, LblTB, true, Text4, 3);
}

void frmInv::Text2_Enter()
{
    if (!CheckTypedText(this, {Text2}))
        return;
    const QString typed = Text2->text().trimmed();
    std::vector<std::pair<int, QString>> rows;
    {
        RecordSet rs = Conn.query(
            QStringLiteral("SELECT WID, WaiterName FROM Waiters WHERE WID=? OR WaiterName LIKE ?%1 ORDER BY WID")
                .arg(LikeEscapeClause()),
            {BoxKey(Text2->text()), LikeEscaped(typed) + QStringLiteral("%")});
        while (rs.next())
            rows.emplace_back(int(rs.value(0).toInt()), rs.value(1).toText());
    }
    TakeLookup(rows, Text2, LblWN, false, Text5, 2);
}

void frmInv::TakeLookup(const std::vector<std::pair<int, QString>> &rows, QLineEdit *box, QLabel *name,
                        bool capitals, QWidget *next, int mode)
{
    if (rows.size() == 1) {
        box->setText(QString::number(rows[0].first));
        ShowName(name, rows[0].first, capitals ? rows[0].second.toUpper() : rows[0].second);
        next->setFocus();
    } else if (rows.empty()) {
        // Nothing found: the table's caption must not go on naming the
        // previous choice, which the invoice would print.
        if (mode == 3)
            name->clear();
        box->setFocus();
    } else {
        ShowPickList(box, mode, rows);
    }
    MarkChanged();
}

void frmInv::ShowPickList(QLineEdit *under, int mode, const std::vector<std::pair<int, QString>> &rows)
{
    PickMode = mode;
    List1->clear();
    const QPoint at = under->mapTo(this, QPoint(0, under->height()));
    const QWidget *panel = under->parentWidget();
    const int top = panel->mapTo(this, QPoint(0, panel->height())).y() + 22;
    List1->move(std::max(0, std::min(at.x(), width() - List1->width())), top);
    List1->show();
    List1->raise();
    for (const auto &[key, name] : rows) {
        // The key rides along with the item, whatever its length.
        auto *item = new QListWidgetItem(QString::number(key) + QStringLiteral("    ") + name, List1);
        item->setData(Qt::UserRole, key);
    }
    List1->setFocus();
    List1->setCurrentRow(0);
}

void frmInv::List1_Enter()
{
    QListWidgetItem *item = List1->currentItem();
    if (item) {
        const QString entry = item->text();
        const int key = item->data(Qt::UserRole).toInt();
        QLineEdit *box = PickMode == 2 ? Text2 : PickMode == 3 ? Text3 : nullptr;
        QLabel *name = PickMode == 2 ? LblWN : LblTB;
        if (box) {
            box->setText(QString::number(key));
            ShowName(name, key, entry.mid(box->text().size()).trimmed().toUpper());
            (PickMode == 2 ? static_cast<QWidget *>(Text5) : Text4)->setFocus();
        }
    }
    List1->clear();
    List1->hide();
}

void frmInv::Text4_Change()
{
    // A text that cannot be stored is no invoice's number (Save refuses it).
    const QString qt = Text4->text().trimmed();
    const bool used = UnstorableCharacterAt(qt) < 0
                      && CountRows(QStringLiteral("InvM"), QStringLiteral("QTNo=?"), {qt}) > 0;
    SetHeaderColour(Text4, used ? QtUsedRed : QtFreeGreen);
    MarkChanged();
}

void frmInv::Text5_Change()
{
    MarkChanged();
}

void frmInv::Text8_Change()
{
    AmountChanged(Text8, m_goodCharge);
}

void frmInv::Text10_Change()
{
    AmountChanged(Text10, m_goodDiscount);
}

void frmInv::AmountChanged(QLineEdit *box, QString &lastGood)
{
    try {
        CalcTotals();
    } catch (const std::exception &) {
        // The figures always belong to the boxes: the amount that does not
        // add up goes, the one that last did comes back.
        {
            const QSignalBlocker quiet(box);
            box->setText(lastGood);
        }
        CalcTotals();
        throw;
    }
    lastGood = box->text();
    MarkChanged();
}

void frmInv::Text9_Change()
{
    // The order type's name, tax and discount follow the number as it is
    // typed, so the header and the figures always belong together. An order
    // type whose figures would pass what an amount holds puts the box back,
    // with its settings, like an amount box.
    const int typed = BoxKey(Text9->text());
    if (m_orderTypeRead == typed) {
        m_goodOrderType = Text9->text();
        return;
    }
    const QString before[] = {LbSTS->text(), LbSTSR->text(), LblOrd->text(), LblDisc->text(), Label6->text()};
    const std::optional<int> readBefore = m_orderTypeRead;
    bool found = false;
    ignoringErrors([&] { found = ReadOrderType(); });
    if (!found) {
        // No such order type: the settings stay, and no name is shown for it.
        LblOrd->clear();
        ShowSaveState();
        return;
    }
    Label6->setText(QStringLiteral("STS: ( ") + LbSTSR->text() + QStringLiteral(" % )"));
    try {
        CalcTotals();
    } catch (const std::exception &) {
        {
            const QSignalBlocker quiet(Text9);
            Text9->setText(m_goodOrderType);
        }
        QLabel *const settings[] = {LbSTS, LbSTSR, LblOrd, LblDisc, Label6};
        for (int i = 0; i < int(std::size(settings)); ++i)
            settings[i]->setText(before[i]);
        m_orderTypeRead = readBefore;
        // The box was emptied on the way: the name of the order type it
        // shows again comes back with it.
        if (m_orderTypeRead == BoxKey(m_goodOrderType))
            ignoringErrors([this] { ReadOrderType(); });
        CalcTotals();
        throw;
    }
    m_goodOrderType = Text9->text();
    MarkChanged();
}

void frmInv::Text9_LostFocus()
{
    CalcTotals();
}

bool frmInv::FiguresAreWorkedOut() const
{
    if (!m_orderTypeRead || *m_orderTypeRead != BoxKey(Text9->text()))
        return false;
    const TotalsFigures f = ComputeTotals(ShownTotalsInput());
    return Label9->text() == f.invoiceTotal && Label10->text() == f.salesTax && Label12->text() == f.netTotal
           && Label16->text() == f.amountDue && (!f.discountComputed || Text10->text() == f.discount);
}

void frmInv::ShowTypedAmount(QLineEdit *box)
{
    // A typed amount with more places than an amount keeps shows as it
    // counts: rounded to what is stored.
    const QString typed = box->text();
    Decimal counted;
    try {
        counted = TypedAmount(typed);
    } catch (const std::exception &) {
        return; // not an amount: its own check says so
    }
    if (counted != ReadNumber(typed))
        box->setText(AmountText(counted));
}

void frmInv::Text5_LostFocus()
{
    if (Text5->text().trimmed().isEmpty())
        Text5->setText(QStringLiteral("0"));
}

void frmInv::Timer1_Timer()
{
    if (!EditMode)
        Text7->setText(TimeText(Clock::timeOfDay()));
}

// ---------------------------------------------------------------- lines --

InvoiceStaging::Table frmInv::StagingTable() const
{
    return EditMode ? InvoiceStaging::Table::Reopened : InvoiceStaging::Table::New;
}

bool frmInv::IsDuplicateItem(const QString &Code)
{
    if (EditMode)
        return false;
    if (m_staging.countCode(Code) == 0)
        return false;
    Refuse(QStringLiteral("Selected Item is already entered."), QStringLiteral("Duplicate"), nullptr,
           Msg::Icon::Critical);
    return true;
}

void frmInv::txtCode_Enter()
{
    if (!CheckTypedText(this, {txtCode}))
        return;
    const QString code = txtCode->text().trimmed();
    // The item with exactly that code (codes are unique): read at once.
    if (const std::optional<MenuItemRow> item = itemByCode(code)) {
        if (!EditingLine && IsDuplicateItem(code))
            return;
        TakeItem(code, *item);
        txtQty->setEnabled(true);
        if (!EditingLine)
            txtQty->setText(QStringLiteral("0"));
        txtTotal->setText(productText(txtQty->text(), txtRate->text()));
        txtQty->setFocus();
        return;
    }
    const Params search{code, LikeEscaped(code) + QStringLiteral("%")};
    if (CountRows(QStringLiteral("MenuItem"), QStringLiteral("MCode=? OR MName LIKE ?") + LikeEscapeClause(), search)
        == 0) {
        emptyGrid(MSS);
        MSS->hide();
        return;
    }
    FillGrid(SearchQuery.arg(LikeEscapeClause()), *MSS, search);
    setWidths(MSS, SearchWidths, int(std::size(SearchWidths)));
    WholeText::fitRows(*MSS);
    PlaceFloatingLists();
    MSS->show();
    MSS->raise();
    MSS->setFocus();
}

void frmInv::TakeItem(const QString &code, const MenuItemRow &item)
{
    txtName->setText(item.name.toUpper());
    txtRate->setText(item.rate);
    txtCost->setText(item.cost);
    txtTotal->setText(productText(txtQty->text(), txtRate->text()));
    m_takenCode = code;
}

void frmInv::txtCode_Change()
{
    const QString code = txtCode->text().trimmed();
    // Another code than the taken item's: its name and rates no longer
    // belong to what the box shows.
    if (!m_takenCode.isEmpty() && code.compare(m_takenCode, Qt::CaseInsensitive) != 0) {
        m_takenCode.clear();
        for (QLineEdit *b : {txtName, txtRate, txtCost, txtTotal})
            b->clear();
    }
    if (UnstorableCharacterAt(code) >= 0
        || CountRows(QStringLiteral("MenuItem"), QStringLiteral("MCode=? OR MName LIKE ?") + LikeEscapeClause(),
                     {code, LikeEscaped(code) + QStringLiteral("%")})
               == 0) {
        emptyGrid(MSS);
        MSS->hide();
    }
}

void frmInv::MSS_Pick()
{
    const int row = MSS->Row();
    if (row < 1 || MSS->Cols() < 6)
        return;
    const QString code = MSS->TextMatrix(row, 2);
    if (IsDuplicateItem(code)) {
        MSS->setFocus();
        return;
    }
    const QString name = MSS->TextMatrix(row, 3), rate = MSS->TextMatrix(row, 4), cost = MSS->TextMatrix(row, 5);
    txtCode->setText(code);
    txtName->setText(name.toUpper());
    txtRate->setText(rate);
    txtCost->setText(cost);
    txtTotal->setText(productText(txtQty->text(), txtRate->text()));
    m_takenCode = code;
    emptyGrid(MSS);
    txtQty->setEnabled(true);
    txtQty->setFocus();
    MSS->hide();
    if (!EditingLine)
        txtQty->setText(QStringLiteral("1"));
}

void frmInv::MSS_Escape()
{
    emptyGrid(MSS);
    txtCode->setFocus();
    MSS->hide();
}

void frmInv::MSS_LostFocus()
{
    emptyGrid(MSS);
    MSS->hide();
}

void frmInv::txtQty_Change()
{
    txtTotal->setText(productText(txtQty->text(), txtRate->text()));
}

void frmInv::txtQty_Enter()
{
    if (!CheckTypedText(this, {txtCode}))
        return;
    const QString code = txtCode->text().trimmed();
    if (!EditingLine && IsDuplicateItem(code)) {
        txtCode->setFocus();
        return;
    }
    // The line is always the item whose code the box shows: a code typed
    // without Enter after another item was taken is looked up again.
    bool known = false;
    if (m_takenCode.compare(code, Qt::CaseInsensitive) == 0) {
        known = CountRows(QStringLiteral("MenuItem"), QStringLiteral("MCode=?"), {code}) > 0;
    } else if (const std::optional<MenuItemRow> item = itemByCode(code)) {
        TakeItem(code, *item);
        known = true;
    }
    if (!known) {
        txtCode->setFocus();
        return;
    }
    if (txtQty->text().trimmed().isEmpty() || ReadNumber(txtQty->text()).isZero()) {
        Refuse(QStringLiteral("Enter Quantity please."), QStringLiteral("Qty?"), txtQty);
        return;
    }
    try {
        SaveLine();
    } catch (const std::range_error &e) {
        // A quantity or an amount beyond what the invoice can hold.
        Refuse(QString::fromUtf8(e.what()), QStringLiteral("Qty?"), txtQty);
    }
}

void frmInv::SaveLine()
{
    InvoiceStaging::Line line;
    line.invNo = BoxKey(Text1->text());
    line.sno = BoxKey(txtSNO->text());
    line.code = txtCode->text().trimmed();
    line.name = txtName->text().trimmed();
    line.cost = AmountToStore(ReadNumber(txtCost->text()), QStringLiteral("The cost price"));
    line.rate = AmountToStore(ReadNumber(txtRate->text()), QStringLiteral("The sale rate"));
    line.qty = WholeToStore(ReadNumber(txtQty->text()), QStringLiteral("The quantity"));
    try {
        line.total = line.rate * Decimal(line.qty);
    } catch (const std::overflow_error &) {
        throw std::range_error("The line total is too large to be stored. Lower the quantity, please.");
    }
    AmountToStore(line.total, QStringLiteral("The line total"));

    // The invoice must still add up with this line.
    TotalsInput trial;
    bool replaced = false;
    for (int r = 1; MSD->Cols() > 7 && r < MSD->Rows(); ++r) {
        if (EditingLine && BoxKey(MSD->TextMatrix(r, 1)) == line.sno) {
            trial.lines.push_back({QString::number(line.qty), line.total.toString()});
            replaced = true;
        } else {
            trial.lines.push_back({MSD->TextMatrix(r, 4), MSD->TextMatrix(r, 7)});
        }
    }
    if (!replaced)
        trial.lines.push_back({QString::number(line.qty), line.total.toString()});
    ComputeTotals(trial);

    if (!EditingLine) {
        m_staging.insert(StagingTable(), line);
        ++NextSNO;
    } else {
        m_staging.update(StagingTable(), line);
    }
    ResetEntryRow();
    txtCode->setFocus();
    ShowLines();
    LinesSaved = false;
    WB1->setEnabled(true);
}

void frmInv::ResetEntryRow()
{
    EditingLine = false;
    txtSNO->setText(QString::number(NextSNO));
    for (QLineEdit *b : {txtCode, txtName, txtRate, txtCost, txtTotal})
        b->clear();
    txtQty->setText(QStringLiteral("0"));
}

void frmInv::ShowLines()
{
    const int invNo = EditMode ? CurInvNo : BoxKey(Text1->text());
    const InvoiceStaging::Query q = m_staging.linesQuery(StagingTable(), invNo);
    FillGrid(q.sql, *MSD, q.params);
    setWidths(MSD, LineWidths, int(std::size(LineWidths)));
    WholeText::fitRows(*MSD);
    CalcTotals();
}

TotalsInput frmInv::ShownTotalsInput() const
{
    TotalsInput in;
    if (MSD->Cols() > 7)
        for (int r = 1; r < MSD->Rows(); ++r)
            in.lines.push_back({MSD->TextMatrix(r, 4), MSD->TextMatrix(r, 7)});
    in.salesTaxApplies = LbSTS->text();
    in.salesTaxPercent = LbSTSR->text();
    in.discountPercent = LblDisc->text();
    in.serviceCharge = Text8->text();
    in.discount = Text10->text();
    return in;
}

void frmInv::CalcTotals()
{
    const TotalsFigures f = ComputeTotals(ShownTotalsInput());
    Label9->setText(f.invoiceTotal);
    Label10->setText(f.salesTax);
    Label12->setText(f.netTotal);
    // Writing the text the box already holds is no change.
    if (f.discountComputed && Text10->text() != f.discount)
        Text10->setText(f.discount);
    Label16->setText(f.amountDue);
    Label14->setText(f.statusTotal);
    Label13->setText(f.statusCount);
    ShowSaveState();
}

bool frmInv::LineLocked() const
{
    const int row = MSD->Row();
    return !CurRights.Sect2Edt && row >= 1 && MSD->Cols() > 8 && MSD->TextMatrix(row, 8) == QLatin1String("False");
}

void frmInv::MSD_DblClick()
{
    if (LinesSaved || LineLocked())
        return;
    const int row = MSD->Row();
    if (row < 1 || MSD->Cols() < 8)
        return;
    txtSNO->setText(MSD->TextMatrix(row, 1));
    txtCode->setText(MSD->TextMatrix(row, 2));
    txtName->setText(MSD->TextMatrix(row, 3));
    txtQty->setText(MSD->TextMatrix(row, 4));
    txtRate->setText(MSD->TextMatrix(row, 5));
    txtCost->setText(MSD->TextMatrix(row, 6));
    txtTotal->setText(MSD->TextMatrix(row, 7));
    m_takenCode = txtCode->text().trimmed();
    txtCode->setFocus();
    EditingLine = true;
    WB1->setEnabled(true);
}

void frmInv::MSD_KeyDown(int key)
{
    if (LinesSaved || LineLocked())
        return;
    if (key == Qt::Key_F8) {
        List4->setFocus();
        return;
    }
    if (key != Qt::Key_Delete)
        return;
    const int row = MSD->Row();
    if (row < 1)
        return;
    if (!Msg::askYesNo(QStringLiteral("Do you want to delete this item?"), QStringLiteral("Delete"), Msg::Answer::No,
                       Msg::Icon::Question, this))
        return;
    m_staging.remove(StagingTable(), BoxKey(Text1->text()), BoxKey(MSD->TextMatrix(row, 1)));
    // The lines are numbered anew: a line being changed would be written
    // under a number that now stands for another line, so the change ends.
    if (EditingLine)
        ResetEntryRow();
    ShowLines();
    WB1->setEnabled(true);
}

// ------------------------------------------- tables, held orders, swap --

void frmInv::LoadTableLists()
{
    List2->clear();
    List3->clear();
    {
        RecordSet rs = Conn.query(QStringLiteral("SELECT TNO FROM Tables WHERE TNO<>? ORDER BY TNO"), {0});
        while (rs.next())
            List3->addItem(rs.value(0).toText());
    }
    for (int table : m_book.occupiedTables())
        List2->addItem(QString::number(table));
}

void frmInv::LoadHeldOrders()
{
    const QSignalBlocker quiet(List4);
    List4->clear();
    const auto orders = m_book.heldOrders(Check1->isChecked() ? std::nullopt : std::optional<QDate>(Clock::today()));
    const QString gap(20, QLatin1Char(' '));
    for (const auto &[table, invNo] : orders) {
        // The number rides along with the item; the text keeps it at its end.
        auto *item = new QListWidgetItem(QString::number(table) + gap + QString::number(invNo), List4);
        item->setData(Qt::UserRole, invNo);
    }
    // No entry is chosen until the cashier chooses one, also when the list
    // gets the focus.
    List4->setCurrentIndex(QModelIndex());
}

void frmInv::Check1_Click()
{
    LoadHeldOrders();
}

void frmInv::List4_Click()
{
    QListWidgetItem *item = List4->currentItem();
    if (!item)
        return;
    editInvoice(item->data(Qt::UserRole).toInt());
}

void frmInv::WB2_Click()
{
    // Both lists need a chosen table before anything is asked.
    if (List2->selectedItems().isEmpty() || List3->selectedItems().isEmpty())
        return;
    const int from = BoxKey(List2->selectedItems().first()->text());
    const int to = BoxKey(List3->selectedItems().first()->text());
    if (from == to)
        return;
    if (!Msg::askYesNo(QStringLiteral("Do you want to swap these tables?"), QStringLiteral("Swap"), Msg::Answer::Yes,
                       Msg::Icon::Question, this))
        return;
    const InvoiceBook::Swapped swapped = m_book.swap(from, to);
    if (!swapped.moved) {
        LoadTableLists();
        if (!EditMode)
            LoadHeldOrders();
        Refuse(QStringLiteral("Table %1 holds no open order any more: the table lists have changed at another "
                              "workstation. They are shown anew; nothing was moved.")
                   .arg(from),
               QStringLiteral("Swap"), nullptr, Msg::Icon::Information);
        return;
    }
    // The invoice on screen follows its order to its new table, when the
    // swap moved it.
    const std::optional<int> own = m_state.storedNo();
    if (const std::optional<int> table = own ? swapped.tableOf(*own, from, to) : std::nullopt) {
        const bool boxFollows = BoxKey(Text3->text()) == m_state.stored()->values.table;
        m_state.movedTo(*table);
        if (boxFollows)
            Text3->setText(QString::number(*table));
    }
    LoadTableLists();
    if (!EditMode)
        LoadHeldOrders();
}

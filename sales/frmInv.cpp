#include "frmInv.h"

#include "Clock.h"
#include "ComboBox.h"
#include "EntryBox.h"
#include "FlexGrid.h"
#include "FormLook.h"
#include "InvoicePictures.h"
#include "InvoiceTotals.h"
#include "MessageBox.h"
#include "ModUserRight.h"
#include "NameLabel.h"
#include "Module1.h"
#include "NumberText.h"
#include "ReportLayout.h"
#include "SalesControls.h"
#include "SalesValues.h"
#include "SystemInfo.h"
#include "WindowAction.h"
#include "WindowHost.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

frmInv::PrintRoute &printRoute()
{
    static frmInv::PrintRoute route = [](int InvNo, const InvoiceHeaderTexts &header) { PrintInvoice(InvNo, header); };
    return route;
}

// Colours of the header boxes.
const QColor FocusYellow(255, 255, 128);
const QColor White(255, 255, 255);
const QColor Grey(192, 192, 192);
const QColor QtUsedRed(255, 192, 192);
const QColor QtFreeGreen(192, 255, 192);
const QColor PickYellow(255, 255, 192);
const QColor HeldGreen(192, 255, 192);

constexpr int TwipsPerPixel = 15;
int px(int twips) { return (twips + TwipsPerPixel / 2) / TwipsPerPixel; }

// The property of a name caption that holds the key it names.
const char *const NamedKey = "namedKey";

const QString TableBookedText = QStringLiteral("The selected table is already booked. Try another table please.");
const QString QtNoUsedText = QStringLiteral("The inserted QTNo is already used. Try another Number please.");

const QString LineHeading = QStringLiteral(
    "SNO   CODE      ITEM DESCRIPTION                                                    QTY      SALE RATE"
    "              TOTAL");

// Line grid columns: running number, SNO, Code, Name, Qty, Rate, Cost, Total, Edt.
const int LineWidths[] = {0, 640, 740, 6175, 540, 705, 0, 825, 0};
// Search grid columns: running number, SNO, Code, Item Name, Rate, Cost, Category.
const int SearchWidths[] = {0, 600, 890, 4230, 840, 0, 1820};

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

// Events whose focus change comes from another window (a message box, a
// popup) are no focus change inside this window.
bool windowFocusChange(const QEvent *e)
{
    const auto reason = static_cast<const QFocusEvent *>(e)->reason();
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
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

QPushButton *commandButton(QWidget *parent, const QString &name, const QString &caption, const QIcon &picture)
{
    return CommandButton(parent, name, caption, picture, 22, 34);
}

QLabel *label(QWidget *parent, const QString &name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

// A label for a stored name: whole (smaller, or on more lines) or its
// beginning ending in "…".
QLabel *nameLabel(QWidget *parent, const QString &name, int lines = 1)
{
    auto *l = new NameLabel(parent);
    l->setObjectName(name);
    l->setLines(lines);
    return l;
}

} // namespace

// ------------------------------------------------------------ creation --

frmInv::frmInv()
    : QWidget(nullptr),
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

frmInv *frmInv::Instance()
{
    if (!Current()) {
        auto *w = new frmInv;
        // A child of the main window shows as soon as it is created.
        WindowHost::showChild(w);
    }
    return Current();
}

void frmInv::Open()
{
    frmInv *w = Instance();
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

// ------------------------------------------------------------ controls --

namespace {

// A white panel with rounded corners behind a header box or the totals.
class RoundPanel : public QWidget {
public:
    explicit RoundPanel(QWidget *parent, const QColor &fill = Qt::white, int radius = 9)
        : QWidget(parent), m_fill(fill), m_radius(radius) {}
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(120, 160, 175), 1.2));
        p.setBrush(m_fill);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), m_radius, m_radius);
    }
private:
    QColor m_fill;
    int m_radius;
};

QLineEdit *lineBox(QWidget *parent, const QString &name, int maxLength = 0)
{
    auto *b = new QLineEdit(parent);
    b->setObjectName(name);
    if (maxLength > 0)
        LimitLength(b, maxLength);
    ShowBeginning(b);
    return b;
}

void setBase(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

// A value label of the totals panel: a sunken white box, right-aligned.
QLabel *valueLabel(QWidget *parent, const QString &name)
{
    auto *l = label(parent, name, QStringLiteral("0.00"));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::white);
    l->setPalette(p);
    l->setMinimumWidth(130);
    l->setMinimumHeight(24);
    l->setContentsMargins(4, 0, 6, 0);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 1);
    l->setFont(f);
    return l;
}

} // namespace

void frmInv::BuildControls()
{
    QFont bold = font();
    bold.setBold(true);
    QFont headerBoxFont = bold;
    headerBoxFont.setPointSizeF(font().pointSizeF() + 2);

    // -- banner with the title
    imgBanner = label(this, QStringLiteral("imgBanner"), QString());
    imgBanner->setFixedHeight(50);
    imgBanner->setScaledContents(true);
    lblTitle = label(imgBanner, QStringLiteral("lblTitle"), QStringLiteral("SALE INVOICE"));
    QFont titleFont = bold;
    titleFont.setPointSizeF(20);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    lblTitle->setFont(titleFont);
    lblTitle->setAlignment(Qt::AlignCenter);
    QPalette titlePalette = lblTitle->palette();
    titlePalette.setColor(QPalette::WindowText, QColor(255, 244, 222));
    lblTitle->setPalette(titlePalette);
    auto *bannerLayout = new QHBoxLayout(imgBanner);
    bannerLayout->setContentsMargins(0, 0, 0, 0);
    bannerLayout->addWidget(lblTitle);

    // -- header boxes
    Text1 = BarcodeBox(this, QStringLiteral("Text1"));
    Text9 = lineBox(this, QStringLiteral("Text9"), 9);
    Text3 = lineBox(this, QStringLiteral("Text3"), 50);
    Text4 = lineBox(this, QStringLiteral("Text4"), 50);
    Text2 = lineBox(this, QStringLiteral("Text2"), 50);
    Text5 = lineBox(this, QStringLiteral("Text5"), 4);
    LblOrd = nameLabel(this, QStringLiteral("LblOrd"), 2);
    LblTB = nameLabel(this, QStringLiteral("LblTB"), 2);
    LblWN = nameLabel(this, QStringLiteral("LblWN"), 2);

    // Captions over the boxes' panels, names under them, each in its row.
    auto *headerGrid = new QGridLayout;
    headerGrid->setHorizontalSpacing(8);
    headerGrid->setVerticalSpacing(2);
    int headerColumn = 0;
    const auto headerPanel = [&](const QString &caption, QLineEdit *box, int width, QLabel *name) {
        auto *cap = label(this, QStringLiteral("cap") + box->objectName(), caption);
        cap->setFont(bold);
        cap->setAlignment(Qt::AlignCenter);
        auto *panel = new RoundPanel(this);
        auto *inPanel = new QHBoxLayout(panel);
        inPanel->setContentsMargins(6, 3, 6, 3);
        box->setParent(panel);
        box->setFrame(false);
        box->setAlignment(Qt::AlignCenter);
        box->setFont(headerBoxFont);
        box->setFixedWidth(width);
        inPanel->addWidget(box);
        headerGrid->addWidget(cap, 0, headerColumn);
        headerGrid->addWidget(panel, 1, headerColumn);
        if (name) {
            name->setAlignment(Qt::AlignCenter);
            name->setFont(bold);
            name->setFixedWidth(width + 24);
            headerGrid->addWidget(name, 2, headerColumn, Qt::AlignHCenter);
        }
        ++headerColumn;
    };
    headerPanel(QStringLiteral("SNO"), Text1, 110, nullptr);
    headerPanel(QStringLiteral("Order"), Text9, 60, LblOrd);
    headerPanel(QStringLiteral("Table"), Text3, 90, LblTB);
    headerPanel(QStringLiteral("QT#"), Text4, 90, nullptr);
    headerPanel(QStringLiteral("Waiter"), Text2, 90, LblWN);
    headerPanel(QStringLiteral("Persons"), Text5, 60, nullptr);

    Text6 = lineBox(this, QStringLiteral("Text6"));
    Text7 = lineBox(this, QStringLiteral("Text7"));
    Text6->setReadOnly(true);
    Text7->setReadOnly(true);
    Text6->setMinimumWidth(QFontMetrics(Text6->font()).horizontalAdvance(QStringLiteral("00 - Sep - 0000")) + 16);
    Text7->setMinimumWidth(QFontMetrics(Text7->font()).horizontalAdvance(QStringLiteral("00:00:00 PM")) + 16);
    Combo4 = new ComboBox(this);
    Combo4->setObjectName(QStringLiteral("Combo4"));
    Combo4->setEditable(true);
    Combo4->setInsertPolicy(QComboBox::NoInsert);
    Combo4->setMinimumWidth(QFontMetrics(Combo4->font()).horizontalAdvance(QStringLiteral("2    Evening")) + 40);
    LblLogin = nameLabel(this, QStringLiteral("LblLogin"));
    LblLogin->setFont(bold);
    auto *when = new QGridLayout;
    when->setHorizontalSpacing(6);
    when->setVerticalSpacing(3);
    when->addWidget(label(this, QStringLiteral("capText6"), QStringLiteral("Date:")), 0, 0, Qt::AlignRight);
    when->addWidget(Text6, 0, 1);
    when->addWidget(label(this, QStringLiteral("capText7"), QStringLiteral("Time:")), 1, 0, Qt::AlignRight);
    when->addWidget(Text7, 1, 1);
    when->addWidget(label(this, QStringLiteral("capCombo4"), QStringLiteral("Shift:")), 2, 0, Qt::AlignRight);
    when->addWidget(Combo4, 2, 1);
    when->addWidget(LblLogin, 0, 2, Qt::AlignLeft | Qt::AlignTop);
    when->setColumnStretch(2, 1);
    auto *headerRow = new QHBoxLayout;
    headerRow->setSpacing(8);
    headerRow->addLayout(headerGrid);
    headerRow->addSpacing(12);
    headerRow->addLayout(when, 1);

    // The order type's settings for the totals, never shown.
    LbSTS = label(this, QStringLiteral("LbSTS"), QStringLiteral("0"));
    LbSTSR = label(this, QStringLiteral("LbSTSR"), QStringLiteral("0"));
    LblDisc = label(this, QStringLiteral("LblDisc"), QStringLiteral("0"));
    for (QLabel *hidden : {LbSTS, LbSTSR, LblDisc})
        hidden->hide();

    // -- the entry row under its heading strip
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Label3 = label(Frame1, QStringLiteral("Label3"), LineHeading);
    Label3->setFont(bold);
    Label3->setAutoFillBackground(true);
    QPalette strip = Label3->palette();
    strip.setColor(QPalette::Window, QColor(38, 50, 72));
    strip.setColor(QPalette::WindowText, Qt::white);
    Label3->setPalette(strip);
    txtSNO = lineBox(Frame1, QStringLiteral("txtSNO"));
    txtCode = lineBox(Frame1, QStringLiteral("txtCode"), 50);
    txtName = lineBox(Frame1, QStringLiteral("txtName"));
    txtQty = lineBox(Frame1, QStringLiteral("txtQty"), 9);
    txtRate = lineBox(Frame1, QStringLiteral("txtRate"));
    txtTotal = lineBox(Frame1, QStringLiteral("txtTotal"));
    txtCost = lineBox(Frame1, QStringLiteral("txtCost"));
    txtCost->hide();
    for (QLineEdit *b : {txtSNO, txtName, txtRate, txtTotal})
        b->setReadOnly(true);
    for (QLineEdit *b : {txtSNO, txtCode, txtName, txtQty, txtRate, txtTotal})
        b->setFont(bold);
    {
        // Each box stands under its word of the heading.
        const QFontMetrics fm(Label3->font());
        const QStringList words{"SNO", "CODE", "ITEM DESCRIPTION", "QTY", "SALE RATE", "TOTAL"};
        QLineEdit *boxes[] = {txtSNO, txtCode, txtName, txtQty, txtRate, txtTotal};
        std::vector<int> starts;
        for (const QString &w : words)
            starts.push_back(8 + fm.horizontalAdvance(LineHeading.left(LineHeading.indexOf(w))));
        const int end = 8 + fm.horizontalAdvance(LineHeading) + 24;
        const int stripHeight = fm.height() + 6;
        const int boxHeight = txtCode->sizeHint().height();
        Label3->setGeometry(0, 0, end + 8, stripHeight);
        for (size_t i = 0; i < starts.size(); ++i) {
            const int left = starts[i] - 6;
            const int right = i + 1 < starts.size() ? starts[i + 1] - 10 : end;
            boxes[i]->setGeometry(left, stripHeight + 3, right - left, boxHeight);
        }
        Frame1->setFixedSize(end + 8, stripHeight + boxHeight + 6);
        txtRate->setAlignment(Qt::AlignRight);
        txtTotal->setAlignment(Qt::AlignRight);
        txtQty->setAlignment(Qt::AlignRight);
        txtSNO->setAlignment(Qt::AlignCenter);
    }

    MSD = new FlexGrid(this);
    MSD->setObjectName(QStringLiteral("MSD"));
    QFont gridFont = font();
    gridFont.setPointSizeF(font().pointSizeF() + 1);
    MSD->setFont(gridFont);

    Label13 = label(this, QStringLiteral("Label13"), QString());
    Label14 = label(this, QStringLiteral("Label14"), QString());
    Label14->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *statusStrip = new QFrame(this);
    statusStrip->setObjectName(QStringLiteral("statusStrip"));
    statusStrip->setAutoFillBackground(true);
    {
        QPalette sp = statusStrip->palette();
        sp.setColor(QPalette::Window, QColor(38, 50, 72));
        statusStrip->setPalette(sp);
        for (QLabel *l : {Label13, Label14}) {
            QPalette lp = l->palette();
            lp.setColor(QPalette::WindowText, QColor(255, 236, 160));
            l->setPalette(lp);
            l->setFont(bold);
        }
    }
    auto *statusLayout = new QHBoxLayout(statusStrip);
    statusLayout->setContentsMargins(6, 3, 10, 3);
    Label13->setParent(statusStrip);
    Label14->setParent(statusStrip);
    statusLayout->addWidget(Label13, 1);
    statusLayout->addWidget(Label14);

    // -- totals panel
    auto *totals = new RoundPanel(this, QColor(246, 252, 253), 10);
    totals->setObjectName(QStringLiteral("totalsPanel"));
    auto *tg = new QGridLayout(totals);
    tg->setContentsMargins(10, 8, 10, 8);
    tg->setHorizontalSpacing(8);
    tg->setVerticalSpacing(4);
    Label5 = label(totals, QStringLiteral("Label5"), QStringLiteral("Invoice Total:"));
    Label6 = label(totals, QStringLiteral("Label6"), QStringLiteral("STS: ( 0 % )"));
    Label7 = label(totals, QStringLiteral("Label7"), QStringLiteral("Service Ch:"));
    Label8 = label(totals, QStringLiteral("Label8"), QStringLiteral("Net Total:"));
    Label15 = label(totals, QStringLiteral("Label15"), QStringLiteral("Discount:"));
    Label17 = label(totals, QStringLiteral("Label17"), QStringLiteral("Due Amount:"));
    Label9 = valueLabel(totals, QStringLiteral("Label9"));
    Label10 = valueLabel(totals, QStringLiteral("Label10"));
    Label12 = valueLabel(totals, QStringLiteral("Label12"));
    Label16 = valueLabel(totals, QStringLiteral("Label16"));
    {
        QFont due = Label16->font();
        due.setPointSizeF(due.pointSizeF() + 3);
        Label16->setFont(due);
        QPalette dp = Label16->palette();
        dp.setColor(QPalette::Window, QColor(255, 250, 205));
        dp.setColor(QPalette::WindowText, QColor(150, 20, 20));
        Label16->setPalette(dp);
        Label16->setMinimumHeight(30);
    }
    Text8 = lineBox(totals, QStringLiteral("Text8"), 11);
    Text10 = lineBox(totals, QStringLiteral("Text10"), 20);
    for (QLineEdit *b : {Text8, Text10}) {
        b->setAlignment(Qt::AlignRight);
        QFont f = b->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() + 1);
        b->setFont(f);
        b->setMinimumHeight(24);
    }
    setBase(Text8, Grey);
    setBase(Text10, QtFreeGreen);
    QLabel *captions[] = {Label5, Label6, Label7, Label8, Label15, Label17};
    QWidget *values[] = {Label9, Label10, Text8, Label12, Text10, Label16};
    for (int r = 0; r < 6; ++r) {
        captions[r]->setFont(bold);
        tg->addWidget(captions[r], r, 0, Qt::AlignRight | Qt::AlignVCenter);
        tg->addWidget(values[r], r, 1);
    }

    // -- buttons
    QStyle *s = style();
    WB1 = commandButton(this, QStringLiteral("WB1"), QStringLiteral("Save"), s->standardIcon(QStyle::SP_DialogSaveButton));
    WB5 = commandButton(this, QStringLiteral("WB5"), QStringLiteral("Paid"), s->standardIcon(QStyle::SP_DialogApplyButton));
    WB3 = commandButton(this, QStringLiteral("WB3"), QStringLiteral("Print"), s->standardIcon(QStyle::SP_FileDialogContentsView));
    WanButton24 = commandButton(this, QStringLiteral("WanButton24"), QStringLiteral("Clear"),
                                s->standardIcon(QStyle::SP_DialogResetButton));
    WanButton1 = commandButton(this, QStringLiteral("WanButton1"), QStringLiteral("Inv View"),
                               s->standardIcon(QStyle::SP_FileDialogDetailedView));
    WanButton2 = commandButton(this, QStringLiteral("WanButton2"), QStringLiteral("Close"),
                               s->standardIcon(QStyle::SP_DialogCloseButton));
    auto *buttons = new QGridLayout;
    buttons->setSpacing(6);
    buttons->addWidget(WB1, 0, 0);
    buttons->addWidget(WB5, 0, 1);
    buttons->addWidget(WB3, 1, 0);
    buttons->addWidget(WanButton24, 1, 1);
    buttons->addWidget(WanButton1, 2, 0);
    buttons->addWidget(WanButton2, 2, 1);

    // -- held orders and the swap panel
    Check1 = new QCheckBox(QStringLiteral("All "), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    List4 = new QListWidget(this);
    List4->setObjectName(QStringLiteral("List4"));
    {
        QFont held(ReportFontFamily(QStringLiteral("Times New Roman")));
        held.setPointSizeF(14.25);
        held.setBold(true);
        List4->setFont(held);
        // Room for the table numbers, and beside them for a scroll bar that
        // shows when more held orders exist than the list can show.
        List4->setFixedWidth(px(555) + List4->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, List4));
        List4->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        List4->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        List4->setTextElideMode(Qt::ElideNone);
        List4->setWordWrap(false);
        setBase(List4, HeldGreen);
    }
    List2 = new QListWidget(this);
    List2->setObjectName(QStringLiteral("List2"));
    List3 = new QListWidget(this);
    List3->setObjectName(QStringLiteral("List3"));
    for (QListWidget *l : {List2, List3}) {
        l->setFont(bold);
        l->setFixedWidth(64);
    }
    WB2 = new QPushButton(SwapPicture(), QString(), this);
    WB2->setObjectName(QStringLiteral("WB2"));
    WB2->setIconSize(QSize(26, 26));
    WB2->setFixedSize(44, 40);
    WB2->setToolTip(QStringLiteral("Swap Tables"));
    WB2->setAccessibleName(QStringLiteral("Swap Tables"));
    WB2->setAutoDefault(true);

    auto *held = new QVBoxLayout;
    held->setSpacing(2);
    held->addWidget(Check1);
    held->addWidget(List4, 1);
    auto *swapPanel = new QVBoxLayout;
    swapPanel->setSpacing(2);
    auto *swapCaption = label(this, QStringLiteral("capSwap"), QStringLiteral("Swap Tables"));
    swapCaption->setFont(bold);
    swapCaption->setAlignment(Qt::AlignCenter);
    swapPanel->addWidget(swapCaption);
    auto *swapRow = new QHBoxLayout;
    swapRow->addWidget(List2);
    swapRow->addWidget(WB2, 0, Qt::AlignVCenter);
    swapRow->addWidget(List3);
    swapPanel->addLayout(swapRow, 1);
    auto *lists = new QHBoxLayout;
    lists->addLayout(held);
    lists->addSpacing(10);
    lists->addLayout(swapPanel);
    lists->addStretch(1);

    // -- help texts
    auto *help = new QVBoxLayout;
    help->setSpacing(1);
    const QStringList helpTexts{
        "Short Cuts:", "F8 : Load and Edit previous invoices",
        "Esc : When you load Menu Item Search and do not want to select any item and want to close the search pan.",
        "F12  : To Clear / Refresh invoice for new entries"};
    for (int i = 0; i < helpTexts.size(); ++i) {
        auto *h = label(this, QStringLiteral("lblHelp%1").arg(i + 1), helpTexts[i]);
        h->setWordWrap(true);
        if (i == 0)
            h->setFont(bold);
        QPalette hp = h->palette();
        hp.setColor(QPalette::WindowText, QColor(40, 60, 90));
        h->setPalette(hp);
        help->addWidget(h);
    }

    // -- the window's layout: banner; left the header, entry row, lines and
    // status strip; right the totals, buttons, lists and help.
    auto *right = new QVBoxLayout;
    right->setSpacing(8);
    right->addWidget(totals);
    right->addLayout(buttons);
    right->addLayout(lists, 1);
    right->addLayout(help);
    auto *rightHolder = new QWidget(this);
    rightHolder->setObjectName(QStringLiteral("rightSide"));
    rightHolder->setLayout(right);
    rightHolder->setFixedWidth(330);

    auto *left = new QVBoxLayout;
    left->setSpacing(6);
    left->addLayout(headerRow);
    left->addWidget(Frame1);
    left->addWidget(MSD, 1);
    left->addWidget(statusStrip);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(10, 6, 10, 8);
    body->setSpacing(12);
    body->addLayout(left, 1);
    body->addWidget(rightHolder);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(imgBanner);
    outer->addLayout(body, 1);

    // -- floating lists over the others
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(bold);
    setBase(List1, PickYellow);
    List1->resize(240, 170);
    List1->hide();
    MSS = new FlexGrid(this);
    MSS->setObjectName(QStringLiteral("MSS"));
    MSS->setFont(bold);
    MSS->setAlternatingRowColors(false);
    setBase(MSS, PickYellow);
    MSS->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);

    // Every text box, in the order the reset empties them (the quantity
    // before the line total, whose text the quantity's change writes).
    m_textBoxes = {Text1, Text9, Text3, Text4, Text2, Text5, Text6, Text7, Text8, Text10,
                   txtSNO, txtCode, txtName, txtQty, txtRate, txtCost, txtTotal};

    // Tab order: the header, then the entry row.
    QWidget *order[] = {Text1, Text9, Text3, Text4, Text2, Text5, txtCode, txtName, txtQty, txtRate, txtTotal, MSD};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    // -- keys, focus and changes
    for (QWidget *w : std::initializer_list<QWidget *>{Text1, Text9, Text3, Text4, Text2, Text5, Text8, Text10,
                                                       txtCode, txtQty, List1, List4, MSS, MSD})
        w->installEventFilter(this);
    for (QLineEdit *b : {Text9, Text5, Text8, txtQty})
        AcceptDigitsOnly(b);

    connect(Text3, &QLineEdit::textChanged, this, [this] { act([this] { KeyChanged(Text3, LblTB); }); });
    connect(Text2, &QLineEdit::textChanged, this, [this] { act([this] { KeyChanged(Text2, LblWN); }); });
    connect(Text4, &QLineEdit::textChanged, this, [this] { act([this] { Text4_Change(); }); });
    connect(Text5, &QLineEdit::textChanged, this, [this] { act([this] { Text5_Change(); }); });
    connect(Text8, &QLineEdit::textChanged, this, [this] { act([this] { Text8_Change(); }); });
    connect(Text10, &QLineEdit::textChanged, this, [this] { act([this] { Text10_Change(); }); });
    connect(Combo4, &QComboBox::currentTextChanged, this, [this] { act([this] { ShowSaveState(); }); });
    connect(txtCode, &QLineEdit::textChanged, this, [this] { act([this] { txtCode_Change(); }); });
    connect(txtQty, &QLineEdit::textChanged, this, [this] { act([this] { txtQty_Change(); }); });
    connect(MSS, &FlexGrid::DblClick, this, [this] { act([this] { MSS_Pick(); }); });
    connect(MSD, &FlexGrid::DblClick, this, [this] { act([this] { MSD_DblClick(); }); });
    connect(List4, &QListWidget::currentRowChanged, this, [this] { act([this] { List4_Click(); }); });
    connect(Check1, &QCheckBox::clicked, this, [this] { act([this] { Check1_Click(); }); });
    connect(WB1, &QPushButton::clicked, this, [this] { act([this] { WB1_Click(); }); });
    connect(WB5, &QPushButton::clicked, this, [this] { act([this] { WB5_Click(); }); });
    connect(WB3, &QPushButton::clicked, this, [this] { act([this] { WB3_Click(); }); });
    connect(WanButton24, &QPushButton::clicked, this, [this] { act([this] { WanButton24_Click(); }); });
    connect(WanButton1, &QPushButton::clicked, this, [this] { act([this] { WanButton1_Click(); }); });
    connect(WanButton2, &QPushButton::clicked, this, [this] { act([this] { WanButton2_Click(); }); });
    connect(WB2, &QPushButton::clicked, this, [this] { act([this] { WB2_Click(); }); });
    connect(Timer1, &QTimer::timeout, this, [this] { act([this] { Timer1_Timer(); }); });
    Timer1->start();
}

void frmInv::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_background.size() != size())
        m_background = InvoiceBackground(size());
    if (imgBanner->width() > 0)
        imgBanner->setPixmap(InvoiceBanner(QSize(width(), imgBanner->height())));
    PlaceFloatingLists();
}

void frmInv::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    if (!m_background.isNull())
        p.drawPixmap(0, 0, m_background);
}

void frmInv::PlaceFloatingLists()
{
    if (!MSS || !MSD)
        return;
    // The search grid lies over the line grid, its left edge under the code box.
    int width = 4;
    for (int w : SearchWidths)
        width += px(w);
    width += MSS->verticalScrollBar()->sizeHint().width();
    const QPoint codeAt = txtCode->mapTo(this, QPoint(0, 0));
    const QPoint gridAt = MSD->mapTo(this, QPoint(0, 0));
    MSS->setGeometry(codeAt.x(), gridAt.y(), width, std::max(120, std::min(MSD->height(), 300)));
}

// ------------------------------------------------------- keys and focus --

bool frmInv::eventFilter(QObject *watched, QEvent *event)
{
    QLineEdit *const headerBoxes[] = {Text1, Text9, Text3, Text4, Text2, Text5};
    const auto isHeader = [&](QObject *o) { return std::find(std::begin(headerBoxes), std::end(headerBoxes), o) != std::end(headerBoxes); };

    switch (event->type()) {
    case QEvent::FocusIn: {
        if (windowFocusChange(event))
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
        if (windowFocusChange(event))
            break;
        if (isHeader(watched))
            SetHeaderColour(static_cast<QLineEdit *>(watched), White);
        if (watched == Text9)
            act([this] { Text9_LostFocus(); });
        else if (watched == Text5)
            act([this] { Text5_LostFocus(); });
        else if (watched == Text8)
            setBase(Text8, Grey);
        else if (watched == MSS)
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
    // so that no change handling below computes a figure with them.
    m_state.forget();
    m_staging.clear();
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
    // Nothing waits to be stored: a new invoice without lines, or an invoice
    // stored as it is shown.
    if (!Dirty())
        return;
    if (!Msg::askYesNo(QStringLiteral("Do you want to finalize this invoice?"), QStringLiteral("Save"),
                       Msg::Answer::No, Msg::Icon::Question, this))
        return;
    if (!CheckTypedText(this, {Text4}) || !ValidateInvoice())
        return;

    InvoiceBook::Header h;
    static_cast<InvoiceValues &>(h) = ShownInvoice();
    h.date = InvoiceDateFromText(Text6->text());
    const QTime now = Clock::timeOfDay();
    h.time = QTime(now.hour(), now.minute(), now.second());
    h.user = CurUID;

    // A stored invoice is written over only while it is still the row this
    // window read; its lines are replaced while they are staged here.
    const std::optional<InvoiceRow> &stored = m_state.stored();
    const int stagingNo = stored ? stored->invNo : BoxKey(Text1->text());
    const InvoiceBook::Finalised done =
        m_book.finalise(stagingNo, stored.has_value(), h.orderType == 1, h, stored, !LinesSaved);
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
        Refuse(QStringLiteral("Invoice %1 was changed at another workstation (paid, cancelled, moved to another table "
                              "or saved again) after it was opened here. Nothing was saved. Open it again to see it "
                              "as it is stored now.")
                   .arg(stagingNo),
               QStringLiteral("Save"));
        return;
    case InvoiceBook::Refusal::None:
        break;
    }
    CurInvNo = done.invNo;
    m_state.remember(done.row);
    NameStoredKeys();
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
    const InvoiceBook::Payment payment = m_book.pay(read.invNo, shownDue);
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
    default:
        said = QStringLiteral("Invoice %1 is no longer stored.").arg(read.invNo);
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
    const std::optional<int> invNo = m_state.storedNo();
    if (!invNo)
        return;
    const std::optional<InvoiceBook::Stored> stored = m_book.read(*invNo);
    if (!stored)
        return;
    printRoute()(*invNo,
                 InvoiceWindowHeader(LblTB->text(), LblOrd->text(), stored->date.toDate(),
                                     TimeText(stored->time.toTime()), Combo4->Text()));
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

void frmInv::KeyChanged(QLineEdit *box, QLabel *caption)
{
    // A caption names the key it was shown for, never another one.
    if (!caption->text().isEmpty() && caption->property(NamedKey) != QVariant(BoxKey(box->text())))
        caption->clear();
    ShowSaveState();
}

void frmInv::NameStoredKeys()
{
    // Table 0 is no table: named only for a take-away order, as its lookup
    // names it.
    const InvoiceValues &v = m_state.stored()->values;
    if (LblTB->text().isEmpty() && (v.table != 0 || v.orderType == 2))
        ShowName(LblTB, v.table,
                 v.table == 0 ? QStringLiteral("Take Away")
                              : LookupValue(QStringLiteral("Tables"), QStringLiteral("Tablename"),
                                            QStringLiteral("TNO=?"), {v.table})
                                    .toText()
                                    .toUpper());
    if (LblWN->text().isEmpty())
        ShowName(LblWN, v.waiter,
                 LookupValue(QStringLiteral("Waiters"), QStringLiteral("WaiterName"), QStringLiteral("WID=?"), {v.waiter})
                     .toText());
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

void frmInv::Text9_LostFocus()
{
    // An order type typed without Enter still brings its own tax and
    // discount, so the totals are never those of another order type.
    // Like the lookup on Enter, it ignores its errors.
    const int typed = BoxKey(Text9->text());
    if (typed > 0 && m_orderTypeRead != typed)
        ignoringErrors([this] {
            if (ReadOrderType())
                Label6->setText(QStringLiteral("STS: ( ") + LbSTSR->text() + QStringLiteral(" % )"));
        });
    CalcTotals();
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
    CalcTotals();
}

void frmInv::CalcTotals()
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
    const TotalsFigures f = ComputeTotals(in);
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
        if (boxFollows) {
            Text3->setText(QString::number(*table));
            NameStoredKeys();
        }
    }
    LoadTableLists();
    if (!EditMode)
        LoadHeldOrders();
}

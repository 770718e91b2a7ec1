// The sale invoice window's controls: how they are built, named and placed,
// and which of the window's handlers (frmInv.cpp) each of their signals runs.
#include "frmInv.h"
#include "frmInvLook.h"

#include "ComboBox.h"
#include "EntryBox.h"
#include "FlexGrid.h"
#include "FormLook.h"
#include "InvoicePictures.h"
#include "Module1.h"
#include "NameLabel.h"
#include "ReportLayout.h"
#include "SalesControls.h"
#include "WholeText.h"
#include "WindowAction.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

using namespace InvoiceWindowLook;

namespace {

// Twips are converted to whole pixels at this fixed ratio, so every twip-sized width in the window
// (the held-order list, the search grid's columns) scales the same way.
constexpr int TwipsPerPixel = 15;
// Adds half a pixel's worth before dividing, so the result rounds to the nearest pixel rather than
// down; for example, px(555) is (555 + 7) / 15 = 37.
int px(int twips) { return (twips + TwipsPerPixel / 2) / TwipsPerPixel; }

// The entry row's boxes are placed under the start of each heading word found in this text, so
// changing its spacing or words moves the boxes; each word must appear in it once, or its box
// lands under the wrong place.
const QString LineHeading = QStringLiteral(
    "SNO   CODE      ITEM DESCRIPTION                                                    QTY      SALE RATE"
    "              TOTAL");

// All six command buttons are made through this one helper, so they share the same two size
// arguments; the swap button is built separately.
QPushButton *commandButton(QWidget *parent, const QString &name, const QString &caption, const QIcon &picture)
{
    return CommandButton(parent, name, caption, picture, 22, 34);
}

QLabel *label(QWidget *parent, const QString &name, const QString &text)
{
    // An empty name leaves the label without an object name.
    auto *l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

// A label for a stored name: whole (smaller, or on more lines) or its
// beginning ending in "…".
QLabel *nameLabel(QWidget *parent, const QString &name, int lines = 1)
{
    // The line count lets a long name wrap onto that many lines; the header's order, table and
    // waiter names use two lines, and the login name one.
    auto *l = new NameLabel(parent);
    l->setObjectName(name);
    l->setLines(lines);
    return l;
}

} // namespace

// ------------------------------------------------------------ controls --

namespace {

// A white panel with rounded corners behind a header box or the totals.
class RoundPanel : public QWidget {
public:
    // Defaults to a white fill with a 9-pixel radius; the totals panel passes its own tint and a
    // 10-pixel radius.
    explicit RoundPanel(QWidget *parent, const QColor &fill = Qt::white, int radius = 9)
        : QWidget(parent), m_fill(fill), m_radius(radius) {}
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(120, 160, 175), 1.2));
        p.setBrush(m_fill);
        // The rectangle is inset by half the 1.2-pixel pen width so that the antialiased outline
        // is drawn whole inside the widget instead of being clipped at its edges.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), m_radius, m_radius);
    }
private:
    QColor m_fill;
    int m_radius;
};

// A maxLength of zero or less leaves the box without a length limit.
QLineEdit *lineBox(QWidget *parent, const QString &name, int maxLength = 0)
{
    auto *b = new QLineEdit(parent);
    b->setObjectName(name);
    if (maxLength > 0)
        LimitLength(b, maxLength);
    ShowBeginning(b);
    return b;
}

// A value label of the totals panel: a sunken white box, right-aligned.
QLabel *valueLabel(QWidget *parent, const QString &name)
{
    // Starts at "0.00" so that the panel shows figures before any totals have been worked out.
    auto *l = label(parent, name, QStringLiteral("0.00"));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::white);
    l->setPalette(p);
    // Minimum sizes keep every value box the same width and height, so the column of figures lines
    // up in the grid.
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

// Builds every control, places it in nested layouts, wires each signal to its handler and starts
// the clock timer; the connections come after all the controls exist, because each lambda reads
// the member pointers.
void frmInv::BuildControls()
{
    QFont bold = font();
    bold.setBold(true);
    QFont headerBoxFont = bold;
    headerBoxFont.setPointSizeF(font().pointSizeF() + 2);

    // -- banner with the title
    imgBanner = label(this, QStringLiteral("imgBanner"), QString());
    imgBanner->setFixedHeight(50);
    // The banner's picture is set in resizeEvent to the window's width; scaled contents let it
    // fill the label at any size in between.
    imgBanner->setScaledContents(true);
    // The title is a child of the banner, laid out over its picture rather than beside it.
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
    // Each call adds one column to the header grid: the caption in row 0, the boxed panel in row 1
    // and, when given, the name in row 2; the call order below is therefore the left-to-right
    // order.
    const auto headerPanel = [&](const QString &caption, QLineEdit *box, int width, QLabel *name) {
        auto *cap = label(this, QStringLiteral("cap") + box->objectName(), caption);
        cap->setFont(bold);
        cap->setAlignment(Qt::AlignCenter);
        auto *panel = new RoundPanel(this);
        auto *inPanel = new QHBoxLayout(panel);
        inPanel->setContentsMargins(6, 3, 6, 3);
        // The box was created on the window and is reparented into its panel so that the panel's
        // layout holds it.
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
            // The name may run 24 pixels wider than its box; for example, the order name under the
            // 60-pixel Text9 gets 84 pixels.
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
    // Each read-only box is made wide enough for a sample of the widest text it shows, plus 16
    // pixels of margin.
    Text6->setMinimumWidth(QFontMetrics(Text6->font()).horizontalAdvance(QStringLiteral("00 - Sep - 0000")) + 16);
    Text7->setMinimumWidth(QFontMetrics(Text7->font()).horizontalAdvance(QStringLiteral("00:00:00 PM")) + 16);
    Combo4 = new ComboBox(this);
    Combo4->setObjectName(QStringLiteral("Combo4"));
    Combo4->setEditable(true);
    // The combo box can be typed in, but typed text is never added to its list.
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
    // The cost box is hidden but stays in the reset list, so clearing the window empties it too.
    txtCost->hide();
    // Only the code and the quantity are typed; the line number, name, rate and total are filled
    // in by the handlers.
    for (QLineEdit *b : {txtSNO, txtName, txtRate, txtTotal})
        b->setReadOnly(true);
    for (QLineEdit *b : {txtSNO, txtCode, txtName, txtQty, txtRate, txtTotal})
        b->setFont(bold);
    {
        // Each box stands under its word of the heading.
        const QFontMetrics fm(Label3->font());
        // These words must match the heading's words exactly, since indexOf looks them up in
        // LineHeading.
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
            // A box runs from 6 pixels before its word to 10 pixels before the next word, and the
            // last box runs to the heading's end; with starts of 8 and 50, the first box spans 2
            // to 40, so it is 38 pixels wide.
            const int right = i + 1 < starts.size() ? starts[i + 1] - 10 : end;
            boxes[i]->setGeometry(left, stripHeight + 3, right - left, boxHeight);
        }
        // The boxes are placed by hand rather than by a layout, so the frame is given a fixed size
        // that just holds the strip, the boxes and a 6-pixel margin.
        Frame1->setFixedSize(end + 8, stripHeight + boxHeight + 6);
        txtRate->setAlignment(Qt::AlignRight);
        txtTotal->setAlignment(Qt::AlignRight);
        txtQty->setAlignment(Qt::AlignRight);
        txtSNO->setAlignment(Qt::AlignCenter);
    }

    // The grid's font is one point larger than the window's, which makes the lines easier to read
    // than the entry row above them.
    MSD = new FlexGrid(this);
    MSD->setObjectName(QStringLiteral("MSD"));
    QFont gridFont = font();
    gridFont.setPointSizeF(font().pointSizeF() + 1);
    MSD->setFont(gridFont);
    // An item's name wider than its column is shown whole all the same.
    WholeText::install(*MSD);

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
    // Label13 and Label14 were created on the window and are moved into the strip so that its
    // layout holds them; Label13 takes the spare width.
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
    // Text8 is the service charge and Text10 is the discount, the two amounts typed into the
    // totals panel; the rest are labels.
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
    // Row r pairs caption r with value r: the invoice total is Label9, STS is Label10, the service
    // charge is Text8, the net total is Label12, the discount is Text10 and the due amount is
    // Label16, so reordering one array without the other mislabels the figures.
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
        // With no horizontal scroll bar, no eliding and no wrapping, an entry wider than the list
        // is cut at the edge.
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
    // The swap button shows only a picture, so its tooltip and accessible name carry the caption.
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
    // Only the first line, the "Short Cuts:" heading, is bold; the others wrap within the
    // right-hand column.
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
    // The right-hand column has a fixed width of 330 pixels, so all the spare width of a maximised
    // window goes to the left side and its line grid.
    rightHolder->setFixedWidth(330);

    auto *left = new QVBoxLayout;
    left->setSpacing(6);
    left->addLayout(headerRow);
    left->addWidget(Frame1);
    // The line grid is the only stretching item on the left, so it takes the spare height.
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
    WholeText::install(*MSS);
    MSS->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Ticks once a second; it is started only at the end of this method, after its timeout is
    // connected.
    Timer1->setInterval(1000);

    // Every text box, in the order the reset empties them (the quantity
    // before the line total, whose text the quantity's change writes).
    m_textBoxes = {Text1, Text9, Text3, Text4, Text2, Text5, Text6, Text7, Text8, Text10,
                   txtSNO, txtCode, txtName, txtQty, txtRate, txtCost, txtTotal};

    // Tab order: the header, then the entry row.
    QWidget *order[] = {Text1, Text9, Text3, Text4, Text2, Text5, txtCode, txtName, txtQty, txtRate, txtTotal, MSD};
    // Chains each control to the next, so Tab walks from the header boxes into the entry row and
    // then to the line grid.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    // -- keys, focus and changes
    for (QWidget *w : std::initializer_list<QWidget *>{Text1, Text9, Text3, Text4, Text2, Text5, Text8, Text10,
                                                       Combo4, txtCode, txtQty, List1, List4, MSS, MSD})
        w->installEventFilter(this);
    // The order type, the persons, the service charge and the quantity take digits only.
    for (QLineEdit *b : {Text9, Text5, Text8, txtQty})
        AcceptDigitsOnly(b);

    // The table and waiter boxes share one handler, each passing the caption label that names its
    // key.
    connect(Text3, &QLineEdit::textChanged, this, [this] { act([this] { KeyChanged(Text3, LblTB); }); });
    connect(Text2, &QLineEdit::textChanged, this, [this] { act([this] { KeyChanged(Text2, LblWN); }); });
    connect(Text9, &QLineEdit::textChanged, this, [this] { act([this] { Text9_Change(); }); });
    connect(Text4, &QLineEdit::textChanged, this, [this] { act([this] { Text4_Change(); }); });
    connect(Text5, &QLineEdit::textChanged, this, [this] { act([this] { Text5_Change(); }); });
    connect(Text8, &QLineEdit::textChanged, this, [this] { act([this] { Text8_Change(); }); });
    connect(Text10, &QLineEdit::textChanged, this, [this] { act([this] { Text10_Change(); }); });
    // A shift change does not touch the figures; it only updates whether Save is offered.
    connect(Combo4, &QComboBox::currentTextChanged, this, [this] { act([this] { ShowSaveState(); }); });
    connect(txtCode, &QLineEdit::textChanged, this, [this] { act([this] { txtCode_Change(); }); });
    connect(txtQty, &QLineEdit::textChanged, this, [this] { act([this] { txtQty_Change(); }); });
    connect(MSS, &FlexGrid::DblClick, this, [this] { act([this] { MSS_Pick(); }); });
    connect(MSD, &FlexGrid::DblClick, this, [this] { act([this] { MSD_DblClick(); }); });
    // The handler runs whenever the current row changes, by keyboard as well as by mouse.
    connect(List4, &QListWidget::currentRowChanged, this, [this] { act([this] { List4_Click(); }); });
    // clicked fires only when the user toggles the box, not when the code sets it.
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
    // The background is redrawn only when the size has really changed, since building it for every
    // resize event would be wasted work.
    if (m_background.size() != size())
        m_background = InvoiceBackground(size());
    // The banner picture is rebuilt to the window's full width and the banner's fixed height; it
    // is skipped while the banner has no width yet.
    if (imgBanner->width() > 0)
        imgBanner->setPixmap(InvoiceBanner(QSize(width(), imgBanner->height())));
    // The search grid is positioned from the code box and the line grid, which move with every
    // resize.
    PlaceFloatingLists();
}

void frmInv::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    // The background is painted after the widget's own painting; the child controls are drawn on
    // top of it.
    if (!m_background.isNull())
        p.drawPixmap(0, 0, m_background);
}

void frmInv::PlaceFloatingLists()
{
    // Until both grids exist there is nothing to place.
    if (!MSS || !MSD)
        return;
    // The search grid lies over the line grid, its left edge under the code box.
    int width = 4;
    // The grid's width is 4 pixels plus each search column's twip width converted to pixels plus a
    // vertical scroll bar; for example, a 1500-twip column adds 100 pixels.
    for (int w : SearchWidths)
        width += px(w);
    width += MSS->verticalScrollBar()->sizeHint().width();
    // Both points are mapped into the window's coordinates, because the search grid is a direct
    // child of the window.
    const QPoint codeAt = txtCode->mapTo(this, QPoint(0, 0));
    const QPoint gridAt = MSD->mapTo(this, QPoint(0, 0));
    // The height follows the line grid's height but is kept between 120 and 300 pixels: a
    // 500-pixel grid gives 300, and an 80-pixel one gives 120.
    MSS->setGeometry(codeAt.x(), gridAt.y(), width, std::max(120, std::min(MSD->height(), 300)));
}


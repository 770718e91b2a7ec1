#include "frmInvVw.h"

#include "Clock.h"
#include "FlexGrid.h"
#include "FormLook.h"
#include "InvoicePrint.h"
#include "MessageBox.h"
#include "ModUserRight.h"
#include "Module1.h"
#include "NumberText.h"
#include "PictureButton.h"
#include "ReportLayout.h"
#include "SalesValues.h"
#include "SalesControls.h"
#include "SystemInfo.h"
#include "WindowAction.h"
#include "WholeText.h"
#include "WindowHost.h"
#include "frmInv.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int TwipsPerPixel = 15;
int px(int twips)
{
    return (twips + TwipsPerPixel / 2) / TwipsPerPixel;
}

// The list's columns, after the hidden running number.
enum ListCol {
    ColInvNo = 1, ColDated, ColQTNo, ColOrders, ColTableN, ColWaiter, ColTotal, ColSTS, ColSrCh, ColDisc, ColRec,
    ColLocked, ColCancelled, ColInvTime, ColShiftName
};
// Their widths in twips; amount received, the two flags, the time and the
// shift stay hidden.
const int ListWidths[15] = {510, 1000, 570, 1155, 855, 1470, 840, 675, 600, 570, 0, 0, 0, 0, 0};
// The lines' columns 1 to 6: SNO, MCode, MName, STP, Qty, NET.
const int LineWidths[6] = {600, 600, 2000, 585, 510, 660};

const QString CancelTitle = QStringLiteral("Cancel");
const QString AlreadyCancelled = QStringLiteral("This invoice is already Cancelled. cannot Cancel it again.");
const QString AlreadySaved = QStringLiteral("This invoice is already saved. cannot Cancel it.");

QFont arial(double points)
{
    QFont f(ReportFontFamily(QStringLiteral("Arial")));
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

// Sets a grid's column widths from column 1 on.
void setWidths(FlexGrid *g, const int *widths, int count)
{
    for (int c = 1; c <= count && c < g->Cols(); ++c)
        g->setColWidth(c, widths[c - 1]);
}

// A strip under a grid: a caption at the left, a figure at the right.
QFrame *strip(QWidget *parent, QLabel *caption, QLabel *figure)
{
    auto *s = new QFrame(parent);
    s->setAutoFillBackground(true);
    QPalette sp = s->palette();
    sp.setColor(QPalette::Window, QColor(38, 50, 72));
    sp.setColor(QPalette::WindowText, QColor(255, 236, 160));
    s->setPalette(sp);
    auto *row = new QHBoxLayout(s);
    row->setContentsMargins(8, 3, 10, 3);
    for (QLabel *l : {caption, figure}) {
        l->setParent(s);
        l->setFont(arial(10));
        l->setPalette(sp);
    }
    figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(caption);
    row->addWidget(figure, 1);
    return s;
}

QLabel *label(QWidget *parent, const QString &name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

} // namespace

namespace {
// The columns of an invoice as the log lists it.
const QString ListColumns = QStringLiteral(
    "SELECT InvNo, Dat AS \"Dated\", QTNo, OrderType AS \"Orders\", Tablename AS \"TableN\","
    " WaiterName AS \"Waiter\", Ntotal AS \"Total\", Stax AS \"STS\", ServiceCh AS \"SrCh\", Disc, Rec, Locked,"
    " Cancelled, InvTime, ShiftName FROM QSaleInvM");
} // namespace

const QString frmInvVw::ListQuery = ListColumns + QStringLiteral(" WHERE Dat=? ORDER BY InvNo DESC");

const QString frmInvVw::LinesQuery = QStringLiteral(
    "SELECT SNO, MCode, MName, STP, Qty, Net AS \"NET\" FROM Invoice WHERE InvNo=? ORDER BY SNO");

// ------------------------------------------------------------ creation --

frmInvVw::frmInvVw()
    : QWidget(nullptr),
      m_staging(Conn, SystemInfo::ComputerName()),
      m_book(Conn, m_staging)
{
    setObjectName(QStringLiteral("frmInvVw"));
    setWindowTitle(QStringLiteral("Invoice View"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowState(Qt::WindowMaximized);
    SetBackColor(this);

    BuildControls();
    RunAction(this, [this] { Form_Load(); });
}

frmInvVw::~frmInvVw() = default;

frmInvVw *frmInvVw::Instance()
{
    if (!Current()) {
        auto *w = new frmInvVw;
        // A child of the main window shows as soon as it is created.
        WindowHost::showChild(w);
    }
    return Current();
}

void frmInvVw::Open()
{
    WindowHost::showChild(Instance());
}

void frmInvVw::closeEvent(QCloseEvent *e)
{
    leaveSlot();
    QWidget::closeEvent(e);
}

void frmInvVw::InvSummary()
{
    RunAction(this, [this] { invSummary(); });
}

void frmInvVw::ClearAll()
{
    RunAction(this, [this] { clearAll(); });
}

// ------------------------------------------------------------ controls --

void frmInvVw::BuildControls()
{
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    SetBackColor(Frame1);

    // The title strip across the top.
    Label11 = label(Frame1, QStringLiteral("Label11"), QStringLiteral("Invoice Log"));
    Label11->setAlignment(Qt::AlignCenter);
    Label11->setAutoFillBackground(true);
    QPalette title = Label11->palette();
    title.setColor(QPalette::Window, Qt::black);
    title.setColor(QPalette::WindowText, Qt::yellow);
    Label11->setPalette(title);
    Label11->setFont(arial(16));
    Label11->setMinimumHeight(36);

    // The day.
    Label1 = label(Frame1, QStringLiteral("Label1"), QStringLiteral("Invoices of"));
    Label1->setFont(arial(10));
    DTP = DatePicker(Frame1, QStringLiteral("DTP"));
    DTP->setFont(arial(10));
    DTP->setMinimumWidth(QFontMetrics(DTP->font()).horizontalAdvance(QStringLiteral("00-Sep-0000")) + 48);
    Label1->setBuddy(DTP);
    auto *dayRow = new QHBoxLayout;
    dayRow->addWidget(Label1);
    dayRow->addWidget(DTP);
    dayRow->addStretch(1);

    // The list at the left, the lines of its selected invoice at the right,
    // each over its strip.
    MSM = new FlexGrid(Frame1);
    MSM->setObjectName(QStringLiteral("MSM"));
    MSM->setFont(arial(9));
    MSM->setFixedWidth(px(8475));
    MSD = new FlexGrid(Frame1);
    MSD->setObjectName(QStringLiteral("MSD"));
    MSD->setFont(arial(6.75));
    MSD->setFixedWidth(px(5010));
    // The columns keep their widths; a table, waiter or item name, a date or
    // a number wider than its column is shown whole all the same.
    WholeText::install(*MSM);
    WholeText::install(*MSD);
    Label5 = label(Frame1, QStringLiteral("Label5"), QStringLiteral("Total Invoices:"));
    Label4 = label(Frame1, QStringLiteral("Label4"), QStringLiteral("0"));
    Label2 = label(Frame1, QStringLiteral("Label2"), QStringLiteral("Total:"));
    Label3 = label(Frame1, QStringLiteral("Label3"), QStringLiteral("0.00"));
    auto *grids = new QGridLayout;
    grids->setHorizontalSpacing(8);
    grids->setVerticalSpacing(0);
    grids->addWidget(MSM, 0, 0);
    grids->addWidget(MSD, 0, 1);
    grids->addWidget(strip(Frame1, Label5, Label4), 1, 0);
    grids->addWidget(strip(Frame1, Label2, Label3), 1, 1);
    grids->setRowStretch(0, 1);

    // The buttons in one row inside a rounded frame, Close apart at the right.
    auto *buttonFrame = new QFrame(Frame1);
    buttonFrame->setObjectName(QStringLiteral("buttonFrame"));
    buttonFrame->setStyleSheet(QStringLiteral(
        "QFrame#buttonFrame { background: white; border: 1px solid rgb(120, 160, 175); border-radius: 10px; }"));
    QStyle *s = style();
    WanButton1 = CommandButton(buttonFrame, QStringLiteral("WanButton1"), QStringLiteral("Refresh"),
                               s->standardIcon(QStyle::SP_BrowserReload));
    WB3 = CommandButton(buttonFrame, QStringLiteral("WB3"), QStringLiteral("Print"), ButtonIcon(ButtonPicture::Print));
    WB2 = CommandButton(buttonFrame, QStringLiteral("WB2"), QStringLiteral("Cancel Invoice"),
                        s->standardIcon(QStyle::SP_DialogCancelButton));
    WB1 = CommandButton(buttonFrame, QStringLiteral("WB1"), QStringLiteral("Edit Invoice"),
                        ButtonIcon(ButtonPicture::Edit));
    WB1->setToolTip(QStringLiteral("Update the selected record"));
    WB5 = CommandButton(buttonFrame, QStringLiteral("WB5"), QStringLiteral("Close"), ButtonIcon(ButtonPicture::Close));
    auto *buttons = new QHBoxLayout(buttonFrame);
    buttons->setContentsMargins(10, 8, 10, 8);
    buttons->setSpacing(8);
    for (QPushButton *b : {WanButton1, WB3, WB2, WB1}) {
        b->setMinimumWidth(120);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    WB5->setMinimumWidth(120);
    buttons->addWidget(WB5);

    auto *inFrame = new QVBoxLayout(Frame1);
    inFrame->setContentsMargins(10, 10, 10, 10);
    inFrame->setSpacing(8);
    inFrame->addWidget(Label11);
    inFrame->addLayout(dayRow);
    inFrame->addLayout(grids, 1);
    inFrame->addWidget(buttonFrame);

    // The frame stands in the middle of the window, as high as the window.
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addStretch(1);
    outer->addWidget(Frame1);
    outer->addStretch(1);

    setTabOrder(DTP, MSM);
    setTabOrder(MSM, MSD);
    setTabOrder(MSD, WanButton1);

    ConnectAction(DTP, &QDateEdit::dateChanged, this, &frmInvVw::DTP_Change);
    ConnectAction(MSM, &FlexGrid::Click, this, &frmInvVw::MSM_Click);
    ConnectAction(MSM, &FlexGrid::RowColChange, this, &frmInvVw::MSM_RowColChange);
    ConnectAction(WanButton1, &QPushButton::clicked, this, &frmInvVw::WanButton1_Click);
    ConnectAction(WB3, &QPushButton::clicked, this, &frmInvVw::WB3_Click);
    ConnectAction(WB2, &QPushButton::clicked, this, &frmInvVw::WB2_Click);
    ConnectAction(WB1, &QPushButton::clicked, this, &frmInvVw::WB1_Click);
    ConnectAction(WB5, &QPushButton::clicked, this, &frmInvVw::WB5_Click);
}

// ----------------------------------------------------------- lifecycle --

void frmInvVw::Form_Load()
{
    clearAll();
    invSummary();
    const bool chooseDay = CurRights.allMasterRights();
    DTP->setVisible(chooseDay);
    Label1->setVisible(chooseDay);
}

void frmInvVw::clearAll()
{
    {
        // The caller lists the day itself.
        const QSignalBlocker quiet(DTP);
        DTP->setDate(Clock::today());
    }
    WB2->setEnabled(CurRights.Sect2Acc1);
    WB1->setVisible(CurRights.allMasterRights());
}

void frmInvVw::invSummary()
{
    const QDate day = CurRights.allMasterRights() ? DTP->date() : Clock::today();
    // The invoice that was selected stays selected when it is listed again.
    const int selected = SelectedInvNo();
    {
        const QScopedValueRollback<bool> filling(m_listing, true);
        FillGrid(ListQuery, *MSM, {day});
        setWidths(MSM, ListWidths, 15);
        WholeText::fitRows(*MSM);
        if (selected > 0) {
            const QString number = QString::number(selected);
            for (int r = 1; r < MSM->Rows(); ++r) {
                if (MSM->TextMatrix(r, ColInvNo) == number) {
                    MSM->setRow(r);
                    break;
                }
            }
        }
    }
    m_listedDay = day;
    Label4->setText(QString::number(MSM->Rows() - 1));
    // The list's selected invoice (the newest, unless the one selected
    // before is still listed) shows its lines, as a selection by the user.
    ShowSelected();
}

void frmInvVw::DTP_Change()
{
    invSummary();
}

// ----------------------------------------------------------- selection --

int frmInvVw::SelectedInvNo() const
{
    if (MSM->Rows() < 2 || MSM->Row() < 1)
        return 0;
    return std::max(BoxKey(MSM->TextMatrix(MSM->Row(), ColInvNo)), 0);
}

void frmInvVw::ShowSelected()
{
    const int InvNo = SelectedInvNo();
    if (InvNo == 0)
        return;
    // A step that fails is skipped; the next one still runs.
    try {
        FillGrid(LinesQuery, *MSD, {InvNo});
    } catch (const std::exception &) {
    }
    try {
        setWidths(MSD, LineWidths, 6);
        WholeText::fitRows(*MSD);
    } catch (const std::exception &) {
    }
    try {
        Label3->setText(FormatNumber(ReadNumber(MSM->TextMatrix(MSM->Row(), ColTotal)), QStringLiteral("0.00")));
    } catch (const std::exception &) {
    }
}

void frmInvVw::MSM_Click()
{
    ShowSelected();
}

void frmInvVw::MSM_RowColChange()
{
    if (!m_listing)
        ShowSelected();
}

// ------------------------------------------------------------- buttons --

void frmInvVw::WanButton1_Click()
{
    clearAll();
    invSummary();
}

void frmInvVw::WB3_Click()
{
    const int InvNo = SelectedInvNo();
    if (InvNo == 0)
        return;
    const int r = MSM->Row();
    // The row's texts as listed, while the invoice is stored as listed:
    // every listed invoice is of the listed day, and its lines and amounts
    // print as stored.
    if (!StillAsListed(InvNo, ListedRow(r))) {
        invSummary();
        Msg::inform(ChangedText(InvNo) + QStringLiteral(" Nothing was printed. The day is listed again."),
                    QStringLiteral("Print"), Msg::Icon::Exclamation, this);
        return;
    }
    PrintInvoice(InvNo, {MSM->TextMatrix(r, ColTableN), MSM->TextMatrix(r, ColOrders), m_listedDay,
                         MSM->TextMatrix(r, ColInvTime), MSM->TextMatrix(r, ColShiftName)});
}

bool frmInvVw::StillAsListed(int InvNo, const QStringList &listed)
{
    RecordSet rs = Conn.query(ListColumns + QStringLiteral(" WHERE InvNo=?"), {InvNo});
    if (!rs.next())
        return false;
    for (int c = 0; c < listed.size(); ++c)
        if (rs.text(c, QStringLiteral("0")) != listed[c])
            return false;
    return true;
}

QString frmInvVw::ChangedText(int InvNo)
{
    return QStringLiteral("Invoice %1 was changed at another workstation after this list was drawn (moved to another "
                          "table or saved again), or the sale records were cleared and the number now belongs to "
                          "another invoice.")
        .arg(InvNo);
}

void frmInvVw::WB2_Click()
{
    const int InvNo = SelectedInvNo();
    if (InvNo == 0)
        return;
    const int r = MSM->Row();
    if (MSM->TextMatrix(r, ColCancelled) == QLatin1String("True")) {
        Msg::inform(AlreadyCancelled, CancelTitle, Msg::Icon::Information, this);
        return;
    }
    if (MSM->TextMatrix(r, ColLocked) == QLatin1String("False")) {
        Msg::inform(AlreadySaved, CancelTitle, Msg::Icon::Information, this);
        return;
    }
    if (!Msg::askYesNo(QStringLiteral("Do you want to cancel Invoice No:") + QString::number(InvNo), CancelTitle,
                       Msg::Answer::No, Msg::Icon::Question, this))
        return;

    // The list may be older than the invoice: another workstation may have
    // paid, cancelled, moved or saved it again meanwhile, or cleared the
    // sale records and made another invoice of that number. Only the invoice
    // as listed is cancelled.
    const QStringList listed = ListedRow(r);
    const InvoiceBook::CancelOutcome outcome = m_book.cancel(InvNo, [&] { return StillAsListed(InvNo, listed); });
    invSummary();
    switch (outcome) {
    case InvoiceBook::CancelOutcome::Cancelled:
        Msg::inform(QStringLiteral("Invoice Cancelled"), CancelTitle, Msg::Icon::Information, this);
        break;
    case InvoiceBook::CancelOutcome::AlreadyCancelled:
        Msg::inform(AlreadyCancelled, CancelTitle, Msg::Icon::Information, this);
        break;
    case InvoiceBook::CancelOutcome::Paid:
        Msg::inform(AlreadySaved, CancelTitle, Msg::Icon::Information, this);
        break;
    case InvoiceBook::CancelOutcome::NoInvoice:
        // Gone since the list was read; the refreshed list no longer shows it.
        break;
    case InvoiceBook::CancelOutcome::Moved:
        Msg::inform(ChangedText(InvNo)
                        + QStringLiteral(" Nothing was cancelled. The day is listed again: look at the invoice as it "
                                         "is now before you cancel it."),
                    CancelTitle, Msg::Icon::Exclamation, this);
        break;
    }
}

QStringList frmInvVw::ListedRow(int r) const
{
    QStringList texts;
    for (int c = 1; c < MSM->Cols(); ++c)
        texts << MSM->TextMatrix(r, c);
    return texts;
}

void frmInvVw::WB1_Click()
{
    const int InvNo = SelectedInvNo();
    frmInv *inv = frmInv::Instance();
    if (!inv)
        return;
    if (InvNo != 0)
        inv->EditInvoice(InvNo);
    frmInv::Open();
}

void frmInvVw::WB5_Click()
{
    close();
}

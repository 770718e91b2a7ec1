/*
 * Builds and runs the sale report window: a date panel with three buttons beside a grid of
 * invoices and a summary strip. Show List fills the grid from ListQuery, sets its column widths,
 * and then has Summarise read the money columns back row by row into the five running sums. Show
 * Report puts a readable copy of ReportQuery on the clipboard and hands the bound statement to the
 * report. The buttons and the load all run through RunAction. ClearAll resets the dates, the sums
 * and the enabled buttons.
 */
#include "frmCashSale.h"
#include "rptcashSale.h"

#include "Clock.h"
#include "FlexGrid.h"
#include "MessageBox.h"
#include "ModUserRight.h"
#include "Module1.h"
#include "SalesControls.h"
#include "ShowReport.h"
#include "WholeText.h"
#include "WindowAction.h"
#include "WindowHost.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <limits>
#include <stdexcept>

namespace {

constexpr int TwipsPerPixel = 15;
int px(int twips)
{
    // Widths are kept in twips, 15 to a pixel, and rounded: 12435 twips give 829 pixels.
    return qRound(double(twips) / TwipsPerPixel);
}

// The widths of the list's columns 1 to 15, in twips; the open and
// cancelled flags and the shift stay hidden.
const int ListWidths[15] = {510, 1170, 1185, 855, 1095, 1635, 1200, 900, 1005, 900, 810, 810, 0, 0, 0};
// The list's columns that the running sums add up: Total, STS, SrCh, Disc, Rec.
enum { ColTotal = 8, ColSTS = 9, ColSrCh = 10, ColDisc = 11, ColRec = 12 };

// The statement as a person would type it, its values written in: what the
// clipboard receives for use in a database tool. The program itself always
// sends the statement with its values bound.
QString readableStatement(const QString &sql, const Params &values)
{
    QString out;
    int next = 0;
    for (QChar c : sql) {
        // A '?' after the last value is copied as it stands, and values beyond the last '?' are
        // left out.
        if (c != u'?' || next >= values.size()) {
            out += c;
            continue;
        }
        const Value &v = values[next++];
        switch (v.kind()) {
        case Value::Kind::Date:
            // Dates are written quoted in ISO form, year-month-day.
            out += u'\'' + v.toDate().toString(Qt::ISODate) + u'\'';
            break;
        case Value::Kind::Bool:
            out += v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
            break;
        default:
            // Any other value is written as its text, without quotes.
            out += v.toText();
            break;
        }
    }
    return out;
}

// A 32-bit figure of the summary line made from the sums; one that leaves
// the 32-bit range throws, as the sums themselves do.
int32_t figure(int64_t value)
{
    // The test is made on the 64-bit value, so a difference such as t - d that leaves the range is
    // caught before it is narrowed.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        throw std::overflow_error("summary figure out of range");
    return int32_t(value);
}

} // namespace

const QString frmCashSale::ListQuery = QStringLiteral(
    "SELECT InvNo, Dat AS \"Dated\", InvTime, QTNo, OrderType AS \"Orders\", Tablename AS \"TableN\","
    " WaiterName AS \"Waiter\", Ntotal AS \"Total\", Stax AS \"STS\", ServiceCh AS \"SrCh\", Disc, Rec, Locked,"
    " Cancelled, ShiftName FROM QSaleInvM WHERE Dat>=? AND Dat<=? AND Cancelled=? ORDER BY InvNo DESC");

const QString frmCashSale::ReportQuery = QStringLiteral(
    "SELECT InvNo, Dat AS \"Dated\", InvTime, QTNo, OrderType AS \"Orders\", Tablename AS \"TableN\","
    " WaiterName AS \"Waiter\", Ntotal AS \"Total\", Stax AS \"STS\", ServiceCh AS \"SrCh\", Disc, Rec"
    " FROM QSaleInvM WHERE Dat>=? AND Dat<=? AND Cancelled=? ORDER BY InvNo");

frmCashSale::frmCashSale(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCashSale"));
    setWindowTitle(QStringLiteral("Sale Report"));
    setAttribute(Qt::WA_DeleteOnClose);

    // The panel at the left: the two dates, then the three buttons.
    auto *Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    auto *panel = new QVBoxLayout(Frame1);
    auto *Label1 = new QLabel(QStringLiteral("From Date:"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Dt1 = DatePicker(Frame1, QStringLiteral("Dt1"));
    Label1->setBuddy(Dt1);
    auto *Label2 = new QLabel(QStringLiteral("To Date:"), Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Dt2 = DatePicker(Frame1, QStringLiteral("Dt2"));
    Label2->setBuddy(Dt2);
    QStyle *s = style();
    WB1 = CommandButton(Frame1, QStringLiteral("WB1"), QStringLiteral("Show List"),
                        s->standardIcon(QStyle::SP_FileDialogDetailedView));
    WB2 = CommandButton(Frame1, QStringLiteral("WB2"), QStringLiteral("Show Report"),
                        s->standardIcon(QStyle::SP_FileDialogContentsView));
    WB5 = CommandButton(Frame1, QStringLiteral("WB5"), QStringLiteral("Close"),
                        s->standardIcon(QStyle::SP_DialogCloseButton));
    // The casts give the braced list a single element type, so labels and pickers go through one
    // loop.
    for (QWidget *w : {static_cast<QWidget *>(Label1), static_cast<QWidget *>(Dt1), static_cast<QWidget *>(Label2),
                       static_cast<QWidget *>(Dt2)})
        panel->addWidget(w);
    panel->addSpacing(12);
    for (QPushButton *b : {WB1, WB2, WB5})
        panel->addWidget(b);
    panel->addStretch(1);
    Frame1->setFixedWidth(170);

    // The list and, under it, the summary line.
    MSM = new FlexGrid(this);
    MSM->setObjectName(QStringLiteral("MSM"));
    QFont listFont(ReportFontFamily(QStringLiteral("MS Sans Serif")));
    listFont.setPointSizeF(8.25);
    listFont.setBold(true);
    MSM->setFont(listFont);
    MSM->setFixedWidth(px(12435));
    WholeText::install(*MSM);
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    QFont summaryFont(ReportFontFamily(QStringLiteral("Arial")));
    summaryFont.setPointSizeF(9);
    summaryFont.setBold(true);
    Label4->setFont(summaryFont);
    Label4->setAutoFillBackground(true);
    QPalette pal = Label4->palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    Label4->setPalette(pal);
    Label4->setFixedWidth(px(12435));
    Label4->setMinimumHeight(24);
    // A long line goes on under itself rather than losing its last figures.
    Label4->setWordWrap(true);

    auto *right = new QVBoxLayout;
    right->addWidget(MSM, 1);
    right->addWidget(Label4);
    auto *outer = new QHBoxLayout(this);
    outer->addWidget(Frame1, 0, Qt::AlignTop);
    outer->addLayout(right);
    outer->addStretch(1);

    // Each handler runs through RunAction, the wrapper WB2_Click also uses to report a failed
    // report under one title.
    connect(WB1, &QPushButton::clicked, this, [this] { RunAction(this, [this] { WB1_Click(); }); });
    connect(WB2, &QPushButton::clicked, this, [this] { RunAction(this, [this] { WB2_Click(); }); });
    connect(WB5, &QPushButton::clicked, this, [this] { RunAction(this, [this] { WB5_Click(); }); });

    setWindowState(Qt::WindowMaximized);
    RunAction(this, [this] { Form_Load(); });
}

frmCashSale::~frmCashSale() = default;

frmCashSale *frmCashSale::Open()
{
    // An open window is reused, so opening it again only brings it to the front.
    frmCashSale *w = Current() ? Current() : new frmCashSale;
    WindowHost::showChild(w);
    return w;
}

void frmCashSale::closeEvent(QCloseEvent *e)
{
    leaveSlot();
    QWidget::closeEvent(e);
}

void frmCashSale::Form_Load()
{
    ClearAll();
}

void frmCashSale::ClearAll()
{
    const QDate today = Clock::today();
    Dt1->setDate(today);
    // Both pickers start at today, so a first listing covers today only.
    Dt2->setDate(today);
    for (RunningSum *sum : {&T, &X, &S, &D, &R})
        sum->reset();
    // Both show buttons follow the counter's Account right; Close is left enabled.
    WB1->setEnabled(CurRights.Sect2Acc1);
    WB2->setEnabled(CurRights.Sect2Acc1);
}

void frmCashSale::WB1_Click()
{
    // The last value, false, keeps cancelled invoices out; both dates are inclusive, through the
    // query's >= and <=.
    FillGrid(ListQuery, *MSM, {Dt1->date(), Dt2->date(), false});
    // Only columns the query returned get a width; ListWidths[c - 1] belongs to column c, and
    // column 0 is left as it is.
    for (int c = 1; c <= 15 && c < MSM->Cols(); ++c)
        MSM->setColWidth(c, ListWidths[c - 1]);
    // Column 6 holds the table name, the one column aligned left.
    if (MSM->Cols() > 6)
        MSM->setColAlignment(6, FlexGrid::Align::Left);
    WholeText::fitRows(*MSM);
    // The sums are made from the grid's cells, so they add up exactly what is listed.
    Summarise();
}

void frmCashSale::Summarise()
{
    // The sums start from zero on every listing, so showing the list again does not add to them.
    for (RunningSum *sum : {&T, &X, &S, &D, &R})
        sum->reset();
    // Row 0 is the header: a grid with no invoices gives 0 records and a line of zeros.
    const int records = MSM->Rows() - 1;
    QString line;
    try {
        for (int r = 1; r <= records; ++r) {
            T.add(ReadNumber(MSM->TextMatrix(r, ColTotal)));
            X.add(ReadNumber(MSM->TextMatrix(r, ColSTS)));
            S.add(ReadNumber(MSM->TextMatrix(r, ColSrCh)));
            D.add(ReadNumber(MSM->TextMatrix(r, ColDisc)));
            R.add(ReadNumber(MSM->TextMatrix(r, ColRec)));
        }
        const int64_t t = T.value(), x = X.value(), s = S.value(), d = D.value();
        // Net sale is the total less the discount; the grand total adds the service charge and
        // tax: 1000 + 100 + 160 − 50 = 1210.
        const int32_t netSale = figure(t - d);
        const int32_t grandTotal = figure(t + s + x - d);
        line = QStringLiteral("  Records : ") + QString::number(records)
               + QStringLiteral("      TOTAL : ") + QString::number(T.value())
               + QStringLiteral("      Discount : ") + QString::number(D.value())
               + QStringLiteral("      Net.Sale : ") + QString::number(netSale)
               + QStringLiteral("       Service Ch: ") + QString::number(S.value())
               + QStringLiteral("       STS : ") + QString::number(X.value())
               + QStringLiteral("       G.Total : ") + QString::number(grandTotal)
               + QStringLiteral("        Net Received : ") + QString::number(R.value());
    } catch (const std::overflow_error &) {
        // The summary holds whole numbers of at most 2,147,483,647: a line
        // of wrong figures would be worse than none.
        for (RunningSum *sum : {&T, &X, &S, &D, &R})
            sum->reset();
        // The strip is emptied, so no line from an earlier listing stays beside the new grid.
        Label4->clear();
        Msg::inform(QStringLiteral("The totals of these %1 invoices are too large for the summary line.\n"
                                   "Choose a shorter date range.")
                        .arg(records),
                    QStringLiteral("Sale Report"), Msg::Icon::Exclamation, this);
        return;
    }
    // The line is written only once every figure has fitted.
    Label4->setText(line);
}

void frmCashSale::WB2_Click()
{
    const Params values{Dt1->date(), Dt2->date(), false};
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(readableStatement(ReportQuery, values));

    // Whatever goes wrong while the report is bound, shown or printed is
    // told under one title; the window stays as it was.
    RunAction(this, [&] { ShowReport(rptcashSale(), ReportQuery, values); }, QStringLiteral("Printer Problem"));
}

void frmCashSale::WB5_Click()
{
    // close() raises closeEvent, which calls leaveSlot before the base handling.
    close();
}

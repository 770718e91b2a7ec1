// Times the cashier's actions in the sale invoice window on a year of data
// (100,000 invoices of about 10 lines, 5,000 menu items) against the raw
// statements of the same work on the same connection, interleaved and
// repeated:
//   - a keystroke in the item code box (its count on the menu),
//   - taking an item by its code,
//   - saving a line (its statements, the refill of the line grid, the totals),
//   - finalising a 10-line invoice,
//   - recording the payment,
//   - reopening the invoice.
// Prints per action: ratio to the raw work (min/median) and the window's own
// time (min/median).
//
//   bench_sales [sqlite|postgres]   (postgres uses POS_PG_SOCKET_DIR/PORT)

#include "BenchSupport.h"
#include "ModUserRight.h"
#include "SalesWindows.h"
#include "frmInv.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <map>
#include <vector>

namespace {

constexpr int Invoices = 100000;
constexpr int MenuItems = 5000;
constexpr int Repetitions = 15;
const QDate Today(2026, 12, 31);
// Two workstation names keep the raw statements' staged rows in TempInv and TempInvEdit apart from
// the window's own rows on the same database.
const QString Raw = QStringLiteral("RAWPC");
const QString Mine = QStringLiteral("BENCHPC");

// Chooses the SQL dialect for the year's data and for the raw statements: the same work is written
// once per engine.
bool postgres() { return Conn.engine() == Engine::PostgreSQL; }

// ----------------------------------------------------------- a year of data

void prepareYear()
{
    // The whole year is filled in one transaction, so a failing statement leaves nothing half
    // filled.
    Transaction tx(Conn);
    Conn.exec("INSERT INTO Orders (OrdID, OrderType, STS, STSValue, Disc) VALUES (?,?,?,?,?)",
              {1, "Dine In", true, Decimal(16), Decimal(0)});
    Conn.exec("INSERT INTO Orders (OrdID, OrderType, STS, STSValue, Disc) VALUES (?,?,?,?,?)",
              {2, "Take Away", false, Decimal(0), Decimal(0)});
    Conn.exec("INSERT INTO Shifts (SIT, ShiftName, Ftime, ToTime) VALUES (?,?,?,?)", {1, "Morning", "8", "16"});
    Conn.exec("INSERT INTO Shifts (SIT, ShiftName, Ftime, ToTime) VALUES (?,?,?,?)", {2, "Evening", "16", "24"});
    for (int t = 1; t <= 30; ++t)
        Conn.exec("INSERT INTO Tables (TNO, Tablename, Location) VALUES (?,?,?)", {t, QString("Table %1").arg(t), "Hall"});
    for (int w = 1; w <= 10; ++w)
        Conn.exec("INSERT INTO Waiters (WID, WaiterName, ContactNo) VALUES (?,?,?)", {w, QString("Waiter %1").arg(w), "0"});
    for (int c = 1; c <= 20; ++c)
        Conn.exec("INSERT INTO MCategory (CTID, CategName, Remarks) VALUES (?,?,?)", {c, QString("Category %1").arg(c), ".."});

    // A row source of 1..N, where N is filled into %1 later. It uses generate_series on PostgreSQL
    // and a recursive counter on SQLite.
    const QString numbers = postgres()
        ? QStringLiteral("generate_series(1, %1) AS n(i)")
        : QStringLiteral("(WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < %1) SELECT i FROM r) AS n");
    // Spreads invoice i over the year by integer division. For 100,000 invoices, i = 1 gives day 0
    // and i = 100,000 gives 99,999 * 365 / 100,000 = 364.
    const QString day = postgres() ? QStringLiteral("DATE '2026-01-01' + ((i - 1) * 365 / %1)")
                                   : QStringLiteral("date('2026-01-01', '+' || ((i - 1) * 365 / %1) || ' days')");
    // The false literal of each engine, used for Cancelled and Locked.
    const QString no = postgres() ? QStringLiteral("false") : QStringLiteral("0");

    Conn.exec(QStringLiteral("INSERT INTO MenuItem (SNO, MCode, MName, Cost, SPrice, CTID, StockID)"
                             " SELECT i, 'M' || i, 'Menu item ' || i, 40 + i % 50, 100 + i % 200, 1 + i % 20, 0 FROM %1")
                  .arg(numbers.arg(MenuItems)));
    // The multi-argument arg fills %1, %2 and %3 in one pass. Even invoices get table 0 and odd
    // ones 1 + i % 30; OrdID and SIT alternate between 1 and 2.
    Conn.exec(QStringLiteral("INSERT INTO InvM (InvNo, Dat, InvTime, QTNo, OrdID, TNO, WID, SIT, Persons, Ntotal,"
                             " Stax, ServiceCh, Disc, Rec, Remarks, UID, Cancelled, Locked)"
                             " SELECT i, %2, '12:00:00', 'Y' || i, 1 + i % 2, CASE WHEN i % 2 = 0 THEN 0 ELSE 1 + i % 30 END,"
                             " 1 + i % 10, 1 + i % 2, 2, 1500, 240, 0, 0, 1740, '..', 1, %3, %3 FROM %1")
                  .arg(numbers.arg(Invoices), day.arg(Invoices), no));
    // About ten lines an invoice: 8 to 12.
    const QString lines = postgres() ? QStringLiteral("generate_series(1, 12) AS s(j)")
                                     : QStringLiteral("(WITH RECURSIVE q(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM q WHERE j < 12) SELECT j FROM q) AS s");
    // Each invoice joins with j = 1..12 and keeps j <= 8 + i % 5, so i = 5 gets 8 lines and i = 4
    // gets 12. The first arg fills %1 and %2, and the second fills the %3 left over with the menu
    // size.
    Conn.exec(QStringLiteral("INSERT INTO Invoice (InvNo, SNO, MCode, MName, Cost, STP, Qty, Net)"
                             " SELECT i, j, 'M' || (1 + (i * 7 + j * 13) % %3), 'MENU ITEM ' || (1 + (i * 7 + j * 13) % %3),"
                             " 50, 100, 1 + j % 3, 100 * (1 + j % 3) FROM %1, %2 WHERE j <= 8 + i % 5")
                  .arg(numbers.arg(Invoices), lines)
                  .arg(MenuItems));
    // Invoice numbers were given explicitly, which does not move the serial sequence on
    // PostgreSQL. Setting it to 100,000 makes the next RETURNING InvNo give 100,001.
    if (postgres())
        Conn.exec("SELECT setval(pg_get_serial_sequence('invm', 'invno'), 100000)");
    // The last five invoices of the year are still open at their tables.
    Conn.exec("UPDATE InvM SET Locked=?, OrdID=?, TNO=InvNo % 5 + 1 WHERE InvNo > ?", {true, 1, Invoices - 5});
    tx.commit();
    // ANALYZE runs after the commit, so the planner's statistics see the filled tables.
    for (const char *table : {"MenuItem", "InvM", "Invoice", "Tables", "Waiters", "Orders"})
        Conn.exec(QStringLiteral("ANALYZE %1").arg(table));
}

// ------------------------------------------------------------- the figures

struct Figure {
    // The times in milliseconds of one action: the window's and the raw work's, one pair per run
    // of that action.
    std::vector<double> ours, raw;
};
// Keyed by Action, so the table printed at the end follows the enum's order.
std::map<int, Figure> figures;
// Indexed by Action: the order of these names must match the enum below.
const char *const Names[] = {"keystroke in the code box", "taking an item by code", "saving a line",
                             "finalising a 10-line invoice", "paid", "reopening an invoice"};
enum Action { Keystroke, TakeItem, SaveLine, Finalise, Paid, Reopen };

double timed(const std::function<void()> &f)
{
    return Bench::msOf(f);
}

// For an even count this takes the upper of the two middle values, unlike Bench::median, which
// averages them.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// ---------------------------------------------------- the raw statements
//
// What the window sends for each action, sent straight through Qt SQL with
// the same values bound, as another workstation ("RAWPC").

using Bench::rawQuery;

// On SQLite, BEGIN IMMEDIATE takes the write lock at the start of the transaction.
void rawBegin() { rawQuery(postgres() ? "BEGIN" : "BEGIN IMMEDIATE"); }
void rawCommit() { rawQuery("COMMIT"); }

void rawKeystroke(const QString &typed)
{
    // Counts an exact code match or a name that starts with the typed text. The backslash is the
    // escape character for LIKE.
    rawQuery("SELECT count(*) FROM MenuItem WHERE MCode=? OR MName LIKE ? ESCAPE '\\'", {typed, typed + "%"});
}

// Taking an item counts the items of that code, checks the staged codes and
// reads the item: the window reads the item at once instead of counting.
void rawTakeItem(const QString &code)
{
    rawQuery("SELECT count(*) FROM MenuItem WHERE MCode=?", {code});
    rawQuery("SELECT count(*) FROM TempInv WHERE Workstation=? AND Code=?", {Raw, code});
    rawQuery("SELECT MName, SPrice, Cost FROM MenuItem WHERE MCode=?", {code});
}

// Mirrors saving a line. It checks the staged code and the menu, inserts the line, recounts with
// an empty box (all names match "%"), then rereads the staged lines for the grid.
void rawSaveLine(int invNo, int sno, const QString &code)
{
    rawQuery("SELECT count(*) FROM TempInv WHERE Workstation=? AND Code=?", {Raw, code});
    rawQuery("SELECT count(*) FROM MenuItem WHERE MCode=?", {code});
    // Eleven values in TempInv's column order, the workstation last.
    rawQuery("INSERT INTO TempInv VALUES (?,?,?,?,?,?,?,?,?,?,?)",
             {invNo, sno, code, "MENU ITEM", 50.0, 120.0, 2, 240.0, 0, true, Raw});
    rawQuery("SELECT count(*) FROM MenuItem WHERE MCode=? OR MName LIKE ? ESCAPE '\\'", {"", "%"});
    rawQuery("SELECT SNO, Code, Name, Qty, Rate, Cost, Total, Edt FROM TempInv WHERE Workstation=? AND InvNo=? ORDER BY SNO",
             {Raw, invNo});
}

// The three lists the table boxes refill from: the tables other than 0, the tables with locked
// invoices, and the locked invoices of the clock's day, newest first.
void rawTableLists()
{
    rawQuery("SELECT TNO FROM Tables WHERE TNO<>? ORDER BY TNO", {0});
    rawQuery("SELECT TNO FROM InvM WHERE TNO<>? AND Locked=? ORDER BY TNO", {0, true});
    rawQuery("SELECT TNO, InvNo FROM InvM WHERE Locked=? AND Dat=? ORDER BY InvNo DESC", {true, Today});
}

// The checks run once before the transaction and again inside it. On PostgreSQL they run again
// after an advisory lock on key 1. Returns the new invoice number.
int rawFinalise(int stagingNo, int table, const QString &qt)
{
    rawQuery("SELECT count(*) FROM Orders WHERE OrdID=?", {1});
    rawQuery("SELECT count(*) FROM Tables WHERE TNO=?", {table});
    rawQuery("SELECT count(*) FROM InvM WHERE TNO=? AND Locked=?", {table, true});
    rawQuery("SELECT count(*) FROM InvM WHERE QTNo=?", {qt});
    rawQuery("SELECT count(*) FROM Waiters WHERE WID=?", {1});
    rawBegin();
    if (postgres())
        rawQuery("SELECT pg_advisory_xact_lock(?)", {qlonglong(1)});
    rawQuery("SELECT count(*) FROM InvM WHERE TNO=? AND Locked=?", {table, true});
    rawQuery("SELECT count(*) FROM InvM WHERE QTNo=?", {qt});
    // A query of its own rather than rawQuery, because the returned InvNo has to be read. rawQuery
    // reads rows but gives none back.
    QSqlQuery q(Conn.db());
    q.prepare("INSERT INTO InvM (Dat, InvTime, Rec, Remarks, WID, QTNo, OrdID, TNO, Persons, Ntotal, Stax, ServiceCh,"
              " Disc, SIT, UID, Cancelled, Locked) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?) RETURNING InvNo");
    // PostgreSQL gets the day and time as QDate and QTime; SQLite gets them as text in the same
    // form.
    for (const QVariant &v : QVariantList{postgres() ? QVariant(Today) : QVariant("2026-12-31"),
                                          postgres() ? QVariant(QTime(11, 30)) : QVariant("11:30:00"), 0.0, "..", 1, qt, 1,
                                          table, 2, 2400.0, 384.0, 0.0, 0.0, 1, 5, false, true})
        q.addBindValue(v);
    // Without the returned row there is no invoice number to carry on with.
    if (!q.exec() || !q.next())
        std::abort();
    const int invNo = q.value(0).toInt();
    // Releases the result before the statements that follow run on the same connection.
    q.finish();
    rawQuery("DELETE FROM Invoice WHERE InvNo=?", {invNo});
    // The cast gives the bound invoice number a definite type in the select list. The lines come
    // from the staging number, not the new one.
    rawQuery("INSERT INTO Invoice (InvNo, SNO, MCode, MName, Cost, STP, Qty, Net) SELECT CAST(? AS INTEGER), SNO, Code,"
             " Name, Cost, Rate, Qty, Total FROM TempInv WHERE Workstation=? AND InvNo=?",
             {invNo, Raw, stagingNo});
    rawQuery("DELETE FROM TempInv WHERE Workstation=? AND InvNo=?", {Raw, stagingNo});
    rawQuery("DELETE FROM TempInvEdit WHERE Workstation=? AND InvNo=?", {Raw, stagingNo});
    rawCommit();
    rawTableLists();
    return invNo;
}

void rawPaid(int invNo)
{
    rawQuery("UPDATE InvM SET Rec=?, Locked=? WHERE InvNo=?", {2784.0, false, invNo});
    rawTableLists();
}

// Mirrors reopening an invoice: the header from QSaleInvM, clearing this workstation's staging,
// the list and count queries, then copying the saved lines into TempInvEdit and reading them back.
void rawReopen(int invNo)
{
    rawQuery("SELECT WID, WaiterName, TNO, Tablename, OrdID, OrderType, SIT, ShiftName, QTNo, Persons, Dat, InvTime,"
             " ServiceCh, Disc FROM QSaleInvM WHERE InvNo=?",
             {invNo});
    rawQuery("SELECT count(*) FROM InvM WHERE QTNo=?", {""});
    rawBegin();
    rawQuery("DELETE FROM TempInv WHERE Workstation=?", {Raw});
    rawQuery("DELETE FROM TempInvEdit WHERE Workstation=?", {Raw});
    rawCommit();
    rawQuery("SELECT max(InvNo) FROM InvM");
    rawQuery("SELECT SNO, Code, Name, Qty, Rate, Cost, Total, Edt FROM TempInvEdit WHERE Workstation=? AND InvNo=? ORDER BY SNO",
             {Raw, invNo + 1});
    rawQuery("SELECT TNO FROM Tables WHERE TNO<>? ORDER BY TNO", {0});
    rawQuery("SELECT TNO FROM InvM WHERE TNO<>? AND Locked=? ORDER BY TNO", {0, true});
    rawQuery("SELECT count(*) FROM InvM WHERE QTNo=?", {"B1"});
    rawQuery("SELECT STS, STSValue, OrderType, Disc FROM Orders WHERE OrdID=?", {1});
    rawBegin();
    rawQuery("DELETE FROM TempInvEdit WHERE Workstation=? AND InvNo=?", {Raw, invNo});
    // The lines are copied with Saved 1 and Edt true, both cast so that the bound values have a
    // definite type.
    rawQuery("INSERT INTO TempInvEdit (InvNo, SNO, Code, Name, Cost, Rate, Qty, Total, Saved, Edt, Workstation)"
             " SELECT InvNo, SNO, MCode, MName, Cost, STP, Qty, Net, CAST(? AS INTEGER), CAST(? AS BOOLEAN), ?"
             " FROM Invoice WHERE InvNo=?",
             {1, true, Raw, invNo});
    rawQuery("SELECT count(*), max(SNO) FROM TempInvEdit WHERE Workstation=? AND InvNo=?", {Raw, invNo});
    rawCommit();
    rawQuery("SELECT SNO, Code, Name, Qty, Rate, Cost, Total, Edt FROM TempInvEdit WHERE Workstation=? AND InvNo=? ORDER BY SNO",
             {Raw, invNo});
}

// -------------------------------------------------------------- the window

void keyEnter(QWidget *w)
{
    QTest::keyClick(w, Qt::Key_Return);
}

} // namespace

int main(int argc, char *argv[])
{
    // Keeps a platform the caller chose, and otherwise runs offscreen.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    if (!Bench::chooseEngine(argc, argv))
        return 0;
    TestSupport::Workstation workstation(Mine);
    TestSupport::FixedClock clock(QDateTime(Today, QTime(11, 30)));
    TestSupport::ScriptedMessageBoxes boxes;
    TestSupport::FreshDatabase db;
    std::printf("engine %s: a year of data, %d invoices, %d menu items\n", qPrintable(TestSupport::engineName()),
                Invoices, MenuItems);
    const double prepMs = timed(prepareYear);
    std::printf("prepared in %.1f s; %s invoice lines\n", prepMs / 1000,
                qPrintable(LookupValue("Invoice", "count(*)", "1=1").toText()));

    // The window's rights and user are set before it is opened.
    CurRights.Sect2SV = CurRights.Sect2Edt = true;
    CurUID = 5;
    CurUserName = "Bench";
    RegisterSalesWindows();
    frmInv::Open();
    frmInv *w = frmInv::Current();
    if (!QTest::qWaitForWindowExposed(w))
        std::printf("the sale invoice window was not shown\n");

    // Each repetition builds a new 10-line invoice, times every action once in the window and once
    // as raw work, then finalises, pays and reopens the invoice.
    for (int rep = 0; rep < Repetitions; ++rep) {
        // Tables 6 to 20 over the 15 repetitions, so the window never uses the tables 1 to 5 of
        // the year's open invoices.
        const int table = 6 + rep % 20;
        // B0, B1, ...; the raw work uses the same text with "r" added, so the two never share a
        // QTNo.
        const QString qt = QString("B%1").arg(rep);
        // A new invoice with its header, as the cashier gives it.
        w->ClearAll();
        w->Text9->setText("1");
        keyEnter(w->Text9);
        w->Text3->setText(QString::number(table));
        keyEnter(w->Text3);
        w->Text4->setText(qt);
        w->Text2->setText("1");
        keyEnter(w->Text2);
        // The invoice number the window shows for the new invoice. The raw statements stage their
        // lines under it.
        const int forecast = w->Text1->text().toInt();
        // Clears the raw work's staged lines from the previous repetition.
        rawQuery("DELETE FROM TempInv WHERE Workstation=?", {Raw});

        for (int i = 0; i < 10; ++i) {
            // Spreads codes over the menu; for example, rep 0 and i = 1 give 1 + 311 % 5,000 =
            // 312, so M312.
            const QString code = QString("M%1").arg(1 + (rep * 97 + i * 311) % MenuItems);
            // A keystroke: the code box holds all but the last character.
            w->txtCode->setText(code.left(code.size() - 1));
            w->txtCode->setFocus();
            w->txtCode->end(false);
            // Window and raw work are timed back to back for each action, in a fixed order rather
            // than the rotating rounds of Bench::compare.
            figures[Keystroke].ours.push_back(timed([&] { QTest::keyClick(w->txtCode, code.back().toLatin1()); }));
            figures[Keystroke].raw.push_back(timed([&] { rawKeystroke(code); }));
            figures[TakeItem].ours.push_back(timed([&] { keyEnter(w->txtCode); }));
            figures[TakeItem].raw.push_back(timed([&] { rawTakeItem(code); }));
            w->txtQty->setText("2");
            figures[SaveLine].ours.push_back(timed([&] { keyEnter(w->txtQty); }));
            figures[SaveLine].raw.push_back(timed([&] { rawSaveLine(forecast, i + 1, code); }));
        }
        // Answers the confirmation box ahead of the click. The check further down expects exactly
        // two boxes per repetition.
        boxes.answerNext(Msg::Answer::Yes);
        figures[Finalise].ours.push_back(timed([&] { w->WB1->click(); }));
        int rawInv = 0;
        // Tables 6 to 10 map to 26 to 30 for the raw work. From 11 on, table + 20 passes 30, so
        // the raw work uses the window's own table.
        figures[Finalise].raw.push_back(timed([&] { rawInv = rawFinalise(forecast, table + 20 > 30 ? table : table + 20, qt + "r"); }));
        const int invNo = w->Text1->text().toInt();
        // The window must have written the header and all 10 lines; otherwise the timings would
        // not measure a real finalisation.
        if (LookupValue("InvM", "count(*)", "InvNo=?", {invNo}).toInt() != 1
            || LookupValue("Invoice", "count(*)", "InvNo=?", {invNo}).toInt() != 10) {
            std::printf("the window did not finalise invoice %d\n", invNo);
            return 1;
        }
        boxes.answerNext(Msg::Answer::Yes);
        figures[Paid].ours.push_back(timed([&] { w->WB5->click(); }));
        figures[Paid].raw.push_back(timed([&] { rawPaid(rawInv); }));
        figures[Reopen].ours.push_back(timed([&] { w->EditInvoice(invNo); }));
        figures[Reopen].raw.push_back(timed([&] { rawReopen(rawInv); }));
        // One box for finalising and one for paying per repetition; any other count means the
        // window showed a message nobody scripted.
        if (boxes.count() != 2 * (rep + 1)) {
            std::printf("unexpected message: %s\n", qPrintable(boxes.last().text));
            return 1;
        }
    }
    // The window is deleted before the results are printed.
    delete w;

    std::printf("%-30s %-8s %18s %26s\n", "action", "engine", "ratio min/median", "window ms min/median");
    for (const auto &[action, f] : figures) {
        // Every figure has at least Repetitions entries, so min_element never sees an empty
        // vector.
        const double oursMin = *std::min_element(f.ours.begin(), f.ours.end());
        const double rawMin = *std::min_element(f.raw.begin(), f.raw.end());
        const double oursMed = median(f.ours), rawMed = median(f.raw);
        // Ratio of the minimums and ratio of the medians, not a median of per-run ratios.
        std::printf("%-30s %-8s %8.2f / %-8.2f %11.3f / %-11.3f\n", Names[action], qPrintable(TestSupport::engineName()),
                    oursMin / rawMin, oursMed / rawMed, oursMin, oursMed);
    }
    return 0;
}

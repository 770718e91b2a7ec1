// The staging of a workstation's lines and the invoice book on both engines:
// two workstations at once, finalising all or nothing, the lock that makes
// two finalises take turns, payment, reopening, table swaps and cancelling.

#include "InvoiceBook.h"
#include "InvoiceStaging.h"
#include "SalesFixture.h"
#include "TestSupport.h"

#include <QtTest>
#include <atomic>
#include <thread>

using namespace TestSupport;
using namespace SalesFixture;
using Table = InvoiceStaging::Table;

namespace {

// Builds a staged line whose figures all follow from price and qty. Cost is price / 2 in integer
// division, rate is price, and total is price * qty, so line(1, 2, "W1", 3) carries a total of
// 300, which later shows as Net in "2|W1|3|300". The name is the code in capitals plus " ITEM".
InvoiceStaging::Line line(int invNo, int sno, const QString &code, int qty = 1, int price = 100)
{
    InvoiceStaging::Line l;
    l.invNo = invNo;
    l.sno = sno;
    l.code = code;
    l.name = code.toUpper() + " ITEM";
    l.cost = Decimal(price / 2);
    l.rate = Decimal(price);
    l.qty = qty;
    l.total = Decimal(price * qty);
    return l;
}

// Builds a header whose totals are fixed at 300 and 48, whatever lines go with it; only the table,
// QT number and order type vary. User 7 and shift 2 are the values the reopened-invoice case later
// finds in UID and SIT.
InvoiceBook::Header header(int table, const QString &qt, int orderType = 1)
{
    InvoiceBook::Header h;
    h.date = Today;
    h.time = QTime(12, 30, 5);
    h.waiter = 1;
    h.orderType = orderType;
    h.table = table;
    h.persons = 2;
    h.shift = 2;
    h.user = 7;
    h.qtNo = qt;
    h.total = Decimal(300);
    h.salesTax = Decimal(48);
    h.serviceCharge = Decimal(0);
    h.discount = Decimal(0);
    return h;
}

// The staged lines of a workstation as "InvNo|SNO|Code".
QStringList staged(Connection &c, const QString &table, const QString &workstation)
{
    // The table name is spliced in with arg because a bound parameter can carry only a value, not
    // a table name; only the workstation is bound. Ordering by InvNo then SNO makes the list
    // independent of the order of insertion.
    return queryRows(c, QStringLiteral("SELECT InvNo, SNO, Code FROM %1 WHERE Workstation=? ORDER BY InvNo, SNO").arg(table),
                     {workstation});
}

QStringList lines(int invNo)
{
    // Stored lines of one invoice as "SNO|MCode|Qty|Net", read through the main connection and
    // ordered by SNO, so gaps in the numbering show as they are.
    return queryRows(Conn, "SELECT SNO, MCode, Qty, Net FROM Invoice WHERE InvNo=? ORDER BY SNO", {invNo});
}

// Makes the database refuse every invoice line with the code BAD.
void refuseBadLines()
{
    // SQLite takes the condition and the RAISE in the trigger itself; PostgreSQL needs a plpgsql
    // function that the trigger then runs for each row. Both act before the insert, so a BAD line
    // never reaches Invoice and the statement fails with a database error.
    if (engineUnderTest() == Engine::SQLite) {
        Conn.exec("CREATE TRIGGER refuse_bad BEFORE INSERT ON Invoice WHEN NEW.MCode = 'BAD'"
                  " BEGIN SELECT RAISE(ABORT, 'line refused'); END");
    } else {
        Conn.exec("CREATE FUNCTION refuse_bad() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                  " IF NEW.MCode = 'BAD' THEN RAISE EXCEPTION 'line refused'; END IF; RETURN NEW; END $$");
        Conn.exec("CREATE TRIGGER refuse_bad BEFORE INSERT ON Invoice FOR EACH ROW EXECUTE FUNCTION refuse_bad()");
    }
}

} // namespace

class TestInvoiceBook : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { REQUIRE_ENGINE(); }

    void twoWorkstationsKeepTheirLinesApart()
    {
        FreshDatabase db;
        addMasterData();
        Connection other;
        db.openSecond(other);
        // Each workstation stages and finalises through its own connection, as two tills would.
        InvoiceStaging a(Conn, "POS-A"), b(other, "POS-B");
        InvoiceBook bookA(Conn, a), bookB(other, b);

        // Both show the forecast number 1 and stage under it, interleaved.
        a.insert(Table::New, line(1, 1, "T1"));
        b.insert(Table::New, line(1, 1, "C1"));
        a.insert(Table::New, line(1, 2, "C1"));
        b.insert(Table::New, line(1, 2, "J1"));
        a.insert(Table::New, line(1, 3, "J1"));
        b.insert(Table::New, line(1, 3, "T1"));
        // Each counts only its own codes.
        QCOMPARE(a.countCode("c1"), 1);
        QCOMPARE(b.countCode("W1"), 0);
        b.insert(Table::New, line(1, 4, "W1"));
        QCOMPARE(a.countCode("W1"), 0);

        // B deletes its line 2: only B's lines are renumbered.
        b.remove(Table::New, 1, 2);
        QCOMPARE(staged(Conn, "TempInv", "POS-A"), (QStringList{"1|1|T1", "1|2|C1", "1|3|J1"}));
        QCOMPARE(staged(other, "TempInv", "POS-B"), (QStringList{"1|1|C1", "1|2|T1", "1|3|W1"}));
        // A changes its line 2; B's line 2 stays.
        a.update(Table::New, line(1, 2, "W1", 3));
        QCOMPARE(staged(other, "TempInv", "POS-B"), (QStringList{"1|1|C1", "1|2|T1", "1|3|W1"}));

        // A finalises first and gets number 1; B's forecast 1 is taken, so
        // its lines go under the number the database assigns.
        const auto first = bookA.finalise(1, std::nullopt, true, withStagedLines(header(1, "Q1"), a, 1));
        QCOMPARE(first.refusal, InvoiceBook::Refusal::None);
        QCOMPARE(first.invNo, 1);
        // B also asks for 1; since 1 now exists, its invoice comes back as 2, and its three
        // renumbered lines are stored under 2 with the same SNOs.
        const auto second = bookB.finalise(1, std::nullopt, true, withStagedLines(header(2, "Q2"), b, 1));
        QCOMPARE(second.refusal, InvoiceBook::Refusal::None);
        QCOMPARE(second.invNo, 2);
        QCOMPARE(lines(1), (QStringList{"1|T1|1|100", "2|W1|3|300", "3|J1|1|100"}));
        QCOMPARE(lines(2), (QStringList{"1|C1|1|100", "2|T1|1|100", "3|W1|1|100"}));
        // Both workstations' staged rows are read through Conn: the staging tables are shared, and
        // rows are told apart only by Workstation.
        QVERIFY(staged(Conn, "TempInv", "POS-A").isEmpty());
        QVERIFY(staged(Conn, "TempInv", "POS-B").isEmpty());

        // A reset empties only its own workstation's rows.
        a.insert(Table::New, line(3, 1, "T1"));
        b.insert(Table::New, line(3, 1, "T1"));
        // B also stages in the Reopened table, to show that clear on A spares B's rows there as
        // well.
        b.insert(Table::Reopened, line(2, 1, "C1"));
        a.clear();
        QVERIFY(staged(Conn, "TempInv", "POS-A").isEmpty());
        QCOMPARE(staged(Conn, "TempInv", "POS-B"), QStringList{"3|1|T1"});
        QCOMPARE(staged(Conn, "TempInvEdit", "POS-B"), QStringList{"2|1|C1"});
        other.close();
    }

    // Runs the failure case once for a new invoice and once for a reopened one, which already has
    // a stored line that must survive.
    void aFinaliseThatFailsPartWayStoresNothing_data()
    {
        QTest::addColumn<bool>("reopened");
        QTest::newRow("new invoice") << false;
        QTest::newRow("reopened invoice") << true;
    }
    void aFinaliseThatFailsPartWayStoresNothing()
    {
        QFETCH(bool, reopened);
        FreshDatabase db;
        addMasterData();
        InvoiceStaging staging(Conn, "POS-A");
        InvoiceBook book(Conn, staging);
        int number = 1;
        if (reopened) {
            // The reopened variant stores an invoice with one line, T1 at 2 × 100, then reopens
            // it, so staging holds that line as SNO 1 and the new lines follow as 2 and 3.
            number = addInvoice({.table = 3, .locked = false, .qt = "OLD"});
            addLine(number, 1, "T1", "TEA", 2, 100);
            QCOMPARE(book.reopen(number, true).lines, 1);
        }
        const Table t = reopened ? Table::Reopened : Table::New;
        staging.insert(t, line(number, reopened ? 2 : 1, "C1"));
        staging.insert(t, line(number, reopened ? 3 : 2, "BAD"));
        // C1 comes before BAD among the staged lines, so the refusal lands after other work of the
        // finalise; the checks below show none of that work stays.
        refuseBadLines();
        // Snapshot of every header row, compared whole after the failure.
        const QStringList headerBefore = queryRows(Conn, "SELECT * FROM InvM");

        // For the reopened case the stored row is read before the finalise and passed in; for a
        // new invoice there is none.
        QVERIFY_THROWS_EXCEPTION(DbError, book.finalise(number, reopened ? book.row(number) : std::nullopt, true, withStagedLines(header(1, "NEW"), staging, number, t)));
        QCOMPARE(queryRows(Conn, "SELECT * FROM InvM"), headerBefore);
        // The reopened invoice keeps just its original line, 2 × 100 = 200; a new one has no lines
        // at all.
        QCOMPARE(lines(number), reopened ? QStringList{"1|T1|2|200"} : QStringList{});
        // Staging is left as it was: three rows for the reopened case (copied T1, C1, BAD) and two
        // for the new one, so the workstation can correct the lines and retry.
        QCOMPARE(staged(Conn, InvoiceStaging::tableName(t), "POS-A").size(), reopened ? 3 : 2);
        // The connection is usable afterwards.
        QCOMPARE(CountRows("InvM", "1=1"), reopened ? 1 : 0);
    }

    // Two workstations finalise at the same moment on the same table, or with
    // the same QT number: the second waits for the first and is refused.
    void simultaneousFinalisesTakeTurns_data()
    {
        QTest::addColumn<int>("secondTable");
        QTest::addColumn<QString>("secondQt");
        QTest::addColumn<int>("refusal");
        QTest::newRow("same table") << 1 << "Q2" << int(InvoiceBook::Refusal::TableBooked);
        // "q1" against A's "Q1" shows the QT-number check ignores case; the table differs, so only
        // the QT rule can refuse.
        QTest::newRow("same QT number") << 2 << "q1" << int(InvoiceBook::Refusal::QtNoUsed);
    }
    void simultaneousFinalisesTakeTurns()
    {
        QFETCH(int, secondTable);
        QFETCH(QString, secondQt);
        QFETCH(int, refusal);
        FreshDatabase db;
        addMasterData();
        InvoiceStaging a(Conn, "POS-A");
        InvoiceBook bookA(Conn, a);
        a.insert(Table::New, line(1, 1, "T1"));
        // B's line is staged through Conn by a temporary object; the thread later finds it through
        // its own connection because staging is keyed by workstation name.
        InvoiceStaging(Conn, "POS-B").insert(Table::New, line(1, 1, "C1"));

        // -1 means B has not finished, 99 means it threw a DbError, and anything else is the
        // refusal it got.
        std::atomic<int> secondOutcome{-1};
        std::atomic<bool> secondStarted{false};
        std::thread second;
        {
            // A finalises inside a transaction that stays open a while.
            Transaction held(Conn);
            // This finalise runs inside the still-open transaction, so its writes stay uncommitted
            // until the commit below.
            QCOMPARE(bookA.finalise(1, std::nullopt, true, withStagedLines(header(1, "Q1"), a, 1)).refusal, InvoiceBook::Refusal::None);
            second = std::thread([&] {
                Connection c;
                try {
                    db.openSecond(c);
                    InvoiceStaging b(c, "POS-B");
                    InvoiceBook bookB(c, b);
                    // Set just before the finalise call, so the main thread knows B is about to
                    // contend and is not still connecting.
                    secondStarted = true;
                    secondOutcome = int(bookB.finalise(1, std::nullopt, true, withStagedLines(header(secondTable, secondQt), b, 1)).refusal);
                } catch (const DbError &e) {
                    qWarning("second workstation: %s", qPrintable(e.message()));
                    secondOutcome = 99;
                }
                c.close();
            });
            // Waits for B to start, then gives it 300 ms; an outcome still at -1 after that shows
            // B is blocked behind A's open transaction.
            QTRY_VERIFY(secondStarted);
            QTest::qWait(300);
            // B is still waiting for A.
            QCOMPARE(secondOutcome.load(), -1);
            // Committing ends A's transaction; B then proceeds, sees A's invoice and is refused.
            held.commit();
        }
        // Joining before the checks makes B's outcome final; a std::thread still joinable when
        // destroyed would call std::terminate.
        second.join();
        QCOMPARE(secondOutcome.load(), refusal);
        QCOMPARE(queryRows(Conn, "SELECT InvNo, TNO, QTNo FROM InvM"), QStringList{"1|1|Q1"});
        QCOMPARE(lines(1), QStringList{"1|T1|1|100"});
        // B's refused finalise leaves its staged line in place.
        QCOMPARE(staged(Conn, "TempInv", "POS-B"), QStringList{"1|1|C1"});
    }

    void finalisingAReopenedInvoiceKeepsItsOwnFacts()
    {
        FreshDatabase db;
        addMasterData();
        InvoiceStaging staging(Conn, "POS-A");
        InvoiceBook book(Conn, staging);
        // A paid (unlocked), cancelled invoice from three days ago, with 348 received.
        const int paid = addInvoice({.table = 2, .locked = false, .qt = "P7", .dat = Today.addDays(-3),
                                     .cancelled = true, .rec = Decimal(348)});
        addLine(paid, 1, "T1", "TEA", 1, 100);
        addLine(paid, 2, "C1", "COFFEE", 2, 150);
        // "p7" matches the stored "P7", and passing the invoice's own number excludes it, so a
        // reopened invoice may keep its QT number.
        QVERIFY(book.qtNoUsed("p7"));
        QVERIFY(!book.qtNoUsed("P7", paid));
        // An unlocked invoice does not book its table.
        QVERIFY(!book.tableBooked(2));

        const std::optional<InvoiceRow> read = book.row(paid);
        QCOMPARE(book.reopen(paid, true).lines, 2);
        // Deleting SNO 1 (T1) renumbers C1 from 2 to 1. J1 is then inserted at the SNO it is
        // given, 3, leaving a gap at 2, as the stored lines below show: C1 at 2 × 150 = 300 and J1
        // at 2 × 120 = 240.
        staging.remove(Table::Reopened, paid, 1);
        staging.insert(Table::Reopened, line(paid, 3, "J1", 2, 120));
        const auto done = book.finalise(paid, read, true, withStagedLines(header(2, "P7"), staging, paid, Table::Reopened));
        QCOMPARE(done.refusal, InvoiceBook::Refusal::None);
        QCOMPARE(done.invNo, paid);
        // Dat, InvTime, Rec and Remarks as stored; open again, not cancelled.
        QCOMPARE(queryRows(Conn, "SELECT Dat, InvTime, Rec, Remarks, Locked, Cancelled, UID, SIT FROM InvM WHERE InvNo=?",
                           {paid}),
                 QStringList{QStringLiteral("%1|%2|348|..|True|False|7|2")
                                 .arg(Value(Today.addDays(-3)).toText(), Value(QTime(9, 15, 0)).toText())});
        QCOMPARE(lines(paid), (QStringList{"1|C1|2|300", "3|J1|2|240"}));
        // Locked again, the invoice books table 2, except when its own number is excluded.
        QVERIFY(book.tableBooked(2));
        QVERIFY(!book.tableBooked(2, paid));
    }

    void reopeningStagesTheSavedLines()
    {
        FreshDatabase db;
        addMasterData();
        InvoiceStaging staging(Conn, "POS-A");
        InvoiceBook book(Conn, staging);
        const int inv = addInvoice({.table = 1, .qt = "A"});
        addLine(inv, 1, "T1", "TEA", 1, 100);
        addLine(inv, 2, "C1", "COFFEE", 2, 150);
        addLine(inv, 4, "J1", "JUICE", 1, 120); // a gap left by a delete
        // The copy keeps each line's SNO, so the gap at 3 stays: 3 lines copied, highest SNO 4.
        InvoiceStaging::Copied copied = book.reopen(inv, false);
        QCOMPARE(copied.lines, 3);
        QCOMPARE(copied.highestSno, 4);
        QCOMPARE(queryRows(Conn, "SELECT SNO, Code, Name, Qty, Rate, Total, Saved, Edt FROM TempInvEdit ORDER BY SNO"),
                 (QStringList{"1|T1|TEA|1|100|100|1|False", "2|C1|COFFEE|2|150|300|1|False",
                              "4|J1|JUICE|1|120|120|1|False"}));
        // Reopening again replaces the staged copy; the right sets Edt.
        copied = book.reopen(inv, true);
        QCOMPARE(copied.lines, 3);
        QCOMPARE(queryRows(Conn, "SELECT DISTINCT Edt FROM TempInvEdit"), QStringList{"True"});
        // read yields nothing for an unknown number, and reopening one copies no lines rather than
        // failing.
        QVERIFY(book.read(inv).has_value());
        QVERIFY(!book.read(inv + 100).has_value());
        QCOMPARE(book.reopen(inv + 100, true).lines, 0);
    }

    void swappingTables_data()
    {
        QTest::addColumn<QList<int>>("tables");  // open invoices' tables, numbered 1, 2, ...
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<int>>("after");
        QTest::newRow("two occupied tables exchange") << QList<int>{1, 2} << 1 << 2 << QList<int>{2, 1};
        QTest::newRow("to a free table moves") << QList<int>{1, 2} << 2 << 3 << QList<int>{1, 3};
        // Table 1 holds invoices 1 and 2, and table 2 holds 3. Invoice 1 goes to table 2, invoice
        // 3 to table 1 and invoice 2 stays, giving {2, 1, 1}.
        QTest::newRow("a table with two open invoices moves the first")
            << QList<int>{1, 1, 2} << 1 << 2 << QList<int>{2, 1, 1};
        // The source table's order was paid meanwhile (only the paid one is
        // there): the target's open order must not move to it.
        QTest::newRow("a source without an open order moves nothing") << QList<int>{2} << 4 << 2 << QList<int>{2};
    }
    void swappingTables()
    {
        QFETCH(QList<int>, tables);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<int>, after);
        FreshDatabase db;
        addMasterData();
        InvoiceStaging staging(Conn, "POS-A");
        InvoiceBook book(Conn, staging);
        // Invoices are numbered 1, 2, ... in the order added here, which the lookups below by i +
        // 1 rely on; the paid ones come after.
        for (int i = 0; i < tables.size(); ++i)
            addInvoice({.table = tables[i], .qt = QString::number(i)});
        // A paid invoice at either table never moves.
        const int paid = addInvoice({.table = to, .locked = false, .qt = "paid"});
        // With from = 4, only this paid invoice stands at the source, so nothing open is there to
        // move.
        addInvoice({.table = from, .locked = false, .qt = "paid at the source"});
        // moved is expected to be true exactly when some open invoice sits at the source table.
        QCOMPARE(book.swap(from, to).moved, tables.contains(from));
        QList<int> now;
        for (int i = 0; i < tables.size(); ++i)
            now << int(LookupValue("InvM", "TNO", "InvNo=?", {i + 1}).toInt());
        QCOMPARE(now, after);
        QCOMPARE(LookupValue("InvM", "TNO", "InvNo=?", {paid}).toInt(), qint64(to));
    }

    void cancelActsOnlyOnAnOpenInvoice()
    {
        FreshDatabase db;
        addMasterData();
        InvoiceStaging staging(Conn, "POS-A");
        InvoiceBook book(Conn, staging);
        const int open = addInvoice({.qt = "o"});
        const int paid = addInvoice({.table = 2, .locked = false, .qt = "p"});
        // Cancelling an open invoice also unlocks it, and a second cancel reports
        // AlreadyCancelled.
        QCOMPARE(book.cancel(open), InvoiceBook::CancelOutcome::Cancelled);
        QCOMPARE(queryRows(Conn, "SELECT Cancelled, Locked FROM InvM WHERE InvNo=?", {open}), QStringList{"True|False"});
        QCOMPARE(book.cancel(open), InvoiceBook::CancelOutcome::AlreadyCancelled);
        // A paid invoice is left untouched: Cancelled and Locked stay False.
        QCOMPARE(book.cancel(paid), InvoiceBook::CancelOutcome::Paid);
        QCOMPARE(queryRows(Conn, "SELECT Cancelled, Locked FROM InvM WHERE InvNo=?", {paid}), QStringList{"False|False"});
        QCOMPARE(book.cancel(999), InvoiceBook::CancelOutcome::NoInvoice);
    }

    void heldOrdersAndOccupiedTables()
    {
        FreshDatabase db;
        addMasterData();
        InvoiceStaging staging(Conn, "POS-A");
        InvoiceBook book(Conn, staging);
        const int old = addInvoice({.table = 3, .qt = "a", .dat = Today.addDays(-1)});
        const int away = addInvoice({.table = 0, .qt = "b", .orderType = 2});
        addInvoice({.table = 2, .locked = false, .qt = "c"});
        const int now = addInvoice({.table = 1, .qt = "d"});
        using H = InvoiceBook::HeldOrder;
        // Each HeldOrder is {table, invoice}, and a takeaway at table 0 is held too. With a date,
        // only that day's open invoices are listed, the later-added first; without one,
        // yesterday's open invoice at table 3 follows.
        QCOMPARE(book.heldOrders(Today), (std::vector<H>{{1, now}, {0, away}}));
        QCOMPARE(book.heldOrders(), (std::vector<H>{{1, now}, {0, away}, {3, old}}));
        // Occupied tables come from open invoices of any day, in ascending order; table 0 and the
        // unlocked invoice at table 2 are left out.
        QCOMPARE(book.occupiedTables(), (std::vector<int>{1, 3}));
    }

    // Paid records the amount due of the invoice as stored, and only on an
    // open order that is not cancelled; otherwise nothing is stored.
    void paymentRecordsTheDueAmountOfAnOpenOrder()
    {
        FreshDatabase db;
        addMasterData();
        InvoiceStaging staging(Conn, "POS-A");
        InvoiceBook book(Conn, staging);
        using O = InvoiceBook::PayOutcome;
        const auto rec = [](int inv) { return queryRows(Conn, "SELECT Rec, Locked, Cancelled FROM InvM WHERE InvNo=?", {inv}); };

        const int open = addInvoice({.qt = "x"}); // 100 + 16 tax
        // Paying stores the due amount in Rec and unlocks the invoice: 100 + 16 = 116.
        InvoiceBook::Payment p = payAsStored(book, open);
        QCOMPARE(int(p.outcome), int(O::Paid));
        QCOMPARE(p.received, Decimal(116));
        QCOMPARE(rec(open), QStringList{"116|False|False"});
        // Paid once more: already paid, nothing changes.
        QCOMPARE(int(payAsStored(book, open).outcome), int(O::AlreadyPaid));
        QCOMPARE(rec(open), QStringList{"116|False|False"});

        // A half rounds away from zero: 1000 less a discount of 51.5.
        const int half = addInvoice({.qt = "h"});
        // 1000 + 0 - 51.5 = 948.5, which rounds away from zero to 949.
        Conn.exec("UPDATE InvM SET Ntotal=?, Stax=?, Disc=? WHERE InvNo=?",
                  {Decimal(1000), Decimal(0), Decimal::fromString("51.5"), half});
        QCOMPARE(payAsStored(book, half).received, Decimal(949));

        const int cancelled = addInvoice({.table = 2, .locked = false, .qt = "c", .cancelled = true});
        // A cancelled invoice is not paid, and its Rec stays 0.
        QCOMPARE(int(payAsStored(book, cancelled).outcome), int(O::Cancelled));
        QCOMPARE(rec(cancelled), QStringList{"0|False|True"});
        QCOMPARE(int(payAsStored(book, 9999).outcome), int(O::NoInvoice));

        // A row written by an earlier release, without persons or shift, is
        // paid as the window read it.
        const int earlier = addInvoice({.table = 4, .qt = "e"});
        // NULL persons, shift and QT number do not stop the payment; the due amount is still 116.
        Conn.exec("UPDATE InvM SET Persons=NULL, SIT=NULL, QTNo=NULL WHERE InvNo=?", {earlier});
        QCOMPARE(int(payAsStored(book, earlier).outcome), int(O::Paid));
        QCOMPARE(rec(earlier), QStringList{"116|False|False"});

        // An amount due beyond what the database keeps is refused, and
        // nothing changes.
        const int huge = addInvoice({.table = 3, .qt = "big"});
        // The amount due is 99999999999 + 99999999999 = 199999999998. Payment throws
        // std::range_error, and Rec stays 0 with the invoice still locked.
        Conn.exec("UPDATE InvM SET Ntotal=?, Stax=? WHERE InvNo=?",
                  {Decimal::fromString("99999999999"), Decimal::fromString("99999999999"), huge});
        QVERIFY_THROWS_EXCEPTION(std::range_error, payAsStored(book, huge));
        QCOMPARE(rec(huge), QStringList{"0|True|False"});
    }
};

// Runs the test class under a QCoreApplication, with no GUI application.
QTEST_GUILESS_MAIN(TestInvoiceBook)
#include "tst_invoicebook.moc"

// A row as read, written only while it is stored so: on both engines, with
// the other workstation's write committed before, or held open while this
// one writes.
#include "Module1.h"
#include "RowAsRead.h"
#include "TestSupport.h"

#include <QtTest>

using namespace TestSupport;

namespace {

using Col = RowAsRead::Column;

// Invoice 1 of the 14th at 09:15, open at table 3 for 116, no remarks.
void addInvoice(Connection &c, int table = 3, const QTime &time = QTime(9, 15, 0))
{
    // The invoice starts with Locked true and Cancelled false, so stored() reads "3|True|False"
    // until an update writes Cancelled=true and Locked=false. Remarks is bound as null so the "a
    // null given a value" case has something to change.
    c.exec("INSERT INTO InvM (InvNo, Dat, InvTime, QTNo, TNO, Ntotal, Remarks, Locked, Cancelled)"
           " VALUES (?,?,?,?,?,?,?,?,?)",
           {1, QDate(2026, 12, 14), time, "q1", table, Decimal::fromString("116.25"), Value::null(), true, false});
}

// These are the columns whose values the RowAsRead keeps. Persons is left out, so a change to it
// alone does not stop a write, as the "a column not read" rows check.
const QStringList Columns{"Dat", "InvTime", "QTNo", "TNO", "Ntotal", "Remarks", "Locked", "Cancelled"};

RowAsRead readInvoice(Connection &c)
{
    // read gives an empty optional when no row has the key, as readsTheRowWithItsValuesTyped
    // checks before any invoice is added.
    const std::optional<RowAsRead> r = RowAsRead::read(c, "InvM", {{"InvNo", 1}}, Columns);
    if (!r)
        throw std::runtime_error("invoice 1 is not stored");
    return *r;
}

QString stored()
{
    // Each row comes back as its columns joined by "|", such as "3|True|False". Rows are joined
    // with ";", so an empty table gives "", as in the "deleted" case.
    const QStringList rows = queryRows(Conn, "SELECT TNO, Locked, Cancelled FROM InvM ORDER BY InvNo");
    return rows.join(";");
}

} // namespace

class TestRowAsRead : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { REQUIRE_ENGINE(); }

    void readsTheRowWithItsValuesTyped()
    {
        FreshDatabase db;
        QVERIFY(!RowAsRead::read(Conn, "InvM", {{"InvNo", 1}}, Columns));
        addInvoice(Conn);
        const RowAsRead r = readInvoice(Conn);
        QCOMPARE(r.value("Dat"), Value(QDate(2026, 12, 14)));
        // Column names are found without regard to case: "invtime" finds InvTime.
        QCOMPARE(r.value("invtime"), Value(QTime(9, 15, 0)));
        QCOMPARE(r.value("Ntotal"), Value(Decimal::fromString("116.25")));
        QVERIFY(r.value("Remarks").isNull());
        QCOMPARE(r.value("Locked"), Value(true));
        // The key column can be read from the row too, though it is not in Columns.
        QCOMPARE(r.value("InvNo"), Value(1));
        QVERIFY(r.isStored(Conn));
    }

    // What another workstation did before this one writes: the write happens
    // only when nothing of the row as read changed.
    void writesOnlyWhileTheRowIsAsRead_data()
    {
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("after");
        // "after" is TNO|Locked|Cancelled. A write that happens gives "3|False|True", and a
        // refused one leaves the other workstation's values.
        QTest::newRow("nothing") << "" << true << "3|False|True";
        // Writing the same values again is not a change: values are compared, not whether a write
        // took place.
        QTest::newRow("the same values written again") << "UPDATE InvM SET TNO=3, Ntotal=116.25" << true
                                                       << "3|False|True";
        QTest::newRow("a column not read") << "UPDATE InvM SET Persons=4" << true << "3|False|True";
        QTest::newRow("moved to another table") << "UPDATE InvM SET TNO=4" << false << "4|True|False";
        // Amounts are compared exactly, so 116.2501 differs from the 116.25 read.
        QTest::newRow("a fraction of the amount") << "UPDATE InvM SET Ntotal=116.2501" << false << "3|True|False";
        QTest::newRow("paid") << "UPDATE InvM SET Locked=false" << false << "3|False|False";
        QTest::newRow("a null given a value") << "UPDATE InvM SET Remarks='..'" << false << "3|True|False";
        // Text is compared with its case, so "Q1" differs from "q1".
        QTest::newRow("the QT number in other letters") << "UPDATE InvM SET QTNo='Q1'" << false << "3|True|False";
        QTest::newRow("deleted") << "DELETE FROM InvM" << false << "";
        // A row deleted and then inserted with the same key still counts as changed when any read
        // column differs. "renew 4 09:15" moves it to table 4, and "renew 3 09:16" changes only
        // its time.
        QTest::newRow("cleared, then made anew at its time elsewhere") << "renew 4 09:15" << false
                                                                        << "4|True|False";
        QTest::newRow("cleared, then made anew at another time") << "renew 3 09:16" << false << "3|True|False";
    }
    void writesOnlyWhileTheRowIsAsRead()
    {
        QFETCH(QString, theirs);
        QFETCH(bool, written);
        QFETCH(QString, after);
        FreshDatabase db;
        addInvoice(Conn);
        const RowAsRead r = readInvoice(Conn);
        {
            Connection other;
            db.openSecond(other);
            // "renew T HH:mm" is split on spaces: w[1] is the table and w[2] the time of the new
            // row.
            if (theirs.startsWith("renew")) {
                const QStringList w = theirs.split(' ');
                other.exec("DELETE FROM InvM");
                addInvoice(other, w[1].toInt(), QTime::fromString(w[2], "HH:mm"));
            } else if (!theirs.isEmpty()) {
                // Boolean literals differ between the engines: bound.
                theirs.replace("false", "?");
                other.exec(theirs, theirs.contains('?') ? Params{false} : Params{});
            }
            // The second connection is closed before this one checks, so the other workstation's
            // write is over first, unlike in aWriteHeldOpenElsewhereIsWaitedFor.
            other.close();
        }
        // isStored and update agree: both are true exactly when the read columns still hold the
        // values read.
        QCOMPARE(r.isStored(Conn), written);
        QCOMPARE(r.update(Conn, {{"Cancelled", true}, {"Locked", false}}), written);
        QCOMPARE(stored(), after);
        // update leaves no transaction open, whether it wrote or gave up.
        QVERIFY(!Conn.inTransaction());
    }

    // A write whose own steps find something amiss writes nothing of them.
    void aWriteThatGivesUpLeavesNothing()
    {
        FreshDatabase db;
        addInvoice(Conn);
        const RowAsRead r = readInvoice(Conn);
        // Steps that return false are undone, so TNO stays 3.
        QVERIFY(!r.write(Conn, [&] {
            Conn.exec("UPDATE InvM SET TNO=? WHERE InvNo=?", {2, 1});
            return false;
        }));
        QCOMPARE(stored(), QString("3|True|False"));
        // Steps that return true are kept, so TNO becomes 2.
        QVERIFY(r.write(Conn, [&] {
            Conn.exec("UPDATE InvM SET TNO=? WHERE InvNo=?", {2, 1});
            return true;
        }));
        QCOMPARE(stored(), QString("2|True|False"));
        // Now it is no longer the row as read.
        QVERIFY(!r.write(Conn, [] { return true; }));
    }

    // Another workstation's write, still open when this one writes: this one
    // waits for it and then sees its outcome, never writing over it.
    void aWriteHeldOpenElsewhereIsWaitedFor_data()
    {
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("after");
        // Both statements bind 4, so the held write sets TNO or Persons to 4.
        QTest::newRow("moved") << "UPDATE InvM SET TNO=? WHERE InvNo=1" << false << "4|True|False";
        QTest::newRow("a column not read") << "UPDATE InvM SET Persons=? WHERE InvNo=1" << true << "3|False|True";
    }
    void aWriteHeldOpenElsewhereIsWaitedFor()
    {
        QFETCH(QString, theirs);
        QFETCH(bool, written);
        QFETCH(QString, after);
        FreshDatabase db;
        addInvoice(Conn);
        const RowAsRead r = readInvoice(Conn);
        // The other connection's statement stays open while update runs, so update has to wait for
        // it, and that write's outcome decides written.
        WriteHeldOpen other(db, [&](Connection &c) { c.exec(theirs, {4}); });
        QCOMPARE(r.update(Conn, {{"Cancelled", true}, {"Locked", false}}), written);
        QCOMPARE(other.finish(), QString());
        QCOMPARE(stored(), after);
    }
};

QTEST_MAIN(TestRowAsRead)
#include "tst_rowasread.moc"

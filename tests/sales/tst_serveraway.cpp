// The sale invoice window when its database goes away during a shift, on
// both engines: the server restarted, stopped or ending the session; the
// SQLite file locked by another program or its folder taken away. The
// window says so in the program's own words, once per thing the cashier
// does, stores nothing half, and stores the typed lines once the database
// answers again, without a new program.

#include "InvoiceWindow.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

using namespace TestSupport;
using namespace SalesFixture;
using namespace InvoiceTest;

namespace {

QStringList savedLines()
{
    return queryRows(Conn, "SELECT InvNo, SNO, MCode, Qty, Net FROM Invoice ORDER BY InvNo, SNO");
}

int rows(const char *table)
{
    return int(Conn.lookup(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt());
}

// Every box shown says the database cannot be reached, in the program's own
// words: none repeats what the driver said.
void requireOnlyPlainWords(const ScriptedMessageBoxes &boxes)
{
    for (const Msg::Box &b : boxes.shown()) {
        QCOMPARE(b.title, QStringLiteral("Database"));
        QCOMPARE(b.text, DbError::unreachableText());
    }
}

} // namespace

class TestServerAway : public QObject {
    Q_OBJECT
    std::unique_ptr<PrivateServer> m_server;

private slots:
    void initTestCase() { REQUIRE_ENGINE(); }
    void cleanupTestCase() { m_server.reset(); }

    // The cashier typed two lines; Save meets the break inside the
    // transaction that finalises the invoice (PostgreSQL: the server ends
    // the session as the header is written; SQLite: another program holds
    // the file's write lock past the busy wait). Nothing is stored, the
    // lines stay staged and shown, one plain box says so; the next Save
    // stores the two lines once.
    void aSaveThatMeetsTheBreakStoresNothingAndTheNextStoresTheLinesOnce()
    {
        Cafe cafe;
        signInCashier();
        Window w;
        w.dineIn("1", "Q1");
        w.item("T1", "2");
        w.item("C1", "1");
        QCOMPARE(w.lines().size(), 2);
        QCOMPARE(rows("TempInv"), 2);

        Connection other;
        if (Conn.engine() == Engine::PostgreSQL) {
            // The first invoice header written ends its own session.
            Conn.exec("CREATE SEQUENCE break_once");
            Conn.exec("CREATE FUNCTION break_session() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                      " IF nextval('break_once') = 1 THEN PERFORM pg_terminate_backend(pg_backend_pid()); END IF;"
                      " RETURN NEW; END $$");
            Conn.exec("CREATE TRIGGER break_session BEFORE INSERT ON InvM FOR EACH ROW EXECUTE FUNCTION break_session()");
        } else {
            Conn.exec("PRAGMA busy_timeout=50");
            cafe.db.openSecond(other);
            other.begin(); // BEGIN IMMEDIATE: the write lock
        }
        w.boxes.clear();
        w.save();
        QCOMPARE(w.boxes.count(), 2); // the question, then the refusal
        QCOMPARE(w.boxes.shown().first().text, QStringLiteral("Do you want to finalize this invoice?"));
        QCOMPARE(w.boxes.last().title, QStringLiteral("Database"));
        QCOMPARE(w.boxes.last().text, DbError::unreachableText());
        QCOMPARE(rows("InvM"), 0);
        QCOMPARE(rows("Invoice"), 0);
        QCOMPARE(rows("TempInv"), 2);
        QCOMPARE(w.lines().size(), 2);
        QVERIFY(w.enabled("WB1"));
        if (other.isOpen()) {
            other.rollback();
            other.close();
        }

        w.boxes.clear();
        w.save();
        QCOMPARE(w.boxes.count(), 1); // the question alone
        const int invNo = w.text("Text1").toInt();
        QCOMPARE(queryRows(Conn, "SELECT InvNo, QTNo, Locked FROM InvM"),
                 QStringList{QStringLiteral("%1|Q1|True").arg(invNo)});
        QCOMPARE(savedLines(), (QStringList{QStringLiteral("%1|1|T1|2|200").arg(invNo),
                                            QStringLiteral("%1|2|C1|1|150").arg(invNo)}));
        QCOMPARE(rows("TempInv"), 0);
        QVERIFY(w.enabled("WB5"));
    }

    // Clear after Paid meets the break at its first write (PostgreSQL: the
    // session ended by another; SQLite: another program holds the write
    // lock): one plain box, and the window stays as it was, the paid invoice
    // paid; the next Clear starts the next invoice without asking.
    void aClearThatMeetsTheBreakLeavesTheWindowAsItWas()
    {
        Cafe cafe;
        signInCashier();
        Window w;
        w.dineIn("1", "Q1");
        w.item("T1", "1");
        w.save();
        w.pay();
        QCOMPARE(queryRows(Conn, "SELECT Rec, Locked FROM InvM"), QStringList{"116|False"});
        const QString paidNo = w.text("Text1");

        Connection other;
        cafe.db.openSecond(other);
        if (Conn.engine() == Engine::PostgreSQL) {
            const Value mine = Conn.lookup("SELECT pg_backend_pid()");
            other.lookup("SELECT pg_terminate_backend(?)", {mine});
        } else {
            Conn.exec("PRAGMA busy_timeout=50");
            other.begin(); // BEGIN IMMEDIATE: the write lock
        }
        w.boxes.clear();
        w.click("WanButton24");
        QCOMPARE(w.boxes.count(), 1);
        requireOnlyPlainWords(w.boxes);
        QCOMPARE(w.text("Text1"), paidNo);
        QCOMPARE(w.lines().size(), 1);
        if (other.inTransaction())
            other.rollback();
        other.close();

        w.boxes.clear();
        w.click("WanButton24");
        QCOMPARE(w.boxes.count(), 0); // a paid invoice: nothing to ask
        QCOMPARE(w.lines().size(), 0);
        QCOMPARE(w.text("Text1"), QString::number(paidNo.toInt() + 1));
    }

    // While the database stays away (PostgreSQL: the server stopped; SQLite:
    // the file's folder taken away, met by the line it would write), the
    // keys that type a QT number or an item code tell it no more than once;
    // each further thing the cashier does at most once. Once it is back the
    // line is typed again and Save stores the invoice, without a new program.
    void whileTheDatabaseStaysAwayTypingTellsItOnce()
    {
        const bool server = engineUnderTest() == Engine::PostgreSQL;
        if (server) {
            m_server = std::make_unique<PrivateServer>();
            QVERIFY2(m_server->failure().isEmpty(), qPrintable(m_server->failure()));
        }
        Cafe cafe(server ? m_server->address() : ServerAddress());
        signInCashier();
        Window w;
        w.dineIn("1", "Q1");
        w.item("T1", "2");
        const QString folder = QFileInfo(cafe.db.sqliteFile()).absolutePath();
        if (server)
            QVERIFY2(m_server->stop(), qPrintable(m_server->failure()));
        else
            QVERIFY(QDir().rename(folder, folder + ".away"));

        w.boxes.clear();
        w.qt("Q12345"); // a lookup at every key
        QCOMPARE(w.boxes.count(), server ? 1 : 0); // the open file still reads
        w.item("C1", "1"); // Enter twice: two things the cashier does
        QVERIFY(w.boxes.count() >= 1);
        QVERIFY(w.boxes.count() <= (server ? 3 : 2));
        const int told = w.boxes.count();
        w.qt("Q777");
        w.type("txtCode", "J1");
        QCOMPARE(w.boxes.count(), told);
        requireOnlyPlainWords(w.boxes);
        QCOMPARE(w.lines(), QStringList{"1|T1|TEA|2|100|200|True"});

        if (server)
            QVERIFY2(m_server->start(), qPrintable(m_server->failure()));
        else
            QVERIFY(QDir().rename(folder + ".away", folder));
        w.boxes.clear();
        w.qt("Q2");
        w.item("C1", "1");
        QCOMPARE(w.boxes.count(), 0);
        QCOMPARE(w.lines().size(), 2);
        w.save();
        QCOMPARE(w.boxes.count(), 1); // the question alone
        const int invNo = w.text("Text1").toInt();
        QCOMPARE(savedLines(), (QStringList{QStringLiteral("%1|1|T1|2|200").arg(invNo),
                                            QStringLiteral("%1|2|C1|1|150").arg(invNo)}));
        QCOMPARE(queryRows(Conn, "SELECT QTNo FROM InvM"), QStringList{"Q2"});
    }
};

QTEST_MAIN(TestServerAway)
#include "tst_serveraway.moc"

// The connection on both engines: prepared statements kept and run again
// without anyone noticing, transactions whose COMMIT fails, amounts at the
// edge of what the database keeps exactly, and a database that goes away
// and comes back while the program runs.
#include "Connection.h"
#include "FlexGrid.h"
#include "Module1.h"
#include "TestSupport.h"

#include <QRegularExpression>
#include <optional>
#include <QtTest>

using namespace TestSupport;

Q_DECLARE_METATYPE(Value)

namespace {

void addWaiter(Connection &c, int wid, const QString &name)
{
    c.exec("INSERT INTO Waiters VALUES (?,?,?)", {wid, name, "0300"});
}

// Prepared statements the server holds for this session (PostgreSQL).
int serverStatements()
{
    RecordSet rs = Conn.query("SELECT count(*) FROM pg_prepared_statements");
    return rs.next() ? int(rs.value(0).toInt()) : -1;
}

// The program's statements must never leave the driver complaining: a
// statement it could not release, or rows it had to throw away.
void failOnDriverWarnings()
{
    QTest::failOnWarning(QRegularExpression("Unable to free statement|Query results lost"));
}

// A row with a value of every kind the program stores.
const Params EveryKind{Value(QDate(2026, 12, 14)), Value(QTime(11, 30, 5)), Value(Decimal::fromString("150.25")),
                       Value("O'Brien & Söhne"), Value(true), Value(7), Value::null()};
const char *EveryKindColumns = "Dat, InvTime, Ntotal, Remarks, Locked, Persons, Stax";

// The ways a database goes away under a running program.
enum class Fault {
    BackendTerminated, // the server ends the program's session
    ServerRestarted,   // fast: sessions told and ended
    ServerCrashed,     // restarted at once ("immediate"): sessions cut
    ServerStopped,     // away for a while, then started
    FileLocked,        // another program holds the write lock past the busy wait
    FileReadOnly,      // the file made read-only, then writable again
    FolderRemoved,     // the folder taken away, then put back
};

// A fault struck at a moment the test chooses, and its end.
class Outage {
public:
    Outage(Fault fault, FreshDatabase &db, PrivateServer *server) : m_fault(fault), m_db(db), m_server(server) {}
    ~Outage() { end(); }
    // Faults of PostgreSQL strike while a transaction is open; the file's
    // strike before (SQLite's write lock then keeps the transaction from
    // starting).
    void strike(bool insideTransaction)
    {
        if (insideTransaction != (Conn.engine() == Engine::PostgreSQL))
            return;
        m_struck = true;
        switch (m_fault) {
        case Fault::BackendTerminated: {
            const int pid = int(Conn.lookup("SELECT pg_backend_pid()").toInt());
            Connection other;
            m_db.openSecond(other);
            QVERIFY(other.lookup("SELECT pg_terminate_backend(?, ?)", {pid, 10000}).toBool());
            break;
        }
        case Fault::ServerRestarted: QVERIFY2(m_server->restart("fast"), qPrintable(m_server->failure())); break;
        case Fault::ServerCrashed: QVERIFY2(m_server->restart("immediate"), qPrintable(m_server->failure())); break;
        case Fault::ServerStopped: QVERIFY2(m_server->stop(), qPrintable(m_server->failure())); break;
        case Fault::FileLocked:
            Conn.exec("PRAGMA busy_timeout=50");
            m_db.openSecond(m_other);
            m_other.begin();
            m_other.exec("INSERT INTO Waiters (WID, WaiterName) VALUES (?,?)", {90, "Other program"});
            break;
        case Fault::FileReadOnly: {
            const QString f = m_db.sqliteFile();
            m_readOnly = std::make_unique<ReadOnlyFiles>(QStringList{f, f + "-wal"});
            QVERIFY(m_readOnly->applied());
            break;
        }
        case Fault::FolderRemoved: {
            const QString folder = QFileInfo(m_db.sqliteFile()).absolutePath();
            QVERIFY(QDir().rename(folder, folder + ".away"));
            break;
        }
        }
    }
    // Whether every statement fails while the fault lasts (reads from an
    // SQLite file still open go on).
    bool readsFail() const { return m_fault == Fault::ServerStopped || m_fault == Fault::FolderRemoved; }
    void end()
    {
        if (!std::exchange(m_struck, false))
            return;
        switch (m_fault) {
        case Fault::ServerStopped: QVERIFY2(m_server->start(), qPrintable(m_server->failure())); break;
        case Fault::FileLocked: m_other.rollback(); m_other.close(); break;
        case Fault::FileReadOnly: m_readOnly->restore(); break;
        case Fault::FolderRemoved: {
            const QString folder = QFileInfo(m_db.sqliteFile()).absolutePath();
            QVERIFY(QDir().rename(folder + ".away", folder));
            break;
        }
        default: break;
        }
    }
private:
    Fault m_fault;
    FreshDatabase &m_db;
    PrivateServer *m_server;
    bool m_struck = false;
    Connection m_other;
    std::unique_ptr<ReadOnlyFiles> m_readOnly;
};

// An action that writes two waiters from `wid` on in one transaction while
// the fault strikes: what it met, if anything.
std::optional<DbError> writeMeetingTheFault(Outage &outage, int wid)
{
    try {
        outage.strike(false);
        Transaction tx(Conn);
        addWaiter(Conn, wid, "Sara");
        outage.strike(true);
        addWaiter(Conn, wid + 1, "Omar");
        tx.commit();
    } catch (const DbError &e) {
        return e;
    }
    return std::nullopt;
}

void requireUnreachable(const DbError &e)
{
    QVERIFY2(e.isUnreachable(), qPrintable(e.message()));
    QCOMPARE(e.message(), DbError::unreachableText());
    QVERIFY(!e.driverText().isEmpty());
}

} // namespace

Q_DECLARE_METATYPE(Fault)

class TestConnection : public QObject {
    Q_OBJECT
    std::unique_ptr<PrivateServer> m_server; // for the tests that stop or restart one
    PrivateServer *privateServer()
    {
        if (!m_server)
            m_server = std::make_unique<PrivateServer>();
        return m_server.get();
    }

private slots:
    void initTestCase() { REQUIRE_ENGINE(); }
    void cleanupTestCase() { m_server.reset(); }
    void init() { failOnDriverWarnings(); }

    // A database that goes away under an action that writes in one
    // transaction: the action fails whole, in the program's own words, and
    // stores nothing; once the database answers again the next action
    // works on the same connection, without opening it by hand.
    void theDatabaseGoesAwayAndComesBack_data()
    {
        QTest::addColumn<Fault>("fault");
        if (engineUnderTest() == Engine::PostgreSQL) {
            QTest::newRow("session ended by the server") << Fault::BackendTerminated;
            QTest::newRow("server restarted") << Fault::ServerRestarted;
            QTest::newRow("server restarted at once") << Fault::ServerCrashed;
            QTest::newRow("server stopped, then started") << Fault::ServerStopped;
        } else {
            QTest::newRow("file locked by another program") << Fault::FileLocked;
            QTest::newRow("file made read-only") << Fault::FileReadOnly;
            QTest::newRow("folder removed, then put back") << Fault::FolderRemoved;
        }
    }
    void theDatabaseGoesAwayAndComesBack()
    {
        QFETCH(Fault, fault);
        PrivateServer *server = nullptr;
        if (fault == Fault::ServerRestarted || fault == Fault::ServerCrashed || fault == Fault::ServerStopped) {
            server = privateServer();
            QVERIFY2(server->failure().isEmpty(), qPrintable(server->failure()));
        }
        FreshDatabase db(server ? server->address() : serverAddress());
        if (fault == Fault::FileReadOnly && !ReadOnlyFiles({db.sqliteFile()}).applied())
            QSKIP("the file system's immutable flag cannot be set here (it needs the super-user)");
        addWaiter(Conn, 1, "Ali");
        QCOMPARE(LookupValue("Waiters", "WaiterName", "WID=?", {1}).toText(), QStringLiteral("Ali"));
        QCOMPARE(CountRows("Waiters", "WID>?", {0}), 1);
        QVERIFY(Conn.cachedStatements() > 0);

        Outage outage(fault, db, server);
        const std::optional<DbError> met = writeMeetingTheFault(outage, 2);
        QVERIFY2(met, "the transaction must meet the fault");
        requireUnreachable(*met);
        if (QTest::currentTestFailed())
            return;
        const int first = met->outage();
        QVERIFY(!Conn.inTransaction());
        QVERIFY(Conn.isOpen());

        if (outage.readsFail()) {
            // Every action fails the same way while it lasts, as one outage;
            // a lookup gives the empty value without a word.
            try {
                CountRows("Waiters", "1=1");
                QFAIL("the database is away");
            } catch (const DbError &e) {
                requireUnreachable(e);
                QCOMPARE(e.outage(), first);
            }
            QVERIFY(LookupValue("Waiters", "WaiterName", "WID=?", {1}).isEmpty());
            QVERIFY_THROWS_EXCEPTION(DbError, addWaiter(Conn, 4, "Lina"));
        }
        outage.end();

        QCOMPARE(queryRows(Conn, "SELECT WID, WaiterName FROM Waiters ORDER BY WID"), QStringList{"1|Ali"});
        {
            Transaction tx(Conn);
            addWaiter(Conn, 2, "Sara");
            tx.commit();
        }
        QCOMPARE(CountRows("Waiters", "WID>?", {0}), 2);
        if (Conn.engine() == Engine::PostgreSQL)
            QVERIFY(serverStatements() <= Conn.cachedStatements() + 1);

        // Gone again later: another outage.
        const std::optional<DbError> again = writeMeetingTheFault(outage, 3);
        QVERIFY2(again, "the transaction must meet the fault");
        requireUnreachable(*again);
        QVERIFY(again->outage() > first);
        outage.end();
        QCOMPARE(CountRows("Waiters", "WID>?", {0}), 2);
    }

    // Between two actions the server ended the session: a query runs once
    // more on a fresh session, unseen; a write outside a transaction is not
    // tried again (it may have been done), and the next one works.
    void aQueryThatMeetsABrokenSessionRunsOnceMore()
    {
        FreshDatabase db;
        if (Conn.engine() != Engine::PostgreSQL)
            return; // an SQLite file has no session that a server could end
        addWaiter(Conn, 1, "Ali");
        Outage outage(Fault::BackendTerminated, db, nullptr);
        outage.strike(true);
        QCOMPARE(CountRows("Waiters", "WID>?", {0}), 1);
        FlexGrid grid;
        outage.strike(true);
        FillGrid("SELECT WID, WaiterName FROM Waiters ORDER BY WID", grid);
        QCOMPARE(grid.TextMatrix(1, 2), QStringLiteral("Ali"));
        outage.strike(true);
        try {
            addWaiter(Conn, 2, "Sara");
            QFAIL("the write must meet the broken session");
        } catch (const DbError &e) {
            requireUnreachable(e);
        }
        addWaiter(Conn, 2, "Sara");
        QCOMPARE(CountRows("Waiters", "WID>?", {0}), 2);
    }

    // A second workstation's change is seen at the next statement, however
    // the first one read before: no result may hold a read open.
    void noStaleReadAfterAResultEnds_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("lookup") << 0;
        QTest::newRow("count") << 1;
        QTest::newRow("result read to its end") << 2;
        QTest::newRow("result dropped after one row") << 3;
        QTest::newRow("grid filled") << 4;
    }
    void noStaleReadAfterAResultEnds()
    {
        QFETCH(int, how);
        FreshDatabase db;
        for (int w = 1; w <= 50; ++w)
            addWaiter(Conn, w, QStringLiteral("Waiter %1").arg(w));
        Connection other;
        db.openSecond(other);
        FlexGrid grid;
        for (const QString name : {"Ali", "Sara", "Omar"}) {
            switch (how) {
            case 0: LookupValue("Waiters", "WaiterName", "WID=?", {1}); break;
            case 1: CountRows("Waiters", "WID>?", {0}); break;
            case 2: {
                RecordSet rs = Conn.query("SELECT WID, WaiterName FROM Waiters ORDER BY WID");
                while (rs.next()) {
                }
                break;
            }
            case 3: {
                RecordSet rs = Conn.query("SELECT WID, WaiterName FROM Waiters ORDER BY WID");
                QVERIFY(rs.next());
                break;
            }
            case 4: FillGrid("SELECT WID, WaiterName FROM Waiters ORDER BY WID", grid); break;
            }
            other.exec("UPDATE Waiters SET WaiterName=? WHERE WID=?", {name, 1});
            QCOMPARE(LookupValue("Waiters", "WaiterName", "WID=?", {1}).toText(), name);
            FillGrid("SELECT WID, WaiterName FROM Waiters ORDER BY WID", grid);
            QCOMPARE(grid.TextMatrix(1, 2), name);
        }
        other.close();
    }

    // Values of every kind read back the same, whether the statement was
    // just prepared, run again, or prepared afresh each time.
    void resultsAreTheSameWithAndWithoutReuse()
    {
        FreshDatabase db;
        Conn.exec(QStringLiteral("INSERT INTO InvM (QTNo, %1) VALUES (?,?,?,?,?,?,?,?)").arg(EveryKindColumns),
                  Params{"Q1"} + EveryKind);
        const QString sql = QStringLiteral("SELECT %1 FROM InvM WHERE Dat=? AND InvTime=? AND Ntotal=? AND Remarks=?"
                                           " AND Locked=? AND Persons=? AND Stax IS NULL")
                                .arg(EveryKindColumns);
        const Params where = EveryKind.mid(0, 6);
        auto read = [&] {
            QList<Value> values;
            QStringList texts;
            RecordSet rs = Conn.query(sql, where);
            if (!rs.next())
                return qMakePair(values, texts);
            for (int i = 0; i < rs.fieldCount(); ++i) {
                values << rs.value(i);
                texts << rs.text(i, "0");
            }
            return qMakePair(values, texts);
        };
        const auto fresh = read();
        QCOMPARE(fresh.first.size(), EveryKind.size());
        for (int i = 0; i < EveryKind.size(); ++i)
            QCOMPARE(fresh.first[i], EveryKind[i]);
        QCOMPARE(fresh.second, (QStringList{fresh.first[0].toText(), fresh.first[1].toText(), "150.25",
                                            "O'Brien & Söhne", "True", "7", "0"}));
        const int kept = Conn.cachedStatements();
        QCOMPARE(read(), fresh); // run again
        QCOMPARE(Conn.cachedStatements(), kept);
        Conn.setStatementCacheLimit(0);
        QCOMPARE(Conn.cachedStatements(), 0);
        QCOMPARE(read(), fresh); // prepared afresh
        QCOMPARE(Conn.cachedStatements(), 0);
        Conn.setStatementCacheLimit(Connection::DefaultStatementCacheLimit);
    }

    // A statement that failed runs again, also after the transaction it
    // failed in was rolled back; PostgreSQL is left holding no statement the
    // program gave up.
    void aFailedStatementStaysUsable_data()
    {
        QTest::addColumn<int>("limit");
        QTest::newRow("statements kept") << Connection::DefaultStatementCacheLimit;
        QTest::newRow("two kept") << 2;
        QTest::newRow("none kept") << 0;
    }
    void aFailedStatementStaysUsable()
    {
        QFETCH(int, limit);
        FreshDatabase db;
        Conn.setStatementCacheLimit(limit);
        addWaiter(Conn, 1, "Ali");
        QVERIFY_THROWS_EXCEPTION(DbError, addWaiter(Conn, 1, "Again"));
        addWaiter(Conn, 2, "Sara");
        for (int round = 0; round < 30; ++round) {
            try {
                Transaction tx(Conn);
                // Several statements, so that kept ones give way inside the
                // transaction, then one that fails and aborts it.
                CountRows("Waiters", "WID>?", {round});
                LookupValue("Waiters", "WaiterName", "WID=?", {2});
                Conn.exec("UPDATE Waiters SET ContactNo=? WHERE WID=?", {QString::number(round), 2});
                addWaiter(Conn, 1, "Duplicate");
                tx.commit();
                QFAIL("the duplicate key must fail");
            } catch (const DbError &) {
            }
            QVERIFY(!Conn.inTransaction());
        }
        {
            Transaction tx(Conn);
            addWaiter(Conn, 3, "Omar");
            tx.commit();
        }
        QCOMPARE(CountRows("Waiters", "1=1"), 3);
        QCOMPARE(LookupValue("Waiters", "ContactNo", "WID=?", {2}).toText(), QStringLiteral("0300"));
        QVERIFY(Conn.cachedStatements() <= limit);
        if (Conn.engine() == Engine::PostgreSQL)
            QVERIFY2(serverStatements() <= limit + 1, qPrintable(QString::number(serverStatements())));
        Conn.setStatementCacheLimit(Connection::DefaultStatementCacheLimit);
    }

    // Kept statements are bounded and forgotten when the connection closes.
    void keptStatementsAreBoundedAndGoWithTheConnection()
    {
        FreshDatabase db;
        Conn.setStatementCacheLimit(3);
        for (int w = 1; w <= 6; ++w)
            Conn.exec(QStringLiteral("INSERT INTO Waiters (WID, WaiterName) VALUES (?, 'w%1')").arg(w), {w});
        QCOMPARE(Conn.cachedStatements(), 3);
        if (Conn.engine() == Engine::PostgreSQL)
            QVERIFY(serverStatements() <= 4);
        QCOMPARE(CountRows("Waiters", "1=1"), 6);
        // A result still being read when the connection closes reads as ended.
        RecordSet rs = Conn.query("SELECT WID FROM Waiters ORDER BY WID");
        QVERIFY(rs.next());
        Conn.setStatementCacheLimit(Connection::DefaultStatementCacheLimit);
        db.openSecond(Conn);
        QCOMPARE(Conn.cachedStatements(), 0);
        QVERIFY(!rs.next());
        QCOMPARE(CountRows("Waiters", "1=1"), 6);
    }

    // Inside a transaction a lookup that fails leaves the transaction
    // usable, also for a statement that ran before with values of another
    // kind (a text where a number is wanted fails on PostgreSQL).
    void aFailedLookupLeavesTheTransactionUsable()
    {
        FreshDatabase db;
        addWaiter(Conn, 1, "Ali");
        QCOMPARE(LookupValue("Waiters", "WaiterName", "WID=?", {1}).toText(), QStringLiteral("Ali"));
        Transaction tx(Conn);
        addWaiter(Conn, 2, "Sara");
        QCOMPARE(LookupValue("Waiters", "WaiterName", "WID=?", {2}).toText(), QStringLiteral("Sara"));
        const Value wrong = LookupValue("Waiters", "WaiterName", "WID=?", {"not a number"});
        QVERIFY(wrong.isEmpty() || wrong.isNull());
        QVERIFY(LookupValue("Waiters", "NoSuchColumn", "WID=?", {2}).isEmpty());
        addWaiter(Conn, 3, "Omar");
        tx.commit();
        QCOMPARE(CountRows("Waiters", "1=1"), 3);
    }

    // A COMMIT that fails rolls the transaction back: nothing of it is
    // stored, no transaction stays open, and the other workstation can write.
    void aFailedCommitLeavesNoOpenTransaction()
    {
        FreshDatabase db;
        if (Conn.engine() == Engine::SQLite)
            Conn.exec("PRAGMA foreign_keys=ON");
        Conn.exec("CREATE TABLE TParent (ID INTEGER PRIMARY KEY)");
        Conn.exec("CREATE TABLE TChild (PID INTEGER REFERENCES TParent (ID) DEFERRABLE INITIALLY DEFERRED)");
        try {
            Transaction tx(Conn);
            Conn.exec("INSERT INTO TChild VALUES (?)", {7}); // checked only at COMMIT
            addWaiter(Conn, 1, "Ali");
            tx.commit();
            QFAIL("the COMMIT must fail");
        } catch (const DbError &e) {
            QCOMPARE(e.statement(), QStringLiteral("COMMIT"));
        }
        QVERIFY(!Conn.inTransaction());
        QCOMPARE(CountRows("TChild", "1=1"), 0);
        QCOMPARE(CountRows("Waiters", "1=1"), 0);
        {
            Transaction tx(Conn);
            Conn.exec("INSERT INTO TParent VALUES (?)", {1});
            tx.commit();
        }
        Connection other;
        db.openSecond(other);
        other.exec("INSERT INTO TParent VALUES (?)", {2});
        other.close();
        QCOMPARE(CountRows("TParent", "1=1"), 2);
    }

    // SQLite keeps an amount with a fraction exactly up to 15 significant
    // digits: a larger one is refused with a plain message, a whole one is
    // kept exactly; PostgreSQL keeps them all. Both round to four places.
    void amountsReadBackExactlyOrAreRefused_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("sqliteKeepsIt");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("largest with a fraction") << "99999999999.9999" << true << "99999999999.9999";
        QTest::newRow("smallest with a fraction") << "-99999999999.9999" << true << "-99999999999.9999";
        QTest::newRow("a cent") << "0.01" << true << "0.01";
        QTest::newRow("five places") << "2.00005" << true << "2.0001";
        QTest::newRow("one digit too many") << "100000000000.5" << false << "100000000000.5";
        QTest::newRow("the reported one") << "9999999999999.9999" << false << "9999999999999.9999";
        QTest::newRow("whole, fifteen digits") << "999999999999999" << true << "999999999999999";
        QTest::newRow("whole, negative") << "-123456789012345" << true << "-123456789012345";
    }
    void amountsReadBackExactlyOrAreRefused()
    {
        QFETCH(QString, amount);
        QFETCH(bool, sqliteKeepsIt);
        QFETCH(QString, readBack);
        FreshDatabase db;
        const bool kept = sqliteKeepsIt || Conn.engine() == Engine::PostgreSQL;
        try {
            Conn.exec("INSERT INTO Invoice (InvNo, SNO, Net) VALUES (?,?,?)", {1, 1, Decimal::fromString(amount)});
            QVERIFY2(kept, "must be refused");
        } catch (const DbError &e) {
            QVERIFY2(!kept, qPrintable(e.message()));
            QVERIFY2(e.message().contains("99,999,999,999.9999"), qPrintable(e.message()));
            QCOMPARE(CountRows("Invoice", "1=1"), 0);
            return;
        }
        const Value net = LookupValue("Invoice", "Net", "InvNo=?", {1});
        QCOMPARE(net.kind(), Value::Kind::Decimal);
        QCOMPARE(net.toText(), readBack);
        // Also as a bound value that finds the row again.
        QCOMPARE(CountRows("Invoice", "Net=?", {Decimal::fromString(readBack)}), 1);
    }

    // What another program may have left in an SQLite file: an amount too
    // large for an exact decimal is a database error, never the end of the
    // program; one too large for four places reads whole.
    void hugeStoredAmountsAreReadOrReported()
    {
        FreshDatabase db;
        if (Conn.engine() != Engine::SQLite)
            return; // numeric(19,4) holds no such amount
        Conn.exec("INSERT INTO Invoice (InvNo, SNO, Net) VALUES (1, 1, 9.5e15)");
        Conn.exec("INSERT INTO Invoice (InvNo, SNO, Net) VALUES (2, 1, 1e300)");
        QCOMPARE(LookupValue("Invoice", "Net", "InvNo=?", {1}).toText(), QStringLiteral("9500000000000000"));
        QVERIFY(LookupValue("Invoice", "Net", "InvNo=?", {2}).isEmpty());
        FlexGrid grid;
        QVERIFY_THROWS_EXCEPTION(DbError, FillGrid("SELECT InvNo, Net FROM Invoice ORDER BY InvNo", grid));
        FillGrid("SELECT InvNo, Net FROM Invoice WHERE InvNo=?", grid, {1});
        QCOMPARE(grid.TextMatrix(1, 2), QStringLiteral("9500000000000000"));
    }
};

QTEST_MAIN(TestConnection)
#include "tst_connection.moc"

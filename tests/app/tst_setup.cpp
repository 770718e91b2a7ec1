// tabrel-setup prepares a PostgreSQL database once, and only upgrades one
// that is prepared already; it refuses an empty administrator password and
// grants the role "sa" what the login type "Client" needs, which then signs
// in, lists and prints from the database.
#include "EncodeModule.h"
#include "FlexGrid.h"
#include "Module1.h"
#include "ReportPreview.h"
#include "Schema.h"
#include "ShowReport.h"
#include "Startup.h"
#include "TestSupport.h"
#include "rptMenuItems.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace TestSupport;

class TestSetup : public QObject {
    Q_OBJECT
    QString m_database;
    QString m_host;

    int run(const QStringList &args, const QByteArray &input, QString *err = nullptr)
    {
        QProcess p;
        p.start(QStringLiteral(TABREL_SETUP_PATH), args);
        p.write(input);
        p.closeWriteChannel();
        if (!p.waitForFinished(60000))
            return -1;
        if (err)
            *err = QString::fromLocal8Bit(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    // A new empty database on the test server; dropped at the end.
    QString newDatabase()
    {
        const QString name = QStringLiteral("setup_%1").arg(QRandomGenerator::global()->generate(), 0, 36);
        Conn.openServer(serverAddress());
        Conn.exec(QStringLiteral("CREATE DATABASE %1").arg(name));
        Conn.close();
        m_made << name;
        return name;
    }

    QStringList m_made;

    QString storedAdminPassword()
    {
        ServerAddress a = serverAddress();
        a.database = m_database;
        Conn.openServer(a);
        Schema::registerNames();
        const QString pw = TextFromDecoded(DecodeBase64(LookupValue("Info", "Valu3", "NBR=?", {4}).toText()));
        Conn.close();
        return pw;
    }

private slots:
    void initTestCase()
    {
        REQUIRE_ENGINE();
        const ServerAddress a = serverAddress();
        m_host = a.host + QLatin1Char(':') + QString::number(a.port);
        m_database = QStringLiteral("setup_%1").arg(QRandomGenerator::global()->generate(), 0, 36);
        Conn.openServer(a);
        Conn.exec(QStringLiteral("CREATE DATABASE %1").arg(m_database));
        Conn.close();
    }

    void cleanupTestCase()
    {
        if (m_database.isEmpty())
            return;
        Conn.close();
        Conn.openServer(serverAddress());
        m_made << m_database;
        for (const QString &db : std::as_const(m_made))
            Conn.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(db));
        Conn.close();
    }

    // What it says to run next is the README's own command, which is on
    // every machine that has the source folder.
    void preparesOnceThenOnlyUpgrades()
    {
        const QString again = QStringLiteral("\n    bash scripts/setup.sh %1 --database %2 --upgrade\n").arg(m_host, m_database);
        QString err;
        QCOMPARE(run({m_host, "--database", m_database}, "first secret\n", &err), 0);
        QVERIFY2(err.contains("ready"), qPrintable(err));
        // Without the role sa (a server that has not yet been given one).
        if (err.contains("There is no role sa"))
            QVERIFY2(err.contains(again) && !err.contains("tabrel-setup"), qPrintable(err));
        QCOMPARE(storedAdminPassword(), QStringLiteral("first secret"));

        QCOMPARE(run({m_host, "--database", m_database}, "other\n", &err), 1);
        QVERIFY2(err.contains("already prepared"), qPrintable(err));
        QVERIFY2(err.contains(again), qPrintable(err));

        QCOMPARE(run({m_host, "--database", m_database, "--upgrade"}, "", &err), 0);
        QCOMPARE(storedAdminPassword(), QStringLiteral("first secret"));
    }

    // An empty password, or blanks alone, would open the administration to
    // anybody: refused, piped or not, and nothing is prepared.
    void emptyPasswordRefused_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("no input at all") << QByteArray();
        QTest::newRow("an empty line") << QByteArray("\n");
        QTest::newRow("blanks alone") << QByteArray("   \r\n");
    }
    void emptyPasswordRefused()
    {
        QFETCH(QByteArray, input);
        const QString db = newDatabase();
        QString err;
        QCOMPARE(run({m_host, "--database", db}, input, &err), 1);
        QVERIFY2(err.contains("must not be empty"), qPrintable(err));
        ServerAddress a = serverAddress();
        a.database = db;
        Conn.openServer(a);
        QVERIFY(!Schema::isPrepared(Conn));
        Conn.close();
    }

    // With the role "sa" on the server, the setup grants it its rights: the
    // login type "Client" then signs in over TCP with the password from the
    // password file, reads and writes every table the program uses, lists a
    // master table and previews a report; it cannot change the schema.
    void clientSignsInWithTheGrants()
    {
        const ServerAddress a = serverAddress();
        const QString password = QStringLiteral("sa%1").arg(QRandomGenerator::global()->generate(), 0, 36);
        Conn.openServer(a);
        if (CountRows("pg_catalog.pg_roles", "rolname=?", {"sa"}) == 0)
            Conn.exec("CREATE ROLE sa LOGIN");
        Conn.exec(QStringLiteral("ALTER ROLE sa LOGIN PASSWORD '%1'").arg(password));
        Conn.close();

        const QString db = newDatabase();
        QString err;
        QCOMPARE(run({m_host, "--database", db}, "first secret\n", &err), 0);
        QVERIFY2(err.contains("The role sa may use it"), qPrintable(err));

        // Every table of the schema is granted; only the schema version is
        // read-only.
        ServerAddress owner = a;
        owner.database = db;
        Conn.openServer(owner);
        QStringList tables;
        {
            RecordSet rs = Conn.query("SELECT tablename FROM pg_catalog.pg_tables WHERE schemaname = current_schema()");
            while (rs.next())
                tables << rs.value(0).toText();
        }
        QVERIFY(tables.size() >= 19);
        for (const QString &t : std::as_const(tables)) {
            for (const char *right : {"SELECT", "INSERT", "UPDATE", "DELETE"}) {
                const bool expected = t != QLatin1String("schemaversion") || QLatin1String(right) == "SELECT";
                RecordSet has = Conn.query("SELECT has_table_privilege('sa', ?, ?)", {t, right});
                QVERIFY(has.next());
                QVERIFY2(has.value(0).toBool() == expected, qPrintable(t + " " + right));
            }
        }
        Conn.close();

        TestSupport::Workstation workstation;
        TestSupport::ScriptedMessageBoxes boxes;
        QTemporaryDir dir;
        const QString passFile = dir.filePath("pgpass");
        {
            QFile f(passFile);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral("127.0.0.1:%1:%2:sa:%3\n").arg(a.port).arg(db, password).toUtf8());
        }
        const TestSupport::EnvironmentGuard passwordFile("PGPASSFILE", passFile);
        Startup::setServerDatabase(db);
        const QString server = QStringLiteral("127.0.0.1:%1").arg(a.port);

        // A password file that others may read is ignored; the message says
        // so, and how to mend it.
        QFile::setPermissions(passFile, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
        QVERIFY(!Startup::OpenConn(server, false));
        QCOMPARE(boxes.count(), 1);
        const QString ignored = boxes.last().text;
        QVERIFY2(ignored.contains(QStringLiteral("was ignored because other users can read it")), qPrintable(ignored));
        QVERIFY2(ignored.contains(QStringLiteral("chmod 0600 ") + QDir::toNativeSeparators(passFile)),
                 qPrintable(ignored));
        QVERIFY2(ignored.contains(QStringLiteral("no password supplied")), qPrintable(ignored));
        QVERIFY2(!ignored.contains(QLatin1Char('\t')), qPrintable(ignored));

        // Made private, it signs "sa" in.
        QFile::setPermissions(passFile, QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY2(Startup::OpenConn(server, false), qPrintable(boxes.last().text));
        QCOMPARE(boxes.count(), 1);
        RecordSet who = Conn.query("SELECT current_user");
        QVERIFY(who.next());
        QCOMPARE(who.value(0).toText(), QStringLiteral("sa"));
        QCOMPARE(Schema::version(Conn), Schema::Version);
        Conn.exec("INSERT INTO MCategory (CTID, CategName, Remarks) VALUES (?,?,?)", {1, "Drinks", ".."});
        Conn.exec("INSERT INTO MenuItem (SNO, MCode, MName, Cost, SPrice, CTID, StockID) VALUES (?,?,?,?,?,?,?)",
                  {1, "T1", "Tea", Decimal(10), Decimal(25), 1, 0});
        QCOMPARE(Conn.exec("UPDATE Info SET Valu1=? WHERE NBR=?", {"0", 5}), 1);
        FlexGrid grid;
        FillGrid("SELECT CTID, CategName, Remarks FROM MCategory ORDER BY CTID", grid);
        QCOMPARE(grid.Rows(), 2);
        QCOMPARE(grid.TextMatrix(1, 2), QStringLiteral("Drinks"));
        const int64_t invoice = Conn.insertReturningId("INSERT INTO InvM (QTNo, OrdID, TNO, Locked, Cancelled)"
                                                       " VALUES (?,?,?,?,?)",
                                                       {"Q1", 1, 0, true, false}, "InvNo");
        QVERIFY(invoice >= 1);
        QCOMPARE(CountRows("QSaleInvM", "InvNo=?", {int(invoice)}), 1);
        Conn.exec("DELETE FROM InvM");
        Schema::restartInvoiceNumbers(Conn);
        Conn.exec("DELETE FROM Stock");
        ShowReport(rptMenuItems(), "SELECT MenuItem.MCode, MenuItem.MName, MenuItem.Cost, MenuItem.SPrice,"
                                   " MCategory.CategName FROM MenuItem INNER JOIN MCategory"
                                   " ON MenuItem.CTID = MCategory.CTID ORDER BY MenuItem.SNO");
        ReportPreview *preview = ReportPreview::find(rptMenuItems());
        QVERIFY(preview && preview->isVisible());
        QCOMPARE(preview->pageCount(), 1);
        ReportPreview::hideFor(rptMenuItems());
        // Nothing beyond the rows.
        QVERIFY_THROWS_EXCEPTION(DbError, Conn.exec("INSERT INTO SchemaVersion (Version) VALUES (?)", {99}));
        QVERIFY_THROWS_EXCEPTION(DbError, Conn.exec("CREATE TABLE Extra (X integer)"));
        QVERIFY_THROWS_EXCEPTION(DbError, Conn.exec("DROP TABLE MenuItem"));
        Conn.close();
        Startup::setServerDatabase(Schema::ServerDatabase);
    }

    void unreachableServerIsAClearFailure()
    {
        QString err;
        QCOMPARE(run({"/nonexistent/socket/dir", "--database", m_database}, "x\n", &err), 1);
        QVERIFY2(err.startsWith("tabrel-setup: "), qPrintable(err));
        QCOMPARE(run({}, "", &err), 2);
        QVERIFY2(err.startsWith("usage: bash scripts/setup.sh HOST"), qPrintable(err));
    }
};

QTEST_MAIN(TestSetup)
#include "tst_setup.moc"

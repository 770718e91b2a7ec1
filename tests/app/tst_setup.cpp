// tabrel-setup prepares a PostgreSQL database once, and only upgrades one
// that is prepared already.
#include "EncodeModule.h"
#include "Module1.h"
#include "Schema.h"
#include "TestSupport.h"

#include <QProcess>
#include <QRandomGenerator>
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
        Conn.openServer(serverAddress());
        Conn.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_database));
        Conn.close();
    }

    void preparesOnceThenOnlyUpgrades()
    {
        QString err;
        QCOMPARE(run({m_host, "--database", m_database}, "first secret\n", &err), 0);
        QVERIFY2(err.contains("ready"), qPrintable(err));
        QCOMPARE(storedAdminPassword(), QStringLiteral("first secret"));

        QCOMPARE(run({m_host, "--database", m_database}, "other\n", &err), 1);
        QVERIFY2(err.contains("already prepared"), qPrintable(err));

        QCOMPARE(run({m_host, "--database", m_database, "--upgrade"}, "", &err), 0);
        QCOMPARE(storedAdminPassword(), QStringLiteral("first secret"));
    }

    void unreachableServerIsAClearFailure()
    {
        QString err;
        QCOMPARE(run({"/nonexistent/socket/dir", "--database", m_database}, "x\n", &err), 1);
        QVERIFY2(err.startsWith("tabrel-setup: "), qPrintable(err));
        QCOMPARE(run({}, "", &err), 2);
        QVERIFY(err.contains("usage"));
    }
};

QTEST_MAIN(TestSetup)
#include "tst_setup.moc"

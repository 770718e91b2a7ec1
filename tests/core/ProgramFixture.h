#pragma once
// The program as a user meets it at start: a private workstation, scripted
// message boxes, the main window with the login window inside it, and a
// database of the engine under test that the login window reaches by its
// server name. Shared by the tests of the login, main and launcher windows.

#include "ModUserRight.h"
#include "Module1.h"
#include "Passwords.h"
#include "Schema.h"
#include "Startup.h"
#include "TestSupport.h"
#include "WindowHost.h"
#include "frmLogin.h"
#include "frmMD.h"
#include "frmMain.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QtTest>
#include <memory>

namespace ProgramFixture {

// The text of a workstation file, bytes as written.
inline QByteArray fileBytes(const QString &name)
{
    QFile f(Startup::ConfigFile(name));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<missing>");
    return f.readAll();
}

inline void writeFileBytes(const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(Startup::ConfigFolder());
    QFile f(Startup::ConfigFile(name));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Records what the windows of the other subsystems were asked to do.
struct SubsystemCalls {
    QStringList calls;
    SubsystemWindows previous;
    SubsystemCalls()
    {
        previous = Subsystems();
        Subsystems().SaleInvoice = [this] { calls << QStringLiteral("SaleInvoice"); };
        Subsystems().InvoiceLog = [this] { calls << QStringLiteral("InvoiceLog"); };
        Subsystems().InvoiceSummary = [this] { calls << QStringLiteral("InvoiceSummary"); };
        Subsystems().SaleReport = [this] { calls << QStringLiteral("SaleReport"); };
        Subsystems().MasterData = [this](MasterPage p) { calls << QStringLiteral("MasterData %1").arg(int(p)); };
        Subsystems().ClearF12 = [this] { calls << QStringLiteral("ClearF12"); };
    }
    ~SubsystemCalls() { Subsystems() = previous; }
};

// The database that the sign-in reaches: on SQLite the workstation's own
// embedded file (server name: the computer's name), on PostgreSQL a fresh
// schema on the test server (server name: its socket folder and port).
class SignInDatabase {
public:
    explicit SignInDatabase(bool prepare = true)
    {
        if (TestSupport::engineUnderTest() == Engine::PostgreSQL) {
            m_pg = std::make_unique<TestSupport::FreshDatabase>(nullptr, prepare);
            const ServerAddress a = TestSupport::serverAddress();
            Startup::setServerDatabase(a.database, m_pg->schema());
            m_serverName = a.port > 0 ? QStringLiteral("%1:%2").arg(a.host).arg(a.port) : a.host;
        } else {
            UseQuickPasswordHashing(true);
            m_serverName = SystemInfo::ComputerName();
            if (prepare) {
                Conn.openEmbedded(Startup::EmbeddedFilePath());
                Schema::prepare(Conn, QString::fromLatin1(TestSupport::FreshDatabase::AdminPassword));
            }
        }
    }
    ~SignInDatabase()
    {
        m_pg.reset();
        Conn.close();
        Startup::setServerDatabase(Schema::ServerDatabase);
    }
    // What to type into the server box.
    QString serverName() const { return m_serverName; }
    // Makes sure Conn reaches this database (for setting up rows).
    void open()
    {
        if (Conn.isOpen())
            return;
        if (m_pg) {
            ServerAddress a = TestSupport::serverAddress();
            a.schema = m_pg->schema();
            Conn.openServer(a);
        } else {
            Conn.openEmbedded(Startup::EmbeddedFilePath());
        }
        Schema::registerNames();
    }
    QString schema() const { return m_pg ? m_pg->schema() : QString(); }

private:
    std::unique_ptr<TestSupport::FreshDatabase> m_pg;
    QString m_serverName;
};

inline void addUser(int uid, const QString &name, const QString &password)
{
    Conn.exec(QStringLiteral("INSERT INTO USR (UID, Name, Details, Login, PW) VALUES (?,?,?,?,?)"),
              {uid, name, "", name, HashPassword(password)});
}

// Eight rows of rights; `granted` lists "Sect,Column" pairs such as "2,Acc1".
inline void addRights(int uid, const QStringList &granted)
{
    for (int sect = 1; sect <= 8; ++sect) {
        Params values{uid, sect};
        for (const char *column : RightColumns)
            values << int(granted.contains(QStringLiteral("%1,%2").arg(sect).arg(QLatin1String(column))));
        Conn.exec(QStringLiteral("INSERT INTO UsrRight (UID, Sect, Acc1, SV, Edt, Dlt, Rpt) VALUES (?,?,?,?,?,?,?)"),
                  values);
    }
}

// The program started: main window and login window, with every seam a test
// needs. Ending the program is recorded instead of done.
class Program {
public:
    TestSupport::Workstation workstation;
    TestSupport::ScriptedMessageBoxes boxes;
    int endRequests = 0;
    int passwordQuestions = 0;
    std::optional<QString> firstPassword = QStringLiteral("admin");

    Program()
    {
        m_prevEnder = Startup::setEnder([this] { ++endRequests; });
        m_prevAsker = Startup::setFirstAdminPasswordAsker([this](QWidget *, const Startup::Preparer &prepare) {
            ++passwordQuestions;
            if (!firstPassword)
                return false;
            prepare(*firstPassword);
            return true;
        });
        CurUID = 0;
        CurUserName.clear();
        CurUserPW.clear();
        AdminPW.clear();
        IsServerLogin = true;
        CurRights = UserRightsTable();
    }
    ~Program()
    {
        delete md.data();
        Startup::setEnder(m_prevEnder);
        Startup::setFirstAdminPasswordAsker(m_prevAsker);
        Conn.close();
    }
    // Main: the main window with the login window inside it.
    void start()
    {
        md = Startup::Main();
        QVERIFY(md);
        QVERIFY(QTest::qWaitForWindowExposed(md));
        md->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(md));
    }
    frmLogin *login() const { return md ? md->findChild<frmLogin *>(QStringLiteral("frmLogin")) : nullptr; }
    frmMain *launcher() const { return md ? md->findChild<frmMain *>(QStringLiteral("frmMain")) : nullptr; }
    // The server box shows `server`: unless it does already, a double click
    // unlocks it and the server is typed.
    void chooseServer(const QString &server)
    {
        frmLogin *l = login();
        QVERIFY(l);
        if (l->Text1->text() != server) {
            QTest::mouseDClick(l->Text1, Qt::LeftButton);
            retype(l->Text1, server);
        }
    }
    // The administrator shortcut on that server: a click on its picture.
    void administratorShortcut(const QString &server)
    {
        chooseServer(server);
        QTest::mouseClick(login()->Image4, Qt::LeftButton);
    }
    // Types the sign-in as a user does: server box (unlocked first), user
    // name, password, then Enter in the password box.
    void signIn(const QString &server, const QString &user, const QString &password)
    {
        chooseServer(server);
        frmLogin *l = login();
        l->Text2->setFocus();
        retype(l->Text2, user);
        l->Text3->setFocus();
        retype(l->Text3, password);
        QTest::keyClick(l->Text3, Qt::Key_Return);
    }
    // Empties a box with Ctrl+A and Delete, then types the text.
    static void retype(QLineEdit *box, const QString &text)
    {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        QCOMPARE(box->text(), text);
    }

    QPointer<frmMD> md;

private:
    Startup::Ender m_prevEnder;
    Startup::PasswordAsker m_prevAsker;
};

// Starts the program and signs in a user of its own ("Ann", password "a",
// with the rights given as in addRights), as far as the launcher.
inline void startSignedIn(Program &p, SignInDatabase &db, const QStringList &rights = {})
{
    db.open();
    addUser(1, "Ann", "a");
    addRights(1, rights);
    Conn.close();
    p.start();
    p.signIn(db.serverName(), "Ann", "a");
    QTRY_VERIFY(p.launcher());
    p.boxes.clear();
}

} // namespace ProgramFixture

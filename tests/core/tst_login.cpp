// Start-up, the workstation files, the login window and the sign-in, on both
// engines: driven as a user drives the window.
#include "EncodeModule.h"
#include "FirstAdminPasswordDialog.h"
#include "ProgramFixture.h"

#include <QAbstractButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryFile>

using namespace TestSupport;
using namespace ProgramFixture;

namespace {

// The captions a user reads in and around a window: its labels, buttons,
// tabs and menu entries, without the marks of their access keys.
QSet<QString> captionsIn(const QWidget *w)
{
    // Access-key marks are dropped so that captions compare as they read.
    QSet<QString> captions;
    // Removes each "&" that is not followed by another "&". Thus "&Login" becomes "Login", and
    // "Save && Exit" keeps its first "&" and loses the second, giving "Save & Exit".
    const auto plain = [](QString t) { return t.remove(QRegularExpression(QStringLiteral("&(?!&)"))); };
    for (const QLabel *l : w->findChildren<QLabel *>())
        captions << plain(l->text());
    for (const QAbstractButton *b : w->findChildren<QAbstractButton *>())
        captions << plain(b->text());
    for (const QTabBar *t : w->findChildren<QTabBar *>())
        for (int i = 0; i < t->count(); ++i)
            captions << plain(t->tabText(i));
    // Menu entries are found as QAction children of the widget searched.
    for (const QAction *a : w->findChildren<QAction *>())
        captions << plain(a->text());
    return captions;
}

} // namespace

class TestLogin : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        REQUIRE_ENGINE();
        requireUsableFont();
        // Every sign-in hashes a password, so the quick mode is set once for the whole class.
        UseQuickPasswordHashing(true);
    }

    // ------------------------------------------------ workstation files --

    void firstStartCreatesTheFiles()
    {
        // The configuration folder must not exist before the first start. Start creates it under
        // the workstation's system path, and each file holds its default as a single line ending
        // in CR LF.
        Program p;
        QVERIFY(!QFileInfo::exists(Startup::ConfigFolder()));
        p.start();
        frmLogin *l = p.login();
        QVERIFY(l);
        QCOMPARE(Startup::ConfigFolder(), p.workstation.sysPath() + "VORTAN");
        QCOMPARE(fileBytes("DServr.sys"), QByteArray("TESTPC\r\n"));
        QCOMPARE(fileBytes("UserN.sys"), QByteArray("Admin\r\n"));
        QCOMPARE(fileBytes("logType.sys"), QByteArray("Server\r\n"));
        QCOMPARE(l->Text1->text(), QStringLiteral("TESTPC"));
        QCOMPARE(l->Text2->text(), QStringLiteral("Admin"));
        QCOMPARE(l->Label10->text(), QStringLiteral("Server"));
        QCOMPARE(l->Label1->text(), QStringLiteral("Version : 1.20"));
        QCOMPARE(l->windowTitle(), QStringLiteral("Login "));
        // A maximised child window shows its caption beside the main window's.
        QCOMPARE(p.md->windowTitle(), QStringLiteral("Corvanta - [Login ]"));
        QVERIFY(p.md->isMaximized());
        auto *frame = qobject_cast<QMdiSubWindow *>(l->parentWidget());
        QVERIFY(frame);
        QVERIFY(frame->isMaximized());
        // The focus starts in the password box, the only one without a value from a file.
        QCOMPARE(QApplication::focusWidget(), l->Text3);
        QCOMPARE(p.boxes.count(), 0);
        // The panel stands centred across the screen, under a white band
        // 100 twips narrower than the window.
        QCOMPARE(l->Frame1->x(), (l->screen()->geometry().width() - l->Frame1->width()) / 2);
        // A width of 100 twips at 15 twips per pixel is about 6.67 pixels, rounded to 7.
        QCOMPARE(l->Shape1->width(), l->width() - 7);
        // Nothing is connected and no user is signed in yet.
        QVERIFY(!Conn.isOpen());
        QVERIFY(!p.md->TbMain->isEnabled());
    }

    void theFilesAreShown_data()
    {
        QTest::addColumn<QByteArray>("server");
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QString>("shownServer");
        QTest::addColumn<QString>("shownUser");
        QTest::addColumn<QString>("shownType");
        QTest::newRow("written by the program") << QByteArray("db.example:5433\r\n") << QByteArray("Maria\r\n")
                                                << QByteArray("Client\r\n") << "db.example:5433" << "Maria"
                                                << "Client";
        // Only the first line of each file counts, whether it ends in CR LF, in LF or not at all.
        QTest::newRow("LF line ends, a second line") << QByteArray("SRV1\nignored\n") << QByteArray("Omar\n")
                                                     << QByteArray("Server\n") << "SRV1" << "Omar" << "Server";
        QTest::newRow("no line end") << QByteArray("SRV2") << QByteArray("Li") << QByteArray("Server") << "SRV2"
                                     << "Li" << "Server";
        // An empty or all-blank server line shows the default, while an unknown login type is
        // shown as it stands.
        QTest::newRow("blank server line") << QByteArray("\r\n") << QByteArray("Admin\r\n")
                                           << QByteArray("Server\r\n") << "TESTPC" << "Admin" << "Server";
        QTest::newRow("server line of blanks") << QByteArray("   \r\n") << QByteArray("Admin\r\n")
                                               << QByteArray("Server\r\n") << "TESTPC" << "Admin" << "Server";
        QTest::newRow("unknown login type") << QByteArray("TESTPC\r\n") << QByteArray("Admin\r\n")
                                            << QByteArray("Windows\r\n") << "TESTPC" << "Admin" << "Windows";
    }

    void theFilesAreShown()
    {
        QFETCH(QByteArray, server);
        QFETCH(QByteArray, user);
        QFETCH(QByteArray, type);
        Program p;
        writeFileBytes("DServr.sys", server);
        writeFileBytes("UserN.sys", user);
        writeFileBytes("logType.sys", type);
        p.start();
        QTEST(p.login()->Text1->text(), "shownServer");
        QTEST(p.login()->Text2->text(), "shownUser");
        QTEST(p.login()->Label10->text(), "shownType");
        // Reading changes no file: a blank server line stays until a sign-in.
        QCOMPARE(fileBytes("DServr.sys"), server);
        QCOMPARE(fileBytes("UserN.sys"), user);
        QCOMPARE(fileBytes("logType.sys"), type);
    }

    void aFileWithNothingInItGetsItsDefault()
    {
        Program p;
        // A file with no bytes at all is rewritten with its default. This differs from a blank
        // line, which is shown as the default but left in the file.
        writeFileBytes("DServr.sys", "");
        writeFileBytes("UserN.sys", "");
        writeFileBytes("logType.sys", "");
        p.start();
        QCOMPARE(fileBytes("DServr.sys"), QByteArray("TESTPC\r\n"));
        QCOMPARE(fileBytes("UserN.sys"), QByteArray("Admin\r\n"));
        QCOMPARE(fileBytes("logType.sys"), QByteArray("Server\r\n"));
        QCOMPARE(p.login()->Label10->text(), QStringLiteral("Server"));
    }

    void theLoginTypeToggles()
    {
        Program p;
        p.start();
        QLabel *type = p.login()->Label10;
        // Each click flips the type, writes the file at once and sets IsServerLogin to match.
        QTest::mouseClick(type, Qt::LeftButton);
        QCOMPARE(type->text(), QStringLiteral("Client"));
        QCOMPARE(fileBytes("logType.sys"), QByteArray("Client\r\n"));
        QVERIFY(!IsServerLogin);
        QTest::mouseClick(type, Qt::LeftButton);
        QCOMPARE(type->text(), QStringLiteral("Server"));
        QCOMPARE(fileBytes("logType.sys"), QByteArray("Server\r\n"));
        QVERIFY(IsServerLogin);
    }

    void anUnknownLoginTypeBecomesServer()
    {
        Program p;
        writeFileBytes("logType.sys", "Windows\r\n");
        p.start();
        // A click on any type other than "Client" gives "Server", so "Windows" becomes "Server",
        // not "Client".
        QTest::mouseClick(p.login()->Label10, Qt::LeftButton);
        QCOMPARE(p.login()->Label10->text(), QStringLiteral("Server"));
        QCOMPARE(fileBytes("logType.sys"), QByteArray("Server\r\n"));
    }

    void theServerBoxUnlocksOnADoubleClick()
    {
        Program p;
        p.start();
        frmLogin *l = p.login();
        const QColor white(255, 255, 255), lightGreen(192, 255, 192);
        // While locked, the box has a white base and ignores typed keys.
        QVERIFY(l->Text1->isReadOnly());
        QCOMPARE(l->Text1->palette().color(QPalette::Base), white);
        l->Text1->setFocus();
        QTest::keyClicks(l->Text1, "typed");
        QCOMPARE(l->Text1->text(), QStringLiteral("TESTPC"));

        // A double click unlocks it with a light green base. Return locks it again, keeps the new
        // text and moves on to the name.
        QTest::mouseDClick(l->Text1, Qt::LeftButton);
        QVERIFY(!l->Text1->isReadOnly());
        QCOMPARE(l->Text1->palette().color(QPalette::Base), lightGreen);
        l->Text1->setFocus();
        ProgramFixture::Program::retype(l->Text1, "SRV9");
        QTest::keyClick(l->Text1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), l->Text2);
        QVERIFY(l->Text1->isReadOnly());
        QCOMPARE(l->Text1->palette().color(QPalette::Base), white);
        QCOMPARE(l->Text1->text(), QStringLiteral("SRV9"));
        // Saved only by a sign-in.
        QCOMPARE(fileBytes("DServr.sys"), QByteArray("TESTPC\r\n"));
    }

    void enterAndTabMoveThroughTheBoxes()
    {
        Program p;
        p.start();
        frmLogin *l = p.login();
        QCOMPARE(QApplication::focusWidget(), l->Text3);
        // Tab goes backwards through the boxes: password, name, server, then the button.
        QTest::keyClick(l->Text3, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), l->Text2);
        QTest::keyClick(l->Text2, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), l->Text1);
        QTest::keyClick(l->Text1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), l->Command1);

        l->Text1->setFocus();
        // Return in the server and name boxes only moves the focus: no sign-in starts and nothing
        // connects.
        QTest::keyClick(l->Text1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), l->Text2);
        QTest::keyClick(l->Text2, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), l->Text3);
        QCOMPARE(p.boxes.count(), 0);
        QVERIFY(!Conn.isOpen());
    }

    void thePasswordIsMasked()
    {
        Program p;
        p.start();
        QCOMPARE(p.login()->Text3->echoMode(), QLineEdit::Password);
        QCOMPARE(p.login()->Command1->text(), QStringLiteral("&Login"));
        QCOMPARE(p.login()->Label7->text(), QStringLiteral("X"));
        QCOMPARE(p.login()->Label7->toolTip(), QStringLiteral("Close"));
        WindowDriver login(p.login());
        // Captions are read through the window driver by object name.
        QCOMPARE(login.text("Label5"), QStringLiteral("Server Name:"));
        QCOMPARE(login.text("Label2"), QStringLiteral("User Name:"));
        QCOMPARE(login.text("Label3"), QStringLiteral("Password:"));
        QCOMPARE(login.text("Label11"), QStringLiteral("Login As:"));
        QCOMPARE(login.text("Label6"), QStringLiteral("Login"));
    }

    void theCloseMarkEndsTheProgram()
    {
        Program p;
        p.start();
        // The close mark asks the program to end and writes no file.
        QTest::mouseClick(p.login()->Label7, Qt::LeftButton);
        QCOMPARE(p.endRequests, 1);
        QCOMPARE(p.boxes.count(), 0);
        QCOMPARE(fileBytes("UserN.sys"), QByteArray("Admin\r\n"));

        // So does the close box of the window's frame: without the login
        // window nobody could sign in.
        auto *frame = qobject_cast<QMdiSubWindow *>(p.login()->parentWidget());
        QVERIFY(frame);
        // Closing the frame is counted as a second end request, but the login window stays shown.
        frame->close();
        QCOMPARE(p.endRequests, 2);
        QVERIFY(p.login());
        QVERIFY(p.login()->isVisible());
        QCOMPARE(p.boxes.count(), 0);
    }

    // ---------------------------------------------------------- sign-in --

    void aNameWithBlanksAroundSignsIn()
    {
        // The name "  maria " is trimmed and matched regardless of letter case. The session takes
        // the database's spelling "Maria", while UserN.sys keeps the trimmed text as typed,
        // "maria".
        Program p;
        SignInDatabase db;
        addUser(1, "Admin", "first");
        addUser(2, "Maria", "Secret1");
        addRights(2, {"2,Acc1", "2,SV", "6,Dlt"});
        Conn.close();
        p.start();
        // QPointer turns null once the window is deleted, so the check below cannot read a
        // dangling pointer.
        QPointer<frmLogin> login = p.login();
        p.signIn(db.serverName(), "  maria ", "Secret1");

        QCOMPARE(p.boxes.count(), 0);
        QVERIFY(Conn.isOpen());
        QCOMPARE(CurUID, 2);
        QCOMPARE(CurUserName, QStringLiteral("Maria"));
        QCOMPARE(CurUserPW, QStringLiteral("Secret1")); // in memory only
        // Only the three flags given are set; neighbouring flags of the same sections stay off.
        QVERIFY(CurRights.Sect2Acc1 && CurRights.Sect2SV && CurRights.Sect6Dlt);
        QVERIFY(!CurRights.Sect2Edt && !CurRights.Sect6SV);
        // The administrator password is read from the database at sign-in.
        QCOMPARE(AdminPW, QStringLiteral("admin"));
        QCOMPARE(fileBytes("UserN.sys"), QByteArray("maria\r\n"));
        QCOMPARE(fileBytes("DServr.sys"), db.serverName().toLocal8Bit() + "\r\n");
        // The toolbar opens, the launcher shows, the login window is gone.
        QVERIFY(p.md->TbMain->isEnabled());
        // The login window goes away only after the event loop runs, hence the QTRY.
        QTRY_VERIFY(login.isNull());
        frmMain *launcher = p.launcher();
        QVERIFY(launcher);
        QVERIFY(launcher->isVisible());
        // Once the login window is gone, the launcher is the only MDI child.
        QTRY_COMPARE(p.md->mdiArea->subWindowList().size(), 1);
        QCOMPARE(p.md->mdiArea->activeSubWindow()->widget(), launcher);
        QCOMPARE(p.md->windowTitle(), QStringLiteral("Corvanta - [Main]"));
        QVERIFY(p.md->mdiArea->activeSubWindow()->isMaximized());
    }

    void theLoginButtonSignsInToo()
    {
        Program p;
        SignInDatabase db;
        addUser(1, "Omar", "pw");
        Conn.close();
        // Both files are filled beforehand, so only the password has to be typed before the button
        // is clicked.
        writeFileBytes("DServr.sys", db.serverName().toLocal8Bit() + "\r\n");
        writeFileBytes("UserN.sys", "Omar\r\n");
        p.start();
        QTest::keyClicks(p.login()->Text3, "pw");
        QTest::mouseClick(p.login()->Command1, Qt::LeftButton);
        QCOMPARE(p.boxes.count(), 0);
        QCOMPARE(CurUID, 1);
        QTRY_VERIFY(!p.login());
    }

    void aWrongPasswordIsRefused_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        // The unknown user gets the same message as the wrong password, so the message does not
        // tell which part was wrong.
        QTest::newRow("wrong password") << "Maria" << "secret2";
        QTest::newRow("unknown user") << "Nobody" << "Secret1";
        QTest::newRow("no password") << "Maria" << "";
    }

    void aWrongPasswordIsRefused()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        Program p;
        SignInDatabase db;
        addUser(2, "Maria", "Secret1");
        addRights(2, {"2,Acc1"});
        Conn.close();
        p.start();
        p.signIn(db.serverName(), user, password);

        // Each refusal shows exactly one critical box with an OK button.
        QCOMPARE(p.boxes.count(), 1);
        QCOMPARE(p.boxes.last().text, QStringLiteral("User Name or Password is incorrect. Can not login."));
        QCOMPARE(p.boxes.last().title, QStringLiteral("Login"));
        QCOMPARE(p.boxes.last().icon, Msg::Icon::Critical);
        QCOMPARE(p.boxes.last().buttons, Msg::Buttons::OK);
        frmLogin *l = p.login();
        QVERIFY(l);
        QCOMPARE(QApplication::focusWidget(), l->Text3);
        // The password is selected for retyping. An empty password has nothing to select, so
        // selectionStart reads -1.
        QCOMPARE(l->Text3->selectedText(), password);
        QCOMPARE(l->Text3->selectionStart(), password.isEmpty() ? -1 : 0);
        // No part of the session is set by a refused attempt.
        QCOMPARE(CurUID, 0);
        QCOMPARE(CurUserName, QString());
        QCOMPARE(CurUserPW, QString());
        QVERIFY(!CurRights.Sect2Acc1);
        QVERIFY(!p.md->TbMain->isEnabled());
        QVERIFY(!p.launcher());
        // The connection stays open and both files hold what was typed.
        QVERIFY(Conn.isOpen());
        QCOMPARE(fileBytes("UserN.sys"), user.toLocal8Bit() + "\r\n");
        QCOMPARE(fileBytes("DServr.sys"), db.serverName().toLocal8Bit() + "\r\n");

        // Enter tries again, with the right password this time.
        ProgramFixture::Program::retype(l->Text3, "Secret1");
        // Only "Maria" owns "Secret1", so the retry is tried just for her; the other rows end
        // after retyping.
        if (user != QLatin1String("Maria"))
            return;
        QTest::keyClick(l->Text3, Qt::Key_Return);
        // The successful retry adds no box, so the count stays at 1.
        QCOMPARE(p.boxes.count(), 1);
        QCOMPARE(CurUID, 2);
        QVERIFY(CurRights.Sect2Acc1);
    }

    // The password signs in in any letter case and with any blanks around
    // it; hashes that an earlier release made of the password exactly as
    // typed still sign in as that release allowed, and are then replaced.
    void theSignInTable_data()
    {
        // Current hashes match in any letter case and after trimming: "bREW" and "  Brew  " both
        // open "Brew", but "Brew" does not open "Br ew". Earlier hashes match only in their own
        // letter case.
        QTest::addColumn<QString>("stored"); // the password the administration window was given
        QTest::addColumn<bool>("earlier");   // hashed by an earlier release, exactly as typed
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("signsIn");
        QTest::newRow("as stored") << "Brew" << false << "Brew" << true;
        QTest::newRow("other letter case") << "Brew" << false << "bREW" << true;
        QTest::newRow("blanks before and after") << "Brew" << false << "  Brew  " << true;
        QTest::newRow("stored with blanks, typed without") << "  Brew " << false << "brew" << true;
        QTest::newRow("stored with a leading blank, typed with it") << " Brew" << false << " Brew" << true;
        QTest::newRow("a blank inside counts") << "Br ew" << false << "Brew" << false;
        QTest::newRow("another password") << "Brew" << false << "Brewer" << false;
        // An empty stored password is opened by blanks alone, because the typed text is trimmed to
        // empty.
        QTest::newRow("empty password") << "" << false << "  " << true;
        QTest::newRow("earlier hash, as typed then") << "Brew " << true << "Brew " << true;
        QTest::newRow("earlier hash, blanks around") << "Brew" << true << " Brew  " << true;
        QTest::newRow("earlier hash, leading blank") << " Brew" << true << " Brew" << true;
        QTest::newRow("earlier hash, other letter case") << "Brew" << true << "brew" << false;
    }

    void theSignInTable()
    {
        QFETCH(QString, stored);
        QFETCH(bool, earlier);
        QFETCH(QString, typed);
        QFETCH(bool, signsIn);
        Program p;
        SignInDatabase db;
        // The row is written straight into USR, with the hash made either in the earlier release's
        // way or in the current way.
        const QString initial = earlier ? earlierReleaseHash(stored) : HashPassword(stored);
        Conn.exec("INSERT INTO USR (UID, Name, Details, Login, PW) VALUES (?,?,?,?,?)", {6, "Lena", "", "Lena", initial});
        Conn.close();
        p.start();
        p.signIn(db.serverName(), "Lena", typed);
        QCOMPARE(CurUID, signsIn ? 6 : 0);
        QCOMPARE(p.boxes.count(), signsIn ? 0 : 1);
        // The session keeps the trimmed password, so "  Brew  " is held as "Brew".
        QCOMPARE(CurUserPW, signsIn ? typed.trimmed() : QString());
        QTRY_COMPARE(bool(p.login()), !signsIn);
        // An earlier hash that signed in is kept from now on as this release
        // keeps it; every other hash stays as it was.
        const QString hash = LookupValue("USR", "PW", "UID=?", {6}).toText();
        // The stored hash changes only when an earlier-release hash has just signed in.
        QCOMPARE(hash == initial, !(signsIn && earlier));
        // Every current hash verifies against the upper-cased password, for example "BREW" for
        // "Brew". An earlier hash that failed keeps its old form and is exempt.
        QVERIFY(VerifyPassword(stored.toUpper(), hash) || (earlier && !signsIn));
    }

    // A name with a control character in it reaches neither the database
    // nor a workstation file.
    void aControlCharacterIsRefused()
    {
        // A NUL in the name is refused before any connection, with the focus returned to the name
        // box and UserN.sys unchanged. The administrator shortcut refuses it too, with a second
        // box.
        Program p;
        SignInDatabase db;
        addUser(1, "Omar", "pw");
        Conn.close();
        p.start();
        frmLogin *l = p.login();
        // setText is used because key clicks would not put a NUL character into the box.
        l->Text2->setText(QStringLiteral("Om") + QChar(0) + "ar"); // as a paste puts it there
        QTest::keyClicks(l->Text3, "pw");
        QTest::keyClick(l->Text3, Qt::Key_Return);
        QCOMPARE(p.boxes.count(), 1);
        QVERIFY2(p.boxes.last().text.contains("cannot be stored"), qPrintable(p.boxes.last().text));
        QCOMPARE(QApplication::focusWidget(), l->Text2);
        QVERIFY(!Conn.isOpen());
        QCOMPARE(CurUID, 0);
        QCOMPARE(fileBytes("UserN.sys"), QByteArray("Admin\r\n"));
        QTest::mouseClick(l->Image4, Qt::LeftButton);
        QCOMPARE(p.boxes.count(), 2);
        QVERIFY(!Conn.isOpen());
    }

    // The name matches in any letter case, and the session takes the database spelling.
    void theNameIgnoresLetterCase()
    {
        Program p;
        SignInDatabase db;
        addUser(5, "Jean-Luc", "Pa55");
        Conn.close();
        p.start();
        p.signIn(db.serverName(), "JEAN-luc", "Pa55");
        QCOMPARE(p.boxes.count(), 0);
        QCOMPARE(CurUID, 5);
        QCOMPARE(CurUserName, QStringLiteral("Jean-Luc"));
    }

    void twoUsersWithTheSameNameAndPasswordCannotSignIn()
    {
        Program p;
        SignInDatabase db;
        // Users 1 and 2 differ only in letter case and share a password. " SAME " matches both of
        // them, so the attempt is refused as if nothing matched.
        addUser(1, "Sam", "same");
        addUser(2, "sam", "same");
        addUser(3, "Sam", "other");
        Conn.close();
        p.start();
        // Nothing is half set: what the attempt found stays out of the state.
        CurUserName = QStringLiteral("before");
        CurUserPW = QStringLiteral("before pw");
        p.signIn(db.serverName(), "Sam", " SAME ");
        QCOMPARE(p.boxes.count(), 1);
        QCOMPARE(p.boxes.last().text, QStringLiteral("User Name or Password is incorrect. Can not login."));
        QCOMPARE(CurUID, 0);
        QCOMPARE(CurUserName, QStringLiteral("before"));
        QCOMPARE(CurUserPW, QStringLiteral("before pw"));
        QVERIFY(p.login());
        QVERIFY(!p.launcher());
        QCOMPARE(QApplication::focusWidget(), p.login()->Text3);

        // The same name with a password of its own matches exactly one row.
        ProgramFixture::Program::retype(p.login()->Text3, "other");
        QTest::keyClick(p.login()->Text3, Qt::Key_Return);
        QCOMPARE(p.boxes.count(), 1);
        QCOMPARE(CurUID, 3);
    }

    void aUserWithoutRightsKeepsNone()
    {
        Program p;
        SignInDatabase db;
        addUser(4, "Nia", "n");
        Conn.close();
        p.start();
        p.signIn(db.serverName(), "Nia", "n");
        QCOMPARE(CurUID, 4);
        // Eight sections of five flags each: all 40 must be off.
        for (int s = 1; s <= 8; ++s)
            for (int c = 0; c < 5; ++c)
                QVERIFY(!CurRights.at(s, c));
    }

    void theAdministratorPasswordIsRead_data()
    {
        QTest::addColumn<int>("setting"); // 0 row missing, 1 NULL, 2 not base64, 3 stored form
        QTest::addColumn<QString>("adminPW");
        QTest::newRow("row 4 missing") << 0 << QString();
        QTest::newRow("Valu3 NULL") << 1 << QString();
        QTest::newRow("Valu3 not base64") << 2 << QString();
        QTest::newRow("Valu3 in the stored form") << 3 << QStringLiteral("Caf\u00e9 2026");
    }

    void theAdministratorPasswordIsRead()
    {
        QFETCH(int, setting);
        Program p;
        SignInDatabase db;
        addUser(1, "Admin", "a");
        // Cases 0 to 2 must clear the stale value rather than keep it. Only a Valu3 that decodes
        // from base64 gives a password.
        switch (setting) {
        case 0: Conn.exec("DELETE FROM Info WHERE NBR=?", {4}); break;
        case 1: Conn.exec("UPDATE Info SET Valu3=NULL WHERE NBR=?", {4}); break;
        case 2: Conn.exec("UPDATE Info SET Valu3=? WHERE NBR=?", {"**not base64**", 4}); break;
        default: Conn.exec("UPDATE Info SET Valu3=? WHERE NBR=?", {EncodeBase64("Caf\u00e9 2026"), 4}); break;
        }
        Conn.close();
        AdminPW = QStringLiteral("stale");
        p.start();
        p.signIn(db.serverName(), "Admin", "a");
        QCOMPARE(p.boxes.count(), 0);
        QTEST(AdminPW, "adminPW");
        QCOMPARE(CurUID, 1);
    }

    // ---------------------------------------------------------- connection --

    void anUnreachableServerWritesNoFile_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("client");
        QTest::newRow("socket folder that does not exist") << "/nonexistent/tabrel-socket" << false;
        // Port 1 on the loopback address has nothing listening, so the connection fails fast.
        QTest::newRow("port where nothing listens") << "127.0.0.1:1" << false;
        QTest::newRow("client login, nothing listens") << "127.0.0.1:1" << true;
    }

    void anUnreachableServerWritesNoFile()
    {
        QFETCH(QString, server);
        QFETCH(bool, client);
        Program p;
        p.start();
        frmLogin *l = p.login();
        if (client)
            QTest::mouseClick(l->Label10, Qt::LeftButton);
        // The file is read after the optional toggle, because the toggle itself writes it.
        const QByteArray typeFile = fileBytes("logType.sys");
        p.signIn(server, "Maria", "x");

        QCOMPARE(p.boxes.count(), 1);
        const Msg::Box box = p.boxes.last();
        QCOMPARE(box.title, QStringLiteral("Login"));
        QCOMPARE(box.icon, Msg::Icon::Critical);
        QVERIFY2(box.text.contains(server), qPrintable(box.text));
        QVERIFY2(box.text.contains(QStringLiteral("Reason:")), qPrintable(box.text));
        // After "Reason:" there must be more than five characters of the driver's own text.
        QVERIFY2(box.text.section(QStringLiteral("Reason:"), 1).trimmed().size() > 5, qPrintable(box.text));
        // The driver's reason as clean lines: no tab indents, no blank lines.
        QVERIFY2(!box.text.contains(QLatin1Char('\t')), qPrintable(box.text));
        QVERIFY2(!box.text.section(QStringLiteral("Reason:"), 1).trimmed().contains(QStringLiteral("\n\n")),
                 qPrintable(box.text));
        // A client login names the role "sa", and a server login names "Server".
        QVERIFY(box.text.contains(client ? QStringLiteral("\"sa\"") : QStringLiteral("\"Server\"")));
        // An unreachable server writes none of the files and never asks for a first password.
        QCOMPARE(fileBytes("DServr.sys"), QByteArray("TESTPC\r\n"));
        QCOMPARE(fileBytes("UserN.sys"), QByteArray("Admin\r\n"));
        QCOMPARE(fileBytes("logType.sys"), typeFile);
        QVERIFY(!Conn.isOpen());
        QVERIFY(p.login());
        QCOMPARE(QApplication::focusWidget(), p.login()->Text3);
        QCOMPARE(CurUID, 0);
        QCOMPARE(p.passwordQuestions, 0);

        // The administrator shortcut refuses the same way.
        p.boxes.clear();
        // The administrator shortcut fails the same way and opens no administration window.
        QTest::mouseClick(p.login()->Image4, Qt::LeftButton);
        QCOMPARE(p.boxes.count(), 1);
        QCOMPARE(p.boxes.last().title, QStringLiteral("Login"));
        QCOMPARE(fileBytes("DServr.sys"), QByteArray("TESTPC\r\n"));
        QCOMPARE(fileBytes("UserN.sys"), QByteArray("Admin\r\n"));
        QVERIFY(!Conn.isOpen());
        QVERIFY(!p.md->findChild<QWidget *>(QStringLiteral("frmAdmin")));
    }

    void theShortcutConnectsWithoutAUser()
    {
        Program p;
        SignInDatabase db;
        addUser(1, "Admin", "a");
        Conn.close();
        p.start();
        frmLogin *l = p.login();
        // The server box is unlocked by a double click before it is retyped.
        QTest::mouseDClick(l->Text1, Qt::LeftButton);
        ProgramFixture::Program::retype(l->Text1, db.serverName());
        l->Text2->setFocus();
        // The name is stored trimmed: " Omar  " becomes "Omar".
        ProgramFixture::Program::retype(l->Text2, " Omar  ");
        QTest::mouseClick(l->Image4, Qt::LeftButton);

        QVERIFY(Conn.isOpen());
        QCOMPARE(fileBytes("UserN.sys"), QByteArray("Omar\r\n"));
        QCOMPARE(fileBytes("DServr.sys"), db.serverName().toLocal8Bit() + "\r\n");
        // The shortcut connects and opens the administration window but signs in no user. The
        // toolbar and launcher stay closed, and the print settings are never loaded.
        QCOMPARE(CurUID, 0);
        QCOMPARE(CurUserName, QString());
        QVERIFY(!CurRights.Sect2Acc1);
        QVERIFY(!p.md->TbMain->isEnabled());
        QVERIFY(p.login());
        QVERIFY(!p.launcher());
        // The administration window opens inside the main window.
        QTRY_VERIFY(p.md->findChild<QWidget *>(QStringLiteral("frmAdmin")));
        // The connection reaches the database.
        QCOMPARE(CountRows("USR", "Name=?", {"admin"}), 1);
        // No print-setting entry is checked.
        QVERIFY(!p.md->mnuInvL->isChecked() && !p.md->mnuInvT->isChecked());
        QVERIFY(!p.md->mnuPDirect->isChecked() && !p.md->mnuPView->isChecked());
    }

    void aNewEmbeddedDatabaseAsksOnce()
    {
        if (engineUnderTest() != Engine::SQLite)
            QSKIP("the embedded database only");
        // SignInDatabase(false) leaves the embedded file unmade, as the check below confirms.
        Program p;
        SignInDatabase db(false);
        p.start();
        QVERIFY(!QFileInfo::exists(Startup::EmbeddedFilePath()));
        // Cancelled: nothing is created and no file is written.
        p.firstPassword.reset();
        p.signIn(db.serverName(), "Admin", "x");
        // Each sign-in on an unmade database asks once. A cancel leaves no file, no connection and
        // no written workstation file.
        QCOMPARE(p.passwordQuestions, 1);
        QVERIFY(!QFileInfo::exists(Startup::EmbeddedFilePath()));
        QVERIFY(!Conn.isOpen());
        QCOMPARE(fileBytes("UserN.sys"), QByteArray("Admin\r\n"));

        // Answered: the file is created and prepared with that password.
        p.firstPassword = QStringLiteral("Start#1");
        p.signIn(db.serverName(), "Admin", "x");
        QCOMPARE(p.passwordQuestions, 2);
        QVERIFY(QFileInfo::exists(Startup::EmbeddedFilePath()));
        QVERIFY(Conn.isOpen());
        QVERIFY(Schema::isPrepared(Conn));
        QCOMPARE(AdminPW, QStringLiteral("Start#1"));
        // The dialog that made it has said how the first user is made: no box
        // claims a wrong name or password, and the login window waits with
        // the files written.
        QCOMPARE(p.boxes.count(), 0);
        QVERIFY(p.login());
        QVERIFY(!p.launcher());
        QCOMPARE(QApplication::focusWidget(), p.login()->Text3);
        // Making the database writes neither workstation file; they keep their defaults.
        QCOMPARE(fileBytes("UserN.sys"), QByteArray("Admin\r\n"));
        QCOMPARE(fileBytes("DServr.sys"), QByteArray("TESTPC\r\n"));
        // Still no user on the next try: the sign-in is refused as ever.
        p.signIn(db.serverName(), "Admin", "x");
        // The database now exists, so no further question is asked; the sign-in fails because
        // there are no users yet.
        QCOMPARE(p.passwordQuestions, 2);
        QCOMPARE(p.boxes.count(), 1);
        QCOMPARE(p.boxes.last().text, QStringLiteral("User Name or Password is incorrect. Can not login."));
        QTest::mouseClick(p.login()->Image4, Qt::LeftButton);
        // The shortcut opens the existing database without asking again.
        QCOMPARE(p.passwordQuestions, 2);
        QVERIFY(Conn.isOpen());
    }

    // A newcomer's first start, with the program's own dialog: the sign-in
    // makes the database, the dialog asks for the administrator password and
    // then says how the first user is made; following it (the key beside
    // "Login", the administrator password, the pages "Users" and "User
    // Rights", "Exit") a cashier signs in. No step shows an error.
    void theNewDatabaseShowsTheWayToTheFirstUser()
    {
        // The program's own dialog is driven inside the sign-in. It is asked twice for the
        // password, makes the database, and then shows MadeText with OK alone. The text's quoted
        // captions are then followed through the administration window.
        if (engineUnderTest() != Engine::SQLite)
            QSKIP("the embedded database only");
        Program p;
        Startup::setFirstAdminPasswordAsker({}); // the program's own dialog
        SignInDatabase db(false);
        p.start();

        QStringList said;
        QString title;
        bool askedTwice = false, doneWithOK = false;
        QString madeState; // how the dialog stood once the database was made
        // The handler runs when the dialog opens, with up to 60000 ms to appear. The pointer it
        // returns tells whether it ran.
        auto seen = onNextDialog<FirstAdminPasswordDialog>([&](FirstAdminPasswordDialog *d) {
            title = d->windowTitle();
            said << d->lblIntro->text();
            QTest::keyClicks(d->txtPW1, "Brew!");
            QTest::keyClick(d->txtPW1, Qt::Key_Return);
            QTest::keyClicks(d->txtPW2, "Brew!");
            // The second box shows only after Return in the first, so its visibility proves the
            // password is asked twice.
            askedTwice = d->txtPW2->isVisible();
            QTest::keyClick(d->txtPW2, Qt::Key_Return); // the database is made now
            said << d->lblIntro->text();
            // The focus the dialog keeps for itself: under load the offscreen
            // platform may hand the activation to the main window late.
            doneWithOK = d->isVisible() && !d->txtPW1->isVisible() && !d->cmdCancel->isVisible()
                         && d->focusWidget() == d->cmdOK;
            // The dialog's state is recorded as text, to serve as the failure message below.
            madeState = QStringLiteral("shown %1, boxes %2, Cancel %3, focus on %4, active %5")
                            .arg(d->isVisible())
                            .arg(d->txtPW1->isVisible())
                            .arg(d->cmdCancel->isVisible())
                            .arg(d->focusWidget() ? d->focusWidget()->objectName() : "nothing")
                            .arg(d->isActiveWindow());
            QTest::mouseClick(d->cmdOK, Qt::LeftButton);
            // A dialog left open is rejected so that signIn returns and the test fails rather than
            // hangs.
            if (d->isVisible())
                d->reject(); // the test fails below, it does not wait for ever
        }, 60000);
        p.signIn(db.serverName(), "Admin", "");
        QVERIFY(*seen);
        QCOMPARE(title, QStringLiteral("New Database"));
        QVERIFY(askedTwice);
        QVERIFY2(doneWithOK, qPrintable(madeState));
        QCOMPARE(said.size(), 2);
        QCOMPARE(said[1], FirstAdminPasswordDialog::MadeText);
        for (const char *step :
             {"The database is made. It has no users yet.", "the key beside \"Login\"",
              "the administrator password you have just chosen", "\"Users\"", "name in \"Name:\"",
              "\"User Rights\"", "under \"User Name:\"", "\"Exit\"",
              "for a cashier tick \"Save\" and \"Edit\" in the row \"Sale Counter/ Invoice\"",
              "\"Account\" in that row adds the sale report and cancelling invoices",
              "all four boxes of the row \"Master Tables\"", "sign in with that user's name and password"})
            QVERIFY2(said[1].contains(QLatin1String(step)), step);
        QStringList quoted; // every caption the text names, to be found on the screen below
        for (const QRegularExpressionMatch &m : QRegularExpression(QStringLiteral("\"([^\"]+)\"")).globalMatch(said[1]))
            quoted << m.captured(1);
        // The text must quote at least 15 captions for the check below to cover it.
        QVERIFY(quoted.size() >= 15);
        QVERIFY(Schema::isPrepared(Conn));
        QCOMPARE(ReadAdminPW(), QStringLiteral("Brew!"));
        QCOMPARE(p.boxes.count(), 0);
        QVERIFY(!p.launcher());

        // The way the dialog told.
        QTest::mouseClick(p.login()->Image4, Qt::LeftButton);
        QWidget *admin = nullptr;
        QTRY_VERIFY((admin = p.md->findChild<QWidget *>(QStringLiteral("frmAdmin"))));
        WindowDriver a(admin);
        a.type("Text1", "Brew!");
        a.enter("Text1");
        // Page 0 holds the users and page 2 the rights. After Command3, Combo1 on the rights page
        // lists the new user with id 1.
        a.choosePage("SST", 0);
        a.type("Text3", "Cashier One");
        a.type("Text6", "tea4two");
        a.click("Command3");
        a.choosePage("SST", 2);
        QCOMPARE(a.items("Combo1"), QStringList{"1      Cashier One"});
        // Every caption the text names is there to be found: in the login
        // window, the administration window or the main window's menus.
        const QSet<QString> onScreen = captionsIn(p.login()) + captionsIn(admin) + captionsIn(p.md);
        for (const QString &caption : std::as_const(quoted))
            QVERIFY2(onScreen.contains(caption), qPrintable(caption));
        // The rights the text names: "Save", "Edit" and "Account" of the row
        // "Sale Counter/ Invoice" (2) and the four boxes of "Master Tables" (6).
        for (const char *right : {"ChkS(2)", "ChkE(2)", "ChkA(2)", "ChkS(6)", "ChkD(6)", "ChkR(6)", "ChkE(6)"})
            a.click(right);
        a.click("Command8");
        QCOMPARE(p.boxes.last().text, QStringLiteral("Record saved"));
        a.click("Command2");
        QTRY_VERIFY(!p.md->findChild<QWidget *>(QStringLiteral("frmAdmin")));

        p.signIn(db.serverName(), "Cashier One", "tea4two");
        QTRY_VERIFY(p.launcher());
        QCOMPARE(CurUserName, QStringLiteral("Cashier One"));
        QVERIFY(CurRights.Sect2SV && CurRights.Sect2Edt && CurRights.Sect2Acc1);
        QVERIFY(p.md->TbMain->isEnabled());
        // What they give on the launcher: the sale report and the master data.
        QVERIFY(p.launcher()->Boton4->isEnabled());
        QVERIFY(p.launcher()->Boton5->isEnabled());
        QVERIFY(p.md->mnuCashS->isEnabled());
        // The one box is the save confirmation: the cashier's sign-in adds none.
        QCOMPARE(p.boxes.count(), 1); // "Record saved" alone
    }

    // The embedded database holds the password hashes: its folder and file
    // are the user's alone from the first start on, and an earlier release's
    // open ones are closed. The workstation files keep the user's umask.
    void theEmbeddedDatabaseIsPrivate()
    {
        // Owner read and write for the file, plus execute for the folder. The workstation files
        // instead get the mode a freshly made file gets, which is the user's umask.
        if (engineUnderTest() != Engine::SQLite)
            QSKIP("the embedded database only");
        const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner;
        const QFile::Permissions ownerFolder = owner | QFile::ExeOwner;
        // Only the nine permission bits are kept, so other flags do not disturb the comparison.
        auto mode = [](const QString &path) {
            return QFileInfo(path).permissions()
                   & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup
                      | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
        };
        Program p;
        SignInDatabase db(false);
        p.start();
        p.signIn(db.serverName(), "Admin", "x");
        QVERIFY(Conn.isOpen());
        const QString file = Startup::EmbeddedFilePath();
        QCOMPARE(mode(file), owner);
        QCOMPARE(mode(QFileInfo(file).absolutePath()), ownerFolder);
        // The database file runs with a "-wal" file beside it, which must be private too.
        QVERIFY(QFileInfo::exists(file + "-wal"));
        QCOMPARE(mode(file + "-wal"), owner);
        {
            // A new file made here shows what the umask gives, and ServerFile must have the same
            // mode.
            QFile reference(Startup::ConfigFile("reference"));
            QVERIFY(reference.open(QIODevice::WriteOnly));
        }
        QCOMPARE(mode(Startup::ConfigFile(Startup::ServerFile)), mode(Startup::ConfigFile("reference")));

        // Left open to others by an earlier release: closed at the next start.
        Conn.close();
        // Read access for group and others is added by hand, and the next sign-in has to remove
        // it.
        QFile::setPermissions(file, owner | QFile::ReadGroup | QFile::ReadOther);
        QFile::setPermissions(QFileInfo(file).absolutePath(), ownerFolder | QFile::ReadOther | QFile::ExeOther);
        p.boxes.clear();
        p.signIn(db.serverName(), "Admin", "x");
        QVERIFY(Conn.isOpen());
        QCOMPARE(mode(file), owner);
        QCOMPARE(mode(QFileInfo(file).absolutePath()), ownerFolder);
        // The database already exists at the second sign-in, so the question count stays at 1.
        QCOMPARE(p.passwordQuestions, 1);
    }

    void theShortcutCreatesANewEmbeddedDatabase()
    {
        if (engineUnderTest() != Engine::SQLite)
            QSKIP("the embedded database only");
        Program p;
        SignInDatabase db(false);
        p.start();
        // On an unmade embedded database, the shortcut asks once, makes it, and fills its
        // settings, such as row 5 of Info.
        QTest::mouseClick(p.login()->Image4, Qt::LeftButton);
        QCOMPARE(p.passwordQuestions, 1);
        QVERIFY(Conn.isOpen());
        QCOMPARE(ReadAdminPW(), QStringLiteral("admin"));
        QCOMPARE(LookupValue("Info", "Valu1", "NBR=?", {5}).toText(), QStringLiteral("1"));
    }

    void anUnpreparedServerDatabasePointsToSetup()
    {
        if (engineUnderTest() != Engine::PostgreSQL)
            QSKIP("a server database only");
        Program p;
        SignInDatabase db(false);
        Conn.close();
        p.start();
        p.signIn(db.serverName(), "Admin", "x");
        QCOMPARE(p.boxes.count(), 1);
        QCOMPARE(p.boxes.last().title, QStringLiteral("Login"));
        // The message names the setup command followed by the server as typed.
        QVERIFY2(p.boxes.last().text.contains(QStringLiteral("tabrel-setup ") + db.serverName()),
                 qPrintable(p.boxes.last().text));
        QCOMPARE(p.passwordQuestions, 0);
        QVERIFY(!Conn.isOpen());
        QCOMPARE(fileBytes("DServr.sys"), QByteArray("TESTPC\r\n"));
    }

    void theClientLoginConnectsAsSa()
    {
        Program p;
        SignInDatabase db;
        addUser(1, "Maria", "m");
        QString server = db.serverName();
        QTemporaryDir dir;
        const QByteArray previousPassFile = qgetenv("PGPASSFILE");
        // When the server cannot make the role, the test checks the refusal instead of the
        // sign-in.
        bool saCanSignIn = true;
        if (engineUnderTest() == Engine::PostgreSQL) {
            // The role "sa" with a password that only the password file of
            // the operating-system user knows, reached over TCP. A test
            // server that lets us make no roles shows the refusal instead.
            const QString password = QStringLiteral("pw%1").arg(QRandomGenerator::global()->generate(), 0, 16);
            try {
                if (CountRows("pg_catalog.pg_roles", "rolname=?", {"sa"}) == 0)
                    Conn.exec("CREATE ROLE sa LOGIN");
                // The role gets a password and enough grants to read and write the test schema.
                Conn.exec(QStringLiteral("ALTER ROLE sa LOGIN PASSWORD '%1'").arg(password));
                Conn.exec(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO sa").arg(db.schema()));
                Conn.exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %1 TO sa")
                              .arg(db.schema()));
            } catch (const DbError &e) {
                qInfo("no role sa on the test server (%s): checking the refusal", qPrintable(e.message()));
                saCanSignIn = false;
            }
            const ServerAddress a = serverAddress();
            const QString passFile = dir.filePath("pgpass");
            QFile f(passFile);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A line in the libpq password file form host:port:database:user:password, restricted
            // to the owner below, since libpq ignores a password file others can read.
            f.write(QStringLiteral("127.0.0.1:%1:%2:sa:%3\n").arg(a.port).arg(a.database, password).toUtf8());
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            qputenv("PGPASSFILE", passFile.toLocal8Bit());
            // The server is reached over TCP at the loopback address, where the password file
            // applies.
            server = QStringLiteral("127.0.0.1:%1").arg(a.port);
        }
        Conn.close();
        p.start();
        QTest::mouseClick(p.login()->Label10, Qt::LeftButton);
        QCOMPARE(p.login()->Label10->text(), QStringLiteral("Client"));
        p.signIn(server, "Maria", "m");
        // The earlier PGPASSFILE is put back right after the sign-in, so later tests run as
        // before.
        if (previousPassFile.isNull())
            qunsetenv("PGPASSFILE");
        else
            qputenv("PGPASSFILE", previousPassFile);
        QVERIFY(!IsServerLogin);
        if (!saCanSignIn) {
            QCOMPARE(p.boxes.count(), 1);
            QCOMPARE(p.boxes.last().title, QStringLiteral("Login"));
            QVERIFY2(p.boxes.last().text.contains(QStringLiteral("\"sa\"")), qPrintable(p.boxes.last().text));
            QVERIFY(!Conn.isOpen());
            QCOMPARE(CurUID, 0);
            return;
        }
        QCOMPARE(p.boxes.count(), 0);
        QCOMPARE(CurUID, 1);
        if (engineUnderTest() == Engine::PostgreSQL) {
            // The session's database user proves the client login connected as "sa".
            RecordSet rs = Conn.query("SELECT current_user");
            QVERIFY(rs.next());
            QCOMPARE(rs.value(0).toText(), QStringLiteral("sa"));
        }
    }

    // ---------------------------------------------------- the small dialog --

    void theFirstPasswordIsTypedTwice()
    {
        // OK stays disabled until both boxes hold the same text, and Return with a mismatch keeps
        // the dialog open. Adding the missing "!" enables OK, and Return accepts.
        FirstAdminPasswordDialog d;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QVERIFY(!d.cmdOK->isEnabled());
        QTest::keyClicks(d.txtPW1, "Brew!");
        QTest::keyClick(d.txtPW1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), d.txtPW2);
        QTest::keyClicks(d.txtPW2, "Brew");
        QVERIFY(!d.cmdOK->isEnabled());
        QCOMPARE(d.lblHint->text(), QStringLiteral("The two passwords differ."));
        QTest::keyClick(d.txtPW2, Qt::Key_Return);
        QVERIFY(d.isVisible());
        QTest::keyClicks(d.txtPW2, "!");
        QVERIFY(d.cmdOK->isEnabled());
        QTest::keyClick(d.txtPW2, Qt::Key_Return);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.password(), QStringLiteral("Brew!"));
        QCOMPARE(d.txtPW1->echoMode(), QLineEdit::Password);
        QCOMPARE(d.txtPW2->echoMode(), QLineEdit::Password);
    }

    // Blanks alone are no administrator password: the gate compares without
    // the blanks around, so they would open it to anybody.
    void theFirstPasswordIsNotBlanks()
    {
        // Blanks alone are refused in both boxes and never reach the preparer. Adding "x" makes
        // each box "   x", which is passed on with its blanks.
        QStringList tried;
        FirstAdminPasswordDialog d;
        d.setPreparer([&](const QString &password) { tried << password; });
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QTest::keyClicks(d.txtPW1, "   ");
        QCOMPARE(d.lblHint->text(), QStringLiteral("The administrator password must not be empty."));
        QTest::keyClick(d.txtPW1, Qt::Key_Return);
        QTest::keyClicks(d.txtPW2, "   ");
        QVERIFY(!d.cmdOK->isEnabled());
        QCOMPARE(d.lblHint->text(), QStringLiteral("The administrator password must not be empty."));
        QTest::keyClick(d.txtPW2, Qt::Key_Return);
        QVERIFY(d.isVisible());
        QVERIFY(!d.made());
        QVERIFY(tried.isEmpty());
        // Blanks around a password are fine.
        QTest::keyClicks(d.txtPW1, "x");
        QTest::keyClicks(d.txtPW2, "x");
        QVERIFY(d.cmdOK->isEnabled());
        QTest::keyClick(d.txtPW2, Qt::Key_Return);
        QCOMPARE(tried, QStringList{"   x"});
        QVERIFY(d.made());
    }

    // Making the database fails (a full disk, a folder that cannot be
    // written): the dialog closes with nothing made, and the caller hears
    // why. Cancelled, it makes nothing.
    void theDialogHandsOnAFailure()
    {
        // The preparer throws, so the dialog rejects and keeps the exception for the caller to
        // rethrow. A second dialog, cancelled before its second box, never calls its preparer, so
        // the list keeps its one entry.
        QStringList tried;
        FirstAdminPasswordDialog d;
        d.setPreparer([&](const QString &password) {
            tried << password;
            throw DbError("database or disk is full");
        });
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QTest::keyClicks(d.txtPW1, "Brew!");
        QTest::keyClick(d.txtPW1, Qt::Key_Return);
        QTest::keyClicks(d.txtPW2, "Brew!");
        QTest::keyClick(d.txtPW2, Qt::Key_Return);
        QCOMPARE(tried, QStringList{"Brew!"});
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(!d.isVisible());
        QVERIFY(!d.made());
        QVERIFY(d.failure());
        // The rethrown error must carry the preparer's message unchanged.
        try {
            std::rethrow_exception(d.failure());
        } catch (const DbError &e) {
            QCOMPARE(e.message(), QStringLiteral("database or disk is full"));
        }

        FirstAdminPasswordDialog cancelled;
        cancelled.setPreparer([&](const QString &password) { tried << password; });
        cancelled.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cancelled));
        QTest::keyClicks(cancelled.txtPW1, "Brew!");
        QTest::mouseClick(cancelled.cmdCancel, Qt::LeftButton);
        QCOMPARE(cancelled.result(), int(QDialog::Rejected));
        QVERIFY(!cancelled.made());
        QVERIFY(!cancelled.failure());
        QCOMPARE(tried.size(), 1);
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"

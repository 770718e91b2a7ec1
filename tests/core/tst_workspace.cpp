// The workspace of the main window as a user meets it, on both engines:
// maximised children stay maximised whatever opens or closes around them,
// other children keep their size and place, Enter on a focused button presses
// it, and a window of its own stands inside the workspace.
#include "ProgramFixture.h"
#include "frmAdmin.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace TestSupport;
using namespace ProgramFixture;

namespace {

QMdiSubWindow *frameOf(QWidget *w)
{
    return w ? qobject_cast<QMdiSubWindow *>(w->parentWidget()) : nullptr;
}

// The workspace in screen coordinates.
QRect workspace(const frmMD *md)
{
    return QRect(md->mdiArea->mapToGlobal(QPoint(0, 0)), md->mdiArea->size());
}

// Opens the administration window from the menu and passes its gate.
QWidget *openAdministration(Program &p)
{
    p.md->mnuAdmin->trigger();
    QWidget *admin = shownWindow("frmAdmin");
    if (!admin)
        return nullptr;
    WindowDriver gate(admin);
    gate.type("Text1", FreshDatabase::AdminPassword);
    gate.enter("Text1");
    return admin;
}

// Ann (user 1, password "a", every right) signs in; returns once the
// launcher shows.
void signInAnn(Program &p, SignInDatabase &db)
{
    startSignedIn(p, db, {"2,Acc1", "2,SV", "2,Edt", "6,SV", "6,Edt", "6,Dlt", "6,Rpt"});
}

// Ann signs in and opens the password change window from the menu.
QWidget *openPasswordWindow(Program &p, SignInDatabase &db)
{
    signInAnn(p, db);
    p.md->mnuUserLogin->trigger();
    return shownWindow("frmChangePW");
}

const QList<Qt::Key> pressKeys{Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space};

} // namespace

class TestWorkspace : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        REQUIRE_ENGINE();
        requireUsableFont();
        UseQuickPasswordHashing(true);
    }

    // The launcher stays maximised when the administration window opens over
    // it and closes again; a child that is not maximised keeps its frame.
    void theLauncherStaysMaximised()
    {
        Program p;
        SignInDatabase db;
        signInAnn(p, db);
        QMdiSubWindow *launcher = frameOf(p.launcher());
        QVERIFY(launcher->isMaximized());

        auto *plain = new QWidget;
        plain->setWindowTitle("Plain");
        plain->setAttribute(Qt::WA_DeleteOnClose);
        plain->resize(260, 140);
        WindowHost::showChild(plain);
        QMdiSubWindow *plainFrame = frameOf(plain);
        plainFrame->move(40, 30);
        const QRect plainPlace = plainFrame->geometry();
        QVERIFY(launcher->isMaximized()); // a normal window opening over it

        QPointer<QWidget> admin = openAdministration(p);
        QVERIFY(admin);
        QVERIFY(frameOf(admin)->isMaximized());
        WindowDriver a(admin);
        QVERIFY(a.c("SST")->isVisible());
        a.click("Command2"); // "E&xit"
        QTRY_VERIFY(admin.isNull());

        QVERIFY(launcher->isMaximized());
        QCOMPARE(launcher->geometry(), p.md->mdiArea->viewport()->rect());
        QVERIFY(!plainFrame->isMaximized());
        QCOMPARE(plainFrame->geometry(), plainPlace);

        // Back to the launcher from the window list: still maximised.
        WindowHost::showChild(p.launcher());
        QVERIFY(launcher->isMaximized());
        QCOMPARE(plainFrame->geometry(), plainPlace);
    }

    // After the administrator shortcut's window closes, the login window is
    // maximised with its panel in reach: the user signs in from it.
    void theLoginWindowStaysMaximised()
    {
        Program p;
        SignInDatabase db;
        addUser(1, "Ann", "a");
        Conn.close();
        p.start();
        frmLogin *login = p.login();
        p.administratorShortcut(db.serverName());
        QPointer<QWidget> admin = shownWindow("frmAdmin");
        QVERIFY(admin);
        // Enter on the focused "E&xit" closes it.
        WindowDriver(admin).focus("Command2");
        QVERIFY(pressFocusedButton(Qt::Key_Return));
        QTRY_VERIFY(admin.isNull());

        QVERIFY(frameOf(login)->isMaximized());
        const QRect panel(login->Frame1->mapTo(p.md->mdiArea->viewport(), QPoint(0, 0)), login->Frame1->size());
        QVERIFY2(p.md->mdiArea->viewport()->rect().contains(panel),
                 qPrintable(QStringLiteral("panel at %1,%2 %3x%4")
                                .arg(panel.x()).arg(panel.y()).arg(panel.width()).arg(panel.height())));
        p.signIn(db.serverName(), "Ann", "a");
        QTRY_VERIFY(p.launcher());
        QVERIFY(frameOf(p.launcher())->isMaximized());
    }

    // Enter, the keypad's Enter and Space on the focused "&Save" of the users
    // page save the user.
    void enterSavesAUser_data()
    {
        QTest::addColumn<int>("key");
        for (Qt::Key k : pressKeys)
            QTest::newRow(qPrintable(QKeySequence(k).toString())) << int(k);
    }
    void enterSavesAUser()
    {
        QFETCH(int, key);
        Program p;
        SignInDatabase db;
        signInAnn(p, db);
        QWidget *admin = openAdministration(p);
        QVERIFY(admin);
        WindowDriver a(admin);
        a.type("Text3", "Zara");
        a.type("Text6", "z");
        a.enter("Text6"); // moves on to "&Save"
        QCOMPARE(QApplication::focusWidget(), a.c("Command3"));
        QVERIFY(pressFocusedButton(Qt::Key(key)));
        QCOMPARE(CountRows("USR", "Name=?", {"Zara"}), 1);
        QCOMPARE(p.boxes.count(), 0);
    }

    // The same keys on the focused "Save" of the password change window
    // change the password.
    void enterChangesThePassword_data() { enterSavesAUser_data(); }
    void enterChangesThePassword()
    {
        QFETCH(int, key);
        Program p;
        SignInDatabase db;
        QPointer<QWidget> w = openPasswordWindow(p, db);
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        WindowDriver d(w);
        d.type("Text3", "a");
        d.type("Text1", "b");
        d.type("Text2", "b");
        d.key("Text2", Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), d.c("Command1"));
        QVERIFY(pressFocusedButton(Qt::Key(key)));
        QCOMPARE(p.boxes.last().text, QStringLiteral("Password changed successfully."));
        QCOMPARE(CurUserPW, QStringLiteral("b"));
        QVERIFY(VerifyPassword("b", LookupValue("USR", "PW", "UID=?", {1}).toText()));
        delete w.data();
    }

    // The password change window opens with its frame inside the workspace,
    // clear of the menu bar and the toolbar, its left edge a third of the
    // free width from the screen's left.
    void thePasswordWindowStandsInsideTheWorkspace()
    {
        Program p;
        SignInDatabase db;
        QPointer<QWidget> w = openPasswordWindow(p, db);
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QRect frame = w->frameGeometry();
        QVERIFY2(workspace(p.md).contains(frame),
                 qPrintable(QStringLiteral("frame %1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width())
                                .arg(frame.height())));
        const QRect screen = w->screen()->geometry();
        QCOMPARE(frame.x(), screen.x() + (screen.width() - frame.width()) / 3);
        delete w.data();
    }
};

QTEST_MAIN(TestWorkspace)
#include "tst_workspace.moc"

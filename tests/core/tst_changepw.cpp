// The password change window on both engines: the checks, the change itself
// and the cases where no row may change.

#include "AdminWindows.h"
#include "Module1.h"
#include "Passwords.h"
#include "TestSupport.h"
#include "frmChangePW.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QtTest>
#include <memory>

using namespace TestSupport;

namespace {

// Reads the hash straight from the table, so a check sees what the change wrote and not what the
// window keeps in CurUserPW.
QString storedPW(int uid)
{
    return LookupValue("USR", "PW", "UID=?", {uid}).toText();
}

// Ali (user 1, password "old") signs in, as the login window leaves it.
void signInAli()
{
    Conn.exec("INSERT INTO USR (UID, Name, Details, Login, PW) VALUES (?,?,?,?,?)",
              {1, "Ali", "ABC", "00", HashPassword("old")});
    // Sara, user 2, gets the same password, so a change that reached the wrong UID or more than
    // one row shows up as a changed hash for user 2.
    Conn.exec("INSERT INTO USR (UID, Name, Details, Login, PW) VALUES (?,?,?,?,?)",
              {2, "Sara", "ABC", "00", HashPassword("old")});
    // These three globals are what the window works from; the refused rows show the typed old
    // password is compared with CurUserPW exactly, letter case and blanks counting.
    CurUID = 1;
    CurUserName = "Ali";
    CurUserPW = "old"; // as typed at sign-in, trimmed
}

// The password change window, shown and active.
class ChangePW : public WindowDriver {
public:
    // The driver owns the window through m_window, and w, the pointer WindowDriver works through,
    // is set before show() so the window can be shown and found.
    ChangePW() : m_window(std::make_unique<frmChangePW>())
    {
        w = m_window.get();
        show();
    }
    // Types the three boxes (old, new, confirmation) and presses "Save".
    void change(const QString &old, const QString &fresh, const QString &confirm)
    {
        // Text3 takes the old password, Text1 the new one and Text2 the confirmation; Command1 is
        // the save button.
        type("Text3", old);
        type("Text1", fresh);
        type("Text2", confirm);
        click("Command1");
    }

private:
    // Destroyed with the driver, so each test's window lives only as long as its ChangePW object.
    std::unique_ptr<frmChangePW> m_window;
};

} // namespace

class TestChangePW : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        REQUIRE_ENGINE();
        requireUsableFont();
    }
    // Clears the signed-in user before every test so no sign-in carries over; tests that need a
    // user call signInAli or set the globals themselves.
    void init()
    {
        CurUID = 0;
        CurUserName.clear();
        CurUserPW.clear();
    }

    // Each row must be refused with one critical box; focus names the box that holds the cursor
    // afterwards, Text3 for a wrong old password and Text2 for a confirmation that differs.
    void refused_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QString wrongOld = "Previous Password Invalid. Retype it again please.";
        const QString differs = "New password did not confirme. Correct it please.";
        // "Old", "old " and "" all differ from CurUserPW "old", though the stored hash itself
        // would accept "Old" and "old ".
        QTest::newRow("old in other case") << "Old" << "n" << "n" << wrongOld << "Text3";
        QTest::newRow("old with a blank") << "old " << "n" << "n" << wrongOld << "Text3";
        QTest::newRow("old empty") << "" << "n" << "n" << wrongOld << "Text3";
        // The confirmation is compared exactly too: "New" and "new " both differ from "new".
        QTest::newRow("confirmation differs") << "old" << "new" << "New" << differs << "Text2";
        QTest::newRow("confirmation with a blank") << "old" << "new" << "new " << differs << "Text2";
    }
    void refused()
    {
        QFETCH(QString, old);
        QFETCH(QString, fresh);
        QFETCH(QString, confirm);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        // Each data row gets its own fresh database, so no row sees another's changes.
        FreshDatabase db;
        signInAli();
        const QString before = storedPW(1);
        // Records every message box the window raises, with its text, title and icon, which the
        // checks below read back.
        ScriptedMessageBoxes boxes;
        ChangePW pw;
        pw.change(old, fresh, confirm);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, message);
        QCOMPARE(boxes.last().title, QStringLiteral("Password"));
        QCOMPARE(boxes.last().icon, Msg::Icon::Critical);
        QCOMPARE(QApplication::focusWidget(), pw.c(focus));
        // A refusal changes neither the stored hash nor the remembered password.
        QCOMPARE(storedPW(1), before);
        QCOMPARE(CurUserPW, QStringLiteral("old"));
    }

    void changeTwice()
    {
        FreshDatabase db;
        signInAli();
        // Kept to prove the change touches Ali's row alone.
        const QString sara = storedPW(2);
        ScriptedMessageBoxes boxes;
        ChangePW pw;
        // The label shows the name taken from CurUserName.
        QCOMPARE(pw.text("Label6"), QStringLiteral("Ali"));
        pw.change("old", "First 1", "First 1");
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, QStringLiteral("Password changed successfully."));
        QCOMPARE(boxes.last().title, QStringLiteral("Password"));
        QCOMPARE(boxes.last().icon, Msg::Icon::Information);
        // The new password is stored only as a hash, and "first 1" verifying against it shows the
        // hash ignores letter case.
        QVERIFY(!storedPW(1).contains("First"));
        QVERIFY(VerifyPassword("first 1", storedPW(1)));
        // CurUserPW follows the change, so the next change in this same window needs "First 1" as
        // its old password.
        QCOMPARE(CurUserPW, QStringLiteral("First 1"));
        QCOMPARE(pw.text("Text1"), QStringLiteral("First 1")); // the boxes keep what was typed
        QCOMPARE(storedPW(2), sara);

        // The second change needs the first new password as its old one.
        pw.change("old", "", "");
        // "old" no longer equals CurUserPW, so this change is refused.
        QCOMPARE(boxes.last().text, QStringLiteral("Previous Password Invalid. Retype it again please."));
        // With the right old password, an empty new password and its empty confirmation are
        // accepted.
        pw.change("First 1", "", "");
        QCOMPARE(boxes.last().text, QStringLiteral("Password changed successfully."));
        QVERIFY(VerifyPassword("", storedPW(1))); // the empty password is a password too
        // CurUserPW becomes the empty string, exactly as typed.
        QCOMPARE(CurUserPW, QString());
    }

    // Two ways the update finds no row: nobody signed in, so CurUID is 0 and neither USR row has
    // that UID, or Ali's hash was changed at another workstation after sign-in.
    void noRowChanged_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("nobody signed in") << false;
        QTest::newRow("changed at another workstation") << true;
    }
    void noRowChanged()
    {
        QFETCH(bool, signedIn);
        FreshDatabase db;
        signInAli();
        if (signedIn) {
            // A second connection to the same database stands for the other workstation; it
            // rewrites Ali's hash and is closed before the window opens.
            Connection other;
            db.openSecond(other);
            other.exec("UPDATE USR SET PW=? WHERE UID=?", {HashPassword("elsewhere"), 1});
            other.close();
        } else {
            CurUID = 0;
            CurUserName.clear();
            CurUserPW.clear();
        }
        const QString kept = CurUserPW;
        const QString ali = storedPW(1);
        ScriptedMessageBoxes boxes;
        ChangePW pw;
        // In both cases the typed old password equals CurUserPW and the confirmation matches, so
        // only the update itself can turn the change down.
        pw.change(signedIn ? "old" : "", "mine", "mine");
        QCOMPARE(boxes.count(), 1);
        QVERIFY(boxes.last().text != QStringLiteral("Password changed successfully."));
        QCOMPARE(boxes.last().title, QStringLiteral("Password"));
        QCOMPARE(boxes.last().icon, Msg::Icon::Critical);
        // The refusal leaves the remembered password, Ali's hash and the row count as they were,
        // and Sara's row did not take the new password instead.
        QCOMPARE(CurUserPW, kept);
        QCOMPARE(storedPW(1), ali);
        QCOMPARE(CountRows("USR", "1=1"), 2);
        QVERIFY(!VerifyPassword("mine", storedPW(2)));
    }

    // A hash that an earlier release made of the password as typed.
    void aPasswordHashedByAnEarlierRelease()
    {
        FreshDatabase db;
        signInAli();
        // Ali's row now holds a hash in the earlier form; the window must still accept the old
        // password against it.
        Conn.exec("UPDATE USR SET PW=? WHERE UID=?", {earlierReleaseHash("Old Pw"), 1});
        CurUserPW = "Old Pw";
        ScriptedMessageBoxes boxes;
        ChangePW pw;
        pw.change("Old Pw", "Fresh", "Fresh");
        QCOMPARE(boxes.last().text, QStringLiteral("Password changed successfully."));
        // The new hash is in the current form: a leading blank and other letter case still verify.
        QVERIFY(VerifyPassword(" FRESH", storedPW(1)));
    }

    // A user's name longer than the screen is wide: the window stays on the
    // screen, the name shows whole or as its beginning ending in "…", and
    // the password of that user changes all the same.
    void aLongUserName()
    {
        FreshDatabase db;
        ScriptedMessageBoxes boxes;
        const QString name = QStringLiteral("Muhammad Abdullah ibn Rashid al-Farouqi of the Northern Quarter, "
                                            "Head Cashier of the Evening Shift and Keeper of the Kitchen Keys");
        Conn.exec("INSERT INTO USR (UID, Name, Details, Login, PW) VALUES (?,?,?,?,?)",
                  {3, name, "ABC", "00", HashPassword("old")});
        CurUID = 3;
        CurUserName = name;
        CurUserPW = "old";
        ChangePW pw;
        QCOMPARE(pw.text("Label6"), name);
        QCOMPARE(cutName(pw, "Label6"), QString());
        // availableGeometry leaves out the parts of the screen taken by panels, so the whole
        // frame, title bar included, must fit inside it.
        const QRect screen = pw.w->screen()->availableGeometry();
        QVERIFY2(screen.contains(pw.w->frameGeometry()),
                 qPrintable(QStringLiteral("%1 wide on a screen of %2").arg(pw.w->frameGeometry().width()).arg(screen.width())));

        // UID 3 shows the change goes by CurUID and reaches that user's row.
        pw.change("old", "new", "new");
        QCOMPARE(boxes.last().text, QStringLiteral("Password changed successfully."));
        QVERIFY(VerifyPassword("new", storedPW(3)));
    }

    // No database is needed: only the line edit's own focus handling is checked.
    void focusSelectsTheWholeText()
    {
        ChangePW pw;
        auto *old = pw.c<QLineEdit>("Text3");
        QTest::keyClicks(old, "abc");
        // After typing and moving the focus away nothing is selected, so any selection seen below
        // comes from regaining the focus.
        pw.c("Text1")->setFocus();
        QVERIFY(!old->hasSelectedText());
        // Gaining the focus otherwise than by Tab (which selects by itself).
        old->setFocus(Qt::OtherFocusReason);
        // All three typed characters are selected.
        QCOMPARE(old->selectionLength(), 3);
    }

    void openedOnItsOwnAndFreedOnClose()
    {
        FreshDatabase db;
        signInAli();
        ScriptedMessageBoxes boxes;
        // The window is built by ShowChangePWWindow itself and looked up by its class name.
        ShowChangePWWindow();
        // QPointer turns null when the window is deleted, which is how the test sees it freed on
        // close.
        QPointer<QWidget> first = shownWindow("frmChangePW");
        QVERIFY(first);
        QCOMPARE(first->windowTitle(), QStringLiteral("Change Password"));
        QVERIFY(!first->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!first->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        WindowDriver d(first);
        QCOMPARE(d.text("Label6"), QStringLiteral("Ali"));
        // A third of the free width from the left.
        const QRect screen = first->screen()->geometry();
        // Example: on a screen 1920 wide at x 0 with a frame 420 wide, the left edge is 0 + (1920
        // - 420) / 3 = 500; the full screen geometry is used here, not the available one.
        QCOMPARE(first->frameGeometry().x(), screen.x() + (screen.width() - first->frameGeometry().width()) / 3);

        d.type("Text3", "typed");
        ShowChangePWWindow(); // open already: brought to the front unchanged
        QCOMPARE(shownWindow("frmChangePW"), first.data());
        // The typed text survives, so no second window was built.
        QCOMPARE(d.text("Text3"), QStringLiteral("typed"));

        // Command2 closes the window; QTRY_VERIFY keeps processing events until it is gone, since
        // the deletion may come after the click returns.
        d.click("Command2");
        QTRY_VERIFY(first.isNull());
        // Changing the name only between windows shows the label is filled when a window is built.
        CurUserName = "Sara";
        ShowChangePWWindow(); // anew: the name is read again
        QPointer<QWidget> second = shownWindow("frmChangePW");
        QVERIFY(second);
        WindowDriver again(second);
        QCOMPARE(again.text("Label6"), QStringLiteral("Sara"));
        QCOMPARE(again.text("Text3"), QString());
        // This window was not closed through its button, so the test deletes it.
        delete second;
    }
};

// Builds the QApplication the widgets need and runs every private slot as a test.
QTEST_MAIN(TestChangePW)
#include "tst_changepw.moc"

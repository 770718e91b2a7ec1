// The administration window on both engines, driven as the administrator
// drives it: the gate, the users page, the administrator password and the
// user rights page.

#include "AdminWindows.h"
#include "EncodeModule.h"
#include "FirstAdminPasswordDialog.h"
#include "ProgramFixture.h"
#include "ModUserRight.h"
#include "Module1.h"
#include "Passwords.h"
#include "TestSupport.h"
#include "UserAccounts.h"
#include "WindowHost.h"
#include "frmAdmin.h"
#include "frmDataClear.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QTabWidget>
#include <QtTest>
#include <QThread>
#include <atomic>
#include <cstring>
#include <thread>
#include <memory>

using namespace TestSupport;

using Matrix = QList<QList<int>>; // eight rows of five flags in the page's order
Q_DECLARE_METATYPE(Matrix)

namespace {

// The page's columns (ChkS, ChkD, ChkR, ChkE, ChkA) and what they store.
const char *const Arrays[] = {"ChkS", "ChkD", "ChkR", "ChkE", "ChkA"};
const char *const Columns = "SV, Dlt, Rpt, Edt, Acc1";

void addUser(int uid, const QString &name, const QString &password)
{
    Conn.exec("INSERT INTO USR (UID, Name, Details, Login, PW) VALUES (?,?,?,?,?)",
              {uid, name, "d", "l", HashPassword(password)});
}

// Rights rows in the page's column order, one per Sect given.
void addRights(int uid, const QList<int> &sects, const Matrix &flags)
{
    for (int k = 0; k < sects.size(); ++k) {
        const QList<int> &f = flags[k];
        Conn.exec("INSERT INTO UsrRight (UID, Sect, SV, Dlt, Rpt, Edt, Acc1) VALUES (?,?,?,?,?,?,?)",
                  {uid, sects[k], f[0], f[1], f[2], f[3], f[4]});
    }
}

Matrix storedRights(int uid)
{
    Matrix m;
    RecordSet rs = Conn.query(QStringLiteral("SELECT %1 FROM UsrRight WHERE UID=? ORDER BY Sect").arg(Columns), {uid});
    while (rs.next()) {
        QList<int> row;
        for (int c = 0; c < 5; ++c)
            row << int(rs.value(c).toInt());
        m << row;
    }
    return m;
}

Matrix zeros(int rows = 8)
{
    return Matrix(rows, QList<int>(5, 0));
}

// A pattern that tells every row and column apart.
Matrix pattern(int shift)
{
    Matrix m;
    for (int k = 0; k < 8; ++k) {
        QList<int> row;
        for (int c = 0; c < 5; ++c)
            row << ((k + c + shift) % 3 == 0 ? 1 : 0);
        m << row;
    }
    return m;
}

// Ali (1, password "a") and Bob (2, password "secret", with rights).
void addAliAndBob()
{
    addUser(1, "Ali", "a");
    addUser(2, "Bob", "secret");
    addRights(2, {1, 2, 3, 4, 5, 6, 7, 8}, pattern(0));
}

// A write that another workstation makes and commits.
void elsewhere(const FreshDatabase &db, const QString &sql, const Params &params)
{
    Connection other;
    db.openSecond(other);
    other.exec(sql, params);
    other.close();
}

QString storedPW(int uid)
{
    return LookupValue("USR", "PW", "UID=?", {uid}).toText();
}

// A box of the rights page by its column (ChkS .. ChkA) and row (0: the
// column's master box; 1 to 8: the sections).
QString right(int column, int row)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(Arrays[column])).arg(row);
}

// One administration window, shown and active.
class Admin : public WindowDriver {
public:
    Admin() : m_window(std::make_unique<frmAdmin>())
    {
        w = m_window.get();
        show();
    }
    QTabWidget *tabs() const { return c<QTabWidget>("SST"); }
    ComboBox *combo() const { return c<ComboBox>("Combo1"); }

    void passGate(const QString &password = "admin")
    {
        type("Text1", password);
        enter("Text1");
    }
    void chooseUserRow(int row) { dblClickRow("GRD", row, 2); }
    // The ticks of rows 1..8 in the page's column order.
    Matrix shown() const
    {
        Matrix m;
        for (int k = 1; k <= 8; ++k) {
            QList<int> row;
            for (int c = 0; c < 5; ++c)
                row << (checked(right(c, k)) ? 1 : 0);
            m << row;
        }
        return m;
    }

private:
    std::unique_ptr<frmAdmin> m_window;
};

} // namespace

class TestAdmin : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        REQUIRE_ENGINE();
        requireUsableFont();
    }
    void init()
    {
        CurRights = UserRightsTable();
        CurUID = 0;
        CurUserName.clear();
        CurUserPW.clear();
        AdminPW.clear();
    }

    void gate_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<bool>("opens");
        QTest::newRow("right, by Enter") << "admin" << true << true;
        QTest::newRow("blanks around, by OK") << "  admin " << false << true;
        QTest::newRow("other letter case") << "Admin" << true << false;
        QTest::newRow("empty") << "" << false << false;
    }
    void gate()
    {
        QFETCH(QString, typed);
        QFETCH(bool, byEnter);
        QFETCH(bool, opens);
        FreshDatabase db;
        ScriptedMessageBoxes boxes;
        Admin a;
        QCOMPARE(a.w->windowTitle(), QStringLiteral("Administrator"));
        QVERIFY(!a.tabs()->isVisible());
        QCOMPARE(AdminPW, QStringLiteral("admin")); // read again when the window loads

        a.type("Text1", typed);
        if (byEnter)
            a.enter("Text1");
        else
            a.click("Command1");

        QCOMPARE(a.tabs()->isVisible(), opens);
        if (opens) {
            QCOMPARE(boxes.count(), 0);
            QCOMPARE(a.tabs()->currentIndex(), 0);
            QCOMPARE(a.tabs()->tabText(0), QStringLiteral("Users"));
            QCOMPARE(a.text("Text1"), typed); // the gate stays as it is
        } else {
            QCOMPARE(boxes.count(), 1);
            QCOMPARE(boxes.last().text, QStringLiteral("Password Invalid. Can not login"));
            QCOMPARE(boxes.last().title, QStringLiteral("Login"));
            QCOMPARE(boxes.last().icon, Msg::Icon::Critical);
            QCOMPARE(boxes.last().buttons, Msg::Buttons::OK);
            QCOMPARE(QApplication::focusWidget(), a.c("Text1"));
        }
    }

    void saveWithoutNameWritesNothing()
    {
        FreshDatabase db;
        addUser(1, "Ali", "x");
        addUser(4, "Sara", "y");
        ScriptedMessageBoxes boxes;
        Admin a;
        a.passGate();
        QCOMPARE(a.text("Text2"), QStringLiteral("5"));
        a.c<QLineEdit>("Text2")->clear(); // no number proposed: the save proposes one
        a.type("Text3", "   ");
        a.type("Text6", "pw");
        a.click("Command3");

        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, QStringLiteral("Enter User Name Please"));
        QCOMPARE(boxes.last().title, QStringLiteral("Name"));
        QCOMPARE(boxes.last().icon, Msg::Icon::Critical);
        QCOMPARE(QApplication::focusWidget(), a.c("Text3"));
        QCOMPARE(a.text("Text2"), QStringLiteral("5"));
        QCOMPARE(a.text("Text4"), QString()); // defaults come only with a name
        QCOMPARE(CountRows("USR", "1=1"), 2);
        QCOMPARE(CountRows("UsrRight", "1=1"), 0);
    }

    void newUserTakesDefaultsAndEightRightsRows()
    {
        FreshDatabase db;
        ScriptedMessageBoxes boxes;
        Admin a;
        a.passGate();
        QCOMPARE(a.text("Text2"), QStringLiteral("1"));
        // Enter moves from box to box, as far as "&Save".
        a.focus("Text2");
        a.enter("Text2");
        QCOMPARE(QApplication::focusWidget(), a.c("Text3"));
        a.type("Text3", "  Zara Khan ");
        for (const char *next : {"Text4", "Text5", "Text6"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), a.c(next));
        }
        a.type("Text6", "se cret ");
        a.enter("Text6");
        QCOMPARE(QApplication::focusWidget(), a.c("Command3"));
        a.click("Command3");

        QCOMPARE(boxes.count(), 0);
        QCOMPARE(a.text("Text4"), QStringLiteral("ABC"));
        QCOMPARE(a.text("Text5"), QStringLiteral("00"));
        RecordSet rs = Conn.query("SELECT Name, Details, Login, PW FROM USR WHERE UID=?", {1});
        QVERIFY(rs.next());
        QCOMPARE(rs.value(0).toText(), QStringLiteral("Zara Khan"));
        QCOMPARE(rs.value(1).toText(), QStringLiteral("ABC"));
        QCOMPARE(rs.value(2).toText(), QStringLiteral("00"));
        const QString pw = rs.value(3).toText();
        QVERIFY(!pw.contains("se cret"));
        QVERIFY(VerifyPassword("SE CRET", pw)); // any letter case, any blanks around
        QVERIFY(!VerifyPassword("secret", pw)); // a blank inside counts
        QCOMPARE(storedRights(1), zeros());

        // The list: four columns, never the password.
        QCOMPARE(a.gridRow("GRD", 0), (QStringList{"S.NO", "UID", "Name", "Details", "Login"}));
        QCOMPARE(a.gridRow("GRD", 1), (QStringList{"1", "1", "Zara Khan", "ABC", "00"}));

        // Saved again: the row exists, so no further rights rows.
        a.type("Text4", "Cashier");
        a.type("Text6", "");
        a.click("Command3");
        QCOMPARE(CountRows("USR", "1=1"), 1);
        QCOMPARE(CountRows("UsrRight", "UID=?", {1}), 8);
        QCOMPARE(LookupValue("USR", "Details", "UID=?", {1}).toText(), QStringLiteral("Cashier"));
        QCOMPARE(storedPW(1), pw); // the empty box kept the password

        // The new user appears on the rights page with eight unticked rows.
        a.choosePage("SST", 2);
        QCOMPARE(a.items("Combo1"), QStringList{"1      Zara Khan"});
        QCOMPARE(a.shown(), zeros());
    }

    void choosingUserNeverShowsPassword()
    {
        FreshDatabase db;
        addUser(1, "Ali", "first");
        addUser(2, "Sara", "second");
        ScriptedMessageBoxes boxes;
        Admin a;
        a.passGate();
        a.type("Text6", "leftover");
        a.chooseUserRow(2);
        QCOMPARE(a.text("Text2"), QStringLiteral("2"));
        QCOMPARE(a.text("Text3"), QStringLiteral("Sara"));
        QCOMPARE(a.text("Text4"), QStringLiteral("d"));
        QCOMPARE(a.text("Text5"), QStringLiteral("l"));
        QCOMPARE(a.text("Text6"), QString());

        // "Show Characters" shows only what is typed.
        a.click("Check33");
        auto *password = a.c<QLineEdit>("Text6");
        QCOMPARE(password->echoMode(), QLineEdit::Normal);
        QCOMPARE(password->displayText(), QString());
        const QString before = storedPW(2);
        a.click("Command3"); // empty box: the password stays
        QCOMPARE(storedPW(2), before);
        QVERIFY(VerifyPassword("second", storedPW(2)));

        a.type("Text6", "Third");
        QCOMPARE(password->displayText(), QStringLiteral("Third"));
        a.click("Check33");
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QVERIFY(password->displayText() != QStringLiteral("Third"));
        a.click("Command3");
        QVERIFY(VerifyPassword("Third", storedPW(2)));
        QVERIFY(!VerifyPassword("second", storedPW(2)));
        QVERIFY(VerifyPassword("first", storedPW(1)));
        QCOMPARE(boxes.count(), 0);
        for (int r = 0; r <= a.gridRows("GRD"); ++r)
            for (const QString &cell : a.gridRow("GRD", r))
                QVERIFY(!cell.startsWith("$argon2"));
    }

    // A long name and details: the list shows them whole in their cells (or
    // wrapped within the row), and the boxes show them from their first
    // letter when the user is chosen and after Save.
    void longNamesShownWhole()
    {
        FreshDatabase db;
        const QString name = QStringLiteral("Muhammad Abdul Rehman Khan Niazi");
        const QString details = QStringLiteral("Evening cashier at the counter beside the terrace, who also keeps the "
                                               "take-away window on Fridays");
        addUser(1, "Ali", "first");
        Conn.exec("INSERT INTO USR (UID, Name, Details, Login, PW) VALUES (?,?,?,?,?)",
                  {2, name, details, "mabdulrehmankhanniazi", HashPassword("second")});
        ScriptedMessageBoxes boxes;
        Admin a;
        a.passGate();
        QCOMPARE(a.gridRow("GRD", 2).mid(1), (QStringList{"2", name, details, "mabdulrehmankhanniazi"}));
        QCOMPARE(cutText(a, "GRD"), QString());

        a.chooseUserRow(2);
        const auto *box = a.c<QLineEdit>("Text4");
        QVERIFY(box->fontMetrics().horizontalAdvance(details) > box->width()); // it takes scrolling
        for (const char *b : {"Text3", "Text4", "Text5"})
            QCOMPARE(shownFrom(a, b), a.text(b));

        // Typed anew and saved: the focus has moved on, the box shows the
        // beginning of what was typed.
        a.type("Text4", details + " and Saturdays");
        a.click("Command3");
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(shownFrom(a, "Text4"), details + " and Saturdays");
        QCOMPARE(cutText(a, "GRD"), QString());
    }

    void deleteUser_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes") << true;
        QTest::newRow("No") << false;
    }
    void deleteUser()
    {
        QFETCH(bool, yes);
        FreshDatabase db;
        addUser(1, "Ali", "a");
        addUser(2, "Sara", "s");
        addRights(1, {1, 2, 3, 4, 5, 6, 7, 8}, pattern(0));
        addRights(2, {1, 2, 3, 4, 5, 6, 7, 8}, pattern(1));
        ScriptedMessageBoxes boxes;
        boxes.answerNext(yes ? Msg::Answer::Yes : Msg::Answer::No);
        Admin a;
        a.passGate();
        a.chooseUserRow(1);
        a.click("Command5");

        QCOMPARE(boxes.count(), 1);
        const Msg::Box q = boxes.last();
        QCOMPARE(q.text, QStringLiteral("Are you sure to delete this user?"));
        QCOMPARE(q.title, QStringLiteral("Mediral"));
        QCOMPARE(q.icon, Msg::Icon::Question);
        QCOMPARE(q.buttons, Msg::Buttons::YesNo);
        QCOMPARE(q.defaultButton, Msg::Answer::No);
        QCOMPARE(CountRows("USR", "UID=?", {1}), yes ? 0 : 1);
        QCOMPARE(CountRows("UsrRight", "UID=?", {1}), yes ? 0 : 8);
        QCOMPARE(storedRights(2), pattern(1));
        QCOMPARE(a.text("Text3"), QStringLiteral("Ali")); // the boxes keep the user
        // The list after a delete shows the same four columns.
        QCOMPARE(a.gridRow("GRD", 0), (QStringList{"S.NO", "UID", "Name", "Details", "Login"}));
        QCOMPARE(a.gridRows("GRD"), yes ? 1 : 2);
    }

    void deleteIsAllOrNothing()
    {
        FreshDatabase db;
        addUser(1, "Ali", "a");
        addRights(1, {1, 2, 3, 4, 5, 6, 7, 8}, pattern(0));
        ScriptedMessageBoxes boxes;
        boxes.answerNext(Msg::Answer::Yes);
        Admin a;
        a.passGate();
        a.chooseUserRow(1);
        Conn.exec("ALTER TABLE UsrRight RENAME TO UsrRightGone");
        a.click("Command5");
        Conn.exec("ALTER TABLE UsrRightGone RENAME TO UsrRight");

        QCOMPARE(boxes.count(), 2);
        QCOMPARE(boxes.last().icon, Msg::Icon::Critical);
        QCOMPARE(CountRows("USR", "UID=?", {1}), 1);
        QCOMPARE(storedRights(1), pattern(0));
    }

    // ---------------------------------------------- the user as read --

    // Bob (password "secret") is chosen, then deleted at another workstation
    // or here: the boxes still hold him, and Save stores him anew only with a
    // typed password; an empty box never makes one.
    void savingAUserThatIsGone_data()
    {
        QTest::addColumn<bool>("deletedHere");
        QTest::addColumn<QString>("typed");
        QTest::newRow("deleted elsewhere, box empty") << false << "";
        QTest::newRow("deleted elsewhere, password typed") << false << "n3w one";
        QTest::newRow("deleted here, box empty") << true << "";
        QTest::newRow("deleted here, password typed") << true << "n3w one";
    }
    void savingAUserThatIsGone()
    {
        QFETCH(bool, deletedHere);
        QFETCH(QString, typed);
        FreshDatabase db;
        addAliAndBob();
        ScriptedMessageBoxes boxes;
        Admin a;
        a.passGate();
        a.chooseUserRow(2);
        if (deletedHere) {
            boxes.answerNext(Msg::Answer::Yes);
            a.click("Command5");
            QCOMPARE(boxes.count(), 1); // the question alone
            boxes.clear();
        } else {
            elsewhere(db, "DELETE FROM USR WHERE UID=?", {2});
            elsewhere(db, "DELETE FROM UsrRight WHERE UID=?", {2});
        }
        QCOMPARE(a.text("Text3"), QStringLiteral("Bob"));
        a.type("Text6", typed);
        a.click("Command3");

        if (typed.isEmpty()) {
            QCOMPARE(boxes.count(), 1);
            QCOMPARE(boxes.last().text, QStringLiteral("This user is no longer stored: it has been deleted. Nothing "
                                                       "was saved. To store it anew, type a password and press Save."));
            QCOMPARE(QApplication::focusWidget(), a.c("Text6"));
            QCOMPARE(queryRows(Conn, "SELECT UID, Name FROM USR ORDER BY UID"), QStringList{"1|Ali"});
            QCOMPARE(CountRows("UsrRight", "1=1"), 0);
            QCOMPARE(a.gridRows("GRD"), 1);
            return;
        }
        // Stored anew under the number free now, with fresh rights rows.
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(queryRows(Conn, "SELECT UID, Name, Details, Login FROM USR ORDER BY UID"),
                 (QStringList{"1|Ali|d|l", "2|Bob|d|l"}));
        QCOMPARE(a.text("Text2"), QStringLiteral("2"));
        QVERIFY(VerifyPassword(typed, storedPW(2)));
        QCOMPARE(storedRights(2), zeros());
        QCOMPARE(a.gridRow("GRD", 2), (QStringList{"2", "2", "Bob", "d", "l"}));
        // Saved again: the user stored now is updated, its password kept.
        a.type("Text4", "Till 2");
        a.type("Text6", "");
        a.click("Command3");
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(queryRows(Conn, "SELECT UID, Details FROM USR ORDER BY UID"), (QStringList{"1|d", "2|Till 2"}));
        QVERIFY(VerifyPassword(typed, storedPW(2)));
    }

    // The list was filled before another workstation deleted the user:
    // choosing it says so and shows the users stored now.
    void choosingAUserDeletedElsewhere()
    {
        FreshDatabase db;
        addAliAndBob();
        ScriptedMessageBoxes boxes;
        Admin a;
        a.passGate();
        elsewhere(db, "DELETE FROM USR WHERE UID=?", {2});
        a.chooseUserRow(2);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, QStringLiteral("This user is no longer stored: it has been deleted. The list now "
                                                   "shows the users as they are stored."));
        QCOMPARE(a.gridRows("GRD"), 1);
        QCOMPARE(a.text("Text3"), QString());
        // Nothing was chosen: Save makes a new user, never Bob's row.
        a.type("Text3", "Carol");
        a.type("Text6", "c");
        a.click("Command3");
        QCOMPARE(queryRows(Conn, "SELECT UID, Name FROM USR ORDER BY UID"), (QStringList{"1|Ali", "2|Carol"}));
    }

    // An empty box never makes a password, and blanks alone are none.
    void passwordsThatAreRefused_data()
    {
        QTest::addColumn<bool>("chooseBob");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString none = "A new user needs a password. Type it in \"Password:\" and press Save again.";
        const QString blanks = "A password of blanks only is not a password. Type one with letters, digits or signs.";
        QTest::newRow("new user, box empty") << false << "" << none;
        QTest::newRow("new user, blanks") << false << "   " << blanks;
        QTest::newRow("Bob, blanks") << true << " " << blanks;
    }
    void passwordsThatAreRefused()
    {
        QFETCH(bool, chooseBob);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        FreshDatabase db;
        addUser(1, "Bob", "secret");
        ScriptedMessageBoxes boxes;
        Admin a;
        a.passGate();
        if (chooseBob)
            a.chooseUserRow(1);
        a.type("Text3", "Carol");
        a.type("Text6", typed);
        a.click("Command3");

        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, message);
        QCOMPARE(boxes.last().icon, Msg::Icon::Critical);
        QCOMPARE(QApplication::focusWidget(), a.c("Text6"));
        QCOMPARE(queryRows(Conn, "SELECT UID, Name FROM USR"), QStringList{"1|Bob"});
        QVERIFY(VerifyPassword("secret", storedPW(1)));
        QCOMPARE(CountRows("UsrRight", "1=1"), 0);
    }

    // Bob is chosen here, then another workstation changes him, or someone
    // else: Save and Delete act only on Bob as he was read. Held open while
    // this one writes, their write is waited for and its outcome seen.
    void actingOnAUserChangedElsewhere_data()
    {
        QTest::addColumn<QString>("button"); // Command3 "&Save" or Command5 "&Delete"
        QTest::addColumn<QString>("column"); // of USR, set at the other workstation
        QTest::addColumn<int>("uid");        // whose row: Ali 1, Bob 2
        QTest::addColumn<bool>("held");
        QTest::addColumn<bool>("written");
        QTest::newRow("Save; name changed") << "Command3" << "Name" << 2 << false << false;
        QTest::newRow("Save; details changed") << "Command3" << "Details" << 2 << false << false;
        QTest::newRow("Save; login changed") << "Command3" << "Login" << 2 << false << false;
        QTest::newRow("Save; password changed") << "Command3" << "PW" << 2 << false << false;
        QTest::newRow("Save; someone else renamed") << "Command3" << "Name" << 1 << false << true;
        QTest::newRow("Save; name changed, held open") << "Command3" << "Name" << 2 << true << false;
        QTest::newRow("Save; password changed, held open") << "Command3" << "PW" << 2 << true << false;
        QTest::newRow("Delete; name changed") << "Command5" << "Name" << 2 << false << false;
        QTest::newRow("Delete; password changed, held open") << "Command5" << "PW" << 2 << true << false;
        QTest::newRow("Delete; someone else renamed") << "Command5" << "Name" << 1 << false << true;
    }
    void actingOnAUserChangedElsewhere()
    {
        QFETCH(QString, button);
        QFETCH(QString, column);
        QFETCH(int, uid);
        QFETCH(bool, held);
        QFETCH(bool, written);
        FreshDatabase db;
        addAliAndBob();
        ScriptedMessageBoxes boxes;
        Admin a;
        a.passGate();
        a.chooseUserRow(2);
        a.type("Text4", "Till 3");
        a.type("Text6", "mine");
        const bool deleting = button == "Command5";
        if (deleting)
            boxes.answerNext(Msg::Answer::Yes);
        const Value theirs = column == "PW" ? Value(HashPassword("theirs")) : Value("Theirs");
        const QString change = QStringLiteral("UPDATE USR SET %1=? WHERE UID=?").arg(column);
        if (held) {
            WriteHeldOpen other(db, [&](Connection &c) { c.exec(change, {theirs, uid}); });
            a.click(button);
            QCOMPARE(other.finish(), QString());
        } else {
            elsewhere(db, change, {theirs, uid});
            a.click(button);
        }
        const int asked = deleting ? 1 : 0;
        if (written) {
            QCOMPARE(boxes.count(), asked);
            QCOMPARE(LookupValue("USR", column, "UID=?", {uid}), theirs);
            if (deleting) {
                QCOMPARE(CountRows("USR", "UID=?", {2}), 0);
                QCOMPARE(CountRows("UsrRight", "UID=?", {2}), 0);
            } else {
                QCOMPARE(LookupValue("USR", "Details", "UID=?", {2}).toText(), QStringLiteral("Till 3"));
                QVERIFY(VerifyPassword("mine", storedPW(2)));
            }
            return;
        }
        // Nothing of this page was written: Bob is as they left him.
        QCOMPARE(boxes.count(), asked + 1);
        QCOMPARE(boxes.last().text,
                 QStringLiteral("This user was changed at another workstation after it was chosen here, so %1. The "
                                "list now shows the users as they are stored: choose the user again to see the change.")
                     .arg(deleting ? "it was not deleted" : "nothing was saved"));
        QCOMPARE(LookupValue("USR", column, "UID=?", {2}), theirs);
        QCOMPARE(LookupValue("USR", "Details", "UID=?", {2}).toText(),
                 column == "Details" ? QStringLiteral("Theirs") : QStringLiteral("d"));
        QVERIFY(VerifyPassword(column == "PW" ? "theirs" : "secret", storedPW(2)));
        QCOMPARE(storedRights(2), pattern(0));
        // The list shows Bob as stored now.
        QCOMPARE(a.gridRow("GRD", 2).mid(1).join('|'),
                 queryRows(Conn, "SELECT UID, Name, Details, Login FROM USR WHERE UID=?", {2}).value(0));

        // Chosen again, he shows with their change, and Save then writes.
        a.chooseUserRow(2);
        if (column != "PW")
            QCOMPARE(a.text(column == "Name" ? "Text3" : column == "Details" ? "Text4" : "Text5"), theirs.toText());
        a.type("Text4", "Till 3");
        a.click("Command3");
        QCOMPARE(boxes.count(), asked + 1);
        QCOMPARE(LookupValue("USR", "Details", "UID=?", {2}).toText(), QStringLiteral("Till 3"));
        QVERIFY(VerifyPassword(column == "PW" ? "theirs" : "secret", storedPW(2)));
    }

    void administratorPassword_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("stored"); // Valu3 afterwards
        const QString admin = "YQBkAG0AaQBuAAA="; // "admin" as it is stored
        QTest::newRow("wrong old") << "admn" << "new" << "new"
                                   << "Administrator Password in incorrect. Re-try please." << "Text7" << admin;
        QTest::newRow("old in other case") << "ADMIN" << "new" << "new"
                                           << "Administrator Password in incorrect. Re-try please." << "Text7" << admin;
        QTest::newRow("confirmation differs") << "admin" << "New" << "new"
                                              << "Confirm password does not match. Retry it please" << "Text8" << admin;
        QTest::newRow("trailing blank kept") << " admin " << "New " << "New "
                                             << "Login Changed" << "" << "TgBlAHcAIAAA";
        QTest::newRow("empty") << "admin" << "" << ""
                               << "The administrator password must not be empty." << "Text8" << admin;
        QTest::newRow("blanks only") << "admin" << "   " << "   "
                                     << "The administrator password must not be empty." << "Text8" << admin;
    }
    void administratorPassword()
    {
        QFETCH(QString, old);
        QFETCH(QString, fresh);
        QFETCH(QString, confirm);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QFETCH(QString, stored);
        FreshDatabase db;
        ScriptedMessageBoxes boxes;
        Admin a;
        a.passGate();
        a.choosePage("SST", 1);
        a.type("Text7", old);
        a.type("Text8", fresh);
        a.type("Text9", confirm);
        a.click("Command6");

        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, message);
        const bool changed = focus.isEmpty();
        QCOMPARE(boxes.last().title, changed ? QStringLiteral("Login") : QStringLiteral("Password"));
        QCOMPARE(boxes.last().icon, changed ? Msg::Icon::Information : Msg::Icon::Critical);
        if (!changed)
            QCOMPARE(QApplication::focusWidget(), a.c(focus));
        QCOMPARE(LookupValue("Info", "Valu3", "NBR=?", {4}).toText(), stored);
        QCOMPARE(a.text("Text8"), fresh); // the boxes keep what was typed

        // The gate takes the new password at once, with or without blanks.
        const QString now = changed ? fresh : QStringLiteral("admin");
        const QString before = changed ? QStringLiteral("admin") : QStringLiteral("new");
        boxes.clear();
        a.passGate(before);
        QCOMPARE(boxes.count(), 1);
        a.passGate(now.trimmed() + "  ");
        QCOMPARE(boxes.count(), 1);
        // As does the next window, from what was stored.
        AdminPW = "stale";
        Admin next;
        QCOMPARE(AdminPW, now.trimmed());
    }

    // Without a readable administrator password nothing opens the gate (an
    // empty one that is stored as such is a blank password: below).
    void gateWithoutAStoredPassword_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("opens");
        QTest::newRow("row missing") << "DELETE FROM Info WHERE NBR=?" << false;
        QTest::newRow("value NULL") << "UPDATE Info SET Valu3=NULL WHERE NBR=?" << false;
        QTest::newRow("not base64") << "UPDATE Info SET Valu3='**' WHERE NBR=?" << false;
        QTest::newRow("empty text") << "UPDATE Info SET Valu3='' WHERE NBR=?" << false;
        QTest::newRow("blanks only") << "UPDATE Info SET Valu3='  ' WHERE NBR=?" << false;
    }
    void gateWithoutAStoredPassword()
    {
        QFETCH(QString, statement);
        QFETCH(bool, opens);
        FreshDatabase db;
        Conn.exec(statement, {4});
        ScriptedMessageBoxes boxes;
        Admin a;
        a.passGate("");
        QCOMPARE(a.tabs()->isVisible(), opens);
        QCOMPARE(boxes.count(), opens ? 0 : 1);

        // The data clearing window's gate alike.
        frmDataClear dataClear;
        dataClear.show();
        WindowDriver clear(&dataClear);
        clear.focus("Text3");
        clear.enter("Text3");
        QCOMPARE(clear.enabled("Check2"), opens);
        QCOMPARE(boxes.count(), opens ? 0 : 2);
    }

    // A database made with a blank administrator password: whatever is typed
    // at the gate, the two boxes of the first password ask for a real one
    // (blanks refused there too); until it is set nothing opens, the data
    // clearing window neither. Once set, the gate works as always.
    void aBlankAdministratorPasswordGetsARealOne_data()
    {
        QTest::addColumn<QString>("blank");  // the password stored
        QTest::addColumn<QString>("typed");  // at the gate
        QTest::addColumn<QString>("chosen"); // in the dialog; empty: cancelled
        QTest::addColumn<bool>("theirsFirst"); // another workstation sets one meanwhile
        QTest::newRow("empty, nothing typed, cancelled") << "" << "" << "" << false;
        QTest::newRow("blanks, blanks typed, cancelled") << "   " << "  " << "" << false;
        QTest::newRow("empty, something typed, set") << "" << "anything" << "N3w pass" << false;
        QTest::newRow("blanks, nothing typed, set") << "  " << "" << "N3w pass" << false;
        QTest::newRow("set at another workstation meanwhile") << "" << "" << "N3w pass" << true;
    }
    void aBlankAdministratorPasswordGetsARealOne()
    {
        QFETCH(QString, blank);
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        QFETCH(bool, theirsFirst);
        FreshDatabase db;
        Conn.exec("UPDATE Info SET Valu3=? WHERE NBR=?", {EncodeBase64(blank), 4});
        ScriptedMessageBoxes boxes;
        Admin a;
        QString title;
        bool blanksRefused = false;
        auto seen = onNextDialog<FirstAdminPasswordDialog>([&](FirstAdminPasswordDialog *d) {
            title = d->windowTitle();
            QTest::keyClicks(d->txtPW1, "   ");
            QTest::keyClicks(d->txtPW2, "   ");
            QTest::keyClick(d->txtPW2, Qt::Key_Return);
            blanksRefused = d->isVisible() && !d->cmdOK->isEnabled()
                            && d->lblHint->text() == QStringLiteral("The administrator password must not be empty.");
            if (chosen.isEmpty()) {
                QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
                return;
            }
            if (theirsFirst)
                elsewhere(db, "UPDATE Info SET Valu3=? WHERE NBR=?", {EncodeBase64("Their pass"), 4});
            for (QLineEdit *box : {d->txtPW1, d->txtPW2}) {
                box->setFocus();
                QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(box, chosen);
            }
            QTest::keyClick(d->txtPW2, Qt::Key_Return);
            if (d->isVisible())
                d->reject(); // the test fails below, it does not wait for ever
        });
        a.passGate(typed);
        QVERIFY(*seen);
        QCOMPARE(title, QStringLiteral("Administrator Password"));
        QVERIFY(blanksRefused);
        QVERIFY(!a.tabs()->isVisible());
        QCOMPARE(a.text("Text1"), QString());
        QCOMPARE(a.focusName(), QStringLiteral("Text1"));
        const QString valu3 = LookupValue("Info", "Valu3", "NBR=?", {4}).toText();

        if (chosen.isEmpty()) {
            QCOMPARE(boxes.count(), 0);
            QCOMPARE(valu3, EncodeBase64(blank));
            frmDataClear dataClear;
            dataClear.show();
            WindowDriver clear(&dataClear);
            clear.type("Text3", typed);
            clear.enter("Text3");
            QVERIFY(!clear.enabled("Check2"));
            QCOMPARE(boxes.count(), 1);
            QCOMPARE(boxes.last().text, QStringLiteral("Password is invalid. Cannot login."));
            return;
        }
        const QString now = theirsFirst ? QStringLiteral("Their pass") : chosen;
        QCOMPARE(valu3, EncodeBase64(now));
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text,
                 theirsFirst ? QStringLiteral("Another workstation has set the administrator password meanwhile, so "
                                              "the one typed here was not stored. Type that password to open the "
                                              "Admin Section.")
                             : QStringLiteral("The administrator password is set. Type it in \"Enter Password:\" to "
                                              "open the Admin Section."));

        // From now on the gate compares as always: no dialog, an empty entry
        // refused, the password set opens it.
        auto again = onNextModal([](QWidget *w) { w->close(); }, 300);
        a.passGate("");
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(boxes.last().text, QStringLiteral("Password Invalid. Can not login"));
        a.passGate(" " + now);
        QVERIFY(a.tabs()->isVisible());
        QCOMPARE(boxes.count(), 2);
        QTest::qWait(350);
        QVERIFY(!*again);
    }

    void administratorPasswordWithoutItsRow()
    {
        FreshDatabase db;
        ScriptedMessageBoxes boxes;
        Admin a;
        a.passGate();
        a.choosePage("SST", 1);
        Conn.exec("DELETE FROM Info WHERE NBR=?", {4});
        a.type("Text7", "admin");
        a.type("Text8", "new");
        a.type("Text9", "new");
        a.click("Command6");

        // Nothing was stored, so nothing is reported as changed.
        QCOMPARE(boxes.count(), 1);
        QVERIFY(boxes.last().text != QStringLiteral("Login Changed"));
        QCOMPARE(boxes.last().title, QStringLiteral("Password"));
        QCOMPARE(boxes.last().icon, Msg::Icon::Critical);
        QCOMPARE(CountRows("Info", "NBR=?", {4}), 0);
        QCOMPARE(AdminPW, QStringLiteral("admin"));
    }

    void clearEmptiesEveryBox()
    {
        FreshDatabase db;
        addUser(3, "Ali", "a");
        ScriptedMessageBoxes boxes;
        Admin a;
        a.passGate();
        a.chooseUserRow(1);
        a.type("Text6", "p");
        a.choosePage("SST", 1);
        a.type("Text7", "o");
        a.type("Text8", "n");
        a.click("Command7");
        for (const char *name : {"Text1", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8", "Text9"})
            QVERIFY2(a.text(name).isEmpty(), name);
        QCOMPARE(a.text("Text2"), QStringLiteral("4"));
        QCOMPARE(QApplication::focusWidget(), a.c("Text7"));
        QVERIFY(a.tabs()->isVisible());
    }

    void rightsPageShowsTheChosenUser()
    {
        FreshDatabase db;
        addUser(2, "Sara", "s");
        addUser(1, "Ali", "a");
        addUser(3, "Omar", "o"); // without rights rows
        addRights(1, {1, 2, 3, 4, 5, 6, 7, 8}, pattern(0));
        // Rows are taken by position: the first row shows as the first section.
        addRights(2, {11, 12, 13, 14, 15, 16, 17, 18}, pattern(1));
        ScriptedMessageBoxes boxes;
        Admin a;
        a.passGate();
        QCOMPARE(a.text("Label7"), QStringLiteral("Label7"));
        a.choosePage("SST", 2);
        ComboBox *combo = a.combo();
        QCOMPARE(a.items("Combo1"), (QStringList{"1      Ali", "2      Sara", "3      Omar"}));
        QCOMPARE(combo->ListIndex(), 0);
        QCOMPARE(a.text("Label7"), QStringLiteral("1"));
        QCOMPARE(a.shown(), pattern(0));

        // Typing into the combo changes nothing.
        a.focus("Combo1");
        typeKeys(combo, "2O");
        QCOMPARE(combo->ListIndex(), 0);
        QCOMPARE(a.shown(), pattern(0));

        // A ticked master box is unticked with its column when another user
        // is chosen; then that user's rows show.
        a.click(right(4, 0));
        a.key("Combo1", Qt::Key_Down);
        QCOMPARE(combo->ListIndex(), 1);
        QCOMPARE(a.text("Label7"), QStringLiteral("2"));
        QVERIFY(!a.checked(right(4, 0)));
        QCOMPARE(a.shown(), pattern(1));

        // A user without rows: the boxes keep what they showed, except the
        // columns whose master box was ticked.
        a.click(right(1, 0));
        a.key("Combo1", Qt::Key_Down);
        QCOMPARE(a.text("Label7"), QStringLiteral("3"));
        Matrix kept = pattern(1);
        for (auto &row : kept)
            row[1] = 0;
        QCOMPARE(a.shown(), kept);
        QCOMPARE(boxes.count(), 0);
    }

    void masterBoxesTickTheirColumn()
    {
        FreshDatabase db;
        addUser(1, "Ali", "a");
        addRights(1, {1, 2, 3, 4, 5, 6, 7, 8}, zeros());
        ScriptedMessageBoxes boxes;
        Admin a;
        a.passGate();
        a.choosePage("SST", 2);
        for (int c = 0; c < 5; ++c) {
            a.click(right(c, 0));
            for (int k = 1; k <= 8; ++k)
                QVERIFY(a.checked(right(c, k)));
            a.click(right(c, 0));
            for (int k = 1; k <= 8; ++k)
                QVERIFY(!a.checked(right(c, k)));
        }
        // A section box changes only itself.
        a.click(right(2, 5));
        Matrix one = zeros();
        one[4][2] = 1;
        QCOMPARE(a.shown(), one);
        QVERIFY(!a.checked(right(2, 0)));
    }

    void saveRights_data()
    {
        QTest::addColumn<QList<int>>("sects"); // the user's rows before the save
        QTest::newRow("eight rows") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8};
        QTest::newRow("eight rows, other numbers") << QList<int>{11, 12, 13, 14, 15, 16, 17, 18};
        QTest::newRow("no rows") << QList<int>{};
        QTest::newRow("three of the eight rows") << QList<int>{1, 2, 3};
    }
    void saveRights()
    {
        QFETCH(QList<int>, sects);
        const int Sara = 10002;
        FreshDatabase db;
        addUser(1, "Ali", "a");
        addUser(Sara, "Sara", "s"); // a number longer than four digits
        addRights(1, {1, 2, 3, 4, 5, 6, 7, 8}, pattern(2));
        addRights(Sara, sects, zeros(int(sects.size())));
        // Ali is at the keyboard, with his own rights.
        CurUID = 1;
        UserRights(1);
        const UserRightsTable before = CurRights;
        ScriptedMessageBoxes boxes;
        Admin a;
        a.passGate();
        a.choosePage("SST", 2);
        a.key("Combo1", Qt::Key_Down); // Sara
        const Matrix wanted = pattern(1);
        for (int k = 1; k <= 8; ++k)
            for (int c = 0; c < 5; ++c)
                if (wanted[k - 1][c] != (a.checked(right(c, k)) ? 1 : 0))
                    a.click(right(c, k));
        QCOMPARE(a.shown(), wanted);
        a.click("Command8");

        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, QStringLiteral("Record saved"));
        QCOMPARE(boxes.last().title, QStringLiteral("Save"));
        QCOMPARE(boxes.last().icon, Msg::Icon::Information);
        QCOMPARE(storedRights(Sara), wanted);
        QCOMPARE(CountRows("UsrRight", "UID=?", {Sara}), 8);
        if (!sects.isEmpty())
            QCOMPARE(LookupValue("UsrRight", "min(Sect)", "UID=?", {Sara}).toInt(), sects.first());
        QCOMPARE(storedRights(1), pattern(2));
        QCOMPARE(a.shown(), wanted); // the page keeps what it shows
        // Granting rights to another user leaves the keyboard's rights alone.
        QVERIFY(memcmp(&CurRights, &before, sizeof before) == 0);

        // Sara signs in with her password and gets what was granted.
        QVERIFY(VerifyPassword("s", storedPW(Sara)));
        UserRights(Sara);
        for (int k = 1; k <= 8; ++k) {
            // CurRights holds Acc1, SV, Edt, Dlt, Rpt; the page S, D, R, E, A.
            const QList<int> &w = wanted[k - 1];
            QCOMPARE(CurRights.at(k, 0), w[4] == 1);
            QCOMPARE(CurRights.at(k, 1), w[0] == 1);
            QCOMPARE(CurRights.at(k, 2), w[3] == 1);
            QCOMPARE(CurRights.at(k, 3), w[1] == 1);
            QCOMPARE(CurRights.at(k, 4), w[2] == 1);
        }
    }

    void savingOwnRightsTakesEffect()
    {
        FreshDatabase db;
        addUser(1, "Ali", "a");
        addRights(1, {1, 2, 3, 4, 5, 6, 7, 8}, zeros());
        CurUID = 1;
        UserRights(1);
        ScriptedMessageBoxes boxes;
        Admin a;
        a.passGate();
        a.choosePage("SST", 2);
        a.click(right(0, 0)); // Save, every section
        a.click("Command8");
        QVERIFY(CurRights.Sect6SV && CurRights.Sect2SV);
        QVERIFY(!CurRights.Sect6Edt);
    }

    void saveWithoutUsersDoesNothing()
    {
        FreshDatabase db;
        ScriptedMessageBoxes boxes;
        Admin a;
        a.passGate();
        a.choosePage("SST", 2);
        QVERIFY(a.items("Combo1").isEmpty());
        a.click(right(0, 0));
        a.click("Command8");
        QCOMPARE(CountRows("UsrRight", "1=1"), 0);
        QCOMPARE(boxes.count(), 0);
    }

    // A new installation from the first start: the administrator shortcut of
    // the login window, the gate with the password chosen when the database
    // was prepared, a first user with rights, and that user's sign-in.
    void newcomerPreparesAnInstallation()
    {
        const bool embedded = engineUnderTest() == Engine::SQLite;
        const QString chosen = embedded ? QStringLiteral("Start #1") : QString::fromLatin1(FreshDatabase::AdminPassword);
        ProgramFixture::Program p;
        p.firstPassword = chosen; // asked for when the embedded file is created
        ProgramFixture::SignInDatabase db(!embedded);
        Conn.close();
        p.start();
        p.administratorShortcut(db.serverName());
        QCOMPARE(p.passwordQuestions, embedded ? 1 : 0);
        frmAdmin *admin = nullptr;
        QTRY_VERIFY((admin = p.md->findChild<frmAdmin *>(QStringLiteral("frmAdmin"))));
        WindowDriver a(admin);

        a.type("Text1", chosen);
        a.enter("Text1");
        QVERIFY(a.c("SST")->isVisible());
        QCOMPARE(a.text("Text2"), QStringLiteral("1"));
        a.type("Text3", "Nadia");
        a.type("Text6", "n1");
        a.click("Command3");

        a.choosePage("SST", 2);
        QCOMPARE(a.text("Combo1"), QStringLiteral("1      Nadia"));
        for (const char *master : {"ChkS(0)", "ChkE(0)", "ChkA(0)"})
            a.click(master);
        a.click("Command8");
        QCOMPARE(p.boxes.last().text, QStringLiteral("Record saved"));
        QVERIFY(!CurRights.Sect2Acc1); // nobody signed in: nobody's rights changed

        p.signIn(db.serverName(), "Nadia", "n1");
        QTRY_VERIFY(p.launcher());
        QCOMPARE(CurUID, 1);
        QCOMPARE(CurUserName, QStringLiteral("Nadia"));
        QVERIFY(CurRights.Sect2Acc1 && CurRights.Sect2SV && CurRights.Sect6SV && CurRights.Sect6Edt);
        QVERIFY(!CurRights.Sect6Dlt);
    }

    void openedAsChildAndFreedOnExit()
    {
        FreshDatabase db;
        ScriptedMessageBoxes boxes;
        QList<QWidget *> shown;
        const auto previous = WindowHost::setChildShower([&](QWidget *w) {
            shown << w;
            w->show();
        });
        ShowAdminWindow();
        QCOMPARE(shown.size(), 1);
        QPointer<QWidget> first = shown.first();
        QCOMPARE(first->objectName(), QStringLiteral("frmAdmin"));
        QVERIFY(first->windowState() & Qt::WindowMaximized);
        WindowDriver d(first);
        d.type("Text1", "admin");
        d.enter("Text1");
        QVERIFY(d.c("SST")->isVisible());

        ShowAdminWindow(); // open already: shown again as it is
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.last(), first.data());
        QVERIFY(d.c("SST")->isVisible());

        d.click("Command2");
        QTRY_VERIFY(first.isNull());
        ShowAdminWindow(); // created anew, the gate closed
        QCOMPARE(shown.size(), 3);
        WindowDriver anew(shown.last());
        QVERIFY(!anew.c("SST")->isVisible());
        QCOMPARE(anew.text("Text1"), QString());
        delete shown.last();
        WindowHost::setChildShower(previous);
    }

    // ------------------------------------------------------- new numbers --

    // The number shown is a forecast: a new user takes the number free at the
    // moment of writing, and the page then shows it. Only a user chosen from
    // the list (or saved here just now) is updated.
    void aNewUserTakesTheNumberFreeWhenSaved()
    {
        FreshDatabase db;
        addUser(1, "Ali", "a");
        ScriptedMessageBoxes boxes;
        Admin a;
        a.passGate();
        QCOMPARE(a.text("Text2"), QStringLiteral("2"));
        {
            Connection other;
            db.openSecond(other);
            other.exec("INSERT INTO USR (UID, Name, Details, Login, PW) VALUES (?,?,?,?,?)",
                       {2, "Theirs", "d", "l", HashPassword("t")});
        }
        a.type("Text3", "Ours");
        a.type("Text6", "o");
        a.click("Command3");
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(a.text("Text2"), QStringLiteral("3"));
        QCOMPARE(LookupValue("USR", "Name", "UID=?", {2}).toText(), QStringLiteral("Theirs"));
        QCOMPARE(LookupValue("USR", "Name", "UID=?", {3}).toText(), QStringLiteral("Ours"));
        QCOMPARE(CountRows("UsrRight", "UID=?", {3}), 8);
        QCOMPARE(CountRows("UsrRight", "UID=?", {2}), 0);

        // Saved again: our user is updated, no one else's.
        a.type("Text4", "Till 2");
        a.click("Command3");
        QCOMPARE(CountRows("USR", "1=1"), 3);
        QCOMPARE(LookupValue("USR", "Details", "UID=?", {3}).toText(), QStringLiteral("Till 2"));
        QCOMPARE(CountRows("UsrRight", "UID=?", {3}), 8);

        // Rights rows that a deleted user of an earlier release left behind
        // are no rights of the next user under that number.
        a.click("Command4");
        QCOMPARE(a.text("Text2"), QStringLiteral("4"));
        addRights(4, {1, 2, 3, 4, 5, 6, 7, 8}, pattern(0));
        a.type("Text3", "Newcomer");
        a.type("Text6", "n");
        a.click("Command3");
        QCOMPARE(a.text("Text2"), QStringLiteral("4"));
        QCOMPARE(storedRights(4), zeros());
        QCOMPARE(boxes.count(), 0);

        // Delete takes only a stored user shown on the page, never a number
        // merely proposed, which another workstation may have taken.
        a.click("Command4");
        QCOMPARE(a.text("Text2"), QStringLiteral("5"));
        addUser(5, "Someone else's", "s");
        boxes.answerNext(Msg::Answer::Yes);
        a.click("Command5");
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(CountRows("USR", "UID=?", {5}), 1);
    }

    // Two workstations add users at the same moment, round after round: the
    // administration window here, another workstation on its own connection.
    // Every user either was told it saved is stored as saved.
    void twoWorkstationsAddUsersAtOnce()
    {
        FreshDatabase db;
        ScriptedMessageBoxes boxes;
        const QThread *mainThread = QThread::currentThread();
        const auto previousName = SystemInfo::setComputerNameSource([mainThread] {
            return QThread::currentThread() == mainThread ? QStringLiteral("TILL1") : QStringLiteral("TILL2");
        });
        Admin a;
        a.passGate();
        constexpr int Rounds = 40;
        QMap<int, QString> saved; // number -> name, as each workstation was told
        QMap<int, QString> theirs;
        std::atomic<bool> go{false};
        QString failure;
        std::thread other([&] {
            Connection c;
            db.openSecond(c);
            while (!go)
                std::this_thread::yield();
            try {
                for (int r = 0; r < Rounds; ++r) {
                    const QString name = QStringLiteral("%1 %2").arg(SystemInfo::ComputerName()).arg(r);
                    theirs.insert(AddUser(c, name, "d", "l", HashPassword("p")), name);
                }
            } catch (const std::exception &e) {
                failure = QString::fromUtf8(e.what());
            }
            c.close();
        });
        go = true;
        for (int r = 0; r < Rounds; ++r) {
            a.click("Command4"); // a new user, under a number proposed now
            const QString name = QStringLiteral("%1 %2").arg(SystemInfo::ComputerName()).arg(r);
            a.type("Text3", name);
            a.type("Text6", "p");
            a.click("Command3");
            saved.insert(a.text("Text2").toInt(), name);
        }
        other.join();
        SystemInfo::setComputerNameSource(previousName);

        QCOMPARE(failure, QString());
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(saved.size(), Rounds);
        QCOMPARE(theirs.size(), Rounds);
        for (auto it = theirs.cbegin(); it != theirs.cend(); ++it) {
            QVERIFY2(!saved.contains(it.key()), qPrintable(QString::number(it.key())));
            saved.insert(it.key(), it.value());
        }
        QCOMPARE(CountRows("USR", "1=1"), 2 * Rounds);
        for (auto it = saved.cbegin(); it != saved.cend(); ++it) {
            QCOMPARE(LookupValue("USR", "Name", "UID=?", {it.key()}).toText(), it.value());
            QCOMPARE(CountRows("UsrRight", "UID=?", {it.key()}), 8);
        }
    }

    // No number is left after 2147483647: the window says so and goes on.
    void noNumberLeft()
    {
        FreshDatabase db;
        addUser(2147483647, "Last", "x");
        ScriptedMessageBoxes boxes;
        Admin a;
        QCOMPARE(boxes.count(), 1); // the load could not propose a number
        QVERIFY2(boxes.last().text.contains("No new number is left in the table USR"), qPrintable(boxes.last().text));
        a.passGate();
        a.type("Text3", "One more");
        a.type("Text6", "m");
        a.click("Command3");
        QCOMPARE(boxes.count(), 2);
        QVERIFY(boxes.last().text.contains("No new number is left"));
        QCOMPARE(CountRows("USR", "1=1"), 1);
        // The window goes on: the user that exists can still be changed.
        a.chooseUserRow(1);
        a.type("Text4", "changed");
        a.click("Command3");
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(LookupValue("USR", "Details", "UID=?", {2147483647}).toText(), QStringLiteral("changed"));
    }

    // Text that cannot be stored is refused with a plain message.
    void controlCharactersAreRefused_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::newRow("NUL in the name") << "Text3" << QStringLiteral("Ann") + QChar(0) + "x";
        QTest::newRow("tab in the details") << "Text4" << "a\tb";
        QTest::newRow("line break in the login") << "Text5" << "a\nb";
        QTest::newRow("lone surrogate in the password") << "Text6" << QString(QChar(0xD83D));
    }
    void controlCharactersAreRefused()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        FreshDatabase db;
        ScriptedMessageBoxes boxes;
        Admin a;
        a.passGate();
        a.type("Text3", "Ann");
        a.c<QLineEdit>(box)->setText(text); // as a paste or a drop puts it there
        a.click("Command3");
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().icon, Msg::Icon::Critical);
        QVERIFY2(boxes.last().text.contains("cannot be stored"), qPrintable(boxes.last().text));
        QCOMPARE(QApplication::focusWidget(), a.c(box));
        QCOMPARE(CountRows("USR", "1=1"), 0);
    }
};

QTEST_MAIN(TestAdmin)
#include "tst_admin.moc"

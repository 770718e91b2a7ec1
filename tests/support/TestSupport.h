#pragma once
// Test support (the rules for tests are in CONTRIBUTING.md): a fresh database of the engine under test, scripted message
// boxes, a fixed clock, private workstation folders, and a font guard.
//
// Database tests run once per engine: ctest sets TABREL_TEST_ENGINE to
// "sqlite" or "postgres". PostgreSQL tests use the server named by
// POS_PG_SOCKET_DIR and POS_PG_PORT (set by .ci/run); without it they skip,
// except under CI (CI set), where they fail.

#include "Clock.h"
#include "Connection.h"
#include "MessageBox.h"
#include "SystemInfo.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace TestSupport {

Engine engineUnderTest();
QString engineName();

// Skips (QSKIP) or fails (under CI) when the engine under test is PostgreSQL
// and no server is configured. Use in initTestCase:  REQUIRE_ENGINE();
bool engineAvailable(QString *why);
#define REQUIRE_ENGINE()                                                        \
    do {                                                                        \
        QString why_;                                                           \
        if (!TestSupport::engineAvailable(&why_)) {                             \
            if (!qEnvironmentVariableIsEmpty("CI"))                             \
                QFAIL(qPrintable("PostgreSQL tests must run in CI: " + why_));   \
            QSKIP(qPrintable(why_));                                            \
        }                                                                       \
    } while (0)

// The address of the test server for a fresh schema (PostgreSQL only).
ServerAddress serverAddress();

// A fresh, prepared database of the engine under test, opened on `conn`
// (by default the program's own connection Conn). SQLite: a new file in a
// temporary folder. PostgreSQL: a new schema on the test server, dropped
// again at the end. The first administrator password is "admin".
class FreshDatabase {
public:
    explicit FreshDatabase(Connection *conn = nullptr, bool prepare = true);
    ~FreshDatabase();
    Connection &conn() { return *m_conn; }
    // Opens a second connection to the same database (another workstation).
    void openSecond(Connection &other) const;
    QString sqliteFile() const { return m_file; }
    QString schema() const { return m_address.schema; }
    static constexpr const char *AdminPassword = "admin";
private:
    Connection *m_conn;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_file;
    ServerAddress m_address;
};

// Answers message boxes from a script and records every box shown.
// Boxes beyond the script are answered with their default button.
class ScriptedMessageBoxes {
public:
    ScriptedMessageBoxes();
    ~ScriptedMessageBoxes();
    void answerNext(Msg::Answer a) { m_script.append(a); }
    const QList<Msg::Box> &shown() const { return m_shown; }
    Msg::Box last() const { return m_shown.isEmpty() ? Msg::Box{} : m_shown.last(); }
    int count() const { return int(m_shown.size()); }
    void clear() { m_shown.clear(); m_script.clear(); }
private:
    QList<Msg::Answer> m_script;
    QList<Msg::Box> m_shown;
    Msg::Presenter m_previous;
};

// Fixes today's date and the time for the test's lifetime.
class FixedClock {
public:
    explicit FixedClock(const QDateTime &at = QDateTime(QDate(2026, 12, 14), QTime(11, 30, 0)));
    ~FixedClock();
    void set(const QDateTime &at) { *m_at = at; }
private:
    std::shared_ptr<QDateTime> m_at;
    Clock::Source m_previous;
};

// Private system folder, data folder and computer name ("TESTPC") for the
// test's lifetime.
class Workstation {
public:
    explicit Workstation(const QString &computerName = QStringLiteral("TESTPC"));
    ~Workstation();
    QString sysPath() const;
    QString dataPath() const;
private:
    QTemporaryDir m_dir;
    SystemInfo::TextSource m_prevSys, m_prevName, m_prevData;
};

// Fails the test when no usable font is installed (text would draw as boxes).
void requireUsableFont();

// The control of `window` with that objectName; a missing control ends the
// test run at once with its name (a renamed control is a fault of its own).
template <class T = QWidget> T *control(const QObject *window, const QString &name)
{
    T *found = window->findChild<T *>(name);
    if (!found)
        qFatal("no control %s of type %s", qPrintable(name), T::staticMetaObject.className());
    return found;
}

// ------------------------------------------------------ window driver --
// Drives a window as a user does: types into its boxes, presses keys and
// buttons, clicks and double-clicks grid rows, and reads what is shown.
// Controls are found by objectName.
class WindowDriver {
public:
    explicit WindowDriver(QWidget *window = nullptr) : w(window) {}
    template <class T = QWidget> T *c(const QString &name) const { return control<T>(w, name); }

    // The shown text of a box, label, button or combo box.
    QString text(const QString &name) const;
    // The control that has the window's focus, and its objectName.
    QWidget *focused() const;
    QString focusName() const;

    // Gives the control the focus as a Tab would.
    void focus(const QString &name);
    // Into the box (focus), erases what it holds and types `text` key by key.
    void type(const QString &name, const QString &text);
    // A key pressed on the control (it need not have the focus).
    void key(const QString &name, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void enter(const QString &name) { key(name, Qt::Key_Return); }
    // A left click on a button or check box.
    void click(const QString &name);

    // Grids (FlexGrid): data rows count from 1 under the header.
    int gridRows(const QString &name) const;                 // data rows
    QStringList gridRow(const QString &name, int row) const; // every column's text
    void clickRow(const QString &name, int row, int col = 1);
    void dblClickRow(const QString &name, int row, int col = 1);

    // A list box's item texts.
    QStringList items(const QString &name) const;

    QWidget *w;
};

// The rows of a query, each as its values' texts joined by "|".
QStringList queryRows(Connection &conn, const QString &sql, const Params &params = {});

} // namespace TestSupport

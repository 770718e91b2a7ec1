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

} // namespace TestSupport

namespace TestSupport {

// The window with that objectName that the user sees: a child window of the
// main window or a window of its own; nullptr when none is shown.
QWidget *shownWindow(const QString &name);

// Presses `key` (Enter, the keypad's Enter or Space) on the button that has
// the focus, as the keyboard does; false when no button has the focus.
bool pressFocusedButton(Qt::Key key);

// Sets an environment variable (HOME, PGPASSFILE, ...) for its lifetime and
// gives it back its value afterwards.
class EnvironmentGuard {
public:
    EnvironmentGuard(const char *name, const QString &value);
    ~EnvironmentGuard();
    EnvironmentGuard(const EnvironmentGuard &) = delete;
    EnvironmentGuard &operator=(const EnvironmentGuard &) = delete;
private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace TestSupport

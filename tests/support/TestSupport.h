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
#include "PrinterPort.h"
#include "ReportRenderer.h"
#include "SystemInfo.h"
#include "frmMD.h"
#include "frmMain.h"

#include <QAbstractSlider>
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
    // PostgreSQL: a new schema on `server` (a server of the test's own);
    // SQLite: as above.
    explicit FreshDatabase(const ServerAddress &server, Connection *conn = nullptr, bool prepare = true);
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

// ------------------------------------------------------------- reports --

// Stands in for the default printer while it lives: draws each job into a
// PDF file of a temporary folder and records what was drawn. Set `failure`
// to make the following prints fail with that text.
class RecordingPrinter : public Printer::Port {
public:
    RecordingPrinter();
    ~RecordingPrinter() override;
    struct Job {
        QString layout, caption;
        int pages = 0;
        std::vector<DrawnItem> drawn;
        QString pdf;              // the file the job was drawn into
        bool dialogOpen = false;  // a print dialog or other modal window was open
        bool previewShown = false; // the layout's preview was on screen
    };
    QList<Job> jobs;
    QString failure;
    void print(const ReportLayout &report) override;
private:
    QTemporaryDir m_dir;
    Printer::Port *m_previous;
};

// Everything a layout draws with its current data, page after page.
std::vector<DrawnItem> drawnItems(const ReportLayout &report);
// The text drawn for the first item of that name; "<not drawn>" when none.
QString drawnText(const std::vector<DrawnItem> &drawn, const QString &name);
// The texts of the detail boxes, one list per data row.
QList<QStringList> detailTexts(const std::vector<DrawnItem> &drawn);
// Whether the layout's preview window is on screen.
bool previewShown(const ReportLayout &report);

// ------------------------------------------------------------- windows --

// The main window, shown with its toolbar enabled and the launcher inside
// it, as after a sign-in (the database must be open: the launcher reads the
// print settings when it loads).
class MainWindowWithLauncher {
public:
    MainWindowWithLauncher();
    frmMD md;
    frmMain *launcher = nullptr; // owned by the main window's workspace
};

} // namespace TestSupport

// ------------------------------------------------------ file dialogs --

#include "FileDialog.h"

#include <optional>

namespace TestSupport {

// Answers file-open dialogs from a script (a path, or a cancel) and records
// every request. Requests beyond the script are cancelled.
class ScriptedFileDialog {
public:
    ScriptedFileDialog();
    ~ScriptedFileDialog();
    void chooseNext(const QString &path) { m_script.append(path); }
    void cancelNext() { m_script.append(std::nullopt); }
    const QList<FileDialog::Request> &requests() const { return m_requests; }
private:
    QList<std::optional<QString>> m_script;
    QList<FileDialog::Request> m_requests;
    FileDialog::Chooser m_previous;
};

// A password hash as earlier releases made it: of the password exactly as
// typed (letter case and blanks kept), not of its normalised form.
QString earlierReleaseHash(const QString &password);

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
// ------------------------------------------------------ window driver --
// Drives a window as a user does: types into its boxes, presses keys and
// buttons, ticks check boxes, turns tab pages, clicks grid rows and list
// entries, and reads what is shown. Controls are found by objectName. A
// test's own class for its window derives from it: it opens the window and
// adds that window's own steps.
class WindowDriver {
public:
    explicit WindowDriver(QWidget *window = nullptr) : w(window) {}
    template <class T = QWidget> T *c(const QString &name) const { return control<T>(w, name); }

    // The shown text of a box (of one line or several), label, button or
    // combo box.
    QString text(const QString &name) const;
    // The control that has the window's focus, and its objectName.
    QWidget *focused() const;
    QString focusName() const;

    // Gives the control the focus as a Tab would.
    void focus(const QString &name);
    // On the box's page, into the box (of one line or several; the focus as
    // a Tab gives it), erases what it holds and types `text` key by key.
    void type(const QString &name, const QString &text);
    // A key pressed on the control (it need not have the focus).
    void key(const QString &name, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void enter(const QString &name) { key(name, Qt::Key_Return); }
    // On the control's page, a left click on the control (a button, a box):
    // in its middle, or on the mark of a check box or option button.
    void click(const QString &name);

    // Grids (FlexGrid): data rows count from 1 under the header.
    int gridRows(const QString &name) const;                 // data rows
    QStringList gridRow(const QString &name, int row) const; // every column's text
    void clickRow(const QString &name, int row, int col = 1);
    void dblClickRow(const QString &name, int row, int col = 1);
    // Moves the grid's scroll bar as a click or drag on it does (a page
    // down: SliderPageStepAdd; to the end: SliderToMaximum).
    void scrollGrid(const QString &name, QAbstractSlider::SliderAction action);

    // A list box's or combo box's item texts.
    QStringList items(const QString &name) const;

    // Whether a check box or option button is ticked; whether a control is
    // enabled.
    bool checked(const QString &name) const;
    bool enabled(const QString &name) const;
    // Clicks the tab of page `index` of a tab widget.
    void choosePage(const QString &tabs, int index);
    // Turns every tab widget around the control to the page that holds it.
    void choosePageOf(const QString &name);
    // On the spinner's page, the focus into the spinner, then the arrow
    // `key` `times` times.
    void spin(const QString &name, Qt::Key key, int times = 1);
    // The texts of a grid's column, data rows top to bottom.
    QStringList gridColumn(const QString &name, int col) const;
    // Clicks the entry of a list box that reads `text`; true when that entry
    // is then the current one.
    bool chooseItem(const QString &list, const QString &text);
    // Shows the window (one of its own) and waits until it is active.
    void show();

    QWidget *w;
};

// The rows of a query, each as its values' texts joined by "|".
QStringList queryRows(Connection &conn, const QString &sql, const Params &params = {});

} // namespace TestSupport

// ----------------------------------------------- window driver, more --
namespace TestSupport {

// Whether the control would be seen with its window (its own and its
// parents' shown state; the window itself need not be on screen).
bool shownIn(const WindowDriver &d, const QString &name);
// Chooses a day in a date picker as a user does: opens its calendar with a
// click on the arrow, walks to the day with the arrow keys and takes it
// with Enter. True when the calendar opened and the picker holds the day.
bool chooseDate(const WindowDriver &d, const QString &name, const QDate &day);
// The header texts of a grid (row 0) and its column widths in twips.
QStringList gridHeader(const WindowDriver &d, const QString &name);
QList<int> gridWidths(const WindowDriver &d, const QString &name);

} // namespace TestSupport

namespace TestSupport {

// How the engine runs a statement with these values: SQLite's query plan;
// on PostgreSQL the plan of the statement prepared as the program's driver
// prepares it (its values typed as theirs), with sequential scans
// discouraged, since with a test's few rows the server would scan anyway:
// whether an index can serve the statement at all.
QString queryPlan(Connection &conn, const QString &sql, const Params &values);

} // namespace TestSupport

// ------------------------------------------------ typing and printing --
namespace TestSupport {

// Types `text` key by key into the control that has the keys: a line break
// is Enter; letters beyond ASCII (é, Arabic) arrive as the text of a key
// without a key code, as an input method sends them.
void typeKeys(QWidget *box, const QString &text);
// Whether a print dialog or another modal window is open.
bool modalDialogOpen();

} // namespace TestSupport

// ---------------------------------------------------------------- rows --
namespace TestSupport {

// A saved line of an invoice: item "M<sno>" without a cost, its rate and
// amount as decimal texts.
void addInvoiceLine(int invNo, int sno, const QString &name, int qty, const char *rate, const char *net);

} // namespace TestSupport

// --------------------------------------------------- whole texts, dialogs --
#include <functional>

namespace TestSupport {

// The first cell or heading of a shown column of the grid whose text the
// grid does not show whole, as "row 2, column 5 'Window 12': ..."; empty when
// every text is whole: each of its lines within the column's width, the lines
// within the row's height, no character left out, at 6 points or more, and
// drawn. The list is read as a person reads it, a page at a time from the
// top down by its scroll bar; the grid is left scrolled where it was.
QString cutText(const WindowDriver &d, const QString &grid);
// The same for the heading and the rows in view now, as they are.
QString cutTextInView(const WindowDriver &d, const QString &grid);

// Acts on the next modal window that opens (a dialog run with exec()): arm it
// before the step that opens the window, which returns once `act` has closed
// it. The flag tells whether a modal window came within `timeoutMs`.
std::shared_ptr<bool> onNextModal(std::function<void(QWidget *)> act, int timeoutMs = 5000);
// The same for a dialog of class T: another modal window that comes first is
// closed, and `act` is not run.
template <class T> std::shared_ptr<bool> onNextDialog(std::function<void(T *)> act, int timeoutMs = 5000)
{
    return onNextModal(
        [act = std::move(act)](QWidget *w) {
            if (T *dialog = qobject_cast<T *>(w))
                act(dialog);
            else
                w->close();
        },
        timeoutMs);
}

} // namespace TestSupport

// ------------------------------------------------------- printed texts --
#include <QImage>

namespace TestSupport {

// What keeps the texts that a report drew from being whole and apart, one
// fault a line: a text whose lines do not add up to it (blanks aside), a line
// wider than the box it was drawn in (measured with the font drawn with; bars
// by the barcode face's own measure), lines taller than their box, two texts
// of one band (a page's section, or one detail row) whose lines overlap or
// stand closer than `gap` twips side by side, and a text of a band whose
// lines a rule or a rounded box's outline crosses or passes closer than `gap`
// twips beside (from the ink). Empty when every text is whole.
QStringList reportTextFaults(const std::vector<DrawnItem> &drawn, int gap = 30);

// The characters whose Code 128 bars stand in the row `y` of `image`, from
// the first dark pixel at or after x0 to x1, read back with the set B
// patterns; "?" for a character whose bars match none.
QString readCode128(const QImage &image, int y, int x0, int x1);

// The lengths of a PDF file's pages, in points, in page order.
QList<double> pdfPageLengths(const QString &pdfFile);

} // namespace TestSupport

// ----------------------------------------------------- names on labels --
#include <QSize>

namespace TestSupport {

// The lines a label shows, as a person reads them: a NameLabel's lines as it
// sets them; a plain label's one line as far as it is seen (the characters
// wholly inside its room, where its alignment places the text, and on screen).
QStringList shownLines(const WindowDriver &d, const QString &label);

// What keeps a label from showing its text whole or as its beginning ending
// in "…": a piece from the middle, a line wider than the label's room, lines
// taller than it, a size under 6 points, a line partly off its window or the
// screen, nothing drawn. Empty when it shows whole or its beginning.
QString cutName(const WindowDriver &d, const QString &label);

// Gives the offscreen platform (the tests' own; its screen is 800 x 600
// unless told) a screen of `size`, for tests of windows laid out for the
// café's screen. Call it before the application object is made, from a
// function that Q_CONSTRUCTOR_FUNCTION runs.
void useOffscreenScreen(QSize size);

} // namespace TestSupport

// ------------------------------------------- another workstation, held open --
#include <QThread>
#include <functional>

namespace TestSupport {

// Another workstation's transaction, held open: `write` runs in a thread of
// its own on a second connection to the test database, inside a transaction
// that commits only once this workstation waits for it (PostgreSQL shows the
// waiting lock in pg_locks; SQLite's writers wait for the whole database, so
// a moment will do). The constructor returns once `write` has run; finish()
// waits for the commit and returns what failed there (empty when nothing).
class WriteHeldOpen {
public:
    WriteHeldOpen(const FreshDatabase &db, std::function<void(Connection &)> write);
    ~WriteHeldOpen();
    QString finish();
private:
    std::unique_ptr<QThread> m_thread;
    QString m_failure;
};

} // namespace TestSupport

// ------------------------------------------- a database that goes away --
namespace TestSupport {

// A PostgreSQL server of the test's own (.ci/pg.sh start), for a test that
// stops or restarts it: the shared test server serves the other tests at the
// same time. It listens on its socket folder alone; its database "pos_test"
// belongs to the operating-system user. Stopped and removed at the end.
class PrivateServer {
public:
    PrivateServer();
    ~PrivateServer();
    PrivateServer(const PrivateServer &) = delete;
    PrivateServer &operator=(const PrivateServer &) = delete;
    // Empty while it runs as asked; else what went wrong.
    QString failure() const { return m_failure; }
    ServerAddress address() const { return m_address; }
    // Each returns once the server did it (and, started, answers).
    bool restart(const QString &mode = QStringLiteral("fast")); // fast or immediate
    bool stop();
    bool start();
private:
    bool command(const QStringList &args, QString *out = nullptr);
    QString m_root, m_failure;
    ServerAddress m_address;
};

// Makes files unwritable while it lives, as a file made read-only under a
// running program is, also for the super-user and for a file already open:
// the file system's immutable flag. applied() is false where the flag cannot
// be set (not the super-user, or a file system without it).
class ReadOnlyFiles {
public:
    explicit ReadOnlyFiles(const QStringList &paths);
    ~ReadOnlyFiles() { restore(); }
    ReadOnlyFiles(const ReadOnlyFiles &) = delete;
    ReadOnlyFiles &operator=(const ReadOnlyFiles &) = delete;
    bool applied() const { return !m_paths.isEmpty(); }
    void restore();
private:
    QStringList m_paths;
};

} // namespace TestSupport

// ---------------------------------------------------------- entry boxes --
namespace TestSupport {

// An entry box's text (or an editable combo box's) from the first character
// the box shows at the side where the text starts: the whole text when its
// beginning is in view, only its later part when the box is scrolled on.
QString shownFrom(const WindowDriver &d, const QString &box);

} // namespace TestSupport

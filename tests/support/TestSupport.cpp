/*
 * Test helpers for the whole program. The engine comes from the environment, and FreshDatabase
 * gives each test its own database: an SQLite file in a temporary directory, or a PostgreSQL
 * schema made for the run and dropped afterwards. Several guard objects replace a global source
 * while they live and put the previous one back when they are destroyed, so nested guards must be
 * destroyed in reverse order of creation. These sources are message boxes, the clock, file
 * dialogs, the printer port, system paths and environment variables. WindowDriver and the free
 * functions drive widgets through QTest. Other helpers check that texts drawn in grids, labels and
 * reports fit and can be seen, read Code 128 bars and PDF page heights, and hold a write open on a
 * second connection. PrivateServer drives a private PostgreSQL server through a script.
 */
#include "TestSupport.h"

#include "Module1.h"
#include "Passwords.h"
#include "ReportPreview.h"
#include "Schema.h"
#include "WindowHost.h"
#include "FlexGrid.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QApplication>
#include <QPrintDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLocale>
#include <QRandomGenerator>
#include <QtTest>
#include <sodium.h>

#include <QProcess>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace TestSupport {

Engine engineUnderTest()
{
    // PostgreSQL is chosen only when the variable is exactly "postgres"; an unset variable or any
    // other value means SQLite.
    return qEnvironmentVariable("TABREL_TEST_ENGINE") == QLatin1String("postgres") ? Engine::PostgreSQL
                                                                                   : Engine::SQLite;
}

QString engineName()
{
    return engineUnderTest() == Engine::PostgreSQL ? QStringLiteral("postgres") : QStringLiteral("sqlite");
}

// SQLite needs nothing, so it is always reported as available. For PostgreSQL only the presence of
// both variables is checked, not whether the server answers; `why` may be null.
bool engineAvailable(QString *why)
{
    if (engineUnderTest() == Engine::SQLite)
        return true;
    if (qEnvironmentVariableIsEmpty("POS_PG_SOCKET_DIR") || qEnvironmentVariableIsEmpty("POS_PG_PORT")) {
        if (why)
            *why = QStringLiteral("no PostgreSQL test server (POS_PG_SOCKET_DIR, POS_PG_PORT unset)");
        return false;
    }
    return true;
}

// qEnvironmentVariableIntValue gives 0 when POS_PG_PORT is unset or not a number; the database
// name falls back to pos_test.
ServerAddress serverAddress()
{
    ServerAddress a;
    a.host = qEnvironmentVariable("POS_PG_SOCKET_DIR");
    a.port = qEnvironmentVariableIntValue("POS_PG_PORT");
    a.database = qEnvironmentVariable("POS_PG_DB", QStringLiteral("pos_test"));
    return a;
}

// For SQLite an empty ServerAddress is passed, which the other constructor never reads on that
// engine.
FreshDatabase::FreshDatabase(Connection *conn, bool prepare)
    : FreshDatabase(engineUnderTest() == Engine::PostgreSQL ? serverAddress() : ServerAddress(), conn, prepare)
{
}

// Without a connection of its own the fixture uses the global Conn, which later helpers such as
// addInvoiceLine also write through.
FreshDatabase::FreshDatabase(const ServerAddress &server, Connection *conn, bool prepare)
    : m_conn(conn ? conn : &Conn)
{
    UseQuickPasswordHashing(true);
    if (engineUnderTest() == Engine::SQLite) {
        // The database file lives inside a temporary directory owned by the fixture, so the file
        // goes away when the fixture does.
        m_dir = std::make_unique<QTemporaryDir>();
        m_file = m_dir->filePath(Schema::EmbeddedFileName);
        m_conn->openEmbedded(m_file);
    } else {
        m_address = server;
        // The first connection has no schema yet; it is needed only to run CREATE SCHEMA.
        m_conn->openServer(m_address);
        // Process id plus a random 64-bit number in base 36 keeps parallel runs apart. An example
        // is "t_4242_" followed by up to 13 lowercase base-36 digits, which stays a valid unquoted
        // identifier.
        m_address.schema = QStringLiteral("t_%1_%2")
                               .arg(QCoreApplication::applicationPid())
                               .arg(QRandomGenerator::global()->generate64(), 0, 36);
        m_conn->exec(QStringLiteral("CREATE SCHEMA %1").arg(m_address.schema));
        // Reopening with the schema set sends every later statement of the test into the new
        // schema.
        m_conn->openServer(m_address);
    }
    // With prepare the schema is built and the admin password set; without it only the names are
    // registered, leaving the database empty for tests that build it themselves.
    if (prepare)
        Schema::prepare(*m_conn, QString::fromLatin1(AdminPassword));
    else
        Schema::registerNames();
}

// Reconnects without the schema so that the schema itself can be dropped; CASCADE takes its tables
// with it. A DbError is only logged, so the destructor does not throw, and the connection is
// closed in every case. On SQLite the schema name stays empty, so nothing is dropped.
FreshDatabase::~FreshDatabase()
{
    try {
        if (engineUnderTest() == Engine::PostgreSQL && !m_address.schema.isEmpty()) {
            ServerAddress plain = m_address;
            plain.schema.clear();
            m_conn->openServer(plain);
            m_conn->exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(m_address.schema));
        }
    } catch (const DbError &e) {
        qWarning("could not drop the test schema: %s", qPrintable(e.message()));
    }
    m_conn->close();
}

// Opens another connection to the very same database: the same file, or the same server address
// including the test schema.
void FreshDatabase::openSecond(Connection &other) const
{
    if (engineUnderTest() == Engine::SQLite)
        other.openEmbedded(m_file);
    else
        other.openServer(m_address);
}

// Every box asked for is recorded in m_shown. It is answered with the next scripted answer, or
// with its own default button once the script is used up. The presenter captures this, so it reads
// this object's script until the destructor puts the previous presenter back.
ScriptedMessageBoxes::ScriptedMessageBoxes()
{
    m_previous = Msg::setPresenter([this](const Msg::Box &box, QWidget *) {
        m_shown.append(box);
        if (!m_script.isEmpty())
            return m_script.takeFirst();
        return box.defaultButton;
    });
}

ScriptedMessageBoxes::~ScriptedMessageBoxes()
{
    Msg::setPresenter(m_previous);
}

// The time is held through a shared pointer that the clock source copies, so the source never
// refers to this object itself, and a change made through m_at is what the clock returns next.
FixedClock::FixedClock(const QDateTime &at)
    : m_at(std::make_shared<QDateTime>(at))
{
    auto shared = m_at;
    m_previous = Clock::setSource([shared] { return *shared; });
}

FixedClock::~FixedClock()
{
    Clock::setSource(m_previous);
}

// Builds config and data folders under the object's temporary directory and points the system
// path, data path and computer name sources at them. The previous sources are kept for the
// destructor.
Workstation::Workstation(const QString &computerName)
{
    QDir(m_dir.path()).mkpath(QStringLiteral("config"));
    QDir(m_dir.path()).mkpath(QStringLiteral("data"));
    const QString sys = m_dir.filePath(QStringLiteral("config"));
    const QString data = m_dir.filePath(QStringLiteral("data"));
    m_prevSys = SystemInfo::setSysPathSource([sys] { return sys; });
    m_prevData = SystemInfo::setDataPathSource([data] { return data; });
    m_prevName = SystemInfo::setComputerNameSource([computerName] { return computerName; });
}

Workstation::~Workstation()
{
    SystemInfo::setSysPathSource(m_prevSys);
    SystemInfo::setDataPathSource(m_prevData);
    SystemInfo::setComputerNameSource(m_prevName);
}

// Both read through SystemInfo, so they report whatever source is current, not only this object's
// directories.
QString Workstation::sysPath() const { return SystemInfo::SysPath(); }
QString Workstation::dataPath() const { return SystemInfo::DataPath(); }

// QVERIFY2 records the failure and returns from this helper only; the calling test goes on unless
// it checks QTest::currentTestFailed.
void requireUsableFont()
{
    const QFont f = QApplication::font();
    QVERIFY2(!QFontInfo(f).family().isEmpty() && QFontMetrics(f).inFont(QChar('A')),
             "no usable font: apt-get install fonts-dejavu-core fonts-liberation");
}

// ------------------------------------------------------ file dialogs --

ScriptedFileDialog::ScriptedFileDialog()
{
    // Each request is recorded. The answer is the next scripted one, or no path (std::nullopt)
    // when the script is empty.
    m_previous = FileDialog::setChooser([this](const FileDialog::Request &r, QWidget *) {
        m_requests.append(r);
        return m_script.isEmpty() ? std::nullopt : m_script.takeFirst();
    });
}

ScriptedFileDialog::~ScriptedFileDialog()
{
    FileDialog::setChooser(m_previous);
}

// ------------------------------------------------------------- reports --

RecordingPrinter::RecordingPrinter()
{
    // Registers this object as the print port until the destructor puts the previous port back.
    m_previous = Printer::setPort(this);
}

RecordingPrinter::~RecordingPrinter()
{
    Printer::setPort(m_previous);
}

// When `failure` is set, the print throws before anything is recorded, so `jobs` lists only
// successful prints. The dialog and preview states are taken at the moment of printing. The PDF is
// named after the number of jobs so far: the first is job0.pdf, the second job1.pdf.
void RecordingPrinter::print(const ReportLayout &report)
{
    if (!failure.isEmpty())
        throw PrintError(failure);
    Job job;
    job.layout = report.name();
    job.caption = report.caption();
    job.dialogOpen = modalDialogOpen();
    job.previewShown = previewShown(report);
    job.pdf = m_dir.filePath(QStringLiteral("job%1.pdf").arg(jobs.size()));
    ReportRenderer renderer(report);
    renderer.setRecording(true);
    renderer.writePdf(job.pdf);
    job.pages = renderer.pageCount();
    job.drawn = renderer.drawn();
    jobs.append(job);
}

// Renders into a PDF in a directory that is deleted on return; only the recorded drawn items are
// kept.
std::vector<DrawnItem> drawnItems(const ReportLayout &report)
{
    ReportRenderer renderer(report);
    renderer.setRecording(true);
    QTemporaryDir dir;
    renderer.writePdf(dir.filePath(QStringLiteral("r.pdf")));
    return renderer.drawn();
}

// Returns the first item with that name. The marker text makes a comparison fail with a readable
// value instead of an empty string.
QString drawnText(const std::vector<DrawnItem> &drawn, const QString &name)
{
    for (const DrawnItem &d : drawn)
        if (d.name == name)
            return d.text;
    return QStringLiteral("<not drawn>");
}

// Collects the text boxes of the detail section by row index, in drawing order within a row.
// Skipped rows become empty lists: items on rows 0 and 2 give [[a], [], [c]].
QList<QStringList> detailTexts(const std::vector<DrawnItem> &drawn)
{
    QList<QStringList> rows;
    for (const DrawnItem &d : drawn) {
        if (d.section != SectionKind::Detail || d.kind != ItemKind::TextBox)
            continue;
        while (rows.size() <= d.row)
            rows.append(QStringList());
        rows[d.row] << d.text;
    }
    return rows;
}

// The report counts as previewed only while its preview window exists and is visible.
bool previewShown(const ReportLayout &report)
{
    ReportPreview *p = ReportPreview::find(report);
    return p && p->isVisible();
}

// ------------------------------------------------------------- windows --

MainWindowWithLauncher::MainWindowWithLauncher()
{
    // The main window is shown first, and toolbar and database entries are enabled as after a
    // sign-in. Only then is the launcher opened as its child.
    md.show();
    frmMD::EnableToolbar(); // as a sign-in leaves them
    frmMD::EnableDatabaseEntries();
    launcher = new frmMain;
    WindowHost::showChild(launcher);
}

// -------------------------------------------------------------- sign-in --

QString earlierReleaseHash(const QString &password)
{
    // sodium_init returns 1 when already started, so repeated calls pass the check.
    if (sodium_init() < 0)
        qFatal("libsodium did not start");
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The minimum limits keep the hash fast in tests. libsodium picks a new random salt each time,
    // so two hashes of one password differ.
    if (crypto_pwhash_str(out, pw.constData(), size_t(pw.size()), crypto_pwhash_OPSLIMIT_MIN,
                          crypto_pwhash_MEMLIMIT_MIN)
        != 0)
        qFatal("no memory to hash a password");
    // The result is a NUL-terminated ASCII string, so Latin-1 reads it unchanged.
    return QString::fromLatin1(out);
}

} // namespace TestSupport

namespace TestSupport {

// Each top-level window is tested by its own name first, then by the first descendant of that
// name. A hidden first match is passed over even when a later one of that name is shown.
QWidget *shownWindow(const QString &name)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->objectName() == name && top->isVisible())
            return top;
        if (auto *w = top->findChild<QWidget *>(name); w && w->isVisible())
            return w;
    }
    return nullptr;
}

// Only a button holding focus is pressed; false tells the caller that focus was elsewhere.
// Qt::Key_Enter is the keypad key, so it is sent with the keypad modifier as a real keyboard
// would.
bool pressFocusedButton(Qt::Key key)
{
    auto *button = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
    if (!button)
        return false;
    QTest::keyClick(button, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    return true;
}

// Remembers both whether the variable was set and its old value, so that set-but-empty and unset
// are told apart when restoring.
EnvironmentGuard::EnvironmentGuard(const char *name, const QString &value)
    : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
{
    qputenv(name, value.toLocal8Bit());
}

EnvironmentGuard::~EnvironmentGuard()
{
    if (m_had)
        qputenv(m_name, m_old);
    else
        qunsetenv(m_name);
}

// ------------------------------------------------------ window driver --

QString WindowDriver::text(const QString &name) const
{
    // The text is read according to the control's type: the current text for a combo box, the
    // caption for buttons. Any other widget stops the test with qFatal, so the final return is
    // never reached.
    QWidget *x = c(name);
    if (auto *e = qobject_cast<QLineEdit *>(x))
        return e->text();
    if (auto *lines = qobject_cast<QPlainTextEdit *>(x))
        return lines->toPlainText();
    if (auto *l = qobject_cast<QLabel *>(x))
        return l->text();
    if (auto *b = qobject_cast<QAbstractButton *>(x))
        return b->text();
    if (auto *cb = qobject_cast<QComboBox *>(x))
        return cb->currentText();
    qFatal("control %s shows no text", qPrintable(name));
    return {};
}

QWidget *WindowDriver::focused() const
{
    QWidget *f = w->focusWidget();
    // A combo box's own line edit stands for the combo box.
    if (f && f->parentWidget() && qobject_cast<QComboBox *>(f->parentWidget()))
        return f->parentWidget();
    return f;
}

QString WindowDriver::focusName() const
{
    // An empty name means nothing in the window has focus.
    QWidget *f = focused();
    return f ? f->objectName() : QString();
}

// Processing events lets focus-in handlers run before the next simulated input.
void WindowDriver::focus(const QString &name)
{
    QWidget *x = c(name);
    x->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
}

// The control's tab page is chosen first so that it can be seen and take focus. Existing text is
// selected and removed with one Backspace. An empty box gets no Backspace, so its key handlers see
// only the typed text.
void WindowDriver::type(const QString &name, const QString &text)
{
    choosePageOf(name);
    focus(name);
    QWidget *box = c(name);
    // An editable combo box is typed into through its own line.
    if (auto *combo = qobject_cast<QComboBox *>(box); combo && combo->isEditable())
        box = combo->lineEdit();
    bool filled = false;
    if (auto *line = qobject_cast<QLineEdit *>(box)) {
        line->selectAll();
        filled = !line->text().isEmpty();
    } else if (auto *lines = qobject_cast<QPlainTextEdit *>(box)) {
        lines->selectAll();
        filled = !lines->toPlainText().isEmpty();
    } else {
        qFatal("control %s takes no typing", qPrintable(name));
    }
    if (filled)
        QTest::keyClick(box, Qt::Key_Backspace);
    typeKeys(box, text);
}

// Sends straight to the control, without choosing its page or moving focus.
void WindowDriver::key(const QString &name, int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(c(name), Qt::Key(key), modifiers);
}

// A check box or radio button is clicked on its indicator, as the style places it. The middle of a
// wide box can fall beyond its text, where a click does not count as hitting the button.
void WindowDriver::click(const QString &name)
{
    choosePageOf(name);
    QWidget *x = c(name);
    QPoint at = x->rect().center();
    const bool box = qobject_cast<QCheckBox *>(x) != nullptr;
    if (box || qobject_cast<QRadioButton *>(x)) {
        auto *b = static_cast<QAbstractButton *>(x);
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        const auto mark = box ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator;
        at = b->style()->subElementRect(mark, &opt, b).center();
    }
    QTest::mouseClick(x, Qt::LeftButton, {}, at);
}

// One less than Rows() because row 0 is counted as the heading.
int WindowDriver::gridRows(const QString &name) const
{
    return c<FlexGrid>(name)->Rows() - 1;
}

// The row is in the grid's own numbering, where row 0 is the heading.
QStringList WindowDriver::gridRow(const QString &name, int row) const
{
    auto *g = c<FlexGrid>(name);
    QStringList cells;
    for (int col = 0; col < g->Cols(); ++col)
        cells << g->TextMatrix(row, col);
    return cells;
}

// The row is in grid numbering, while model rows start below the fixed rows. With one fixed row,
// row 3 is model row 2.
void WindowDriver::clickRow(const QString &name, int row, int col)
{
    auto *g = c<FlexGrid>(name);
    const QRect r = g->visualRect(g->model()->index(row - g->FixedRows(), col));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
}

void WindowDriver::scrollGrid(const QString &name, QAbstractSlider::SliderAction action)
{
    c<FlexGrid>(name)->verticalScrollBar()->triggerAction(action);
}

// A single click at the cell's middle comes before the double click at the same point.
void WindowDriver::dblClickRow(const QString &name, int row, int col)
{
    auto *g = c<FlexGrid>(name);
    const QRect r = g->visualRect(g->model()->index(row - g->FixedRows(), col));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
}

// A combo box lists all its entries, not only the shown one; any other control is read as a
// QListWidget.
QStringList WindowDriver::items(const QString &name) const
{
    QStringList out;
    if (auto *combo = qobject_cast<QComboBox *>(c(name))) {
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    }
    auto *l = c<QListWidget>(name);
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

// Each record becomes one string of its fields joined by '|', so a row (1, "Tea") reads "1|Tea".
QStringList queryRows(Connection &conn, const QString &sql, const Params &params)
{
    QStringList out;
    RecordSet rs = conn.query(sql, params);
    while (rs.next()) {
        QStringList cells;
        for (int i = 0; i < rs.fieldCount(); ++i)
            cells << rs.value(i).toText();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace TestSupport

// ----------------------------------------------- window driver, more --

#include <QCalendarWidget>
#include <QDateEdit>
#include <QTableView>

namespace TestSupport {

// isVisibleTo is true when the control would be seen once its window is shown, even while the
// window itself is hidden.
bool shownIn(const WindowDriver &d, const QString &name)
{
    return d.c(name)->isVisibleTo(d.w);
}

// Opens the popup by clicking 8 pixels inside the right edge, at mid-height. It waits up to 2
// seconds for the calendar, then walks from the picker's date with arrow keys. From 10 March to 7
// March that is three Left presses. It succeeds only if Return closed the popup and the picker now
// holds that day.
bool chooseDate(const WindowDriver &d, const QString &name, const QDate &day)
{
    auto *picker = d.c<QDateEdit>(name);
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 8, picker->height() / 2));
    QCalendarWidget *calendar = picker->calendarWidget();
    if (!QTest::qWaitFor([&] { return calendar->isVisible(); }, 2000))
        return false;
    auto *days = calendar->findChild<QTableView *>();
    if (!days)
        return false;
    const qint64 steps = picker->date().daysTo(day);
    for (qint64 i = 0; i < std::abs(steps); ++i)
        QTest::keyClick(days, steps < 0 ? Qt::Key_Left : Qt::Key_Right);
    QTest::keyClick(days, Qt::Key_Return);
    return !calendar->isVisible() && picker->date() == day;
}

// Row 0 of the grid is its heading.
QStringList gridHeader(const WindowDriver &d, const QString &name)
{
    return d.gridRow(name, 0);
}

QList<int> gridWidths(const WindowDriver &d, const QString &name)
{
    auto *g = d.c<FlexGrid>(name);
    QList<int> out;
    for (int col = 0; col < g->Cols(); ++col)
        out << g->ColWidth(col);
    return out;
}

} // namespace TestSupport

namespace TestSupport {

// On SQLite each plan line is taken from the last column of EXPLAIN QUERY PLAN. On PostgreSQL the
// query is prepared with typed parameters so the planner sees the same types as at run time, and
// it is then explained with the values as literals.
QString queryPlan(Connection &conn, const QString &sql, const Params &values)
{
    QString plan;
    if (conn.engine() == Engine::SQLite) {
        RecordSet rs = conn.query("EXPLAIN QUERY PLAN " + sql, values);
        while (rs.next())
            plan += rs.value(rs.fieldCount() - 1).toText() + "\n";
        return plan;
    }
    QStringList types, literals;
    for (const Value &v : values) {
        switch (v.kind()) {
        case Value::Kind::Date:
            types << "date";
            literals << "'" + v.toDate().toString(Qt::ISODate) + "'";
            break;
        case Value::Kind::Bool:
            types << "boolean";
            literals << (v.toBool() ? "true" : "false");
            break;
        case Value::Kind::Int:
            types << "bigint";
            literals << v.toText();
            break;
        default:
            types << "text";
            // Single quotes are doubled, so O'Brien becomes 'O''Brien'.
            literals << "'" + v.toText().replace("'", "''") + "'";
            break;
        }
    }
    QString numbered = sql;
    // Each '?' is numbered in order of appearance: "a = ? AND b = ?" becomes "a = $1 AND b = $2".
    for (int n = 1; numbered.contains('?'); ++n)
        numbered.replace(numbered.indexOf('?'), 1, QString("$%1").arg(n));
    // SET LOCAL lasts only until the end of the transaction, so turning sequential scans off does
    // not outlive this call.
    Transaction tx(conn);
    conn.exec("SET LOCAL enable_seqscan = off");
    // The statement name is fixed, so it must be deallocated before the next call can prepare it
    // again.
    conn.exec("PREPARE tabrel_plan (" + types.join(", ") + ") AS " + numbered);
    {
        RecordSet rs = conn.query("EXPLAIN EXECUTE tabrel_plan(" + literals.join(", ") + ")");
        while (rs.next())
            plan += rs.value(0).toText() + "\n";
    }
    conn.exec("DEALLOCATE tabrel_plan");
    return plan;
}

} // namespace TestSupport

// ------------------------------------------------ window driver, grown --

#include <QAbstractSpinBox>
#include <QTabBar>
#include <QTabWidget>

namespace TestSupport {

namespace {

void clickTab(QTabWidget *tabs, int index)
{
    QTabBar *bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

} // namespace

bool WindowDriver::checked(const QString &name) const
{
    return c<QAbstractButton>(name)->isChecked();
}

bool WindowDriver::enabled(const QString &name) const
{
    return c(name)->isEnabled();
}

void WindowDriver::choosePage(const QString &tabs, int index)
{
    // Clicks the tab on its bar, as a person would, instead of setting the index directly.
    clickTab(c<QTabWidget>(tabs), index);
}

// Walks up from the control to the window, collecting tab widgets outermost first, because an
// inner tab bar can only be clicked once its outer page is shown. Only pages not already current
// are clicked.
void WindowDriver::choosePageOf(const QString &name)
{
    QWidget *x = c(name);
    QList<QTabWidget *> around; // outermost first
    for (QWidget *p = x->parentWidget(); p; p = p == w ? nullptr : p->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(p))
            around.prepend(tabs);
    for (QTabWidget *tabs : around)
        for (int i = 0; i < tabs->count(); ++i)
            if ((tabs->widget(i) == x || tabs->widget(i)->isAncestorOf(x)) && tabs->currentIndex() != i)
                clickTab(tabs, i);
}

// Each press moves the spin box by one step. Pressing Up three times from 5, with a step of 1,
// leaves 8.
void WindowDriver::spin(const QString &name, Qt::Key key, int times)
{
    auto *spinner = c<QAbstractSpinBox>(name);
    choosePageOf(name);
    focus(name);
    for (int i = 0; i < times; ++i)
        QTest::keyClick(spinner, key);
}

// Reads rows 1 to gridRows(), leaving out the heading row 0.
QStringList WindowDriver::gridColumn(const QString &name, int col) const
{
    auto *g = c<FlexGrid>(name);
    QStringList out;
    for (int row = 1; row <= gridRows(name); ++row)
        out << g->TextMatrix(row, col);
    return out;
}

// The match is exact and case-sensitive, and only the first matching item is clicked. True means
// the click made it the current item.
bool WindowDriver::chooseItem(const QString &list, const QString &text)
{
    auto *l = c<QListWidget>(list);
    const QList<QListWidgetItem *> found = l->findItems(text, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(found.first()).center());
    return l->currentItem() == found.first();
}

// A window that does not become active only gives a warning; the test goes on.
void WindowDriver::show()
{
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w))
        qWarning("the window %s did not become active", qPrintable(w->objectName()));
}

// A newline becomes Return, and printable ASCII is sent through QTest's character form so that it
// carries a key code. Any other character, such as é, is sent with Qt::Key_unknown and the
// character as its text, so editors still insert it.
void typeKeys(QWidget *box, const QString &text)
{
    for (QChar ch : text) {
        if (ch == QLatin1Char('\n'))
            QTest::keyClick(box, Qt::Key_Return);
        else if (ch.unicode() >= 0x20 && ch.unicode() < 0x7f)
            QTest::keyClick(box, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// A visible QPrintDialog is looked for among top-level windows before asking for the active modal
// widget.
bool modalDialogOpen()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QPrintDialog *>(w) && w->isVisible())
            return true;
    return QApplication::activeModalWidget() != nullptr;
}

} // namespace TestSupport

// ---------------------------------------------------------------- rows --
namespace TestSupport {

// Writes through the global Conn. The item code is derived from the line number: sno 3 gives "M3".
// Rate and net arrive as text parsed by Decimal::fromString, so "12.50" is stored exactly; cost is
// always 0.
void addInvoiceLine(int invNo, int sno, const QString &name, int qty, const char *rate, const char *net)
{
    Conn.exec("INSERT INTO Invoice (InvNo, SNO, MCode, MName, Cost, STP, Qty, Net) VALUES (?,?,?,?,?,?,?,?)",
              {invNo, sno, QString("M%1").arg(sno), name, Decimal(0), Decimal::fromString(rate), qty,
               Decimal::fromString(net)});
}

} // namespace TestSupport

// --------------------------------------------------- whole texts, dialogs --
#include "WholeText.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QTimer>

namespace TestSupport {

namespace {

// Whether something is drawn in `box` of the picture: a few pixels that
// differ clearly from the box's own background (its corner).
bool inked(const QImage &shot, const QRect &box)
{
    // The box is cut to the picture, and anything under 2 by 2 pixels counts as blank. A pixel
    // marks when its red, green and blue differences from the corner add up to more than 150. On
    // white, grey 200 (165) marks while grey 220 (105) does not; four marks are needed.
    const QRect r = box.intersected(shot.rect());
    if (r.width() < 2 || r.height() < 2)
        return false;
    const QColor ground = shot.pixelColor(r.topLeft());
    int marks = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (qAbs(c.red() - ground.red()) + qAbs(c.green() - ground.green()) + qAbs(c.blue() - ground.blue()) > 150)
                ++marks;
        }
    return marks >= 4;
}

// The first text of the rows now in view (and of the heading) that the grid
// does not show whole, as cutTextInView says.
QString shownCut(FlexGrid *g)
{
    // Without whole texts installed, each cell is modelled as one line in the heading font or the
    // grid font.
    const bool whole = WholeText::installed(*g);
    // What the grid draws: each text that is shown leaves its mark.
    const QImage shot = g->grab().toImage();
    const QHeaderView *heading = g->horizontalHeader();
    const int viewHeight = g->viewport()->height();
    for (int row = 0; row < g->Rows(); ++row) {
        // Heading rows are always checked; other rows only while they overlap the viewport. Rows
        // above it are skipped, and the first row below it ends the search.
        if (row >= g->FixedRows()) {
            const int top = g->rowViewportPosition(row - g->FixedRows());
            if (top + g->rowHeight(row - g->FixedRows()) <= 0)
                continue;
            if (top >= viewHeight)
                break;
        }
        for (int col = 0; col < g->Cols(); ++col) {
            if (g->isColumnHidden(col) || (row < g->FixedRows() && g->horizontalHeader()->isHidden()))
                continue;
            const QString text = g->TextMatrix(row, col);
            const int room = WholeText::room(*g, row, col);
            // A grid without whole texts shows a text in its own font on one
            // line, cut short when it is wider.
            const WholeText::Fit fit = whole ? WholeText::cell(*g, row, col)
                                             : WholeText::Fit{row < g->FixedRows() ? g->horizontalHeader()->font()
                                                                                   : g->font(),
                                                              text.isEmpty() ? QStringList() : QStringList{text}};
            const QFontMetrics fm(fit.font);
            const int height = row < g->FixedRows()
                                   ? g->horizontalHeader()->height()
                                   : g->visualRect(g->model()->index(row - g->FixedRows(), col)).height();
            // The first line takes a full height and each further one a line spacing: with height
            // 16 and spacing 17, three lines need 16 + 2 × 17 = 50 pixels.
            const int linesHeight = fit.lines.isEmpty() ? 0 : fm.height() + fm.lineSpacing() * int(fit.lines.size() - 1);
            const QString where = QStringLiteral("row %1, column %2 '%3': ").arg(row).arg(col).arg(text);
            QString shown = fit.lines.join(QString());
            // Spaces are ignored so that breaking a text into lines does not count as changing it.
            if (shown.remove(u' ') != QString(text).remove(u' '))
                return where + QStringLiteral("shown as '%1'").arg(fit.lines.join(u'|'));
            for (const QString &line : fit.lines)
                if (fm.horizontalAdvance(line) > room)
                    return where + QStringLiteral("'%1' is %2 pixels wide in a room of %3")
                                       .arg(line)
                                       .arg(fm.horizontalAdvance(line))
                                       .arg(room);
            if (linesHeight > height)
                return where + QStringLiteral("%1 lines need %2 pixels in a row of %3")
                                   .arg(fit.lines.size())
                                   .arg(linesHeight)
                                   .arg(height);
            // The small tolerance keeps a font of exactly 6 points from failing through rounding.
            if (!fit.lines.isEmpty() && QFontInfo(fit.font).pointSizeF() < 6.0 - 1e-9)
                return where + QStringLiteral("drawn at %1 points").arg(QFontInfo(fit.font).pointSizeF());
            // Drawn at all, where the cell is wholly on screen.
            QRect box;
            // The box stays invalid when the cell is only partly on screen, and then the ink test
            // is skipped.
            if (row < g->FixedRows()) {
                const QRect section(heading->sectionViewportPosition(col), 0, heading->sectionSize(col),
                                    heading->height());
                if (heading->rect().contains(section))
                    box = QRect(heading->mapTo(g, section.topLeft()), section.size());
            } else if (const QRect cell = g->visualRect(g->model()->index(row - g->FixedRows(), col));
                     g->viewport()->rect().contains(cell))
                box = QRect(g->viewport()->mapTo(g, cell.topLeft()), cell.size());
            // Blank texts are not tested for ink. The box is shrunk by 2 pixels on every side so
            // that grid lines and borders are not taken for text.
            if (!text.trimmed().isEmpty() && box.isValid() && !inked(shot, box.adjusted(2, 2, -2, -2)))
                return where + QStringLiteral("nothing is drawn");
        }
    }
    return {};
}

} // namespace

QString cutTextInView(const WindowDriver &d, const QString &name)
{
    return shownCut(d.c<FlexGrid>(name));
}

// Checks the grid page by page from the top and stops at the first problem or at the bottom. The
// scroll position is put back afterwards.
QString cutText(const WindowDriver &d, const QString &name)
{
    auto *g = d.c<FlexGrid>(name);
    QScrollBar *bar = g->verticalScrollBar();
    const int was = bar->value();
    bar->setValue(bar->minimum());
    QString fault;
    for (;;) {
        fault = shownCut(g);
        if (!fault.isEmpty() || bar->value() >= bar->maximum())
            break;
        // The next page starts with the first row not wholly in view.
        const int top = g->rowAt(0);
        // If the bottom row in view ends exactly at the viewport's edge, the next page starts
        // after it; a cut row starts the next page itself. A viewport past the last row gives
        // rowCount.
        int next = g->rowAt(g->viewport()->height() - 1);
        if (next < 0 || g->rowViewportPosition(next) + g->rowHeight(next) <= g->viewport()->height())
            next = next < 0 ? g->model()->rowCount() : next + 1;
        // At least one row of progress keeps a row taller than the view from repeating forever.
        next = std::max(next, top + 1);
        const int before = bar->value();
        // With per-item scrolling the bar counts rows; otherwise it counts pixels, so the row's
        // pixel position is used.
        bar->setValue(g->verticalScrollMode() == QAbstractItemView::ScrollPerItem
                          ? next
                          : g->verticalHeader()->sectionPosition(std::min(next, g->model()->rowCount() - 1)));
        // A value that did not grow means the bar was clamped at its end.
        if (bar->value() <= before)
            break;
    }
    bar->setValue(was);
    return fault;
}

// Polls every 10 ms for an active, visible modal widget and hands the first one to `act`. The
// timer belongs to qApp, so it outlives the caller's scope. After timeoutMs without a modal,
// polling stops quietly and the returned flag stays false.
std::shared_ptr<bool> onNextModal(std::function<void(QWidget *)> act, int timeoutMs)
{
    auto seen = std::make_shared<bool>(false);
    auto *timer = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        QWidget *w = QApplication::activeModalWidget();
        if (w && w->isVisible()) {
            timer->stop();
            // The timer is stopped and the flag set before `act` runs, since `act` may itself wait
            // on the dialog.
            timer->deleteLater();
            *seen = true;
            act(w);
        } else if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
    return seen;
}

} // namespace TestSupport

// ------------------------------------------------------- printed texts --
#include "Code128.h"

#include <QFontMetricsF>
#include <QRegularExpression>

namespace TestSupport {

// Each drawn text is checked in several steps. First its lines must spell its text once spaces are
// ignored. Each line must then fit the box's width, and all lines its height within 1 twip. Code
// 128 texts are measured by bar width and assumed to fill their box's height. Finally texts on the
// same page, section and row must stay gap twips apart and gap twips away from rules.
QStringList reportTextFaults(const std::vector<DrawnItem> &drawn, int gap)
{
    QStringList faults;
    auto where = [](const DrawnItem &d) {
        // Page and row are shown 1-based and the text cut to 40 characters; a negative row is left
        // out.
        return QStringLiteral("%1 (page %2%3) '%4'")
            .arg(d.name)
            .arg(d.page + 1)
            .arg(d.row >= 0 ? QStringLiteral(", row %1").arg(d.row + 1) : QString())
            .arg(d.text.left(40));
    };
    // Where a text's lines stand: across, its widest line as its alignment
    // places it in its box; down, its lines at the top or in the middle of
    // its box.
    struct Ink {
        const DrawnItem *item;
        QRectF rect;
    };
    std::vector<Ink> texts;
    // The ink of rules and of boxes' outlines, with the item they belong to.
    std::vector<Ink> rules;
    for (const DrawnItem &d : drawn) {
        // A rule's ink is centred on its line, half the pen on each side. A box gives four sides;
        // a line counts only when it is horizontal or vertical, so slanted lines are not recorded.
        if ((d.kind == ItemKind::Line || d.kind == ItemKind::RoundedBox) && d.pen > 0) {
            const QRectF r(d.rect);
            const qreal half = d.pen / 2.0;
            auto across = [&](qreal y, qreal x0, qreal x1) {
                rules.push_back({&d, QRectF(qMin(x0, x1), y - half, qAbs(x1 - x0), d.pen)});
            };
            auto upright = [&](qreal x, qreal y0, qreal y1) {
                rules.push_back({&d, QRectF(x - half, qMin(y0, y1), d.pen, qAbs(y1 - y0))});
            };
            if (d.kind == ItemKind::RoundedBox) {
                across(r.top(), r.left(), r.left() + r.width());
                across(r.top() + r.height(), r.left(), r.left() + r.width());
                upright(r.left(), r.top(), r.top() + r.height());
                upright(r.left() + r.width(), r.top(), r.top() + r.height());
            } else if (r.height() == 0) {
                across(r.top(), r.left(), r.left() + r.width());
            } else if (r.width() == 0) {
                upright(r.left(), r.top(), r.top() + r.height());
            }
        }
        if (d.text.isEmpty())
            continue;
        QString joined = d.lines.join(QString());
        if (joined.remove(u' ') != QString(d.text).remove(u' '))
            faults << where(d) + QStringLiteral(": drawn as '%1'").arg(d.lines.join(u'|'));
        const bool bars = d.family == QLatin1String("Code 128");
        const QFontMetricsF fm(d.font);
        qreal widest = 0;
        for (const QString &line : d.lines) {
            const qreal wide = bars ? Code128Width(line, d.font.pixelSize()) : fm.horizontalAdvance(line);
            widest = qMax(widest, wide);
            if (wide > d.rect.width())
                faults << where(d) + QStringLiteral(": '%1' needs %2 twips in a box of %3")
                                         .arg(line)
                                         .arg(wide)
                                         .arg(d.rect.width());
        }
        const qreal high = bars ? d.rect.height() : d.lines.size() * fm.height();
        if (high > d.rect.height() + 1)
            faults << where(d)
                          + QStringLiteral(": %1 lines in a box %2 twips high").arg(d.lines.size()).arg(d.rect.height());
        const QRectF box(d.rect);
        qreal left = box.left();
        if (d.align == Align::Right)
            left = box.left() + box.width() - widest;
        else if (d.align == Align::Center)
            left = box.left() + (box.width() - widest) / 2;
        // A text set in the middle is centred down its box but never placed above the box's top;
        // its height is clipped to the box.
        const qreal top = d.middle ? box.top() + qMax<qreal>(0, (box.height() - high) / 2) : box.top();
        texts.push_back({&d, QRectF(left, top, widest, qMin(high, box.height()))});
    }
    // Items on different pages, in different sections or on different rows are never compared.
    auto apart = [](const DrawnItem &i, const DrawnItem &j) {
        return i.page != j.page || i.section != j.section || i.row != j.row;
    };
    for (size_t a = 0; a < texts.size(); ++a) {
        const Ink &i = texts[a];
        for (size_t b = a + 1; b < texts.size(); ++b) {
            const Ink &j = texts[b];
            // Each text is widened by half the gap on each side. With gap 60, a text ending at
            // 1000 and the next starting at 1050 widen to 1030 and 1020 and overlap, which is
            // reported. A start at 1070 gives 1040 and 1030, which pass.
            if (!apart(*i.item, *j.item)
                && i.rect.adjusted(-gap / 2.0, 0, gap / 2.0, 0).intersects(j.rect.adjusted(-gap / 2.0, 0, gap / 2.0, 0)))
                faults << where(*i.item) + QStringLiteral(" and ") + where(*j.item)
                              + QStringLiteral(": no gap between them");
        }
        // Here the text is widened by the whole gap, and only across; the rule is not widened.
        for (const Ink &rule : rules)
            if (!apart(*i.item, *rule.item) && i.rect.adjusted(-gap, 0, gap, 0).intersects(rule.rect))
                faults << where(*i.item) + QStringLiteral(" and %1: on its line or closer than %2 twips")
                                               .arg(rule.item->name)
                                               .arg(gap);
    }
    return faults;
}

// Reads one pixel row from x0 to x1, where a pixel is dark below gray 128. Counting starts at the
// first dark pixel. A bar still open at x1 ends there; the closing space after the last bar is
// never recorded.
QString readCode128(const QImage &image, int y, int x0, int x1)
{
    // Runs of bars and spaces, a bar first.
    QList<int> runs;
    bool dark = false;
    int start = -1;
    for (int x = x0; x <= x1 && x < image.width(); ++x) {
        const bool ink = qGray(image.pixel(x, y)) < 128;
        if (start < 0) {
            if (!ink)
                continue;
            start = x;
            dark = true;
            continue;
        }
        if (ink != dark) {
            runs << x - start;
            start = x;
            dark = ink;
        }
    }
    if (start >= 0 && dark)
        runs << x1 - start + 1;
    // Each character: three bars and three spaces; the last one's closing
    // space runs into the paper.
    const int chars = int(runs.size() + 1) / 6;
    if (chars == 0)
        return QString();
    // A character is recognised by comparing its module widths with Code128Widths for U+0020 to
    // U+007F; no match gives '?'.
    auto patternOf = [](const QList<int> &modules) {
        for (char16_t u = 0x20; u <= 0x7f; ++u)
            if (Code128Widths(QChar(u)) == modules)
                return QChar(u);
        return QChar(u'?');
    };
    auto decode = [&](double module) {
        QString text;
        for (int c = 0; c < chars; ++c) {
            QList<int> modules;
            int sum = 0;
            for (int k = 0; k < 6; ++k) {
                const int at = c * 6 + k;
                // The last character's missing space is whatever its other five runs leave of
                // Code128Modules.
                const int m = at < runs.size() ? qRound(runs[at] / module) : Code128Modules - sum;
                modules << m;
                sum += m;
            }
            text += patternOf(modules);
        }
        return text;
    };
    // The module width comes from the complete characters only: their runs summed and divided by
    // their count times Code128Modules.
    if (chars >= 2) {
        int complete = 0;
        for (int k = 0; k < (chars - 1) * 6; ++k)
            complete += runs[k];
        return decode(double(complete) / ((chars - 1) * Code128Modules));
    }
    // One character: its closing space is unknown; the reading that names a
    // character wins.
    int five = 0;
    for (int k = 0; k < 5; ++k)
        five += runs[k];
    for (int last = 1; last <= 4; ++last) {
        const QString text = decode(double(five) / (Code128Modules - last));
        if (!text.contains(u'?'))
            return text;
    }
    return QStringLiteral("?");
}

// Returns the height of each page's MediaBox, upper y minus lower y, in the file's order: [0 0 595
// 842] gives 842. A file that cannot be opened gives an empty list. Only page dictionaries that
// carry their own MediaBox are found.
QList<double> pdfPageLengths(const QString &pdfFile)
{
    QFile f(pdfFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString pdf = QString::fromLatin1(f.readAll());
    QList<double> lengths;
    const QRegularExpression box(QStringLiteral(
        "/Type\\s*/Page\\b(?!s)[^>]*?/MediaBox\\s*\\[\\s*([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s*\\]"));
    for (auto it = box.globalMatch(pdf); it.hasNext();) {
        const auto m = it.next();
        lengths << m.captured(4).toDouble() - m.captured(2).toDouble();
    }
    return lengths;
}

} // namespace TestSupport

// ----------------------------------------------------- names on labels --
#include "NameLabel.h"

#include <QDir>
#include <QScreen>
#include <QTemporaryFile>

namespace TestSupport {

namespace {

// The font and lines a label shows, in the label's own coordinates.
struct LabelLook {
    QFont font;
    QStringList lines;
    QRect room;    // where the label sets its text
    QRect visible; // the part of the room that is seen
};

// The room is the contents rectangle less the margin, unless a NameLabel supplies its own room
// together with its fitted font and lines. The visible part is the room within the label's visible
// region and the screen.
LabelLook labelLook(const QLabel &l)
{
    LabelLook look{l.font(), {}, l.contentsRect().adjusted(l.margin(), l.margin(), -l.margin(), -l.margin()), {}};
    if (const auto *name = qobject_cast<const NameLabel *>(&l))
        look.room = name->room();
    // Seen: within the parents that clip it, and within the screen.
    look.visible = look.room.intersected(l.visibleRegion().boundingRect());
    if (const QScreen *screen = l.screen())
        look.visible = look.visible.intersected(
            QRect(l.mapFromGlobal(screen->geometry().topLeft()), screen->geometry().size()));
    if (const auto *name = qobject_cast<const NameLabel *>(&l)) {
        const WholeText::Fit f = name->shown();
        look.font = f.font;
        look.lines = f.lines;
        return look;
    }
    // A plain label draws its text on one line where its alignment puts it;
    // what lies outside its room is not seen.
    const QString text = l.text();
    if (text.isEmpty())
        return look;
    const QFontMetricsF fm(l.font());
    const qreal width = fm.horizontalAdvance(text);
    // Visual alignment swaps left and right for right-to-left layouts.
    const Qt::Alignment align = QStyle::visualAlignment(l.layoutDirection(), l.alignment());
    qreal x = look.room.left();
    if (align & Qt::AlignRight)
        x = look.room.right() + 1 - width;
    else if (align & Qt::AlignHCenter)
        x = look.room.left() + (look.room.width() - width) / 2;
    QString seen;
    // Keeps each character whose advance lies in the visible part, allowing half a pixel on the
    // left and one and a half on the right. A right-aligned text too wide for its room loses its
    // first characters.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qreal from = x + fm.horizontalAdvance(text.left(i));
        const qreal to = x + fm.horizontalAdvance(text.left(i + 1));
        if (from >= look.visible.left() - 0.5 && to <= look.visible.right() + 1.5)
            seen += text[i];
    }
    look.lines = QStringList{seen};
    return look;
}

} // namespace

void useOffscreenScreen(QSize size)
{
    // Only the plain offscreen platform is reconfigured; any other value, including one already
    // carrying options, is left alone.
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return;
    // The platform reads its screens from a file when it starts.
    static QTemporaryFile config(QDir::tempPath() + QStringLiteral("/tabrel-screen-XXXXXX.json"));
    if (!config.open())
        qFatal("cannot write the offscreen screen's settings");
    config.write(QStringLiteral("{\"screens\": [{\"name\": \"Screen\", \"x\": 0, \"y\": 0, \"width\": %1, "
                                "\"height\": %2, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                     .arg(size.width())
                     .arg(size.height())
                     .toUtf8());
    config.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
}

QStringList shownLines(const WindowDriver &d, const QString &label)
{
    return labelLook(*d.c<QLabel>(label)).lines;
}

// Applies to a label the checks shownCut applies to a grid cell. A shortened text passes when it
// ends in "…" and the rest begins the whole text: "Hambur…" for "Hamburger" is accepted, while a
// lone "…" is not.
QString cutName(const WindowDriver &d, const QString &label)
{
    const auto *l = d.c<QLabel>(label);
    const QString text = l->text();
    const LabelLook look = labelLook(*l);
    const QString where = QStringLiteral("%1 '%2': ").arg(label, text);
    QString shown = look.lines.join(QString());
    shown.remove(u' ');
    const QString whole = QString(text).remove(u' ');
    const bool beginning = shown.size() > 1 && shown.endsWith(u'…') && whole.startsWith(shown.chopped(1));
    if (shown != whole && !beginning)
        return where + QStringLiteral("shown as '%1'").arg(look.lines.join(u'|'));
    // An empty text has already matched its empty lines, so nothing else is checked.
    if (text.isEmpty())
        return {};
    const QFontMetrics fm(look.font);
    for (const QString &line : look.lines)
        if (fm.horizontalAdvance(line) > look.room.width())
            return where + QStringLiteral("'%1' is %2 pixels wide in a room of %3")
                               .arg(line)
                               .arg(fm.horizontalAdvance(line))
                               .arg(look.room.width());
    const int height = WholeText::linesHeight({look.font, look.lines});
    if (height > look.room.height())
        return where + QStringLiteral("%1 lines need %2 pixels in a room of %3")
                           .arg(look.lines.size())
                           .arg(height)
                           .arg(look.room.height());
    if (QFontInfo(look.font).pointSizeF() < 6.0 - 1e-9)
        return where + QStringLiteral("drawn at %1 points").arg(QFontInfo(look.font).pointSizeF());
    // Each line where the label's alignment puts it, within what is seen.
    const Qt::Alignment align = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
    for (const QString &line : look.lines) {
        const int width = fm.horizontalAdvance(line);
        int x = look.room.left();
        if (align & Qt::AlignRight)
            x = look.room.right() + 1 - width;
        else if (align & Qt::AlignHCenter)
            x = look.room.left() + (look.room.width() - width) / 2;
        // A line must lie wholly inside the visible part, the right edge being exclusive.
        if (x < look.visible.left() || x + width > look.visible.right() + 1)
            return where + QStringLiteral("'%1' is drawn from x %2 to %3, where %4 to %5 is seen")
                               .arg(line)
                               .arg(x)
                               .arg(x + width)
                               .arg(look.visible.left())
                               .arg(look.visible.right() + 1);
    }
    // grab is not const, hence the cast; the ink is looked for in the whole room.
    if (!inked(const_cast<QLabel *>(l)->grab().toImage(), look.room))
        return where + QStringLiteral("nothing is drawn");
    return {};
}

} // namespace TestSupport

// ------------------------------------------- another workstation, held open --
#include <QSemaphore>

namespace TestSupport {

// Runs `write` on a second connection in a worker thread, inside a transaction, and returns once
// the write is done while that transaction is still open. On PostgreSQL it stays open until some
// lock waits, checked up to 500 times 20 ms (10 seconds). On SQLite it stays open 300 ms, and then
// it commits. `db` is used by reference from the thread, so it must outlive finish().
WriteHeldOpen::WriteHeldOpen(const FreshDatabase &db, std::function<void(Connection &)> write)
{
    QSemaphore holding;
    m_thread.reset(QThread::create([&db, &holding, this, write = std::move(write)] {
        try {
            Connection conn;
            db.openSecond(conn);
            {
                Transaction tx(conn);
                write(conn);
                // Releasing here, before the commit, is what lets the constructor return while the
                // write is still held.
                holding.release();
                if (conn.engine() == Engine::PostgreSQL) {
                    for (int i = 0; i < 500; ++i) {
                        RecordSet rs = conn.query("SELECT count(*) FROM pg_locks WHERE NOT granted");
                        if (rs.next() && rs.value(0).toInt() > 0)
                            break;
                        QThread::msleep(20);
                    }
                } else {
                    QThread::msleep(300);
                }
                tx.commit();
            }
            conn.close();
        } catch (const std::exception &e) {
            m_failure = QString::fromUtf8(e.what());
            holding.release();
        }
    }));
    m_thread->start();
    holding.acquire();
}

WriteHeldOpen::~WriteHeldOpen()
{
    finish();
}

// Waits for the worker to end and returns its failure text, empty when the write succeeded;
// calling it again just returns the same text.
QString WriteHeldOpen::finish()
{
    if (m_thread)
        m_thread->wait();
    return m_failure;
}

} // namespace TestSupport

// ------------------------------------------- a database that goes away --
namespace TestSupport {

// Starts a server through the script and reads KEY=VALUE lines from its output. A value keeps
// everything after the first '=', and unknown keys are ignored. Without a root or socket directory
// the object holds a failure message instead.
PrivateServer::PrivateServer()
{
    QString out;
    if (!command({QStringLiteral("start")}, &out))
        return;
    for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString key = line.section(QLatin1Char('='), 0, 0), value = line.section(QLatin1Char('='), 1);
        if (key == QLatin1String("POS_PG_ROOT"))
            m_root = value;
        else if (key == QLatin1String("POS_PG_SOCKET_DIR"))
            m_address.host = value;
        else if (key == QLatin1String("POS_PG_PORT"))
            m_address.port = value.toInt();
        else if (key == QLatin1String("POS_PG_DB"))
            m_address.database = value;
    }
    if (m_root.isEmpty() || m_address.host.isEmpty())
        m_failure = QStringLiteral("the server's settings were not printed: ") + out;
}

PrivateServer::~PrivateServer()
{
    // Only a server that was started is removed.
    if (!m_root.isEmpty())
        command({QStringLiteral("remove"), m_root});
}

bool PrivateServer::restart(const QString &mode)
{
    return command({QStringLiteral("restart"), m_root, mode});
}

bool PrivateServer::stop()
{
    return command({QStringLiteral("stop"), m_root});
}

bool PrivateServer::start()
{
    return command({QStringLiteral("up"), m_root});
}

// Runs the script from the source tree under bash and waits up to 120 seconds. Success needs a
// finished run, a normal exit and exit code 0, and clears the last failure. Otherwise the message
// keeps the arguments with both outputs. A run still going is killed when the QProcess is
// destroyed.
bool PrivateServer::command(const QStringList &args, QString *out)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(QStringLiteral("bash"), QStringList{QStringLiteral(TABREL_SOURCE_DIR "/.ci/pg.sh")} + args);
    const bool finished = p.waitForFinished(120000);
    const QString stdOut = QString::fromLocal8Bit(p.readAllStandardOutput());
    if (out)
        *out = stdOut;
    if (finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) {
        m_failure.clear();
        return true;
    }
    m_failure = QStringLiteral(".ci/pg.sh %1 failed: %2%3")
                    .arg(args.join(QLatin1Char(' ')), stdOut, QString::fromLocal8Bit(p.readAllStandardError()));
    return false;
}

namespace {
// Sets or clears the Linux immutable flag by reading the inode flags, changing one bit and writing
// them back. Any failed open or ioctl gives false, as does lacking the right to change the flag.
bool setImmutable(const QString &path, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}
} // namespace

// Missing paths are skipped. If one file cannot be made immutable, those already done are restored
// and m_paths is left empty.
ReadOnlyFiles::ReadOnlyFiles(const QStringList &paths)
{
    for (const QString &path : paths) {
        if (!QFileInfo::exists(path))
            continue;
        if (!setImmutable(path, true)) {
            restore();
            return;
        }
        m_paths << path;
    }
}

void ReadOnlyFiles::restore()
{
    // std::exchange empties the list first, so a second call does nothing.
    for (const QString &path : std::exchange(m_paths, {}))
        setImmutable(path, false);
}

} // namespace TestSupport

// --------------------------------------------------------- entry boxes --
namespace TestSupport {

// Returns the text from the first character seen at the start edge: the left, or the right for
// right-to-left text. A box scrolled to show only "world" of "hello world" gives "world". Combo
// boxes are read through their line edit; any other control stops the test.
QString shownFrom(const WindowDriver &d, const QString &name)
{
    QWidget *x = d.c(name);
    auto *line = qobject_cast<QLineEdit *>(x);
    if (auto *combo = qobject_cast<QComboBox *>(x))
        line = combo->lineEdit();
    if (!line)
        qFatal("control %s is no entry box", qPrintable(name));
    // Painting places the text in the box as the person sees it.
    (void)line->grab();
    const QString text = line->text();
    // The character at the side where the text starts: the left, or the
    // right for a text written from right to left.
    const int edge = text.isRightToLeft() ? line->width() - 1 : 0;
    return text.mid(line->cursorPositionAt(QPoint(edge, line->height() / 2)));
}

} // namespace TestSupport

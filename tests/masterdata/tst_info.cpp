// The business information window on both engines: loading and saving the
// rows of Info, the immediate writes, the rights, the two pictures with
// their copies in "Mono", and the shared file procedures behind them.

#include "ModUserRight.h"
#include "Module1.h"
#include "TestSupport.h"
#include "UpDown.h"
#include "frmInfo.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

using namespace TestSupport;

namespace {

// Each row of Info by SNO with the boxes of its Valu and Valu2.
struct RowBoxes {
    // The Info row's key; the loops below match rows to boxes by it, not by position in the table.
    int sno;
    // Object name of the box that holds the row's Valu, used as it stands to look the box up.
    const char *valu;
    // Object name of the box for Valu2, the right-to-left column; null for SNO 1 to 3, which have
    // one box only, so every loop over the right-hand column must skip a null here.
    const char *valu2;
};
// All thirteen rows in SNO order: 1 to 3 are the name, address and contacts boxes the save checks,
// 4 to 13 pair a left box with a right box. Tests loop over it to fill, read and check every row,
// so a box added to the window needs its row here too.
const RowBoxes Rows[] = {
    {1, "Text1", nullptr},   {2, "Text5", nullptr},   {3, "Text3", nullptr},   {4, "Dtxt1", "Text16"},
    {5, "DTxt2", "Text15"},  {6, "DTxt3", "Text14"},  {7, "DTxt4", "Text13"},  {8, "Dtxt5", "Text17"},
    {9, "Dt21", "DtU1"},     {10, "Dt22", "DtU2"},    {11, "Dt23", "Dtu3"},    {12, "Dt24", "Dtu4"},
    {13, "Dt25", "Dtu5"},
};

// Runs a statement on the shared connection behind the window's back, to set up rows or change the
// schema before the window acts; failures are left to Conn.exec.
void exec(const QString &sql, const Params &params = {})
{
    Conn.exec(sql, params);
}

// The first row of a query, its values' texts joined by "|" ("NULL" for a
// NULL); the empty text when there is no row.
QString row(const QString &sql, const Params &params = {})
{
    // Only the first row is read; callers always ask for one row by SNO or NBR.
    RecordSet rs = Conn.query(sql, params);
    // A query with no row gives the empty text, so a missing row and a row whose single value is
    // empty text compare the same.
    if (!rs.next())
        return QString();
    QStringList cells;
    // Every column is joined in select order; for example, Valu "left 6" and Valu2 "الوظيفة" give
    // "left 6|الوظيفة", and a NULL des with FileLength 15000 gives "NULL|15000".
    for (int i = 0; i < rs.fieldCount(); ++i)
        cells << (rs.isNull(i) ? QStringLiteral("NULL") : rs.value(i).toText());
    return cells.join('|');
}

// Counts only rows that have a SNO, so rows found by NBR, such as the print settings, do not
// count; a fresh database gives 0.
int infoRows()
{
    return CountRows("Info", "SNO IS NOT NULL");
}

// Inserts SNO from to to, both ends included; to below from inserts nothing, so addRows(1, 0)
// leaves the table as it was.
void addRows(int from, int to)
{
    // Each row starts as "old", "old", CHK 0, so a later read of "old" or of CHK 0 shows the
    // window did not write that row.
    for (int sno = from; sno <= to; ++sno)
        exec("INSERT INTO Info (SNO, Valu, Valu2, CHK) VALUES (?,?,?,?)", {sno, "old", "old", 0});
}

// Starts from a new UserRightsTable so no right set by an earlier test lingers, then sets the two
// section 6 rights the window reads; init calls it with both true before every test.
void grant(bool save, bool edit)
{
    // Replacing the whole table also clears the rights of other sections, which
    // rightsGateTheControls then turns on itself.
    CurRights = UserRightsTable();
    CurRights.Sect6SV = save;
    CurRights.Sect6Edt = edit;
}

// A real JPEG picture of w x h pixels, padded to `size` bytes when given
// (a reader stops at the picture's end mark).
QByteArray jpeg(int w, int h, QColor colour, int size = 0)
{
    // RGB32 with one fill colour gives a picture whose decoded size the tests compare, e.g. 120 x
    // 80.
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoded through a buffer in memory, so no file is made; the bytes are what gets written to
    // disk or to the Picture column.
    img.save(&buffer, "JPG");
    // Padding makes the byte count exact: jpeg(120, 80, colour, 15000) is exactly 15000 bytes,
    // which the FileLength check compares against.
    if (size > 0) {
        // A request smaller than the encoded picture cannot be padded down, so the whole run stops
        // instead of testing a wrong length.
        if (bytes.size() > size)
            qFatal("the test picture is larger than %d bytes", size);
        // Filler goes after the end mark, so the picture still decodes to its size while the
        // length grows.
        bytes.append(QByteArray(size - int(bytes.size()), '\x5a'));
    }
    return bytes;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Open and write are both checked; a short write counts as a failure.
    QFile f(path);
    // A setup file that cannot be written stops the run, since every later check would rest on it.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Reads a whole file back for byte comparison with what was written.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as the marker "(missing)", which matches no picture bytes
    // and no empty file, so a missing copy fails its comparison visibly.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// Lists only plain files, sorted by name; folders are left out, and so are hidden files such as
// ".jpg" because QDir::Hidden is not asked for. A folder that does not exist lists as empty.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

// The window as the user meets it, shown and active. Nothing in the
// program opens it, so the test creates it.
class Info : public WindowDriver {
public:
    // The window is made, not opened from the program, and handed to the driver before show so
    // every driver call acts on it.
    Info() : m_window(new frmInfo)
    {
        w = m_window;
        show();
    }
    // If the window's Close already freed it, the QPointer is null and the delete does nothing, so
    // a test may close the window before the driver goes out of scope.
    ~Info() { delete m_window; }
    // The picture an image shows, or a null image.
    QImage picture(const QString &name) const { return c<QLabel>(name)->pixmap().toImage(); }

private:
    // Held as a QPointer, not a plain pointer, so it turns null when the window frees itself and
    // the destructor cannot free it twice.
    QPointer<frmInfo> m_window; // Close frees it
};

} // namespace

// Most tests build a FreshDatabase and a Workstation first and only then the window, since the
// window reads Info as it is made; the picture tests also keep temporary files inside m_temp.
class TestInfo : public QObject {
    Q_OBJECT
private slots:
    // Runs once before all tests.
    void initTestCase()
    {
        // The engine and the font must be usable for anything below to mean something.
        REQUIRE_ENGINE();
        requireUsableFont();
        // Temporary files go to a folder of the test's own.
        QVERIFY(m_temp.isValid());
        // With TMPDIR pointing into m_temp, temporary files land where the picture tests can check
        // that none remain, and where getTempFile expects them.
        qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
    }
    // Before every test both rights are granted, so a test that wants fewer calls grant itself
    // after this.
    void init() { grant(true, true); }

    // -------------------------------------------------------------- look --

    void theWindowAndItsPages()
    {
        FreshDatabase db;
        Workstation ws;
        {
            // It asks to be shown maximised, which the main window's
            // workspace reads before showing it.
            frmInfo unshown;
            // Checked on a window that is never shown, in its own block so it is freed before the
            // shown window is made.
            QVERIFY(unshown.windowState() & Qt::WindowMaximized);
        }
        // The shown window, which the rest of the test drives.
        Info win;
        QCOMPARE(win.w->windowTitle(), QStringLiteral("Clinic Information"));
        auto *tabs = win.c<QTabWidget>("SST");
        QStringList pages;
        for (int i = 0; i < tabs->count(); ++i)
            pages << tabs->tabText(i);
        // The three pages in their tab order.
        QCOMPARE(pages, QStringList({"Main Information", "Particulars", "Extra"}));
        QCOMPARE(win.text("Text4"), QStringLiteral("CLINIC INFORMATION"));
        QVERIFY(win.c<QLineEdit>("Text4")->isReadOnly());
        QVERIFY(win.c<QLineEdit>("Text2")->isReadOnly());
        QCOMPARE(win.text("Command2"), QStringLiteral("Browse for logo..."));
        QCOMPARE(win.text("WanButton1"), QStringLiteral("Browse"));
        // The spinner's range is 1 to 6, which defaultMenuSpinsFromOneToSix relies on when it
        // overshoots in both directions.
        QCOMPARE(win.c<UpDown>("UpDown1")->Min(), 1);
        QCOMPARE(win.c<UpDown>("UpDown1")->Max(), 6);

        // The frame stands in the middle of the window's width at any size.
        win.w->setWindowState(Qt::WindowNoState);
        // Two widths, so a frame that only looks centred at one size is caught.
        for (int width : {900, 1300}) {
            win.w->resize(width, 600);
            // Waits for the window system to apply the size before measuring.
            QTRY_COMPARE(win.w->width(), width);
            auto *frame = win.c<QGroupBox>("Frame1");
            // The frame's centre mapped into window coordinates.
            const int centre = frame->mapTo(win.w, frame->rect().center()).x();
            // Three pixels of slack; at width 900 the centre must lie between 447 and 453.
            QVERIFY2(qAbs(centre - win.w->width() / 2) <= 3, qPrintable(QString::number(centre)));
        }

        // The right-hand column reads right to left, right-aligned, in a face
        // that has the Arabic letters (no empty boxes for them).
        for (const RowBoxes &r : Rows) {
            // SNO 1 to 3 have no right-hand box.
            if (!r.valu2)
                continue;
            auto *b = win.c<QLineEdit>(r.valu2);
            QCOMPARE(b->layoutDirection(), Qt::RightToLeft);
            QVERIFY(b->alignment() & Qt::AlignRight);
        }
        // Both Arabic headings are checked together with the sample texts of Text16 and Text13.
        for (const char *name : {"Frame3Arabic", "Frame4Arabic"}) {
            auto *heading = win.c<QLabel>(name);
            const QFontMetrics metrics(heading->font());
            // Spaces are let through; every other character must have a glyph in the heading's
            // font.
            for (QChar ch : heading->text() + win.text("Text16") + win.text("Text13"))
                QVERIFY2(ch.isSpace() || metrics.inFont(ch), qPrintable(QString(ch)));
        }

        // Close frees the window.
        QPointer<QWidget> closed = win.w;
        // Command4 is the close button; the window is watched through a QPointer to see it freed.
        win.click("Command4");
        // QTRY because the freeing may come after the click returns.
        QTRY_VERIFY(closed.isNull());
    }

    // ----------------------------------------------------------- loading --

    void loadingShowsTheStoredRows()
    {
        // Each row is seeded with "V<sno>" and "W<sno>" so a value shown in the wrong box is
        // caught.
        FreshDatabase db;
        Workstation ws;
        for (const RowBoxes &r : Rows)
            exec("INSERT INTO Info (SNO, Valu, Valu2, CHK) VALUES (?,?,?,?)",
                 {r.sno, QStringLiteral("V%1").arg(r.sno), QStringLiteral("W%1").arg(r.sno), 0});
        // NULLs in one left value (SNO 3) and one right value (SNO 9) check the "..." shown for a
        // NULL.
        exec("UPDATE Info SET Valu=NULL WHERE SNO=3");
        exec("UPDATE Info SET Valu2=NULL WHERE SNO=9");
        // Stored with CR LF; the box should show LF alone.
        exec("UPDATE Info SET Valu=? WHERE SNO=2", {"12 Market Street\r\nOld Town"});
        // CHK 1 on rows 1, 5 and 8: Check3, Check1 and the Option2 choice; row 2 keeps 0, so
        // Check4 stays clear.
        exec("UPDATE Info SET CHK=? WHERE SNO IN (1, 5, 8)", {1});

        // Opened after the rows are in place, so the window loads them.
        Info win;
        // SNO 2 and 3 are checked on their own below.
        for (const RowBoxes &r : Rows) {
            if (r.sno == 2 || r.sno == 3)
                continue;
            QCOMPARE(win.text(r.valu), QStringLiteral("V%1").arg(r.sno));
            // Row 9's right value was made NULL above.
            if (r.valu2 && r.sno != 9)
                QCOMPARE(win.text(r.valu2), QStringLiteral("W%1").arg(r.sno));
        }
        // The CR LF from the database comes back as a single line break.
        QCOMPARE(win.text("Text5"), QStringLiteral("12 Market Street\nOld Town"));
        // A NULL shows as "...".
        QCOMPARE(win.text("Text3"), QStringLiteral("..."));
        QCOMPARE(win.text("DtU1"), QStringLiteral("..."));
        // Check3 follows CHK of SNO 1.
        QVERIFY(win.checked("Check3"));
        // Check4 follows CHK of SNO 2, left at 0.
        QVERIFY(!win.checked("Check4"));
        // Check1 follows CHK of SNO 5.
        QVERIFY(win.checked("Check1"));
        // Option2 follows CHK of SNO 8; Option1 is its other choice.
        QVERIFY(win.checked("Option2"));
        QVERIFY(!win.checked("Option1"));
        // An empty "Default Menu:" becomes 1, in the row and on screen.
        QCOMPARE(win.text("Text2"), QStringLiteral("1"));
        // Loading wrote the 1 back to Valu1 of SNO 2, not only to the screen.
        QCOMPARE(row("SELECT Valu1 FROM Info WHERE SNO=?", {2}), QStringLiteral("1"));
        // The settings rows are not rows of this window.
        QCOMPARE(row("SELECT Des2, Valu2 FROM Info WHERE NBR=?", {4}), QStringLiteral("Inv Print Option|1"));
        QCOMPARE(row("SELECT Des1, Valu1 FROM Info WHERE NBR=?", {5}), QStringLiteral("Inv Print Direct|1"));
    }

    // Stored lines longer than their boxes show from their first letter: on
    // the right for a line written from right to left.
    void longLinesShowTheirBeginning()
    {
        // A name, an English title and an Arabic title each wider than its box, seeded in SNO 1
        // and SNO 4.
        FreshDatabase db;
        Workstation ws;
        const QString name = QStringLiteral("The Golden Garden Family Restaurant, Barbecue and Karahi House, "
                                            "Main Boulevard Branch");
        const QString english = QStringLiteral("Dr. Muhammad Abdul Rehman Khan Niazi, Consultant Physician and "
                                               "Head of the Department of Internal Medicine");
        const QString arabic = QStringLiteral("مطعم الحديقة الذهبية للمأكولات الشرقية والغربية والمشويات الطازجة "
                                              "يوميا من الصباح حتى منتصف الليل في الفرع الرئيسي");
        exec("INSERT INTO Info (SNO, Valu, Valu2, CHK) VALUES (?,?,?,?)", {1, name, "..", 0});
        exec("INSERT INTO Info (SNO, Valu, Valu2, CHK) VALUES (?,?,?,?)", {4, english, arabic, 0});
        Info win;
        // Each pair is a box and the text it should hold.
        for (const auto &[box, text] : {std::pair{"Text1", name}, {"Dtxt1", english}, {"Text16", arabic}}) {
            // The box's page is brought forward so the box has its laid-out width.
            win.choosePageOf(box);
            const auto *b = win.c<QLineEdit>(box);
            QCOMPARE(b->text(), text);
            // Guards the test: if the text fitted, the next check would prove nothing.
            QVERIFY(b->fontMetrics().horizontalAdvance(text) > b->width()); // it takes scrolling
            QCOMPARE(shownFrom(win, box), text);
        }
    }

    // A fresh database gives sample labels in the boxes while no row of Info exists.
    void aFreshDatabaseKeepsTheSamples()
    {
        FreshDatabase db;
        Workstation ws;
        Info win;
        QCOMPARE(win.text("Dtxt1"), QStringLiteral("Name"));
        QCOMPARE(win.text("Text16"), QStringLiteral("الاسم"));
        QCOMPARE(win.text("Text1"), QString());
        QCOMPARE(win.text("Text2"), QString());
        QVERIFY(win.checked("Option1"));
        QVERIFY(win.picture("pic1").isNull());
        // Showing the samples writes no row.
        QCOMPARE(infoRows(), 0);
    }

    // -------------------------------------------------------------- save --

    void saveRefusesMissingDetails_data()
    {
        // One row per missing detail; whitespace alone counts as missing.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("contact");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("name") << "  " << "Market Street" << "0300" << "Enter Clinic Name Please" << "Text1";
        // Spaces and a line break only: still no address.
        QTest::newRow("address") << "Corner Café" << " \n " << "0300" << "Enter Clinic Address Please" << "Text5";
        QTest::newRow("contact") << "Corner Café" << "Market Street" << "" << "Enter Clinic Contacts Please"
                                 << "Text3";
        // With all three empty only the name's message shows, so the name is checked first.
        QTest::newRow("all three") << "" << "" << "" << "Enter Clinic Name Please" << "Text1";
    }
    // Each refused save must show one box, put the focus on the box at fault and write nothing.
    void saveRefusesMissingDetails()
    {
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(QString, contact);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        FreshDatabase db;
        Workstation ws;
        ScriptedMessageBoxes boxes;
        Info win;
        win.type("Text1", name);
        win.type("Text5", address);
        win.type("Text3", contact);
        win.click("Command1");

        // A single box: the save stops at the first refusal.
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, message);
        QCOMPARE(boxes.last().title, QStringLiteral("Information"));
        QCOMPARE(boxes.last().icon, Msg::Icon::Critical);
        // Focus moves to the box that needs filling.
        QCOMPARE(win.w->focusWidget(), win.c(focus));
        // Nothing written, nothing filled in.
        QCOMPARE(infoRows(), 0);
        // The "." and the default menu fill-in of a good save have not happened, so the refusal
        // comes before them.
        QCOMPARE(win.text("DtU1"), QString());
        QCOMPARE(win.text("Text2"), QString());
    }

    // A control character that came in by paste is refused before anything
    // is written.
    void saveRefusesControlCharacters()
    {
        // All three required details are given, so only the control character can stop the save.
        FreshDatabase db;
        Workstation ws;
        ScriptedMessageBoxes boxes;
        Info win;
        win.type("Text1", "Corner Café");
        win.type("Text5", "Market Street");
        win.type("Text3", "0300");
        // DtU1 sits on another page; it is brought forward before its text is set.
        win.choosePageOf("DtU1");
        // Set directly rather than typed, as a paste would arrive.
        win.c<QLineEdit>("DtU1")->setText(QStringLiteral("a\x01b"));
        win.click("Command1");

        QCOMPARE(boxes.count(), 1);
        // A refusal of this kind is titled "Text".
        QCOMPARE(boxes.last().title, QStringLiteral("Text"));
        // Focus goes to the box with the bad character.
        QCOMPARE(win.w->focusWidget(), win.c("DtU1"));
        QCOMPARE(infoRows(), 0);
    }

    // Three starting points: an empty table, the two picture rows, or every row.
    void saveStoresWhatWasTyped_data()
    {
        QTest::addColumn<int>("storedRows"); // rows 1 .. storedRows exist beforehand
        QTest::newRow("fresh database") << 0;
        QTest::newRow("only the picture rows") << 2;
        QTest::newRow("every row") << 13;
    }
    // Whatever rows exist before, the save must leave all thirteen with what was typed, inserting
    // the missing ones and updating the rest.
    void saveStoresWhatWasTyped()
    {
        QFETCH(int, storedRows);
        FreshDatabase db;
        Workstation ws;
        // addRows(1, 0) for the fresh case inserts nothing.
        addRows(1, storedRows);
        const QByteArray logo = jpeg(40, 30, Qt::red);
        // A stored logo exists only when row 1 does; it checks that a save does not touch the
        // picture columns.
        if (storedRows > 0)
            exec("UPDATE Info SET des=?, Picture=?, FileLength=? WHERE SNO=?", {"Logo", logo, int(logo.size()), 1});
        ScriptedMessageBoxes boxes;
        {
            Info win;
            // From an empty window: Clear first.
            win.click("Command3");
            win.type("Text1", "Corner Café");
            win.type("Text5", "12 Market Street\nOld Town");
            win.type("Text3", "0300 1234567");
            // Rows 4 to 13 get "left n" and "right n", and row 6's right box gets Arabic text.
            for (const RowBoxes &r : Rows) {
                if (r.sno < 4)
                    continue;
                win.type(r.valu, QStringLiteral("left %1").arg(r.sno));
                win.type(r.valu2, r.sno == 6 ? QStringLiteral("الوظيفة") : QStringLiteral("right %1").arg(r.sno));
            }
            // Left empty: a "." where the window fills one in, else nothing.
            win.type("DTxt2", "");
            win.type("Text15", "");
            win.type("Dt23", "   ");
            win.type("Dtu5", "");
            // Option2 and the two check boxes write at once; the save must keep their values.
            win.click("Option2");
            win.click("Check1");
            win.click("Check4");
            // Drops any box shown before the save, so the count below covers the save alone.
            boxes.clear();
            win.click("Command1");
            QCOMPARE(boxes.count(), 1);
            // The message as the window words it.
            QCOMPARE(boxes.last().text, QStringLiteral("Information Seved"));
            QCOMPARE(boxes.last().title, QStringLiteral("Information"));
            QCOMPARE(boxes.last().icon, Msg::Icon::Information);
            // An empty right-hand box is filled with "." on screen as well as in the row.
            QCOMPARE(win.text("Text15"), QStringLiteral("."));
            // An empty left box stays empty on screen.
            QCOMPARE(win.text("DTxt2"), QString());
        }

        // Thirteen rows in each case: missing rows were inserted.
        QCOMPARE(infoRows(), 13);
        // SNO 1 keeps CHK 0, since Check3 was not clicked.
        QCOMPARE(row("SELECT Valu, CHK FROM Info WHERE SNO=?", {1}), QStringLiteral("Corner Café|0"));
        // CHK 1 from Check4, and Valu1 "." because the default menu box was empty after Clear.
        QCOMPARE(row("SELECT Valu, CHK, Valu1 FROM Info WHERE SNO=?", {2}),
                 QStringLiteral("12 Market Street\nOld Town|1|."));
        QCOMPARE(row("SELECT Valu FROM Info WHERE SNO=?", {3}), QStringLiteral("0300 1234567"));
        // SNO 5: left empty as typed, right filled with ".", CHK 1 from Check1.
        QCOMPARE(row("SELECT Valu, Valu2, CHK FROM Info WHERE SNO=?", {5}), QStringLiteral("|.|1"));
        QCOMPARE(row("SELECT Valu, Valu2 FROM Info WHERE SNO=?", {6}), QStringLiteral("left 6|الوظيفة"));
        // CHK 1 on SNO 8 records Option2.
        QCOMPARE(row("SELECT CHK FROM Info WHERE SNO=?", {8}), QStringLiteral("1"));
        // Spaces alone in the left box of SNO 11 are stored as ".".
        QCOMPARE(row("SELECT Valu, Valu2 FROM Info WHERE SNO=?", {11}), QStringLiteral(".|right 11"));
        // An empty right box of SNO 13 becomes ".".
        QCOMPARE(row("SELECT Valu, Valu2 FROM Info WHERE SNO=?", {13}), QStringLiteral("left 13|."));
        // A stored logo stays.
        if (storedRows > 0) {
            // des and FileLength as they were set before the save.
            QCOMPARE(row("SELECT des, FileLength FROM Info WHERE SNO=?", {1}),
                     QStringLiteral("Logo|%1").arg(logo.size()));
            // The picture bytes are unchanged, compared in full.
            QCOMPARE(LookupValue("Info", "Picture", "SNO=?", {1}).toBytes(), logo);
        }

        // Opened again, the window shows what was saved.
        Info again;
        // A second window reads back every choice the first saved.
        QVERIFY(again.checked("Option2"));
        QVERIFY(again.checked("Check1"));
        QVERIFY(again.checked("Check4"));
        QVERIFY(!again.checked("Check3"));
        QCOMPARE(again.text("Text1"), QStringLiteral("Corner Café"));
        QCOMPARE(again.text("Text5"), QStringLiteral("12 Market Street\nOld Town"));
        QCOMPARE(again.text("Dtxt1"), QStringLiteral("left 4"));
        QCOMPARE(again.text("Text14"), QStringLiteral("الوظيفة"));
        // The "." saved in Valu1 of SNO 2 shows in the default menu box.
        QCOMPARE(again.text("Text2"), QStringLiteral("."));

        // And Option1 back again.
        again.click("Option1");
        again.click("Command1");
        QCOMPARE(row("SELECT CHK FROM Info WHERE SNO=?", {8}), QStringLiteral("0"));
    }

    // A save that fails part-way stores none of the rows.
    void saveIsAllOrNothing()
    {
        // Every row exists, so the save updates all thirteen.
        FreshDatabase db;
        Workstation ws;
        addRows(1, 13);
        ScriptedMessageBoxes boxes;
        Info win;
        win.type("Text1", "Corner Café");
        win.type("Text5", "Market Street");
        win.type("Text3", "0300");
        // Another workstation's schema change makes the last row's write fail.
        exec(Conn.engine() == Engine::SQLite
                 ? "CREATE TRIGGER no_row_13 BEFORE UPDATE ON Info WHEN NEW.SNO = 13"
                   " BEGIN SELECT RAISE(ABORT, 'row 13 is locked'); END"
                 : "CREATE FUNCTION no_row_13() RETURNS trigger LANGUAGE plpgsql AS"
                   " $$ BEGIN RAISE EXCEPTION 'row 13 is locked'; END $$");
        // PostgreSQL needs the trigger function first and the trigger as a second statement.
        if (Conn.engine() == Engine::PostgreSQL)
            exec("CREATE TRIGGER no_row_13 BEFORE UPDATE ON Info FOR EACH ROW WHEN (NEW.SNO = 13)"
                 " EXECUTE FUNCTION no_row_13()");
        // The save reaches row 13 and fails there.
        win.click("Command1");
        QCOMPARE(boxes.count(), 1);
        // The engine's message reaches the user.
        QVERIFY2(boxes.last().text.contains("row 13 is locked"), qPrintable(boxes.last().text));
        // Row 1 still reads "old", so no row of the failed save was kept.
        QCOMPARE(row("SELECT Valu FROM Info WHERE SNO=?", {1}), QStringLiteral("old"));
    }

    // --------------------------------------------------- immediate writes --

    void checkBoxesWriteAtOnce_data()
    {
        // Each check box with the SNO whose CHK it writes.
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("sno");
        QTest::newRow("Check3") << "Check3" << 1;
        QTest::newRow("Check4") << "Check4" << 2;
        QTest::newRow("Check1") << "Check1" << 5;
    }
    void checkBoxesWriteAtOnce()
    {
        QFETCH(QString, box);
        QFETCH(int, sno);
        FreshDatabase db;
        Workstation ws;
        // All rows exist with CHK 0 before the clicks.
        addRows(1, 13);
        Info win;
        win.click(box);
        // The first click writes 1 at once, without Save.
        QCOMPARE(row("SELECT CHK FROM Info WHERE SNO=?", {sno}), QStringLiteral("1"));
        // Only one row has CHK 1, so the click touched its own row and no other.
        QCOMPARE(CountRows("Info", "CHK=?", {1}), 1);
        win.click(box);
        // A second click writes 0 again.
        QCOMPARE(row("SELECT CHK FROM Info WHERE SNO=?", {sno}), QStringLiteral("0"));
    }

    // Each step of the spinner writes Valu1 of SNO 2 at once, and the value stops at 1 and at 6.
    void defaultMenuSpinsFromOneToSix()
    {
        FreshDatabase db;
        Workstation ws;
        addRows(1, 13);
        // Starts at 3, the value the window should load.
        exec("UPDATE Info SET Valu1=? WHERE SNO=?", {"3", 2});
        Info win;
        QCOMPARE(win.text("Text2"), QStringLiteral("3"));
        win.spin("UpDown1", Qt::Key_Up);
        QCOMPARE(win.text("Text2"), QStringLiteral("4"));
        QCOMPARE(row("SELECT Valu1 FROM Info WHERE SNO=?", {2}), QStringLiteral("4"));
        // Five more steps from 4 would reach 9; the value stops at 6.
        win.spin("UpDown1", Qt::Key_Up, 5);
        QCOMPARE(win.text("Text2"), QStringLiteral("6"));
        QCOMPARE(row("SELECT Valu1 FROM Info WHERE SNO=?", {2}), QStringLiteral("6"));
        // Nine steps down from 6 stop at 1.
        win.spin("UpDown1", Qt::Key_Down, 9);
        QCOMPARE(win.text("Text2"), QStringLiteral("1"));
        QCOMPARE(row("SELECT Valu1 FROM Info WHERE SNO=?", {2}), QStringLiteral("1"));
        // Nothing else of the row changes.
        QCOMPARE(row("SELECT Valu, Valu2, CHK FROM Info WHERE SNO=?", {2}), QStringLiteral("old|old|0"));
    }

    // ------------------------------------------------------------- rights --

    void rightsGateTheControls_data()
    {
        // Every combination of the two section 6 rights.
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("edit");
        QTest::newRow("none") << false << false;
        QTest::newRow("save") << true << false;
        QTest::newRow("edit") << false << true;
        QTest::newRow("save and edit") << true << true;
    }
    // Save plus Edit enables the buttons that store or browse; Save alone enables the immediate
    // writers; the rest stay enabled whatever the rights.
    void rightsGateTheControls()
    {
        QFETCH(bool, save);
        QFETCH(bool, edit);
        FreshDatabase db;
        Workstation ws;
        addRows(1, 13);
        grant(save, edit);
        // Rights of other sections change nothing here.
        CurRights.Sect6Dlt = CurRights.Sect6Rpt = CurRights.Sect6Acc1 = CurRights.Sect2SV = true;
        Info win;
        for (const char *name : {"Command1", "Command2", "WanButton1"})
            QVERIFY2(win.enabled(name) == (save && edit), name);
        for (const char *name : {"Check1", "Check3", "Check4", "Option1", "Option2", "UpDown1"})
            QVERIFY2(win.enabled(name) == save, name);
        for (const char *name : {"Command3", "Command4", "Text1", "Text5", "Dt21"})
            QVERIFY2(win.enabled(name), name);

        // Without the Save right the boxes write nothing.
        win.click("Check3");
        win.spin("UpDown1", Qt::Key_Up);
        // CHK of SNO 1 is 1 only if the click wrote it.
        QCOMPARE(row("SELECT CHK FROM Info WHERE SNO=?", {1}), QString(save ? "1" : "0"));
        // Valu1 starts as the 1 written on load; one step up gives 2 with Save, otherwise it stays
        // 1.
        QCOMPARE(row("SELECT Valu1 FROM Info WHERE SNO=?", {2}), QString(save ? "2" : "1"));
    }

    // ------------------------------------------------------------- clear --

    void clearEmptiesEveryBox()
    {
        // Both pictures and CHK 1 on SNO 1 are stored, to see which of them Clear empties.
        FreshDatabase db;
        Workstation ws;
        addRows(1, 13);
        const QByteArray logo = jpeg(40, 30, Qt::red), footer = jpeg(60, 20, Qt::blue);
        exec("UPDATE Info SET Picture=?, FileLength=?, CHK=? WHERE SNO=?", {logo, int(logo.size()), 1, 1});
        exec("UPDATE Info SET Picture=?, FileLength=? WHERE SNO=?", {footer, int(footer.size()), 2});
        Info win;
        // Both pictures show before Clear.
        QCOMPARE(win.picture("pic1").size(), QSize(40, 30));
        QCOMPARE(win.picture("FNote").size(), QSize(60, 20));
        win.click("Command3");
        // Every line edit of the window must be empty after Clear.
        for (QLineEdit *b : win.w->findChildren<QLineEdit *>()) {
            // The spinner's own inner box is skipped.
            if (b->parentWidget() && qobject_cast<QAbstractSpinBox *>(b->parentWidget()))
                continue; // the spinner's own inner box
            QVERIFY2(b->text().isEmpty(), qPrintable(b->objectName()));
        }
        QCOMPARE(win.text("Text5"), QString());
        // Clear empties the logo but leaves the footer picture.
        QVERIFY(win.picture("pic1").isNull());
        QCOMPARE(win.picture("FNote").size(), QSize(60, 20));
        // Check3 keeps its state after Clear.
        QVERIFY(win.checked("Check3"));
        // Nothing of it reaches the database.
        QCOMPARE(row("SELECT Valu FROM Info WHERE SNO=?", {1}), QStringLiteral("old"));
    }

    // ----------------------------------------------------------- pictures --

    void aPictureIsStoredWholeAndCopied_data()
    {
        // Each picture: its button, its SNO, its image, the copy's name in "Mono" and its expected
        // des ("NULL" when none is written).
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("sno");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("des");
        QTest::newRow("logo") << "Command2" << 1 << "pic1" << "Kelvane.jpg" << "Logo";
        QTest::newRow("footer") << "WanButton1" << 2 << "FNote" << "FooterImage.jpg" << "NULL";
    }
    void aPictureIsStoredWholeAndCopied()
    {
        QFETCH(QString, button);
        QFETCH(int, sno);
        QFETCH(QString, image);
        QFETCH(QString, target);
        QFETCH(QString, des);
        FreshDatabase db;
        Workstation ws;
        // The chosen picture lies in a folder of its own, outside "Mono".
        QTemporaryDir pictures;
        const QString chosen = pictures.filePath("shop front.jpg");
        // Padded to 15000 bytes, so FileLength and the stored bytes can be compared exactly.
        const QByteArray bytes = jpeg(120, 80, QColor(30, 140, 60), 15000);
        writeFile(chosen, bytes);
        // The copy goes to the "Mono" folder under the workstation's system path.
        const QString mono = ws.sysPath() + "Mono";
        ScriptedFileDialog dialog;
        ScriptedMessageBoxes boxes;
        {
            Info win;
            QCOMPARE(infoRows(), 0);
            // The next file dialog answers with this file.
            dialog.chooseNext(chosen);
            win.click(button);
            QCOMPARE(boxes.count(), 0);
            // One dialog per click, with the filter and options checked below.
            QCOMPARE(dialog.requests().size(), 1);
            QCOMPARE(dialog.requests()[0].filter, QStringLiteral("Graphics Files|*.jpg"));
            QVERIFY(dialog.requests()[0].fileMustExist);
            QVERIFY(dialog.requests()[0].hideReadOnly);

            // The row was made and holds the whole file with its length.
            QCOMPARE(row("SELECT des, FileLength FROM Info WHERE SNO=?", {sno}),
                     des + QStringLiteral("|15000"));
            // Stored whole, padding included.
            QCOMPARE(LookupValue("Info", "Picture", "SNO=?", {sno}).toBytes(), bytes);
            QCOMPARE(win.picture(image).size(), QSize(120, 80));
            // The copy in "Mono" bears the target's name; the chosen file stays.
            QCOMPARE(filesIn(mono), QStringList{target});
            QCOMPARE(readFile(mono + "/" + target), bytes);
            // The chosen file is copied, not moved.
            QCOMPARE(readFile(chosen), bytes);
            // No temporary file is left behind.
            QCOMPARE(filesIn(m_temp.path()), QStringList());
        }
        // Opened again, the window shows the stored picture.
        Info again;
        QCOMPARE(again.picture(image).size(), QSize(120, 80));
        // The other picture was never stored and shows nothing.
        QVERIFY(again.picture(sno == 1 ? "FNote" : "pic1").isNull());
        QCOMPARE(filesIn(m_temp.path()), QStringList());
    }

    // Cancelling the dialog and choosing an empty file must both end without a box or a write.
    void browsingEndsQuietly_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancelled") << true;
        QTest::newRow("empty file") << false;
    }
    void browsingEndsQuietly()
    {
        QFETCH(bool, cancel);
        FreshDatabase db;
        Workstation ws;
        QTemporaryDir pictures;
        writeFile(pictures.filePath("empty.jpg"), QByteArray());
        ScriptedFileDialog dialog;
        ScriptedMessageBoxes boxes;
        Info win;
        // Both browse buttons, each with its own scripted answer.
        for (const char *button : {"Command2", "WanButton1"}) {
            if (cancel)
                dialog.cancelNext();
            else
                dialog.chooseNext(pictures.filePath("empty.jpg"));
            win.click(button);
        }
        QCOMPARE(dialog.requests().size(), 2);
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(infoRows(), 0);
        // Nothing was copied, so "Mono" was not even made.
        QVERIFY(!QFileInfo::exists(ws.sysPath() + "Mono"));
    }

    // Each failure with the message shown and whether the row was still written.
    void browsingFailuresAreShown_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("stored");
        QTest::newRow("missing file") << "missing" << "Error 53 selecting file.\nFile not found" << false;
        QTest::newRow("too long") << "too long" << "Error 6 selecting file.\nOverflow" << false;
        // With "Mono" unusable the row is already stored, so the database write comes before the
        // copy.
        QTest::newRow("no Mono folder") << "no folder" << "Error 75 selecting file.\nPath/File access error" << true;
    }
    void browsingFailuresAreShown()
    {
        QFETCH(QString, failure);
        QFETCH(QString, message);
        QFETCH(bool, stored);
        FreshDatabase db;
        Workstation ws;
        QTemporaryDir pictures;
        QString chosen = pictures.filePath("logo.jpg");
        // Only the size matters; the file is never filled.
        if (failure == "too long") {
            // A sparse file whose length does not fit the stored length.
            QFile big(chosen);
            QVERIFY(big.open(QIODevice::WriteOnly));
            // 2147483648 bytes, one more than the largest int, so the length cannot be stored.
            QVERIFY(big.resize(qint64(std::numeric_limits<int>::max()) + 1));
        } else if (failure != "missing") {
            writeFile(chosen, jpeg(20, 20, Qt::black));
        }
        // A plain file named "Mono" stands where the folder should be made.
        if (failure == "no folder")
            writeFile(ws.sysPath() + "Mono", "a file, not a folder");
        ScriptedFileDialog dialog;
        ScriptedMessageBoxes boxes;
        Info win;
        dialog.chooseNext(chosen);
        win.click("Command2");
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, message);
        // The failure box's title as the window has it.
        QCOMPARE(boxes.last().title, QStringLiteral("Mediral"));
        QCOMPARE(boxes.last().buttons, Msg::Buttons::OK);
        // A row exists only when the failure came after the write.
        QCOMPARE(infoRows(), stored ? 1 : 0);
    }

    // The chosen file may already bear the target's name, or lie in "Mono".
    void theCopyEndsUnderTheTargetName_data()
    {
        // Where the chosen file lies, its name, and the files in "Mono" before and after.
        QTest::addColumn<QString>("folder"); // where the chosen file lies: "pictures" or "Mono"
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("before"); // files in "Mono" beforehand
        QTest::addColumn<QStringList>("after");
        QTest::newRow("named Kelvane.jpg") << "pictures" << "Kelvane.jpg" << QStringList{"Kelvane.jpg"}
                                           << QStringList{"Kelvane.jpg"};
        QTest::newRow("Kelvane.jpg from Mono") << "Mono" << "Kelvane.jpg" << QStringList{"Kelvane.jpg"}
                                               << QStringList{"Kelvane.jpg"};
        // A chosen picture inside "Mono" with another name does not stay beside the copy; only
        // Kelvane.jpg is left.
        QTest::newRow("another picture in Mono") << "Mono" << "logo.jpg" << QStringList{"Kelvane.jpg", "logo.jpg"}
                                                 << QStringList{"Kelvane.jpg"};
        QTest::newRow("named in small letters") << "pictures" << "kelvane.jpg" << QStringList{"Kelvane.jpg"}
                                                << QStringList{"Kelvane.jpg"};
        // A file named ".jpg" is hidden, so it is not listed before or after.
        QTest::newRow("named .jpg alone") << "pictures" << ".jpg" << QStringList{"Kelvane.jpg"}
                                          << QStringList{"Kelvane.jpg"};
    }
    // In each case the stored picture and the copy under "Kelvane.jpg" must equal the chosen
    // bytes.
    void theCopyEndsUnderTheTargetName()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        FreshDatabase db;
        Workstation ws;
        QTemporaryDir pictures;
        const QString mono = ws.sysPath() + "Mono";
        // "Mono" exists beforehand, with files whose contents differ from any picture.
        QVERIFY(QDir().mkpath(mono));
        for (const QString &f : before)
            writeFile(mono + "/" + f, "old " + f.toUtf8());
        // Chosen from "Mono" itself or from a separate folder.
        const QString chosen = (folder == "Mono" ? mono : pictures.path()) + "/" + name;
        const QByteArray bytes = jpeg(30, 30, Qt::yellow);
        writeFile(chosen, bytes);
        ScriptedFileDialog dialog;
        ScriptedMessageBoxes boxes;
        Info win;
        dialog.chooseNext(chosen);
        win.click("Command2");
        QCOMPARE(boxes.count(), 0);
        // The stored picture is the chosen one whatever its name.
        QCOMPARE(LookupValue("Info", "Picture", "SNO=?", {1}).toBytes(), bytes);
        // Hidden files (".jpg") are no plain files of the folder.
        QCOMPARE(filesIn(mono), after);
        // For the hidden ".jpg" the contents of Kelvane.jpg are not checked.
        if (name != ".jpg")
            QCOMPARE(readFile(mono + "/Kelvane.jpg"), bytes);
    }

    // ---------------------------------------------------- shared procedures --

    void renameFilesInFolder_data()
    {
        // Files in the folder, the text to find and its replacement.
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replaceWith");
        // Each file after the renaming as "name=the name it had before".
        QTest::addColumn<QStringList>("after");
        // The folder path given with or without a trailing "/"; both must work.
        QTest::addColumn<bool>("separator"); // the folder given with a separator at its end
        // Every occurrence is replaced, so "logo logo.png" becomes "Kelvane Kelvane.png", and
        // names without it stay.
        QTest::newRow("every name with it") << QStringList{"logo.jpg", "old logo.jpg", "logo logo.png", "menu.jpg"}
                                            << "logo" << "Kelvane"
                                            << QStringList{"Kelvane Kelvane.png=logo logo.png",
                                                           "Kelvane.jpg=logo.jpg", "menu.jpg=menu.jpg",
                                                           "old Kelvane.jpg=old logo.jpg"}
                                            << false;
        // Only the exact letters are found: "LOGO" and "Logo2" keep their names.
        QTest::newRow("letter case counts") << QStringList{"logo.jpg", "LOGO.jpg", "Logo2.jpg"} << "logo"
                                            << "Kelvane"
                                            << QStringList{"Kelvane.jpg=logo.jpg", "LOGO.jpg=LOGO.jpg",
                                                           "Logo2.jpg=Logo2.jpg"}
                                            << true;
        // The existing Kelvane.jpg is removed before shop.jpg takes its name, although it is
        // read-only.
        QTest::newRow("the old target goes first")
            << QStringList{"Kelvane.jpg", "shop.jpg"} << "shop" << "Kelvane" << QStringList{"Kelvane.jpg=shop.jpg"}
            << false;
        // Nothing matches "bar", yet the old FooterImage.jpg is still removed.
        QTest::newRow("the target only") << QStringList{"Kelvane.jpg", "FooterImage.jpg"} << "bar" << "FooterImage"
                                         << QStringList{"Kelvane.jpg=Kelvane.jpg"} << true;
        // Finding the target's own name changes nothing.
        QTest::newRow("find is the target") << QStringList{"Kelvane.jpg", "Kelvane 2.jpg"} << "Kelvane" << "Kelvane"
                                            << QStringList{"Kelvane 2.jpg=Kelvane 2.jpg", "Kelvane.jpg=Kelvane.jpg"}
                                            << false;
        // An empty find changes nothing, and the target Kelvane.jpg is kept.
        QTest::newRow("empty find") << QStringList{"Kelvane.jpg", "a.jpg"} << "" << "Kelvane"
                                    << QStringList{"Kelvane.jpg=Kelvane.jpg", "a.jpg=a.jpg"} << false;
        // "vane.jpg" becomes "Kelvane.jpg", replacing the old file rather than being found again
        // inside it.
        QTest::newRow("a name in the target") << QStringList{"Kelvane.jpg", "vane.jpg"} << "vane" << "Kelvane"
                                              << QStringList{"Kelvane.jpg=vane.jpg"} << false;
    }
    // Each file holds its own first name as contents, so "name=contents" shows which file ended
    // under which name.
    void renameFilesInFolder()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, find);
        QFETCH(QString, replaceWith);
        QFETCH(QStringList, after);
        QFETCH(bool, separator);
        QTemporaryDir dir;
        for (const QString &f : before)
            writeFile(dir.filePath(f), f.toUtf8());
        // The target is read-only, and a folder named like the files stays.
        QFile(dir.filePath(replaceWith + ".jpg")).setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadUser);
        // A folder whose name holds the find text must not be renamed or removed.
        QVERIFY(QDir(dir.path()).mkdir(find.isEmpty() ? "folder" : find + " folder"));

        // Renames inside the folder, replacing find with replaceWith in each name.
        RenameFilesInFolder(separator ? dir.path() + "/" : dir.path(), find, replaceWith);
        QStringList found;
        for (const QString &f : filesIn(dir.path()))
            found << f + "=" + QString::fromUtf8(readFile(dir.filePath(f)));
        QCOMPARE(found, after);
        // The folder is still there under its old name.
        QVERIFY(QFileInfo(dir.filePath(find.isEmpty() ? "folder" : find + " folder")).isDir());
    }

    // "logo small.jpg" would become "Kelvane small.jpg", which already exists and is not the
    // target.
    void renamingOntoATakenNameFails()
    {
        QTemporaryDir dir;
        for (const char *f : {"logo.jpg", "logo small.jpg", "Kelvane small.jpg"})
            writeFile(dir.filePath(f), f);
        try {
            // The renaming must throw on the taken name.
            RenameFilesInFolder(dir.path(), "logo", "Kelvane");
            QFAIL("no failure");
        } catch (const FileError &e) {
            // The failure carries number 58 and its text.
            QCOMPARE(e.number(), 58);
            QCOMPARE(e.description(), QStringLiteral("File already exists"));
        }
        // The file already holding the name keeps its contents.
        QCOMPARE(readFile(dir.filePath("Kelvane small.jpg")), QByteArray("Kelvane small.jpg"));
    }

    void getTempFile()
    {
        // Two calls in a row, each expected to make its own file.
        const QString first = GetTempFile(), second = GetTempFile();
        for (const QString &f : {first, second}) {
            const QFileInfo info(f);
            // Each call makes the file, empty.
            QVERIFY2(info.isFile(), qPrintable(f));
            QCOMPARE(info.size(), 0);
            // Names start with "per" and lie in the folder set as TMPDIR.
            QVERIFY(info.fileName().startsWith("per"));
            QCOMPARE(info.absolutePath(), QFileInfo(m_temp.path()).absoluteFilePath());
        }
        // Two calls never share a name.
        QVERIFY(first != second);
        // The files are removed so m_temp is empty again.
        QFile::remove(first);
        QFile::remove(second);
        // No folder for temporary files: no name.
        qputenv("TMPDIR", QFile::encodeName(m_temp.filePath("missing")));
        QCOMPARE(GetTempFile(), QString());
        // TMPDIR points back to m_temp for any test that follows.
        qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
    }

private:
    // Made with the test object, before initTestCase, and removed with its contents when the
    // object goes at the end of the run.
    QTemporaryDir m_temp;
};

// Creates the application object and runs every private slot in declaration order.
QTEST_MAIN(TestInfo)
#include "tst_info.moc"

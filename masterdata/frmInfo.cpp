/*
 * Edits the business information kept in rows SNO 1 to 13 of table Info on three tabs: name,
 * address and contact; two five-row blocks of English and Arabic particulars; and admin checks
 * with a footer picture. m_rows maps each SNO to the widgets that show its Valu, Valu1, Valu2 and
 * CHK columns, so Form_Load, which fills them, and Command1_Click, which writes all thirteen rows
 * in one transaction, share a single table. Three check boxes and the spinner write their row at
 * once when changed. The logo and footer pictures are stored as bytes in rows 1 and 2, shown by
 * reading them back through a temporary file, and copied into the Mono folder.
 */
#include "frmInfo.h"

#include "EntryBox.h"
#include "FileDialog.h"
#include "MessageBox.h"
#include "ModUserRight.h"
#include "Module1.h"
#include "ReportLayout.h"
#include "SystemInfo.h"
#include "UpDown.h"
#include "WindowAction.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <new>

namespace {

// The number that a database failure shows in the browse buttons' message:
// the provider's "unspecified error".
constexpr int DatabaseErrorNumber = -2147467259;

// The face of the right-hand column of the particulars.
const QString ArabicFace = QStringLiteral("Traditional Arabic");

// Creates row SNO of the business information when it is missing.
void AddInfoRow(int sno)
{
    // The conflict clause keeps an existing row as it is, so the UPDATE that follows always finds
    // exactly one row for the SNO.
    Conn.exec(QStringLiteral("INSERT INTO Info (SNO) VALUES (?) ON CONFLICT (SNO) DO NOTHING"), {sno});
}

// A picture box that stretches its picture over its whole area.
QLabel *pictureBox(const QString &name, QSize size, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setFixedSize(size);
    l->setFrameShape(QFrame::Box);
    l->setScaledContents(true);
    return l;
}

// A browse button's failure. The box has no title of its own, so it bears
// the program's title.
void showSelectingError(int number, const QString &description, QWidget *window)
{
    // The message reads "Error <number> selecting file." followed by the description on its own
    // line.
    Msg::show({QStringLiteral("Error ") + QString::number(number) + QStringLiteral(" selecting file.\n") + description,
               QStringLiteral("Mediral"), Msg::Icon::None, Msg::Buttons::OK, Msg::Answer::OK},
              window);
}

QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

frmInfo::frmInfo(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmInfo"));
    setWindowTitle(QStringLiteral("Clinic Information"));
    setAttribute(Qt::WA_DeleteOnClose);

    SST = new QTabWidget(this);
    SST->setObjectName(QStringLiteral("SST"));
    SST->addTab(buildMainPage(), QStringLiteral("Main Information"));
    SST->addTab(buildParticularsPage(), QStringLiteral("Particulars"));
    SST->addTab(buildExtraPage(), QStringLiteral("Extra"));

    Command1 = button(QStringLiteral("Command1"), QStringLiteral("Save"), this);
    Command3 = button(QStringLiteral("Command3"), QStringLiteral("Clear"), this);
    Command4 = button(QStringLiteral("Command4"), QStringLiteral("Close"), this);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(SST, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    for (QPushButton *b : {Command1, Command3, Command4}) {
        b->setMinimumWidth(90);
        bottom->addWidget(b);
    }
    outer->addLayout(bottom);

    // Every handler runs as a window action: a failure is shown, not fatal.
    const auto act = [this](void (frmInfo::*handler)()) {
        // The returned slot calls the member handler inside RunAction, so one helper serves every
        // connection below.
        return [this, handler] { RunAction(this, [&] { (this->*handler)(); }); };
    };
    // The connections come after the page builders, which create the buttons, boxes and UpDown1
    // that they reach.
    connect(Command1, &QPushButton::clicked, this, act(&frmInfo::Command1_Click));
    connect(Command2, &QPushButton::clicked, this, act(&frmInfo::Command2_Click));
    connect(Command3, &QPushButton::clicked, this, act(&frmInfo::Command3_Click));
    connect(Command4, &QPushButton::clicked, this, act(&frmInfo::Command4_Click));
    connect(WanButton1, &QPushButton::clicked, this, act(&frmInfo::WanButton1_Click));
    connect(Check1, &QCheckBox::clicked, this, act(&frmInfo::Check1_Click));
    connect(Check3, &QCheckBox::clicked, this, act(&frmInfo::Check3_Click));
    connect(Check4, &QCheckBox::clicked, this, act(&frmInfo::Check4_Click));
    connect(UpDown1, &UpDown::Change, this, act(&frmInfo::UpDown1_Change));

    // Rows 4 to 13 already hold their valu and valu2 from buildBlock; rows 1 to 3 are assigned
    // whole (name with Check3; address with the Default Menu box as Valu1 and Check4; contact),
    // while row 5 gets only Check1 and row 8 only the block switch, so their boxes stay.
    m_rows[1] = {Text1, nullptr, nullptr, Check3};
    m_rows[2] = {Text5, Text2, nullptr, Check4};
    m_rows[3] = {Text3};
    m_rows[5].chk = Check1;
    m_rows[8].chkIsBlock = true;

    // Its size when it is not maximised; it opens maximised.
    resize(900, 600);
    setWindowState(Qt::WindowMaximized);
    RunAction(this, [this] { Form_Load(); });
}

frmInfo::~frmInfo() = default;

// ---------------------------------------------------------------- pages --

QLineEdit *frmInfo::box(const QString &name, QWidget *parent)
{
    // Every line box made here joins m_boxes, which ClearAll and the Save checks walk.
    auto *b = new QLineEdit(parent);
    b->setObjectName(name);
    // The stored lines show from their beginning.
    ShowBeginning(b);
    m_boxes << b;
    return b;
}

QWidget *frmInfo::buildMainPage()
{
    auto *page = new QWidget;
    Frame1 = new QGroupBox(page);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFixedWidth(620);

    Text4 = box(QStringLiteral("Text4"), Frame1);
    Text4->setReadOnly(true);
    Text4->setText(QStringLiteral("CLINIC INFORMATION"));
    Text4->setAlignment(Qt::AlignCenter);
    QFont title = Text4->font();
    title.setBold(true);
    // The title is set 1.5 times larger than the box's own font.
    title.setPointSizeF(title.pointSizeF() * 1.5);
    Text4->setFont(title);

    pic1 = pictureBox(QStringLiteral("pic1"), QSize(200, 150), Frame1);
    Command2 = button(QStringLiteral("Command2"), QStringLiteral("Browse for logo..."), Frame1);

    Text1 = box(QStringLiteral("Text1"), Frame1);
    Text5 = new QPlainTextEdit(Frame1);
    Text5->setObjectName(QStringLiteral("Text5"));
    // Tab moves on to the next box instead of entering a tab into the address.
    Text5->setTabChangesFocus(true);
    // Three line heights of a line box; the address is added to m_boxes by hand because box()
    // makes only line boxes.
    Text5->setFixedHeight(Text1->sizeHint().height() * 3);
    m_boxes << Text5;
    Text3 = box(QStringLiteral("Text3"), Frame1);

    auto *v = new QVBoxLayout(Frame1);
    v->addWidget(Text4);
    auto *logo = new QHBoxLayout;
    logo->addWidget(pic1);
    auto *logoButton = new QVBoxLayout;
    logoButton->addStretch(1);
    logoButton->addWidget(Command2);
    logo->addLayout(logoButton);
    logo->addStretch(1);
    v->addLayout(logo);
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("Clinic Name:"), Text1);
    form->addRow(QStringLiteral("Clinic Address:"), Text5);
    form->addRow(QStringLiteral("Contact Number:"), Text3);
    v->addLayout(form);

    // The frame stands in the middle of the window's width, whatever its size.
    auto *centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addWidget(Frame1);
    centred->addStretch(1);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addLayout(centred);
    pageLayout->addStretch(1);
    return page;
}

QGroupBox *frmInfo::buildBlock(const QString &name, const QString &caption, const std::array<QString, 5> &english,
                               const std::array<QString, 5> &arabic, int firstRow)
{
    // The frame is made without a parent; buildParticularsPage places it on its page.
    auto *frame = new QGroupBox(caption);
    frame->setObjectName(name);
    // The Arabic column uses the Arabic face at three points above the window's font.
    const QFont arabicFont(ReportFontFamily(ArabicFace), font().pointSize() + 3);

    auto *grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("In English"), frame), 0, 0);
    auto *heading = new QLabel(QStringLiteral("بالعربية"), frame);
    heading->setObjectName(name + QStringLiteral("Arabic"));
    heading->setFont(arabicFont);
    heading->setLayoutDirection(Qt::RightToLeft);
    // AlignAbsolute keeps the text on the right even though the direction is right-to-left.
    heading->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    grid->addWidget(heading, 0, 1);

    for (int i = 0; i < 5; ++i) {
        QLineEdit *left = box(english[size_t(i)], frame);
        QLineEdit *right = box(arabic[size_t(i)], frame);
        right->setFont(arabicFont);
        right->setLayoutDirection(Qt::RightToLeft);
        right->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        grid->addWidget(left, i + 1, 0);
        grid->addWidget(right, i + 1, 1);
        // Box i of the block fills row firstRow + i, so firstRow 4 covers SNO 4 to 8 and firstRow
        // 9 covers SNO 9 to 13.
        m_rows[size_t(firstRow + i)].valu = left;
        m_rows[size_t(firstRow + i)].valu2 = right;
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    return frame;
}

QWidget *frmInfo::buildParticularsPage()
{
    auto *page = new QWidget;
    Check1 = new QCheckBox(QStringLiteral("Print particulars in the heading"), page);
    Check1->setObjectName(QStringLiteral("Check1"));
    Option1 = new QRadioButton(QStringLiteral("Print the first block"), page);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("Print the second block"), page);
    Option2->setObjectName(QStringLiteral("Option2"));
    // The first block is chosen until a stored row 8 says otherwise.
    Option1->setChecked(true);

    Frame3 = buildBlock(QStringLiteral("Frame3"), QStringLiteral("First block"),
                        {"Dtxt1", "DTxt2", "DTxt3", "DTxt4", "Dtxt5"},
                        {"Text16", "Text15", "Text14", "Text13", "Text17"}, 4);
    Frame4 = buildBlock(QStringLiteral("Frame4"), QStringLiteral("Second block"),
                        {"Dt21", "Dt22", "Dt23", "Dt24", "Dt25"}, {"DtU1", "DtU2", "Dtu3", "Dtu4", "Dtu5"}, 9);
    Frame3->setParent(page);
    Frame4->setParent(page);

    // Sample particulars, until the stored rows replace them.
    const QStringList english{"Name", "Qualification", "Designation", "Address", "Phone"};
    const QStringList arabic{"الاسم", "المؤهل", "الوظيفة", "العنوان", "الهاتف"};
    for (int i = 0; i < 5; ++i) {
        // The cast is needed because m_rows keeps valu as a plain widget.
        static_cast<QLineEdit *>(m_rows[size_t(4 + i)].valu)->setText(english[i]);
        m_rows[size_t(4 + i)].valu2->setText(arabic[i]);
    }

    auto *v = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    top->addWidget(Check1);
    top->addStretch(1);
    top->addWidget(Option1);
    top->addWidget(Option2);
    v->addLayout(top);
    v->addWidget(Frame3);
    v->addWidget(Frame4);
    v->addStretch(1);
    return page;
}

QWidget *frmInfo::buildExtraPage()
{
    auto *page = new QWidget;

    auto *checks = new QGroupBox(QStringLiteral("Admin Checks"), page);
    checks->setObjectName(QStringLiteral("Frame2"));
    Check3 = new QCheckBox(QStringLiteral("Print the heading on the main printout"), checks);
    Check3->setObjectName(QStringLiteral("Check3"));
    Check4 = new QCheckBox(QStringLiteral("Print the heading on all other reports"), checks);
    Check4->setObjectName(QStringLiteral("Check4"));
    Text2 = box(QStringLiteral("Text2"), checks);
    // Read-only, so the Default Menu number cannot be typed into.
    Text2->setReadOnly(true);
    Text2->setFixedWidth(48);
    Text2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    UpDown1 = new UpDown(Text2, 1, 6, 1, checks);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->setFixedHeight(Text2->sizeHint().height());
    auto *menuLabel = new QLabel(QStringLiteral("Default Menu:"), checks);
    menuLabel->setBuddy(Text2);

    auto *cv = new QVBoxLayout(checks);
    cv->addWidget(Check3);
    cv->addWidget(Check4);
    auto *menu = new QHBoxLayout;
    menu->setSpacing(0);
    menu->addWidget(menuLabel);
    menu->addSpacing(6);
    menu->addWidget(Text2);
    menu->addWidget(UpDown1);
    menu->addStretch(1);
    cv->addLayout(menu);

    auto *footer = new QGroupBox(QStringLiteral("Footer Picture"), page);
    footer->setObjectName(QStringLiteral("Frame5"));
    FNote = pictureBox(QStringLiteral("FNote"), QSize(480, 120), footer);
    WanButton1 = button(QStringLiteral("WanButton1"), QStringLiteral("Browse"), footer);
    auto *fv = new QVBoxLayout(footer);
    fv->addWidget(FNote);
    auto *browse = new QHBoxLayout;
    browse->addStretch(1);
    browse->addWidget(WanButton1);
    fv->addLayout(browse);

    auto *v = new QVBoxLayout(page);
    auto *row = new QHBoxLayout;
    row->addWidget(checks);
    row->addWidget(footer);
    row->addStretch(1);
    v->addLayout(row);
    v->addStretch(1);
    return page;
}

// ------------------------------------------------------------ text boxes --

QString frmInfo::TextOf(const QWidget *box) const
{
    // The box must be either a plain text edit or a line edit; any other widget is read as a line
    // edit.
    if (auto *lines = qobject_cast<const QPlainTextEdit *>(box))
        return lines->toPlainText();
    return static_cast<const QLineEdit *>(box)->text();
}

void frmInfo::SetTextOf(QWidget *box, const QString &text)
{
    if (auto *lines = qobject_cast<QPlainTextEdit *>(box))
        lines->setPlainText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    else
        static_cast<QLineEdit *>(box)->setText(text);
}

// --------------------------------------------------------- load, rights --

void frmInfo::Form_Load()
{
    // The rights first, so that a load that fails part-way leaves no control
    // open beyond them.
    ApplyRights();

    {
        // Only rows with SNO above 0 are read, in SNO order.
        RecordSet rs = OpenRecordset(
            QStringLiteral("SELECT SNO, Valu, Valu1, Valu2, CHK FROM Info WHERE SNO>? ORDER BY SNO"), {0});
        // A null column shows as "..." rather than as an empty box.
        const auto shown = [](const Value &v) { return v.isNull() ? QStringLiteral("...") : v.toText(); };
        while (rs.next()) {
            const int64_t sno = rs.value(0).toInt();
            // Rows outside 1 to 13 have no widgets and are passed over.
            if (sno < 1 || sno > 13)
                continue;
            const InfoRow &r = m_rows[size_t(sno)];
            SetTextOf(r.valu, shown(rs.value(1)));
            if (r.valu1)
                r.valu1->setText(shown(rs.value(2)));
            if (r.valu2)
                r.valu2->setText(shown(rs.value(3)));
            const bool chk = rs.value(4).toInt() != 0;
            if (r.chk)
                r.chk->setChecked(chk);
            // Row 8's CHK selects the block to print: non-zero checks Option2, zero Option1.
            if (r.chkIsBlock)
                (chk ? Option2 : Option1)->setChecked(true);
        }
    }

    // Row 2's Valu1 gets "1" only when null, and Text2 is then reread, replacing the "..." the
    // loop may have put there.
    Conn.exec(QStringLiteral("UPDATE Info SET Valu1=? WHERE SNO=? AND Valu1 IS NULL"), {"1", 2});
    Text2->setText(LookupValue(QStringLiteral("Info"), QStringLiteral("Valu1"), QStringLiteral("SNO=?"), {2}).toText());

    // The pictures come last, after the rows and the Default Menu number.
    LoadInfoPicture(1);
    LoadInfoPicture(2);
}

void frmInfo::ApplyRights()
{
    // Storing the details and the pictures needs the Save and the Edit right;
    // the boxes and the spinner that write at once need the Save right.
    const bool saveAndEdit = CurRights.Sect6SV && CurRights.Sect6Edt;
    for (QWidget *w : QList<QWidget *>{Command1, Command2, WanButton1})
        w->setEnabled(saveAndEdit);
    for (QWidget *w : QList<QWidget *>{Check1, Check3, Check4, Option1, Option2, UpDown1})
        w->setEnabled(CurRights.Sect6SV);
}

void frmInfo::ClearAll()
{
    // Every box in m_boxes is emptied, the read-only ones included; only the logo picture is
    // cleared, not the footer picture.
    for (QWidget *b : std::as_const(m_boxes))
        SetTextOf(b, QString());
    pic1->clear();
}

// -------------------------------------------------------------- buttons --

void frmInfo::Command1_Click()
{
    const struct {
        QWidget *box;
        const char *message;
    } required[] = {
        {Text1, "Enter Clinic Name Please"},
        {Text5, "Enter Clinic Address Please"},
        {Text3, "Enter Clinic Contacts Please"},
    };
    // The first empty required box, blanks counting as empty, is reported and focused, and nothing
    // is saved.
    for (const auto &r : required) {
        if (TextOf(r.box).trimmed().isEmpty()) {
            Msg::show({QString::fromLatin1(r.message), QStringLiteral("Information"), Msg::Icon::Critical,
                       Msg::Buttons::OK, Msg::Answer::OK},
                      this);
            r.box->setFocus();
            return;
        }
    }
    QList<QLineEdit *> lines;
    for (QWidget *b : std::as_const(m_boxes))
        if (auto *line = qobject_cast<QLineEdit *>(b))
            lines << line;
    // The save also stops when CheckTypedText refuses the line boxes.
    if (!CheckTypedText(this, lines))
        return;

    // "." in the optional boxes left empty: the "Default Menu:" number, the
    // first block's right column and the whole second block.
    QList<QLineEdit *> optional{Text2};
    // For SNO 4 to 8 only the right column is optional; from 9 on both columns are.
    for (int sno = 4; sno <= 13; ++sno) {
        if (sno >= 9)
            optional << static_cast<QLineEdit *>(m_rows[size_t(sno)].valu);
        optional << m_rows[size_t(sno)].valu2;
    }
    for (QLineEdit *b : std::as_const(optional))
        if (b->text().trimmed().isEmpty())
            b->setText(QStringLiteral("."));

    // All thirteen rows or none; a row that is missing is made.
    Transaction tx(Conn);
    for (int sno = 1; sno <= 13; ++sno) {
        const InfoRow &r = m_rows[size_t(sno)];
        QStringList sets{QStringLiteral("Valu=?")};
        // Each row's statement grows with its widgets: row 2, for example, becomes "UPDATE Info
        // SET Valu=?, Valu1=?, CHK=? WHERE SNO=?" with the address, Text2, Check4 and 2.
        Params values{TextOf(r.valu)};
        if (r.valu1) {
            sets << QStringLiteral("Valu1=?");
            values << r.valu1->text();
        }
        if (r.valu2) {
            sets << QStringLiteral("Valu2=?");
            values << r.valu2->text();
        }
        if (r.chk || r.chkIsBlock) {
            sets << QStringLiteral("CHK=?");
            // Row 8 has no check box of its own, so its CHK is 1 when Option2 is chosen.
            values << int(r.chk ? r.chk->isChecked() : Option2->isChecked());
        }
        values << sno;
        // Making the row first lets the UPDATE reach an SNO that was never stored.
        AddInfoRow(sno);
        Conn.exec(QStringLiteral("UPDATE Info SET %1 WHERE SNO=?").arg(sets.join(QStringLiteral(", "))), values);
    }
    tx.commit();

    Msg::show({QStringLiteral("Information Seved"), QStringLiteral("Information"), Msg::Icon::Information,
               Msg::Buttons::OK, Msg::Answer::OK},
              this);
}

void frmInfo::Command2_Click()
{
    BrowsePicture(1, QStringLiteral("Kelvane"));
}

void frmInfo::WanButton1_Click()
{
    BrowsePicture(2, QStringLiteral("FooterImage"));
}

void frmInfo::Command3_Click()
{
    ClearAll();
}

void frmInfo::Command4_Click()
{
    close();
}

// --------------------------------------------------------- immediate writes --

void frmInfo::Check3_Click()
{
    // Writes at once, outside the Save transaction, and only updates an existing row 1.
    Conn.exec(QStringLiteral("UPDATE Info SET CHK=? WHERE SNO=?"), {int(Check3->isChecked()), 1});
}

void frmInfo::Check4_Click()
{
    Conn.exec(QStringLiteral("UPDATE Info SET CHK=? WHERE SNO=?"), {int(Check4->isChecked()), 2});
}

void frmInfo::Check1_Click()
{
    Conn.exec(QStringLiteral("UPDATE Info SET CHK=? WHERE SNO=?"), {int(Check1->isChecked()), 5});
}

void frmInfo::UpDown1_Change()
{
    Conn.exec(QStringLiteral("UPDATE Info SET Valu1=? WHERE SNO=?"), {Text2->text(), 2});
}

// -------------------------------------------------------------- pictures --

void frmInfo::BrowsePicture(int Index, const QString &FileName)
{
    try {
        const std::optional<QString> chosen =
            FileDialog::ShowOpen({QString(), QStringLiteral("Graphics Files|*.jpg"), true, true}, this);
        // No choice made: nothing changes.
        if (!chosen)
            return;
        const QFileInfo file(*chosen);
        if (!file.isFile())
            throw FileError(53);
        // The length is stored as a whole number.
        if (file.size() > std::numeric_limits<int>::max())
            throw FileError(6);
        // An empty file, or one read back empty, is passed over without a message.
        if (file.size() == 0)
            return;
        QByteArray bytes;
        {
            QFile in(file.filePath());
            if (!in.open(QIODevice::ReadOnly))
                throw FileError(70);
            bytes = in.readAll();
            if (in.error() != QFileDevice::NoError)
                throw FileError(75);
        }
        if (bytes.isEmpty())
            return;

        // The picture goes into the database whole, as bytes.
        {
            // The bytes are written in one transaction; row 1 also gets des "Logo", row 2 only the
            // length and the bytes.
            Transaction tx(Conn);
            AddInfoRow(Index);
            if (Index == 1)
                Conn.exec(QStringLiteral("UPDATE Info SET des=?, FileLength=?, Picture=? WHERE SNO=?"),
                          {"Logo", int(bytes.size()), bytes, 1});
            else
                Conn.exec(QStringLiteral("UPDATE Info SET FileLength=?, Picture=? WHERE SNO=?"),
                          {int(bytes.size()), bytes, 2});
            tx.commit();
        }
        // The picture shown is read back from the database, not from the chosen file.
        LoadInfoPicture(Index);

        const QString mono = SystemInfo::SysPath() + QStringLiteral("Mono");
        // mkpath also succeeds when the folder already exists.
        if (!QDir().mkpath(mono))
            throw FileError(75);
        const QString copy = QDir(mono).filePath(file.fileName());
        // A file chosen from "Mono" itself is already there.
        if (QFileInfo(copy) != file) {
            // An older copy is removed first because QFile::copy does not overwrite an existing
            // file.
            if (QFileInfo::exists(copy) && !QFile::remove(copy))
                throw FileError(70);
            if (!QFile::copy(file.filePath(), copy))
                throw FileError(75);
        }
        const QString name = file.fileName();
        // The chosen name is passed without its last four characters, so "logo.jpg" gives "logo";
        // a name shorter than four characters gives an empty string. The database write comes
        // before the copy, so a failed copy leaves the stored picture in place.
        RenameFilesInFolder(mono + QDir::separator(), name.size() >= 4 ? name.chopped(4) : QString(), FileName);
    } catch (const FileError &e) {
        showSelectingError(e.number(), e.description(), this);
    } catch (const DbError &e) {
        showSelectingError(DatabaseErrorNumber, e.message(), this);
    } catch (const std::bad_alloc &) {
        // Only file, database and memory failures are reported here; any other exception leaves
        // the handler.
        showSelectingError(7, FileError(7).description(), this);
    }
}

void frmInfo::LoadInfoPicture(int Index)
{
    QLabel *image = Index == 1 ? pic1 : FNote;
    // Failures are passed over: what could not be read is not shown.
    QByteArray bytes;
    try {
        RecordSet rs = OpenRecordset(QStringLiteral("SELECT Picture, FileLength FROM Info WHERE SNO=?"),
                                     {Index == 1 ? 1 : 2});
        // With no stored row the picture is cleared; with a database failure the current picture
        // is left as it is.
        if (!rs.next()) {
            image->clear();
            return;
        }
        const int64_t length = rs.value(1).toInt();
        // The stored length, held to 0 to the largest int, limits the bytes taken, so a FileLength
        // of 0 gives no bytes and no picture.
        bytes = rs.value(0).toBytes().left(qsizetype(std::clamp<int64_t>(length, 0, std::numeric_limits<int>::max())));
    } catch (const DbError &) {
        return;
    }

    // QPixmap loads from a file, so the bytes pass through a temporary file, which is removed
    // afterwards.
    const QString temp = GetTempFile();
    if (temp.isEmpty())
        return;
    {
        QFile out(temp);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(bytes);
    }
    QPixmap picture;
    // Bytes that do not load as a picture leave the previous picture showing.
    if (picture.load(temp))
        image->setPixmap(picture);
    QFile::remove(temp);
}

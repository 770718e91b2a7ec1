#include "frmAdmin.h"

#include "EntryBox.h"
#include "EncodeModule.h"
#include "FirstAdminPasswordDialog.h"
#include "ModUserRight.h"
#include "Module1.h"
#include "MessageBox.h"
#include "NumberText.h"
#include "Passwords.h"
#include "ReportLayout.h"
#include "UserAccounts.h"
#include "WholeText.h"
#include "WindowAction.h"
#include "frmMD.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QColor LightGreen(192, 255, 192);
const QColor LightYellow(255, 255, 192);

// The rights columns in the page's order (ChkS, ChkD, ChkR, ChkE, ChkA) and
// the UsrRight column each one holds.
const char *const ArrayNames[] = {"ChkS", "ChkD", "ChkR", "ChkE", "ChkA"};
const char *const ColumnCaptions[] = {"Save", "Delete", "Reports", "Edit", "Account"};
const char *const SectionCaptions[] = {"Purchase",   "Sale Counter/ Invoice", "Stock Issue", "Menu Items",
                                       "Bank",       "Master Tables",         "Employee",    "Extra"};

// Users are chosen from the list; typing into the combo box is dropped (it
// would otherwise jump to a matching item).
class DropTyping : public QObject {
public:
    using QObject::QObject;
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent *>(event)->text();
            if (!text.isEmpty() && text.at(0).isPrint())
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

void setBase(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    w->setPalette(p);
}

QLineEdit *passwordBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setEchoMode(QLineEdit::Password);
    return box;
}

QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

int flagOf(const QCheckBox *box)
{
    return box->isChecked() ? 1 : 0;
}

const QString UserTable = QStringLiteral("USR");
const QString UserKey = QStringLiteral("UID");
const QStringList UserColumns{QStringLiteral("Name"), QStringLiteral("Details"), QStringLiteral("Login"),
                              QStringLiteral("PW")};

// The user of that number as stored now; nothing when there is none.
std::optional<RowAsRead> readUser(int uid)
{
    return RowAsRead::read(Conn, UserTable, {{UserKey, uid}}, UserColumns);
}

// Whether a row of that key is stored now, whatever its values.
bool keyStored(const RowAsRead &row)
{
    return RowAsRead::read(Conn, row.table(), row.key(), {}).has_value();
}

// The row as it stands once `set` was written over it.
RowAsRead written(const RowAsRead &row, const std::vector<RowAsRead::Column> &set)
{
    std::vector<RowAsRead::Column> values = row.values();
    for (RowAsRead::Column &v : values)
        for (const RowAsRead::Column &s : set)
            if (v.name == s.name)
                v.value = s.value;
    return RowAsRead(row.table(), row.key(), std::move(values));
}

const QString UserGoneText = QStringLiteral("This user is no longer stored: it has been deleted.");

} // namespace

frmAdmin::frmAdmin(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAdmin"));
    setWindowTitle(QStringLiteral("Administrator"));

    buildGate();

    SST = new QTabWidget(this);
    SST->setObjectName(QStringLiteral("SST"));
    SST->addTab(buildUsersPage(), QStringLiteral("Users"));
    SST->addTab(buildAdminLoginPage(), QStringLiteral("&Administrator Login"));
    SST->addTab(buildRightsPage(), QStringLiteral("User Rights"));
    SST->setCurrentIndex(0);
    SST->hide();
    connect(SST, &QTabWidget::currentChanged, this, [this](int page) { RunAction(this, [&] { SST_Click(page); }); });

    // The gate keeps its narrow column on the left and the pages their place
    // on the right at every size, also while the pages are hidden.
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(Frame2, 0, Qt::AlignTop | Qt::AlignLeft);
    layout->addWidget(SST, 1);
    QSizePolicy pages = SST->sizePolicy();
    pages.setRetainSizeWhenHidden(true);
    SST->setSizePolicy(pages);

    setFocusProxy(Text1);
    Form_Load();
}

frmAdmin::~frmAdmin() = default;

void frmAdmin::buildGate()
{
    Frame2 = new QGroupBox(QStringLiteral("Admin"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Text1 = passwordBox(QStringLiteral("Text1"), Frame2);
    Text1->setAlignment(Qt::AlignCenter);
    QFont bold = Text1->font();
    bold.setBold(true);
    Text1->setFont(bold);
    QPalette red = Text1->palette();
    red.setColor(QPalette::Text, Qt::red);
    Text1->setPalette(red);
    Command1 = button(QStringLiteral("Command1"), QStringLiteral("&OK"), Frame2);
    Command2 = button(QStringLiteral("Command2"), QStringLiteral("E&xit"), Frame2);

    auto *v = new QVBoxLayout(Frame2);
    v->addWidget(new QLabel(QStringLiteral("Enter Password:"), Frame2));
    v->addWidget(Text1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    v->addLayout(buttons);

    ConnectAction(Text1, &QLineEdit::returnPressed, this, &frmAdmin::Command1_Click);
    ConnectAction(Command1, &QPushButton::clicked, this, &frmAdmin::Command1_Click);
    ConnectAction(Command2, &QPushButton::clicked, this, &frmAdmin::Command2_Click);
}

QWidget *frmAdmin::buildUsersPage()
{
    auto *page = new QWidget;
    auto *Frame1 = new QGroupBox(QStringLiteral("Add /Edit Users"), page);
    Frame1->setObjectName(QStringLiteral("Frame1"));

    auto box = [&](const QString &name) {
        auto *b = new QLineEdit(Frame1);
        b->setObjectName(name);
        setBase(b, LightGreen);
        // A chosen user's name and details show from their first letter.
        ShowBeginning(b);
        return b;
    };
    Text2 = box(QStringLiteral("Text2"));
    Text2->setReadOnly(true);
    Text3 = box(QStringLiteral("Text3"));
    Text4 = box(QStringLiteral("Text4"));
    Text5 = box(QStringLiteral("Text5"));
    Text6 = box(QStringLiteral("Text6"));
    Text6->setEchoMode(QLineEdit::Password);
    QFont boldMask = Text6->font();
    boldMask.setBold(true);
    Text6->setFont(boldMask);
    Check33 = new QCheckBox(QStringLiteral("Show Characters"), Frame1);
    Check33->setObjectName(QStringLiteral("Check33"));
    Command3 = button(QStringLiteral("Command3"), QStringLiteral("&Save"), Frame1);
    Command5 = button(QStringLiteral("Command5"), QStringLiteral("&Delete"), Frame1);
    Command4 = button(QStringLiteral("Command4"), QStringLiteral("&Clear"), Frame1);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("SNO:"), Text2);
    form->addRow(QStringLiteral("Name:"), Text3);
    form->addRow(QStringLiteral("Details:"), Text4);
    form->addRow(QStringLiteral("Login ID:"), Text5);
    form->addRow(QStringLiteral("Password:"), Text6);
    form->addRow(QString(), Check33);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command3);
    buttons->addWidget(Command5);
    buttons->addWidget(Command4);
    auto *frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addLayout(form);
    frameLayout->addLayout(buttons);
    frameLayout->addStretch();

    GRD = new FlexGrid(page);
    GRD->setObjectName(QStringLiteral("GRD"));
    setBase(GRD, LightGreen);
    // A name or details wider than the column are shown whole all the same.
    WholeText::install(*GRD);

    auto *layout = new QHBoxLayout(page);
    layout->addWidget(Frame1);
    layout->addWidget(GRD, 1);

    setTabOrder(Text2, Text3);
    setTabOrder(Text3, Text4);
    setTabOrder(Text4, Text5);
    setTabOrder(Text5, Text6);
    setTabOrder(Text6, Command3);
    setTabOrder(Command3, Command5);
    setTabOrder(Command5, Command4);

    // Enter moves on to the next box, from the password box to "&Save".
    for (QLineEdit *b : {Text2, Text3, Text4, Text5, Text6})
        connect(b, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    ConnectAction(Command3, &QPushButton::clicked, this, &frmAdmin::Command3_Click);
    ConnectAction(Command4, &QPushButton::clicked, this, &frmAdmin::Command4_Click);
    ConnectAction(Command5, &QPushButton::clicked, this, &frmAdmin::Command5_Click);
    ConnectAction(Check33, &QCheckBox::toggled, this, &frmAdmin::Check33_Click);
    ConnectAction(GRD, &FlexGrid::DblClick, this, &frmAdmin::GRD_DblClick);
    return page;
}

QWidget *frmAdmin::buildAdminLoginPage()
{
    auto *page = new QWidget;
    Text7 = passwordBox(QStringLiteral("Text7"), page);
    Text8 = passwordBox(QStringLiteral("Text8"), page);
    Text9 = passwordBox(QStringLiteral("Text9"), page);
    for (QLineEdit *b : {Text7, Text8, Text9})
        setBase(b, LightYellow);
    Command6 = button(QStringLiteral("Command6"), QStringLiteral("Save"), page);
    Command7 = button(QStringLiteral("Command7"), QStringLiteral("Clear"), page);

    auto *form = new QFormLayout;
    // Boxes as wide as a password needs, not as wide as the window.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    for (QLineEdit *b : {Text7, Text8, Text9})
        b->setFixedWidth(220);
    form->addRow(QStringLiteral("Old Password :"), Text7);
    form->addRow(QStringLiteral("New Password:"), Text8);
    form->addRow(QStringLiteral("Confirm Password :"), Text9);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command6);
    buttons->addWidget(Command7);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addStretch();

    ConnectAction(Command6, &QPushButton::clicked, this, &frmAdmin::Command6_Click);
    ConnectAction(Command7, &QPushButton::clicked, this, &frmAdmin::Command7_Click);
    return page;
}

QWidget *frmAdmin::buildRightsPage()
{
    auto *page = new QWidget;
    auto *Frame3 = new QGroupBox(QStringLiteral("User Information"), page);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto *Label6 = new QLabel(QStringLiteral("User Name:"), Frame3);
    Label6->setObjectName(QStringLiteral("Label6"));
    Combo1 = new ComboBox(Frame3);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->installEventFilter(new DropTyping(Combo1));
    Label7 = new QLabel(QStringLiteral("Label7"), Frame3);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setVisible(false);
    auto *frameLayout = new QHBoxLayout(Frame3);
    frameLayout->addWidget(Label6);
    Combo1->setMinimumWidth(260);
    frameLayout->addWidget(Combo1);
    frameLayout->addWidget(Label7);
    frameLayout->addStretch(1);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Sections"), page), 0, 0);
    for (int c = 0; c < ColumnCount; ++c) {
        grid->addWidget(new QLabel(QString::fromLatin1(ColumnCaptions[c]), page), 0, c + 1, Qt::AlignCenter);
        for (int i = 0; i <= 8; ++i) {
            auto *box = new QCheckBox(page);
            box->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(ArrayNames[c])).arg(i));
            Chk[c][size_t(i)] = box;
            grid->addWidget(box, i + 1, c + 1, Qt::AlignCenter);
            ConnectAction(box, &QCheckBox::toggled, this, [this, c, i] { Chk_Click(c, i); });
        }
    }
    for (int s = 1; s <= 8; ++s)
        grid->addWidget(new QLabel(QString::fromLatin1(SectionCaptions[s - 1]), page), s + 1, 0);
    // The columns stand close together; the room to spare is on the right.
    grid->setHorizontalSpacing(24);
    grid->setColumnStretch(ColumnCount + 1, 1);
    Command8 = button(QStringLiteral("Command8"), QStringLiteral("Save"), page);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(Frame3);
    layout->addLayout(grid);
    layout->addWidget(Command8, 0, Qt::AlignLeft);
    layout->addStretch();

    // The master boxes, "Save", then the section boxes column by column.
    QWidget *previous = Combo1;
    auto chain = [&](QWidget *next) {
        setTabOrder(previous, next);
        previous = next;
    };
    for (int c = 0; c < ColumnCount; ++c)
        chain(Chk[c][0]);
    chain(Command8);
    for (int c = 0; c < ColumnCount; ++c)
        for (int i = 1; i <= 8; ++i)
            chain(Chk[c][size_t(i)]);

    ConnectAction(Combo1, &ComboBox::Click, this, &frmAdmin::Combo1_Click);
    ConnectAction(Command8, &QPushButton::clicked, this, &frmAdmin::Command8_Click);
    return page;
}

void frmAdmin::showDbError(const QString &message)
{
    Msg::inform(message, QStringLiteral("Administrator"), Msg::Icon::Critical, this);
}

void frmAdmin::fillUserList()
{
    // The list never shows the stored passwords.
    FillGrid(QStringLiteral("SELECT UID, Name, Details, Login FROM USR ORDER BY UID"), *GRD);
    WholeText::fitRows(*GRD);
}

void frmAdmin::Form_Load()
{
    // Each step stands alone: one that fails is shown and the next runs.
    RunAction(this, [this] { ClearAll(); });
    RunAction(this, [this] {
        fillUserList();
        GRD->setColWidth(2, 2000);
        GRD->setColWidth(3, 2000);
        WholeText::fitRows(*GRD);
    });
    // The gate always compares with the password stored now.
    LoadAdminPW();
}

void frmAdmin::ClearAll()
{
    for (QLineEdit *b : {Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8, Text9})
        b->clear();
    m_userAsRead.reset();
    Text2->setText(QString::number(NextID(QStringLiteral("USR"), QStringLiteral("UID"))));
}

// ------------------------------------------------------------------ gate --

void frmAdmin::Command1_Click()
{
    // A blank administrator password was open to anybody: whatever is typed,
    // a real one is chosen first (unless another workstation has meanwhile).
    if (AdminPWIsBlank()) {
        LoadAdminPW();
        if (AdminPWIsBlank()) {
            chooseAdminPassword();
            return;
        }
    }
    if (AdminPasswordMatches(Text1->text())) {
        SST->setVisible(true);
        // The administrator may now use the main window's entries too.
        frmMD::EnableDatabaseEntries();
        return;
    }
    Msg::inform(QStringLiteral("Password Invalid. Can not login"), QStringLiteral("Login"), Msg::Icon::Critical,
                this);
    Text1->setFocus();
}

void frmAdmin::chooseAdminPassword()
{
    FirstAdminPasswordDialog dialog(this, FirstAdminPasswordDialog::Purpose::ReplaceBlankPassword);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    Text1->clear();
    Text1->setFocus();
    if (!chosen)
        return;
    if (ReplaceBlankAdminPW(dialog.password()))
        Msg::inform(QStringLiteral("The administrator password is set. Type it in \"Enter Password:\" to open the "
                                   "Admin Section."),
                    QStringLiteral("Login"), Msg::Icon::Information, this);
    else
        Msg::inform(QStringLiteral("Another workstation has set the administrator password meanwhile, so the one "
                                   "typed here was not stored. Type that password to open the Admin Section."),
                    QStringLiteral("Login"), Msg::Icon::Exclamation, this);
}

void frmAdmin::Command2_Click()
{
    close();
}

// ------------------------------------------------------------ users page --

void frmAdmin::Command3_Click()
{
    if (Text2->text().trimmed().isEmpty())
        Text2->setText(QString::number(NextID(QStringLiteral("USR"), QStringLiteral("UID"))));
    if (Text3->text().trimmed().isEmpty()) {
        Msg::inform(QStringLiteral("Enter User Name Please"), QStringLiteral("Name"), Msg::Icon::Critical, this);
        Text3->setFocus();
        return;
    }
    if (!CheckTypedText(this, {Text3, Text4, Text5, Text6}))
        return;
    // An empty box keeps a stored password and never makes one; blanks alone
    // are no password.
    const QString password = Text6->text();
    const auto refusePassword = [this](const QString &why) {
        Msg::inform(why, QStringLiteral("Password"), Msg::Icon::Critical, this);
        Text6->setFocus();
    };
    if (!password.isEmpty() && password.trimmed().isEmpty()) {
        refusePassword(QStringLiteral("A password of blanks only is not a password. Type one with letters, digits "
                                      "or signs."));
        return;
    }
    if (!m_userAsRead && password.isEmpty()) {
        refusePassword(QStringLiteral("A new user needs a password. Type it in \"Password:\" and press Save again."));
        return;
    }
    if (Text4->text().trimmed().isEmpty())
        Text4->setText(QStringLiteral("ABC"));
    if (Text5->text().trimmed().isEmpty())
        Text5->setText(QStringLiteral("00"));

    const QString name = Text3->text().trimmed();
    const QString details = Text4->text().trimmed();
    const QString login = Text5->text().trimmed();
    // Hashing takes a moment on purpose: done before any transaction.
    const QString hash = password.isEmpty() ? QString() : HashPassword(password);

    if (m_userAsRead) {
        std::vector<RowAsRead::Column> set{{QStringLiteral("Name"), name},
                                           {QStringLiteral("Details"), details},
                                           {QStringLiteral("Login"), login}};
        if (!password.isEmpty())
            set.push_back({QStringLiteral("PW"), hash});
        if (m_userAsRead->update(Conn, set)) {
            m_userAsRead = written(*m_userAsRead, set);
            fillUserList();
            return;
        }
        if (keyStored(*m_userAsRead)) {
            userNotAsRead(QStringLiteral("nothing was saved"));
            return;
        }
        // Deleted (here or at another workstation): stored anew, under the
        // number free now, only with a typed password.
        if (password.isEmpty()) {
            fillUserList();
            refusePassword(UserGoneText + QStringLiteral(" Nothing was saved. To store it anew, type a password "
                                                         "and press Save."));
            return;
        }
    }
    // A new user takes the number free at the moment of writing: the number
    // shown is only a forecast.
    const int uid = AddUser(Conn, name, details, login, hash);
    Text2->setText(QString::number(uid));
    m_userAsRead = RowAsRead(UserTable, {{UserKey, uid}},
                             {{QStringLiteral("Name"), name},
                              {QStringLiteral("Details"), details},
                              {QStringLiteral("Login"), login},
                              {QStringLiteral("PW"), hash}});
    fillUserList();
}

void frmAdmin::userNotAsRead(const QString &notDone)
{
    fillUserList();
    Msg::inform(QStringLiteral("This user was changed at another workstation after it was chosen here, so %1. The "
                               "list now shows the users as they are stored: choose the user again to see the change.")
                    .arg(notDone),
                QStringLiteral("Users"), Msg::Icon::Exclamation, this);
}

void frmAdmin::Command4_Click()
{
    ClearAll();
}

void frmAdmin::Command5_Click()
{
    // No title of its own: the box bears the program's title.
    if (!Msg::askYesNo(QStringLiteral("Are you sure to delete this user?"), QStringLiteral("Mediral"),
                       Msg::Answer::No, Msg::Icon::Question, this))
        return;
    // Only a stored user shown on the page: a number merely proposed for a
    // new user may meanwhile belong to another workstation's new user.
    if (!m_userAsRead)
        return;
    const Value uid = m_userAsRead->value(UserKey);
    const bool deleted = m_userAsRead->write(Conn, [&] {
        Conn.exec(QStringLiteral("DELETE FROM USR WHERE UID=?"), {uid});
        Conn.exec(QStringLiteral("DELETE FROM UsrRight WHERE UID=?"), {uid});
        return true;
    });
    if (!deleted) {
        if (keyStored(*m_userAsRead)) {
            userNotAsRead(QStringLiteral("it was not deleted"));
        } else {
            fillUserList();
            Msg::inform(UserGoneText, QStringLiteral("Users"), Msg::Icon::Exclamation, this);
        }
        return;
    }
    // The boxes keep the deleted user; saving them stores it anew, with a
    // typed password.
    fillUserList();
}

void frmAdmin::GRD_DblClick()
{
    const int row = GRD->Row();
    if (row < GRD->FixedRows() || GRD->Cols() < 5)
        return;
    // The page shows the user as stored now, which Save compares with.
    const int uid = ReadNumber(GRD->TextMatrix(row, 1)).toInt32(Rounding::TowardZero);
    std::optional<RowAsRead> user = readUser(uid);
    if (!user) {
        fillUserList();
        Msg::inform(UserGoneText + QStringLiteral(" The list now shows the users as they are stored."),
                    QStringLiteral("Users"), Msg::Icon::Exclamation, this);
        return;
    }
    Text2->setText(QString::number(uid));
    Text3->setText(user->value(QStringLiteral("Name")).toText());
    Text4->setText(user->value(QStringLiteral("Details")).toText());
    Text5->setText(user->value(QStringLiteral("Login")).toText());
    m_userAsRead = std::move(user);
    // The stored password is a hash and never shown: the box stays empty,
    // and saving with it empty keeps the password.
    Text6->clear();
}

void frmAdmin::Check33_Click()
{
    if (Check33->isChecked()) {
        QFont readable = Text6->font();
        readable.setFamily(ReportFontFamily(QStringLiteral("Arial")));
        Text6->setEchoMode(QLineEdit::Normal);
        Text6->setFont(readable);
    } else {
        QFont masked = Text6->font();
        masked.setFamily(font().family());
        Text6->setEchoMode(QLineEdit::Password);
        Text6->setFont(masked);
    }
}

// --------------------------------------------- administrator login page --

void frmAdmin::Command6_Click()
{
    if (!AdminPasswordMatches(Text7->text())) {
        Msg::inform(QStringLiteral("Administrator Password in incorrect. Re-try please."), QStringLiteral("Password"),
                    Msg::Icon::Critical, this);
        Text7->setFocus();
        return;
    }
    if (!CheckTypedText(this, {Text8, Text9}))
        return;
    // The gate compares without the blanks around: blanks alone would open
    // it to anybody.
    if (Text8->text().trimmed().isEmpty()) {
        Msg::inform(FirstAdminPasswordDialog::BlankText, QStringLiteral("Password"), Msg::Icon::Critical, this);
        Text8->setFocus();
        return;
    }
    if (Text8->text() != Text9->text()) {
        Msg::inform(QStringLiteral("Confirm password does not match. Retry it please"), QStringLiteral("Password"),
                    Msg::Icon::Critical, this);
        Text8->setFocus();
        return;
    }
    const QString newPassword = Text8->text();
    try {
        if (Conn.exec(QStringLiteral("UPDATE Info SET Valu3=? WHERE NBR=?"), {EncodeBase64(newPassword), 4}) == 0) {
            // Without its settings row the password cannot be kept; the gate
            // goes on with the one it has.
            Msg::inform(QStringLiteral("The administrator password was not changed: the settings row that holds it "
                                       "is missing from the database."),
                        QStringLiteral("Password"), Msg::Icon::Critical, this);
            return;
        }
    } catch (const DbError &e) {
        showDbError(e.message());
        return;
    }
    SetAdminPW(newPassword);
    Msg::inform(QStringLiteral("Login Changed"), QStringLiteral("Login"), Msg::Icon::Information, this);
}

void frmAdmin::Command7_Click()
{
    Command4_Click();
    Text7->setFocus();
}

// ------------------------------------------------------ user rights page --

void frmAdmin::SST_Click(int page)
{
    if (page != 2)
        return;
    try {
        // Selecting the first user raises Combo1's Click, which shows its rights.
        FillCombo(QStringLiteral("SELECT UID, Name FROM USR ORDER BY UID"), *Combo1);
    } catch (const DbError &e) {
        showDbError(e.message());
    }
}

void frmAdmin::Combo1_Click()
{
    Label7->setText(QString::number(LeadingKey(Combo1->Text())));
    USRLoad();
}

void frmAdmin::Chk_Click(int column, int index)
{
    if (index != 0)
        return;
    const bool ticked = Chk[size_t(column)][0]->isChecked();
    for (int i = 1; i <= 8; ++i)
        Chk[size_t(column)][size_t(i)]->setChecked(ticked);
}

void frmAdmin::CLRCheck()
{
    for (int c : {ColS, ColE, ColD, ColR, ColA})
        Chk[size_t(c)][0]->setChecked(false);
}

void frmAdmin::USRLoad()
{
    CLRCheck();
    const int uid = ReadNumber(Label7->text()).toInt32(Rounding::TowardZero);
    try {
        RecordSet rs = Conn.query(QStringLiteral("SELECT * FROM UsrRight WHERE UID=? ORDER BY Sect"), {uid});
        const int column[ColumnCount] = {rs.fieldIndex(QStringLiteral("SV")), rs.fieldIndex(QStringLiteral("Dlt")),
                                         rs.fieldIndex(QStringLiteral("Rpt")), rs.fieldIndex(QStringLiteral("Edt")),
                                         rs.fieldIndex(QStringLiteral("Acc1"))};
        for (int k = 1; k <= 8 && rs.next(); ++k)
            for (int c = 0; c < ColumnCount; ++c)
                if (column[c] >= 0)
                    Chk[size_t(c)][size_t(k)]->setChecked(rs.value(column[c]).toInt() != 0);
    } catch (const DbError &) {
        // What could not be read keeps what it showed.
    }
}

void frmAdmin::ADDRights(int UID)
{
    AddRightsRows(Conn, UID);
}

void frmAdmin::ADDRights2(int UID, quint8 Sect)
{
    // Acc1 takes the column's default, 0.
    Conn.exec(QStringLiteral("INSERT INTO UsrRight (UID, Sect, Edt, Dlt, Rpt, SV) VALUES (?, ?, ?, ?, ?, ?)"),
              {UID, int(Sect), 0, 0, 0, 0});
}

void frmAdmin::Command8_Click()
{
    if (Combo1->ListIndex() < 0)
        return; // no user chosen
    const int uid = ReadNumber(Label7->text()).toInt32(Rounding::TowardZero);
    try {
        Transaction tx(Conn);
        auto sections = [uid] {
            std::vector<int> sects;
            RecordSet rs = Conn.query(QStringLiteral("SELECT Sect FROM UsrRight WHERE UID=? ORDER BY Sect"), {uid});
            while (rs.next())
                sects.push_back(int(rs.value(0).toInt()));
            return sects;
        };
        std::vector<int> sects = sections();
        if (sects.empty()) {
            ADDRights(uid);
            sects = sections();
        } else if (sects.size() < 8) {
            // A user with only some of the eight rows gets the missing
            // sections, so that every row the page shows is stored.
            size_t rows = sects.size();
            for (int sect = 1; sect <= 8 && rows < 8; ++sect)
                if (std::find(sects.begin(), sects.end(), sect) == sects.end()) {
                    ADDRights2(uid, quint8(sect));
                    ++rows;
                }
            sects = sections();
        }
        // Row k of the page goes into the k-th of the user's rows.
        for (size_t k = 1; k <= 8 && k <= sects.size(); ++k)
            Conn.exec(QStringLiteral("UPDATE UsrRight SET SV=?, Dlt=?, Rpt=?, Edt=?, Acc1=? WHERE UID=? AND Sect=?"),
                      {flagOf(Chk[ColS][k]), flagOf(Chk[ColD][k]), flagOf(Chk[ColR][k]), flagOf(Chk[ColE][k]),
                       flagOf(Chk[ColA][k]), uid, sects[k - 1]});
        tx.commit();
    } catch (const DbError &e) {
        showDbError(e.message());
        return;
    }
    // The person at the keyboard keeps their own rights, freshly read: granting
    // rights to another user never changes what the running program allows.
    // Should the reading fail, the rights stay as they were.
    if (CurUID != 0) {
        try {
            UserRights(CurUID);
        } catch (const DbError &) {
        }
    }
    Msg::inform(QStringLiteral("Record saved"), QStringLiteral("Save"), Msg::Icon::Information, this);
}

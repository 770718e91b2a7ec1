/*
 * Shows the maximized sign-in window and, on a correct name and password, opens the main window.
 * The constructor draws a top band, a banner strip and a fixed-size panel with server, user and
 * password boxes. Form_Load then fills the boxes and the login type from the workstation's
 * configuration files. Command1_Click opens the connection, saves the server and user names, reads
 * the administrator password and checks the user through VerifyUser, which sets CurUserName,
 * CurUserPW and CurUID. Only then are the toolbar and the main window enabled and this window
 * closed. Image4_Click opens the connection for the admin window without a user's password.
 * Closing this window before signing in ends the program.
 */
#include "frmLogin.h"

#include "FormLook.h"

#include "AdminWindows.h"
#include "EntryBox.h"
#include "MessageBox.h"
#include "ModUserRight.h"
#include "Module1.h"
#include "UserAccounts.h"
#include "WindowAction.h"
#include "Startup.h"
#include "SystemInfo.h"
#include "ToolbarPictures.h"
#include "WindowHost.h"
#include "frmMD.h"
#include "frmMain.h"

#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace {

// Measures of the window are in twips, 15 to a pixel on screen.
int tw(int twips)
{
    // Example: tw(100) = round(6.67) = 7 pixels; tw(3300) = 220 pixels.
    return qRound(twips / 15.0);
}

const QColor serverBoxUnlocked(192, 255, 192);
// Panel measures in pixels. panelTop (118) is larger than bandHeight plus the 8-pixel banner (86),
// so the panel starts below both.
constexpr int panelWidth = 450;
constexpr int panelHeight = 280;
constexpr int panelTop = 118;
constexpr int bandHeight = 78;

void setTextColour(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    w->setPalette(p);
}

QLabel *label(QWidget *parent, const char *name, const QString &caption)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QLabel *pictureLabel(QWidget *parent, const char *name, const QPixmap &pm)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setPixmap(pm);
    l->setFixedSize(pm.size());
    return l;
}

// The panel's background picture: a soft evening sky over a counter, with a
// large faint cup in the lower right corner.
QPixmap panelPicture(QSize size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(255, 255, 255));
    sky.setColorAt(0.55, QColor(236, 246, 250));
    sky.setColorAt(1, QColor(206, 229, 238));
    p.fillRect(pm.rect(), sky);
    p.setOpacity(0.10);
    // For the 280-high panel, cup is 140, drawn at x 450 - 140 - 4 = 306 and y 280 - 140 + 14 =
    // 154. Its lowest 14 pixels fall past the bottom edge and are cut off.
    const int cup = size.height() / 2;
    p.drawPixmap(size.width() - cup - 4, size.height() - cup + cup / 10,
                 ToolbarPictures::picture(ToolbarPictures::SaleRelated, cup));
    p.setOpacity(1);
    p.setPen(QPen(QColor(120, 170, 190), 2));
    p.setBrush(Qt::NoBrush);
    // Inset by one pixel so the 2-pixel pen is drawn wholly inside the pixmap.
    p.drawRoundedRect(QRectF(pm.rect()).adjusted(1, 1, -1, -1), 8, 8);
    return pm;
}

// The banner below the top band: a strip in the house colours.
QPixmap bannerPicture()
{
    // Only 400 wide; Image3 scales its contents, so Form_Resize stretches it across the whole
    // window width.
    QPixmap pm(400, 8);
    QPainter p(&pm);
    QLinearGradient g(0, 0, pm.width(), 0);
    g.setColorAt(0, QColor(192, 64, 0));
    g.setColorAt(0.5, QColor(255, 160, 60));
    g.setColorAt(1, QColor(120, 60, 20));
    p.fillRect(pm.rect(), g);
    return pm;
}

} // namespace

frmLogin::frmLogin(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Login "));
    setWindowIcon(ToolbarPictures::icon(ToolbarPictures::Password));
    // The widget is freed once it closes, including after a successful sign-in.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowState(Qt::WindowMaximized);
    SetBackColor(this);
    // Room for the panel plus margins: 490 by 118 + 280 + 20 = 418 pixels.
    setMinimumSize(panelWidth + 40, panelTop + panelHeight + 20);

    // The white top band with the program's title and a picture at the right.
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    SetBackColor(Shape1, Qt::white);
    Label4 = label(Shape1, "Label4", QStringLiteral("Corvanta"));
    QFont title(QStringLiteral("Liberation Serif"));
    title.setPointSize(30);
    title.setBold(true);
    title.setItalic(true);
    Label4->setFont(title);
    setTextColour(Label4, QColor(150, 50, 0));
    // Placed by hand, since Shape1 has no layout.
    Label4->move(24, 6);
    Label4->adjustSize();
    Image3 = new QLabel(this);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setPixmap(bannerPicture());
    Image3->setScaledContents(true);
    Image2 = pictureLabel(this, "Image2", ToolbarPictures::picture(ToolbarPictures::SaleRelated, 66));

    // The login panel.
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFixedSize(panelWidth, panelHeight);
    {
        QPalette p = Frame1->palette();
        // The picture is drawn once for the panel's fixed size, so it always fits the frame
        // exactly.
        p.setBrush(QPalette::Window, QBrush(panelPicture(Frame1->size())));
        Frame1->setPalette(p);
        Frame1->setAutoFillBackground(true);
    }

    Label6 = label(Frame1, "Label6", QStringLiteral("Login"));
    QFont heading = Label6->font();
    heading.setPointSize(16);
    heading.setBold(true);
    Label6->setFont(heading);
    setTextColour(Label6, QColor(0, 70, 110));

    Label5 = label(Frame1, "Label5", QStringLiteral("Server Name:"));
    Label2 = label(Frame1, "Label2", QStringLiteral("User Name:"));
    Label3 = label(Frame1, "Label3", QStringLiteral("Password:"));
    Image6 = pictureLabel(Frame1, "Image6", ToolbarPictures::picture(ToolbarPictures::Database, 24));
    Image1 = pictureLabel(Frame1, "Image1", ToolbarPictures::picture(ToolbarPictures::User, 24));
    Image5 = pictureLabel(Frame1, "Image5", ToolbarPictures::picture(ToolbarPictures::Password, 24));

    Text1 = new QLineEdit(Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text2 = new QLineEdit(Frame1);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text3 = new QLineEdit(Frame1);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setEchoMode(QLineEdit::Password);
    setTextColour(Text3, QColor(128, 0, 0));
    for (QLineEdit *box : {Text1, Text2, Text3}) {
        box->setMinimumWidth(230);
        // The server and user names read from the workstation's files show
        // from their beginning.
        ShowBeginning(box);
    }

    Label11 = label(Frame1, "Label11", QStringLiteral("Login As:"));
    Label10 = label(Frame1, "Label10", QString());
    QFont typeFont = Label10->font();
    typeFont.setBold(true);
    typeFont.setUnderline(true);
    Label10->setFont(typeFont);
    setTextColour(Label10, QColor(0, 0, 192));
    // The login type acts as a link; its clicks arrive through eventFilter.
    Label10->setCursor(Qt::PointingHandCursor);
    Label10->setToolTip(QStringLiteral("Click to change the login type"));

    Image4 = pictureLabel(Frame1, "Image4", ToolbarPictures::picture(ToolbarPictures::Admin, 24));
    Image4->setCursor(Qt::PointingHandCursor);
    Image4->setToolTip(QStringLiteral("Admin Section"));
    Command1 = new QPushButton(QStringLiteral("&Login"), Frame1);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setIcon(ToolbarPictures::icon(ToolbarPictures::Main));
    Command1->setMinimumWidth(100);
    Command1->setAutoDefault(false);

    Label1 = label(Frame1, "Label1", QString());
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setTextColour(Label1, QColor(255, 0, 0));

    Label8 = label(Frame1, "Label8", QStringLiteral("Zodu"));
    QFont brand = Label8->font();
    brand.setBold(true);
    brand.setPointSize(12);
    Label8->setFont(brand);
    setTextColour(Label8, QColor(192, 64, 0));
    Label9 = label(Frame1, "Label9", QStringLiteral("Zephal"));
    QFont brand2 = Label9->font();
    brand2.setItalic(true);
    Label9->setFont(brand2);
    setTextColour(Label9, QColor(0, 90, 120));

    // The close mark: a white "X" on a red rounded mark.
    Frame2 = new QFrame(Frame1);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    // The #Frame2 selector keeps the red background and rounding from passing to the child Label7.
    Frame2->setStyleSheet(QStringLiteral("#Frame2 { background-color: rgb(210, 30, 30); border-radius: 5px; }"));
    // Top right corner of the panel: x = 450 - 32 = 418.
    Frame2->setGeometry(panelWidth - 32, 8, 24, 24);
    Label7 = label(Frame2, "Label7", QStringLiteral("X"));
    Label7->setGeometry(0, 0, 24, 24);
    Label7->setAlignment(Qt::AlignCenter);
    QFont x = Label7->font();
    x.setBold(true);
    x.setPointSize(11);
    Label7->setFont(x);
    Label7->setStyleSheet(QStringLiteral("color: white;"));
    Label7->setToolTip(QStringLiteral("Close"));
    Label7->setCursor(Qt::PointingHandCursor);

    auto *grid = new QGridLayout(Frame1);
    grid->setContentsMargins(22, 14, 22, 12);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);
    grid->addWidget(Label6, 0, 0, 1, 3);
    grid->addWidget(Image6, 1, 0);
    grid->addWidget(Label5, 1, 1);
    grid->addWidget(Text1, 1, 2);
    grid->addWidget(Image1, 2, 0);
    grid->addWidget(Label2, 2, 1);
    grid->addWidget(Text2, 2, 2);
    grid->addWidget(Image5, 3, 0);
    grid->addWidget(Label3, 3, 1);
    grid->addWidget(Text3, 3, 2);
    auto *typeRow = new QHBoxLayout;
    typeRow->addWidget(Label11);
    typeRow->addSpacing(4);
    typeRow->addWidget(Label10);
    typeRow->addStretch();
    typeRow->addWidget(Image4);
    typeRow->addWidget(Command1);
    grid->addLayout(typeRow, 4, 0, 1, 3);
    grid->addWidget(Label1, 5, 0, 1, 3);
    auto *brandRow = new QHBoxLayout;
    brandRow->addWidget(Label8);
    brandRow->addWidget(Label9);
    brandRow->addStretch();
    grid->addLayout(brandRow, 6, 0, 1, 3);
    grid->setRowStretch(6, 1);

    // Tab moves password, user, server, Login: the reverse of the order on screen.
    setTabOrder(Text3, Text2);
    setTabOrder(Text2, Text1);
    setTabOrder(Text1, Command1);

    ConnectAction(Command1, &QPushButton::clicked, this, &frmLogin::Command1_Click);
    // Enter moves from server to user to password; Enter in the password box signs in.
    connect(Text1, &QLineEdit::returnPressed, this, [this] { Text2->setFocus(Qt::OtherFocusReason); });
    connect(Text2, &QLineEdit::returnPressed, this, [this] { Text3->setFocus(Qt::OtherFocusReason); });
    ConnectAction(Text3, &QLineEdit::returnPressed, this, &frmLogin::Command1_Click);
    // The server box is watched for double-click and focus loss; the other three labels act as
    // buttons.
    for (QObject *o : {static_cast<QObject *>(Text1), static_cast<QObject *>(Label10),
                       static_cast<QObject *>(Label7), static_cast<QObject *>(Image4)})
        o->installEventFilter(this);

    // The server box starts read-only on white. A double-click unlocks it on a green base, and
    // losing the focus locks it again.
    setServerBoxLocked(true);
    Form_Load();
}

void frmLogin::Form_Initialize()
{
    Text3->setFocus(Qt::OtherFocusReason);
}

void frmLogin::Form_Load()
{
    // The panel stands centred across the screen.
    const QScreen *s = screen();
    // With no screen yet, the window's own width is used.
    const int screenWidth = s ? s->geometry().width() : width();
    // Example: a 1920-wide screen gives x = (1920 - 450) / 2 = 735 and y 118. max keeps the panel
    // at 0 on a screen narrower than 450.
    Frame1->move(std::max(0, (screenWidth - panelWidth) / 2), panelTop);
    Form_Resize();

    // A failure only warns; sign-in stays possible.
    if (!Startup::EnsureConfigFiles())
        Msg::inform(QStringLiteral("The workstation's settings could not be saved in\n%1.")
                        .arg(QDir::toNativeSeparators(Startup::ConfigFolder())),
                    QStringLiteral("Login"), Msg::Icon::Exclamation);
    Text2->setText(Startup::ReadFirstLine(Startup::ConfigFile(Startup::UserFile)));
    Label10->setText(Startup::ReadFirstLine(Startup::ConfigFile(Startup::LoginTypeFile)));
    const QString server = Startup::ReadFirstLine(Startup::ConfigFile(Startup::ServerFile));
    // An empty or all-blank server file falls back to this computer's name.
    Text1->setText(server.trimmed().isEmpty() ? SystemInfo::ComputerName() : server);
    Label1->setText(QStringLiteral("Version : %1.%2%3")
                        .arg(Startup::VersionMajor)
                        .arg(Startup::VersionMinor)
                        .arg(Startup::VersionRevision));
}

void frmLogin::Form_Resize()
{
    // The band stops 7 pixels short of the right edge: a 1280-wide window gives a band 1273 wide.
    Shape1->setGeometry(0, 0, std::max(0, width() - tw(100)), bandHeight);
    Image3->setGeometry(0, bandHeight, width(), 8);
    // The picture sits 220 pixels from the right edge, centred in the band's height.
    Image2->move(width() - tw(3300), (bandHeight - Image2->height()) / 2);
}

// The band, banner and picture are not in a layout, so they are placed again on every resize and
// show.
void frmLogin::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmLogin::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Form_Resize();
}

bool frmLogin::eventFilter(QObject *watched, QEvent *event)
{
    // A click is a left-button release inside the watched widget, so pressing and then dragging
    // off it does nothing.
    const bool click = event->type() == QEvent::MouseButtonRelease
                       && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
                       && static_cast<QWidget *>(watched)->rect().contains(
                           static_cast<QMouseEvent *>(event)->position().toPoint());
    // Server-box events are only observed and still reach the box; the label clicks below are
    // consumed.
    if (watched == Text1) {
        if (event->type() == QEvent::MouseButtonDblClick)
            Text1_DblClick();
        else if (event->type() == QEvent::FocusOut) {
            // Another control took the focus; a message box or another
            // program coming to the front does not count.
            if (!FocusFromAnotherWindow(event))
                Text1_LostFocus();
        }
    } else if (click && watched == Label10) {
        RunAction(this, [this] { Label10_Click(); });
        return true;
    } else if (click && watched == Label7) {
        RunAction(this, [this] { Label7_Click(); });
        return true;
    } else if (click && watched == Image4) {
        RunAction(this, [this] { Image4_Click(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmLogin::setServerBoxLocked(bool locked)
{
    Text1->setReadOnly(locked);
    QPalette p = Text1->palette();
    // White when read-only, green while it can be edited.
    p.setColor(QPalette::Base, locked ? QColor(Qt::white) : serverBoxUnlocked);
    Text1->setPalette(p);
}

void frmLogin::Text1_DblClick()
{
    setServerBoxLocked(false);
}

void frmLogin::Text1_LostFocus()
{
    setServerBoxLocked(true);
}

void frmLogin::Label10_Click()
{
    // Any text other than "Server", including the empty text from a missing file, becomes
    // "Server"; "Server" becomes "Client".
    Label10->setText(Label10->text() == QLatin1String("Server") ? QStringLiteral("Client")
                                                                 : QStringLiteral("Server"));
    // Saved at once so that the next start shows the same type; IsServerLogin follows the label.
    saveFile(Startup::LoginTypeFile, Label10->text());
    IsServerLogin = Label10->text() == QLatin1String("Server");
}

void frmLogin::Label7_Click()
{
    Startup::EndProgram();
}

void frmLogin::closeEvent(QCloseEvent *event)
{
    // Set by Command1_Click just before it closes the window, so that close goes through.
    if (m_signedIn) {
        QWidget::closeEvent(event);
        return;
    }
    // Without this window nobody could sign in any more.
    event->ignore();
    Startup::EndProgram();
}

bool frmLogin::saveFile(const QString &name, const QString &line)
{
    // Creates the configuration folder if needed. A failed write only warns; every caller here
    // ignores the result.
    QDir().mkpath(Startup::ConfigFolder());
    if (Startup::WriteLine(Startup::ConfigFile(name), line))
        return true;
    Msg::inform(QStringLiteral("The setting could not be saved in\n%1.")
                    .arg(QDir::toNativeSeparators(Startup::ConfigFile(name))),
                QStringLiteral("Login"), Msg::Icon::Exclamation, this);
    return false;
}

void frmLogin::Command1_Click()
{
    if (!CheckTypedText(this, {Text1, Text2, Text3}))
        return;
    IsServerLogin = Label10->text() == QLatin1String("Server");
    bool madeNew = false;
    // madeNew reports whether OpenConn has just created the database.
    if (!Startup::OpenConn(Text1->text(), IsServerLogin, this, &madeNew)) {
        Text3->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The names are saved only after the connection opened, so a server that failed is not
    // remembered.
    saveFile(Startup::ServerFile, Text1->text());
    saveFile(Startup::UserFile, Text2->text().trimmed());
    // Read on the freshly opened connection, before any user is checked.
    AdminPW = ReadAdminPW();
    if (madeNew) {
        // A database made just now has no user to sign in: the dialog that
        // made it has said how the first one is made, and nobody is told
        // that a name or password is wrong.
        Text3->selectAll();
        Text3->setFocus(Qt::OtherFocusReason);
        return;
    }

    bool verified = false;
    try {
        // A read failure gets its own message, so it is not reported as a wrong password.
        verified = VerifyUser();
    } catch (const DbError &e) {
        Msg::inform(QStringLiteral("The users could not be read.\n\nReason: %1").arg(e.message()),
                    QStringLiteral("Login"), Msg::Icon::Critical, this);
        Text3->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!verified) {
        Msg::inform(QStringLiteral("User Name or Password is incorrect. Can not login."), QStringLiteral("Login"),
                    Msg::Icon::Critical, this);
        Text3->setFocus(Qt::OtherFocusReason);
        return;
    }

    // The toolbar and database entries are enabled and the main window shown before this window
    // closes.
    frmMD::EnableToolbar();
    frmMD::EnableDatabaseEntries();
    WindowHost::showChild(new frmMain);
    // Must be set before close(), or closeEvent would end the program.
    m_signedIn = true;
    close();
}

bool frmLogin::VerifyUser()
{
    const QString name = Text2->text().trimmed();
    const QString password = Text3->text().trimmed();
    const SignInMatch match = MatchUser(Conn, name, Text3->text());
    // Exactly one matching row signs in. More than one match returns false without clearing
    // anything.
    if (match.count == 1) {
        // The rights first: should reading them fail, no user is half set.
        UserRights(match.uid);
        CurUserName = match.name;
        CurUserPW = password;
        CurUID = match.uid;
        return true;
    }
    // No match clears the remembered name and password and selects the password so that retyping
    // replaces it.
    if (match.count == 0) {
        CurUserName.clear();
        CurUserPW.clear();
        Text3->selectAll();
        Text3->setFocus(Qt::OtherFocusReason);
    }
    return false;
}

void frmLogin::Image4_Click()
{
    // Only the server and user boxes are checked; the admin window has its own password gate.
    if (!CheckTypedText(this, {Text1, Text2}))
        return;
    IsServerLogin = Label10->text() == QLatin1String("Server");
    if (!Startup::OpenConn(Text1->text(), IsServerLogin, this))
        return;
    saveFile(Startup::UserFile, Text2->text().trimmed());
    saveFile(Startup::ServerFile, Text1->text());
    // Opens the admin window on the connection just made, without signing a user in.
    ShowAdminWindow();
}

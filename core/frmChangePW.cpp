/*
 * Lets the signed-in user replace their own password. The constructor builds three masked boxes
 * and two buttons, wires the buttons and calls Form_Load, which shows CurUserName and places the
 * window. Command1_Click checks the old password against CurUserPW, the confirmation against the
 * new one, and the typed text through CheckTypedText. It then writes the new hash only into the
 * USR row whose stored hash is still the one it read a moment before. On success CurUserPW takes
 * the new password, so a second change in the same session compares against it.
 */
#include "frmChangePW.h"

#include "FormLook.h"
#include "Module1.h"
#include "MessageBox.h"
#include "NameLabel.h"
#include "Passwords.h"
#include "WindowAction.h"
#include "WindowHost.h"

#include <QEvent>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Builds a masked entry box on a white base and hands it to SelectAllOnFocus; each of the three
// password boxes is made here.
QLineEdit *passwordBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setEchoMode(QLineEdit::Password);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, Qt::white);
    box->setPalette(p);
    SelectAllOnFocus(box);
    return box;
}

// A label in bold: a caption, or a stored name (whole, or its beginning and
// "…" when the window is too narrow for it).
QLabel *boldLabel(const QString &text, QWidget *parent, bool name = false)
{
    QLabel *l = name ? new NameLabel(text, parent) : new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// Caption of every message box that Command1_Click shows.
const QString Title = QStringLiteral("Password");

} // namespace

// A separate top-level window whose title bar carries only the close button.
frmChangePW::frmChangePW(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmChangePW"));
    setWindowTitle(QStringLiteral("Change Password"));
    SetBackColor(this);

    Label6 = boldLabel(QString(), this, true);
    Label6->setObjectName(QStringLiteral("Label6"));
    Text3 = passwordBox(QStringLiteral("Text3"), this);
    Text1 = passwordBox(QStringLiteral("Text1"), this);
    Text2 = passwordBox(QStringLiteral("Text2"), this);
    Command1 = new QPushButton(QStringLiteral("Save"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("Close"), this);
    Command2->setObjectName(QStringLiteral("Command2"));

    auto *user = new QHBoxLayout;
    user->addWidget(boldLabel(QStringLiteral("User Name:"), this));
    user->addWidget(Label6, 1);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Enter Previous Password"), Text3);
    form->addRow(QStringLiteral("Enter New Password"), Text1);
    form->addRow(QStringLiteral("Confirm New Password"), Text2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(boldLabel(QStringLiteral("Change User Password"), this));
    layout->addLayout(user);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // Tab goes old, new, confirmation, Save, Close. The focus proxy puts the cursor in the
    // old-password box whenever the window itself is given the focus.
    setTabOrder(Text3, Text1);
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Command1);
    setTabOrder(Command1, Command2);
    setFocusProxy(Text3);

    ConnectAction(Command1, &QPushButton::clicked, this, &frmChangePW::Command1_Click);
    ConnectAction(Command2, &QPushButton::clicked, this, &frmChangePW::Command2_Click);

    // Runs in the constructor, so the name and the position are set before the window is first
    // shown.
    Form_Load();
}

frmChangePW::~frmChangePW() = default;

void frmChangePW::Form_Load()
{
    // A third of the free width from the left, not centred; vertically inside
    // the main window's workspace, clear of its menus and toolbar.
    Label6->setText(CurUserName);
    adjustSize();
    // A window not yet placed on a screen has no screen(), so the primary screen is used.
    const QRect screenArea = (screen() ? screen() : QGuiApplication::primaryScreen())->geometry();
    const int frameWidth = WindowHost::expectedFrameSize(this).width();
    // Example: a screen 1920 wide at x 0 with a frame 480 wide gives x = (1920 - 480) / 3 = 480.
    WindowHost::placeInWorkspace(this, screenArea.x() + (screenArea.width() - frameWidth) / 3);
}

void frmChangePW::Command1_Click()
{
    // Exactly the password typed at sign-in: letter case and blanks count.
    if (Text3->text() != CurUserPW) {
        Msg::inform(QStringLiteral("Previous Password Invalid. Retype it again please."), Title, Msg::Icon::Critical,
                    this);
        Text3->setFocus();
        return;
    }
    if (Text1->text() != Text2->text()) {
        Msg::inform(QStringLiteral("New password did not confirme. Correct it please."), Title, Msg::Icon::Critical,
                    this);
        Text2->setFocus();
        return;
    }
    // Runs only after both checks above have passed; if it refuses, nothing is read or written.
    if (!CheckTypedText(this, {Text1, Text2}))
        return;

    // Text2 equals Text1 by now, so either box gives the same hash.
    const QString newHash = HashPassword(Text2->text());
    // The row of this user, and only while it still holds the old password:
    // changed at another workstation meanwhile, it is left alone.
    int changed = 0;
    // The row must match both CurUID and the shown name. An empty result skips the update and
    // leaves changed at 0.
    const QString stored = LookupValue(QStringLiteral("USR"), QStringLiteral("PW"), QStringLiteral("UID=? AND Name=?"),
                                       {CurUID, Label6->text()})
                               .toText();
    // The old password is accepted against the stored hash by either of the two checks.
    if (!stored.isEmpty() && (VerifyPassword(Text3->text(), stored) || VerifyEarlierPassword(Text3->text(), stored)))
        changed = Conn.exec(QStringLiteral("UPDATE USR SET PW=? WHERE PW=? AND Name=? AND UID=?"),
                            {newHash, stored, Label6->text(), CurUID});
    if (changed == 0) {
        // CurUID 0 is taken to mean nobody is signed in; any other zero count is reported as a
        // change made elsewhere.
        const QString why = CurUID == 0
                                ? QStringLiteral("No user is signed in, so no password was changed.")
                                : QStringLiteral("The password was not changed: this user's record has been changed "
                                                 "at another workstation meanwhile. Sign in again and retry.");
        Msg::inform(why, Title, Msg::Icon::Critical, this);
        return;
    }
    // Kept in step with the stored row, so the next Save in this window checks against the new
    // password.
    CurUserPW = Text2->text();
    Msg::inform(QStringLiteral("Password changed successfully."), Title, Msg::Icon::Information, this);
}

void frmChangePW::Command2_Click()
{
    close();
}

#pragma once
// The login window: a child window of the main window, maximised. It reads
// the workstation's files when it loads, opens the connection, signs a user
// in (or, through the administrator shortcut, opens the administration
// window without a user) and hands over to the launcher.

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class frmLogin : public QWidget {
    Q_OBJECT
public:
    explicit frmLogin(QWidget *parent = nullptr);

    // Puts the focus in the password box.
    void Form_Initialize();

    // There is no NumLock switch here: nothing calls one, and on Linux only
    // X11's XTest extension could press a key for the user (not Wayland, not
    // the offscreen platform of the tests).

    // Controls, named as the window names them.
    QFrame *Frame1;
    QFrame *Frame2;
    QLineEdit *Text1; // server name
    QLineEdit *Text2; // user name
    QLineEdit *Text3; // password
    QPushButton *Command1; // "&Login"
    QLabel *Image4;   // the administrator shortcut
    QLabel *Label1;   // version
    QLabel *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10, *Label11;
    QLabel *Image1, *Image2, *Image3, *Image5, *Image6;
    QFrame *Shape1;

    // The event handlers.
    void Command1_Click();
    void Image4_Click();
    void Label10_Click();
    void Label7_Click();
    void Text1_DblClick();
    void Text1_LostFocus();

protected:
    // The window closes only after a sign-in; closing it otherwise (the
    // frame's close box, Ctrl+F4) ends the program, as the close mark does.
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
    void Form_Resize();
    bool VerifyUser();
    void setServerBoxLocked(bool locked);
    bool saveFile(const QString &name, const QString &line);

    bool m_signedIn = false;
};

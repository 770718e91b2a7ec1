#pragma once
// The password change window: the signed-in user changes their own
// password. Label6 shows the user's name; Text3 takes the old password,
// Text1 the new one and Text2 its confirmation; Command1 "Save",
// Command2 "Close" (closes and frees the window).
//
// The old password is compared exactly with the password typed at sign-in
// (CurUserPW). The row is changed only while its stored hash still matches
// that old password, so a password changed meanwhile at another workstation
// is not overwritten; the window then says that nothing was changed.

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

class frmChangePW : public QWidget {
    Q_OBJECT
public:
    explicit frmChangePW(QWidget *parent = nullptr);
    ~frmChangePW() override;

private:
    void Form_Load();
    void Command1_Click(); // "Save"
    void Command2_Click(); // "Close"

    QLabel *Label6 = nullptr;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr;
};

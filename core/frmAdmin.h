#pragma once
// The administration window: users, their rights and the administrator
// password, behind the administrator password.
//
// The gate on the left (Frame2 "Admin": Text1, Command1 "&OK", Command2
// "E&xit") stays visible; the tab control SST stays hidden until the
// administrator password is given. Its pages:
//   0 "Users"                 Frame1 with Text2 (the user number, read-only),
//                             Text3 name, Text4 details, Text5 login id,
//                             Text6 password, Check33 "Show Characters",
//                             Command3 "&Save", Command5 "&Delete",
//                             Command4 "&Clear"; the user list GRD
//   1 "&Administrator Login"  Text7 old, Text8 new, Text9 confirmation,
//                             Command6 "Save", Command7 "Clear"
//   2 "User Rights"           Frame3 with Combo1 (the users) and the hidden
//                             Label7 (the chosen user's number); the tick
//                             boxes ChkS (SV), ChkD (Dlt), ChkR (Rpt),
//                             ChkE (Edt), ChkA (Acc1), index 0 the column's
//                             master box and 1..8 the sections, named
//                             "ChkS(0)" .. "ChkA(8)"; Command8 "Save"
//
// Passwords of users are stored as hashes and never shown: choosing a user
// leaves the password box empty, and saving an existing user with an empty
// password box keeps the stored password. An empty box never makes a
// password: a new user, or one deleted meanwhile, is stored only with a
// typed password.
//
// Save and Delete act on the user as the page read it when it was chosen:
// changed or deleted at another workstation since, nothing is written, and
// the page says so.

#include "RowAsRead.h"

#include <QWidget>
#include <array>
#include <optional>

class ComboBox;
class FlexGrid;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class frmAdmin : public QWidget {
    Q_OBJECT
public:
    explicit frmAdmin(QWidget *parent = nullptr);
    ~frmAdmin() override;

    // Empties every text box (the gate's, the users page's and the
    // administrator page's) and proposes the next user number in Text2.
    void ClearAll();
    // Inserts the eight rights rows of user UID, every flag 0.
    void ADDRights(int UID);
    // Inserts one rights row of user UID for section Sect, its flags 0.
    void ADDRights2(int UID, quint8 Sect);
    // Unticks the five master boxes (and with them every ticked column).
    void CLRCheck();
    // Shows the rights rows of the user whose number Label7 holds.
    void USRLoad();

private:
    void buildGate();
    QWidget *buildUsersPage();
    QWidget *buildAdminLoginPage();
    QWidget *buildRightsPage();
    void Form_Load();

    void Command1_Click();  // gate "&OK"
    void Command2_Click();  // "E&xit"
    void Command3_Click();  // user "&Save"
    void Command4_Click();  // user "&Clear"
    void Command5_Click();  // user "&Delete"
    void GRD_DblClick();
    void Check33_Click();
    void Command6_Click();  // administrator password "Save"
    void Command7_Click();  // administrator page "Clear"
    void SST_Click(int page);
    void Combo1_Click();
    void Chk_Click(int column, int index);
    void Command8_Click();  // rights "Save"

    void fillUserList();
    void showDbError(const QString &message);
    // Has a blank administrator password replaced by one typed twice.
    void chooseAdminPassword();
    // Says that the user as read was not written (`notDone`: what did not
    // happen), why, and shows the users as they are stored now.
    void userNotAsRead(const QString &notDone);

    // The user the page shows as it read it (chosen from the list, or saved
    // here), which Save updates and Delete deletes only while it is stored
    // so; none for a new user. A user deleted since stays here: the boxes
    // still hold it.
    std::optional<RowAsRead> m_userAsRead;

    // Rights columns in the order the page shows them.
    enum RightsColumn { ColS, ColD, ColR, ColE, ColA, ColumnCount };

    QGroupBox *Frame2 = nullptr;
    QLineEdit *Text1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr;
    QTabWidget *SST = nullptr;

    QLineEdit *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr, *Text5 = nullptr, *Text6 = nullptr;
    QCheckBox *Check33 = nullptr;
    QPushButton *Command3 = nullptr, *Command4 = nullptr, *Command5 = nullptr;
    FlexGrid *GRD = nullptr;

    QLineEdit *Text7 = nullptr, *Text8 = nullptr, *Text9 = nullptr;
    QPushButton *Command6 = nullptr, *Command7 = nullptr;

    ComboBox *Combo1 = nullptr;
    QLabel *Label7 = nullptr;
    std::array<std::array<QCheckBox *, 9>, ColumnCount> Chk{};
    QPushButton *Command8 = nullptr;
};

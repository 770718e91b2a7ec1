#pragma once
// The small dialog "New Database" that makes a new embedded database: it asks,
// once, for the first administrator password (typed twice, both alike and
// not blanks only), has the database made with it, and then says what comes
// next: the database has no users yet, the first one is made in the Admin
// Section (the key beside "Login") with the rights that a cashier and the
// back office need, and then that user signs in.
//
// The same two boxes give a database whose administrator password is blank
// a real one ("Administrator Password"): the administration window's gate
// shows it then.

#include <QDialog>

#include <exception>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class FirstAdminPasswordDialog : public QDialog {
    Q_OBJECT
public:
    enum class Purpose { NewDatabase, ReplaceBlankPassword };
    explicit FirstAdminPasswordDialog(QWidget *parent = nullptr, Purpose purpose = Purpose::NewDatabase);

    // Makes the database with the password chosen. Without one, OK only
    // closes the dialog with the password.
    using Preparer = std::function<void(const QString &password)>;
    void setPreparer(Preparer prepare);

    // The password typed (without a preparer, once the dialog was accepted;
    // with one, the boxes are emptied once the database is made).
    QString password() const;
    // Whether the database was made.
    bool made() const { return m_made; }
    // What making the database threw (the dialog then closed); empty when
    // nothing failed.
    std::exception_ptr failure() const { return m_failure; }

    // What the dialog says once the database is made.
    static const QString MadeText;
    // Why a password of blanks only is refused (OK stays disabled).
    static const QString BlankText;

    QLabel *lblIntro;
    QLineEdit *txtPW1;
    QLineEdit *txtPW2;
    QLabel *lblHint;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

private:
    void check();
    void cmdOK_Click();
    void showMade();

    QWidget *m_question; // the two password boxes with their captions
    Preparer m_prepare;
    bool m_made = false;
    std::exception_ptr m_failure;
};

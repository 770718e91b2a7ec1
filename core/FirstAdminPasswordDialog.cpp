/*
 * Runs a modal prompt with two password boxes; OK is enabled only while check() finds them equal
 * and not blanks only. OK hands the password to the preparer, if one is set. Success switches the
 * dialog to the MadeText screen, where OK just accepts; an exception is kept and the dialog
 * rejects. Without a preparer, OK accepts at once and the caller reads the first box.
 */
#include "FirstAdminPasswordDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Shown by showMade once the preparer has returned, replacing the intro text.
const QString FirstAdminPasswordDialog::MadeText = QStringLiteral(
    "The database is made. It has no users yet.\n\n"
    "Make the first user in the Admin Section: click the key beside \"Login\" and type the administrator "
    "password you have just chosen. On the page \"Users\" type the user's name in \"Name:\" (the name that "
    "signs in) and a password in \"Password:\", and press \"Save\"; on the page \"User Rights\" choose the "
    "user under \"User Name:\", tick its rights and press \"Save\"; then press \"Exit\".\n\n"
    "The rights: for a cashier tick \"Save\" and \"Edit\" in the row \"Sale Counter/ Invoice\" (\"Edit\" "
    "allows the discount and changing the lines of a reopened invoice); \"Account\" in that row adds the sale "
    "report and cancelling invoices. The master data, other days' invoices and reopening invoices from "
    "\"Invoice View\" need all four boxes of the row \"Master Tables\" (\"Save\", \"Delete\", "
    "\"Reports\", \"Edit\"). The other rows change nothing.\n\n"
    "Then sign in with that user's name and password.");

const QString FirstAdminPasswordDialog::BlankText = QStringLiteral("The administrator password must not be empty.");

FirstAdminPasswordDialog::FirstAdminPasswordDialog(QWidget *parent, Purpose purpose)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FirstAdminPasswordDialog"));
    // Purpose picks only the title and the intro text; the boxes, checks and buttons behave the
    // same for both.
    const bool newDatabase = purpose == Purpose::NewDatabase;
    setWindowTitle(newDatabase ? QStringLiteral("New Database") : QStringLiteral("Administrator Password"));
    setModal(true);

    lblIntro = new QLabel(newDatabase ? QStringLiteral("This computer has no database yet; it is created now.\n"
                                                       "Choose the administrator password, which opens the Admin "
                                                       "Section.\nType it twice.")
                                      : QStringLiteral("This database has no administrator password: its Admin "
                                                       "Section was open to anybody.\nChoose the administrator "
                                                       "password now.\nType it twice."),
                          this);
    lblIntro->setObjectName(QStringLiteral("lblIntro"));

    // The boxes sit in a widget of their own so that showMade can hide them together with their
    // captions in one step.
    m_question = new QWidget(this);
    txtPW1 = new QLineEdit(m_question);
    txtPW1->setObjectName(QStringLiteral("txtPW1"));
    txtPW1->setEchoMode(QLineEdit::Password);
    txtPW2 = new QLineEdit(m_question);
    txtPW2->setObjectName(QStringLiteral("txtPW2"));
    txtPW2->setEchoMode(QLineEdit::Password);

    lblHint = new QLabel(this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    QPalette hint = lblHint->palette();
    hint.setColor(QPalette::WindowText, QColor(192, 0, 0));
    lblHint->setPalette(hint);

    auto *buttons = new QDialogButtonBox(this);
    cmdOK = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // OK goes to cmdOK_Click rather than straight to accept, so that a preparer can run before the
    // dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &FirstAdminPasswordDialog::cmdOK_Click);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *form = new QFormLayout(m_question);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("Password:"), txtPW1);
    form->addRow(QStringLiteral("Type it again:"), txtPW2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblIntro);
    layout->addWidget(m_question);
    layout->addWidget(lblHint);
    layout->addWidget(buttons);

    connect(txtPW1, &QLineEdit::textChanged, this, &FirstAdminPasswordDialog::check);
    connect(txtPW2, &QLineEdit::textChanged, this, &FirstAdminPasswordDialog::check);
    // Enter in the first box moves on; in the second it confirms when it can.
    connect(txtPW1, &QLineEdit::returnPressed, txtPW2, [this] { txtPW2->setFocus(); });
    // Neither button becomes the default while it has focus, so Enter in a box reaches only the
    // returnPressed handlers and does not also press a button.
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    connect(txtPW2, &QLineEdit::returnPressed, this, [this] {
        // The same condition that enables the button: Enter on a blank or mismatched entry does
        // nothing.
        if (cmdOK->isEnabled())
            cmdOK_Click();
    });
    check();
    txtPW1->setFocus();
}

void FirstAdminPasswordDialog::setPreparer(Preparer prepare)
{
    m_prepare = std::move(prepare);
}

QString FirstAdminPasswordDialog::password() const
{
    // Only the first box is read; OK can be enabled only while the second box equals it.
    return txtPW1->text();
}

void FirstAdminPasswordDialog::check()
{
    const QString a = txtPW1->text(), b = txtPW2->text();
    // The administration window compares the password without the blanks
    // around it: blanks alone would open it to anybody.
    const bool ok = !a.trimmed().isEmpty() && a == b;
    cmdOK->setEnabled(ok);
    // The hint follows the first condition that fails: for "  " with an empty second box, the
    // blanks-only hint wins over asking for the second box.
    if (a.isEmpty())
        lblHint->setText(QStringLiteral("Type a password."));
    else if (a.trimmed().isEmpty())
        lblHint->setText(BlankText);
    else if (b.isEmpty())
        lblHint->setText(QStringLiteral("Type it again in the second box."));
    else if (a != b)
        lblHint->setText(QStringLiteral("The two passwords differ."));
    else
        lblHint->clear();
}

void FirstAdminPasswordDialog::cmdOK_Click()
{
    // Once the database is made, OK only closes the dialog; the boxes are empty by then.
    if (m_made) {
        accept();
        return;
    }
    if (!cmdOK->isEnabled())
        return;
    // With no preparer the dialog just accepts and leaves the typed password for the caller.
    if (!m_prepare) {
        accept();
        return;
    }
    // Nothing may leave a slot by an exception: a failure closes the dialog
    // and the caller hears of it.
    try {
        // The wait cursor is restored on both paths, so a throwing preparer does not leave it
        // showing.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_prepare(password());
        QApplication::restoreOverrideCursor();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        // The exception is kept for failure() and the dialog rejects, so made() stays false.
        m_failure = std::current_exception();
        reject();
        return;
    }
    // Set before showMade, so a second OK, including one from Enter, only accepts.
    m_made = true;
    showMade();
}

void FirstAdminPasswordDialog::showMade()
{
    // The password is no longer asked for: what comes next is said instead,
    // and OK closes the dialog.
    txtPW1->clear();
    txtPW2->clear();
    m_question->hide();
    lblHint->hide();
    cmdCancel->hide();
    lblIntro->setText(MadeText);
    lblIntro->setWordWrap(true);
    // About 64 average characters wide, so the long MadeText wraps into lines of a readable width
    // instead of a narrow column.
    lblIntro->setMinimumWidth(lblIntro->fontMetrics().averageCharWidth() * 64);
    cmdOK->setEnabled(true);
    // Enter on the focused button presses it, as on every button of the
    // program. No default button: the Enter that made the database is still
    // on its way to the dialog, which would press it and close at once.
    cmdOK->setDefault(false);
    cmdOK->setFocus();
    // Resizes the dialog to the new text now that the boxes, the hint and Cancel are hidden.
    adjustSize();
}

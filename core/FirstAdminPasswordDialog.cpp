#include "FirstAdminPasswordDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FirstAdminPasswordDialog::FirstAdminPasswordDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FirstAdminPasswordDialog"));
    setWindowTitle(QStringLiteral("New Database"));
    setModal(true);

    auto *intro = new QLabel(QStringLiteral("This computer has no database yet; it is created now.\n"
                                            "Choose the administrator password, which opens the Admin "
                                            "Section.\nType it twice."),
                             this);
    intro->setObjectName(QStringLiteral("lblIntro"));

    txtPW1 = new QLineEdit(this);
    txtPW1->setObjectName(QStringLiteral("txtPW1"));
    txtPW1->setEchoMode(QLineEdit::Password);
    txtPW2 = new QLineEdit(this);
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
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Password:"), txtPW1);
    form->addRow(QStringLiteral("Type it again:"), txtPW2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(lblHint);
    layout->addWidget(buttons);

    connect(txtPW1, &QLineEdit::textChanged, this, &FirstAdminPasswordDialog::check);
    connect(txtPW2, &QLineEdit::textChanged, this, &FirstAdminPasswordDialog::check);
    // Enter in the first box moves on; in the second it confirms when it can.
    connect(txtPW1, &QLineEdit::returnPressed, txtPW2, [this] { txtPW2->setFocus(); });
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    connect(txtPW2, &QLineEdit::returnPressed, this, [this] {
        if (cmdOK->isEnabled())
            accept();
    });
    check();
    txtPW1->setFocus();
}

QString FirstAdminPasswordDialog::password() const
{
    return txtPW1->text();
}

void FirstAdminPasswordDialog::check()
{
    const QString a = txtPW1->text(), b = txtPW2->text();
    const bool ok = !a.isEmpty() && a == b;
    cmdOK->setEnabled(ok);
    if (a.isEmpty())
        lblHint->setText(QStringLiteral("Type a password."));
    else if (b.isEmpty())
        lblHint->setText(QStringLiteral("Type it again in the second box."));
    else if (a != b)
        lblHint->setText(QStringLiteral("The two passwords differ."));
    else
        lblHint->clear();
}

/*
 * Empties chosen groups of tables once the administrator password has been given. Each group is a
 * list of DELETE statements that clearGroup runs inside one Transaction, with commit reached only
 * after every statement has run. For the sale group, the restart of invoice numbers also has to
 * run before commit. Form_Load reads the administrator password and enables the clear button by
 * the user's rights. WanButton1_Click checks the typed password and switches the three boxes and
 * the button on or off together. WanButton2_Click runs the ticked groups in the order purchase,
 * sale, master.
 */
#include "frmDataClear.h"

#include "FormLook.h"
#include "ModUserRight.h"
#include "Module1.h"
#include "MessageBox.h"
#include "ReportLayout.h"
#include "Schema.h"
#include "WindowAction.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// One SQL text with the values bound to its placeholders.
struct Statement {
    QString sql;
    Params params;
};
using Group = QList<Statement>;

// No WHERE clause, so every row goes. The table name is pasted into the SQL text, and only the
// fixed names written in this file are passed here.
Statement emptyTable(const QString &table)
{
    return {QStringLiteral("DELETE FROM %1").arg(table), {}};
}

// The groups, each emptied in this order.
Group purchaseGroup()
{
    // Stock is also emptied by the master group, so ticking either box clears it.
    return {emptyTable("Stock"), emptyTable("PurchM"), emptyTable("IssueM")};
}

// The invoice lines go with their headers, so that no line is left without
// its invoice; the numbering then starts again at 1.
Group saleGroup()
{
    return {emptyTable("InvM"), emptyTable("Invoice")};
}

// Table 0 stands for take-away and cannot be created again from the
// program, so it stays.
Group masterGroup()
{
    // TNO 0 is bound as a parameter, so the Tables statement removes every table except number 0.
    return {emptyTable("Shifts"),
            emptyTable("Waiters"),
            emptyTable("Orders"),
            {QStringLiteral("DELETE FROM Tables WHERE TNO<>?"), {0}},
            emptyTable("Units"),
            emptyTable("Stock"),
            emptyTable("MenuItem"),
            emptyTable("SCategory"),
            emptyTable("MCategory")};
}

// Runs a group in one transaction: all of it or nothing.
void clearGroup(const Group &group, bool restartInvoiceNumbers = false)
{
    // A DbError thrown by any statement leaves the function before tx.commit().
    Transaction tx(Conn);
    for (const Statement &s : group)
        Conn.exec(s.sql, s.params);
    // Runs inside the same transaction, so the numbering restarts only together with the
    // deletions.
    if (restartInvoiceNumbers)
        Schema::restartInvoiceNumbers(Conn);
    tx.commit();
}

QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Keeps the buttons from taking Enter as a default press; Enter in Text3 reaches Login through
    // returnPressed instead.
    b->setAutoDefault(false);
    b->setFont(QFont(ReportFontFamily(QStringLiteral("Verdana")), 9));
    return b;
}

QCheckBox *checkBox(const QString &name, const QString &caption, QWidget *parent)
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    // Every box starts disabled; only a matching administrator password enables them.
    c->setEnabled(false);
    return c;
}

} // namespace

frmDataClear::frmDataClear(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmDataClear"));
    setWindowTitle(QStringLiteral("Database Managment"));
    SetBackColor(this);

    Text3 = new QLineEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setEchoMode(QLineEdit::Password);
    Text3->setAlignment(Qt::AlignCenter);
    QFont bold = Text3->font();
    bold.setBold(true);
    bold.setPointSize(12);
    Text3->setFont(bold);
    QPalette field = Text3->palette();
    field.setColor(QPalette::Base, Qt::white);
    field.setColor(QPalette::Text, QColor(128, 0, 0));
    Text3->setPalette(field);
    WanButton1 = button(QStringLiteral("WanButton1"), QStringLiteral("Login"), this);

    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    Check1 = checkBox(QStringLiteral("Check1"), QStringLiteral("Delete  Purchase Record"), frame);
    Check2 = checkBox(QStringLiteral("Check2"), QStringLiteral("Delete Sale Record"), frame);
    Check3 = checkBox(QStringLiteral("Check3"), QStringLiteral("Delete Data from Master Tables"), frame);
    WanButton2 = button(QStringLiteral("WanButton2"), QStringLiteral("Clear Selected Data"), frame);
    // Starts disabled; Form_Load may enable it by the user's rights.
    WanButton2->setEnabled(false);
    auto *groups = new QVBoxLayout(frame);
    groups->addWidget(Check1);
    groups->addWidget(Check2);
    groups->addWidget(Check3);
    groups->addWidget(WanButton2, 0, Qt::AlignRight);

    WanButton5 = button(QStringLiteral("WanButton5"), QStringLiteral("Close"), this);
    WanButton5->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

    auto *password = new QHBoxLayout;
    password->addWidget(new QLabel(QStringLiteral("Enter Admin Password:"), this));
    password->addWidget(Text3, 1);
    password->addWidget(WanButton1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(password);
    layout->addWidget(frame);
    layout->addWidget(WanButton5, 0, Qt::AlignRight);
    // The window takes the layout's size hint as a fixed size, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(Text3, WanButton1);
    setTabOrder(WanButton1, Check1);
    setTabOrder(Check1, Check2);
    setTabOrder(Check2, WanButton2);
    setTabOrder(WanButton2, WanButton5);
    // Check3 comes last in the tab order, after Close.
    setTabOrder(WanButton5, Check3);
    setFocusProxy(Text3);

    // Enter in the password box does the same as pressing Login.
    ConnectAction(Text3, &QLineEdit::returnPressed, this, &frmDataClear::WanButton1_Click);
    ConnectAction(WanButton1, &QPushButton::clicked, this, &frmDataClear::WanButton1_Click);
    ConnectAction(WanButton2, &QPushButton::clicked, this, &frmDataClear::WanButton2_Click);
    ConnectAction(WanButton5, &QPushButton::clicked, this, &frmDataClear::WanButton5_Click);

    RunAction(this, [this] { Form_Load(); });
}

frmDataClear::~frmDataClear() = default;

void frmDataClear::Form_Load()
{
    LoadAdminPW();
    // Enabled by rights alone, the button still clears nothing. The boxes start unticked and stay
    // disabled until a login, so no group can be chosen.
    WanButton2->setEnabled(CurRights.mayClearData());
}

void frmDataClear::enableClearing(bool on)
{
    // Switches the boxes and the clear button as one unit.
    for (QWidget *w : {static_cast<QWidget *>(Check1), static_cast<QWidget *>(Check2),
                       static_cast<QWidget *>(Check3), static_cast<QWidget *>(WanButton2)})
        w->setEnabled(on);
}

void frmDataClear::WanButton1_Click()
{
    // Compared with the administrator password that Form_Load loaded through LoadAdminPW.
    if (AdminPasswordMatches(Text3->text())) {
        enableClearing(true);
        return;
    }
    // Ticks already set stay set, but cannot be used.
    enableClearing(false);
    Msg::inform(QStringLiteral("Password is invalid. Cannot login."), QStringLiteral("Login"), Msg::Icon::Critical,
                this);
}

void frmDataClear::WanButton2_Click()
{
    try {
        // Each ticked group is a transaction of its own, run in the order purchase, sale, master.
        if (Check1->isChecked())
            clearGroup(purchaseGroup());
        if (Check2->isChecked())
            clearGroup(saleGroup(), true);
        if (Check3->isChecked())
            clearGroup(masterGroup());
    } catch (const DbError &e) {
        // The groups before the failing one stay cleared; the failing one is
        // left as it was, and the ones after it are not run.
        Msg::inform(e.message(), QStringLiteral("data"), Msg::Icon::Critical, this);
        return;
    }
    // Shown whenever no DbError was thrown, also when no box was ticked.
    Msg::inform(QStringLiteral("Data cleared"), QStringLiteral("data"), Msg::Icon::Information, this);
}

void frmDataClear::WanButton5_Click()
{
    close();
}

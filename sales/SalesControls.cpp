#include "SalesControls.h"

#include <QDateEdit>
#include <QLocale>
#include <QPushButton>

QDateEdit *DatePicker(QWidget *parent, const QString &name)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(name);
    // Month names as the reports write them, whatever the workstation's language.
    d->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    d->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    d->setCalendarPopup(true);
    return d;
}

QPushButton *CommandButton(QWidget *parent, const QString &name, const QString &caption, const QIcon &picture,
                           int iconSize, int minHeight)
{
    auto *b = new QPushButton(picture, caption, parent);
    b->setObjectName(name);
    b->setIconSize(QSize(iconSize, iconSize));
    b->setMinimumHeight(minHeight);
    b->setAutoDefault(true);
    return b;
}

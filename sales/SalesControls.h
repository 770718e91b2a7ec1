#pragma once
// Controls that the sales windows build alike.

#include <QIcon>
#include <QString>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QWidget;

// A date picker showing "dd-MMM-yyyy" with English month names, whatever
// the workstation's language, and a calendar that pops up from its arrow.
QDateEdit *DatePicker(QWidget *parent, const QString &name);

// A command button with its caption and picture (iconSize pixels square,
// the button at least minHeight pixels high); Enter presses it when it has
// the focus.
QPushButton *CommandButton(QWidget *parent, const QString &name, const QString &caption, const QIcon &picture,
                           int iconSize = 24, int minHeight = 40);

// A read-only box that shows its text in the barcode face "Code 128", the
// bars of each character centred in the box; its tooltip gives the text.
QLineEdit *BarcodeBox(QWidget *parent, const QString &name);

#pragma once
// The picture buttons of the windows: push buttons that show a picture and no
// caption (the tooltip and the accessible name say what they do). Each
// picture is painted once for the whole program and shared by every button
// that shows it. An enabled button shows its picture in colour, a disabled
// one grey and faded, and Enter on a focused button presses it: the program's
// style and key filter do that for every button (platform/Desktop.h).

#include <QIcon>
#include <QString>

class QPushButton;
class QWidget;

enum class ButtonPicture {
    Save,   // a blue floppy disk
    New,    // a blank page with a green plus
    Delete, // a red waste bin
    Edit,   // a pencil over a page
    Print,  // a printer
    Close,  // a red circle with a white cross
};

// The picture as an icon, painted on first use and shared afterwards.
QIcon ButtonIcon(ButtonPicture picture);

// A picture button named `name` (its objectName) with `tip` as its tooltip
// and accessible name; 44 by 36 pixels, its picture 24 pixels square.
QPushButton *PictureButton(QWidget *parent, const QString &name, ButtonPicture picture, const QString &tip);

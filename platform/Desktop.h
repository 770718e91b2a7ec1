#pragma once
// How every window of the program answers the keyboard and shows its buttons,
// set once for the whole application, so that each window has it without
// doing anything:
//  - Enter (and the keypad's Enter) on a focused push or tool button presses
//    it, as Space does; an Enter held down presses it once;
//  - a focused push button shows a dotted focus mark inside its edge;
//  - the picture of a disabled button (a picture button, a toolbar button,
//    a menu entry) is drawn grey and faded, while an enabled one keeps its
//    colours, so that the two differ at a glance.

#include <QPixmap>

namespace Desktop {

// Installs the above on the running QApplication (its style and a key
// filter); later calls do nothing. The main window calls it at start; tests
// of single windows have it installed by the test support library.
void install();
// Whether install() has run in this application.
bool installed();

// The picture that a disabled button shows for `picture`: grey, lightened
// and half transparent.
QPixmap disabledPicture(const QPixmap &picture);

} // namespace Desktop

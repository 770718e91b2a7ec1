#pragma once
// Entry boxes that show the beginning of their texts. A text wider than its
// box is shown from its first character whenever the person is not typing in
// the box: when the program fills it (a stored row loaded, a default put in)
// and when the focus moves on to another control of the window (after typing,
// on to Save). The box the person types in keeps its caret where they type;
// so does a box whose window loses the focus (to another window, a menu, a
// message box), for the person to go on where they were.

class QEvent;
class QLineEdit;

// Makes `box` show its beginning as above, from now on.
void ShowBeginning(QLineEdit *box);

// Whether a focus event comes from another window taking or giving back the
// focus (a message box, a menu, another program), not from a move between
// the controls of the window.
bool FocusFromAnotherWindow(const QEvent *e);

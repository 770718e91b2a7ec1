#pragma once
// Rules for what a person types into an entry box, shared by every window:
// digits-only boxes, length limits counted in the characters a person sees,
// and characters that must never reach the database.

#include <QList>
#include <QString>

class Decimal;
class QLineEdit;
class QWidget;

// Makes an entry box take digits only ("0" to "9", as DigitKeyFilter lets
// through), however text arrives: typed, pasted (Ctrl+V, Shift+Insert, the
// context menu), dropped, or committed by an input method. A change that
// would put anything else into the box is refused whole. Backspace, Enter
// and the moving keys keep working.
void AcceptDigitsOnly(QLineEdit *box);

// Limits an entry box to `characters` characters as a person counts them (see
// VisibleLength), however text arrives. A change that would make the text
// longer is refused whole: nothing is ever cut, so no letter loses its accent
// and no emoji is split. Works together with AcceptDigitsOnly.
void LimitLength(QLineEdit *box, int characters);

// Makes an entry box select its whole text whenever it gains the focus,
// however it came (Tab, a click, the program), so that typing replaces it.
void SelectAllOnFocus(QLineEdit *box);

// The number of characters a person sees in `text`: a letter with its
// accents, an emoji (also one made of several code points), a flag: one each.
int VisibleLength(const QString &text);

// Where `text` holds a character that must not be stored: a control character
// (NUL, tab, line break and the like) or half of a surrogate pair, which is
// no character at all. -1 when there is none.
qsizetype UnstorableCharacterAt(const QString &text);

// Checks the boxes' texts before a window action stores or sends them. At the
// first box holding a character that must not be stored: shows a plain
// message (parent `window`), puts the focus on that box with the character
// selected, and returns false. True when every text may be stored.
bool CheckTypedText(QWidget *window, const QList<QLineEdit *> &boxes);

// Reads the whole text of a digits-only box as a number, never just its
// leading part: digits with blanks around them, and a fraction (".5") only as
// the program itself may have put it there from stored data; an empty text
// reads 0. False, leaving `value` alone, for anything else ("1e5", "3,5",
// "-5", "12abc").
bool ReadDigitsText(const QString &text, Decimal *value);

#pragma once
// The barcode face "Code 128": each character drawn as its bar pattern of
// Code 128 code set B, as a Code 128 font draws it. Like such a font it
// draws the characters it is given and nothing else: no start, check or
// stop character is added, so the digits of a number print as they are.
//
// A character is 11 modules wide: three bars and three spaces, each 1 to 4
// modules, starting with a bar. Set B holds the characters " " (value 0) to
// DEL (value 95), that is U+0020 to U+007F; "0" is value 16. At a font size
// the face is one em per character: a module is em / 11.

#include <QChar>
#include <QColor>
#include <QRectF>
#include <QString>
#include <QVector>

class QPainter;

constexpr int Code128Modules = 11; // modules a character

// The character's value in code set B (0 to 95); -1 when set B lacks it.
int Code128Value(QChar c);
// The widths of the character's bars and spaces in modules, bar first
// (bar, space, bar, space, bar, space); empty when set B lacks it.
QVector<int> Code128Widths(QChar c);

// The width `text` takes at a font size of `em` (in the caller's unit):
// one em a character.
qreal Code128Width(const QString &text, qreal em);

// Draws `text` as bars filling `box`: each character takes an equal share of
// the box's width (11 modules), the bars its full height. A character that
// set B lacks leaves its share blank.
void DrawCode128(QPainter &p, const QRectF &box, const QString &text, const QColor &ink);

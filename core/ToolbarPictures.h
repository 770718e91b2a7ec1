#pragma once
// The pictures of the main window's image list ImagmN: 21 small pictures of
// 32 by 32 pixels, painted here with QPainter (no picture files), on a
// transparent background. The toolbar, a few menu entries, the login
// window's administrator shortcut and the window icon use them.

#include <QColor>
#include <QIcon>
#include <QLinearGradient>
#include <QPen>
#include <QPixmap>
#include <QString>
#include <QStringList>

class QPainter;

namespace ToolbarPictures {

enum Picture {
    Main,        // a house
    Invoice,     // a receipt
    InvoiceView, // a receipt under a magnifying glass
    Purchase,    // a shopping cart
    PurchaseView,// a clipboard list with a tick
    Suppliers,   // a delivery van
    Ledger,      // an open book
    Stock,       // stacked boxes
    SaleRelated, // a coffee cup
    PurchRelated,// a crate with a price tag
    Bank,        // a bank building
    Reports,     // a bar chart
    Close,       // a red circle with a white cross
    Admin,       // a key
    User,        // a person
    Password,    // a padlock
    Database,    // a database cylinder
    Printer,     // a printer
    Calculator,  // a calculator
    Table,       // a dining table
    Options,     // a gear wheel
    Count
};

// The size of each picture.
constexpr int Size = 32;

// The picture at `index` (0 .. Count-1), `size` pixels square (the pictures
// are drawn, so any size is sharp); a null pixmap for any other index.
QPixmap picture(int index, int size = Size);
QIcon icon(int index);
// Short names of the pictures in index order ("main", "invoice", ...).
QStringList names();

// What the program's other drawn pictures share with these: the outline
// colour, a round-capped pen, a top-to-bottom gradient, and painting a
// picture drawn on the 32 by 32 grid at `size` pixels, antialiased, on a
// transparent background.
extern const QColor Outline;
QPen Pen(const QColor &c, qreal width = 1.5);
QLinearGradient Vertical(const QColor &top, const QColor &bottom, qreal y0 = 0, qreal y1 = Size);
QPixmap Paint(void (*painter)(QPainter &), int size);

} // namespace ToolbarPictures

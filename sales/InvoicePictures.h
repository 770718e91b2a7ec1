#pragma once
// The pictures of the sale invoice window, drawn in code: its background,
// the banner across its top, and the swap button's picture.

#include <QIcon>
#include <QPixmap>
#include <QSize>

// A light, quiet pattern of cups and leaves over the window's colour.
QPixmap InvoiceBackground(const QSize &size);
// A warm band with coffee beans and a steaming cup at each end; the title is
// written over it by the window.
QPixmap InvoiceBanner(const QSize &size);
// Two arrows going opposite ways.
QIcon SwapPicture();

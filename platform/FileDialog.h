#pragma once
// The file-open dialog, through a seam so that tests choose the file (or
// cancel) from a script instead of a real dialog.

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace FileDialog {

struct Request {
    QString title;             // empty: the dialog's own title
    // Pairs of a description and its patterns, all joined by "|", patterns
    // of one description by ";": "Graphics Files|*.jpg".
    QString filter;
    bool fileMustExist = true; // only an existing file can be chosen
    bool hideReadOnly = true;  // no "open as read-only" choice (the Qt dialog never has one)
};

// Shows a modal file-open dialog; the chosen file's path, or nothing when
// the user cancelled.
std::optional<QString> ShowOpen(const Request &request, QWidget *parent = nullptr);

// The filter in the dialog's own form: "Graphics Files (*.jpg)".
QStringList NameFilters(const QString &filter);

// The chooser seam. The default shows a QFileDialog.
using Chooser = std::function<std::optional<QString>(const Request &, QWidget *parent)>;
// Installs a chooser; returns the previous one. An empty function restores
// the default.
Chooser setChooser(Chooser c);

} // namespace FileDialog

/*
 * Shows an open-file dialog for a Request, either through a replaceable chooser held in one static
 * or through a QFileDialog built from the request's title, existence rule and filter. setChooser
 * swaps that chooser and returns the previous one.
 */
#include "FileDialog.h"

#include <QFileDialog>

namespace FileDialog {
namespace {

Chooser &chooser()
{
    static Chooser c;
    return c;
}

std::optional<QString> showQFileDialog(const Request &r, QWidget *parent)
{
    QFileDialog dialog(parent, r.title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(r.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    const QStringList filters = NameFilters(r.filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    // Cancelling, or accepting with nothing selected, yields no file.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace

QStringList NameFilters(const QString &filter)
{
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Parts pair as label then patterns: "Text|*.txt; *.csv|All|*" gives "Text (*.txt *.csv)" and
    // "All (*)". An odd last part has no patterns and is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &p : patterns)
            p = p.trimmed();
        out << parts[i].trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out;
}

std::optional<QString> ShowOpen(const Request &request, QWidget *parent)
{
    // A set chooser answers in place of the real dialog.
    if (chooser())
        return chooser()(request, parent);
    return showQFileDialog(request, parent);
}

Chooser setChooser(Chooser c)
{
    Chooser old = chooser();
    chooser() = std::move(c);
    return old;
}

} // namespace FileDialog

/*
 * Prints reports through one replaceable Printer::Port: port() returns the installed one or a
 * function-local SystemPrinter, and setPort() swaps the installed pointer. SystemPrinter::print()
 * renders the report straight onto the default printer and throws PrintError when there is none,
 * when it cannot be used, or when it ends in an error state.
 */
#include "PrinterPort.h"

#include "ReportRenderer.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace Printer {
namespace {
SystemPrinter &systemPrinter()
{
    static SystemPrinter p;
    return p;
}

Port *&installed()
{
    static Port *p = nullptr;
    return p;
}
} // namespace

Port &port()
{
    Port *p = installed();
    return p ? *p : systemPrinter();
}

Port *setPort(Port *p)
{
    // With nothing installed, the previous port returned is the SystemPrinter itself, never
    // nullptr.
    Port *old = &port();
    installed() = p;
    return old;
}

void SystemPrinter::print(const ReportLayout &report)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        throw PrintError(QStringLiteral("No default printer is installed."));

    QPrinter printer(info, QPrinter::HighResolution);
    if (!printer.isValid())
        throw PrintError(QStringLiteral("The default printer %1 cannot be used.").arg(info.printerName()));
    printer.setDocName(report.caption());
    printer.setFullPage(false);
    // The printer's own paper, with the layout's margins.
    printer.setPageMargins(report.pageLayout().margins(), QPageLayout::Point);

    ReportRenderer renderer(report);
    renderer.render(printer);
    if (printer.printerState() == QPrinter::Error)
        throw PrintError(QStringLiteral("The report could not be printed on %1.").arg(info.printerName()));
}

} // namespace Printer

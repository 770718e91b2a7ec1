#pragma once
// The printer seam: how the program prints a report without a dialog.
//
// Production code prints through Printer::port(). The default port prints on
// the system's default printer (through CUPS on Linux), all pages, on the
// printer's own paper, without a dialog. Tests install a stand-in (for
// example one that writes a PDF and records the job) with Printer::setPort().

#include "ReportLayout.h"

// A report that could not be printed; message() says why, fit for the user.
class PrintError : public ReportError {
public:
    explicit PrintError(const QString &message) : ReportError(message) {}
};

namespace Printer {

class Port {
public:
    virtual ~Port() = default;
    // Prints every page of the layout with its current data. Throws
    // PrintError when there is no printer or printing fails.
    virtual void print(const ReportLayout &report) = 0;
};

// The installed port.
Port &port();
// Installs a port (not owned; it must outlive its installation) and returns
// the previous one. nullptr restores the default printer.
Port *setPort(Port *p);

// The default port: the system's default printer.
class SystemPrinter : public Port {
public:
    void print(const ReportLayout &report) override;
};

} // namespace Printer

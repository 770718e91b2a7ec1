#pragma once
// The report runner: the one way the program shows and prints its report
// layouts.

#include "ReportLayout.h"
#include "Value.h"

#include <QString>
#include <functional>

// Opens SQL (with its bound values) on Conn, binds the detail text boxes of
// the layout's detail section in their order to the query's columns in their
// order (other items take no column; extra columns are not shown), reads all
// rows into the layout and shows it in its preview window, not modal.
// The invoice layouts "rptInvL" and "rptInvT" are instead printed at once on
// the installed printer (Printer::port()), all pages, without a dialog, when
// PrintSettings::Direct() is set; their preview then stays hidden.
//
// `fill`, when given, writes the layout's labels for this run. It runs only
// once the query has been read in full and bound, so a run that fails leaves
// the layout (and a preview still showing its previous run) as it was.
//
// Throws DbError when the query fails, ReportError when the query has fewer
// columns than the section has text boxes, and PrintError when printing
// fails (the preview is then left open, for printing from there).
void ShowReport(ReportLayout &Report, const QString &SQL, const Params &params = {},
                const std::function<void(ReportLayout &)> &fill = {});

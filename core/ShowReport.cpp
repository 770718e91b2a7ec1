#include "ShowReport.h"

#include "Module1.h"
#include "PrintSettings.h"
#include "PrinterPort.h"
#include "ReportPreview.h"

void ShowReport(ReportLayout &Report, const QString &SQL, const Params &params,
                const std::function<void(ReportLayout &)> &fill)
{
    // The rows become the report's own: the preview pages back and forth
    // and prints without going back to the database. They are read in full
    // before anything of the layout changes.
    ReportData data;
    {
        RecordSet rs = Conn.query(SQL, params);
        for (int i = 0; i < rs.fieldCount(); ++i)
            data.columns << rs.fieldName(i);
        ReportProgress progress(Report.caption());
        while (rs.next()) {
            data.appendRow([&rs](int i) { return rs.value(i); });
            progress.rowsRead(data.rowCount());
        }
    }
    ReportPreview::hideFor(Report);
    Report.bindByPosition(data.columns);
    if (fill)
        fill(Report);
    Report.setData(std::move(data));

    ReportPreview &preview = ReportPreview::of(Report);
    preview.refresh();

    const bool invoice = Report.name() == QLatin1String("rptInvL") || Report.name() == QLatin1String("rptInvT");
    if (invoice && PrintSettings::Direct()) {
        try {
            Printer::port().print(Report);
        } catch (...) {
            // Not printed: the user can still print from the preview.
            preview.show();
            preview.raise();
            throw;
        }
        return;
    }
    preview.show();
    preview.raise();
    preview.activateWindow();
}

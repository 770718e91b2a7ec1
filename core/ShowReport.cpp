#include "ShowReport.h"

#include "Module1.h"
#include "PrintSettings.h"
#include "PrinterPort.h"
#include "ReportPreview.h"

void ShowReport(ReportLayout &Report, const QString &SQL, const Params &params)
{
    RecordSet rs = Conn.query(SQL, params);
    ReportPreview::hideFor(Report);

    QStringList columns;
    for (int i = 0; i < rs.fieldCount(); ++i)
        columns << rs.fieldName(i);
    Report.bindByPosition(columns);

    // The rows become the report's own: the preview pages back and forth
    // and prints without going back to the database.
    ReportData data;
    data.columns = columns;
    {
        ReportProgress progress(Report.caption());
        while (rs.next()) {
            data.appendRow([&rs](int i) { return rs.value(i); });
            progress.rowsRead(data.rowCount());
        }
    }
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

#include "ReportPreview.h"

#include "PrinterPort.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "MessageBox.h"

namespace {
const double Zooms[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0};
constexpr int FitWidthIndex = 6;
} // namespace

ReportPreview &ReportPreview::of(ReportLayout &layout)
{
    if (ReportPreview *p = find(layout))
        return *p;
    auto *p = new ReportPreview(layout);
    layout.setPreviewWindow(p);
    return *p;
}

ReportPreview *ReportPreview::find(const ReportLayout &layout)
{
    return qobject_cast<ReportPreview *>(layout.previewWindow());
}

void ReportPreview::hideFor(const ReportLayout &layout)
{
    if (ReportPreview *p = find(layout))
        p->hide();
}

ReportPreview::ReportPreview(ReportLayout &layout)
    : QWidget(nullptr, Qt::Window), m_layout(layout), m_renderer(layout)
{
    setWindowTitle(layout.caption());
    setObjectName(layout.name() + QStringLiteral("_preview"));

    auto tool = [this](const QString &text, const QString &tip) {
        auto *b = new QToolButton(this);
        b->setText(text);
        b->setToolTip(tip);
        b->setAutoRaise(true);
        return b;
    };
    m_first = tool(QStringLiteral("|<"), tr("First page"));
    m_prev = tool(QStringLiteral("<"), tr("Previous page"));
    m_next = tool(QStringLiteral(">"), tr("Next page"));
    m_last = tool(QStringLiteral(">|"), tr("Last page"));
    m_pageBox = new QSpinBox(this);
    m_pageBox->setMinimum(1);
    m_pageBox->setAccelerated(true);
    m_pageOf = new QLabel(this);
    m_zoomBox = new QComboBox(this);
    for (double z : Zooms)
        m_zoomBox->addItem(QStringLiteral("%1%").arg(qRound(z * 100)));
    m_zoomBox->addItem(tr("Page Width"));
    m_zoomBox->setCurrentIndex(2);
    auto *print = tool(tr("Print..."), tr("Print the report"));
    auto *pdf = tool(tr("Export PDF..."), tr("Save the report as a PDF file"));
    auto *close = tool(tr("Close"), tr("Close the preview"));

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(4, 4, 4, 4);
    bar->addWidget(m_first);
    bar->addWidget(m_prev);
    bar->addWidget(m_pageBox);
    bar->addWidget(m_pageOf);
    bar->addWidget(m_next);
    bar->addWidget(m_last);
    bar->addSpacing(16);
    bar->addWidget(m_zoomBox);
    bar->addSpacing(16);
    bar->addWidget(print);
    bar->addWidget(pdf);
    bar->addStretch();
    bar->addWidget(close);

    m_pageView = new QLabel;
    m_pageView->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_pageView);
    m_scroll->setWidgetResizable(true);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addLayout(bar);
    v->addWidget(m_scroll, 1);

    connect(m_first, &QToolButton::clicked, this, [this] { setPage(0); });
    connect(m_prev, &QToolButton::clicked, this, [this] { setPage(m_page - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { setPage(m_page + 1); });
    connect(m_last, &QToolButton::clicked, this, [this] { setPage(pageCount() - 1); });
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int v) { setPage(v - 1); });
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this, [this](int i) {
        m_fitWidth = i == FitWidthIndex;
        if (!m_fitWidth && i >= 0 && i < FitWidthIndex)
            m_zoom = Zooms[i];
        showPage();
    });
    connect(print, &QToolButton::clicked, this, &ReportPreview::printWithDialog);
    connect(pdf, &QToolButton::clicked, this, &ReportPreview::exportWithDialog);
    connect(close, &QToolButton::clicked, this, &QWidget::hide);

    resize(980, 760);
}

ReportPreview::~ReportPreview()
{
    if (m_layout.previewWindow() == this)
        m_layout.setPreviewWindow(nullptr);
}

void ReportPreview::refresh()
{
    setWindowTitle(m_layout.caption());
    m_renderer.paginate(m_renderer.layoutBodyHeight());
    m_page = 0;
    showPage();
}

void ReportPreview::setPage(int page)
{
    page = qBound(0, page, qMax(0, pageCount() - 1));
    if (page == m_page && m_pageBox->value() == page + 1)
        return;
    m_page = page;
    showPage();
}

void ReportPreview::setZoom(double zoom)
{
    m_fitWidth = false;
    m_zoom = qBound(0.1, zoom, 8.0);
    showPage();
}

void ReportPreview::showPage()
{
    const int n = pageCount();
    {
        const QSignalBlocker block(m_pageBox);
        m_pageBox->setMaximum(qMax(1, n));
        m_pageBox->setValue(m_page + 1);
    }
    m_pageOf->setText(tr("of %1").arg(QLocale().toString(n)));
    m_first->setEnabled(m_page > 0);
    m_prev->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < n);
    m_last->setEnabled(m_page + 1 < n);
    if (n == 0) {
        m_pageView->clear();
        return;
    }
    const double screenDpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    double zoom = m_zoom;
    if (m_fitWidth) {
        const double paperInches = m_layout.pageSize().size(QPageSize::Inch).width();
        const int room = m_scroll->viewport()->width() - 24;
        zoom = qMax(0.1, room / (paperInches * screenDpi));
    }
    const qreal ratio = devicePixelRatioF();
    QImage image = m_renderer.pageImage(m_page, screenDpi * zoom * ratio);
    image.setDevicePixelRatio(ratio);
    m_pageView->setPixmap(QPixmap::fromImage(image));
}

void ReportPreview::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_PageDown: setPage(m_page + 1); return;
    case Qt::Key_PageUp: setPage(m_page - 1); return;
    case Qt::Key_Home:
        if (e->modifiers() & Qt::ControlModifier) { setPage(0); return; }
        break;
    case Qt::Key_End:
        if (e->modifiers() & Qt::ControlModifier) { setPage(pageCount() - 1); return; }
        break;
    case Qt::Key_Escape: hide(); return;
    default: break;
    }
    QWidget::keyPressEvent(e);
}

void ReportPreview::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (m_fitWidth)
        showPage();
}

ReportRenderer::Progress ReportPreview::progressIn(QProgressDialog &dialog, const QString &what)
{
    dialog.setWindowTitle(m_layout.caption());
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(500);
    return [&dialog, what](int page, int total) {
        dialog.setMaximum(total);
        dialog.setValue(page);
        dialog.setLabelText(what.arg(page).arg(total));
        return !dialog.wasCanceled();
    };
}

void ReportPreview::backToScreen()
{
    // Printing paginates for the printer's paper; the preview shows the
    // layout's own paper.
    m_renderer.paginate(m_renderer.layoutBodyHeight());
    m_page = qBound(0, m_page, qMax(0, pageCount() - 1));
    showPage();
}

bool ReportPreview::exportPdf(const QString &fileName)
{
    QProgressDialog dialog(tr("Writing the PDF file"), tr("Stop"), 0, qMax(1, pageCount()), this);
    bool done = false;
    try {
        done = m_renderer.writePdf(fileName, progressIn(dialog, tr("Writing page %1 of %2")));
    } catch (...) {
        backToScreen();
        throw;
    }
    backToScreen();
    if (!done)
        QFile::remove(fileName);
    return done;
}

void ReportPreview::printWithDialog()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_layout.caption());
    const QMarginsF m = m_layout.marginsTwips();
    printer.setPageLayout(QPageLayout(m_layout.pageSize(), QPageLayout::Portrait,
                                      QMarginsF(m.left() / 20, m.top() / 20, m.right() / 20, m.bottom() / 20),
                                      QPageLayout::Point));
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(tr("Print %1").arg(m_layout.caption()));
    dialog.setMinMax(1, qMax(1, pageCount()));
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage);
    if (dialog.exec() != QDialog::Accepted)
        return;
    int first = 0, last = -1;
    if (printer.printRange() == QPrinter::PageRange) {
        first = printer.fromPage() - 1;
        last = printer.toPage() - 1;
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        first = last = m_page;
    }
    try {
        QProgressDialog progress(tr("Printing"), tr("Stop"), 0, 1, this);
        m_renderer.render(printer, progressIn(progress, tr("Printing page %1 of %2")), first, last);
        if (printer.printerState() == QPrinter::Error)
            throw PrintError(tr("The report could not be printed on %1.").arg(printer.printerName()));
    } catch (const PrintError &e) {
        Msg::inform(e.message(), tr("Printer Problem"), Msg::Icon::Critical, this);
    }
    backToScreen();
}

void ReportPreview::exportWithDialog()
{
    const QString file = QFileDialog::getSaveFileName(this, tr("Export %1").arg(m_layout.caption()),
                                                      m_layout.caption() + QStringLiteral(".pdf"),
                                                      tr("PDF files (*.pdf)"));
    if (file.isEmpty())
        return;
    try {
        exportPdf(file);
    } catch (const PrintError &e) {
        Msg::inform(e.message(), tr("Export"), Msg::Icon::Critical, this);
    }
}

// ------------------------------------------------------------ progress --

ReportProgress::ReportProgress(const QString &caption) : m_caption(caption)
{
    m_timer.start();
}

ReportProgress::~ReportProgress() = default;

void ReportProgress::update(int rows)
{
    if (!m_dialog) {
        if (m_timer.elapsed() < 500 || !qobject_cast<QApplication *>(QCoreApplication::instance()))
            return;
        m_dialog = std::make_unique<QProgressDialog>();
        m_dialog->setWindowTitle(m_caption);
        m_dialog->setCancelButton(nullptr);
        m_dialog->setRange(0, 0); // the number of rows is not known in advance
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setMinimumDuration(0);
        m_dialog->show();
    }
    m_dialog->setLabelText(QObject::tr("Preparing the report: %1 rows read").arg(QLocale().toString(rows)));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

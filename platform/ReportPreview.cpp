/*
 * Shows one layout's report in a window of its own, page by page: the renderer paginates the
 * layout, and showPage draws only the current page as an image at the screen's dots per inch times
 * the zoom. Page keys, zoom steps, printing and export are window actions, and every change of
 * page or zoom ends in showPage, which also brings the page box, its label and the page buttons up
 * to date. Printing and export may paginate through the same renderer for other paper, so
 * backToScreen paginates for the layout's paper again afterwards. The window fits itself to its
 * screen's area when shown, and again once the window system reports its frame. A separate
 * progress helper shows a row-counting dialog once reading rows outlasts a set delay.
 */
#include "ReportPreview.h"

#include "PrinterPort.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

#include "MessageBox.h"

namespace {
// The fixed zoom steps in rising order; zoomBy relies on that order, and the zoom box lists them
// at indices 0 to 5 before its Page Width entry.
const double Zooms[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0};
constexpr int DefaultZoomIndex = 2; // 100 %
// One past the last step, so it is both the count of Zooms and the zoom box index of Page Width; a
// step added to Zooms moves it.
constexpr int FitWidthIndex = 6;
// The size of a preview that has room for it: a page of A4 at 100 % across.
constexpr QSize DefaultSize(980, 760);

// The optional override of a screen's usable area, kept in a function-local static so it exists on
// first use; an empty function means no override.
ReportPreview::ScreenArea &screenArea()
{
    static ReportPreview::ScreenArea area;
    return area;
}

QRect areaOf(const QScreen &screen)
{
    return screenArea() ? screenArea()(screen) : screen.availableGeometry();
}
} // namespace

// Swaps in the new function and returns the old one, so a caller can restore it by passing it
// back.
ReportPreview::ScreenArea ReportPreview::setScreenArea(ScreenArea area)
{
    ScreenArea old = screenArea();
    screenArea() = std::move(area);
    return old;
}

// The window pointer stored on the layout is what finds the preview again, since the window has no
// parent; a new one starts hidden.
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
    // qobject_cast gives nullptr both when the layout holds no window and when it holds another
    // kind of widget.
    return qobject_cast<ReportPreview *>(layout.previewWindow());
}

void ReportPreview::hideFor(const ReportLayout &layout)
{
    if (ReportPreview *p = find(layout))
        p->hide();
}

// With no parent and the Window flag this is a top-level window; the renderer works on the same
// layout.
ReportPreview::ReportPreview(ReportLayout &layout)
    : QWidget(nullptr, Qt::Window), m_layout(layout), m_renderer(layout)
{
    setWindowTitle(layout.caption());
    setObjectName(layout.name() + QStringLiteral("_preview"));

    // Every command is an action of the window with its key, so that the
    // keys work wherever the focus stands (the page box, the zoom box or the
    // page itself); the tool buttons show the same actions.
    auto command = [this](const QString &text, const QString &tip, const QList<QKeySequence> &keys) {
        auto *a = new QAction(text, this);
        a->setToolTip(tip);
        a->setShortcuts(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        return a;
    };
    auto tool = [this](QAction *a) {
        auto *b = new QToolButton(this);
        b->setDefaultAction(a);
        b->setAutoRaise(true);
        return b;
    };
    // The page keys stay on at the first and the last page: a key that no
    // action took would go on to the page box, which steps by ten pages.
    // Only their buttons are disabled there.
    auto pageTool = [this](QAction *a) {
        // The button is wired by hand instead of with setDefaultAction, so disabling the button
        // leaves the action, and its key, enabled.
        auto *b = new QToolButton(this);
        b->setText(a->text());
        b->setToolTip(a->toolTip());
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, a, &QAction::trigger);
        return b;
    };
    m_firstAct = command(QStringLiteral("|<"), tr("First page (Ctrl+Home)"), {QKeySequence(Qt::CTRL | Qt::Key_Home)});
    m_prevAct = command(QStringLiteral("<"), tr("Previous page (Page Up)"), {QKeySequence(Qt::Key_PageUp)});
    m_nextAct = command(QStringLiteral(">"), tr("Next page (Page Down)"), {QKeySequence(Qt::Key_PageDown)});
    m_lastAct = command(QStringLiteral(">|"), tr("Last page (Ctrl+End)"), {QKeySequence(Qt::CTRL | Qt::Key_End)});
    // keyBindings gives the platform's list of zoom keys, so each zoom action may answer to more
    // than one key.
    QAction *zoomIn = command(tr("Zoom In"), tr("Zoom in (Ctrl++)"), QKeySequence::keyBindings(QKeySequence::ZoomIn));
    QAction *zoomOut = command(tr("Zoom Out"), tr("Zoom out (Ctrl+-)"), QKeySequence::keyBindings(QKeySequence::ZoomOut));
    QAction *print = command(tr("Print..."), tr("Print the report (Ctrl+P)"), {QKeySequence(Qt::CTRL | Qt::Key_P)});
    QAction *pdf = command(tr("Export PDF..."), tr("Save the report as a PDF file (Ctrl+S)"), {QKeySequence(Qt::CTRL | Qt::Key_S)});
    QAction *close = command(tr("Close"), tr("Close the preview (Esc)"), {QKeySequence(Qt::Key_Escape)});

    m_pageBox = new QSpinBox(this);
    m_pageBox->setObjectName(QStringLiteral("pageBox"));
    // The box counts from 1 while pages are 0-based everywhere else, hence the +1 and -1 between
    // them.
    m_pageBox->setMinimum(1);
    m_pageBox->setAccelerated(true);
    m_pageOf = new QLabel(this);
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("zoomBox"));
    for (double z : Zooms)
        m_zoomBox->addItem(QStringLiteral("%1%").arg(qRound(z * 100)));
    m_zoomBox->addItem(tr("Page Width"));
    m_zoomBox->setCurrentIndex(DefaultZoomIndex);
    m_zoomBox->setToolTip(tr("Zoom (Ctrl++, Ctrl+-, Ctrl+wheel)"));

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(4, 4, 4, 4);
    m_first = pageTool(m_firstAct);
    m_prev = pageTool(m_prevAct);
    m_next = pageTool(m_nextAct);
    m_last = pageTool(m_lastAct);
    bar->addWidget(m_first);
    bar->addWidget(m_prev);
    bar->addWidget(m_pageBox);
    bar->addWidget(m_pageOf);
    bar->addWidget(m_next);
    bar->addWidget(m_last);
    bar->addSpacing(16);
    bar->addWidget(m_zoomBox);
    bar->addSpacing(16);
    bar->addWidget(tool(print));
    bar->addWidget(tool(pdf));
    bar->addStretch();
    bar->addWidget(tool(close));

    // No parent here: setWidget hands the label to the scroll area.
    m_pageView = new QLabel;
    m_pageView->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("pageArea"));
    m_scroll->setWidget(m_pageView);
    // With a resizable widget the label fills the viewport and centres a smaller page; a larger
    // pixmap makes the label grow and the scroll bars appear.
    m_scroll->setWidgetResizable(true);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // Wheel events on the viewport pass through eventFilter first, where Ctrl and the wheel become
    // a zoom step.
    m_scroll->viewport()->installEventFilter(this);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addLayout(bar);
    v->addWidget(m_scroll, 1);

    connect(m_firstAct, &QAction::triggered, this, [this] { setPage(0); });
    // setPage clamps, so Previous on page 0 stays on page 0.
    connect(m_prevAct, &QAction::triggered, this, [this] { setPage(m_page - 1); });
    connect(m_nextAct, &QAction::triggered, this, [this] { setPage(m_page + 1); });
    connect(m_lastAct, &QAction::triggered, this, [this] { setPage(pageCount() - 1); });
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int v) { setPage(v - 1); });
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Page Width keeps m_zoom as it was; any index outside the steps also leaves m_zoom alone.
        m_fitWidth = i == FitWidthIndex;
        if (!m_fitWidth && i >= 0 && i < FitWidthIndex)
            m_zoom = Zooms[i];
        showPage();
    });
    connect(zoomIn, &QAction::triggered, this, [this] { zoomBy(1); });
    connect(zoomOut, &QAction::triggered, this, [this] { zoomBy(-1); });
    connect(print, &QAction::triggered, this, &ReportPreview::printWithDialog);
    connect(pdf, &QAction::triggered, this, &ReportPreview::exportWithDialog);
    // Hiding rather than closing keeps the window, and where it stands, for the next run.
    connect(close, &QAction::triggered, this, &QWidget::hide);

    // Only a starting size; fitScreen bounds and places the window when it is first shown.
    resize(DefaultSize);
}

ReportPreview::~ReportPreview()
{
    // The check leaves the layout's pointer alone when it names another window.
    if (m_layout.previewWindow() == this)
        m_layout.setPreviewWindow(nullptr);
}

void ReportPreview::refresh()
{
    setWindowTitle(m_layout.caption());
    // Paginates for the layout's own body height, then starts at page 1 scrolled to its top-left
    // corner.
    m_renderer.paginate(m_renderer.layoutBodyHeight());
    m_page = 0;
    showPage();
    toTopOfPage();
    // The keys that scroll go to the page, not to the page box.
    m_scroll->setFocus();
}

void ReportPreview::setPage(int page)
{
    // Clamps into 0 .. pageCount-1, or 0 .. 0 with no pages; with 12 pages setPage(40) gives 11.
    page = qBound(0, page, qMax(0, pageCount() - 1));
    // Returns early only when the page and the box agree; a box showing another number is set
    // right by showPage.
    if (page == m_page && m_pageBox->value() == page + 1)
        return;
    m_page = page;
    showPage();
    toTopOfPage();
}

void ReportPreview::setZoom(double zoom)
{
    m_fitWidth = false;
    // Off the steps the zoom is still held between 10 % and 800 %.
    m_zoom = qBound(0.1, zoom, 8.0);
    // The zoom box names the zoom when it is one of its steps.
    int index = -1;
    // setZoom(1.5) selects index 4; setZoom(1.1) matches no step and leaves index -1, so the box
    // shows no entry.
    for (int i = 0; i < FitWidthIndex; ++i)
        if (qFuzzyCompare(Zooms[i], m_zoom))
            index = i;
    {
        // Blocking keeps currentIndexChanged from feeding the index back into m_zoom.
        const QSignalBlocker block(m_zoomBox);
        m_zoomBox->setCurrentIndex(index);
    }
    showPage();
}

void ReportPreview::zoomBy(int steps)
{
    // From the zoom in use (also a page-width zoom) to the next step.
    const double now = m_fitWidth ? shownZoom() : m_zoom;
    // Going up picks the smallest step above now, else the largest step; going down picks the
    // largest step below now, else the smallest. The 1e-9 keeps a zoom equal to a step from
    // counting as above or below it. Page width at 0.9: up gives 1.0, down gives 0.75; 2.0 up
    // stays 2.0.
    int i = 0;
    if (steps > 0) {
        i = FitWidthIndex - 1;
        for (int k = FitWidthIndex - 1; k >= 0; --k)
            if (Zooms[k] > now + 1e-9)
                i = k;
    } else {
        for (int k = 0; k < FitWidthIndex; ++k)
            if (Zooms[k] < now - 1e-9)
                i = k;
    }
    setZoom(Zooms[i]);
}

double ReportPreview::shownZoom() const
{
    if (!m_fitWidth)
        return m_zoom;
    // The paper's width in inches times the screen dpi is the page at 100 %, and the zoom is the
    // viewport width less 24 pixels of margin over that: A4 is 8.27 in, about 794 pixels at 96
    // dpi, so an 818-pixel viewport gives a zoom of about 1.0.
    const double paperInches = m_layout.pageSize().size(QPageSize::Inch).width();
    const int room = m_scroll->viewport()->width() - 24;
    // Never below 10 %, even when the viewport is narrower than the margin.
    return qMax(0.1, room / (paperInches * screenDpi()));
}

double ReportPreview::screenDpi() const
{
    // Falls back to 96 when the widget reports no logical dpi.
    return logicalDpiX() > 0 ? logicalDpiX() : 96;
}

void ReportPreview::toTopOfPage()
{
    m_scroll->verticalScrollBar()->setValue(0);
    m_scroll->horizontalScrollBar()->setValue(0);
}

bool ReportPreview::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl and the mouse wheel zoom, as in most viewers.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        // Ctrl and the wheel are always consumed, so the area never scrolls on them; a purely
        // horizontal turn zooms neither way.
        if (wheel->modifiers() & Qt::ControlModifier) {
            if (wheel->angleDelta().y() != 0)
                zoomBy(wheel->angleDelta().y() > 0 ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ReportPreview::showPage()
{
    const int n = pageCount();
    {
        // Blocked so that the new maximum and value do not call setPage back.
        const QSignalBlocker block(m_pageBox);
        // At least 1, as the minimum is 1; with no pages the box reads 1 of 0.
        m_pageBox->setMaximum(qMax(1, n));
        m_pageBox->setValue(m_page + 1);
    }
    m_pageOf->setText(tr("of %1").arg(QLocale().toString(n)));
    // Only the buttons are disabled; the actions stay on, as set up in the constructor.
    m_first->setEnabled(m_page > 0);
    m_prev->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < n);
    m_last->setEnabled(m_page + 1 < n);
    if (n == 0) {
        m_pageView->clear();
        return;
    }
    // Rendered at device pixels, dpi times zoom times the pixel ratio, then tagged with the ratio
    // so it shows at logical size; 96 dpi at 125 % on a ratio of 2 renders at 240 dpi.
    const qreal ratio = devicePixelRatioF();
    QImage image = m_renderer.pageImage(m_page, screenDpi() * shownZoom() * ratio);
    image.setDevicePixelRatio(ratio);
    m_pageView->setPixmap(QPixmap::fromImage(image));
}

void ReportPreview::keyPressEvent(QKeyEvent *e)
{
    // Ctrl+Home and Ctrl+End reach here instead of their actions while the
    // page box has the focus: its text field claims them, then lets them go.
    if (e->modifiers() & Qt::ControlModifier) {
        if (e->key() == Qt::Key_Home) {
            setPage(0);
            return;
        }
        if (e->key() == Qt::Key_End) {
            setPage(pageCount() - 1);
            return;
        }
    }
    QWidget::keyPressEvent(e);
}

void ReportPreview::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Only a show that the program asks for fits the window; a spontaneous one from the window
    // system leaves its geometry alone.
    if (!e->spontaneous())
        fitScreen();
}

bool ReportPreview::event(QEvent *e)
{
    const bool done = QWidget::event(e);
    // The window system tells the frame only once it has put one around the
    // shown window: then the window is fitted again with the real frame.
    if ((e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::UpdateRequest)
        && m_placed && isVisible() && windowHandle()) {
        const QMargins frame = windowHandle()->frameMargins();
        // Refits only for a known frame that differs from the one last fitted for; as fitScreen
        // stores that frame, the events its setGeometry sends do not refit again.
        if (!frame.isNull() && frame != m_fittedFrame)
            fitScreen();
    }
    return done;
}

QMargins ReportPreview::frameAround() const
{
    if (const QWindow *w = windowHandle(); w && !w->frameMargins().isNull())
        return w->frameMargins();
    // Not framed yet: the program's other windows show how the window
    // system frames a window, the window in front first.
    QWidgetList others = QApplication::topLevelWidgets();
    // The active window is tried first; it may then come up twice, which only repeats a check.
    if (QWidget *front = QApplication::activeWindow())
        others.prepend(front);
    for (const QWidget *other : std::as_const(others)) {
        if (other == this || !other->isVisible() || !other->windowHandle() || other->isFullScreen())
            continue;
        const QMargins frame = other->windowHandle()->frameMargins();
        if (!frame.isNull())
            return frame;
    }
    // Zero margins: the window is fitted as if unframed until event sees its real frame.
    return {};
}

void ReportPreview::fitScreen()
{
    // First on the screen of the window in front (the one the user works
    // in), later on its own.
    const QWidget *front = QApplication::activeWindow();
    // The first fitting follows the active window's screen; later fittings, or when this window is
    // the active one or there is none, use its own screen.
    const QScreen *screen = m_placed || !front || front == this ? this->screen() : front->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QMargins frame = frameAround();
    // Where the inside of the window may go.
    const QRect room = areaOf(*screen).marginsRemoved(frame);
    // Nothing fits here: the window stays as it is and is not marked placed.
    if (room.width() < 1 || room.height() < 1)
        return;
    QRect inside = m_placed ? geometry() : QRect(QPoint(), DefaultSize);
    // Shrinks to the room but never grows.
    inside.setSize(inside.size().boundedTo(room.size()));
    if (!m_placed)
        inside.moveCenter(room.center());
    // right()+1 is one past the last column, so the bound is the last left edge that still fits:
    // room 0..1919 and width 980 allow a left of at most 940.
    inside.moveLeft(qBound(room.left(), inside.left(), room.right() + 1 - inside.width()));
    inside.moveTop(qBound(room.top(), inside.top(), room.bottom() + 1 - inside.height()));
    // Set before setGeometry, whose Move and Resize events event() checks against these two.
    m_placed = true;
    m_fittedFrame = frame;
    if (inside != geometry())
        setGeometry(inside);
}

void ReportPreview::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // Page width depends on the viewport, so a resize redraws only then.
    if (m_fitWidth)
        showPage();
}

ReportRenderer::Progress ReportPreview::progressIn(QProgressDialog &dialog, const QString &what)
{
    dialog.setWindowTitle(m_layout.caption());
    // Window modal blocks this preview alone, and the dialog appears only if the work runs past
    // half a second.
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(500);
    // The callback holds the dialog by reference, so the dialog must outlive the rendering it
    // watches. Each call sets range and value, fills the two placeholders of what, as in "Writing
    // page 3 of 40", and returns false once Stop was pressed.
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
    // Repagination may change the page count, so the current page is clamped again.
    m_page = qBound(0, m_page, qMax(0, pageCount() - 1));
    showPage();
}

bool ReportPreview::exportPdf(const QString &fileName)
{
    // The maximum is a first guess; the callback sets the real total.
    QProgressDialog dialog(tr("Writing the PDF file"), tr("Stop"), 0, qMax(1, pageCount()), this);
    bool done = false;
    // On any exception the preview is paginated for the screen before the exception goes on.
    try {
        done = m_renderer.writePdf(fileName, progressIn(dialog, tr("Writing page %1 of %2")));
    } catch (...) {
        backToScreen();
        throw;
    }
    backToScreen();
    // A stopped export deletes the partial file.
    if (!done)
        QFile::remove(fileName);
    return done;
}

void ReportPreview::printWithDialog()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_layout.caption());
    printer.setPageLayout(m_layout.pageLayout());
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(tr("Print %1").arg(m_layout.caption()));
    // The dialog counts pages from 1; PrintCurrentPage offers the page on screen alone.
    dialog.setMinMax(1, qMax(1, pageCount()));
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // first 0 and last -1 are passed when neither a range nor the current page was chosen; a range
    // is turned 0-based.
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
        // A printer left in its error state is reported like a thrown PrintError, through the same
        // message box.
        if (printer.printerState() == QPrinter::Error)
            throw PrintError(tr("The report could not be printed on %1.").arg(printer.printerName()));
    } catch (const PrintError &e) {
        Msg::inform(e.message(), tr("Printer Problem"), Msg::Icon::Critical, this);
    }
    // Runs after printing ended, was stopped or failed with PrintError.
    backToScreen();
}

namespace {
// The folder of the last export in this run; empty before the first.
QString lastExportFolder;
} // namespace

QString ReportPreview::exportFolder()
{
    // The remembered folder counts only while it still exists as a folder.
    if (!lastExportFolder.isEmpty() && QFileInfo(lastExportFolder).isDir())
        return lastExportFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

void ReportPreview::exportWithDialog()
{
    // In the user's documents folder at first, then where the last export went
    // (never the folder the program happened to be started from).
    const QString file = QFileDialog::getSaveFileName(
        this, tr("Export %1").arg(m_layout.caption()),
        QDir(exportFolder()).filePath(m_layout.caption() + QStringLiteral(".pdf")), tr("PDF files (*.pdf)"));
    if (file.isEmpty())
        return;
    // Remembered as soon as a name is chosen, even if the export then fails or is stopped.
    lastExportFolder = QFileInfo(file).absolutePath();
    try {
        // Only a name with no suffix gets .pdf; report.txt is kept as it is.
        exportPdf(QFileInfo(file).suffix().isEmpty() ? file + QStringLiteral(".pdf") : file);
    } catch (const PrintError &e) {
        Msg::inform(e.message(), tr("Export"), Msg::Icon::Critical, this);
    }
}

// ------------------------------------------------------------ progress --

namespace {
// Shared by every ReportProgress; setDelay changes it for later checks.
int progressDelay = 500; // ms
} // namespace

void ReportProgress::setDelay(int milliseconds)
{
    // Negative values count as 0, which shows the window at the first update past the start.
    progressDelay = qMax(0, milliseconds);
}

ReportProgress::ReportProgress(const QString &caption) : m_caption(caption)
{
    // The delay counts from construction, when preparing began.
    m_timer.start();
}

ReportProgress::~ReportProgress() = default;

// Reached every 256 rows through rowsRead; the dialog is made at the first call past the delay,
// and before that a call costs only the timer check.
void ReportProgress::update(int rows)
{
    if (!m_dialog) {
        // Without a QApplication no widget can be made, so updates do nothing.
        if (m_timer.elapsed() < progressDelay || !qobject_cast<QApplication *>(QCoreApplication::instance()))
            return;
        m_dialog = std::make_unique<QProgressDialog>();
        m_dialog->setWindowTitle(m_caption);
        // No cancel button: preparing cannot be stopped from here.
        m_dialog->setCancelButton(nullptr);
        m_dialog->setRange(0, 0); // the number of rows is not known in advance
        // Application modal keeps input off every window while rows are read.
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setMinimumDuration(0);
    }
    m_dialog->setLabelText(QObject::tr("Preparing the report: %1 rows read").arg(QLocale().toString(rows)));
    if (!m_dialog->isVisible())
        m_dialog->show();
    // Lets windows repaint and the dialog show while user input waits, so nothing acts on a
    // half-read report.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

#pragma once
// The preview window of a report layout: a window of its own, not modal,
// titled with the layout's caption, with page navigation, zoom, printing
// through the print dialog and export to a PDF file. Keys: Page Up and Page
// Down, Ctrl+Home and Ctrl+End move through the pages, Ctrl++ and Ctrl+- (or
// Ctrl and the mouse wheel) zoom, Ctrl+P prints, Ctrl+S exports, Esc closes.
//
// Each layout has at most one preview, made on first use and hidden (not
// freed) between runs. Whenever it is shown it fits the screen it opens on,
// its frame and title bar included: first at 980 x 760 where that fits, in
// the middle of the screen of the window in front, smaller where it does not;
// later as the user left it, brought back inside the screen as needed. Only the page on screen is drawn, so a report of
// thousands of pages pages as fast as a short one; printing and exporting
// show their progress and can be stopped.

#include "ReportRenderer.h"

#include <QElapsedTimer>
#include <QMargins>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QProgressDialog;
class QScreen;
class QScrollArea;
class QSpinBox;
class QToolButton;

class ReportPreview : public QWidget {
    Q_OBJECT
public:
    // The layout's preview, made (hidden) when it has none yet.
    static ReportPreview &of(ReportLayout &layout);
    // The layout's preview, or nullptr when none was made.
    static ReportPreview *find(const ReportLayout &layout);
    // Hides the layout's preview if it is shown.
    static void hideFor(const ReportLayout &layout);

    ~ReportPreview() override;

    ReportLayout &layout() const { return m_layout; }
    // Lays the layout's current data out on its pages and shows page 1.
    void refresh();
    int pageCount() const { return m_renderer.pageCount(); }
    int currentPage() const { return m_page; } // 0-based
    void setPage(int page);
    double zoom() const { return m_zoom; }     // 1.0 is 100 %
    void setZoom(double zoom);
    // Writes the report to a PDF file, with progress; false when stopped.
    // Throws PrintError when the file cannot be written.
    bool exportPdf(const QString &fileName);

    // The folder the export dialog opens in: the folder of the last export of
    // this run, or at first the user's documents folder (the home folder when
    // there is none).
    static QString exportFolder();

    // The part of a screen that the preview may cover: by default the
    // screen's available geometry (the screen less the desktop's panels and
    // docks). Tests stand in a desktop of their own. Returns the one it
    // replaces; an empty function gives back the default.
    using ScreenArea = std::function<QRect(const QScreen &)>;
    static ScreenArea setScreenArea(ScreenArea area);

public slots:
    void printWithDialog();
    void exportWithDialog();

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    explicit ReportPreview(ReportLayout &layout);
    void showPage();
    void toTopOfPage();
    // One zoom step up (1) or down (-1).
    void zoomBy(int steps);
    double shownZoom() const; // the zoom of the page on screen
    double screenDpi() const;
    ReportRenderer::Progress progressIn(QProgressDialog &dialog, const QString &what);
    void backToScreen();
    // Sizes and places the window so that it lies, frame and all, within the
    // area of its screen.
    void fitScreen();
    // The frame that the window system puts around the window: its own once
    // known, else that of the program's other windows.
    QMargins frameAround() const;

    ReportLayout &m_layout;
    ReportRenderer m_renderer;
    int m_page = 0;
    double m_zoom = 1.0;
    bool m_fitWidth = false;
    bool m_placed = false;      // shown before: keeps where the user left it
    QMargins m_fittedFrame;     // the frame counted at the last fitting

    QAction *m_firstAct, *m_prevAct, *m_nextAct, *m_lastAct;
    QToolButton *m_first, *m_prev, *m_next, *m_last;
    QSpinBox *m_pageBox;
    QLabel *m_pageOf;
    QComboBox *m_zoomBox;
    QScrollArea *m_scroll;
    QLabel *m_pageView;
};

// Feedback while a long report is prepared (its rows read): after half a
// second a progress window appears, counting the rows, and the program's
// windows keep painting. User input waits until the report is ready.
class ReportProgress {
public:
    // How long a report is prepared before the progress window appears (half
    // a second unless changed; tests show it at once).
    static void setDelay(int milliseconds);

    explicit ReportProgress(const QString &caption);
    ~ReportProgress();
    ReportProgress(const ReportProgress &) = delete;
    ReportProgress &operator=(const ReportProgress &) = delete;
    // Reports that `rows` rows have been read so far.
    void rowsRead(int rows)
    {
        if ((rows & 255) == 0)
            update(rows);
    }
    // Whether the progress window was shown.
    bool shown() const { return m_dialog != nullptr; }

private:
    void update(int rows);
    QString m_caption;
    QElapsedTimer m_timer;
    std::unique_ptr<QProgressDialog> m_dialog;
};

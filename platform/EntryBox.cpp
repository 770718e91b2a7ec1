#include "EntryBox.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

namespace {

// Whether the person is in the box: it holds its window's focus (the window
// itself need not be the active one), directly or through the control it
// stands in for (a combo box's line).
bool typingIn(const QLineEdit *box)
{
    const QWidget *f = box->window()->focusWidget();
    return f && (f == box || f == box->focusProxy());
}

class BeginningKeeper final : public QObject {
public:
    explicit BeginningKeeper(QLineEdit *box) : QObject(box), m_box(box)
    {
        box->installEventFilter(this);
        // A text put in by the program leaves the caret at its end, which
        // scrolls the box there: back to the start, unless the person is in
        // the box.
        connect(box, &QLineEdit::cursorPositionChanged, this, [this](int, int now) {
            if (now != 0 && !typingIn(m_box))
                m_box->setCursorPosition(0);
        });
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::FocusOut && !FocusFromAnotherWindow(e))
            m_box->setCursorPosition(0);
        return false;
    }

private:
    QLineEdit *m_box;
};

} // namespace

bool FocusFromAnotherWindow(const QEvent *e)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(e)->reason();
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

void ShowBeginning(QLineEdit *box)
{
    new BeginningKeeper(box);
}

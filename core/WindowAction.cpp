#include "WindowAction.h"

#include "Connection.h"
#include "MessageBox.h"
#include "ReportLayout.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <exception>
#include <new>

namespace {

// A database that cannot be reached is told once per thing the person does:
// a click (but into a box), or a key that does more than type into a box
// (Enter, Tab, Escape, a function key, an arrow key in a list, a key on a
// button). The keys that type a QT number or an item code each run a
// lookup: while the database stays away they show nothing more after the
// first notice.
struct OutageNotice {
    int lastOutage = 0;      // the outage last told
    bool personActed = false; // since it was told
};
OutageNotice &outageNotice()
{
    static OutageNotice notice;
    return notice;
}

bool isABox(const QObject *receiver)
{
    return qobject_cast<const QLineEdit *>(receiver) || qobject_cast<const QTextEdit *>(receiver)
           || qobject_cast<const QPlainTextEdit *>(receiver) || qobject_cast<const QAbstractSpinBox *>(receiver)
           || (receiver && receiver->objectName() == QLatin1String("qt_scrollarea_viewport")
               && (qobject_cast<const QTextEdit *>(receiver->parent())
                   || qobject_cast<const QPlainTextEdit *>(receiver->parent())));
}

bool typesIntoABox(const QObject *receiver, const QKeyEvent *key)
{
    if (!isABox(receiver))
        return false;
    if (key->modifiers() & Qt::AltModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return false;
    default:
        return key->key() < Qt::Key_F1 || key->key() > Qt::Key_F35;
    }
}

class PersonWatch : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        // An input event comes to the window first, then to its control:
        // the control's is the one that tells.
        if (!receiver->isWidgetType())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A click into a box only readies it for typing.
            if (!isABox(receiver))
                outageNotice().personActed = true;
            break;
        case QEvent::KeyPress: {
            // Keys a box does not take (Shift ...) go on to its window: the
            // box with the focus tells what they are.
            const auto *key = static_cast<const QKeyEvent *>(event);
            if (!key->isAutoRepeat() && !typesIntoABox(QApplication::focusWidget(), key))
                outageNotice().personActed = true;
            break;
        }
        default:
            break;
        }
        return false;
    }
};

void watchThePerson()
{
    static QObject *watch = nullptr;
    if (watch || !qApp)
        return;
    watch = new PersonWatch(qApp);
    qApp->installEventFilter(watch);
}

bool outageNoticeDue(int outage)
{
    const OutageNotice &n = outageNotice();
    return outage != n.lastOutage || n.personActed;
}

// Runs the action; on a failure shows it under `title`, or under the
// failure's own title when `title` is empty.
bool run(QWidget *window, const std::function<void()> &action, const QString &title)
{
    watchThePerson();
    QString text, ownTitle;
    Msg::Icon icon = Msg::Icon::Critical;
    int outage = 0;
    try {
        action();
        return true;
    } catch (const DbError &e) {
        // A database gone away is said in the program's own words (what the
        // driver said went to the error output), once per thing the person
        // did.
        if (e.isUnreachable() && !outageNoticeDue(e.outage()))
            return false;
        text = e.message();
        ownTitle = QStringLiteral("Database");
        if (e.isUnreachable()) {
            outage = e.outage();
            icon = Msg::Icon::Exclamation;
        }
    } catch (const ReportError &e) {
        text = e.message();
        ownTitle = QStringLiteral("Print");
    } catch (const std::bad_alloc &) {
        text = QStringLiteral("There is not enough memory to finish this action.");
        ownTitle = QStringLiteral("Error");
    } catch (const std::exception &e) {
        text = QString::fromUtf8(e.what());
        ownTitle = QStringLiteral("Error");
    } catch (...) {
        text = QStringLiteral("The action could not be finished because of an unexpected error.");
        ownTitle = QStringLiteral("Error");
    }
    if (text.trimmed().isEmpty())
        text = QStringLiteral("The action could not be finished.");
    Msg::inform(text, title.isEmpty() ? ownTitle : title, icon, window);
    if (outage > 0) // the click that closes the notice is no new action
        outageNotice() = OutageNotice{outage, false};
    return false;
}
} // namespace

bool RunAction(QWidget *window, const std::function<void()> &action)
{
    return run(window, action, QString());
}

bool RunAction(QWidget *window, const std::function<void()> &action, const QString &title)
{
    return run(window, action, title);
}

#include "WindowAction.h"

#include "Connection.h"
#include "MessageBox.h"
#include "ReportLayout.h"

#include <exception>
#include <new>

namespace {
// Runs the action; on a failure shows it under `title`, or under the
// failure's own title when `title` is empty.
bool run(QWidget *window, const std::function<void()> &action, const QString &title)
{
    QString text, ownTitle;
    try {
        action();
        return true;
    } catch (const DbError &e) {
        text = e.message();
        ownTitle = QStringLiteral("Database");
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
    Msg::inform(text, title.isEmpty() ? ownTitle : title, Msg::Icon::Critical, window);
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

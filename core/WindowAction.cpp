#include "WindowAction.h"

#include "Connection.h"
#include "MessageBox.h"
#include "ReportLayout.h"

#include <exception>
#include <new>

bool RunAction(QWidget *window, const std::function<void()> &action)
{
    QString text, title;
    try {
        action();
        return true;
    } catch (const DbError &e) {
        text = e.message();
        title = QStringLiteral("Database");
    } catch (const ReportError &e) {
        text = e.message();
        title = QStringLiteral("Print");
    } catch (const std::bad_alloc &) {
        text = QStringLiteral("There is not enough memory to finish this action.");
        title = QStringLiteral("Error");
    } catch (const std::exception &e) {
        text = QString::fromUtf8(e.what());
        title = QStringLiteral("Error");
    } catch (...) {
        text = QStringLiteral("The action could not be finished because of an unexpected error.");
        title = QStringLiteral("Error");
    }
    if (text.trimmed().isEmpty())
        text = QStringLiteral("The action could not be finished.");
    Msg::inform(text, title, Msg::Icon::Critical, window);
    return false;
}

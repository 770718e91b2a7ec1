#pragma once
// Message boxes go through one seam so that tests can answer them from a
// script and record what the user would have seen.

#include <QString>
#include <QWidget>
#include <functional>

namespace Msg {

enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Buttons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Answer { OK, Cancel, Yes, No, Retry, Abort, Ignore };

struct Box {
    QString text;
    QString title;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::OK;
    Answer defaultButton = Answer::OK; // the button that Enter presses
};

// Shows a modal message box (through the installed presenter) and returns the
// user's answer.
Answer show(const Box &box, QWidget *parent = nullptr);
// Shortcuts for the common forms.
void inform(const QString &text, const QString &title, Icon icon = Icon::Information,
            QWidget *parent = nullptr);
bool askYesNo(const QString &text, const QString &title, Answer defaultButton = Answer::No,
              Icon icon = Icon::Question, QWidget *parent = nullptr);

// The presenter seam. The default shows a QMessageBox.
using Presenter = std::function<Answer(const Box &, QWidget *parent)>;
// Installs a presenter; returns the previous one. An empty function restores
// the default.
Presenter setPresenter(Presenter p);

} // namespace Msg

/*
 * Maps the Box, Buttons and Answer types onto QMessageBox and back, and routes each show call
 * through a replaceable presenter. show uses the installed presenter when one is set and otherwise
 * builds a modal QMessageBox; inform and askYesNo are fixed forms of show. The presenter lives in
 * a function-local static, created on first use, and setPresenter swaps it, returning the previous
 * one so callers can put it back.
 */
#include "MessageBox.h"

#include <QMessageBox>
#include <QPushButton>

namespace Msg {
namespace {

QMessageBox::StandardButton toStandard(Answer a)
{
    switch (a) {
    case Answer::OK: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    case Answer::Retry: return QMessageBox::Retry;
    case Answer::Abort: return QMessageBox::Abort;
    case Answer::Ignore: return QMessageBox::Ignore;
    }
    // Reached only by a value outside the listed enumerators.
    return QMessageBox::Ok;
}

QMessageBox::StandardButtons standardButtons(Buttons b)
{
    switch (b) {
    case Buttons::OK: return QMessageBox::Ok;
    case Buttons::OKCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case Buttons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

// b is the exec() result; known buttons map back one to one.
Answer fromStandard(int b, Buttons set)
{
    switch (b) {
    case QMessageBox::Ok: return Answer::OK;
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Retry: return Answer::Retry;
    case QMessageBox::Abort: return Answer::Abort;
    case QMessageBox::Ignore: return Answer::Ignore;
    default: break;
    }
    // Closed with Escape or the window's close mark.
    switch (set) {
    // Any other result is read as the set's escape answer: OK for OK alone, No for YesNo, Abort
    // for AbortRetryIgnore, Cancel for the rest.
    case Buttons::OK: return Answer::OK;
    case Buttons::YesNo: return Answer::No;
    case Buttons::AbortRetryIgnore: return Answer::Abort;
    default: return Answer::Cancel;
    }
}

Answer showQMessageBox(const Box &box, QWidget *parent)
{
    QMessageBox mb(parent);
    mb.setText(box.text);
    mb.setWindowTitle(box.title);
    switch (box.icon) {
    case Icon::None: mb.setIcon(QMessageBox::NoIcon); break;
    case Icon::Critical: mb.setIcon(QMessageBox::Critical); break;
    case Icon::Question: mb.setIcon(QMessageBox::Question); break;
    // Exclamation is shown with Qt's warning icon.
    case Icon::Exclamation: mb.setIcon(QMessageBox::Warning); break;
    case Icon::Information: mb.setIcon(QMessageBox::Information); break;
    }
    mb.setStandardButtons(standardButtons(box.buttons));
    mb.setDefaultButton(toStandard(box.defaultButton));
    return fromStandard(mb.exec(), box.buttons);
}

Presenter &presenter()
{
    // Empty until setPresenter installs one; an empty function selects the QMessageBox path.
    static Presenter p;
    return p;
}

} // namespace

Answer show(const Box &box, QWidget *parent)
{
    const Presenter &p = presenter();
    return p ? p(box, parent) : showQMessageBox(box, parent);
}

void inform(const QString &text, const QString &title, Icon icon, QWidget *parent)
{
    show(Box{text, title, icon, Buttons::OK, Answer::OK}, parent);
}

bool askYesNo(const QString &text, const QString &title, Answer defaultButton, Icon icon, QWidget *parent)
{
    // Any answer but Yes, including the No given when the box is escaped, is false.
    return show(Box{text, title, icon, Buttons::YesNo, defaultButton}, parent) == Answer::Yes;
}

Presenter setPresenter(Presenter p)
{
    // The old presenter is copied out before the move, so it can be handed back for restoring.
    Presenter old = presenter();
    presenter() = std::move(p);
    return old;
}

} // namespace Msg

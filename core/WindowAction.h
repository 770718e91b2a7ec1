#pragma once
// Every user action of a window (a click, a key, a load) runs through
// RunAction: whatever the action throws is shown to the user in a message box
// and the program goes on. A database failure shows the database's own
// message; a report or printing failure the report engine's. A database that
// cannot be reached shows the program's own sentence, once per thing the
// person does (a click, Enter, a function key ...): the keys that merely type
// into a box tell it no more than once while the database stays away.

#include <QObject>
#include <QString>
#include <QWidget>
#include <functional>
#include <type_traits>

// Runs `action` for `window`. Returns true when it ended normally, false when
// it threw (the failure has then been shown, with `window` as the parent).
bool RunAction(QWidget *window, const std::function<void()> &action);
// The same, showing every failure, of whatever kind, under `title`.
bool RunAction(QWidget *window, const std::function<void()> &action, const QString &title);

// Connects `signal` of `sender` so that every emission runs `action` for
// `window` through RunAction. `action` is a member function of the window
// without arguments (&frmAdmin::Command3_Click) or a callable without
// arguments; the signal's own arguments are not passed on.
template <class Sender, class Signal, class Window, class Action>
QMetaObject::Connection ConnectAction(Sender *sender, Signal signal, Window *window, Action action)
{
    return QObject::connect(sender, signal, window, [window, action] {
        RunAction(window, [&] {
            if constexpr (std::is_member_function_pointer_v<Action>)
                (window->*action)();
            else
                action();
        });
    });
}

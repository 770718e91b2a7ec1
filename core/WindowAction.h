#pragma once
// Every user action of a window (a click, a key, a load) runs through
// RunAction: whatever the action throws is shown to the user in a message box
// and the program goes on. A database failure shows the database's own
// message; a report or printing failure the report engine's.

#include <QString>
#include <QWidget>
#include <functional>

// Runs `action` for `window`. Returns true when it ended normally, false when
// it threw (the failure has then been shown, with `window` as the parent).
bool RunAction(QWidget *window, const std::function<void()> &action);
// The same, showing every failure, of whatever kind, under `title`.
bool RunAction(QWidget *window, const std::function<void()> &action, const QString &title);

#pragma once
#include <QList>
#include <functional>

// A save that spans several tables: every step runs in one transaction and must answer true.
// A false step or an error rolls everything back and is shown to the user; the result says
// whether the whole save happened. A step that aborts (after its own message) rolls back quietly.
bool RunSaveSteps(const QList<std::function<bool()>>& steps);

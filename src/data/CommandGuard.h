#pragma once
#include <functional>

// Runs one user command. An error is shown with ShowInfo, a silent abort (a refused right, a
// cancelled question) ends the command without another word; nothing crosses the event loop.
// Returns true when the command ran to its end.
bool RunCommand(const std::function<void()>& command);

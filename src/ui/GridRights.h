#pragma once
#include <functional>

// The grid's commands ask for their rights through this hook, which the application sets to the
// logged-in operator's check (it throws to refuse); the widgets layer knows nothing of operators.
using TRightCheck = std::function<void(int right)>;
void SetGridRightCheck(TRightCheck check);
// Refuses (throws) when the installed check does; with none installed every right is given.
void RequireGridRight(int right);

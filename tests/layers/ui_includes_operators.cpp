// Must not compile: the widgets layer reaches the operator's rights only through its hook.
#include "operators/CurrentOperator.h"
int WidgetsLayerProbe() { return 0; }

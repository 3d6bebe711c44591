// Must not compile: a module never includes the application shell above it.
#include "app/main2.h"
int ModuleLayerProbe() { return 0; }

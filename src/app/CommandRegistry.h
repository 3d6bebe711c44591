#pragma once
#include "ui/ModuleCommand.h"
#include <QList>

// Every module's command table, in the order the modules are listed; the main window sorts them
// into its menus. A new module adds its table here.
QList<RModuleCommand> ModuleCommands();

#pragma once
#include "ui/ModuleCommand.h"
#include <QList>

// The commands of the program's options.
QList<RModuleCommand> OptionCommands();

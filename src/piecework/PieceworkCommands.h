#pragma once
#include "ui/ModuleCommand.h"
#include <QList>

// The commands of piecework wages.
QList<RModuleCommand> PieceworkCommands();

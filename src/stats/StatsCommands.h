#pragma once
#include "ui/ModuleCommand.h"
#include <QList>

// The commands of wage statistics.
QList<RModuleCommand> StatsCommands();

#pragma once
#include "ui/ModuleCommand.h"
#include <QList>

// The commands of company information.
QList<RModuleCommand> CompanyCommands();

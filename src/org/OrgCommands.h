#pragma once
#include "ui/ModuleCommand.h"
#include <QList>

// The commands of the organisation: the departments.
QList<RModuleCommand> OrgCommands();

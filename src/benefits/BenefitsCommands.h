#pragma once
#include "ui/ModuleCommand.h"
#include <QList>

// The commands of employee benefits.
QList<RModuleCommand> BenefitsCommands();

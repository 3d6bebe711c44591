#pragma once
#include "ui/ModuleCommand.h"
#include <QList>

// The commands of payroll: account sets, the employees' sets, wage rights and the wage sheet.
QList<RModuleCommand> PayrollCommands();

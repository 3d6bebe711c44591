#pragma once
#include "operators/OperatorRightSet.h"
#include "ui/ModuleCommand.h"
#include <QList>

// The departments the advanced-rights window adds, picked in a window of the organisation module,
// which this module must not reach itself.
using TDepartmentPicker = std::function<QList<RShortDept>(QWidget* parent)>;

// The commands of operators and their rights.
QList<RModuleCommand> OperatorCommands(const TDepartmentPicker& pickDepartments);

#pragma once
#include "ui/ModuleCommand.h"
#include <QList>

// The commands of data administration. The Tools menu's links are read from the database each
// time the menu is rebuilt, so they are not part of this table.
QList<RModuleCommand> AdminCommands();

#include "admin/AdminCommands.h"

QList<RModuleCommand> AdminCommands() {
    return {
        RModuleCommand(TMainMenu::File, 3, 1, QStringLiteral("初始化数据...")),
        RModuleCommand(TMainMenu::File, 3, 2, QStringLiteral("备份与恢复")),
        RModuleCommand(TMainMenu::File, 3, 3, QStringLiteral("数据库升级...")),
    };
}

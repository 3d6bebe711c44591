/*
 * Lists three File-menu commands in section 3; the first two require a right, the database upgrade
 * command requires none.
 */
#include "admin/AdminCommands.h"
#include "operators/RightCatalog.h"

QList<RModuleCommand> AdminCommands() {
    return {
        RModuleCommand(TMainMenu::File, 3, 1, QStringLiteral("初始化数据...")).Requires(Rights::ClearData),
        RModuleCommand(TMainMenu::File, 3, 2, QStringLiteral("备份与恢复")).Requires(Rights::BackupSettings),
        RModuleCommand(TMainMenu::File, 3, 3, QStringLiteral("数据库升级...")),
    };
}

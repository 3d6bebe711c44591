/*
 * Registers "部门设置" under the File menu, requiring the departments right and opening the department
 * window.
 */
#include "org/OrgCommands.h"
#include "org/DeptPick.h"
#include "operators/RightCatalog.h"

QList<RModuleCommand> OrgCommands() {
    return {
        RModuleCommand(TMainMenu::File, 2, 1, QStringLiteral("部门设置"))
            .Requires(Rights::Departments)
            .OpensWith([](QWidget* parent) { ShowDepartmentWindow(parent); }),
    };
}

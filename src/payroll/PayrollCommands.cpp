/*
 * Lists payroll's commands, each with the right it requires and the window it opens. Three also
 * appear on the start panel with an id, image name, caption and description.
 */
#include "payroll/PayrollCommands.h"
#include "payroll/gzAccountList.h"
#include "payroll/gzAccountable.h"
#include "payroll/gzAccountemp.h"
#include "payroll/gzEmpList.h"
#include "payroll/gzRights.h"
#include "operators/RightCatalog.h"

QList<RModuleCommand> PayrollCommands() {
    return {
        RModuleCommand(TMainMenu::Wage, 1, 1, QStringLiteral("工资账套"))
            .Requires(Rights::AccountSets)
            .OpensWith(ShowAccountSets)
            .OnStartPanel({QStringLiteral("201"), QStringLiteral("imgBtnAccount1"), QStringLiteral("账套设置"),
                           QStringLiteral("创建新的账套,编辑工资项目,设置计算公式等")}),
        RModuleCommand(TMainMenu::Wage, 1, 2, QStringLiteral("员工设置"))
            .Requires(Rights::EmployeeAccountSets)
            .OpensWith(ShowAccountMembers),
        RModuleCommand(TMainMenu::None, 0, 0, QStringLiteral("员工设置"))
            .Requires(Rights::EmployeeEdit)
            .OpensWith(ShowPayrollEmployees)
            .OnStartPanel({QStringLiteral("202"), QStringLiteral("imgBtnAccountemp1"), QStringLiteral("员工账套设置"),
                           QStringLiteral("设置员工适合的工资账套")}),
        RModuleCommand(TMainMenu::Wage, 1, 3, QStringLiteral("工资权限设置"))
            .Requires(Rights::WageSheetRights)
            .OpensWith(ShowWageRights),
        RModuleCommand(TMainMenu::Wage, 2, 2, QStringLiteral("工资表"))
            .Requires(Rights::WageSheetView)
            .OpensWith(ShowWageSheets)
            .OnStartPanel({QStringLiteral("203"), QStringLiteral("imgBtnMonth1"), QStringLiteral("工资表"),
                           QStringLiteral("每月工资数据录入,查看,打印等")}),
    };
}

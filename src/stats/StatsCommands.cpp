/*
 * Lists the three wage-statistics commands under TMainMenu::Wage, at 3 with indexes 1 to 3. Each
 * needs a right and is placed on the start panel with a code, an image name, a caption and a hint.
 */
#include "stats/StatsCommands.h"
#include "operators/RightCatalog.h"

// The detail sheet needs the view right, while both statistics tables need the same analysis
// right, so an operator sees either both tables or neither.
QList<RModuleCommand> StatsCommands() {
    return {
        RModuleCommand(TMainMenu::Wage, 3, 1, QStringLiteral("工资记录明细表"))
            .Requires(Rights::WageSheetView)
            .OnStartPanel({QStringLiteral("204"), QStringLiteral("imgBtnAccountablemp1"), QStringLiteral("工资记录明细表"),
                           QStringLiteral("查看某员工或某部门的工资记录(变动)表")}),
        RModuleCommand(TMainMenu::Wage, 3, 2, QStringLiteral("工资项目统计表"))
            .Requires(Rights::WageAnalysisView)
            .OnStartPanel({QStringLiteral("206"), QStringLiteral("imgBtnItemCount1"), QStringLiteral("工资项目统计表"),
                           QStringLiteral("按一定的条件统计工资账套内的各项目金额")}),
        RModuleCommand(TMainMenu::Wage, 3, 3, QStringLiteral("月份工资统计表"))
            .Requires(Rights::WageAnalysisView)
            .OnStartPanel({QStringLiteral("205"), QStringLiteral("imgBtnDeptCount1"), QStringLiteral("月份工资统计表"),
                           QStringLiteral("统计部门或员工各个月份的工资金额")}),
    };
}

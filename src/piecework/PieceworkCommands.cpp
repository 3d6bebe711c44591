/*
 * Registers the single piecework command, 计件工资, in the wage menu along with its start-panel entry.
 */
#include "piecework/PieceworkCommands.h"

QList<RModuleCommand> PieceworkCommands() {
    return {
        RModuleCommand(TMainMenu::Wage, 2, 1, QStringLiteral("计件工资"))
            .OnStartPanel({QStringLiteral("208"), QStringLiteral("imgBtnJijian1"), {}, {}}),
    };
}

#include "config/OptionCommands.h"

QList<RModuleCommand> OptionCommands() {
    return {
        RModuleCommand(TMainMenu::File, 2, 2, QStringLiteral("选项设置")),
    };
}

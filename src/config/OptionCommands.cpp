/*
 * Registers one File-menu command that needs the options right and opens the editor with every
 * page.
 */
#include "config/OptionCommands.h"
#include "config/OptionEdit.h"

QList<RModuleCommand> OptionCommands() {
    return {
        RModuleCommand(TMainMenu::File, 2, 2, QStringLiteral("选项设置"))
            .Requires(TOptionEditFrm::RightId)
            .OpensWith([](QWidget* parent) { ShowOptionEditor(TOptionEditFrm::AllPages, parent); }),
    };
}

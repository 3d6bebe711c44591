#include "benefits/BenefitsCommands.h"

QList<RModuleCommand> BenefitsCommands() {
    return {
        RModuleCommand(TMainMenu::Wage, 4, 1, QStringLiteral("福利发放"))
            .OnStartPanel({QStringLiteral("209"), QStringLiteral("imgBtnBene1"), {}, {}}),
    };
}

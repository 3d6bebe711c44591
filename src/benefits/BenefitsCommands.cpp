/*
 * Declares the single benefits payout command in the Wage menu, which needs the benefit sheet
 * right and has a start-panel button.
 */
#include "benefits/BenefitsCommands.h"
#include "operators/RightCatalog.h"

QList<RModuleCommand> BenefitsCommands() {
    return {
        RModuleCommand(TMainMenu::Wage, 4, 1, QStringLiteral("福利发放"))
            .Requires(Rights::BenefitSheetView)
            .OnStartPanel({QStringLiteral("209"), QStringLiteral("imgBtnBene1"), {}, {}}),
    };
}

/*
 * Declares the single company information command in the File menu; it needs the company right and
 * opens the editing dialog.
 */
#include "company/CompanyCommands.h"
#include "company/CompanyInfo.h"
#include "operators/RightCatalog.h"

QList<RModuleCommand> CompanyCommands() {
    return {
        RModuleCommand(TMainMenu::File, 1, 1, QStringLiteral("公司信息"))
            .Requires(Rights::CompanyInfo)
            .OpensWith([](QWidget* parent) { EditCompany(parent); }),
    };
}

/*
 * Builds the two File-menu commands of the operator module, each tied to the right it requires and
 * the window it opens. The advanced-rights window gets the department picker wrapped so that
 * picker windows open over it.
 */
#include "operators/OperatorCommands.h"
#include "operators/OperatorList.h"
#include "operators/RightCatalog.h"
#include "operators/UserRights.h"

namespace {

void ShowOperators(QWidget* parent) {
    TOperatorsFrm window(parent);
    window.exec();
}

void ShowAdvancedRights(QWidget* parent, const TDepartmentPicker& pickDepartments) {
    TUserRightsFrm window(parent);
    // Capturing the window by reference holds because exec blocks until the window closes.
    window.PickDepartments = [&window, pickDepartments] { return pickDepartments(&window); };
    window.exec();
}

} // namespace

QList<RModuleCommand> OperatorCommands(const TDepartmentPicker& pickDepartments) {
    return {
        RModuleCommand(TMainMenu::File, 1, 2, QStringLiteral("操作员及权限")).Requires(Rights::Operators).OpensWith(ShowOperators),
        RModuleCommand(TMainMenu::File, 1, 3, QStringLiteral("操作员高级权限"))
            .Requires(Rights::AdvancedOperatorRights)
            .OpensWith([pickDepartments](QWidget* parent) { ShowAdvancedRights(parent, pickDepartments); }),
    };
}

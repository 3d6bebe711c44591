/*
 * Joins every module's command table into one list, in module order. The operator module receives
 * the department picker as a callback rather than calling it itself.
 */
#include "app/CommandRegistry.h"
#include "admin/AdminCommands.h"
#include "benefits/BenefitsCommands.h"
#include "org/DeptPick.h"
#include "org/OrgCommands.h"
#include "payroll/PayrollCommands.h"
#include "piecework/PieceworkCommands.h"
#include "company/CompanyCommands.h"
#include "operators/OperatorCommands.h"
#include "config/OptionCommands.h"
#include "stats/StatsCommands.h"

QList<RModuleCommand> ModuleCommands() {
    const auto pickDepartments = [](QWidget* parent) { return PickDepartments(parent); };
    return CompanyCommands() + OperatorCommands(pickDepartments) + OrgCommands() + OptionCommands() + AdminCommands() +
           PayrollCommands() + PieceworkCommands() + StatsCommands() + BenefitsCommands();
}

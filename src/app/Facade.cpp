#include "app/Facade.h"
#include "app/CommandRegistry.h"
#include "company/Company.h"
#include "company/CompanyInfo.h"
#include "operators/CurrentOperator.h"
#include "config/Options.h"
#include "operators/RightCatalog.h"

Tmall::Tmall(QObject* parent) : Tmall(ModuleCommands(), parent) {}

Tmall::Tmall(QList<RModuleCommand> commands, QObject* parent) : QObject(parent), FCommands(std::move(commands)) {}

const RModuleCommand* Tmall::FindCommand(const QString& caption) const {
    for (const RModuleCommand& command : FCommands)
        if (command.Caption == caption)
            return &command;
    return nullptr;
}

void Tmall::Run(const RModuleCommand& command) {
    if (!command.Available())
        return;
    if (command.Right)
        CurrentOperator().RequireRight(*command.Right);
    command.Open(FMainWindow);
}

// Offers the company dialog once after the first login when the name is not filled in yet. The
// tip of the day belongs to the periphery and is left out.
void Tmall::AfterLogin() {
    OfferCompanyAfterLogin(CurrentOperator().HasRight(Rights::CompanyInfo), FMainWindow);
}

void Tmall::CountUse() { ::CountUse(); }

void Tmall::ShowFeedback(bool) {}

void Tmall::WriteExitOptions() { SaveExitOptions(); }

// The automatic backup comes with the backup module.
void Tmall::AutoBackup() {}

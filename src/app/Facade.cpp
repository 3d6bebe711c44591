#include "app/Facade.h"
#include "payroll/gzAccountList.h"
#include "company/Company.h"
#include "company/CompanyInfo.h"
#include "operators/CurrentOperator.h"
#include "config/Options.h"

Tmall::Tmall(QObject* parent) : QObject(parent) {}

// Offers the company dialog once after the first login when the name is not filled in yet. The
// tip of the day belongs to the periphery and is left out.
void Tmall::AfterLogin() {
    OfferCompanyAfterLogin(CurrentOperator().HasRight(10000), FMainWindow);
}

void Tmall::CountUse() { ::CountUse(); }

void Tmall::EditCompany() { ::EditCompany(FMainWindow); }

void Tmall::AccountSets() { ShowAccountSets(FMainWindow); }

void Tmall::ShowFeedback(bool) {}

void Tmall::WriteExitOptions() { SaveExitOptions(); }

// The automatic backup comes with the backup module.
void Tmall::AutoBackup() {}

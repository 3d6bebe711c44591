/*
 * Seeds the report with six variables when it is built: five company fields and the current
 * operator's login id, copied once, so later changes to either go unseen.
 */
#include "report/store/ProjRep.h"
#include "company/Company.h"
#include "operators/CurrentOperator.h"

TProjRep::TProjRep() {
    const TCompany& company = Company();
    AddVariable(QStringLiteral("u_Company"), company.CompanyName);
    AddVariable(QStringLiteral("u_Tel"), company.Tel);
    AddVariable(QStringLiteral("u_Fax"), company.Fax);
    AddVariable(QStringLiteral("u_Address"), company.Address);
    AddVariable(QStringLiteral("u_Zip"), company.Zip);
    AddVariable(QStringLiteral("u_Operator"), CurrentOperator().LoginId);
}

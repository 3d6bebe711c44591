#pragma once
#include <QList>
#include <QString>

// The right numbers the commands check. The numbers are stored in operators' rights texts, so
// they never change; the names say what each one allows.
namespace Rights {
constexpr int EmployeeEdit = 9;
constexpr int EmployeeDelete = 10;
constexpr int Departments = 11;
constexpr int TransferEdit = 13;
constexpr int TransferDelete = 14;
constexpr int RewardPenaltyEdit = 16;
constexpr int RewardPenaltyDelete = 17;
constexpr int DepartureEdit = 22;
constexpr int DepartureDelete = 23;
constexpr int LeaveEdit = 25;
constexpr int LeaveDelete = 26;
constexpr int ContractEdit = 27;
constexpr int ContractDelete = 28;
constexpr int TrainingProviderDelete = 29;
constexpr int TrainingCourseDelete = 30;
constexpr int TrainingRecordDelete = 31;
constexpr int TrainingRecordEdit = 32;
constexpr int TrainingProviderEdit = 33;
constexpr int TrainingCourseEdit = 34;
constexpr int RecruitmentDelete = 35;
constexpr int RecruitmentEdit = 36;
constexpr int ApplicantEdit = 37;
constexpr int ApplicantDelete = 38;
constexpr int OnboardingDelete = 39;
constexpr int AppraisalDelete = 40;
constexpr int AppraisalEdit = 41;
constexpr int CertificateDelete = 42;
constexpr int CertificateEdit = 43;
constexpr int AccountSets = 44;
constexpr int EmployeeAccountSets = 45;
constexpr int WageSheetEdit = 46;
constexpr int WageSheetDelete = 47;
constexpr int WageSheetAudit = 48;
constexpr int ProbationDelete = 49;
constexpr int ProbationEdit = 50;
constexpr int WageSheetView = 51;
constexpr int WageSheetRights = 52;
constexpr int AdvancedOperatorRights = 53;
constexpr int WageAnalysisView = 54;
constexpr int BenefitItems = 55;
constexpr int BenefitSheetEdit = 56;
constexpr int BenefitSheetView = 57;
constexpr int BenefitSheetDeleteAudit = 58;
constexpr int ClearData = 0;
constexpr int Options = 6;
constexpr int CompanyInfo = 10000;
// Six digits: the operator window has always checked this number.
constexpr int Operators = 100001;
constexpr int Print = 10002;
constexpr int PrintDesign = 10003;
constexpr int Export = 10004;
constexpr int BackupSettings = 10005;
constexpr int ColumnLayoutSave = 10006;
constexpr int ToolsMenuSettings = 10007;
constexpr int ColumnChoice = 10008;
} // namespace Rights

// One right an operator may be granted: its number and the caption the operator editor shows.
struct RRightItem {
    int Id = 0;
    QString Caption;
};

// Every right the operator editor offers, in its order: the module rights, the welfare rights and
// the system rights. An operator's rights text holds each granted number between two commas
// (",44,,45,,51,"), so a number is never mistaken for a part of a longer one.
class TRightCatalog {
public:
    static const QList<RRightItem>& Items();
    static bool Grants(const QString& rightsText, int id);
    // The rights text of the granted numbers, in catalogue order; numbers the catalogue does not
    // know are left out. Nothing granted gives an empty text.
    static QString RightsText(const QList<int>& granted);
    // Both texts grant the same catalogue rights, whatever their spelling.
    static bool SameRights(const QString& a, const QString& b);
    // The stored rights text with what one window changed applied: each catalogue right granted or
    // taken away between loaded and edited is granted or taken away; every other right keeps what
    // is stored, whoever stored it since the window read it.
    static QString MergedRightsText(const QString& stored, const QString& loaded, const QString& edited);
};

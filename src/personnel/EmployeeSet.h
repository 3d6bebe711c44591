#pragma once
#include "data/FieldMap.h"
#include "data/RecordSet.h"
#include "personnel/Empjoin.h"
#include "personnel/Employees.h"

class TEmployeeWhere;
class TWhereBuilder;
struct ROperatorRight;

// The employee list every employee window, picker and finder opens: one row per employee with his
// employment, his duty department, his current departure and his probation, and the age and years
// of service computed for each row. The list is opened through its filter (Where) and the
// operator's department restriction. The class-level operations read one employee; the writes
// are TEmployeeStore's, TDepartureStore's and TEmployeeEraser's.
class TEmployeeSet : public TRecordSet {
    Q_OBJECT
public:
    explicit TEmployeeSet(QObject* parent = nullptr);
    ~TEmployeeSet() override;

    TEmployeeWhere* Where() const { return FWhere; }

    // Opens the employees the filter and the logged-in operator's department restriction let
    // through, in Id order; the record count.
    int OpenWhere();
    // Takes the captions of the user-named fields from the current labels again.
    void RenewCaptions();

    // The current row. AsEmployee leaves what the list does not hold empty (JoutId, DutyDate,
    // BankId, the grades and standards, the account set); DutyDeptId is the id of the joined
    // department, so it is empty when that department is gone.
    REmployee AsEmployee() const;
    // Writes the record into the current row, which is being edited or inserted: the fields a
    // basic save changes; the row's other fields keep their values.
    void SetAsEmployee(const REmployee& record);
    // The current row with its departure and probation, and his album and photo read from the
    // database. Throws EAppError "未知的图片格式!" for an album picture of an unknown format.
    REmployees AsEmployees() const;

    // The employee with his account set, whatever the department restriction; false unless
    // exactly one row came back.
    static bool LoadEmployee(int id, REmployee& record);
    // The employee with this Id (direction 0), the next larger Id (1) or the next smaller (2) in
    // the whole table, as the list would show him; false when there is none, or when he lies
    // outside the operator's departments.
    static bool FetchEmployees(int id, int direction, REmployees& records);
    static bool LoadEmpjoin(int empId, REmpjoin& record);

    // The condition the operator's department restriction adds: the duty department's code begins
    // with one of his departments' codes. Nothing when he may see every department or has no
    // department entries.
    static void AddRestriction(TWhereBuilder& where, const ROperatorRight& rights);

    TField* IdFld;
    TField* JoutIdFld;
    TField* CompellationFld;
    TField* NickNameFld;
    TField* SexFld;
    TField* BirthPlaceFld;
    TField* BirthdayFld;
    TField* NativeFld;
    TField* HukouFld;
    TField* AddressFld;
    TField* MiliviceFld;
    TField* IsMryFld;
    TField* StatureFld;
    TField* BloodtypeFld;
    TField* ReligionFld;
    TField* FolkFld;
    TField* DiplomaFld;
    TField* DegreeFld;
    TField* PartyFld;
    TField* JobTitleFld;
    TField* IdCodeFld;
    TField* AgeFld;
    TField* AgeOfWorkFld;
    TField* TelFld;
    TField* SchoolFld;
    TField* GraduateDateFld;
    TField* SpecialtyFld;
    TField* BiographyFld;
    TField* SocialRelationFld;
    TField* RewardsFld;
    TField* TechtitlesFld;
    TField* TrainingFld;
    TField* OtherNoteFld;
    TField* SFld[12];
    TField* FFld[3];
    TField* DFld[3];
    TField* CodeFld;
    TField* YangBaoIdFld;
    TField* YiBaoIdFld;
    TField* JoindateFld;
    TField* EmployTypeFld;
    TField* ComeFromFld;
    TField* DeptIdFld;
    TField* DutyDeptCodeFld;
    TField* DutyDeptNameFld;
    TField* DutyNameFld;
    TField* BankIdFld;
    TField* DisDateFld;
    TField* DisTypeFld;
    TField* DismarksFld;
    TField* DismanFld;
    TField* TryIdFld;
    TField* TryJobFld;
    TField* TryDate1Fld;
    TField* TryDate2Fld;
    TField* TryWageFld;
    TField* TryPlanFld;
    TField* TestDateFld;
    TField* TestmanFld;
    TField* TryResultFld;

private:
    // A field read from the select as the source expression (empty for a computed field).
    TField* Column(TFieldType type, const QString& name, const QString& caption, bool visible, int size,
                   const QString& source);
    void DeclarePerson();
    void DeclareMemos();
    void DeclareSpareFields();
    void DeclareEmployment();
    void DeclareDepartureAndProbation();
    void BindRecord();
    void CalcFields();
    QString SelectSql() const;

    TEmployeeWhere* FWhere;
    QStringList FSelectList;
    int FThisYear;
    TFieldMap<REmployee> FRead;
    TFieldMap<REmployee> FWrite;
};

#pragma once
#include "data/CustomWhere.h"

// The employee finder's conditions: one filter row whose fields each add a condition when they
// hold a value (texts when not empty, numbers above 0, dates and flags when not NULL, EmpId
// whenever it is set). The conditions speak of the employee list's select: e employee,
// j empjoin, a the duty department, d the current departure, t the probation. Texts match
// ignoring case, and what the user typed is a plain value, whatever characters it holds.
class TEmployeeWhere : public TCustomWhere {
    Q_OBJECT
public:
    explicit TEmployeeWhere(QObject* parent = nullptr);

    // Every filter field's value from the other filter, field by field in declaration order.
    void Assign(TEmployeeWhere& other);

    TField* Age1Fld;
    TField* Age2Fld;
    TField* BirthMonthFld;
    TField* BirthDayFld;
    TField* DeptIdFld; // held for the finder; no condition reads it
    TField* DeptCodeFld;
    TField* EmpIdFld;
    TField* CodeFld;
    TField* NameFld;
    TField* WorkAge1Fld;
    TField* WorkAge2Fld;
    TField* DutyFld;
    TField* DiplomaFld;
    TField* SexFld;
    TField* FolkFld;
    TField* TelFld;
    TField* SchoolFld;
    TField* MarryFld;
    TField* NativeFld;
    TField* IdCodeFld;
    TField* ComeFromFld;
    TField* EmployTypeFld;
    TField* PartyFld;
    TField* StatusFld;
    TField* KeywordFld;
    TField* MiliviceFld;
    TField* Stature1Fld;
    TField* Stature2Fld;
    TField* BloodtypeFld;
    TField* ReligionFld;
    TField* GraduateDate1Fld;
    TField* GraduateDate2Fld;
    TField* DegreeFld;
    TField* JobTitleFld;
    TField* Joindate1Fld;
    TField* Joindate2Fld;
    TField* BankIdFld;
    TField* YangBaoIdFld;
    TField* YiBaoIdFld;
    TField* DisyesFld;
    TField* DisMonthFld;
    TField* DisDate1Fld;
    TField* DisDate2Fld;
    TField* DisTypeFld;
    TField* DismanFld;
    TField* DismarksFld;
    TField* TryingFld;
    TField* ContractHintFld;
    TField* CertHintFld;
    TField* TryMonthFld;

protected:
    void AddConditions(TWhereBuilder& where) const override;

private:
    TField* Add(TFieldType type, const char* name, int size = 0);
    void AddPersonConditions(TWhereBuilder& where) const;
    void AddEmploymentConditions(TWhereBuilder& where) const;
    void AddKeyword(TWhereBuilder& where) const;
    void AddMoreConditions(TWhereBuilder& where) const;
    void AddStateConditions(TWhereBuilder& where) const;
    void AddDepartureConditions(TWhereBuilder& where) const;
    // "e.Id in (select EmpId from <table> where <column> ends within the reminder days)".
    static QString EndsSoon(const QString& table, const QString& column, int days);
};

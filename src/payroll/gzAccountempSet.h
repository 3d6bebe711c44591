#pragma once
#include "data/QuerySet.h"
#include "personnel/Employee.h"
#include <QHash>
#include <QVariant>
#include <memory>
#include <optional>

class TEmployeeWhere;
class TgzAccountSet;

// The payroll view of the employee register: one row per employee still employed, with his
// employment data and the account set he is paid through (gz_accountemp). Only the set may be
// changed in the list; SaveAccounts writes the rows whose set the user changed. The employee
// saves go through SaveEmployee, which keeps the list's row in step.
class TgzAccountempSet : public TQuerySet {
    Q_OBJECT
public:
    explicit TgzAccountempSet(QObject* parent = nullptr);
    ~TgzAccountempSet() override;

    TEmployeeWhere* Where() const { return FWhere; }
    // The account sets the names are looked up in, open in Id order.
    TgzAccountSet& Accounts() const { return *FAccounts; }

    // Gives every employee without a membership row one (no set), then opens the employees the
    // filter lets through: accountFilter > 0 the members of that set, 0 those without a set,
    // < 0 everybody. The record count.
    int OpenEmployees(int accountFilter);
    // Reads the list again and comes back to the same employee; unsaved changes are dropped.
    void RefreshAtEmployee();
    // Takes the captions of the renamed fields from the current labels again.
    void RenewCaptions();

    // Puts the current row into the set with that Id (Null: no set), the name following; the row
    // is posted unless the caller is editing it. Throws EAppError for an Id no set has.
    void SetAccountOfCurrent(const QVariant& accountId);
    // The set of that name: its Id, Null for an empty name, nothing when no set has the name.
    std::optional<QVariant> AccountIdOfName(const QString& name) const;
    // The rows whose set differs from what was read or last saved.
    int ModifiedCount() const;
    bool IsModified() const { return ModifiedCount() > 0; }

    // Writes the changed memberships in one transaction, raising Progress as it goes. A row that
    // another workstation changed (or whose employee is gone) since it was read is not written:
    // the user is told, and the row shows what the database holds now. The rows written.
    int SaveAccounts();

    // Stores the employee, his employment data and his membership in one transaction and brings
    // his row up to date (appending it for a new employee, who receives his Id only once the
    // save committed). A salary standard must be a number. False, after telling the user, when
    // anything was refused or the employee is gone.
    bool SaveEmployee(REmployee& record);
    // Deletes the employee with everything that hangs on him (right 10); his row goes.
    bool DeleteEmployee(int empId);
    // The full record of the current row's employee; an empty record (Id 0) when there is none.
    REmployee GetEmployee() const;
    // Moves to the employee's row, one row back or on (staying put at either end), and loads that
    // row's employee. False when the employee is not in the list or could not be loaded.
    bool PriorEmployee(int empId, REmployee& record);
    bool NextEmployee(int empId, REmployee& record);
    // The employee's account set (Null for none); false when he has no membership row.
    static bool AccountOfEmployee(int empId, QVariant& accountId);

    TField* AccountIdFld;
    TField* AccountNameFld;
    TField* EmpIdFld;
    TField* EmpCodeFld;
    TField* EmpNameFld;
    TField* DutyDeptIdFld;
    TField* DutyDeptNameFld;
    TField* DutyNameFld;
    TField* SexFld;
    TField* DiplomaFld;
    TField* JobTitleFld;
    TField* TelFld;
    TField* BankIdFld;
    TField* EmployTypeFld;
    TField* JoindateFld;
    TField* GangchiFld;
    TField* GangchiBZFld;
    TField* JinengFld;
    TField* JinengBZFld;

private:
    static void InsertMissingMemberships();
    bool Step(int empId, int delta, REmployee& record);
    void RememberStored();
    // The current row with the employee's saved values.
    void ShowSaved(const REmployee& record);
    QString AccountName(const QVariant& accountId) const;

    std::unique_ptr<TgzAccountSet> FAccounts;
    TEmployeeWhere* FWhere;
    // The set each listed employee had when the list was read or last saved.
    QHash<int, QVariant> FStored;
};

#pragma once
#include "personnel/EmployeeSet.h"
#include "personnel/Empjout.h"
#include <functional>

// The employee list a profile window works on: each operation runs the class-level save or delete
// and, when that answered true (its work committed), brings the list's row of that employee up to
// date, so the list the user came from shows the change at once.
class TEmployeeList : public TEmployeeSet {
    Q_OBJECT
public:
    explicit TEmployeeList(QObject* parent = nullptr) : TEmployeeSet(parent) {}

    // StoreEmployee; the row is updated, or appended for a new employee.
    bool Save(REmployee& record);
    // The row before or after the employee's (staying put at either end); false for an empty
    // list. An employee no longer in the list counts as being at its first row.
    bool Prior(int id, REmployees& records);
    bool Next(int id, REmployees& records);
    // EraseEmployee, only for an employee the list shows; his row goes.
    bool Delete(int id);
    bool StoreExtras(const REmployee& record);
    bool StoreOthers(const REmployee& record);
    bool StoreJoining(const REmpjoin& record);
    bool StoreSalary(const REmpjoin& record);
    bool StoreDeparture(REmpjout& record);
    bool CancelDeparture(const REmpjout& record);

private:
    bool Step(int id, int delta, REmployees& records);
    // Edits the row of the employee, when the list shows him, with the change and posts it.
    void UpdateRow(int id, const std::function<void()>& change);
};

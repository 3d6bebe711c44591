#pragma once
#include "data/DBParameter.h"
#include "personnel/Empjoin.h"
#include "personnel/Employee.h"

class TDatabase;

// The saves of the employee profile, one page each. Each save is one transaction; a text longer
// than its column is refused before anything is written. A save that changed no row (the employee
// was deleted elsewhere) answers false; only the basic save tells the user itself.
class TEmployeeStore {
public:
    // The basic data, the employment columns of empjoin and the end of probation in emptrials, as
    // one save: all or nothing, told to the user when it fails. A new employee receives his Id
    // only once the save has committed, so a failed save leaves the record as it was.
    static bool StoreEmployee(REmployee& record);
    // Military service, stature, blood type, religion, school, graduation, degree, subject and
    // the five memo texts, with the insurance numbers of empjoin; true when the employee row was
    // written.
    static bool StoreOthers(const REmployee& record);
    // The remarks and the spare fields.
    static bool StoreExtras(const REmployee& record);
    // The joining columns of empjoin, its row made when he has none.
    static bool StoreJoining(const REmpjoin& record);
    // The wage account and the post and skill grades with their standard amounts. A standard must
    // be empty or a number: any other text is refused with a message and nothing is written.
    static bool StoreSalary(const REmpjoin& record);

    // A salary standard as it is stored: NULL for nothing or an empty text, the number a number or
    // its text holds; no value when the text is no number.
    static std::optional<QVariant> SalaryStandard(const QVariant& value);

private:
    static int WriteBasic(TDatabase& db, REmployee& record);
    static int WriteEmployment(TDatabase& db, const REmployee& record);
    static int WriteProbationEnd(TDatabase& db, const REmployee& record);
    // Inserts the empjoin row or updates it with the statements given; the rows changed, 0 when
    // the employee is gone.
    static int UpsertEmpjoin(int empId, const QString& insertSql, const QString& updateSql,
                             const TDBParameters& params);
    static QString Caption(const QString& column);
    static void CheckWidths(const QString& table, const TDBParameters& params);
};

/*
 * Holds the employee row with the dialect's row-lock clause; a found row means it is held.
 */
#include "personnel/EmployeeLock.h"
#include "data/Database.h"

bool TEmployeeLock::Hold(TDatabase& db, int empId) {
    return !db.Select(QStringLiteral("select Id from employee where Id=:Id") + db.Dialect().RowLockClause(),
                      {MakeParam(QStringLiteral("Id"), empId)})
                .IsEmpty();
}

/*
 * Deletes an employee with every row that depends on him. DeleteRows first holds the employee's
 * row through TEmployeeLock, then runs the fixed list of dependent deletes, and finally deletes
 * the employee row and returns that count. EraseEmployee checks the delete right, runs DeleteRows
 * inside a transaction and commits only when exactly one employee row went. Any failure becomes a
 * message, shown after the transaction has ended.
 */
#include "personnel/EmployeeEraser.h"
#include "data/Database.h"
#include "data/Errors.h"
#include "data/Prompts.h"
#include "data/Transaction.h"
#include "operators/CurrentOperator.h"
#include "operators/RightCatalog.h"
#include "personnel/EmployeeLock.h"

namespace {

// Everything that names the employee, children before their parents.
const char* const kDependentDeletes[] = {
    "delete from certificates where EmpId=:EmpId",
    "delete from empimages where EmpId=:EmpId",
    "delete from contracts where EmpId=:EmpId",
    "delete from postmove where EmpId=:EmpId",
    "delete from trains where TrnEmpid=:EmpId",
    "delete from tests where EmpId=:EmpId",
    "delete from vacation where EmpId=:EmpId",
    "delete from rewards where EmpId=:EmpId",
    "delete from Zpapply where EmpId=:EmpId",
    "delete from emptrials where EmpId=:EmpId",
    "delete from empjoin where EmpId=:EmpId",
    "delete from empback where JoutId in (select Id from empjout where EmpId=:EmpId)",
    "delete from empjout where EmpId=:EmpId",
    "delete from photo where EmpId=:EmpId",
    "delete from gz_accountemp where EmpId=:EmpId",
    "delete from relationship where EmpId=:EmpId",
    "delete from workstory where EmpId=:EmpId",
    "delete from education where EmpId=:EmpId",
};

// The message for a delete that removed no employee row, or more than one.
const QString kGone = QStringLiteral("没有返回成功删除的标志,记录可能已被其他用户删除.");

} // namespace

// If the hold finds no row, nothing is deleted. The dependent deletes' counts are ignored, since
// he may have no rows in any of those tables.
int TEmployeeEraser::DeleteRows(TDatabase& db, int id) {
    if (!TEmployeeLock::Hold(db, id))
        return 0;
    const TDBParameters employee{MakeParam(QStringLiteral("EmpId"), id)};
    // The list runs in order. empback is deleted before empjout because it finds its rows through
    // empjout's Ids.
    for (const char* sql : kDependentDeletes)
        db.ExecSQL(QString::fromUtf8(sql), employee);
    // The only count that decides the outcome; EraseEmployee commits only on 1.
    return db.ExecSQL(QStringLiteral("delete from employee where Id=:Id"), {MakeParam(QStringLiteral("Id"), id)});
}

bool TEmployeeEraser::EraseEmployee(int id) {
    // Runs before any transaction opens, so a refusal touches nothing.
    CurrentOperator().RequireRight(Rights::EmployeeDelete);
    QString failure;
    try {
        // Lives inside the try, so it has ended before the message below is shown. Without Commit,
        // none of the deletes is kept.
        TTransaction transaction;
        if (DeleteRows(Db(), id) == 1)
            transaction.Commit();
        else
            failure = kGone;
    } catch (const EAppError& e) {
        // Only EAppError is turned into a message; any other exception passes on to the caller.
        failure = e.Message();
    }
    // Told once the rows are free again: other workstations must not wait on the message.
    if (!failure.isEmpty()) {
        ShowInfo(failure);
        return false;
    }
    return true;
}

/*
 * Stores and cancels employee departures in empjout and keeps employee.JoutId in step with them.
 * StoreDeparture checks text widths, then either updates an existing row directly or runs
 * InsertDeparture inside its own transaction. InsertDeparture locks the employee row, refuses an
 * employee who is gone or has already departed, and writes the departure together with the mark.
 * CancelDeparture clears the mark and deletes the returns and the departure as one unit.
 */
#include "personnel/DepartureStore.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "data/Prompts.h"
#include "data/Transaction.h"
#include "personnel/TextWidths.h"

namespace {

// The same parameter set serves both the update and the insert, so Id is always included.
TDBParameters DepartureParams(const REmpjout& r) {
    return {MakeParam(QStringLiteral("EmpId"), r.EmpId),     MakeParam(QStringLiteral("OutDutyDate"), r.OutDutyDate),
            MakeParam(QStringLiteral("OutDeptId"), r.OutDeptId), MakeParam(QStringLiteral("OutDuty"), r.OutDuty),
            MakeParam(QStringLiteral("Disdate"), r.DisDate), MakeParam(QStringLiteral("Distype"), r.DisType),
            MakeParam(QStringLiteral("Disman"), r.Disman),   MakeParam(QStringLiteral("Dismarks"), r.Dismarks),
            MakeParam(QStringLiteral("Id"), r.Id)};
}

QString Who(const REmpjout& record) {
    return record.EmpName.isEmpty() ? QStringLiteral("该职员") : record.EmpName;
}

} // namespace

bool TDepartureStore::StoreDeparture(REmpjout& record) {
    TTextWidths::Check(QStringLiteral("empjout"), DepartureParams(record));
    // An existing departure is a plain update, with no transaction and no lock; it returns false
    // when its row is gone.
    if (record.Id > 0)
        return Db().ExecSQL(QStringLiteral("update empjout set EmpId=:EmpId, OutDutyDate=:OutDutyDate, "
                                           "OutDeptId=:OutDeptId, OutDuty=:OutDuty, Disdate=:Disdate, "
                                           "Distype=:Distype, Disman=:Disman, Dismarks=:Dismarks where Id=:Id"),
                            DepartureParams(record)) == 1;
    REmpjout written = record;
    QString refusal;
    {
        TTransaction transaction;
        refusal = InsertDeparture(Db(), written);
        if (refusal.isEmpty())
            transaction.Commit();
    }
    // Told once the employee's row is free again: other workstations must not wait on the message.
    if (!refusal.isEmpty()) {
        ShowInfo(refusal);
        return false;
    }
    record.Id = written.Id;
    return true;
}

QString TDepartureStore::InsertDeparture(TDatabase& db, REmpjout& record) {
    // The row lock holds the employee until commit. Of two departures stored at once, the second
    // waits and then reads the JoutId the first one set.
    const TSqlRows employee =
        db.Select(QStringLiteral("select JoutId from employee where Id=:Id") + db.Dialect().RowLockClause(),
                  {MakeParam(QStringLiteral("Id"), record.EmpId)});
    if (employee.IsEmpty())
        return QStringLiteral("对不起, %1已经不存在(可能已被其他工作站删除), 没有保存离职记录.").arg(Who(record));
    if (!employee.Value(0, 0).isNull())
        return QStringLiteral("对不起, %1已经办理了离职(可能是其他工作站刚刚办理的), 不能再次离职.").arg(Who(record));
    record.Id = db.NewKey(QStringLiteral("empjout"));
    // If the insert fails, the mark is never attempted. The "JoutId is null" guard makes the mark
    // match no row once one is set.
    if (db.ExecSQL(QStringLiteral("insert into empjout(EmpId, OutDutyDate, OutDeptId, OutDuty, Disdate, Distype, "
                                  "Disman, Dismarks, Id)values(:EmpId,:OutDutyDate,:OutDeptId,:OutDuty,:Disdate,"
                                  ":Distype,:Disman,:Dismarks,:Id)"),
                   DepartureParams(record)) != 1 ||
        db.ExecSQL(QStringLiteral("update employee set JoutId=:JoutId where Id=:Id and JoutId is null"),
                   {MakeParam(QStringLiteral("JoutId"), record.Id), MakeParam(QStringLiteral("Id"), record.EmpId)}) !=
            1)
        return QStringLiteral("对不起, %1的离职记录没有保存.").arg(Who(record));
    return {};
}

bool TDepartureStore::CancelDeparture(const REmpjout& record) {
    const TDBParameters departure{MakeParam(QStringLiteral("JoutId"), record.Id)};
    TTransaction transaction;
    // Matching by JoutId finds the marked employee; when none carries it, nothing is deleted and
    // nothing is committed.
    if (Db().ExecSQL(QStringLiteral("update employee set JoutId=null where JoutId=:JoutId"), departure) != 1)
        return false;
    // Its count is not checked: a departure may have no return.
    Db().ExecSQL(QStringLiteral("delete from empback where JoutId=:JoutId"), departure);
    if (Db().ExecSQL(QStringLiteral("delete from empjout where Id=:JoutId"), departure) != 1)
        return false;
    transaction.Commit();
    return true;
}

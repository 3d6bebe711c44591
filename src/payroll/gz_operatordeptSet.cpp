/*
 * Loads and saves the operators' wage-sheet settings and their department list, each as a whole
 * table. LoadRights refills both caller lists from the database. SaveRights writes the settings by
 * login id, then makes gz_operatordepts equal to the list, all in one transaction that is
 * committed only when no write came up short. The caller's list changes only after a commit, so a
 * failed save leaves it exactly as it was.
 */
#include "payroll/gz_operatordeptSet.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "data/Prompts.h"
#include "data/Transaction.h"
#include <QSet>

void Tgz_operatordeptSet::LoadRights(Rgz_operatorights& rights, Rgz_operatordepts& depts) {
    rights.clear();
    depts.clear();
    const TSqlRows settings =
        Db().Select(QStringLiteral("select LoginId, AllDepts from gz_operatorights order by LoginId"));
    for (const QVariantList& row : settings.Rows)
        rights << Rgz_operatoright{VarToText(row.value(0)), VarToBool(row.value(1))};
    // The inner join with department leaves out any element whose department no longer exists, so
    // such rows are never shown to the clerk.
    const TSqlRows listed = Db().Select(QStringLiteral(
        "select gz_operatordepts.Id, LoginId, DeptId, department.Name as DeptName from gz_operatordepts, "
        "department where gz_operatordepts.DeptId=department.Id order by gz_operatordepts.Id"));
    for (const QVariantList& row : listed.Rows)
        depts << Rgz_operatordept{VarToInt(row.value(0)), VarToText(row.value(1)), VarToInt(row.value(2)),
                                  VarToText(row.value(3))};
}

bool Tgz_operatordeptSet::SaveRights(const Rgz_operatorights& rights, Rgz_operatordepts& depts) {
    // Work on a copy: new Ids reach the caller only after a commit, and on failure its Id 0
    // elements stay Id 0.
    Rgz_operatordepts written = depts;
    QString failure;
    {
        TTransaction transaction;
        // The key lock first: two workstations saving at once write one after the other, so the
        // insert of an operator's setting never meets the other's insert of the same login id.
        int nextId = Db().NewKey(QStringLiteral("gz_operatordepts"));
        for (const Rgz_operatoright& right : rights) {
            const TDBParameters params{MakeParam(QStringLiteral("AllDepts"), right.AllDepts),
                                       MakeParam(QStringLiteral("LoginId"), right.LoginId)};
            // Try the update first and insert only when no row has that login id. For a new
            // operator the update returns 0, and the insert must then return 1.
            if (Db().ExecSQL(QStringLiteral("update gz_operatorights set AllDepts=:AllDepts where LoginId=:LoginId"),
                             params) == 1)
                continue;
            if (Db().ExecSQL(QStringLiteral("insert into gz_operatorights(AllDepts, LoginId)values(:AllDepts,:LoginId)"),
                             params) != 1) {
                failure = QStringLiteral("操作员%1的工资表权限没有保存.").arg(right.LoginId);
                break;
            }
        }
        // The department table is touched only when every setting was written.
        if (failure.isEmpty()) {
            QSet<int> kept;
            for (const Rgz_operatordept& dept : written)
                if (dept.Id > 0)
                    kept.insert(dept.Id);
            // Every row whose Id is not in the list is deleted, so the table ends up holding
            // exactly the listed elements.
            for (const QVariantList& row : Db().Select(QStringLiteral("select Id from gz_operatordepts")).Rows) {
                const int id = VarToInt(row.value(0));
                if (!kept.contains(id))
                    Db().ExecSQL(QStringLiteral("delete from gz_operatordepts where Id=:Id"),
                                 {MakeParam(QStringLiteral("Id"), id)});
            }
            for (Rgz_operatordept& dept : written) {
                TDBParameters params{MakeParam(QStringLiteral("LoginId"), dept.LoginId),
                                     MakeParam(QStringLiteral("DeptId"), dept.DeptId)};
                QString sql;
                if (dept.Id > 0) {
                    sql = QStringLiteral("update gz_operatordepts set LoginId=:LoginId, DeptId=:DeptId where Id=:Id");
                } else {
                    // New elements take consecutive keys: with nextId 40, two new elements get 40
                    // and 41.
                    dept.Id = nextId++;
                    sql = QStringLiteral("insert into gz_operatordepts(LoginId, DeptId, Id)values(:LoginId, :DeptId, :Id)");
                }
                params << MakeParam(QStringLiteral("Id"), dept.Id);
                // An update that matches no row means another workstation deleted that element, so
                // the loop stops and nothing is committed.
                if (Db().ExecSQL(sql, params) != 1) {
                    failure = QStringLiteral("操作员%1的部门\"%2\"没有保存: 这一行已经不存在(可能已被其他工作站删除).")
                                  .arg(dept.LoginId, dept.DeptName);
                    break;
                }
            }
        }
        if (failure.isEmpty())
            transaction.Commit();
    }
    if (!failure.isEmpty()) {
        // Told once the transaction is over, so other workstations never wait on the message.
        ShowInfo(failure + QStringLiteral("\r\n没有保存任何修改, 请关闭窗口后重新设置."));
        return false;
    }
    // Hand back the list with the Ids the new elements received.
    depts = written;
    return true;
}

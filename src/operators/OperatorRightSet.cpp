/*
 * Converts each operator's advanced rights between the ROperatorRight record and the XRights text,
 * and writes edits back without undoing changes another administrator made meanwhile. LoadRights
 * reads the rows and Decode turns each text into a record, with department names from a single
 * department query. SaveRights opens a transaction and WriteRights skips every operator whose
 * encoded text did not change. For each remaining operator, WriteRight reads the stored text under
 * a row lock, applies Merge (the loaded-to-edited changes laid onto what is stored) and updates
 * only when the result differs. Commit runs only when every changed operator was written.
 */
#include "operators/OperatorRightSet.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "data/Errors.h"
#include "data/Prompts.h"
#include "data/Transaction.h"
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace {

const QString kEmpViewAll = QStringLiteral("EmpViewAllDept");
const QString kEmpView = QStringLiteral("EmpViewDept");
const QString kGzViewAll = QStringLiteral("GzViewAllDept");
const QString kGzView = QStringLiteral("GzViewDept");

// Encode writes a set flag as -1 and a clear one as 0, and FlagValue reads both back.
QString FlagText(bool value) {
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

// Takes the trimmed text after the first '='. A line with no '=' gives an empty string, which
// FlagValue reads as no and Dept reads as an empty code.
QString ValueOf(const QString& line) {
    const qsizetype at = line.indexOf(u'=');
    return at < 0 ? QString() : line.mid(at + 1).trimmed();
}

// Older files wrote the flag as -1; any other non-zero number means yes as well.
bool FlagValue(const QString& line) {
    bool ok = false;
    const double value = ValueOf(line).toDouble(&ok);
    return ok && value != 0;
}

RShortDept Dept(const QString& line, const QHash<QString, QString>& names) {
    // The name comes from the map, so a code missing there gets an empty name. WriteRight passes
    // an empty map because Encode uses only the codes.
    const QString code = ValueOf(line);
    return {code, names.value(code)};
}

bool HasCode(const QList<RShortDept>& depts, const QString& code) {
    return std::any_of(depts.begin(), depts.end(), [&](const RShortDept& d) { return d.Code == code; });
}

QList<RShortDept> MergedDepts(QList<RShortDept> stored, const QList<RShortDept>& loaded,
                              const QList<RShortDept>& edited) {
    // Departments are matched by Code alone. A code the window took out (in loaded, not in edited)
    // leaves stored. A code it added (in edited, not in loaded) joins stored unless already there.
    // Codes the window left alone keep whatever stored has. Example: stored {A,B,C}, loaded {A,B}
    // and edited {B,D} give {B,C} after the removal and {B,C,D} after the addition.
    stored.removeIf([&](const RShortDept& d) { return HasCode(loaded, d.Code) && !HasCode(edited, d.Code); });
    for (const RShortDept& d : edited)
        if (!HasCode(loaded, d.Code) && !HasCode(stored, d.Code))
            stored << d;
    return stored;
}

bool MergedFlag(bool stored, bool loaded, bool edited) {
    // Edited wins only when the window changed the flag. Loaded false and edited true give true,
    // while loaded and edited both false keep stored, even when stored is true.
    return loaded != edited ? edited : stored;
}

ROperatorRight LoadedFor(const QList<ROperatorRight>& loaded, const QString& loginId) {
    // An operator missing from loaded is compared as a record with nothing granted, so any grant
    // in edited counts as a change.
    const auto found = std::find_if(loaded.begin(), loaded.end(),
                                    [&](const ROperatorRight& r) { return r.LoginId == loginId; });
    if (found != loaded.end())
        return *found;
    ROperatorRight nothing;
    nothing.LoginId = loginId;
    return nothing;
}

} // namespace

QString TOperatorRightSet::Encode(const ROperatorRight& right) {
    QStringList lines;
    // Writes one line per flag and per department, numbered from 0 in list order and joined with
    // CR LF. For example, EmpViewAll set with departments 01 and 07 gives EmpViewAllDept=-1,
    // EmpViewDept0=01, EmpViewDept1=07, then GzViewAllDept=0. Names are not written.
    lines << kEmpViewAll + u'=' + FlagText(right.EmpViewAll);
    for (int j = 0; j < right.EmpDepts.size(); ++j)
        lines << QStringLiteral("%1%2=%3").arg(kEmpView).arg(j).arg(right.EmpDepts[j].Code);
    lines << kGzViewAll + u'=' + FlagText(right.GzViewAll);
    for (int j = 0; j < right.GzDepts.size(); ++j)
        lines << QStringLiteral("%1%2=%3").arg(kGzView).arg(j).arg(right.GzDepts[j].Code);
    return lines.join(QStringLiteral("\r\n"));
}

ROperatorRight TOperatorRightSet::Decode(const QString& loginId, const QString& text,
                                         const QHash<QString, QString>& deptNames) {
    ROperatorRight right;
    right.LoginId = loginId;
    // Any of CR LF, LF or CR ends a line, and empty lines are skipped.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    for (const QString& line : text.split(lineBreak, Qt::SkipEmptyParts)) {
        // A line is matched by containing a key, not by its position. The view-all keys are tested
        // before the per-department ones. The number after EmpViewDept or GzViewDept is ignored,
        // so departments keep the order of their lines.
        if (line.contains(kEmpViewAll))
            right.EmpViewAll = FlagValue(line);
        else if (line.contains(kEmpView))
            right.EmpDepts << Dept(line, deptNames);
        else if (line.contains(kGzViewAll))
            right.GzViewAll = FlagValue(line);
        else if (line.contains(kGzView))
            right.GzDepts << Dept(line, deptNames);
    }
    return right;
}

QHash<QString, QString> TOperatorRightSet::DepartmentNames() {
    QHash<QString, QString> names;
    const TSqlRows rows = Db().Select(QStringLiteral("select Code, Name from department"));
    for (qsizetype i = 0; i < rows.Count(); ++i)
        names.insert(VarToText(rows.Value(i, 0)), VarToText(rows.Value(i, 1)));
    return names;
}

QList<ROperatorRight> TOperatorRightSet::LoadRights(const QString& loginId) {
    // An empty loginId reads every row ordered by LoginId, sa included; otherwise only the named
    // operator is read.
    const TSqlRows rows =
        loginId.isEmpty()
            ? Db().Select(QStringLiteral("select XRights, LoginId from [operator] order by LoginId"))
            : Db().Select(QStringLiteral("select XRights, LoginId from [operator] where LoginId=:LoginId"),
                          {MakeParam(QStringLiteral("LoginId"), loginId)});
    QList<ROperatorRight> rights;
    // When there are no rows, the department query is never run.
    if (rows.IsEmpty())
        return rights;
    const QHash<QString, QString> names = DepartmentNames();
    for (qsizetype i = 0; i < rows.Count(); ++i)
        rights << Decode(VarToText(rows.Value(i, 1)), VarToText(rows.Value(i, 0)), names);
    return rights;
}

ROperatorRight TOperatorRightSet::Merge(const ROperatorRight& stored, const ROperatorRight& loaded,
                                        const ROperatorRight& edited) {
    // Starting from stored keeps its LoginId, and each flag and list is merged on its own.
    ROperatorRight merged = stored;
    merged.EmpViewAll = MergedFlag(stored.EmpViewAll, loaded.EmpViewAll, edited.EmpViewAll);
    merged.EmpDepts = MergedDepts(stored.EmpDepts, loaded.EmpDepts, edited.EmpDepts);
    merged.GzViewAll = MergedFlag(stored.GzViewAll, loaded.GzViewAll, edited.GzViewAll);
    merged.GzDepts = MergedDepts(stored.GzDepts, loaded.GzDepts, edited.GzDepts);
    return merged;
}

bool TOperatorRightSet::SaveRights(const QList<ROperatorRight>& loaded, const QList<ROperatorRight>& edited) {
    QString missing;
    try {
        TTransaction transaction;
        missing = WriteRights(loaded, edited);
        // When an operator is missing, Commit is skipped, so the writes made earlier in this
        // transaction are not committed.
        if (missing.isEmpty())
            transaction.Commit();
    } catch (const EAppError& e) {
        ShowInfo(QStringLiteral("高级权限没有保存:\r\n%1").arg(e.Message()));
        return false;
    }
    // Told only once the transaction is over: other workstations must not wait on the message.
    if (missing.isEmpty())
        return true;
    ShowInfo(QStringLiteral("高级权限没有保存: 操作员 %1 已经不存在(可能已被其他工作站删除).").arg(missing));
    return false;
}

QString TOperatorRightSet::WriteRights(const QList<ROperatorRight>& loaded,
                                       const QList<ROperatorRight>& edited) {
    for (const ROperatorRight& right : edited) {
        const ROperatorRight before = LoadedFor(loaded, right.LoginId);
        // Encode ignores names, so only a change to a flag or a department code leads to a write.
        // The first operator that cannot be written ends the loop.
        if (Encode(before) != Encode(right) && !WriteRight(before, right))
            return right.LoginId;
    }
    return {};
}

// The stored text is read under a lock, so no other administrator's change slips in between the
// read and the write.
bool TOperatorRightSet::WriteRight(const ROperatorRight& loaded, const ROperatorRight& edited) {
    const TDBParameters key{MakeParam(QStringLiteral("LoginId"), edited.LoginId)};
    // Appending the dialect's row lock clause keeps the stored text fixed until the transaction
    // ends.
    const TSqlRows rows =
        Db().Select(QStringLiteral("select XRights from [operator] where LoginId=:LoginId") +
                        Db().Dialect().RowLockClause(),
                    key);
    // No row means the operator was deleted meanwhile.
    if (rows.IsEmpty())
        return false;
    const QString stored = VarToText(rows.Scalar());
    // The stored text is decoded with an empty name map because Encode writes only codes.
    const QString merged = Encode(Merge(Decode(edited.LoginId, stored, {}), loaded, edited));
    // Merging can reproduce the stored text exactly, for example when another administrator
    // already made the same change, and then nothing is written.
    if (merged == stored)
        return true;
    TDBParameters params = key;
    params << MakeParam(QStringLiteral("XRights"), merged);
    // The write counts as done only when exactly one row was updated.
    return Db().ExecSQL(QStringLiteral("update [operator] set XRights=:XRights where LoginId=:LoginId"),
                        params) == 1;
}

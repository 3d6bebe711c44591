/*
 * Keeps the payroll employee list: employees without a departure (JoutId null), each joined with
 * his gz_accountemp membership and the set's name, plus the loaded account sets for name look-ups.
 * FStored maps each EmpId to the AccountId last read or written. ModifiedCount and SaveAccounts
 * compare the list against it, so each load calls RememberStored and each write updates it.
 * SaveAccounts locks and re-reads the changed memberships in one transaction and writes only those
 * still as they were read. SaveEmployee, ShowSaved, DeleteEmployee and the stepping methods serve
 * a single-employee editor and mirror its results into the list.
 */
#include "payroll/gzAccountempSet.h"
#include "config/EmployeeLabels.h"
#include "config/Options.h"
#include "data/DataSet.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "data/Errors.h"
#include "data/Prompts.h"
#include "data/SaveSteps.h"
#include "data/Transaction.h"
#include "data/WhereBuilder.h"
#include "payroll/gzAccountSet.h"
#include "personnel/EmployeeEraser.h"
#include "personnel/EmployeeSet.h"
#include "personnel/EmployeeWhere.h"
#include "personnel/TextWidths.h"
#include <QSet>
#include <map>

namespace {

// Employees per statement when memberships are read or written by lists of Ids.
constexpr int kChunk = 500;

// These helpers give a null QVariant for an invalid date or an empty optional, so the field stays
// null instead of holding an invalid date.
QVariant DateValue(const QDate& date) { return date.isValid() ? QVariant(date) : QVariant(); }

QVariant NumberValue(const std::optional<double>& number) { return number ? QVariant(*number) : QVariant(); }

QVariant IdValue(const std::optional<int>& id) { return id ? QVariant(*id) : QVariant(); }

// Two nulls are equal, and a null never equals an Id. Ids are compared through VarToInt, so the
// variant's storage type does not decide.
bool SameAccount(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return VarToInt(a) == VarToInt(b);
}

// Builds a fresh TEmployeeSet on each call only to read a column's display label; an unknown
// column gives back its own name. It is the caption source handed to TTextWidths::Check.
QString CaptionOf(const QString& column) {
    const TEmployeeSet captions;
    const TField* field = captions.DataSet().FindField(column);
    return field ? field->DisplayLabel() : column;
}

// ":e0, :e1, ..." for the Ids, bound into params.
QString IdList(const QList<int>& ids, TDBParameters& params) {
    QStringList markers;
    for (int i = 0; i < ids.size(); ++i) {
        // For Ids {7, 9} this yields ":e0, :e1" with e0=7 and e1=9. Names restart at e0 on every
        // call, so each statement needs its own params.
        const QString name = QStringLiteral("e%1").arg(i);
        markers << u':' + name;
        params << MakeParam(name, ids[i]);
    }
    return markers.join(QStringLiteral(", "));
}

} // namespace

TgzAccountempSet::TgzAccountempSet(QObject* parent)
    : TQuerySet(parent), FAccounts(std::make_unique<TgzAccountSet>()), FWhere(new TEmployeeWhere(this)) {
    using T = TFieldType;
    // The field names match the column aliases of the select in OpenEmployees. The empty captions
    // of code, post and employment type are filled by RenewCaptions.
    AccountIdFld = AddField(T::Integer, QStringLiteral("AccountId"), QString(), false);
    AccountNameFld = AddField(T::Text, QStringLiteral("AccountName"), QStringLiteral("适用账套"), true, 50);
    EmpIdFld = AddField(T::Integer, QStringLiteral("EmpId"), QString(), false);
    EmpCodeFld = AddField(T::Text, QStringLiteral("EmpCode"), QString(), true, 50);
    EmpNameFld = AddField(T::Text, QStringLiteral("EmpName"), QStringLiteral("姓名"), true, 50);
    DutyDeptIdFld = AddField(T::Integer, QStringLiteral("DutyDeptId"), QString(), false);
    DutyDeptNameFld = AddField(T::Text, QStringLiteral("DutyDeptName"), QStringLiteral("部门"), true, 50);
    DutyNameFld = AddField(T::Text, QStringLiteral("DutyName"), QString(), true, 50);
    SexFld = AddField(T::Text, QStringLiteral("Sex"), QStringLiteral("性别"), true, 4);
    DiplomaFld = AddField(T::Text, QStringLiteral("Diploma"), QStringLiteral("学历"), true, 10);
    JobTitleFld = AddField(T::Text, QStringLiteral("JobTitle"), QStringLiteral("职称"), true, 20);
    TelFld = AddField(T::Text, QStringLiteral("Tel"), QStringLiteral("联系电话"), true, 50);
    BankIdFld = AddField(T::Text, QStringLiteral("BankId"), QStringLiteral("工资帐号"), true, 50);
    EmployTypeFld = AddField(T::Text, QStringLiteral("EmployType"), QString(), true, 50);
    JoindateFld = AddField(T::Date, QStringLiteral("Joindate"), QStringLiteral("入职日期"), true);
    GangchiFld = AddField(T::Text, QStringLiteral("Gangchi"), QStringLiteral("岗次"), true, 50);
    GangchiBZFld = AddField(T::Float, QStringLiteral("GangchiBZ"), QStringLiteral("岗次标准"), true);
    JinengFld = AddField(T::Text, QStringLiteral("Jineng"), QStringLiteral("技能"), true, 50);
    JinengBZFld = AddField(T::Float, QStringLiteral("JinengBZ"), QStringLiteral("技能标准"), true);
    RenewCaptions();
}

TgzAccountempSet::~TgzAccountempSet() = default;

// Run again whenever the employee labels change, so the grid headers follow the renamed fields.
void TgzAccountempSet::RenewCaptions() {
    const TEmployeeLabels& labels = EmployeeLabels();
    EmpCodeFld->SetDisplayLabel(labels.CodeCaption());
    DutyNameFld->SetDisplayLabel(labels.PostCaption());
    EmployTypeFld->SetDisplayLabel(labels.EmploymentCaption());
}

// A positive accountFilter keeps one set's members, 0 keeps employees without a set, and a
// negative value (e.g. -1 from the filter panel) keeps everyone. The account sets are reopened
// first, so AccountName can resolve names without querying. Returns the number of rows read.
int TgzAccountempSet::OpenEmployees(int accountFilter) {
    // Every employee needs a membership row before anything is shown. SaveAccounts skips any
    // change whose row it cannot find, so an employee without one could never be given a set.
    InsertMissingMemberships();
    FAccounts->Open();
    TWhereBuilder where;
    FWhere->ComposeInto(where);
    if (accountFilter > 0)
        where.AddValue(QStringLiteral("ae.AccountId"), QStringLiteral("="), accountFilter);
    else if (accountFilter == 0)
        where.AddCondition(QStringLiteral("ae.AccountId is null"));
    // The aliases are the employee filter's: j empjoin, a the duty department, d the current
    // departure, t the probation.
    const QString sql = QStringLiteral(
        "select ae.AccountId, ac.AcountName as AccountName, e.Id as EmpId, j.Code as EmpCode, e.Name as EmpName, "
        "a.Id as DutyDeptId, a.Name as DutyDeptName, j.DutyName, e.Sex, e.Diploma, e.JobTitle, e.Tel, j.BankId, "
        "j.EmployType, j.Joindate, j.Gangchi, j.GangchiBZ, j.Jineng, j.JinengBZ from ((((((employee e left join "
        "gz_accountemp ae on ae.EmpId=e.Id) left join gz_account ac on ac.Id=ae.AccountId) left join empjoin j on "
        "j.EmpId=e.Id) left join department a on a.Id=j.DutyDeptId) left join empjout d on d.Id=e.JoutId) left join "
        "emptrials t on t.EmpId=e.Id) where e.JoutId is null");
    // Rows come ordered by e.Id. FStored is rebuilt at once from what was read, so ModifiedCount
    // starts at zero.
    const int count = Open(sql + where.AndText() + QStringLiteral(" order by e.Id"), where.Params());
    RememberStored();
    return count;
}

// One statement: every employee gets his membership row at once, and a workstation doing the same
// at the same moment makes neither fail. "not in" keeps one hashed look-up on PostgreSQL even while
// the statistics still call the table empty (the anti join it would plan then rescans the table
// it is filling, once per employee).
void TgzAccountempSet::InsertMissingMemberships() {
    Db().ExecSQL(QStringLiteral("insert into gz_accountemp(EmpId) select e.Id from employee e where e.Id not in "
                                "(select x.EmpId from gz_accountemp x) on conflict (EmpId) do nothing"));
}

// Rebuilt from scratch. When the list is not open, FStored is left empty.
void TgzAccountempSet::RememberStored() {
    FStored.clear();
    const TDataSet& ds = DataSet();
    if (!ds.Active())
        return;
    FStored.reserve(ds.RecordCount());
    const int id = EmpIdFld->Index();
    const int account = AccountIdFld->Index();
    for (int row = 0; row < ds.RecordCount(); ++row)
        FStored.insert(VarToInt(ds.ValueAt(row, id)), ds.ValueAt(row, account));
}

// Does nothing when the list is not open. A pending edit is cancelled and FStored is rebuilt from
// the refreshed rows, so unsaved changes are dropped and no longer counted. The sets are reopened,
// so sets added meanwhile resolve by name.
void TgzAccountempSet::RefreshAtEmployee() {
    if (!DataSet().Active())
        return;
    CancelIfEditing();
    InsertMissingMemberships();
    FAccounts->Open();
    RefreshAt(EmpIdFld);
    RememberStored();
}

// A null Id gives an empty name. The loaded sets are searched first, then the database. An Id
// found in neither (e.g. a set deleted by another user) throws EAppError.
QString TgzAccountempSet::AccountName(const QVariant& accountId) const {
    if (accountId.isNull())
        return {};
    TDataSet& accounts = FAccounts->DataSet();
    const int id = VarToInt(accountId);
    if (accounts.Active())
        for (int row = 0; row < accounts.RecordCount(); ++row)
            if (VarToInt(accounts.ValueAt(row, FAccounts->IdFld->Index())) == id)
                return VarToText(accounts.ValueAt(row, FAccounts->AcountNameFld->Index()));
    const TSqlRows rows = Db().Select(QStringLiteral("select AcountName from gz_account where Id=:Id"),
                                      {MakeParam(QStringLiteral("Id"), id)});
    if (rows.IsEmpty())
        throw EAppError(QStringLiteral("账套 %1 不存在, 可能已被其他用户删除.").arg(id));
    return VarToText(rows.Value(0, QStringLiteral("AcountName")));
}

// There are three outcomes: a blank name gives a null QVariant (no set), a name found among the
// loaded sets gives its Id, and an unknown name gives nullopt. Only the loaded sets are searched,
// with an exact match against the trimmed name, and on duplicate names the first row wins.
std::optional<QVariant> TgzAccountempSet::AccountIdOfName(const QString& name) const {
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return QVariant();
    const TDataSet& accounts = FAccounts->DataSet();
    if (accounts.Active())
        for (int row = 0; row < accounts.RecordCount(); ++row)
            if (VarToText(accounts.ValueAt(row, FAccounts->AcountNameFld->Index())) == wanted)
                return QVariant(VarToInt(accounts.ValueAt(row, FAccounts->IdFld->Index())));
    return std::nullopt;
}

// The name is looked up before the row enters edit mode, so a throwing AccountName leaves the row
// unchanged. An edit already in progress is joined and left open; otherwise this method edits and
// posts itself. An empty name is stored as null.
void TgzAccountempSet::SetAccountOfCurrent(const QVariant& accountId) {
    TDataSet& ds = DataSet();
    const QVariant id = accountId.isNull() ? QVariant() : QVariant(VarToInt(accountId));
    const QString name = AccountName(id);
    const bool editing = ds.IsEditing();
    if (!editing)
        ds.Edit();
    AccountIdFld->SetValue(id);
    AccountNameFld->SetValue(name.isEmpty() ? QVariant() : QVariant(name));
    if (!editing)
        ds.Post();
}

// An EmpId missing from FStored yields a null stored value. A new row with a set therefore counts
// as modified, and one without a set does not.
int TgzAccountempSet::ModifiedCount() const {
    const TDataSet& ds = DataSet();
    if (!ds.Active())
        return 0;
    int count = 0;
    const int id = EmpIdFld->Index();
    const int account = AccountIdFld->Index();
    for (int row = 0; row < ds.RecordCount(); ++row)
        if (!SameAccount(FStored.value(VarToInt(ds.ValueAt(row, id))), ds.ValueAt(row, account)))
            ++count;
    return count;
}

int TgzAccountempSet::SaveAccounts() {
    TDataSet& ds = DataSet();
    if (!ds.Active())
        return 0;
    // Posting first makes a cell still being edited part of the save.
    PostIfEditing();
    // The position, the filter state and the disabled controls are restored on both exits: the
    // catch below and the end of the method.
    const int recNo = ds.RecNo();
    const bool filtered = ds.Filtered();
    ds.DisableControls();
    struct TChange {
        int EmpId;
        QVariant Old;
        QVariant New;
    };
    QList<TChange> changes;
    QHash<int, QVariant> current;
    QList<int> written;
    try {
        // Rows a quick filter hides are saved as well.
        if (filtered)
            ds.SetFiltered(false);
        const int id = EmpIdFld->Index();
        const int account = AccountIdFld->Index();
        for (int row = 0; row < ds.RecordCount(); ++row) {
            const int empId = VarToInt(ds.ValueAt(row, id));
            const QVariant now = ds.ValueAt(row, account);
            const QVariant old = FStored.value(empId);
            // Changes are collected against FStored, not the database. What the database holds is
            // checked after the rows are locked.
            if (!SameAccount(old, now))
                changes << TChange{empId, old, now};
        }
        if (!changes.isEmpty()) {
            const int total = int(changes.size());
            TTransaction transaction;
            // What the database holds now, held until the commit: a row another workstation changed
            // since it was read keeps that change.
            for (int from = 0; from < total; from += kChunk) {
                QList<int> ids;
                for (int i = from; i < std::min(total, from + kChunk); ++i)
                    ids << changes[i].EmpId;
                TDBParameters params;
                const QString list = IdList(ids, params);
                const TSqlRows rows =
                    Db().Select(QStringLiteral("select EmpId, AccountId from gz_accountemp where EmpId in (%1)").arg(list) +
                                    Db().Dialect().RowLockClause(),
                                params);
                for (int r = 0; r < rows.Count(); ++r)
                    current.insert(VarToInt(rows.Value(r, QStringLiteral("EmpId"))),
                                   rows.Value(r, QStringLiteral("AccountId")));
            }
            // Employees are grouped by target set, so each set needs one update per chunk.
            // std::map orders the keys, so the "no set" group (-1) is written first. For example,
            // 600 employees moved to set 3 and 10 cleared give three updates: 10, 500 and 100.
            std::map<int, QList<int>> bySet; // -1: no set
            for (const TChange& change : changes) {
                const auto held = current.constFind(change.EmpId);
                // A change is skipped when the membership row is gone or when the database value
                // no longer equals what was read. These skipped changes are the ones counted as
                // refused below.
                if (held == current.constEnd() || !SameAccount(*held, change.Old))
                    continue;
                bySet[change.New.isNull() ? -1 : VarToInt(change.New)] << change.EmpId;
            }
            int done = 0;
            for (const auto& [accountId, ids] : bySet) {
                for (int from = 0; from < ids.size(); from += kChunk) {
                    const QList<int> part = ids.mid(from, kChunk);
                    TDBParameters params;
                    const QString list = IdList(part, params);
                    QString value = QStringLiteral("null");
                    if (accountId >= 0) {
                        value = QStringLiteral(":AccountId");
                        params << MakeParam(QStringLiteral("AccountId"), accountId);
                    }
                    Db().ExecSQL(
                        QStringLiteral("update gz_accountemp set AccountId=%1 where EmpId in (%2)").arg(value, list),
                        params);
                    // total counts every change, including those skipped, so done can end below
                    // total. That is why Progress is emitted once more with total after the
                    // commit.
                    written << part;
                    done += int(part.size());
                    Q_EMIT Progress(total, done);
                }
            }
            transaction.Commit();
            Q_EMIT Progress(total, total);
        }
    } catch (...) {
        if (filtered)
            ds.SetFiltered(true);
        ds.EnableControls();
        throw;
    }
    // Committed: what was written is now the stored set; a row that was not takes what the
    // database holds.
    const QSet<int> writtenSet(written.begin(), written.end());
    int refused = 0;
    for (const TChange& change : changes) {
        if (writtenSet.contains(change.EmpId)) {
            FStored[change.EmpId] = change.New;
            continue;
        }
        ++refused;
        // A missing row gives a null value, so the row then shows no set.
        const QVariant held = current.value(change.EmpId);
        FStored[change.EmpId] = held;
        // Locate moves the current row, which is why the position saved at the start is restored
        // below.
        if (ds.Locate(EmpIdFld->FieldName(), change.EmpId)) {
            try {
                SetAccountOfCurrent(held);
            } catch (const EAppError&) {
                // The set is gone as well; the row shows no set.
                SetAccountOfCurrent(QVariant());
            }
        }
    }
    if (filtered)
        ds.SetFiltered(true);
    // The check assumes 1-based RecNo and skips the restore when the list has become shorter.
    if (recNo > 0 && recNo <= ds.RecordCount())
        ds.SetRecNo(recNo);
    ds.EnableControls();
    if (refused > 0)
        ShowInfo(QStringLiteral("有 %1 名职员的账套已被其他用户修改, 或职员已被删除, 他们的账套没有保存; "
                                "表格中显示的是他们现在的账套.")
                     .arg(refused));
    // Returns only the rows actually written; refused changes are not counted.
    return int(written.size());
}

// The record is copied so its Id is changed only once every step has stored. The three steps write
// the employee row, the empjoin row and the membership, and the list is updated only when all of
// them store.
bool TgzAccountempSet::SaveEmployee(REmployee& record) {
    REmployee written = record;
    const TDBParameters basic{
        MakeParam(QStringLiteral("Name"), written.Name),         MakeParam(QStringLiteral("Sex"), written.Sex),
        MakeParam(QStringLiteral("Diploma"), written.Diploma),   MakeParam(QStringLiteral("JobTitle"), written.JobTitle),
        MakeParam(QStringLiteral("IdCode"), written.IdCode),     MakeParam(QStringLiteral("Birthday"), written.Birthday),
        MakeParam(QStringLiteral("Tel"), written.Tel),           MakeParam(QStringLiteral("Biography"), written.Biography),
        MakeParam(QStringLiteral("OtherNote"), written.OtherNote)};
    // This is a lambda because EmpId must be read after step one has given a new employee his key.
    // The call in the width check comes before that, but there the Id does not matter.
    auto employment = [&written] {
        return TDBParameters{MakeParam(QStringLiteral("Code"), written.Code),
                             MakeParam(QStringLiteral("EmployType"), written.EmployType),
                             MakeParam(QStringLiteral("JoinDate"), written.JoinDate),
                             MakeParam(QStringLiteral("DutyDate"), written.DutyDate),
                             MakeParam(QStringLiteral("DutyDeptId"), written.DutyDeptId),
                             MakeParam(QStringLiteral("DutyName"), written.DutyName),
                             MakeParam(QStringLiteral("YangBaoId"), written.YangBaoId),
                             MakeParam(QStringLiteral("YiBaoId"), written.YiBaoId),
                             MakeParam(QStringLiteral("BankId"), written.BankId),
                             MakeParam(QStringLiteral("Gangchi"), written.Gangchi),
                             MakeParam(QStringLiteral("GangchiBZ"), written.GangchiBZ),
                             MakeParam(QStringLiteral("Jineng"), written.Jineng),
                             MakeParam(QStringLiteral("JinengBZ"), written.JinengBZ),
                             MakeParam(QStringLiteral("EmpId"), written.Id)};
    };
    const bool stored = RunSaveSteps({
        [&] {
            // Text widths are checked before anything is written.
            TTextWidths::Check(QStringLiteral("employee"), basic, &CaptionOf);
            TTextWidths::Check(QStringLiteral("empjoin"), employment(), &CaptionOf);
            TDBParameters params = basic;
            if (written.Id > 0) {
                params << MakeParam(QStringLiteral("Id"), written.Id);
                const int changed = Db().ExecSQL(
                    QStringLiteral("update Employee set Name=:Name,Sex=:Sex,Diploma=:Diploma,JobTitle=:JobTitle,"
                                   "IdCode=:IdCode,Birthday=:Birthday,Tel=:Tel,Biography=:Biography, "
                                   "OtherNote=:OtherNote where Id=:Id"),
                    params);
                // No updated row means the employee was deleted elsewhere; an EAppError naming him
                // is thrown.
                if (changed == 0)
                    throw EAppError(QStringLiteral("职员\"%1\"已不存在, 可能已被其他用户删除, 没有保存.")
                                        .arg(record.Name));
                return changed == 1;
            }
            // A new employee gets a fresh key and a null JoutId, so he passes the list's "e.JoutId
            // is null" condition.
            written.Id = Db().NewKey(QStringLiteral("employee"));
            params << MakeParam(QStringLiteral("Id"), written.Id);
            return Db().ExecSQL(QStringLiteral("insert into Employee(JoutId, Name,Sex,Diploma,JobTitle,IdCode,"
                                               "Birthday,Tel, Biography,OtherNote,Id)values(null, :Name,:Sex,:Diploma,"
                                               ":JobTitle,:IdCode,:Birthday,:Tel,:Biography,:OtherNote,:Id)"),
                                params) == 1;
        },
        [&] {
            // Looks up the empjoin row first and updates it when it exists; otherwise inserts it.
            const bool exists = !Db().Select(QStringLiteral("select EmpId from empjoin where EmpId=:EmpId"),
                                             {MakeParam(QStringLiteral("EmpId"), written.Id)})
                                     .IsEmpty();
            return Db().ExecSQL(
                       exists ? QStringLiteral("update empjoin set Code=:Code,EmployType=:EmployType,"
                                               "JoinDate=:JoinDate,DutyDate=:DutyDate, DutyDeptId=:DutyDeptId, "
                                               "DutyName=:DutyName, YangBaoId=:YangBaoId, YiBaoId=:YiBaoId, "
                                               "BankId=:BankId,Gangchi=:Gangchi, GangchiBZ=:GangchiBZ, "
                                               "Jineng=:Jineng, JinengBZ=:JinengBZ where EmpId=:EmpId")
                              : QStringLiteral("insert into empjoin(Code, EmployType,JoinDate, DutyDate, DutyDeptId, "
                                               "DutyName, YangBaoId, YiBaoId, BankId, Gangchi, GangchiBZ, Jineng, "
                                               "JinengBZ, EmpId)values(:Code,:EmployType,:JoinDate,:DutyDate,"
                                               ":DutyDeptId,:DutyName,:YangBaoId,:YiBaoId,:BankId,:Gangchi,"
                                               ":GangchiBZ,:Jineng,:JinengBZ,:EmpId)"),
                       employment()) == 1;
        },
        [&] {
            // Inserted or updated in one statement, whoever made the row meanwhile.
            return Db().ExecSQL(QStringLiteral("insert into gz_accountemp(AccountId, EmpId)values(:AccountId, "
                                               ":EmpId) on conflict (EmpId) do update set "
                                               "AccountId=excluded.AccountId"),
                                {MakeParam(QStringLiteral("AccountId"), written.AccountId),
                                 MakeParam(QStringLiteral("EmpId"), written.Id)}) == 1;
        },
    });
    if (!stored)
        return false;
    // A saved record with no set has its AccountName cleared, so ShowSaved puts a null name in the
    // list.
    record.Id = written.Id;
    if (!record.AccountId)
        record.AccountName.clear();
    ShowSaved(record);
    return true;
}

// Creates the dataset when the list was never opened. The employee's row is edited when found,
// otherwise appended.
void TgzAccountempSet::ShowSaved(const REmployee& record) {
    TDataSet& ds = DataSet();
    if (!ds.Active())
        ds.CreateDataSet();
    CancelIfEditing();
    if (ds.Locate(EmpIdFld->FieldName(), record.Id))
        ds.Edit();
    else
        ds.Append();
    try {
        AccountIdFld->SetValue(IdValue(record.AccountId));
        AccountNameFld->SetValue(record.AccountId ? QVariant(record.AccountName) : QVariant());
        EmpIdFld->SetValue(record.Id);
        EmpCodeFld->SetValue(record.Code);
        EmpNameFld->SetValue(record.Name);
        DutyDeptIdFld->SetValue(IdValue(record.DutyDeptId));
        DutyDeptNameFld->SetValue(record.DutyDeptName);
        DutyNameFld->SetValue(record.DutyName);
        SexFld->SetValue(record.Sex);
        DiplomaFld->SetValue(record.Diploma);
        JobTitleFld->SetValue(record.JobTitle);
        TelFld->SetValue(record.Tel);
        BankIdFld->SetValue(record.BankId);
        EmployTypeFld->SetValue(record.EmployType);
        JoindateFld->SetValue(DateValue(record.JoinDate));
        GangchiFld->SetValue(record.Gangchi);
        GangchiBZFld->SetValue(NumberValue(record.GangchiBZ));
        JinengFld->SetValue(record.Jineng);
        JinengBZFld->SetValue(NumberValue(record.JinengBZ));
        ds.Post();
    } catch (...) {
        // On any failure the edit or append is cancelled and the exception rethrown, so no
        // half-filled row stays.
        ds.Cancel();
        throw;
    }
    // After the post, FStored takes the written set, so the saved employee does not count as
    // modified.
    FStored[record.Id] = IdValue(record.AccountId);
}

// The list row and the FStored entry are removed only after TEmployeeEraser reports success. When
// the list is not open, only the erase happens.
bool TgzAccountempSet::DeleteEmployee(int empId) {
    if (!TEmployeeEraser::EraseEmployee(empId))
        return false;
    TDataSet& ds = DataSet();
    if (ds.Active() && ds.Locate(EmpIdFld->FieldName(), empId))
        ds.Delete();
    FStored.remove(empId);
    return true;
}

// Loads the current row's employee from the database by EmpId, not from the list's columns. An
// inactive or empty list, or a failed load, gives a default REmployee.
REmployee TgzAccountempSet::GetEmployee() const {
    REmployee record;
    const TDataSet& ds = DataSet();
    if (!ds.Active() || ds.IsEmpty())
        return record;
    if (!TEmployeeSet::LoadEmployee(EmpIdFld->AsInteger(), record))
        return REmployee();
    return record;
}

// Finds empId, then moves one row back for a negative delta, otherwise forward, and loads that
// row. The record is overwritten only when the loaded Id is positive, but the grid's current row
// has moved in either case.
bool TgzAccountempSet::Step(int empId, int delta, REmployee& record) {
    TDataSet& ds = DataSet();
    if (!ds.Active() || !ds.Locate(EmpIdFld->FieldName(), empId))
        return false;
    if (delta < 0)
        ds.Prior();
    else
        ds.Next();
    const REmployee loaded = GetEmployee();
    if (loaded.Id <= 0)
        return false;
    record = loaded;
    return true;
}

bool TgzAccountempSet::PriorEmployee(int empId, REmployee& record) { return Step(empId, -1, record); }

bool TgzAccountempSet::NextEmployee(int empId, REmployee& record) { return Step(empId, 1, record); }

// Reads straight from the database, not from the list. Returns false when the employee has no
// membership row; otherwise accountId is null for no set, or else the Id as an int.
bool TgzAccountempSet::AccountOfEmployee(int empId, QVariant& accountId) {
    const TSqlRows rows = Db().Select(QStringLiteral("select AccountId from gz_accountemp where EmpId=:EmpId"),
                                      {MakeParam(QStringLiteral("EmpId"), empId)});
    if (rows.IsEmpty())
        return false;
    accountId = rows.Value(0, QStringLiteral("AccountId"));
    if (!accountId.isNull())
        accountId = VarToInt(accountId);
    return true;
}

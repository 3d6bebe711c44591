/*
 * Keeps the wage sheets. TgzMonthSet is a record set of gz_month headers joined to their
 * department names, together with operations that make, copy, lock, check and delete sheets along
 * with their gz_monthemp employee rows and the rows of every account set's wage table. An operator
 * other than sa who lacks the all-departments right sees only sheets of the departments listed for
 * that login in gz_operatordepts. State changes are conditional updates that expect the sheet's
 * current state: an affected count other than one means the row differed, and TellLoser reports
 * what it finds. Creation is layered: NewMonthWithCopy calls NewMonthFromEmployees, which calls
 * NewMonth, and each opens its own TTransaction and commits only after its work succeeded.
 */
#include "payroll/gzMonthSet.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "data/Errors.h"
#include "data/Prompts.h"
#include "data/Transaction.h"
#include "operators/CurrentOperator.h"
#include "payroll/gzAccountSet.h"
#include <QHash>
#include <optional>

namespace {

// Appended to queries over gz_month alone, so DeptId is unqualified and the query must already
// have a where clause. A sheet with a null DeptId never passes the in test, so company-wide sheets
// stay hidden from restricted operators.
const QString kVisibleDepts =
    QStringLiteral(" and (DeptId in (select DeptId from gz_operatordepts where LoginId=:LoginId)) ");
// Reads one header with its department name; LoadMonth uses it without any visibility test.
const QString kSelectMonth = QStringLiteral(
    "select m.*, d.Name as DeptName  from (gz_month m left join department d on d.Id=m.DeptId)  where m.Id=:Id");

// An invalid date-time is bound as NULL, never as an empty text.
QVariant TimeValue(const QDateTime& time) { return time.isValid() ? QVariant(time) : QVariant(); }

// A value as read, with NULL kept NULL when it is written again (a null text would go as '').
QVariant Stored(const QVariant& value) { return value.isNull() ? QVariant() : value; }

// DeptId becomes an int variant or stays null. DeptCode is not read and stays empty.
RGzMonth RecordOfRow(const TSqlRows& rows, qsizetype row) {
    RGzMonth r;
    r.Id = VarToInt(rows.Value(row, QStringLiteral("Id")));
    r.YearX = VarToInt(rows.Value(row, QStringLiteral("YearX")));
    r.MonthX = VarToInt(rows.Value(row, QStringLiteral("MonthX")));
    const QVariant dept = rows.Value(row, QStringLiteral("DeptId"));
    r.DeptId = dept.isNull() ? QVariant() : QVariant(VarToInt(dept));
    r.DeptName = VarToText(rows.Value(row, QStringLiteral("DeptName")));
    r.Title = VarToText(rows.Value(row, QStringLiteral("Title")));
    r.Billman = VarToText(rows.Value(row, QStringLiteral("Billman")));
    r.Checkman = VarToText(rows.Value(row, QStringLiteral("Checkman")));
    r.BillTime = VarToDateTime(rows.Value(row, QStringLiteral("BillTime")));
    r.CheckTime = VarToDateTime(rows.Value(row, QStringLiteral("CheckTime")));
    r.Locked = VarToBool(rows.Value(row, QStringLiteral("Locked")));
    return r;
}

QString Period(const RGzMonth& r) { return QStringLiteral("%1年%2月工资表").arg(r.YearX).arg(r.MonthX); }

QString Gone(const RGzMonth& r) {
    return QStringLiteral("%1(No.%2)已经不存在(可能已被其他工作站删除).").arg(Period(r)).arg(r.Id);
}

// The wage table of every account set, active or not, in the order the sets were made.
QList<QPair<int, QString>> WageTables() {
    // Each pair holds the account set's Id and the wage table named by its Acountable column,
    // passed through TgzAccountSet::RequireWageTableName.
    QList<QPair<int, QString>> tables;
    for (const QVariantList& row :
         Db().Select(QStringLiteral("select Id, Acountable from gz_account order by Id")).Rows)
        tables << qMakePair(VarToInt(row.value(0)), TgzAccountSet::RequireWageTableName(VarToText(row.value(1))));
    return tables;
}

// Inserts the rows a batch at a time: one statement of many value lists, every value bound.
void InsertRows(const QString& table, const QStringList& columns, const QList<QVariantList>& rows) {
    const QString head = QStringLiteral("insert into %1(%2)values").arg(table, columns.join(QStringLiteral(", ")));
    // Many rows a statement save round trips, but every value's name is matched against all the
    // others: about a hundred values a statement is where the two balance.
    const qsizetype batch = std::max<qsizetype>(1, TgzMonthSet::InsertValues / columns.size());
    for (qsizetype start = 0; start < rows.size(); start += batch) {
        const qsizetype end = std::min<qsizetype>(rows.size(), start + batch);
        QStringList tuples;
        TDBParameters params;
        params.reserve((end - start) * columns.size());
        for (qsizetype i = start; i < end; ++i) {
            QStringList marks;
            for (qsizetype c = 0; c < columns.size(); ++c) {
                // Names such as EmpId_3 pair the column with the row's place in the batch and
                // restart at 0 in every batch, which keeps them unique within one statement.
                const QString name = QStringLiteral("%1_%2").arg(columns[c]).arg(i - start);
                marks << u':' + name;
                params << MakeParam(name, rows[i][c]);
            }
            tuples << u'(' + marks.join(u',') + u')';
        }
        const int written = Db().ExecSQL(head + tuples.join(u','), params);
        // A short count throws EAppError with the table and both counts. An empty row list issues
        // no statement.
        if (written != end - start)
            throw EAppError(QStringLiteral("%1 只写入了 %2 行, 应为 %3 行.").arg(table).arg(written).arg(end - start));
    }
}

} // namespace

TgzMonthSet::TgzMonthSet(QObject* parent) : TSetOf<RGzMonth>(parent) {
    IdFld = AddField(TFieldType::Integer, QStringLiteral("Id"), QString(), false);
    YearXFld = AddField(TFieldType::Integer, QStringLiteral("YearX"), QStringLiteral("年"), true);
    MonthXFld = AddField(TFieldType::Integer, QStringLiteral("MonthX"), QStringLiteral("月"), true);
    TitleFld = AddField(TFieldType::Text, QStringLiteral("Title"), QStringLiteral("标题"), true, 30);
    DeptIdFld = AddField(TFieldType::Integer, QStringLiteral("DeptId"), QString(), false);
    DeptNameFld = AddField(TFieldType::Text, QStringLiteral("DeptName"), QStringLiteral("部门"), true, 50);
    BillmanFld = AddField(TFieldType::Text, QStringLiteral("Billman"), QStringLiteral("制表人"), true, 30);
    BillTimeFld = AddField(TFieldType::DateTime, QStringLiteral("BillTime"), QStringLiteral("制表时间"), true);
    CheckmanFld = AddField(TFieldType::Text, QStringLiteral("Checkman"), QStringLiteral("审核人"), true, 30);
    CheckTimeFld = AddField(TFieldType::DateTime, QStringLiteral("CheckTime"), QStringLiteral("审核时间"), true);
    LockedFld = AddField(TFieldType::Boolean, QStringLiteral("Locked"), QString(), true);
    Bind(IdFld, &RGzMonth::Id);
    Bind(YearXFld, &RGzMonth::YearX);
    Bind(MonthXFld, &RGzMonth::MonthX);
    Bind(TitleFld, &RGzMonth::Title);
    Bind(DeptIdFld, &RGzMonth::DeptId);
    Bind(DeptNameFld, &RGzMonth::DeptName);
    Bind(BillmanFld, &RGzMonth::Billman);
    Bind(BillTimeFld, &RGzMonth::BillTime);
    Bind(CheckmanFld, &RGzMonth::Checkman);
    Bind(CheckTimeFld, &RGzMonth::CheckTime);
    Bind(LockedFld, &RGzMonth::Locked);
}

QString TgzMonthSet::LoginId() { return CurrentOperator().LoginId; }

// sa always sees everything. Anyone else needs exactly one gz_operatorights row with AllDepts
// true, so no row or duplicate rows both mean restricted.
bool TgzMonthSet::SeesAllDepts() {
    if (LoginId() == QStringLiteral("sa"))
        return true;
    const TSqlRows rows = Db().Select(
        QStringLiteral("select LoginId from gz_operatorights where LoginId=:LoginId and AllDepts=:AllDepts"),
        {MakeParam(QStringLiteral("LoginId"), LoginId()), MakeParam(QStringLiteral("AllDepts"), true)});
    return rows.Count() == 1;
}

int TgzMonthSet::OpenMonths(int monthId) {
    QString condition;
    TDBParameters params;
    // Zero or a negative id, such as the open dialog's -1, loads all visible sheets.
    if (monthId > 0) {
        condition += QStringLiteral(" and m.Id=:Id");
        params << MakeParam(QStringLiteral("Id"), monthId);
    }
    if (!SeesAllDepts()) {
        condition += QStringLiteral(" and (m.DeptId in (select DeptId from gz_operatordepts where LoginId=:LoginId)) ");
        params << MakeParam(QStringLiteral("LoginId"), LoginId());
    }
    // Each condition starts with " and ", five characters, so the first one becomes " where ".
    // With both conditions the query reads where m.Id=:Id and (m.DeptId in ...).
    if (!condition.isEmpty())
        condition.replace(0, 5, QStringLiteral(" where "));
    // Newest period first; sheets of the same period come by descending Id.
    return Open(QStringLiteral("select m.*, d.Name as DeptName from (gz_month m left join department d on "
                               "d.Id=m.DeptId) %1 order by m.YearX desc, m.MonthX desc, m.Id desc")
                    .arg(condition),
                params);
}

RGzMonth TgzMonthSet::GetRecord() const {
    RGzMonth record = TSetOf<RGzMonth>::GetRecord();
    // DeptId is converted to an int variant, as RecordOfRow does, and a null stays null.
    if (!record.DeptId.isNull())
        record.DeptId = record.DeptId.toInt();
    return record;
}

bool TgzMonthSet::LocateMonth(const RGzMonth& record) {
    // False when the set is not open or no row has record.Id.
    return DataSet().Active() && DataSet().Locate(IdFld->FieldName(), record.Id);
}

bool TgzMonthSet::LoadMonth(int monthId, RGzMonth& record) {
    const TSqlRows rows = Db().Select(kSelectMonth, {MakeParam(QStringLiteral("Id"), monthId)});
    // Zero or several rows leave record untouched and return false.
    if (rows.Count() != 1)
        return false;
    record = RecordOfRow(rows, 0);
    return true;
}

bool TgzMonthSet::LoadBy(const QString& sql, int monthId, bool restricted, RGzMonth& record) {
    TDBParameters params;
    if (monthId >= 0)
        params << MakeParam(QStringLiteral("Id"), monthId);
    if (restricted)
        params << MakeParam(QStringLiteral("LoginId"), LoginId());
    // restricted appends kVisibleDepts, which starts with " and", so sql must already have a where
    // clause. A monthId below zero binds no :Id. The single value found is the Id that LoadMonth
    // then reads.
    const int found = VarToInt(Db().SelectValue(sql + (restricted ? kVisibleDepts : QString()), params));
    return LoadMonth(found, record);
}

bool TgzMonthSet::LatestMonth(RGzMonth& record) {
    const bool all = SeesAllDepts();
    // "where 1=1" gives kVisibleDepts a where clause to extend when the operator is restricted.
    return LoadBy(all ? QStringLiteral("select max(Id) from gz_month")
                      : QStringLiteral("select max(Id) from gz_month where 1=1"),
                  -1, !all, record);
}

bool TgzMonthSet::PriorMonth(int monthId, RGzMonth& record) {
    // Neighbours go by Id, not by year and month, and a restricted operator skips sheets outside
    // that login's departments.
    return LoadBy(QStringLiteral("select max(Id) from gz_month where Id<:Id"), monthId, !SeesAllDepts(), record);
}

bool TgzMonthSet::NextMonth(int monthId, RGzMonth& record) {
    return LoadBy(QStringLiteral("select min(Id) from gz_month where Id>:Id"), monthId, !SeesAllDepts(), record);
}

bool TgzMonthSet::MonthExists(const RGzMonth& record) {
    // Any sheet of that year and month counts, whatever its department and whoever may see it.
    return !Db().Select(QStringLiteral("select 1 from gz_month where YearX=:YearX and MonthX=:MonthX"),
                        {MakeParam(QStringLiteral("YearX"), record.YearX),
                         MakeParam(QStringLiteral("MonthX"), record.MonthX)})
                .IsEmpty();
}

RGzMonth TgzMonthSet::PreviousPeriod(const RGzMonth& record) {
    RGzMonth previous = record;
    // Month 1, and anything below 2, goes to December of the year before: year Y, month 1 gives
    // Y-1, 12. Every other field, Id included, is copied unchanged.
    if (previous.MonthX < 2) {
        previous.YearX -= 1;
        previous.MonthX = 12;
    } else {
        previous.MonthX -= 1;
    }
    return previous;
}

// Shows the first rule broken and returns false; the year is checked before the month.
bool TgzMonthSet::CheckPeriod(int year, int month) {
    if (year < FirstYear || year > LastYear) {
        ShowInfo(QStringLiteral("年份必须在%1到%2之间").arg(FirstYear).arg(LastYear));
        return false;
    }
    if (month < 1 || month > 12) {
        ShowInfo(QStringLiteral("月份必须在1到12之间"));
        return false;
    }
    return true;
}

bool TgzMonthSet::NewMonth(RGzMonth& record) {
    if (!CheckPeriod(record.YearX, record.MonthX))
        return false;
    RGzMonth made = record;
    TTransaction transaction;
    // Id, Billman, BillTime and the cleared check fields are set here, not taken from the caller.
    // DeptCode passes through untouched.
    made.Id = Db().NewKey(QStringLiteral("gz_month"));
    made.Locked = false;
    made.Billman = LoginId();
    made.Checkman.clear();
    made.BillTime = Db().ServerNow();
    made.CheckTime = QDateTime();
    const int written = Db().ExecSQL(
        QStringLiteral("insert into gz_month(Id, YearX, MonthX, Locked, Title, DeptId, Billman, BillTime)values(:Id, "
                       ":YearX, :MonthX, :Locked, :Title, :DeptId, :Billman, :BillTime)"),
        {MakeParam(QStringLiteral("Id"), made.Id), MakeParam(QStringLiteral("YearX"), made.YearX),
         MakeParam(QStringLiteral("MonthX"), made.MonthX), MakeParam(QStringLiteral("Locked"), false),
         MakeParam(QStringLiteral("Title"), made.Title), MakeParam(QStringLiteral("DeptId"), Stored(made.DeptId)),
         MakeParam(QStringLiteral("Billman"), made.Billman),
         MakeParam(QStringLiteral("BillTime"), TimeValue(made.BillTime))});
    // Returning before Commit leaves the caller's record unchanged.
    if (written != 1)
        return false;
    transaction.Commit();
    record = made;
    return true;
}

bool TgzMonthSet::NewMonthFromEmployees(RGzMonth& record) {
    if (!CheckPeriod(record.YearX, record.MonthX))
        return false;
    RGzMonth made = record;
    TTransaction transaction;
    if (!NewMonth(made))
        return false;

    QHash<int, QString> tables;
    for (const auto& [id, table] : WageTables())
        tables.insert(id, table);

    // The department and everything below it, by its code as stored now.
    QString deptCode = made.DeptCode;
    // A record with only a DeptId gets its code looked up. With neither, every employee whose
    // JoutId is null is taken.
    if (deptCode.isEmpty() && !made.DeptId.isNull())
        deptCode = VarToText(Db().SelectValue(QStringLiteral("select Code from department where Id=:Id"),
                                              {MakeParam(QStringLiteral("Id"), made.DeptId)}));
    // The left join to gz_accountemp gives one row per account assignment. An employee without one
    // comes back with a null AccountId.
    QString sql = QStringLiteral(
        "select e.Id, ae.AccountId, ej.DutyDeptId, ej.DutyName, ej.EmployType, ej.Joindate, ej.Gangchi, "
        "ej.GangchiBZ, ej.Jineng, ej.JinengBZ from (((employee e left join gz_accountemp ae on ae.EmpId=e.Id)  "
        "left join empjoin ej on ej.EmpId=e.Id)  left join department d on d.Id=ej.DutyDeptId) where e.JoutId is null");
    TDBParameters params;
    if (!deptCode.isEmpty()) {
        sql += QStringLiteral(" and d.Code like :DeptCode");
        // This is a prefix match: code C takes C itself and every code that begins with C.
        params << MakeParam(QStringLiteral("DeptCode"), deptCode + u'%');
    }
    const TSqlRows employees = Db().Select(sql + QStringLiteral(" order by e.Id"), params);

    // Each table's key is drawn once, under its key lock, and counted up here.
    int nextMonthemp = Db().NewKey(QStringLiteral("gz_monthemp"));
    QHash<QString, int> nextWage;
    QList<QVariantList> monthemps;
    QHash<QString, QList<QVariantList>> wageRows;
    QStringList tableOrder;
    for (const QVariantList& e : employees.Rows) {
        // Employees without an account set, or whose set has no wage table in the list, get no
        // rows at all.
        if (e.value(1).isNull())
            continue;
        const auto table = tables.constFind(VarToInt(e.value(1)));
        if (table == tables.constEnd())
            continue;
        // Columns 2 to 9 of the employee row fill EmpDeptId through JinengBZ, in the order of the
        // insert's column list below.
        const int monthempId = nextMonthemp++;
        monthemps << QVariantList{monthempId,      made.Id,         e.value(0),         Stored(e.value(2)),
                                  Stored(e.value(3)), Stored(e.value(4)), Stored(e.value(5)), Stored(e.value(6)),
                                  Stored(e.value(7)), Stored(e.value(8)), Stored(e.value(9))};
        // A wage table's key is drawn the first time an employee of its set appears. tableOrder
        // keeps that order for the inserts.
        if (!nextWage.contains(*table)) {
            nextWage.insert(*table, Db().NewKey(*table));
            tableOrder << *table;
        }
        wageRows[*table] << QVariantList{nextWage[*table]++, monthempId};
    }
    // The gz_monthemp rows are inserted before the wage rows that point at them through
    // MonthempId.
    InsertRows(QStringLiteral("gz_monthemp"),
               {QStringLiteral("Id"), QStringLiteral("MonthId"), QStringLiteral("EmpId"), QStringLiteral("EmpDeptId"),
                QStringLiteral("EmpDuty"), QStringLiteral("EmployType"), QStringLiteral("Joindate"),
                QStringLiteral("Gangchi"), QStringLiteral("GangchiBZ"), QStringLiteral("Jineng"),
                QStringLiteral("JinengBZ")},
               monthemps);
    for (const QString& table : tableOrder)
        InsertRows(table, {QStringLiteral("Id"), QStringLiteral("MonthempId")}, wageRows[table]);
    transaction.Commit();
    // The caller gets the code actually used, including one looked up from DeptId.
    made.DeptCode = deptCode;
    record = made;
    return true;
}

bool TgzMonthSet::NewMonthWithCopy(RGzMonth& record, bool copy) {
    if (!CheckPeriod(record.YearX, record.MonthX))
        return false;
    RGzMonth made = record;
    TTransaction transaction;
    if (!NewMonthFromEmployees(made))
        return false;
    // Copies from the calendar month before the new sheet's period; a failed copy returns before
    // Commit.
    if (copy && !CopyFromMonth(PreviousPeriod(made), made))
        return false;
    transaction.Commit();
    record = made;
    return true;
}

// Stamps BillTime with the server time. Lock and check state are not tested, only that the row
// still exists.
bool TgzMonthSet::UpdateHeader(RGzMonth& record) {
    const QDateTime now = Db().ServerNow();
    const int changed = Db().ExecSQL(
        QStringLiteral("update gz_month set Title=:Title, DeptId=:DeptId, BillTime=:BillTime where Id=:Id"),
        {MakeParam(QStringLiteral("Title"), record.Title), MakeParam(QStringLiteral("DeptId"), Stored(record.DeptId)),
         MakeParam(QStringLiteral("BillTime"), now), MakeParam(QStringLiteral("Id"), record.Id)});
    if (changed != 1) {
        ShowInfo(Gone(record));
        return false;
    }
    record.BillTime = now;
    return true;
}

bool TgzMonthSet::IsLocked(const RGzMonth& record) {
    // Reads the stored state rather than record.Locked.
    return VarToBool(Db().SelectValue(QStringLiteral("select Locked from gz_month where Id=:Id"),
                                      {MakeParam(QStringLiteral("Id"), record.Id)}));
}

// Reloads the sheet to report what stopped the action: gone, checked (with the checker's login),
// locked, or not locked, tested in that order.
void TgzMonthSet::TellLoser(const RGzMonth& record, const QString& action) {
    RGzMonth now;
    if (!LoadMonth(record.Id, now)) {
        ShowInfo(Gone(record));
        return;
    }
    QString state;
    if (now.Checked())
        state = QStringLiteral("已经由%1审核").arg(now.Checkman);
    else if (now.Locked)
        state = QStringLiteral("已经锁定");
    else
        state = QStringLiteral("没有锁定");
    ShowInfo(QStringLiteral("%1%2(可能是其他工作站刚刚操作的), 不能%3.").arg(Period(now), state, action));
}

int TgzMonthSet::WriteLocked(TDatabase& db, int monthId, bool locked) {
    // Only an unchecked sheet in the other state changes: of two workstations acting at once the
    // second finds nothing to change.
    const QString sql =
        locked ? QStringLiteral("update gz_month set Locked=:Locked where Id=:Id and (Locked is null or "
                                "Locked=:Was) and CheckTime is null")
               : QStringLiteral("update gz_month set Locked=:Locked where Id=:Id and Locked=:Was and CheckTime is null");
    // Locking also takes a null Locked as unlocked, while unlocking needs Locked true. The result
    // is the affected count, which callers compare with 1.
    return db.ExecSQL(sql, {MakeParam(QStringLiteral("Locked"), locked), MakeParam(QStringLiteral("Id"), monthId),
                            MakeParam(QStringLiteral("Was"), !locked)});
}

// record.Locked changes only when exactly one row was updated. Otherwise TellLoser explains,
// naming the action as 锁定 or 解锁.
bool TgzMonthSet::SetLocked(RGzMonth& record, bool locked) {
    if (WriteLocked(Db(), record.Id, locked) != 1) {
        TellLoser(record, locked ? QStringLiteral("锁定") : QStringLiteral("解锁"));
        return false;
    }
    record.Locked = locked;
    return true;
}

bool TgzMonthSet::ToggleCheck(RGzMonth& record) {
    const QString login = LoginId();
    int changed = 0;
    QString newCheckman;
    QDateTime newCheckTime;
    // A checked record can be unchecked only by the login stored as its checker. That test uses
    // the record as loaded, and the update's Checkman=:Was also requires the stored checker to
    // still be this login.
    if (!record.Checkman.isEmpty()) {
        if (record.Checkman != login) {
            ShowInfo(QStringLiteral("您不是表格审核人,不能取消审核该表格"));
            return false;
        }
        // Checkman is written as an empty text with a NULL CheckTime. The check path below treats
        // a NULL or empty Checkman alike.
        changed = Db().ExecSQL(QStringLiteral("update gz_month set Checkman=:Checkman, CheckTime=:CheckTime where "
                                              "Id=:Id and Checkman=:Was"),
                               {MakeParam(QStringLiteral("Checkman"), QString()),
                                MakeParam(QStringLiteral("CheckTime"), QVariant()),
                                MakeParam(QStringLiteral("Id"), record.Id), MakeParam(QStringLiteral("Was"), login)});
    } else {
        newCheckman = login;
        newCheckTime = Db().ServerNow();
        // Only a locked sheet that nobody has checked.
        changed = Db().ExecSQL(QStringLiteral("update gz_month set Checkman=:Checkman, CheckTime=:CheckTime where "
                                              "Id=:Id and Locked=:Locked and (Checkman is null or Checkman='') and "
                                              "CheckTime is null"),
                               {MakeParam(QStringLiteral("Checkman"), newCheckman),
                                MakeParam(QStringLiteral("CheckTime"), newCheckTime),
                                MakeParam(QStringLiteral("Id"), record.Id), MakeParam(QStringLiteral("Locked"), true)});
    }
    // An empty newCheckman marks the uncheck path, so the message names the action that failed.
    if (changed != 1) {
        TellLoser(record, newCheckman.isEmpty() ? QStringLiteral("取消审核") : QStringLiteral("审核"));
        return false;
    }
    // After unchecking, the checker is empty and the time invalid, so Checked() turns false.
    record.Checkman = newCheckman;
    record.CheckTime = newCheckTime;
    return true;
}

// For each account set, copies every field listed in gz_accountfields from each employee's row in
// the source period into that employee's row on the target sheet. Employees present on only one
// side are left alone.
bool TgzMonthSet::CopyFromMonth(const RGzMonth& source, const RGzMonth& target) {
    TTransaction transaction;
    for (const auto& [accountId, table] : WageTables()) {
        QStringList sets;
        for (const QVariantList& row :
             Db().Select(QStringLiteral("select Id from gz_accountfields where AcountId=:AcountId order by FieldIndex"),
                         {MakeParam(QStringLiteral("AcountId"), accountId)})
                 .Rows)
            sets << QStringLiteral("f%1=s.f%1").arg(VarToInt(row.value(0)));
        if (sets.isEmpty())
            continue;

        // The row of the period before, by employee; a later sheet of that period wins.
        QHash<int, int> previous;
        // The target sheet itself is excluded, even when it belongs to the source period.
        const TSqlRows sourceRows = Db().Select(
            QStringLiteral("select me.EmpId, tb.Id from %1 tb, gz_monthemp me, gz_month m where tb.MonthempId=me.Id and "
                           "me.MonthId=m.Id and m.YearX=:YearX and m.MonthX=:MonthX and m.Id<>:TargetId order by "
                           "m.Id, tb.Id")
                .arg(table),
            {MakeParam(QStringLiteral("YearX"), source.YearX), MakeParam(QStringLiteral("MonthX"), source.MonthX),
             MakeParam(QStringLiteral("TargetId"), target.Id)});
        // Rows arrive by ascending sheet Id, then row Id, and each insert overwrites the last. If
        // employee 7 has rows on sheets 40 and 41 of the source period, the row of sheet 41 stays.
        for (const QVariantList& row : sourceRows.Rows)
            previous.insert(VarToInt(row.value(0)), VarToInt(row.value(1)));
        if (previous.isEmpty())
            continue;

        // Each row of the target sheet paired with its employee's row of the period before.
        QList<QPair<int, int>> pairs;
        const TSqlRows targetRows = Db().Select(
            QStringLiteral("select tb.Id, me.EmpId from %1 tb, gz_monthemp me where tb.MonthempId=me.Id and "
                           "me.MonthId=:MonthId order by tb.Id")
                .arg(table),
            {MakeParam(QStringLiteral("MonthId"), target.Id)});
        for (const QVariantList& row : targetRows.Rows) {
            const auto found = previous.constFind(VarToInt(row.value(1)));
            if (found != previous.constEnd())
                pairs << qMakePair(VarToInt(row.value(0)), *found);
        }

        // The values travel inside the database: one statement copies a batch of rows.
        const QString update = QStringLiteral("with c(TargetId, SourceId) as (values %1) update %2 set %3 from %2 s, c "
                                              "where c.TargetId=%2.Id and s.Id=c.SourceId");
        // CopyBatch pairs go into each statement. The casts make the values-list columns integer
        // so they join with the Id columns.
        for (qsizetype start = 0; start < pairs.size(); start += CopyBatch) {
            const qsizetype end = std::min<qsizetype>(pairs.size(), start + CopyBatch);
            QStringList tuples;
            TDBParameters params;
            for (qsizetype i = start; i < end; ++i) {
                tuples << QStringLiteral("(cast(:t_%1 as integer), cast(:s_%1 as integer))").arg(i - start);
                params << MakeParam(QStringLiteral("t_%1").arg(i - start), pairs[i].first)
                       << MakeParam(QStringLiteral("s_%1").arg(i - start), pairs[i].second);
            }
            // The affected count is not checked. Each target row, matched through c, takes the
            // listed fields from the source row aliased s.
            Db().ExecSQL(update.arg(tuples.join(u','), table, sets.join(QStringLiteral(", "))), params);
        }
    }
    // Every path that reaches this point returns true; there is no false path.
    transaction.Commit();
    return true;
}

// Opens no transaction of its own. Wage rows go first because they are found through gz_monthemp,
// then the employee rows, then the header.
void TgzMonthSet::RemoveMonth(int monthId) {
    const TDBParameters params{MakeParam(QStringLiteral("MonthId"), monthId)};
    for (const auto& [accountId, table] : WageTables())
        Db().ExecSQL(QStringLiteral("delete from %1 where MonthempId in (select Id from gz_monthemp where MonthId=:MonthId)")
                         .arg(table),
                     params);
    Db().ExecSQL(QStringLiteral("delete from gz_monthemp where MonthId=:MonthId"), params);
    Db().ExecSQL(QStringLiteral("delete from gz_month where Id=:MonthId"), params);
}

bool TgzMonthSet::DeleteMonth(const RGzMonth& record, bool ownTransaction) {
    std::optional<QString> refused;
    {
        TTransaction transaction;
        // Without ownTransaction no lock test is made here, and the sheet is removed whatever its
        // state.
        if (ownTransaction) {
            // Holds the sheet unlocked until the commit: a lock from another workstation waits for
            // the delete, and then finds no sheet.
            const int held = Db().ExecSQL(QStringLiteral("update gz_month set Locked=:Locked where Id=:Id and "
                                                         "(Locked is null or Locked=:Locked)"),
                                          {MakeParam(QStringLiteral("Locked"), false),
                                           MakeParam(QStringLiteral("Id"), record.Id)});
            // A held count other than one means the sheet is locked or gone, and reloading it
            // tells which for the message.
            if (held != 1) {
                RGzMonth now;
                refused = LoadMonth(record.Id, now)
                              ? QStringLiteral("对不起, %1年%2月工资数据已锁定.").arg(now.YearX).arg(now.MonthX)
                              : Gone(record);
            }
        }
        if (!refused) {
            RemoveMonth(record.Id);
            transaction.Commit();
        }
    }
    // The message is shown after the block, once the transaction object is gone.
    if (refused) {
        ShowInfo(*refused);
        return false;
    }
    return true;
}

bool TgzMonthSet::DeleteAllMonths() {
    // Collects the ids the operator may see first, then removes them all in one transaction
    // without testing lock or check state. It always returns true.
    TgzMonthSet visible;
    visible.OpenMonths(-1);
    QList<int> ids;
    for (visible.DataSet().First(); !visible.DataSet().Eof(); visible.DataSet().Next())
        ids << visible.IdFld->AsInteger();
    TTransaction transaction;
    for (int id : ids)
        RemoveMonth(id);
    transaction.Commit();
    return true;
}

#include "payroll/gzAccountSet.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "data/Errors.h"
#include "data/Transaction.h"
#include <QRegularExpression>

namespace {

bool HasRows(const QString& table) {
    const QString sql =
        QStringLiteral("select count(*) from %1").arg(TgzAccountSet::RequireWageTableName(table));
    return VarToInt(Db().SelectValue(sql)) > 0;
}

} // namespace

TgzAccountSet::TgzAccountSet(QObject* parent) : TSetOf<RgzAccount>(parent) {
    IdFld = AddField(TFieldType::Integer, QStringLiteral("Id"), QString(), false);
    AcountNameFld =
        AddField(TFieldType::Text, QStringLiteral("AcountName"), QStringLiteral("账套名称"), true, 50);
    AcountNotesFld =
        AddField(TFieldType::Memo, QStringLiteral("AcountNotes"), QStringLiteral("账套说明"), true);
    AcountableFld =
        AddField(TFieldType::Text, QStringLiteral("Acountable"), QStringLiteral("账套表名"), true, 50);
    ActiveFld = AddField(TFieldType::Boolean, QStringLiteral("Active"), QStringLiteral("有效性"), true);
    ArchitectFld =
        AddField(TFieldType::Text, QStringLiteral("Architect"), QStringLiteral("创建人"), true, 50);
    ArchitimeFld =
        AddField(TFieldType::DateTime, QStringLiteral("Architime"), QStringLiteral("创建时间"), true);
    DeclareTable(QStringLiteral("gz_account"), IdFld);
    Bind(IdFld, &RgzAccount::Id);
    Bind(AcountNameFld, &RgzAccount::AcountName);
    Bind(AcountNotesFld, &RgzAccount::AcountNotes);
    Bind(AcountableFld, &RgzAccount::Acountable);
    Bind(ActiveFld, &RgzAccount::Active);
    Bind(ArchitectFld, &RgzAccount::Architect);
    Bind(ArchitimeFld, &RgzAccount::Architime);
}

// Ordered by Id so the tree lists the sets in the order they were made on both engines.
int TgzAccountSet::Open() {
    return TSetOf<RgzAccount>::Open(QStringLiteral("select * from gz_account order by Id"));
}

QString TgzAccountSet::WageTableName(int accountId) {
    return QStringLiteral("gz_accoutable%1").arg(accountId);
}

bool TgzAccountSet::IsWageTableName(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^gz_accoutable[0-9]+$"));
    return re.match(name).hasMatch();
}

const QString& TgzAccountSet::RequireWageTableName(const QString& name) {
    if (!IsWageTableName(name))
        throw EAppError(QStringLiteral("\"%1\" 不是账套表名,不能对它进行操作.").arg(name));
    return name;
}

QString TgzAccountSet::DeleteRefusal(const QString& accountName) {
    return QStringLiteral("\r\n系统不允许删除\"%1\", 因为此账套存在工资数据, 除非先删除工资数据.")
        .arg(accountName);
}

void TgzAccountSet::CreateWageTable(const QString& table) {
    const QString& name = RequireWageTableName(table);
    Db().Execute(QStringLiteral("create table %1(  Id int PRIMARY KEY,  MonthempId int CONSTRAINT "
                                "%1_MonthempId_constraint1 REFERENCES gz_monthemp)")
                     .arg(name));
    // Deleting a sheet finds its rows by MonthempId, and so does the check of the reference.
    Db().Execute(QStringLiteral("create index ix_%1_MonthempId on %1(MonthempId)").arg(name));
}

void TgzAccountSet::BeforeInsert(RgzAccount& record) {
    record.Acountable = WageTableName(record.Id);
    CreateWageTable(record.Acountable);
}

int TgzAccountSet::Write(RgzAccount& record) {
    if (record.Id <= 0)
        return TSetOf::Write(record);
    const int changed = Db().ExecSQL(UpdateSql({AcountableFld}), Params(record, {AcountableFld}));
    if (changed == 1)
        record.Acountable =
            VarToText(Db().SelectValue(QStringLiteral("select Acountable from gz_account where Id=:Id"),
                                       {MakeParam(QStringLiteral("Id"), record.Id)}));
    return changed;
}

QString TgzAccountSet::NotWritten(const RgzAccount& record) const {
    if (record.Id <= 0)
        return QStringLiteral("对不起, 账套\"%1\"没有保存.").arg(record.AcountName);
    return QStringLiteral("对不起, 没有保存: 账套\"%1\"已经不存在(可能已被其他工作站删除).")
        .arg(record.AcountName);
}

bool TgzAccountSet::HasNoWageData(const RgzAccount& record) {
    return !HasRows(record.Acountable);
}

bool TgzAccountSet::DeleteAccount(const RgzAccount& record) {
    const TDBParameters params{MakeParam(QStringLiteral("AcountId"), record.Id)};
    TTransaction transaction;
    // The table name comes from the row as stored, not from the caller's copy.
    const TSqlRows rows =
        Db().Select(QStringLiteral("select Acountable from gz_account where Id=:AcountId"), params);
    if (rows.Count() != 1)
        throw EAppError(
            QStringLiteral("账套\"%1\"已经不存在(可能已被其他工作站删除).").arg(record.AcountName));
    const QString table = VarToText(rows.Value(0, 0));
    // A sheet made at this moment on another workstation writes its rows into the table: the lock
    // makes the count wait for that sheet, or the sheet wait for the drop (and then fail), so no
    // row is lost. The drop's own lock is taken at once, so neither waits for the other twice.
    if (Db().IsServer())
        Db().Execute(QStringLiteral("lock table %1 in access exclusive mode").arg(RequireWageTableName(table)));
    if (HasRows(table))
        throw EAppError(DeleteRefusal(record.AcountName));
    Db().ExecSQL(QStringLiteral("update gz_accountemp set AccountId=null where AccountId=:AcountId"), params);
    Db().Execute(QStringLiteral("drop table %1").arg(table));
    Db().ExecSQL(QStringLiteral("delete from gz_accountfields where AcountId=:AcountId"), params);
    Db().ExecSQL(QStringLiteral("delete from gz_account where Id=:AcountId"), params);
    transaction.AfterCommit(this, [this, id = record.Id] {
        if (DataSet().Active() && DataSet().Locate(IdFld->FieldName(), id))
            DataSet().Delete();
    });
    transaction.Commit();
    return true;
}

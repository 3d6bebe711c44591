/*
 * Keeps the wage items of one account set and their columns in the set's wage table. Accept checks
 * the label, the decimal count and the formula. Write then either inserts or updates the item, and
 * each path first takes a row lock on the set's gz_account row. Mirror copies a total flag that
 * the database cleared onto the other rows of the list. MoveItem swaps an item's FieldIndex with
 * its neighbour's. TryFormula and BrokenFormulas compile formulas against the items that come
 * earlier in calculation order.
 */
#include "payroll/gzAccountfieldsSet.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "data/Errors.h"
#include "data/Prompts.h"
#include "data/Transaction.h"
#include "payroll/gzAccountSet.h"
#include "payroll/gzFormulaCheck.h"
#include "payroll/gzFormulaError.h"

namespace {

// DeclareTable uses this as the set's table, and InsertItem uses it as the key name for NewKey.
const QString kFieldsTable = QStringLiteral("gz_accountfields");


// The item's own values, the ones an update may change (the set and the type are fixed at creation:
// the column already exists with that type; the place belongs to the moves).
TDBParameters ValueParams(const RgzAccountfield& r) {
    // AcountId, FieldType and FieldIndex are left out here; InsertItem appends them for the
    // insert.
    return {MakeParam(QStringLiteral("FieldLabel"), r.FieldLabel),
            MakeParam(QStringLiteral("FieldFormula"), r.FieldFormula),
            MakeParam(QStringLiteral("FieldNote"), r.FieldNote),
            MakeParam(QStringLiteral("IsTotal"), r.IsTotal),
            MakeParam(QStringLiteral("Xiaoshu"), r.Xiaoshu),
            MakeParam(QStringLiteral("Id"), r.Id)};
}

// Item Id 17 gives "f17". This name is both the record's FieldName and the column that InsertItem
// adds to the wage table.
QString ColumnName(int itemId) {
    return QStringLiteral("f%1").arg(itemId);
}

} // namespace

TgzAccountfieldsSet::TgzAccountfieldsSet(QObject* parent) : TSetOf<RgzAccountfield>(parent) {
    IdFld = AddField(TFieldType::Integer, QStringLiteral("Id"), QString(), false);
    AcountIdFld = AddField(TFieldType::Integer, QStringLiteral("AcountId"), QString(), false);
    // No column of gz_accountfields holds this value; OpenItems fills it from the set's Acountable
    // through the join.
    TableNameFld = AddField(TFieldType::Text, QStringLiteral("TableName"), QStringLiteral("表名"), false, 50);
    FieldTypeFld =
        AddField(TFieldType::Integer, QStringLiteral("FieldType"), QStringLiteral("字段类型"), false);
    FieldLabelFld =
        AddField(TFieldType::Text, QStringLiteral("FieldLabel"), QStringLiteral("项目名称"), true, 50);
    FieldIndexFld =
        AddField(TFieldType::Integer, QStringLiteral("FieldIndex"), QStringLiteral("计算顺序"), true);
    FieldFormulaFld =
        AddField(TFieldType::Memo, QStringLiteral("FieldFormula"), QStringLiteral("计算公式"), true);
    FieldNoteFld = AddField(TFieldType::Memo, QStringLiteral("FieldNote"), QStringLiteral("备注"), true);
    // The flag is shown as "是" or nothing: the stored Boolean stays hidden behind a computed text.
    IsTotalFld = AddField(TFieldType::Boolean, QStringLiteral("IsTotal"), QStringLiteral("合计项目"), false);
    IsTotalTextFld =
        AddField(TFieldType::Text, QStringLiteral("IsTotalText"), QStringLiteral("合计项目"), true, 4);
    // The calculated text is filled in by the OnCalcFields handler set at the end of the
    // constructor.
    IsTotalTextFld->SetCalculated(true);
    XiaoshuFld = AddField(TFieldType::Integer, QStringLiteral("Xiaoshu"), QStringLiteral("小数位"), true);
    DeclareTable(kFieldsTable, IdFld);
    Bind(IdFld, &RgzAccountfield::Id);
    Bind(AcountIdFld, &RgzAccountfield::AcountId);
    Bind(TableNameFld, &RgzAccountfield::TableName);
    Bind(FieldTypeFld, &RgzAccountfield::FieldType);
    Bind(FieldLabelFld, &RgzAccountfield::FieldLabel);
    Bind(FieldIndexFld, &RgzAccountfield::FieldIndex);
    Bind(FieldFormulaFld, &RgzAccountfield::FieldFormula);
    Bind(FieldNoteFld, &RgzAccountfield::FieldNote);
    Bind(IsTotalFld, &RgzAccountfield::IsTotal);
    Bind(XiaoshuFld, &RgzAccountfield::Xiaoshu);
    DataSet().SetOnCalcFields([this](TDataSet&) {
        // A false flag gives Null rather than an empty string, so the column shows nothing.
        IsTotalTextFld->SetValue(IsTotalFld->AsBoolean() ? QVariant(QStringLiteral("是")) : QVariant());
    });
}

int TgzAccountfieldsSet::OpenItems(int accountId) {
    // Sorting by Id after FieldIndex keeps rows that share a place in a fixed order. An Id that
    // belongs to no set opens no rows.
    return Open(QStringLiteral("select f.*, a.Acountable as TableName from gz_accountfields f, gz_account a "
                               "where f.AcountId=a.Id and f.AcountId=:AcountId order by f.FieldIndex, f.Id"),
                {MakeParam(QStringLiteral("AcountId"), accountId)});
}

// The column name is no column of its own: it follows from the Id.
RgzAccountfield TgzAccountfieldsSet::GetRecord() const {
    RgzAccountfield r = TSetOf::GetRecord();
    r.FieldName = ColumnName(r.Id);
    return r;
}

// The connection type picks the SQL spelling: type 0 is "double precision" on a server and "float"
// otherwise. Any type other than 0 or 1 throws here, so AddColumn fails before it executes any
// DDL.
QString TgzAccountfieldsSet::ColumnType(int fieldType) {
    const bool server = Db().IsServer();
    if (fieldType == 0)
        return server ? QStringLiteral("double precision") : QStringLiteral("float");
    if (fieldType == 1)
        return server ? QStringLiteral("varchar(50)") : QStringLiteral("nvarchar(50)");
    throw EAppError(QStringLiteral("项目类型只能是数字型或字符型."));
}

void TgzAccountfieldsSet::AddColumn(const QString& table, const QString& column, int fieldType) {
    // Each placeholder is exactly 12 characters long, which is the length that every replace call
    // removes. The table name is passed through RequireWageTableName before it goes into the
    // statement.
    QString sql = QStringLiteral("ALTER TABLE %s_tablename ADD %s_fieldname %s_fieldtype null");
    sql.replace(sql.indexOf(QStringLiteral("%s_tablename")), 12, TgzAccountSet::RequireWageTableName(table));
    sql.replace(sql.indexOf(QStringLiteral("%s_fieldname")), 12, column);
    sql.replace(sql.indexOf(QStringLiteral("%s_fieldtype")), 12, ColumnType(fieldType));
    Db().Execute(sql);
}

// Every item of the set is cleared, including the one being written. That item's own write sets
// its flag again afterwards.
void TgzAccountfieldsSet::ClearTotalFlags(int accountId) {
    Db().ExecSQL(
        QStringLiteral("update gz_accountfields set IsTotal=:IsTotal where AcountId=:AccountId"),
        {MakeParam(QStringLiteral("IsTotal"), false), MakeParam(QStringLiteral("AccountId"), accountId)});
}

// The length check counts the untrimmed label against the field size. A blank formula is accepted
// without a trial. A refused formula returns false after telling the user, while the other
// refusals throw.
bool TgzAccountfieldsSet::Accept(const RgzAccountfield& record) {
    if (record.FieldLabel.trimmed().isEmpty())
        throw EAppError(QStringLiteral("项目名称必须填写"));
    if (record.FieldLabel.size() > FieldLabelFld->Size())
        throw EAppError(QStringLiteral("项目名称最多只能有 %1 个字符.").arg(FieldLabelFld->Size()));
    const QString labelRefusal = TgzFormulaCheck::LabelRefusal(record.FieldLabel);
    if (!labelRefusal.isEmpty())
        throw EAppError(labelRefusal);
    if (record.Xiaoshu < 0 || record.Xiaoshu > 12)
        throw EAppError(QStringLiteral("小数位只能是 0 到 12."));
    if (record.FieldFormula.trimmed().isEmpty())
        return true;
    const RgzFormulaTrial trial = TryFormula(record);
    if (trial.Refused)
        ShowInfo(trial.Message);
    return !trial.Refused;
}

// An item that is gone must not leave the other items without their total flag: the write then
// changes no row and the transaction rolls back.
int TgzAccountfieldsSet::Write(RgzAccountfield& record) {
    // A positive Id means the item is stored, so it is updated. Otherwise it is inserted.
    // FieldName is set after the call because an insert assigns the Id.
    const int changed = record.Id > 0 ? UpdateItem(record) : InsertItem(record);
    record.FieldName = ColumnName(record.Id);
    return changed;
}

// The dialog's copy of the place may be stale (a move since it was read): it is never written back.
int TgzAccountfieldsSet::UpdateItem(RgzAccountfield& record) {
    // When the set is gone, 0 rows are reported, and the caller shows NotWritten.
    if (!LockAccount(Db(), record.AcountId))
        return 0;
    // The flags are cleared before the update so that the update can set this item's flag again.
    if (record.IsTotal)
        ClearTotalFlags(record.AcountId);
    const int changed = Db().ExecSQL(
        QStringLiteral("update gz_accountfields set FieldLabel=:FieldLabel, FieldFormula=:FieldFormula, "
                       "FieldNote=:FieldNote, IsTotal=:IsTotal, Xiaoshu=:Xiaoshu  where Id=:Id"),
        ValueParams(record));
    // The record takes whatever place the item now holds, which a move from another workstation
    // may have changed since the dialog read it.
    if (changed == 1)
        record.FieldIndex =
            VarToInt(Db().SelectValue(QStringLiteral("select FieldIndex from gz_accountfields where Id=:Id"),
                                      {MakeParam(QStringLiteral("Id"), record.Id)}));
    return changed;
}

int TgzAccountfieldsSet::InsertItem(RgzAccountfield& record) {
    // The Id is taken first because the column name is derived from it.
    record.Id = Db().NewKey(kFieldsTable);
    const TDBParameters account{MakeParam(QStringLiteral("AcountId"), record.AcountId)};
    // The column goes into the table the set owns as stored, whatever name the record carries; the
    // set's row is held, so no move puts an item on the place this one takes.
    const TSqlRows owner =
        Db().Select(QStringLiteral("select Acountable from gz_account where Id=:AcountId") +
                        Db().Dialect().RowLockClause(),
                    account);
    if (owner.Count() != 1)
        throw EAppError(QStringLiteral("项目所属的账套已经不存在(可能已被其他工作站删除)."));
    record.TableName = VarToText(owner.Scalar());
    // The new item goes after the highest existing place, and gaps are kept. For example, places
    // 1, 2 and 5 give the new item place 6.
    record.FieldIndex =
        VarToInt(Db().SelectValue(
            QStringLiteral("select max(FieldIndex) from gz_accountfields where AcountId=:AcountId"),
            account)) +
        1;
    // The column is added before the row is inserted, while the set's row is still locked by the
    // select above.
    AddColumn(record.TableName, ColumnName(record.Id), record.FieldType);
    if (record.IsTotal)
        ClearTotalFlags(record.AcountId);
    TDBParameters params = ValueParams(record);
    // account.first() is the AcountId parameter, so the insert binds the same value that was used
    // for the locking select.
    params << account.first() << MakeParam(QStringLiteral("FieldType"), record.FieldType)
           << MakeParam(QStringLiteral("FieldIndex"), record.FieldIndex);
    return Db().ExecSQL(
        QStringLiteral("insert into gz_accountfields(AcountId, FieldType, FieldLabel, FieldIndex, "
                       "FieldFormula, FieldNote, IsTotal, Xiaoshu, Id)values(:AcountId,:FieldType,"
                       ":FieldLabel,:FieldIndex,:FieldFormula,:FieldNote,:IsTotal,:Xiaoshu,:Id)"),
        params);
}

QString TgzAccountfieldsSet::NotWritten(const RgzAccountfield& record) const {
    // An Id of 0 or less means the insert never stored the item. A positive Id means the update
    // found no row.
    if (record.Id <= 0)
        return QStringLiteral("对不起, 项目\"%1\"没有保存.").arg(record.FieldLabel);
    return QStringLiteral("对不起, 没有保存: 项目\"%1\"已经不存在(可能已被其他工作站删除).")
        .arg(record.FieldLabel);
}

bool TgzAccountfieldsSet::LockAccount(TDatabase& db, int accountId) {
    // The row-lock clause holds the set's row. An empty result means the set no longer exists.
    return !db.Select(QStringLiteral("select Id from gz_account where Id=:AcountId") +
                          db.Dialect().RowLockClause(),
                      {MakeParam(QStringLiteral("AcountId"), accountId)})
                .IsEmpty();
}

RgzFormulaTrial TgzAccountfieldsSet::TryFormula(const RgzAccountfield& record) {
    const TSqlRows items = Db().Select(QStringLiteral("select Id, FieldLabel, FieldType from gz_accountfields "
                                                      "where AcountId=:AcountId order by FieldIndex, Id"),
                                       {MakeParam(QStringLiteral("AcountId"), record.AcountId)});
    // The items before the record are the ones that can be compiled against, each with a flag
    // marking text items. The record's own label and every label after it go into later.
    QList<RgzFormulaItem> earlier;
    QStringList later;
    // A new item comes after every existing one.
    bool reached = false;
    for (qsizetype i = 0; i < items.Count(); ++i) {
        const int id = VarToInt(items.Value(i, 0));
        // The record's label comes from the record itself, which may be a rename. For example,
        // with stored items A, B and C and B being edited, earlier holds A and later holds the new
        // label for B followed by C.
        const QString label = id == record.Id ? record.FieldLabel : VarToText(items.Value(i, 1));
        if (id == record.Id)
            reached = true;
        if (reached)
            later << label;
        else
            earlier << RgzFormulaItem{label, VarToInt(items.Value(i, 2)) == 1};
    }
    // A new item is not in the rows yet, so its label is appended after all existing items.
    if (record.Id <= 0)
        later << record.FieldLabel;
    return TgzFormulaCheck::Try(record.FieldFormula, earlier, later, record.FieldType == 1, record.Xiaoshu);
}

QStringList TgzAccountfieldsSet::BrokenFormulas() {
    const TSqlRows rows = Db().Select(
        QStringLiteral("select a.AcountName, f.AcountId, f.FieldLabel, f.FieldType, f.FieldFormula from gz_accountfields f, "
                       "gz_account a where f.AcountId=a.Id order by f.AcountId, f.FieldIndex, f.Id"));
    QStringList broken;
    QList<RgzFormulaItem> earlier;
    // Starting at -1 makes the first row reset the list. Each time the set changes, the earlier
    // items start again from empty.
    int account = -1;
    for (qsizetype i = 0; i < rows.Count(); ++i) {
        if (VarToInt(rows.Value(i, 1)) != account) {
            account = VarToInt(rows.Value(i, 1));
            earlier.clear();
        }
        const QString label = VarToText(rows.Value(i, 2));
        const QString formula = VarToText(rows.Value(i, 4)).trimmed();
        if (!formula.isEmpty()) {
            try {
                // Only EgzFormulaError is caught. Any other exception leaves the whole scan.
                TgzFormula::Compile(formula, earlier);
            } catch (const EgzFormulaError& e) {
                broken << QStringLiteral("%1 / %2: %3").arg(VarToText(rows.Value(i, 0)), label, e.Reason());
            }
        }
        // Every item, including one with no formula or a broken one, becomes visible to the
        // formulas that follow it.
        earlier << RgzFormulaItem{label, VarToInt(rows.Value(i, 3)) == 1};
    }
    return broken;
}

void TgzAccountfieldsSet::Mirror(const RgzAccountfield& record) {
    TSetOf::Mirror(record);
    // Only a total item changes the other rows.
    if (record.IsTotal)
        MirrorTotal(record);
}

// The other items of the set lost the flag in the database; the list shows it the same way.
void TgzAccountfieldsSet::MirrorTotal(const RgzAccountfield& total) {
    TDataSet& ds = DataSet();
    // The walk goes over the whole dataset. It restores the position and re-enables the controls
    // whether it ends normally or by an exception.
    const auto bookmark = ds.Bookmark();
    ds.DisableControls();
    try {
        for (ds.First(); !ds.Eof(); ds.Next())
            if (IdFld->AsInteger() != total.Id && AcountIdFld->AsInteger() == total.AcountId &&
                IsTotalFld->AsBoolean()) {
                ds.Edit();
                IsTotalFld->SetValue(false);
                ds.Post();
            }
    } catch (...) {
        // Cancelling an edit left open by a failed Post comes before the bookmark jump, and then
        // the exception is rethrown.
        CancelIfEditing();
        ds.GotoBookmark(bookmark);
        ds.EnableControls();
        throw;
    }
    ds.GotoBookmark(bookmark);
    ds.EnableControls();
}

bool TgzAccountfieldsSet::MoveUp(const RgzAccountfield& item) {
    // -1 swaps with the item one place before, and 1 with the item one place after.
    return MoveItem(Db(), item.Id, -1);
}
bool TgzAccountfieldsSet::MoveDown(const RgzAccountfield& item) {
    return MoveItem(Db(), item.Id, 1);
}

// The neighbour takes the item's place and the item the neighbour's, both or neither: a failure
// between the two updates would leave two items on one place. The place is read only once the
// set is held, so a move that finished meanwhile is seen.
bool TgzAccountfieldsSet::MoveItem(TDatabase& db, int itemId, int step) {
    const TDBParameters item{MakeParam(QStringLiteral("Id"), itemId)};
    // Each return before Commit leaves the transaction uncommitted.
    TTransaction transaction(db);
    const TSqlRows owner =
        db.Select(QStringLiteral("select AcountId from gz_accountfields where Id=:Id"), item);
    if (owner.Count() != 1 || !LockAccount(db, VarToInt(owner.Scalar())))
        return false;
    const TSqlRows rows =
        db.Select(QStringLiteral("select FieldIndex, AcountId from gz_accountfields where Id=:Id"), item);
    if (rows.Count() != 1)
        return false;
    // For example, an item at place 4 with step -1: the item at place 3 is set to 4, and then this
    // item is set to 3.
    const int index = VarToInt(rows.Value(0, 0));
    db.ExecSQL(QStringLiteral("update gz_accountfields set FieldIndex=:FieldIndex where "
                              "FieldIndex=:Neighbour and AcountId=:AcountId"),
               {MakeParam(QStringLiteral("FieldIndex"), index),
                MakeParam(QStringLiteral("Neighbour"), index + step),
                MakeParam(QStringLiteral("AcountId"), rows.Value(0, 1))});
    // The item must change exactly one row. Otherwise false is returned without committing.
    if (db.ExecSQL(QStringLiteral("update gz_accountfields set FieldIndex=:FieldIndex where Id=:Id"),
                   {MakeParam(QStringLiteral("FieldIndex"), index + step),
                    MakeParam(QStringLiteral("Id"), itemId)}) != 1)
        return false;
    transaction.Commit();
    return true;
}

/*
 * Loads one wage sheet and writes it back. Each row is a row of the account's wage table, joined
 * to the employee's monthly record, the employee, the job record and the department. The
 * constructor builds the fixed fields and one or two fields per wage item, then compiles the
 * formulas in item order. LoadSheet opens the query, and CalcRow recomputes every row as the
 * dataset calculates fields. FLoaded keeps, per row id, the typed values as read, so that
 * SaveSheet can find rows another workstation changed since. Each write first calls
 * RequireOpenSheet inside a TTransaction and touches the in-memory rows only from AfterCommit,
 * after the commit.
 */
#include "payroll/gzAccountableSet.h"
#include "config/EmployeeLabels.h"
#include "config/Options.h"
#include "data/DataSet.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "data/Errors.h"
#include "data/ExcelTable.h"
#include "data/Prompts.h"
#include "data/Transaction.h"
#include "data/WhereBuilder.h"
#include "payroll/gzAccountSet.h"
#include "payroll/gzAccountfieldsSet.h"
#include "payroll/gzFormulaError.h"
#include "payroll/gzSheetWriter.h"
#include "personnel/Employee.h"
#include <QDate>
#include <QElapsedTimer>
#include <algorithm>
#include <cmath>

// One wage item of the account: its record, the fields it occupies, and its compiled formula or
// compile error. For a formula item, Stored holds what the table holds and Shown the computed
// value; without a formula both point to the same field. FailedOn looks for ",id," in the
// comma-wrapped list that CalcItems writes, so in ",12,3," item 3 is found but item 1 is not.
struct TgzAccountableSet::TItem {
    RgzAccountfield Field;
    TField* Stored = nullptr; // fN
    TField* Shown = nullptr;  // fNc for a formula item, else fN
    TgzFormula Formula;
    QString CompileError;
    bool Computed = false; // the item has a formula
    bool HasFormula() const { return Computed; }
    bool IsText() const { return Field.FieldType == 1; }
    bool FailedOn(const QString& failedItems) const {
        return failedItems.contains(QStringLiteral(",%1,").arg(Field.Id));
    }
};

namespace {

// The size of every text item's field, the longest text a text formula may give, and the longest
// text an Excel import keeps.
constexpr int kTextItemSize = 50;

// Saving and importing see every row, whatever the grid's quick filter shows.
class TAllRows {
public:
    // Turns the dataset's filter off for the lifetime of the object, and back on afterwards only
    // if it was on. Copying is deleted so that the filter is restored exactly once.
    explicit TAllRows(TDataSet& data) : FData(data), FWas(data.Filtered()) {
        if (FWas)
            FData.SetFiltered(false);
    }
    ~TAllRows() {
        if (FWas)
            FData.SetFiltered(true);
    }
    TAllRows(const TAllRows&) = delete;
    TAllRows& operator=(const TAllRows&) = delete;

private:
    TDataSet& FData;
    bool FWas;
};

// A null number cell becomes a Decimal built from a default TgzScaled rather than a null value, so
// formulas always get a number to work with.
TgzFormulaValue NumberValue(const QVariant& value) {
    if (value.isNull())
        return TgzFormulaValue::Decimal(TgzScaled());
    return TgzFormulaValue::FromDouble(value.toDouble());
}

// The result at the item's decimals, and the double a number column stores of it.
TgzFormulaValue ItemNumber(const TgzFormulaValue& result, int places, double& nearest) {
    // Tries three ways in turn: rounding an already scaled result directly, then rounding the
    // exact decimal into a scaled value, then the general decimal rounding. Each way also fills
    // nearest with the double to store.
    if (const std::optional<TgzScaled> scaled = result.AsScaled())
        if (const std::optional<TgzScaled> rounded = scaled->RoundToDouble(places, nearest))
            return TgzFormulaValue::Decimal(*rounded);
    const TgzDecimal exact = result.AsDecimal();
    if (const std::optional<TgzScaled> rounded = TgzScaled::RoundDecimal(exact, places, nearest))
        return TgzFormulaValue::Decimal(*rounded);
    return TgzFormulaValue::Decimal(gzDecimal::RoundToDouble(exact, places, nearest));
}

// A null text cell becomes empty text.
TgzFormulaValue TextValue(const QVariant& value) {
    return TgzFormulaValue::Text(value.isNull() ? QString() : value.toString());
}

// Workbook rows between two progress reports.
constexpr int kProgressStep = 100;

// Year and month as they appear in the messages of RequireOpenSheet.
QString MonthText(const RGzMonth& month) { return QStringLiteral("%1年%2月").arg(month.YearX).arg(month.MonthX); }

} // namespace

// FTable is the account's wage table name. The EditBegun handler snapshots the typed values on a
// row's first edit only, so a second edit of the same row keeps the values as read, which
// RequireUnchangedRows compares against.
TgzAccountableSet::TgzAccountableSet(const RgzAccount& account, QObject* parent)
    : TQuerySet(parent), FAccount(account), FTable(TgzAccountSet::RequireWageTableName(account.Acountable)) {
    // CreateFields runs before CompileFormulas, because compiling walks the FItems that
    // CreateItemFields fills.
    CreateFields();
    CompileFormulas();
    DataSet().SetOnCalcFields([this](TDataSet&) { CalcRow(); });
    // A row keeps its values as read until it is edited: only then is there something to remember
    // for the comparison of the next save.
    connect(&DataSet(), &TDataSet::EditBegun, this, [this] {
        const int id = IdFld->AsInteger();
        if (!FLoaded.contains(id))
            FLoaded.insert(id, TypedValues());
    });
}

TgzAccountableSet::~TgzAccountableSet() = default;

// Creates the fixed employee columns, then the item fields, then MonthPayment and FailedItems.
// FReadOnly is a comma-terminated list of field names, searched as name plus comma by
// IsReadOnlyField.
void TgzAccountableSet::CreateFields() {
    using T = TFieldType;
    const TEmployeeLabels& labels = EmployeeLabels();
    IdFld = AddField(T::Integer, QStringLiteral("Id"), QString(), true);
    YearXFld = AddField(T::Integer, QStringLiteral("YearX"), QStringLiteral("年"), true);
    MonthXFld = AddField(T::Integer, QStringLiteral("MonthX"), QStringLiteral("月"), true);
    MonthempIdFld = AddField(T::Integer, QStringLiteral("MonthempId"), QString(), false);
    EmpIdFld = AddField(T::Integer, QStringLiteral("EmpId"), QString(), false);
    EmpNameFld = AddField(T::Text, QStringLiteral("EmpName"), QStringLiteral("姓名"), true, 50);
    EmpCodeFld = AddField(T::Text, QStringLiteral("EmpCode"), labels.CodeCaption(), true, 50);
    EmpDeptIdFld = AddField(T::Integer, QStringLiteral("EmpDeptId"), QString(), false);
    EmpDeptNameFld = AddField(T::Text, QStringLiteral("EmpDeptName"), QStringLiteral("部门"), true, 50);
    EmpDutyFld = AddField(T::Text, QStringLiteral("EmpDuty"), labels.PostCaption(), true, 50);
    EmployTypeFld = AddField(T::Text, QStringLiteral("EmployType"), labels.EmploymentCaption(), true, 50);
    JoindateFld = AddField(T::DateTime, QStringLiteral("Joindate"), QStringLiteral("入职日期"), true);
    AgeOfWorkFld = AddField(T::Integer, QStringLiteral("AgeOfWork"), QStringLiteral("工龄"), true);
    // Calculated, not read: CalcRow sets it for each row.
    AgeOfWorkFld->SetCalculated(true);
    GangchiFld = AddField(T::Text, QStringLiteral("Gangchi"), QStringLiteral("岗次"), true, 50);
    GangchiBZFld = AddField(T::Float, QStringLiteral("GangchiBZ"), QStringLiteral("岗次标准"), true);
    JinengFld = AddField(T::Text, QStringLiteral("Jineng"), QStringLiteral("技能"), true, 50);
    JinengBZFld = AddField(T::Float, QStringLiteral("JinengBZ"), QStringLiteral("技能标准"), true);
    JijianFld = AddField(T::Float, QStringLiteral("Jijian"), QStringLiteral("计件工资"), true);
    BankIdFld = AddField(T::Text, QStringLiteral("BankId"), QStringLiteral("工资帐号"), true, 50);
    YiBaoIdFld = AddField(T::Text, QStringLiteral("YiBaoId"), QStringLiteral("医保帐号"), true, 50);
    YangBaoIdFld = AddField(T::Text, QStringLiteral("YangBaoId"), QStringLiteral("养保帐号"), true, 50);
    // The account numbers come from the employee's file: the sheet has nowhere to write them.
    for (const TField* f : {IdFld, YearXFld, MonthXFld, MonthempIdFld, EmpIdFld, EmpNameFld, EmpCodeFld,
                            EmpDeptIdFld, EmpDeptNameFld, EmpDutyFld, EmployTypeFld, JoindateFld, AgeOfWorkFld,
                            GangchiFld, GangchiBZFld, JinengFld, JinengBZFld, JijianFld, BankIdFld, YiBaoIdFld,
                            YangBaoIdFld})
        FReadOnly += f->FieldName() + u',';
    // The item fields go here, after the employee columns and before MonthPayment in field order.
    CreateItemFields();
    MonthPaymentFld = AddField(T::Float, QStringLiteral("MonthPayment"), QStringLiteral("实发"), true);
    // Holds the ids of the items whose formula failed on this row, wrapped in commas. CalcItems
    // sets it, and FailedRowCount and SaveSheet read it.
    FailedItemsFld = AddField(T::Text, QStringLiteral("FailedItems"), QStringLiteral("公式出错的项目"), false);
    FailedItemsFld->SetCalculated(true);
    FReadOnly += FailedItemsFld->FieldName() + u',';
}

// Makes one TItem per account item, in the order OpenItems returns them. An item with formula id 7
// gets a stored field "f7" (its label suffixed with 物理) and a calculated, read-only shown field
// "f7c". Without a formula the item gets only "f7". Text items have size kTextItemSize; numbers
// pass -1.
void TgzAccountableSet::CreateItemFields() {
    TgzAccountfieldsSet items;
    items.OpenItems(FAccount.Id);
    TDataSet& data = items.DataSet();
    FItems.reserve(data.RecordCount());
    for (data.First(); !data.Eof(); data.Next()) {
        TItem item;
        item.Field = items.GetRecord();
        // A formula made only of blanks counts as none.
        item.Computed = !item.Field.FieldFormula.trimmed().isEmpty();
        const QString name = QStringLiteral("f%1").arg(item.Field.Id);
        const TFieldType type = item.IsText() ? TFieldType::Text : TFieldType::Float;
        const int size = item.IsText() ? kTextItemSize : -1;
        if (item.HasFormula()) {
            item.Stored = AddField(type, name, item.Field.FieldLabel + QStringLiteral("物理"), false, size);
            item.Shown = AddField(type, name + u'c', item.Field.FieldLabel, true, size);
            item.Shown->SetCalculated(true);
            FReadOnly += item.Shown->FieldName() + u',';
        } else {
            item.Stored = AddField(type, name, item.Field.FieldLabel, true, size);
            item.Shown = item.Stored;
        }
        FItems.push_back(std::move(item));
    }
}

// Compiles each formula against the items before it only. The list grows after each item, so a
// formula sees earlier items but neither itself nor later ones. A compile error is kept, not
// thrown, and ComputeItem returns it as the failure on every row.
void TgzAccountableSet::CompileFormulas() {
    QList<RgzFormulaItem> earlier;
    for (TItem& item : FItems) {
        if (item.HasFormula()) {
            try {
                item.Formula = TgzFormula::Compile(item.Field.FieldFormula, earlier);
            } catch (const EgzFormulaError& e) {
                item.CompileError = e.Reason();
            }
        }
        // Added even when the item has no formula or failed to compile. The list then keeps one
        // entry per item in FItems order, the order in which CalcItems fills FRow.Items.
        earlier << RgzFormulaItem{item.Field.FieldLabel, item.IsText()};
    }
}

bool TgzAccountableSet::IsReadOnlyField(const QString& fieldName) const {
    return FReadOnly.contains(fieldName + u',');
}

bool TgzAccountableSet::IsReadOnlyField(const TField* field) const {
    return field && IsReadOnlyField(field->FieldName());
}

// Linear search by item id; an unknown id gives nullptr.
TField* TgzAccountableSet::ShownField(int itemId) const {
    for (const TItem& item : FItems)
        if (item.Field.Id == itemId)
            return item.Shown;
    return nullptr;
}

// Same search as ShownField, returning the field that holds the table's value.
TField* TgzAccountableSet::StoredField(int itemId) const {
    for (const TItem& item : FItems)
        if (item.Field.Id == itemId)
            return item.Stored;
    return nullptr;
}

// %1 is the wage table and %2 the conditions from TWhereBuilder. "where 1=1" lets the conditions
// be empty or appended as they are. Left joins keep a wage row even when its joined records are
// missing. Rows come ordered by year, month, department id and row id.
QString TgzAccountableSet::SheetSql(const QString& condition) const {
    return QStringLiteral(
               "select d.*, e.Name as EmpName, ej.Code as EmpCode, ej.BankId, ej.YiBaoId, ej.YangBaoId, "
               "me.EmpId, me.EmpDeptId, dm.Name as EmpDeptName, me.EmpDuty, me.EmployType, me.Joindate, "
               "me.Gangchi, me.GangchiBZ, me.Jineng, me.JinengBZ, me.Jijian, me.MonthTotal, me.MonthPayment, "
               "m.YearX, m.MonthX from (((((%1 d left join gz_monthemp me on d.MonthempId=me.Id) "
               "left join gz_month m on me.MonthId=m.Id) left join employee e on me.EmpId=e.Id) "
               "left join empjoin ej on e.Id=ej.EmpId) left join department dm on dm.Id=ej.DutyDeptId) "
               "where 1=1 %2 order by m.YearX, m.MonthX, me.EmpDeptId, d.Id")
        .arg(FTable, condition);
}

// The filters combine. The department matches by code prefix. A month.Id of zero or less drops the
// month condition. FFailures and FLoaded are cleared before Open, because Open runs CalcRow for
// each row it reads. The count Open returns is passed on.
int TgzAccountableSet::LoadSheet(const RGzMonth& month, const QString& deptCode, bool noCompute, int empId,
                                 const QString& post, const QString& employType) {
    FMonth = month;
    FNoCompute = noCompute;
    FFailures.clear();
    TWhereBuilder where;
    if (empId > 0)
        where.AddValue(QStringLiteral("e.Id"), QStringLiteral("="), empId);
    if (!deptCode.isEmpty())
        where.AddPrefix(QStringLiteral("dm.Code"), deptCode);
    if (!employType.isEmpty())
        where.AddValue(QStringLiteral("me.EmployType"), QStringLiteral("="), employType);
    if (!post.isEmpty())
        where.AddValue(QStringLiteral("me.EmpDuty"), QStringLiteral("="), post);
    if (month.Id > 0)
        where.AddValue(QStringLiteral("m.Id"), QStringLiteral("="), month.Id);
    // Reset before Open, since CalcRow adds each row's time to it during the open.
    FComputeNs = 0;
    FLoaded.clear();
    const int count = Open(SheetSql(where.AndText()), where.Params());
    // Nanoseconds to seconds: 2.5e9 ns gives 2.5.
    SetLostTime(FComputeNs / 1e9);
    ReportFailures();
    return count;
}

// Called by the dataset whenever it calculates fields, for every row read and after edits.
// Computes the age of work, then the items, and adds the time spent to FComputeNs.
void TgzAccountableSet::CalcRow() {
    // A row read in afresh (a load or refresh, while browsing) forgets what it held before.
    if (!FLoaded.isEmpty() && DataSet().State() == TDataSet::TState::Browse)
        FLoaded.remove(IdFld->AsInteger());
    QElapsedTimer timer;
    timer.start();
    const QDateTime joined = JoindateFld->AsDateTime();
    const QVariant year = YearXFld->Value();
    // The join year counts as year one: joined in year N, a sheet of year N+5 gives 6. Without a
    // join date or a year the age is cleared, and CalcItems then passes 0.
    if (joined.isValid() && !year.isNull())
        AgeOfWorkFld->SetValue(year.toInt() - joined.date().year() + 1);
    else
        AgeOfWorkFld->Clear();
    CalcItems();
    FComputeNs += timer.nsecsElapsed();
}

void TgzAccountableSet::CalcItems() {
    FRow.Items.clear();
    FRow.AgeOfWork = AgeOfWorkFld->IsNull() ? 0 : AgeOfWorkFld->AsInteger();
    FRow.YearX = YearXFld->AsInteger();
    FRow.MonthX = MonthXFld->AsInteger();
    FRow.Duty = EmpDutyFld->AsString();
    FRow.EmployType = EmployTypeFld->AsString();
    // A month without piece-work amounts counts as none done.
    FRow.Jijian = NumberValue(JijianFld->Value());
    QString failed;
    for (const TItem& item : FItems) {
        // With FNoCompute every item shows its stored value, formula items too, so the sheet shows
        // what was saved without computing.
        if (!item.HasFormula() || FNoCompute) {
            const QVariant stored = item.Stored->Value();
            if (item.Shown != item.Stored)
                item.Shown->SetValue(stored);
            FRow.Items.push_back(item.IsText() ? TextValue(stored) : NumberValue(stored));
            continue;
        }
        QVariant shown;
        // The value passed to later formulas when the result is null, is text "0", is a zero on a
        // whole-number item, or fails.
        TgzFormulaValue value = item.IsText() ? TgzFormulaValue::Text(QString()) : TgzFormulaValue::Decimal(TgzScaled());
        const QString failure = ComputeItem(item, shown, value);
        // A failed item adds its id to the row's list and notes a failure; its shown value stays
        // null.
        if (!failure.isEmpty()) {
            failed += QString::number(item.Field.Id) + u',';
            NoteFailure(item, failure);
        }
        item.Shown->SetValue(shown);
        FRow.Items.push_back(std::move(value));
    }
    // Null when nothing failed, so FailedRowCount counts only rows with failures. Items 12 and 3
    // failing give ",12,3,".
    FailedItemsFld->SetValue(failed.isEmpty() ? QVariant() : QVariant(u',' + failed));
}

// Returns an empty string on success or the reason for the failure. A stored compile error wins
// over evaluation. A null result leaves shown null with no failure. A text longer than
// kTextItemSize fails, and so does a result that is neither Integer nor Decimal.
QString TgzAccountableSet::ComputeItem(const TItem& item, QVariant& shown, TgzFormulaValue& value) const {
    if (!item.CompileError.isEmpty())
        return item.CompileError;
    std::optional<EgzFormulaError> error;
    const TgzFormulaValue result = item.Formula.Evaluate(FRow, error);
    if (error)
        return error->Reason();
    if (result.IsNull())
        return {};
    if (item.IsText()) {
        const QString text = result.ToText();
        if (text.size() > kTextItemSize)
            return QStringLiteral("结果超过 %1 个字").arg(kTextItemSize);
        // A text result of "0" is shown empty and passed on as empty text.
        if (text != QStringLiteral("0")) {
            shown = text;
            value = TgzFormulaValue::Text(text);
        }
        return {};
    }
    if (result.Type() != TgzType::Integer && result.Type() != TgzType::Decimal)
        return QStringLiteral("结果不是数值");
    double nearest = 0;
    TgzFormulaValue rounded = ItemNumber(result, item.Field.Xiaoshu, nearest);
    // A whole-number item shows a zero result empty; with decimals it shows 0.00.
    if (!(item.Field.Xiaoshu <= 0 && rounded.IsZeroNumber())) {
        shown = nearest;
        value = std::move(rounded);
    }
    return {};
}

// Keeps only the first employee and reason seen for each item, so the report names one example
// row. Reported starts false so the next ReportFailures shows it.
void TgzAccountableSet::NoteFailure(const TItem& item, const QString& reason) {
    auto it = FFailures.find(item.Field.Id);
    if (it == FFailures.end())
        FFailures.insert(item.Field.Id, TFailure{EmpNameFld->AsString(), reason, false});
}

// Warns once about every item with an unreported failure, in item order, and marks each one
// reported. Since FFailures is cleared only by LoadSheet, an item already warned about stays
// silent until the next load. Does nothing when nothing new failed.
void TgzAccountableSet::ReportFailures() {
    QStringList lines;
    for (const TItem& item : FItems) {
        auto it = FFailures.find(item.Field.Id);
        if (it == FFailures.end() || it->Reported)
            continue;
        it->Reported = true;
        lines << QStringLiteral("%1 (例如 %2): %3").arg(item.Field.FieldLabel, it->Employee, it->Reason);
    }
    if (lines.isEmpty())
        return;
    ShowWarning(QStringLiteral("下列工资项目的公式算不出结果, 这些行的项目值暂为空:\r\n%1\r\n\r\n"
                               "请检查公式和数据. 改正之前保存工资表时, 这些项目只能保存原来的值.")
                    .arg(lines.join(QStringLiteral("\r\n"))));
}

// Counts every row whose FailedItems cell is not null, with the filter off. An inactive dataset
// gives 0.
int TgzAccountableSet::FailedRowCount() {
    TDataSet& data = DataSet();
    if (!data.Active())
        return 0;
    TAllRows all(data);
    int count = 0;
    for (int row = 0; row < data.RecordCount(); ++row)
        if (!data.ValueAt(row, FailedItemsFld->Index()).isNull())
            ++count;
    return count;
}

// Reads the month header with the dialect's row-lock clause. Throws if the header row is gone, if
// it is locked, or if its Checkman is not empty. Each caller opens its TTransaction first.
void TgzAccountableSet::RequireOpenSheet(const RGzMonth& month) {
    const TSqlRows rows = Db().Select(
        QStringLiteral("select Locked, Checkman from gz_month where Id=:Id") + Db().Dialect().RowLockClause(),
        {MakeParam(QStringLiteral("Id"), month.Id)});
    if (rows.Rows.isEmpty())
        throw EAppError(QStringLiteral("%1工资表已经不存在(可能已被其他工作站删除).").arg(MonthText(month)));
    if (VarToBool(rows.Rows[0][0]))
        throw EAppError(QStringLiteral("%1工资表已锁定, 数据不允许修改.").arg(MonthText(month)));
    if (!VarToText(rows.Rows[0][1]).isEmpty())
        throw EAppError(QStringLiteral("%1工资表已由%2审核, 数据不允许修改.")
                            .arg(MonthText(month), VarToText(rows.Rows[0][1])));
}

// The columns a clerk types: the stored fields of the items without a formula, then MonthPayment
// last. This order is shared by TypedValues, the FLoaded snapshots, the columns of
// RequireUnchangedRows and the typed lists SaveSheet records.
QList<TField*> TgzAccountableSet::TypedFields() const {
    QList<TField*> fields;
    for (const TItem& item : FItems)
        if (!item.HasFormula())
            fields << item.Stored;
    fields << MonthPaymentFld;
    return fields;
}

QVariantList TgzAccountableSet::TypedValues() const {
    QVariantList values;
    for (const TField* field : TypedFields())
        values << field->Value();
    return values;
}

namespace {

bool SameValue(const QVariant& a, const QVariant& b, bool text) {
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (text)
        return VarToText(a) == VarToText(b);
    const double x = VarToDouble(a);
    const double y = VarToDouble(b);
    return std::fabs(x - y) <= 1e-9 * std::max({1.0, std::fabs(x), std::fabs(y)});
}

} // namespace

// Reads the typed columns of every row of the month as they stand in the database, and compares
// each row with what this window read. A row that is not in the dataset is skipped. Any difference
// collects the employee's name, and the whole save is refused with one error naming them all.
void TgzAccountableSet::RequireUnchangedRows() {
    QStringList columns;
    QList<bool> texts;
    for (const TItem& item : FItems)
        if (!item.HasFormula()) {
            columns << QStringLiteral("d.") + item.Stored->FieldName();
            texts << item.IsText();
        }
    // MonthPayment lives in gz_monthemp and compares as a number, matching the last entry of
    // TypedFields.
    columns << QStringLiteral("me.MonthPayment");
    texts << false;
    const TSqlRows stored = Db().Select(QStringLiteral("select d.Id, %1 from %2 d inner join gz_monthemp me on "
                                                       "d.MonthempId=me.Id where me.MonthId=:MonthId")
                                            .arg(columns.join(QStringLiteral(", ")), FTable),
                                        {MakeParam(QStringLiteral("MonthId"), FMonth.Id)});
    // The caller shows every row (TAllRows), so a row index reaches every row of the sheet.
    TDataSet& data = DataSet();
    // Row id to dataset row index, to pair each database row with its row on screen.
    QHash<int, int> rowOf;
    for (int row = 0; row < data.RecordCount(); ++row)
        rowOf.insert(VarToInt(data.ValueAt(row, IdFld->Index())), row);
    const QList<TField*> typed = TypedFields();
    QStringList changed;
    for (const QVariantList& row : stored.Rows) {
        const int id = VarToInt(row.value(0));
        const auto at = rowOf.constFind(id);
        if (at == rowOf.constEnd())
            continue;
        // A row never edited since it was read still holds what was read.
        QVariantList loaded = FLoaded.value(id);
        if (!FLoaded.contains(id))
            for (const TField* field : typed)
                loaded << data.ValueAt(*at, field->Index());
        // Column c + 1, because column 0 of each database row is d.Id.
        for (int c = 0; c < texts.size(); ++c)
            if (!SameValue(row.value(c + 1), loaded.value(c), texts[c])) {
                changed << VarToText(data.ValueAt(*at, EmpNameFld->Index()));
                break;
            }
    }
    if (!changed.isEmpty())
        throw EAppError(QStringLiteral("%1的工资数据在您读取之后已被其他工作站修改, 工资表没有保存.\r\n"
                                       "请刷新后重新输入这些员工的数据.")
                            .arg(changed.join(QStringLiteral("、"))));
}

// On a row with failures, a failed item writes its stored value; every other item writes its shown
// value. Null and text go through as they are. A whole number such as 3.0 is written directly; any
// other number is rounded again to the item's decimals through ItemNumber, and the nearest double
// is written.
QVariant TgzAccountableSet::SavedValue(const TItem& item, const QString& failedItems) const {
    const bool stored = !failedItems.isEmpty() && item.FailedOn(failedItems);
    const QVariant value = stored ? item.Stored->Value() : item.Shown->Value();
    if (value.isNull() || item.IsText())
        return value;
    const double number = value.toDouble();
    if (std::trunc(number) == number)
        return number;
    double nearest = 0;
    ItemNumber(TgzFormulaValue::FromDouble(number), item.Field.Xiaoshu, nearest);
    return nearest;
}

// Posts a pending edit, then works on every row with the filter off. With failed rows it asks
// first, and cancelling returns false with nothing written. Inside one transaction it checks the
// month and the rows, then writes every row in batches: all item columns to the wage table, and
// MonthTotal and MonthPayment to gz_monthemp. Returns false when the dataset is inactive and
// throws when a check fails.
bool TgzAccountableSet::SaveSheet() {
    TDataSet& data = DataSet();
    if (!data.Active())
        return false;
    PostIfEditing();
    TAllRows all(data);
    const int failedRows = FailedRowCount();
    // Only when some row failed do the failed items keep their stored values; otherwise every row
    // writes its shown values.
    const bool keepStored = failedRows > 0;
    if (keepStored &&
        !AskOkCancel(QStringLiteral("有 %1 行的公式算不出结果.\r\n\r\n"
                                    "确定: 保存工资表, 这些行里出错的项目保存原来的值;\r\n取消: 不保存.")
                         .arg(failedRows),
                     false))
        return false;

    // Every item's stored column is written, formula items too, so a computed value is saved into
    // its "f<id>" field.
    TgzSheetWriter wageRows(FTable, QStringLiteral("Id"));
    for (const TItem& item : FItems)
        wageRows.AddColumn(item.Stored->FieldName(), item.IsText() ? TgzSheetWriter::Text : TgzSheetWriter::Number);
    TgzSheetWriter monthRows(QStringLiteral("gz_monthemp"), QStringLiteral("Id"));
    monthRows.AddColumn(QStringLiteral("MonthTotal"), TgzSheetWriter::Number);
    monthRows.AddColumn(QStringLiteral("MonthPayment"), TgzSheetWriter::Number);

    const int count = data.RecordCount();
    // RecNo counts from 1, as the loop from 1 to count shows. The position is restored afterwards
    // only when it is positive.
    const int bookmarkRow = data.RecNo();
    TTransaction transaction;
    RequireOpenSheet(FMonth);
    // The sheet's header is held from here to the commit, so no other save comes between the
    // check and the writes.
    RequireUnchangedRows();
    // The typed values written, per row id. They replace the FLoaded snapshots only after the
    // commit, so the next save compares against what this save wrote, and an uncommitted save
    // leaves the old snapshots.
    QHash<int, QVariantList> written;
    data.DisableControls();
    try {
        for (int row = 1; row <= count; ++row) {
            data.SetRecNo(row);
            const QString failedItems = keepStored ? FailedItemsFld->AsString() : QString();
            QVariantList values;
            values.reserve(int(FItems.size()));
            QVariantList typed;
            // MonthTotal is 0 when no number item is marked IsTotal; when several are, the last
            // one in item order wins.
            QVariant total = 0.0;
            for (const TItem& item : FItems) {
                values << SavedValue(item, failedItems);
                if (!item.HasFormula())
                    typed << values.last();
                if (item.Field.IsTotal && !item.IsText())
                    total = values.last();
            }
            typed << MonthPaymentFld->Value();
            written.insert(IdFld->AsInteger(), typed);
            wageRows.AddRow(IdFld->Value(), values);
            monthRows.AddRow(MonthempIdFld->Value(), {total, MonthPaymentFld->Value()});
            // Both writers get one row per sheet row, so they are flushed together whenever the
            // wage writer is full and after the last row, followed by a progress report.
            if (wageRows.Full() || row == count) {
                wageRows.Flush(Db());
                monthRows.Flush(Db());
                Q_EMIT Progress(count, row);
            }
        }
    } catch (...) {
        // On any error the position and the controls are restored, and the error goes on with the
        // transaction left uncommitted.
        if (bookmarkRow > 0)
            data.SetRecNo(bookmarkRow);
        data.EnableControls();
        throw;
    }
    if (bookmarkRow > 0)
        data.SetRecNo(bookmarkRow);
    data.EnableControls();
    transaction.AfterCommit(this, [this, written] {
        for (auto it = written.cbegin(); it != written.cend(); ++it)
            FLoaded.insert(it.key(), it.value());
    });
    transaction.Commit();
    return true;
}

// Refuses ids of zero or less. After checking that the month is open, it shows a message and
// returns false if the employee already has a monthly record for the same year and month. It then
// copies the employee's current job data into a new gz_monthemp row and creates an empty wage row
// linked to it. After the commit the row is appended to the loaded sheet if the sheet is open.
bool TgzAccountableSet::AddEmployee(const RGzMonth& month, const REmployee& employee) {
    if (month.Id <= 0 || employee.Id <= 0)
        throw EAppError(QStringLiteral("请先选择工资表和员工."));
    TTransaction transaction;
    RequireOpenSheet(month);
    // The key lock on gz_monthemp is taken before the duplicate check, so two workstations adding
    // the same employee follow one another and the second sees the first one's row.
    const int monthempId = Db().NewKey(QStringLiteral("gz_monthemp"));
    const QVariant existing = Db().SelectValue(
        QStringLiteral("select me.Id from gz_monthemp me left join gz_month m on me.MonthId=m.Id "
                       "where m.YearX=:YearX and m.MonthX=:MonthX and me.EmpId=:EmpId"),
        {MakeParam(QStringLiteral("YearX"), month.YearX), MakeParam(QStringLiteral("MonthX"), month.MonthX),
         MakeParam(QStringLiteral("EmpId"), employee.Id)});
    // A duplicate is found by year, month and employee, not by month id.
    if (VarToInt(existing) > 0) {
        ShowInfo(QStringLiteral("%1在%2年%3月份的工资记录已存在,不允许重复添加")
                     .arg(employee.Name)
                     .arg(month.YearX)
                     .arg(month.MonthX));
        return false;
    }
    const TSqlRows current = Db().Select(
        QStringLiteral("select e.Name, ej.Code, ej.DutyDeptId, ej.DutyName, ej.EmployType, ej.JoinDate, ej.Gangchi, "
                       "ej.GangchiBZ, ej.Jineng, ej.JinengBZ, ej.BankId, ej.YiBaoId, ej.YangBaoId, dm.Name as DeptName "
                       "from (employee e left join empjoin ej on ej.EmpId=e.Id) "
                       "left join department dm on dm.Id=ej.DutyDeptId where e.Id=:EmpId"),
        {MakeParam(QStringLiteral("EmpId"), employee.Id)});
    // An employee deleted meanwhile ends the add with an error.
    if (current.Rows.isEmpty())
        throw EAppError(QStringLiteral("员工%1已经不存在(可能已被其他工作站删除).").arg(employee.Name));
    // Column names are lowercased so the lookups below do not depend on the case the database
    // returns.
    QVariantMap frozen;
    for (int c = 0; c < current.Columns.size(); ++c)
        frozen.insert(current.Columns[c].toLower(), current.Rows[0][c]);
    Db().ExecSQL(QStringLiteral("insert into gz_monthemp(Id, MonthId, EmpId, EmpDeptId, EmpDuty, EmployType, Joindate, "
                                "Gangchi, GangchiBZ, Jineng, JinengBZ)values(:Id, :MonthId, :EmpId, :EmpDeptId, "
                                ":EmpDuty, :EmployType, :Joindate, :Gangchi, :GangchiBZ, :Jineng, :JinengBZ)"),
                 {MakeParam(QStringLiteral("Id"), monthempId), MakeParam(QStringLiteral("MonthId"), month.Id),
                  MakeParam(QStringLiteral("EmpId"), employee.Id),
                  MakeParam(QStringLiteral("EmpDeptId"), frozen.value(QStringLiteral("dutydeptid"))),
                  MakeParam(QStringLiteral("EmpDuty"), frozen.value(QStringLiteral("dutyname"))),
                  MakeParam(QStringLiteral("EmployType"), frozen.value(QStringLiteral("employtype"))),
                  MakeParam(QStringLiteral("Joindate"), VarToDateTime(frozen.value(QStringLiteral("joindate")))),
                  MakeParam(QStringLiteral("Gangchi"), frozen.value(QStringLiteral("gangchi"))),
                  MakeParam(QStringLiteral("GangchiBZ"), frozen.value(QStringLiteral("gangchibz"))),
                  MakeParam(QStringLiteral("Jineng"), frozen.value(QStringLiteral("jineng"))),
                  MakeParam(QStringLiteral("JinengBZ"), frozen.value(QStringLiteral("jinengbz")))});
    // The wage row holds only its key and link, so every item starts null.
    const int rowId = Db().NewKey(FTable);
    Db().ExecSQL(QStringLiteral("insert into %1(Id, MonthempId)values(:Id, :MonthempId)").arg(FTable),
                 {MakeParam(QStringLiteral("Id"), rowId), MakeParam(QStringLiteral("MonthempId"), monthempId)});
    // The employee id is not among the selected columns, so it is added for AppendRow.
    frozen.insert(QStringLiteral("empid"), employee.Id);
    transaction.AfterCommit(this, [this, month, rowId, monthempId, frozen] {
        if (DataSet().Active())
            AppendRow(month, rowId, monthempId, frozen);
    });
    transaction.Commit();
    return true;
}

// Appends the row with the copied employee data; the items stay empty. The snapshot is a list of
// nulls the length of TypedValues, matching the new empty row in the database, and it replaces any
// snapshot taken while appending. On error the append is cancelled. ReportFailures then warns
// about a formula that fails on the new row.
void TgzAccountableSet::AppendRow(const RGzMonth& month, int rowId, int monthempId, const QVariantMap& frozen) {
    TDataSet& data = DataSet();
    data.DisableControls();
    try {
        data.Append();
        IdFld->SetValue(rowId);
        YearXFld->SetValue(month.YearX);
        MonthXFld->SetValue(month.MonthX);
        MonthempIdFld->SetValue(monthempId);
        EmpIdFld->SetValue(frozen.value(QStringLiteral("empid")));
        EmpNameFld->SetValue(frozen.value(QStringLiteral("name")));
        EmpCodeFld->SetValue(frozen.value(QStringLiteral("code")));
        EmpDeptIdFld->SetValue(frozen.value(QStringLiteral("dutydeptid")));
        EmpDeptNameFld->SetValue(frozen.value(QStringLiteral("deptname")));
        EmpDutyFld->SetValue(frozen.value(QStringLiteral("dutyname")));
        EmployTypeFld->SetValue(frozen.value(QStringLiteral("employtype")));
        JoindateFld->SetValue(frozen.value(QStringLiteral("joindate")));
        GangchiFld->SetValue(frozen.value(QStringLiteral("gangchi")));
        GangchiBZFld->SetValue(frozen.value(QStringLiteral("gangchibz")));
        JinengFld->SetValue(frozen.value(QStringLiteral("jineng")));
        JinengBZFld->SetValue(frozen.value(QStringLiteral("jinengbz")));
        BankIdFld->SetValue(frozen.value(QStringLiteral("bankid")));
        YiBaoIdFld->SetValue(frozen.value(QStringLiteral("yibaoid")));
        YangBaoIdFld->SetValue(frozen.value(QStringLiteral("yangbaoid")));
        data.Post();
        FLoaded.insert(rowId, QVariantList(TypedValues().size()));
    } catch (...) {
        data.Cancel();
        data.EnableControls();
        throw;
    }
    data.EnableControls();
    ReportFailures();
}

// Reads the row's monthly record before deleting. If the wage row delete does not hit exactly one
// row, it returns false without committing. If the monthly record is not deleted it throws. After
// the commit it deletes the row from the dataset when Locate finds it, which moves the current row
// there.
bool TgzAccountableSet::RemoveRow(int rowId) {
    TTransaction transaction;
    RequireOpenSheet(FMonth);
    const QVariant monthempId = Db().SelectValue(
        QStringLiteral("select MonthempId from %1 where Id=:Id").arg(FTable), {MakeParam(QStringLiteral("Id"), rowId)});
    if (Db().ExecSQL(QStringLiteral("delete from %1 where Id=:Id").arg(FTable), {MakeParam(QStringLiteral("Id"), rowId)}) !=
        1)
        return false;
    if (Db().ExecSQL(QStringLiteral("delete from gz_monthemp where Id=:Id"),
                     {MakeParam(QStringLiteral("Id"), monthempId)}) != 1)
        throw EAppError(QStringLiteral("员工的当月记录已经不存在, 没有删除."));
    transaction.AfterCommit(this, [this, rowId] {
        TDataSet& data = DataSet();
        if (data.Active() && data.Locate(IdFld->FieldName(), rowId))
            data.Delete();
    });
    transaction.Commit();
    return true;
}

// Needs an open dataset and a month from 1 to 12; otherwise it returns 0. Sums BizQty*Price per
// employee over BizDate from the first of the month up to, not including, the first of the next;
// for month 12, addMonths rolls into January of the next year. Returns how many rows changed.
int TgzAccountableSet::ImportJijian() {
    TDataSet& data = DataSet();
    if (!data.Active() || FMonth.YearX <= 0 || FMonth.MonthX < 1 || FMonth.MonthX > 12)
        return 0;
    const QDate from(FMonth.YearX, FMonth.MonthX, 1);
    TAllRows all(data);
    TTransaction transaction;
    RequireOpenSheet(FMonth);
    QHash<int, double> amounts;
    const TSqlRows rows = Db().Select(
        QStringLiteral("select EmpId, sum(BizQty*Price) from gz_jijians where BizDate>=:FromDate and "
                       "BizDate<:ToDate group by EmpId"),
        {MakeParam(QStringLiteral("FromDate"), from), MakeParam(QStringLiteral("ToDate"), from.addMonths(1))});
    for (const QVariantList& row : rows.Rows)
        amounts.insert(VarToInt(row[0]), VarToDouble(row[1]));
    TgzSheetWriter writer(QStringLiteral("gz_monthemp"), QStringLiteral("Id"));
    writer.AddColumn(QStringLiteral("Jijian"), TgzSheetWriter::Number);
    // Rows whose amount changes, as (row, amount); the amounts replace what the rows held, so a
    // second import gives the same figures.
    QList<QPair<int, double>> changed;
    for (int row = 0; row < data.RecordCount(); ++row) {
        // An employee with no piece work that month gets 0.
        const double amount = amounts.value(VarToInt(data.ValueAt(row, EmpIdFld->Index())), 0.0);
        const QVariant held = data.ValueAt(row, JijianFld->Index());
        // A null cell counts as changed even when the amount is 0, so a null becomes 0 on screen.
        if (held.isNull() || held.toDouble() != amount)
            changed << qMakePair(row, amount);
        // Every row is written, changed or not.
        writer.AddRow(data.ValueAt(row, MonthempIdFld->Index()), {amount});
        if (writer.Full()) {
            writer.Flush(Db());
            Q_EMIT Progress(data.RecordCount(), row + 1);
        }
    }
    writer.Flush(Db());
    Q_EMIT Progress(data.RecordCount(), data.RecordCount());
    // The row indexes were taken with the filter off, so the lambda turns it off again before
    // setting the cells, and the indexes reach the same rows.
    transaction.AfterCommit(this, [this, changed] {
        TDataSet& sheet = DataSet();
        TAllRows every(sheet);
        sheet.DisableControls();
        for (const auto& [row, amount] : changed)
            sheet.SetValueAt(row, JijianFld->Index(), amount);
        sheet.EnableControls();
    });
    transaction.Commit();
    ReportFailures();
    return int(changed.size());
}

// Reads the first sheet of the workbook; its first row names the columns. Rows are matched to the
// sheet by the name column, whose heading must equal the name field's label. Values go into the
// loaded rows through Edit and Post, the same path as typing into the sheet. Returns how many rows
// were imported.
int TgzAccountableSet::ImportExcel(const QString& fileName) {
    TDataSet& data = DataSet();
    if (!data.Active())
        return 0;
    TExcelTable workbook;
    workbook.OpenWorkbook(fileName);
    if (workbook.SheetNames().isEmpty()) {
        ShowInfo(QStringLiteral("文件%1中没有可以导入的工作表.").arg(fileName));
        return 0;
    }
    workbook.OpenSheet(workbook.SheetNames().first());
    const TSqlRows& table = workbook.Table();
    const int keyColumn = int(table.Columns.indexOf(EmpNameFld->DisplayLabel()));
    if (keyColumn < 0) {
        ShowInfo(QStringLiteral("工作表的第一行中没有\"%1\"列, 没有导入任何数据.").arg(EmpNameFld->DisplayLabel()));
        return 0;
    }
    // Only what a clerk may type into the sheet: the items without formula and 实发.
    QList<QPair<int, TField*>> targets;
    QStringList refused;
    for (int c = 0; c < table.Columns.size(); ++c) {
        if (c == keyColumn)
            continue;
        TField* target = nullptr;
        // The first item whose shown label equals the heading takes the column. An item with a
        // formula refuses it, and that heading is listed.
        for (const TItem& item : FItems)
            if (item.Shown->DisplayLabel() == table.Columns[c]) {
                target = item.HasFormula() ? nullptr : item.Stored;
                if (!target)
                    refused << table.Columns[c];
                break;
            }
        // MonthPayment takes a column only when no item claimed it.
        if (!target && table.Columns[c] == MonthPaymentFld->DisplayLabel())
            target = MonthPaymentFld;
        if (target)
            targets << qMakePair(c, target);
    }
    TAllRows all(data);
    QHash<QString, QList<int>> rowsByName;
    // The sheet's names are used as they are, while the workbook's are trimmed. Two rows with the
    // same name make that name ambiguous.
    for (int row = 0; row < data.RecordCount(); ++row)
        rowsByName[data.ValueAt(row, EmpNameFld->Index()).toString()] << row;

    QStringList missing, ambiguous, notNumbers;
    int imported = 0;
    data.DisableControls();
    try {
        for (int r = 0; r < table.Rows.size(); ++r) {
            // Progress every kProgressStep rows: at rows 0, 100, 200 and so on.
            if (r % kProgressStep == 0)
                Q_EMIT Progress(int(table.Rows.size()), r);
            const QVariantList& source = table.Rows[r];
            const QString name = VarToText(source.value(keyColumn)).trimmed();
            if (name.isEmpty())
                continue;
            const QList<int> matches = rowsByName.value(name);
            if (matches.isEmpty()) {
                missing << name;
                continue;
            }
            if (matches.size() > 1) {
                ambiguous << name;
                continue;
            }
            // SetRecNo counts from 1 and ValueAt from 0, hence the + 1.
            data.SetRecNo(matches.first() + 1);
            data.Edit();
            for (const auto& [column, field] : targets) {
                const QVariant cell = source.value(column);
                const QString text = VarToText(cell).trimmed();
                if (field->IsText()) {
                    // An empty cell clears the text; a longer text is cut to kTextItemSize
                    // characters.
                    field->SetValue(text.isEmpty() ? QVariant() : QVariant(text.left(kTextItemSize)));
                    continue;
                }
                bool ok = true;
                // An empty cell clears the number. A cell that is not a number is listed and
                // skipped, but the row's other columns are still set and the row still counts as
                // imported.
                const double number = text.isEmpty() ? 0 : text.toDouble(&ok);
                if (!ok) {
                    notNumbers << QStringLiteral("%1 的 %2(%3)").arg(name, table.Columns[column], text);
                    continue;
                }
                field->SetValue(text.isEmpty() ? QVariant() : QVariant(number));
            }
            data.Post();
            ++imported;
        }
    } catch (...) {
        data.Cancel();
        data.EnableControls();
        throw;
    }
    data.EnableControls();
    Q_EMIT Progress(int(table.Rows.size()), int(table.Rows.size()));
    QStringList notes;
    if (!missing.isEmpty())
        notes << QStringLiteral("工资表中没有这些姓名, 没有导入: %1").arg(missing.join(QStringLiteral("、")));
    if (!ambiguous.isEmpty())
        notes << QStringLiteral("工资表中有多名员工同名, 没有导入: %1").arg(ambiguous.join(QStringLiteral("、")));
    if (!notNumbers.isEmpty())
        notes << QStringLiteral("不是数字, 没有导入: %1").arg(notNumbers.join(QStringLiteral("、")));
    if (!refused.isEmpty())
        notes << QStringLiteral("由公式计算的项目不能导入: %1").arg(refused.join(QStringLiteral("、")));
    // Tells the result only when something was skipped or refused.
    if (!notes.isEmpty())
        ShowInfo(QStringLiteral("已导入 %1 名员工的数据.\r\n%2").arg(imported).arg(notes.join(QStringLiteral("\r\n"))));
    // Warns about formulas that failed on the rows just imported.
    ReportFailures();
    return imported;
}

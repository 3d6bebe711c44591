#pragma once
#include "data/QuerySet.h"
#include "payroll/gzAccount.h"
#include "payroll/gzAccountfield.h"
#include "payroll/gzFormula.h"
#include "payroll/gzMonth.h"
#include <QHash>
#include <vector>

class TgzAccountfieldsSet;
struct REmployee;

// The wage sheet of one account set: one row per employee and month, the wage table's item values
// beside the month's frozen employment data. Formula items are computed by our evaluator when the
// sheet is loaded and again only when a row is posted (edited, imported, added), each row against
// its own values, the items in calculation order. The item fields are fixed when the set is created.
class TgzAccountableSet : public TQuerySet {
    Q_OBJECT
public:
    explicit TgzAccountableSet(const RgzAccount& account, QObject* parent = nullptr);
    ~TgzAccountableSet() override;

    // Opens the sheet of the month; the filters are bound values, an empty one filters nothing.
    // Failed formulas are reported once the rows are in; LostTime() tells how long computing took.
    int LoadSheet(const RGzMonth& month, const QString& deptCode = {}, bool noCompute = false, int empId = 0,
                  const QString& post = {}, const QString& employType = {});
    bool IsReadOnlyField(const TField* field) const;
    bool IsReadOnlyField(const QString& fieldName) const;
    // Writes item values, MonthTotal and MonthPayment of every row in one transaction, raising
    // Progress as it goes. Rows whose formulas failed are written only when the user agrees to keep
    // the stored values of the failed items. Refused while the sheet is locked, checked or gone,
    // and when another workstation changed a typed value (or 实发) of one of its rows since it was
    // read: the refusal names those employees.
    // On failure nothing is written, the sheet stays as it was (modified) and the error is raised.
    bool SaveSheet();
    // Puts the employee on the sheet with his current employment data frozen for the month; refused
    // when he already has a wage row of that year and month in any sheet. The row appears in the open
    // sheet once the write is committed.
    bool AddEmployee(const RGzMonth& month, const REmployee& employee);
    // Takes the row's employee off the sheet (wage row and month record in one transaction); the row
    // leaves the open sheet once that is committed.
    bool RemoveRow(int rowId);
    // Replaces each row's piece-work amount by the sum of his piece-work records of the sheet's
    // month, stores the amounts and recomputes the rows. Returns the number of rows that changed.
    int ImportJijian();
    // Assigns the editable item values and 实发 of the rows named in the workbook's 姓名 column.
    // Names matching no row or several rows are listed to the user at the end.
    int ImportExcel(const QString& fileName);

    // Items whose formula failed on some row since the last report: one message naming each item
    // once, with an employee it failed for and why. Called after every load and import; a window
    // calls it after posting an edited row.
    void ReportFailures();
    // Rows whose formulas failed on the last computation.
    int FailedRowCount();

    const RgzAccount& Account() const { return FAccount; }
    const RGzMonth& Month() const { return FMonth; }
    bool NoCompute() const { return FNoCompute; }
    QString ReadOnlyList() const { return FReadOnly; }
    // The item's value field as the sheet shows it: fNc for a formula item, fN otherwise.
    TField* ShownField(int itemId) const;
    TField* StoredField(int itemId) const;

    TField* IdFld;
    TField* YearXFld;
    TField* MonthXFld;
    TField* MonthempIdFld;
    TField* EmpIdFld;
    TField* EmpNameFld;
    TField* EmpCodeFld;
    TField* EmpDeptIdFld;
    TField* EmpDeptNameFld;
    TField* EmpDutyFld;
    TField* EmployTypeFld;
    TField* JoindateFld;
    TField* AgeOfWorkFld;
    TField* GangchiFld;
    TField* GangchiBZFld;
    TField* JinengFld;
    TField* JinengBZFld;
    TField* JijianFld;
    TField* BankIdFld;
    TField* YiBaoIdFld;
    TField* YangBaoIdFld;
    TField* MonthPaymentFld;
    // The Ids of the items whose formula failed on the row, between commas: ",12,15,".
    TField* FailedItemsFld;

private:
    struct TItem;
    struct TFailure {
        QString Employee;
        QString Reason;
        bool Reported = false;
    };
    void CreateFields();
    void CreateItemFields();
    void CompileFormulas();
    void CalcRow();
    void CalcItems();
    // The formula item's result for the current row into shown and value; why not, when it fails.
    QString ComputeItem(const TItem& item, QVariant& shown, TgzFormulaValue& value) const;
    void NoteFailure(const TItem& item, const QString& reason);
    // Holds the month's header until the commit; refuses a locked, checked or deleted sheet.
    static void RequireOpenSheet(const RGzMonth& month);
    // Compares the stored typed values and 实发 of the sheet's rows with what was read (or last
    // saved); throws, naming the employees, when another workstation changed any.
    void RequireUnchangedRows();
    // The fields a clerk types into (items without formula, in item order, and 实发), and the
    // current row's values of them.
    QList<TField*> TypedFields() const;
    QVariantList TypedValues() const;
    QString SheetSql(const QString& condition) const;
    // The value written for an item of the current row, rounded to the item's decimals: the
    // computed value, or the stored one when the item is among the row's failed items.
    QVariant SavedValue(const TItem& item, const QString& failedItems) const;
    void AppendRow(const RGzMonth& month, int rowId, int monthempId, const QVariantMap& frozen);

    RgzAccount FAccount;
    RGzMonth FMonth;
    QString FTable;
    QString FReadOnly;
    bool FNoCompute = false;
    std::vector<TItem> FItems;
    QHash<int, TFailure> FFailures; // by item Id, for this load
    RgzFormulaRow FRow;             // reused by every row's computation
    qint64 FComputeNs = 0;          // spent computing rows since the load began (LostTime)
    // By row Id, for rows edited since they were read: their typed values and 实发 as read from the
    // database or last written.
    QHash<int, QVariantList> FLoaded;
};

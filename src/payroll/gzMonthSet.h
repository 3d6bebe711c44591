#pragma once
#include "data/SetOf.h"
#include "payroll/gzMonth.h"

// The wage sheets (gz_month) with their employee-month rows (gz_monthemp) and wage-table rows. The
// query lists the sheets the logged-in operator may see; everything else works on the database
// directly and needs no open query.
//
// Who sees what: "sa" and operators whose gz_operatorights row says AllDepts see every sheet; every
// other operator sees exactly the sheets whose department is listed for him in gz_operatordepts
// (not their sub-departments, and no sheet without a department).
class TgzMonthSet : public TSetOf<RGzMonth> {
    Q_OBJECT
public:
    explicit TgzMonthSet(QObject* parent = nullptr);

    // The sheets the operator may see, newest period first; an id > 0 narrows to that sheet.
    int OpenMonths(int monthId);
    RGzMonth GetRecord() const override;
    bool LocateMonth(const RGzMonth& record);

    static bool SeesAllDepts();
    static bool LoadMonth(int monthId, RGzMonth& record);
    static bool LatestMonth(RGzMonth& record);
    // The visible sheet with the nearest smaller (larger) number: navigation follows creation order.
    static bool PriorMonth(int monthId, RGzMonth& record);
    static bool NextMonth(int monthId, RGzMonth& record);
    // Whether any sheet (of any department) exists for the record's year and month.
    static bool MonthExists(const RGzMonth& record);
    // The same record for the month before (January goes to December of the year before).
    static RGzMonth PreviousPeriod(const RGzMonth& record);

    // Year and month a sheet may have; false after telling the user why not.
    static bool CheckPeriod(int year, int month);
    static constexpr int FirstYear = 1990;
    static constexpr int LastYear = 2100;

    // A new, unlocked and unchecked sheet made by the operator at server time; inside the caller's
    // transaction or one of its own. The record receives Id, Billman, BillTime and Locked.
    static bool NewMonth(RGzMonth& record);
    // The sheet and, for every employed person of its department and the departments below it
    // (everybody when it has none) who belongs to an existing account set, one employee-month row
    // freezing his employment data and one row in his set's wage table; all in one transaction.
    static bool NewMonthFromEmployees(RGzMonth& record);
    // What 新建 of the sheet window does: the sheet, and with copy the values of the month before
    // into it, in one transaction, so a failed copy leaves no half-made sheet behind.
    static bool NewMonthWithCopy(RGzMonth& record, bool copy);
    // Title and department, and the save time (server time) the record then carries.
    static bool UpdateHeader(RGzMonth& record);
    // Locks or unlocks an unchecked sheet, only when it is not already so: of two workstations
    // acting at once exactly one succeeds, and the other is told what happened.
    static bool SetLocked(RGzMonth& record, bool locked);
    static bool IsLocked(const RGzMonth& record);
    // The conditional write behind SetLocked on a given connection: the rows changed (0 when the
    // sheet is gone, checked, or already in that state).
    static int WriteLocked(TDatabase& db, int monthId, bool locked);
    // Checks a locked sheet or unchecks it (only its checker may); conditional like SetLocked.
    static bool ToggleCheck(RGzMonth& record);
    // Copies the stored item values of every account set from the sheets of the source period into
    // the rows of the target sheet, employee by employee (the latest source sheet wins when an
    // employee is on several); one transaction. Other sheets of the target period are left alone.
    static bool CopyFromMonth(const RGzMonth& source, const RGzMonth& target);
    // Removes the sheet with its rows in every wage table (inactive sets included). With its own
    // transaction (the sheet window) a locked sheet is refused and the user told; without one it
    // is part of the caller's (the data initialisation).
    static bool DeleteMonth(const RGzMonth& record, bool ownTransaction);
    // Every sheet the operator may see.
    static bool DeleteAllMonths();

    // Values per insert statement when a sheet is made.
    static constexpr int InsertValues = 96;
    // Rows per statement when values are copied.
    static constexpr int CopyBatch = 100;

    TField* IdFld;
    TField* YearXFld;
    TField* MonthXFld;
    TField* TitleFld;
    TField* DeptIdFld;
    TField* DeptNameFld;
    TField* BillmanFld;
    TField* BillTimeFld;
    TField* CheckmanFld;
    TField* CheckTimeFld;
    TField* LockedFld;

private:
    static QString LoginId();
    static void RemoveMonth(int monthId);
    static bool LoadBy(const QString& sql, int monthId, bool restricted, RGzMonth& record);
    // Says why a conditional write of the sheet changed nothing, from the row as it is now.
    static void TellLoser(const RGzMonth& record, const QString& action);
};

#pragma once
#include "org/DeptPick.h"
#include "payroll/gzMonth.h"
#include "ui/aDlg.h"
#include <functional>

class QCheckBox;
class TDeptPickEdit;
class TzqEdit;

// "新建工资表": year, month, title and department of a new wage sheet and whether to copy last
// month's values. 确定 builds the record and hands it, with the copy flag, to the caller's
// operation (the sheet window makes the sheet there); the dialog closes only when that succeeded.
class TgzMonthNewFrm : public TADlgFrm {
    Q_OBJECT
public:
    using TCallback = std::function<bool(RGzMonth& record, bool copy)>;

    TgzMonthNewFrm(const RGzMonth& period, bool copy, TCallback callback, QWidget* parent = nullptr);

    // The sheet as the callback left it, once the dialog closed with OK.
    const RGzMonth& Record() const { return FRecord; }

    TzqEdit* YearEdit() const { return FYear; }
    TzqEdit* MonthEdit() const { return FMonth; }
    TzqEdit* TitleEdit() const { return FTitle; }
    TDeptPickEdit* DeptEdit() const { return FDept; }
    QCheckBox* CopyCheck() const { return FCopy; }

protected:
    bool Validate() override;

private:
    void ComposeTitle();

    TCallback FCallback;
    RGzMonth FRecord;
    TzqEdit* FYear;
    TzqEdit* FMonth;
    TzqEdit* FTitle;
    TDeptPickEdit* FDept;
    QCheckBox* FCopy;
};

// The sheet window's 新建: the dialog modally; true with the new sheet when the callback made it.
bool NewWageMonth(const RGzMonth& period, bool copy, const TgzMonthNewFrm::TCallback& callback, RGzMonth& made,
                  QWidget* parent = nullptr);

#pragma once
#include "payroll/gzMonth.h"
#include "ui/aDlg.h"
#include <functional>

class TDBGrid;
class TgzMonthSet;

// "打开": the wage sheets the operator may see, newest period first (layout 29), positioned on the
// sheet shown now. 打开 or a double-click hands the chosen sheet to the caller's operation; the
// dialog closes when that succeeded.
class TgzMonthOpenFrm : public TADlgFrm {
    Q_OBJECT
public:
    using TCallback = std::function<bool(const RGzMonth& record)>;
    static constexpr int LayoutId = 29;

    TgzMonthOpenFrm(const RGzMonth& current, TCallback callback, QWidget* parent = nullptr);

    // The chosen sheet, once the dialog closed with OK.
    const RGzMonth& Record() const { return FRecord; }
    TgzMonthSet* Months() const { return FMonths; }
    TDBGrid* Grid() const { return FGrid; }
    void OpenChosen();

protected:
    bool Validate() override;

private:
    TCallback FCallback;
    RGzMonth FRecord;
    TgzMonthSet* FMonths;
    TDBGrid* FGrid;
};

// The sheet window's 打开: the dialog modally; true with the sheet the callback accepted.
bool OpenWageMonth(const RGzMonth& current, const TgzMonthOpenFrm::TCallback& callback, RGzMonth& chosen,
                   QWidget* parent = nullptr);

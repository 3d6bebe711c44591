#pragma once
#include "ui/aDlg.h"
#include <functional>

class QCheckBox;
class QComboBox;
class QTabWidget;
class TDeptPickEdit;
class TEmployeeWhere;
class TzqComboBox;
class TzqDateTimePicker;
class TzqEdit;

// The employee finder "查找": the conditions of an employee search on three pages (常见项目,
// 离职人员, 更多). "确定" turns the controls into a filter and hands it to the callback, which says
// whether the finder may close (an empty result keeps it open for other conditions). The filter
// lives only for the call: the callback copies what it needs.
class TEmpFindFrm : public TADlgFrm {
    Q_OBJECT
public:
    using TCallback = std::function<bool(TEmployeeWhere& where)>;
    // Shows the window modally and answers whether it closed with OK; tests drive it instead.
    using TRunner = std::function<bool(TEmpFindFrm&)>;

    explicit TEmpFindFrm(QWidget* parent = nullptr);

    void SetCallback(TCallback callback) { FCallback = std::move(callback); }
    // The controls' conditions as a new filter: an empty text or date leaves its condition empty,
    // "包括离职人员" unticked limits the search to employees who have not left.
    void FillWhere(TEmployeeWhere& where) const;

    QTabWidget* Pages() const { return FPages; }

protected:
    bool Validate() override;

private:
    TCallback FCallback;
    QTabWidget* FPages;
};

// Opens the finder modally; the callback receives the filter on "确定". True when it closed with
// OK. The runner replaces the modal step (tests).
bool FindEmployees(const TEmpFindFrm::TCallback& callback, QWidget* parent = nullptr,
                   const TEmpFindFrm::TRunner& runner = {});

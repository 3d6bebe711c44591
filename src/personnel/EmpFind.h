#pragma once
#include "ui/aDlg.h"
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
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
    QWidget* BuildCommonPage();
    QWidget* BuildDeparturePage();
    QWidget* BuildMorePage();
    // The captions of the fields a company may rename, as the labels read now.
    void ShowFieldLabels();
    // Calls visit(control, &TEmployeeWhere::xxxFld) for each box whose text is a condition.
    template <class TVisit> void ForEachText(TVisit&& visit) const;
    // A box takes no more than its condition holds.
    void LimitLengths();

    TCallback FCallback;
    QTabWidget* FPages;

    // 常见项目
    QLabel* FCodeLabel;
    TzqEdit* FCode;
    TzqEdit* FName;
    TDeptPickEdit* FDept;
    TzqComboBox* FSex;
    QLabel* FEmployTypeLabel;
    TzqComboBox* FEmployType;
    QLabel* FDutyLabel;
    TzqComboBox* FDuty;
    TzqComboBox* FComeFrom;
    TzqEdit* FTel;
    TzqEdit* FIdCode;
    TzqEdit* FAge1;
    TzqEdit* FAge2;
    TzqDateTimePicker* FJoindate1;
    TzqDateTimePicker* FJoindate2;
    TzqEdit* FWorkAge1;
    TzqEdit* FWorkAge2;
    TzqComboBox* FJobTitle;
    TzqComboBox* FMarry;
    TzqComboBox* FBirthMonth;
    TzqComboBox* FBirthDay;
    TzqComboBox* FDiploma;
    TzqComboBox* FDegree;
    QLabel* FPartyLabel;
    TzqComboBox* FParty;
    // 离职人员
    TzqDateTimePicker* FDisDate1;
    TzqDateTimePicker* FDisDate2;
    TzqComboBox* FDisType;
    TzqEdit* FDismarks;
    // 更多
    TzqComboBox* FMilivice;
    TzqComboBox* FReligion;
    TzqComboBox* FBloodtype;
    TzqComboBox* FFolk;
    TzqEdit* FNative;
    TzqEdit* FStature1;
    TzqEdit* FStature2;
    TzqEdit* FBankId;
    TzqEdit* FYiBaoId;
    TzqEdit* FYangBaoId;
    TzqEdit* FSchool;
    TzqDateTimePicker* FGraduateDate1;
    TzqDateTimePicker* FGraduateDate2;

    QCheckBox* FWithDeparted;
};

// Opens the finder modally; the callback receives the filter on "确定". True when it closed with
// OK. The runner replaces the modal step (tests).
bool FindEmployees(const TEmpFindFrm::TCallback& callback, QWidget* parent = nullptr,
                   const TEmpFindFrm::TRunner& runner = {});

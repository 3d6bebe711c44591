#pragma once
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class TDeptPickEdit;
class TEmployeeWhere;
class TzqComboBox;
class TzqEdit;

// The filter panel of the payroll employee windows: department, post, keyword and employment
// type, the buttons 查找, 高级 and 重置 and the box "未设置账套"; the employee list adds a drop-down
// of the account sets. The window decides what the buttons do.
class TgzAccountempFilterFra : public QWidget {
    Q_OBJECT
public:
    explicit TgzAccountempFilterFra(QWidget* parent = nullptr, bool withAccounts = false);

    // The panel's conditions into the filter, after emptying it.
    void FillWhere(TEmployeeWhere& where) const;
    // Empties department, post, employment type and keyword (and the set and the box when shown).
    void Reset();
    // The chosen account set's Id; -1 when none is chosen (or the panel has no drop-down).
    int AccountId() const;
    bool WithoutAccount() const;
    // Takes the captions of the renamed fields from the current labels again.
    void RenewCaptions();

    TDeptPickEdit* Dept() const { return FDept; }
    TzqComboBox* Duty() const { return FDuty; }
    TzqEdit* Keyword() const { return FKeyword; }
    TzqComboBox* EmployType() const { return FEmployType; }
    TzqComboBox* Accounts() const { return FAccounts; }
    QCheckBox* NoAccount() const { return FNoAccount; }
    QPushButton* FindButton() const { return FFind; }
    QPushButton* AdvancedButton() const { return FAdvanced; }
    QPushButton* ResetButton() const { return FReset; }

private:
    TDeptPickEdit* FDept;
    QLabel* FDutyLabel;
    TzqComboBox* FDuty;
    TzqEdit* FKeyword;
    QLabel* FEmployTypeLabel;
    TzqComboBox* FEmployType;
    TzqComboBox* FAccounts = nullptr;
    QCheckBox* FNoAccount;
    QPushButton* FFind;
    QPushButton* FAdvanced;
    QPushButton* FReset;
};

#pragma once
#include "personnel/Employee.h"
#include "ui/Win.h"
#include <functional>

class QAction;
class QLabel;
class QPushButton;
class QTabWidget;
class TDeptPickEdit;
class TgzAccountempSet;
class TzqComboBox;
class TzqDateTimePicker;
class TzqEdit;
class TzqMemo;

// The payroll employee editor: an employee's personal and employment data and his account set,
// one employee at a time, stepping through the list it was opened from. It browses until a
// control changes, then edits until the change is saved or given up.
class TgzEmpEditFrm : public TWinFrm {
    Q_OBJECT
public:
    // The list's operations the editor works through.
    std::function<bool(REmployee& record)> SaveOperation;
    std::function<bool(int empId, REmployee& record)> PriorOperation;
    std::function<bool(int empId, REmployee& record)> NextOperation;
    std::function<bool(int empId)> DeleteOperation;
    // The list's current employee after a delete (the row that took his place); Id 0 for none.
    std::function<REmployee()> CurrentOperation;

    explicit TgzEmpEditFrm(QWidget* parent = nullptr);

    // Works on the list of the set, which outlives the editor.
    void Bind(TgzAccountempSet& list);
    // Fills the controls from the record and browses.
    void ShowRecord(const REmployee& record);
    const REmployee& Record() const { return FRecord; }
    bool Editing() const;

    void NewEmployee();
    void Save();
    void CancelEdit();
    void DeleteEmployee();
    void PriorEmployee();
    void NextEmployee();
    void Refresh();
    void Print();

    TzqEdit* NameEdit() const { return FName; }
    TzqEdit* CodeEdit() const { return FCode; }
    TzqComboBox* DutyBox() const { return FDuty; }
    TDeptPickEdit* DeptEdit() const { return FDept; }
    TzqDateTimePicker* JoinDatePicker() const { return FJoinDate; }
    TzqEdit* BankIdEdit() const { return FBankId; }
    TzqComboBox* SexBox() const { return FSex; }
    TzqComboBox* DiplomaBox() const { return FDiploma; }
    TzqDateTimePicker* BirthdayPicker() const { return FBirthday; }
    TzqComboBox* JobTitleBox() const { return FJobTitle; }
    TzqEdit* IdCodeEdit() const { return FIdCode; }
    TzqEdit* TelEdit() const { return FTel; }
    TzqComboBox* EmployTypeBox() const { return FEmployType; }
    TzqComboBox* AccountBox() const { return FAccount; }
    TzqMemo* BiographyMemo() const { return FBiography; }
    TzqMemo* OtherNoteMemo() const { return FOtherNote; }
    TzqComboBox* GangchiBox() const { return FGangchi; }
    TzqComboBox* GangchiBZBox() const { return FGangchiBZ; }
    TzqComboBox* JinengBox() const { return FJineng; }
    TzqComboBox* JinengBZBox() const { return FJinengBZ; }
    QTabWidget* Pages() const { return FPages; }
    QPushButton* SaveButton() const { return FSaveButton; }
    QPushButton* CancelButton() const { return FCancelButton; }
    QAction* NewAction() const { return FNew; }
    QAction* DeleteAction() const { return FDelete; }
    QAction* PriorAction() const { return FPrior; }
    QAction* NextAction() const { return FNext; }
    QAction* RefreshAction() const { return FRefresh; }
    QAction* PrintAction() const { return FPrint; }
    QAction* ExitAction() const { return FExit; }

public:
    bool MayClose() override;

private:
    QWidget* BuildFields();
    QWidget* BuildPages();
    void WatchChanges();
    void SetEditing(bool editing);
    // The record to save: the shown one with the controls' values over it; false, after telling
    // the user and moving the focus, when a check fails.
    bool CollectRecord(REmployee& record);
    void Refuse(const QString& text, QWidget* control);

    REmployee FRecord;
    bool FLoading = false;
    QLabel* FCodeLabel;
    QLabel* FDutyLabel;
    QLabel* FEmployTypeLabel;
    TzqEdit* FName;
    TzqEdit* FCode;
    TzqComboBox* FDuty;
    TDeptPickEdit* FDept;
    TzqDateTimePicker* FJoinDate;
    TzqEdit* FBankId;
    TzqComboBox* FSex;
    TzqComboBox* FDiploma;
    TzqDateTimePicker* FBirthday;
    TzqComboBox* FJobTitle;
    TzqEdit* FIdCode;
    TzqEdit* FTel;
    TzqComboBox* FEmployType;
    TzqComboBox* FAccount;
    QTabWidget* FPages;
    TzqMemo* FBiography;
    TzqMemo* FOtherNote;
    TzqComboBox* FGangchi;
    TzqComboBox* FGangchiBZ;
    TzqComboBox* FJineng;
    TzqComboBox* FJinengBZ;
    QPushButton* FSaveButton;
    QPushButton* FCancelButton;
    QAction* FNew;
    QAction* FDelete;
    QAction* FPrior;
    QAction* FNext;
    QAction* FRefresh;
    QAction* FPrint;
    QAction* FOptions;
    QAction* FExit;
};

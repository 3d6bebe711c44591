#pragma once
#include "org/DeptPick.h"
#include "payroll/gz_operatordept.h"
#include "ui/aDlg.h"

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

// "工资表权限": for each operator but "sa", whether he sees the wage sheets of all departments or
// only those of the departments listed. The window edits copies of both lists and writes nothing
// before 确定.
class TgzRightsFrm : public TADlgFrm {
    Q_OBJECT
public:
    explicit TgzRightsFrm(QWidget* parent = nullptr);

    // Replaces the modal step of the department picker (tests).
    void SetRunner(TDeptPickFrm::TRunner runner) { FRunner = std::move(runner); }

    void SelectOperator(int row);
    void AddDepartment();
    void RemoveDepartment();

    QListWidget* OperatorList() const { return FOperators; }
    QListWidget* DeptList() const { return FDepts; }
    QRadioButton* AllRadio() const { return FAll; }
    QRadioButton* ListedRadio() const { return FListed; }
    QPushButton* AddButton() const { return FAdd; }
    QPushButton* RemoveButton() const { return FRemove; }
    QLabel* Heading() const { return FHeading; }
    const Rgz_operatorights& Rights() const { return FRights; }
    const Rgz_operatordepts& Depts() const { return FDeptRows; }

protected:
    bool Validate() override;

private:
    Rgz_operatoright* Current();
    void ShowScope();
    void RadioClicked();

    Rgz_operatorights FRights;
    Rgz_operatordepts FDeptRows;
    TDeptPickFrm::TRunner FRunner;
    QListWidget* FOperators;
    QListWidget* FDepts;
    QLabel* FHeading;
    QRadioButton* FAll;
    QRadioButton* FListed;
    QPushButton* FAdd;
    QPushButton* FRemove;
};

// The module command "工资权限设置": requires right 52, then the window modally.
void ShowWageRights(QWidget* parent = nullptr);

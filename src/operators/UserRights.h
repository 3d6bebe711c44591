#pragma once
#include "ui/aDlg.h"
#include "operators/OperatorRightSet.h"
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

// The advanced rights of every operator but sa: whose employee files each one may see. The
// records are edited in memory and written together by "确定".
class TUserRightsFrm : public TADlgFrm {
    Q_OBJECT
public:
    explicit TUserRightsFrm(QWidget* parent = nullptr);

    // The records as edited so far, one per operator in list order.
    const QList<ROperatorRight>& Rights() const { return FRights; }
    // Picks departments to add for the current operator; the department picker supplies it.
    std::function<QList<RShortDept>()> PickDepartments;

    QListWidget* OperatorList() const { return FOperators; }
    QListWidget* DepartmentList() const { return FDepts; }
    QRadioButton* ViewAllButton() const { return FViewAll; }
    QRadioButton* ViewSomeButton() const { return FViewSome; }
    QPushButton* AddDeptButton() const { return FAddDept; }
    QPushButton* DeleteDeptButton() const { return FDeleteDept; }
    QLabel* Header() const { return FHeader; }

protected:
    bool Validate() override;

private:
    void ShowCurrent();
    void ShowDepartments();
    void StoreViewAll();
    void AddDepartments();
    void DeleteDepartment();
    ROperatorRight* Current();

    QList<ROperatorRight> FRights;
    // The records as read, so a save writes only what this window changed.
    QList<ROperatorRight> FLoaded;
    QListWidget* FOperators;
    QLabel* FHeader;
    QRadioButton* FViewAll;
    QRadioButton* FViewSome;
    QListWidget* FDepts;
    QPushButton* FAddDept;
    QPushButton* FDeleteDept;
};

/*
 * Shows every operator the operator set lists and edits, per operator, whether all employee files
 * are visible or only those of a chosen department list. The constructor builds one ROperatorRight
 * per operator row, matched to the stored records by login id, and keeps two copies: FRights,
 * which the controls edit through Current, and FLoaded, as read. Row i of the operator list is
 * always FRights[i], so the current row is the only link between the list and the records. Nothing
 * is written until Validate hands both copies to the right set.
 */
#include "operators/UserRights.h"
#include "data/DataSet.h"
#include "operators/OperatorSet.h"
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TUserRightsFrm::TUserRightsFrm(QWidget* parent) : TADlgFrm(parent) {
    setObjectName(QStringLiteral("UserRightsFrm"));
    setWindowTitle(QStringLiteral("高级权限"));
    resize(688, 446);
    // Until a caller replaces it the picker offers nothing, so 添加 adds no department.
    PickDepartments = [] { return QList<RShortDept>(); };

    FOperators = new QListWidget(Body());
    FOperators->setObjectName(QStringLiteral("lstOperators1"));
    auto* operatorsLabel = new QLabel(QStringLiteral("操作员"), Body());
    operatorsLabel->setBuddy(FOperators);

    FViewAll = new QRadioButton(QStringLiteral("可以看到所有部门人员的档案"), Body());
    FViewAll->setObjectName(QStringLiteral("rbViewAll1"));
    FViewSome = new QRadioButton(QStringLiteral("只允许看到以下部门人员的档案"), Body());
    FViewSome->setObjectName(QStringLiteral("rbViewSome1"));
    auto* group = new QButtonGroup(this);
    group->addButton(FViewAll);
    group->addButton(FViewSome);
    FHeader = new QLabel(Body());
    FHeader->setObjectName(QStringLiteral("lblHeader1"));
    FHeader->setBuddy(FViewAll);
    FDepts = new QListWidget(Body());
    FDepts->setObjectName(QStringLiteral("lstDepts1"));
    FAddDept = new QPushButton(QStringLiteral("添加"), Body());
    FAddDept->setObjectName(QStringLiteral("btnAddDept1"));
    FDeleteDept = new QPushButton(QStringLiteral("删除"), Body());
    FDeleteDept->setObjectName(QStringLiteral("btnDeleteDept1"));
    for (QPushButton* button : {FAddDept, FDeleteDept})
        button->setAutoDefault(false);

    auto* left = new QVBoxLayout;
    left->addWidget(operatorsLabel);
    left->addWidget(FOperators, 1);
    auto* deptButtons = new QVBoxLayout;
    deptButtons->addWidget(FAddDept);
    deptButtons->addWidget(FDeleteDept);
    deptButtons->addStretch(1);
    auto* depts = new QHBoxLayout;
    depts->addWidget(FDepts, 1);
    depts->addLayout(deptButtons);
    auto* right = new QVBoxLayout;
    right->addWidget(FHeader);
    right->addWidget(FViewAll);
    right->addWidget(FViewSome);
    right->addLayout(depts, 1);
    auto* layout = new QHBoxLayout(Body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(left, 1);
    layout->addLayout(right, 2);

    // Operators without a stored record start with nothing granted.
    const QList<ROperatorRight> stored = TOperatorRightSet::LoadRights();
    TOperatorSet operators;
    TDataSet& ds = operators.DataSet();
    // One record per operator row, in the set's order, which is also the order of the list items
    // added below.
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const QString loginId = operators.UserIdField->AsString();
        // The first stored record with the same login id wins; stored records whose login id no
        // operator has are left out of both lists.
        auto found = std::find_if(stored.begin(), stored.end(),
                                  [&](const ROperatorRight& r) { return r.LoginId == loginId; });
        ROperatorRight record;
        record.LoginId = loginId;
        FRights << (found != stored.end() ? *found : record);
        new QListWidgetItem(loginId, FOperators);
    }
    FLoaded = FRights;

    // Connected before the first row is chosen, so setCurrentRow below already fills the controls.
    connect(FOperators, &QListWidget::currentRowChanged, this, &TUserRightsFrm::ShowCurrent);
    connect(FViewAll, &QRadioButton::clicked, this, &TUserRightsFrm::StoreViewAll);
    connect(FViewSome, &QRadioButton::clicked, this, &TUserRightsFrm::StoreViewAll);
    connect(FAddDept, &QPushButton::clicked, this, &TUserRightsFrm::AddDepartments);
    connect(FDeleteDept, &QPushButton::clicked, this, &TUserRightsFrm::DeleteDepartment);
    if (FOperators->count() > 0)
        FOperators->setCurrentRow(0);
    // Called directly as well, for an empty operator list, where no row change fires and the
    // controls must still show the disabled state.
    ShowCurrent();
}

ROperatorRight* TUserRightsFrm::Current() {
    const int row = FOperators->currentRow();
    // Points into FRights; nullptr when no row is current, which every slot checks before touching
    // a record.
    return row >= 0 && row < FRights.size() ? &FRights[row] : nullptr;
}

void TUserRightsFrm::ShowCurrent() {
    const ROperatorRight* right = Current();
    FHeader->setText(right ? QStringLiteral("为操作员 %1 指定高级权限").arg(right->LoginId) : QString());
    FViewAll->setEnabled(right);
    FViewSome->setEnabled(right);
    (right && !right->EmpViewAll ? FViewSome : FViewAll)->setChecked(true);
    ShowDepartments();
}

void TUserRightsFrm::ShowDepartments() {
    FDepts->clear();
    const ROperatorRight* right = Current();
    if (right)
        for (const RShortDept& dept : right->EmpDepts) {
            // A department deleted since keeps its code in view, so it can still be taken out.
            auto* item = new QListWidgetItem(dept.Name.isEmpty() ? dept.Code : dept.Name, FDepts);
            // The code, not the caption, identifies the entry for DeleteDepartment.
            item->setData(Qt::UserRole, dept.Code);
        }
    // Add and delete are usable only while an operator is current and limited to listed
    // departments.
    const bool some = right && FViewSome->isChecked();
    FAddDept->setEnabled(some);
    FDeleteDept->setEnabled(some);
}

void TUserRightsFrm::StoreViewAll() {
    if (ROperatorRight* right = Current())
        right->EmpViewAll = FViewAll->isChecked();
    ShowDepartments();
}

void TUserRightsFrm::AddDepartments() {
    ROperatorRight* right = Current();
    if (!right || !FViewSome->isChecked())
        return;
    // Picked departments are appended as they come; one already listed is listed again.
    right->EmpDepts << PickDepartments();
    ShowDepartments();
}

void TUserRightsFrm::DeleteDepartment() {
    ROperatorRight* right = Current();
    QListWidgetItem* item = FDepts->currentItem();
    if (!right || !item || !FViewSome->isChecked())
        return;
    const QString code = item->data(Qt::UserRole).toString();
    // Every entry with that code goes, so a department listed twice leaves in one step.
    right->EmpDepts.removeIf([&](const RShortDept& dept) { return dept.Code == code; });
    ShowDepartments();
}

bool TUserRightsFrm::Validate() {
    // The save receives the records as read alongside the edited ones, and its answer is this
    // dialog's validation result.
    return TOperatorRightSet::SaveRights(FLoaded, FRights);
}

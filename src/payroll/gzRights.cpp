/*
 * Edits who may see which wage sheets. The constructor loads every operator's rights and listed
 * departments once into FRights and FDeptRows. It lists every operator except "sa", and the
 * handlers then change only those two in-memory lists. Current finds the rights row of the
 * selected operator. SelectOperator fills the department list for that operator, and ShowScope
 * sets the radios and buttons to match. Nothing is written to the database until Validate passes
 * both lists to SaveRights.
 */
#include "payroll/gzRights.h"
#include "data/CommandGuard.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "operators/CurrentOperator.h"
#include "operators/RightCatalog.h"
#include "payroll/gz_operatordeptSet.h"
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TgzRightsFrm::TgzRightsFrm(QWidget* parent) : TADlgFrm(parent) {
    setObjectName(QStringLiteral("gzRightsFrm"));
    setWindowTitle(QStringLiteral("工资表权限"));
    auto* row = new QHBoxLayout(Body());
    row->setContentsMargins(0, 0, 0, 0);
    FOperators = new QListWidget(Body());
    FOperators->setObjectName(QStringLiteral("lstOperators"));
    FOperators->setMaximumWidth(160);
    auto* operatorsLabel = new QLabel(QStringLiteral("操作员(&U):"), Body());
    operatorsLabel->setBuddy(FOperators);
    auto* left = new QVBoxLayout;
    left->addWidget(operatorsLabel);
    left->addWidget(FOperators, 1);
    row->addLayout(left);

    auto* right = new QVBoxLayout;
    row->addLayout(right, 1);
    FHeading = new QLabel(Body());
    FHeading->setObjectName(QStringLiteral("lblHeading"));
    right->addWidget(FHeading);
    FAll = new QRadioButton(QStringLiteral("可以看到所有部门人员的工资表"), Body());
    FAll->setObjectName(QStringLiteral("rbAllDepts"));
    FListed = new QRadioButton(QStringLiteral("只允许看到以下部门人员的工资表"), Body());
    FListed->setObjectName(QStringLiteral("rbListedDepts"));
    auto* group = new QButtonGroup(this);
    group->addButton(FAll);
    group->addButton(FListed);
    right->addWidget(FAll);
    right->addWidget(FListed);
    auto* buttons = new QHBoxLayout;
    FAdd = new QPushButton(QStringLiteral("添加(&A)"), Body());
    FAdd->setObjectName(QStringLiteral("btnAdd"));
    FAdd->setAutoDefault(false);
    FRemove = new QPushButton(QStringLiteral("删除(&R)"), Body());
    FRemove->setObjectName(QStringLiteral("btnRemove"));
    FRemove->setAutoDefault(false);
    buttons->addWidget(FAdd);
    buttons->addWidget(FRemove);
    buttons->addStretch();
    right->addLayout(buttons);
    FDepts = new QListWidget(Body());
    FDepts->setObjectName(QStringLiteral("lstDepts"));
    right->addWidget(FDepts, 1);

    connect(FAll, &QRadioButton::clicked, this, &TgzRightsFrm::RadioClicked);
    connect(FListed, &QRadioButton::clicked, this, &TgzRightsFrm::RadioClicked);
    connect(FAdd, &QPushButton::clicked, this, &TgzRightsFrm::AddDepartment);
    connect(FRemove, &QPushButton::clicked, this, &TgzRightsFrm::RemoveDepartment);
    connect(FOperators, &QListWidget::currentRowChanged, this, &TgzRightsFrm::SelectOperator);

    RunCommand([this] {
        Tgz_operatordeptSet::LoadRights(FRights, FDeptRows);
        const TSqlRows operators =
            Db().Select(QStringLiteral("select LoginId from [operator] where LoginId<>:Sa order by LoginId"),
                        {MakeParam(QStringLiteral("Sa"), QStringLiteral("sa"))});
        for (const QVariantList& op : operators.Rows)
            FOperators->addItem(VarToText(op.value(0)));
    });
    // With nothing selected yet, this disables the radios and the buttons. Selecting row 0
    // afterwards emits currentRowChanged, which is already connected, so SelectOperator fills the
    // window for the first operator.
    ShowScope();
    if (FOperators->count() > 0)
        FOperators->setCurrentRow(0);
    resize(560, 400);
}

// Searches FRights for the selected login. It returns null when no row is selected or when that
// operator has no rights row yet.
Rgz_operatoright* TgzRightsFrm::Current() {
    const QListWidgetItem* item = FOperators->currentItem();
    if (!item)
        return nullptr;
    for (Rgz_operatoright& right : FRights)
        if (right.LoginId == item->text())
            return &right;
    return nullptr;
}

void TgzRightsFrm::SelectOperator(int row) {
    if (row < 0 || row >= FOperators->count()) {
        ShowScope();
        return;
    }
    const QString login = FOperators->item(row)->text();
    // An operator without a rights row gets one appended here, so Current finds it from now on.
    // That new row is saved along with the others on 确定.
    if (!Current())
        FRights << Rgz_operatoright{login, true};
    // Shows only this operator's rows from FDeptRows. Each item keeps its department id under
    // UserRole, and RemoveDepartment reads the id from there.
    FDepts->clear();
    for (const Rgz_operatordept& dept : std::as_const(FDeptRows))
        if (dept.LoginId == login) {
            auto* item = new QListWidgetItem(dept.DeptName, FDepts);
            item->setData(Qt::UserRole, dept.DeptId);
        }
    FHeading->setText(QStringLiteral("为操作员 %1 指定工资表的查看范围").arg(login));
    ShowScope();
}

void TgzRightsFrm::ShowScope() {
    const Rgz_operatoright* right = Current();
    FAll->setEnabled(right);
    FListed->setEnabled(right);
    // Without a current row, the checks below all come out false, so both radios end up unchecked.
    if (!right) {
        FHeading->clear();
        FDepts->clear();
    }
    const bool all = right && right->AllDepts;
    FAll->setChecked(all);
    FListed->setChecked(right && !all);
    // Departments can be added or removed only in listed mode.
    FAdd->setEnabled(right && !all);
    FRemove->setEnabled(right && !all);
}

void TgzRightsFrm::RadioClicked() {
    // Only the flag changes here. The operator's department rows stay in FDeptRows, so switching
    // back to listed mode shows them again.
    if (Rgz_operatoright* right = Current())
        right->AllDepts = FAll->isChecked();
    ShowScope();
}

void TgzRightsFrm::AddDepartment() {
    const Rgz_operatoright* right = Current();
    if (!right)
        return;
    const QString login = right->LoginId;
    RDepartment picked;
    // The runner replaces the picker's modal step. The callback stores the chosen department and
    // reports it as accepted. If the picked Id stays at 0 or below, the method returns without
    // adding anything.
    PickDepartment(
        {},
        [&picked](const RDepartment& department) {
            picked = department;
            return int(QDialog::Accepted);
        },
        this, FRunner);
    if (picked.Id <= 0)
        return;
    FDeptRows << Rgz_operatordept{0, login, picked.Id, picked.Name};
    auto* item = new QListWidgetItem(picked.Name, FDepts);
    item->setData(Qt::UserRole, picked.Id);
    FDepts->setCurrentItem(item);
}

void TgzRightsFrm::RemoveDepartment() {
    const Rgz_operatoright* right = Current();
    QListWidgetItem* item = FDepts->currentItem();
    if (!right || !item)
        return;
    const int deptId = item->data(Qt::UserRole).toInt();
    const QString login = right->LoginId;
    // Removes every row of this operator for that department id. Deleting the item also takes it
    // out of the list widget.
    FDeptRows.removeIf([&](const Rgz_operatordept& d) { return d.LoginId == login && d.DeptId == deptId; });
    delete item;
}

bool TgzRightsFrm::Validate() {
    bool saved = false;
    // saved is assigned only if the lambda runs to the end. If the command fails before that,
    // Validate returns false.
    RunCommand([this, &saved] { saved = Tgz_operatordeptSet::SaveRights(FRights, FDeptRows); });
    return saved;
}

void ShowWageRights(QWidget* parent) {
    RunCommand([parent] {
        // Without the right, the command ends here and the window is never created.
        if (!CurrentOperator().RequireRight(Rights::WageSheetRights))
            return;
        TgzRightsFrm window(parent);
        window.exec();
    });
}

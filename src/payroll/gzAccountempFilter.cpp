/*
 * Lays out the payroll employee filter panel as a two-row grid: a department picker with its pick
 * button, post and employment-type combos, a keyword edit, an optional account-set drop-down, the
 * "未设置账套" box and the 查找/高级/重置 buttons. FillWhere turns department, post, employment type and
 * keyword into a TEmployeeWhere. The set and the box stay out of that filter; the window reads
 * them through AccountId and WithoutAccount. The employment-type caption comes from the current
 * employee labels, so RenewCaptions must run again when they change.
 */
#include "payroll/gzAccountempFilter.h"
#include "config/EmployeeLabels.h"
#include "config/Options.h"
#include "config/PickListCombo.h"
#include "config/PickListIds.h"
#include "data/Field.h"
#include "org/DeptPickEdit.h"
#include "payroll/gzAccountCombo.h"
#include "personnel/EmployeeWhere.h"
#include "ui/zqComboBox.h"
#include "ui/zqEdit.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TgzAccountempFilterFra::TgzAccountempFilterFra(QWidget* parent, bool withAccounts) : QWidget(parent) {
    setObjectName(QStringLiteral("pnlFilter"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    // Each caption label belongs to the panel and has its control as buddy, so a mnemonic in the
    // caption moves focus to that control.
    auto label = [this](const QString& caption, QWidget* buddy) {
        auto* l = new QLabel(caption, this);
        l->setBuddy(buddy);
        return l;
    };

    FDept = new TDeptPickEdit(this);
    FDept->setObjectName(QStringLiteral("edtDept"));
    auto* dept = new QHBoxLayout;
    dept->setSpacing(0);
    dept->addWidget(FDept, 1);
    dept->addWidget(FDept->NewPickButton(this, QStringLiteral("btnDept")));
    grid->addWidget(label(QStringLiteral("部门"), FDept), 0, 0);
    grid->addLayout(dept, 0, 1);

    FDuty = new TzqComboBox(this);
    FDuty->setObjectName(QStringLiteral("cbbDuty"));
    FDuty->SetDropDownList(false);
    FillPickListCombo(FDuty, PickListIds::Duty);
    FDutyLabel = label(QStringLiteral("职务"), FDuty);
    grid->addWidget(FDutyLabel, 0, 2);
    grid->addWidget(FDuty, 0, 3);

    FKeyword = new TzqEdit(this);
    FKeyword->setObjectName(QStringLiteral("edtKeyword"));
    FKeyword->SetTabOnEnter(false);
    grid->addWidget(label(QStringLiteral("关键字"), FKeyword), 1, 0);
    grid->addWidget(FKeyword, 1, 1);

    FEmployType = new TzqComboBox(this);
    FEmployType->setObjectName(QStringLiteral("cbbEmployType"));
    FEmployType->SetDropDownList(false);
    FillPickListCombo(FEmployType, PickListIds::EmployType);
    // Left without text here; RenewCaptions at the end of the constructor fills it.
    FEmployTypeLabel = label(QString(), FEmployType);
    grid->addWidget(FEmployTypeLabel, 1, 2);
    grid->addWidget(FEmployType, 1, 3);

    // The optional parts start at grid column 4. With the set drop-down, its label and combo take
    // row 0, columns 4 and 5, and column becomes 6.
    int column = 4;
    if (withAccounts) {
        FAccounts = new TzqComboBox(this);
        FAccounts->setObjectName(QStringLiteral("cbbAccount"));
        FAccounts->SetDropDownList(true);
        FillAccountCombo(FAccounts);
        grid->addWidget(label(QStringLiteral("账套"), FAccounts), 0, column);
        grid->addWidget(FAccounts, 0, column + 1);
        column += 2;
    }
    FNoAccount = new QCheckBox(QStringLiteral("未设置账套"), this);
    FNoAccount->setObjectName(QStringLiteral("chkNoAccount"));
    // With the drop-down the box goes to row 1, column 5 (under the combo), and the buttons to row
    // 1, columns 6–7. Without it the box goes to row 0, column 4 and the buttons to row 1, columns
    // 4–5.
    grid->addWidget(FNoAccount, withAccounts ? 1 : 0, withAccounts ? column - 1 : column);

    FFind = new QPushButton(QStringLiteral("查找"), this);
    FFind->setObjectName(QStringLiteral("btnFind"));
    FAdvanced = new QPushButton(QStringLiteral("高级"), this);
    FAdvanced->setObjectName(QStringLiteral("btnAdvanced"));
    FReset = new QPushButton(QStringLiteral("重置"), this);
    FReset->setObjectName(QStringLiteral("btnReset"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {FFind, FAdvanced, FReset}) {
        // Not auto-default, so inside a dialog none of the buttons turns into the default button
        // that Enter presses.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    grid->addLayout(buttons, 1, column, 1, 2);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 1);
    if (withAccounts)
        grid->setColumnStretch(5, 1);
    RenewCaptions();
}

void TgzAccountempFilterFra::RenewCaptions() {
    const TEmployeeLabels& labels = EmployeeLabels();
    FEmployTypeLabel->setText(labels.EmploymentCaption());
}

// The filter is emptied first, so conditions from an earlier call never stay behind. A department
// condition is set only when a code is picked, while post, type and keyword are always written
// (trimmed).
void TgzAccountempFilterFra::FillWhere(TEmployeeWhere& where) const {
    where.Reset();
    if (!FDept->Code().isEmpty())
        where.DeptCodeFld->SetValue(FDept->Code());
    where.DutyFld->SetValue(FDuty->currentText().trimmed());
    where.EmployTypeFld->SetValue(FEmployType->currentText().trimmed());
    where.KeywordFld->SetValue(FKeyword->text().trimmed());
}

void TgzAccountempFilterFra::Reset() {
    FDept->Clear();
    FDuty->setCurrentIndex(-1);
    FDuty->setEditText(QString());
    FEmployType->setCurrentIndex(-1);
    FEmployType->setEditText(QString());
    FKeyword->clear();
    if (FAccounts) {
        FAccounts->setCurrentIndex(-1);
        FNoAccount->setChecked(false);
    }
}

// Non-positive Ids also become -1. OpenEmployees filters by set only for a positive value and by
// "no set" only for 0, so -1 means no set condition.
int TgzAccountempFilterFra::AccountId() const {
    if (!FAccounts)
        return -1;
    const int id = SelectedAccount(FAccounts).Id;
    return id > 0 ? id : -1;
}

bool TgzAccountempFilterFra::WithoutAccount() const { return FNoAccount->isChecked(); }

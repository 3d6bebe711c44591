/*
 * Builds a modal dialog that pairs a drop-down of field entries with a value edit. Entries carry
 * their field name as item data, and no entry starts chosen, so OK only closes once the user picks
 * one; callers then read FieldName and Value.
 */
#include "ui/BatchUpdate.h"
#include "ui/zqComboBox.h"
#include "ui/zqEdit.h"
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TBatchUpdateFrm::TBatchUpdateFrm(QWidget* parent) : TaFrm(parent) {
    setObjectName(QStringLiteral("BatchUpdateFrm"));
    setWindowTitle(QStringLiteral("修改"));
    FPlaceNearMouse = false;
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("批量更新"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    layout->addWidget(group);
    auto* form = new QFormLayout(group);
    FItems = new TzqComboBox(group);
    FItems->setObjectName(QStringLiteral("cbxItems"));
    // As a drop-down list the box takes no typed text, so FieldName always comes from an added
    // entry.
    FItems->SetDropDownList(true);
    FValue = new TzqEdit(group);
    FValue->setObjectName(QStringLiteral("edtValue"));
    // Enter is not turned into Tab here, so it stays with the dialog, whose default button is OK.
    FValue->SetTabOnEnter(false);
    form->addRow(QStringLiteral("项目"), FItems);
    form->addRow(QStringLiteral("值为"), FValue);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    layout->addLayout(buttons);
    FOk = AddButton(buttons, QStringLiteral("确定"), "btnOk");
    FOk->setDefault(true);
    FCancel = AddButton(buttons, QStringLiteral("取消"), "btnCancel");
    connect(FOk, &QPushButton::clicked, this, &TBatchUpdateFrm::OkClick);
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TBatchUpdateFrm::AddEntry(const QString& caption, const QString& fieldName) {
    FItems->addItem(caption, fieldName);
    // Every added entry clears the choice again, so a filled dialog opens with nothing chosen and
    // OK refuses until the user picks.
    FItems->setCurrentIndex(-1);
}

int TBatchUpdateFrm::EntryCount() const {
    return FItems->count();
}

int TBatchUpdateFrm::ItemIndex() const {
    return FItems->currentIndex();
}

void TBatchUpdateFrm::SetItemIndex(int index) {
    FItems->setCurrentIndex(index);
}

QString TBatchUpdateFrm::FieldName() const {
    // With no choice currentData has nothing to give, so this answers an empty name explicitly
    // instead.
    return FItems->currentIndex() < 0 ? QString() : FItems->currentData().toString();
}

QString TBatchUpdateFrm::Value() const {
    return FValue->text();
}

void TBatchUpdateFrm::SetValue(const QString& value) {
    FValue->setText(value);
}

void TBatchUpdateFrm::OkClick() {
    // With no entry chosen the click does nothing and gives no message; the dialog stays open.
    if (ItemIndex() >= 0)
        accept();
}

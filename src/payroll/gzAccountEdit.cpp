/*
 * Edits one account set's name, description and in-use flag in a modal dialog. SetRecord copies
 * the record into FRecord and into the three controls. Validate runs when the dialog is accepted:
 * it checks the name, copies FRecord with the edited values over it and passes that copy to
 * SaveOperation inside RunCommand. Only a successful save replaces FRecord, so Record() returns
 * whatever SaveOperation wrote back into the copy.
 */
#include "payroll/gzAccountEdit.h"
#include "data/CommandGuard.h"
#include "data/Errors.h"
#include "data/Prompts.h"
#include "ui/zqEdit.h"
#include "ui/zqMemo.h"
#include <QCheckBox>
#include <QFormLayout>

TgzAccountEditFrm::TgzAccountEditFrm(QWidget* parent) : TADlgFrm(parent) {
    setObjectName(QStringLiteral("gzAccountEditFrm"));
    setWindowTitle(QStringLiteral("账套"));
    auto* form = new QFormLayout(Body());
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    FName = new TzqEdit(Body());
    FName->setObjectName(QStringLiteral("edtAcountName"));
    FName->setMaxLength(50);
    FNotes = new TzqMemo(Body());
    FNotes->setObjectName(QStringLiteral("memAcountNotes"));
    FActive = new QCheckBox(QStringLiteral("当前有效"), Body());
    FActive->setObjectName(QStringLiteral("chkActive"));
    form->addRow(QStringLiteral("账套名称(&N):"), FName);
    form->addRow(QStringLiteral("账套说明(&D):"), FNotes);
    form->addRow(QString(), FActive);
    resize(420, 300);
}

void TgzAccountEditFrm::SetRecord(const RgzAccount& record) {
    // FRecord keeps the fields the dialog does not show, such as Id, table name and creator, so
    // that Validate carries them into the save.
    FRecord = record;
    FName->setText(record.AcountName);
    FNotes->setPlainText(record.AcountNotes);
    FActive->setChecked(record.Active);
}

bool TgzAccountEditFrm::Validate() {
    // A name made only of spaces counts as empty. Returning false keeps the dialog open with the
    // focus on the name.
    if (FName->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("账套名称必须填写"));
        FName->setFocus();
        return false;
    }
    RgzAccount record = FRecord;
    record.AcountName = FName->text().trimmed();
    record.AcountNotes = FNotes->toPlainText();
    record.Active = FActive->isChecked();
    // A refusal or an error is shown by the guard and keeps the dialog open with the typed values.
    bool saved = false;
    // When SaveOperation is unset, the short-circuit leaves saved false, so that case counts as a
    // failed save.
    RunCommand([&] { saved = SaveOperation && SaveOperation(record); });
    if (!saved)
        return false;
    // This is reached only after success, so FRecord picks up values the save filled in, for
    // example the Id of a new set.
    FRecord = record;
    return true;
}

/*
 * Edits one reminder-days option with a spin box and keeps the value shown at load, so Save writes
 * only a change.
 */
#include "config/OptionDaysPage.h"
#include "config/KeyValue2.h"
#include "config/Options.h"
#include "data/Errors.h"
#include "data/Transaction.h"
#include <QFormLayout>
#include <QSpinBox>

TOptionDaysPage::TOptionDaysPage(const QString& caption, int key, const QString& name, QWidget* parent)
    : TOptionPage(parent), FKey(key) {
    setObjectName(name);
    auto* form = new QFormLayout(this);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    FDays = new QSpinBox(this);
    FDays->setObjectName(name + QStringLiteral("Days"));
    FDays->setRange(0, 100);
    // A stored value out of the range shows at the nearest end, and is written only when changed.
    FDays->setValue(Options().GetInt(key));
    // This is the clamped value; for example, a stored 150 gives 100.
    FLoaded = FDays->value();
    form->addRow(caption, FDays);
}

void TOptionDaysPage::Save() {
    const int days = FDays->value();
    if (days == FLoaded)
        return;
    TTransaction transaction;
    if (!Options().SetInt(FKey, days))
        throw EAppError(QStringLiteral("提醒天数没有保存"));
    // The new value counts as loaded only after commit, so a rolled-back save is written again
    // next time.
    transaction.AfterCommit(this, [this, days] { FLoaded = days; });
    transaction.Commit();
}

/*
 * Edits one wage item (label, type, decimals, formula, note, total flag) and shows a running check
 * of its formula. EditedRecord lays the control values over a copy of FRecord. ShowTrial passes
 * that copy to TrialOperation whenever the formula, type or decimals change. Validate passes it to
 * SaveOperation and keeps it in FRecord only when the save succeeds. A help panel below the body
 * is shown or hidden by the help button, which also switches the dialog between two fixed heights.
 */
#include "payroll/gzAccountFieldEdit.h"
#include "data/CommandGuard.h"
#include "data/Errors.h"
#include "data/Prompts.h"
#include "payroll/gzFormulaSource.h"
#include "ui/zqComboBox.h"
#include "ui/zqEdit.h"
#include "ui/zqMemo.h"
#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TgzAccountFieldEditFrm::TgzAccountFieldEditFrm(QWidget* parent) : TADlgFrm(parent) {
    setObjectName(QStringLiteral("gzAccountFieldEditFrm"));
    setWindowTitle(QStringLiteral("项目"));
    auto* form = new QFormLayout(Body());
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    FLabel = new TzqEdit(Body());
    FLabel->setObjectName(QStringLiteral("edtFieldLabel"));
    FLabel->setMaxLength(50);
    FType = new TzqComboBox(Body());
    FType->setObjectName(QStringLiteral("cbFieldType"));
    FType->SetDropDownList(true);
    FType->addItems({QStringLiteral("数字型"), QStringLiteral("字符型")});
    FDecimals = new QSpinBox(Body());
    FDecimals->setObjectName(QStringLiteral("udXiaoshu"));
    // QSpinBox clamps a stored Xiaoshu outside 0..12 when SetRecord sets it, and the clamped value
    // is what gets saved.
    FDecimals->setRange(0, 12);
    // Only the arrows change the number.
    if (auto* box = FDecimals->findChild<QLineEdit*>())
        box->setReadOnly(true);
    FFormula = new TzqMemo(Body());
    FFormula->setObjectName(QStringLiteral("memFieldFormula"));
    // SetRecord reads this limit back through MaxLength() to cut longer stored formulas.
    FFormula->SetMaxLength(int(TgzFormulaSource::MaxLength));
    FTrial = new QLabel(Body());
    FTrial->setObjectName(QStringLiteral("lblTrial"));
    FTrial->setWordWrap(true);
    FTrial->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FNote = new TzqMemo(Body());
    FNote->setObjectName(QStringLiteral("memFieldNote"));
    FTotal = new QCheckBox(QStringLiteral("是合计项目"), Body());
    FTotal->setObjectName(QStringLiteral("chkIsTotal"));
    form->addRow(QStringLiteral("项目名称(&N):"), FLabel);
    form->addRow(QStringLiteral("项目类型(&T):"), FType);
    form->addRow(QStringLiteral("小数位(&X):"), FDecimals);
    form->addRow(QStringLiteral("计算公式(&F):"), FFormula);
    form->addRow(QString(), FTrial);
    form->addRow(QStringLiteral("备注(&R):"), FNote);
    form->addRow(QString(), FTotal);

    FHelpArea = new QFrame(this);
    FHelpArea->setObjectName(QStringLiteral("pnlHelp"));
    FHelpArea->setFrameShape(QFrame::StyledPanel);
    auto* helpLayout = new QVBoxLayout(FHelpArea);
    const QStringList lines{
        QStringLiteral("项目名称: 指工资的组成项目,如:基本工资,工龄工资,代扣养老金;"),
        QStringLiteral("项目类型: 指组成工资项目的数据类型,能进行数学计算的为数字型,其他为字符型;"),
        QStringLiteral("计算公式: 项目之间可以进行\"加减乘除\"以及特定的计算机语言计算;"),
        QStringLiteral("备    注: 对项目的补充说明;"),
        QStringLiteral("合    计: 指定是否为\"应发合计\"项目;")};
    for (const QString& line : lines)
        helpLayout->addWidget(new QLabel(line, FHelpArea));
    // The frame goes into the dialog's own layout rather than into Body(), so it sits beneath the
    // form.
    layout()->addWidget(FHelpArea);

    // The help button toggles the explanations instead of opening the help pages.
    disconnect(HelpButton(), &QPushButton::clicked, this, nullptr);
    connect(HelpButton(), &QPushButton::clicked, this, [this] { ToggleHelp(); });
    // The type and the decimals are part of the record that gets checked, so ShowTrial reruns on
    // them too. The label and the note do not trigger it.
    connect(FFormula, &QPlainTextEdit::textChanged, this, &TgzAccountFieldEditFrm::ShowTrial);
    connect(FType, &QComboBox::currentIndexChanged, this, &TgzAccountFieldEditFrm::ShowTrial);
    connect(FDecimals, &QSpinBox::valueChanged, this, &TgzAccountFieldEditFrm::ShowTrial);
    resize(460, ExpandedHeight);
    // The dialog was just sized to 530, which is above 380, so this first toggle collapses it. The
    // dialog therefore opens at 380 with the help hidden.
    ToggleHelp();
}

// Trims the label and the formula but not the note. The type is the combo index: 0 for 数字型, 1 for
// 字符型, and -1 when none is chosen.
RgzAccountfield TgzAccountFieldEditFrm::EditedRecord() const {
    RgzAccountfield record = FRecord;
    record.FieldLabel = FLabel->text().trimmed();
    record.FieldType = FType->currentIndex();
    record.FieldFormula = FFormula->toPlainText().trimmed();
    record.FieldNote = FNote->toPlainText();
    record.IsTotal = FTotal->isChecked();
    record.Xiaoshu = FDecimals->value();
    return record;
}

void TgzAccountFieldEditFrm::ShowTrial() {
    const RgzAccountfield record = EditedRecord();
    // With no check operation, or a formula that is empty after trimming, the line is cleared
    // instead of showing a stale message.
    if (!TrialOperation || record.FieldFormula.isEmpty()) {
        FTrial->clear();
        return;
    }
    RgzFormulaTrial trial;
    // If the operation throws, RunCommand reports it and trial keeps its default-constructed
    // value.
    RunCommand([&] { trial = TrialOperation(record); });
    // The first line fits under the formula; the whole message is a tooltip away.
    FTrial->setText(trial.Message.section(QStringLiteral("\r\n"), 0, 0));
    FTrial->setToolTip(trial.Message);
    QPalette p = FTrial->palette();
    // A refused formula turns red. Otherwise the dialog's own text colour is reapplied, which
    // undoes an earlier red.
    p.setColor(QPalette::WindowText, trial.Refused ? QColor(Qt::red) : palette().color(QPalette::WindowText));
    FTrial->setPalette(p);
}

bool TgzAccountFieldEditFrm::HelpShown() const {
    // Uses isHidden rather than isVisible, so the answer is right even before the dialog is shown.
    return !FHelpArea->isHidden();
}

void TgzAccountFieldEditFrm::ToggleHelp() {
    // The direction comes from the current height, not from the panel: at 530 the dialog collapses
    // to 380, and at 380 it expands to 530.
    const bool collapse = height() > CollapsedHeight;
    FHelpArea->setHidden(collapse);
    HelpButton()->setText(collapse ? QStringLiteral("帮助 ▼") : QStringLiteral("帮助 ▲"));
    // A fixed height stops the user from resizing, which keeps height() at one of the two values
    // this toggle tests.
    setFixedHeight(collapse ? CollapsedHeight : ExpandedHeight);
}

void TgzAccountFieldEditFrm::SetRecord(const RgzAccountfield& record) {
    FRecord = record;
    FLabel->setText(record.FieldLabel);
    // Any stored type other than 0 or 1 leaves the combo empty, and Validate then refuses to save.
    FType->setCurrentIndex(record.FieldType == 0 || record.FieldType == 1 ? record.FieldType : -1);
    // Only an item whose Id is 0 may choose its type; for any other Id the combo is locked.
    FType->setEnabled(record.Id == 0);
    FDecimals->setValue(record.Xiaoshu);
    // A formula stored before the length limit is shown cut, and the user is told so.
    FFormula->setPlainText(record.FieldFormula.left(FFormula->MaxLength()));
    if (record.FieldFormula.size() > FFormula->MaxLength())
        ShowInfo(QStringLiteral("这个项目的计算公式有 %1 个字符, 超过了 %2 个字符的上限; 只显示了前面的部分, "
                                "保存时也只保存这一部分.")
                     .arg(record.FieldFormula.size())
                     .arg(FFormula->MaxLength()));
    FNote->setPlainText(record.FieldNote);
    FTotal->setChecked(record.IsTotal);
}

bool TgzAccountFieldEditFrm::Validate() {
    if (FLabel->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("项目名称必须填写"));
        FLabel->setFocus();
        return false;
    }
    // This catches the -1 that SetRecord sets for an unknown stored type.
    if (FType->currentIndex() < 0) {
        ShowInfo(QStringLiteral("项目类型必须填写"));
        FType->setFocus();
        return false;
    }
    RgzAccountfield record = EditedRecord();
    // A refusal or an error is shown by the guard and keeps the dialog open with the typed values.
    bool saved = false;
    // An unset SaveOperation counts as a failed save here as well.
    RunCommand([&] { saved = SaveOperation && SaveOperation(record); });
    if (!saved)
        return false;
    FRecord = record;
    return true;
}

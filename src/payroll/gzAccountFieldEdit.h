#pragma once
#include "ui/aDlg.h"
#include "payroll/gzAccountfield.h"
#include "payroll/gzFormulaCheck.h"
#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QSpinBox;
class TzqComboBox;
class TzqEdit;
class TzqMemo;

// "项目": one wage item. The type is chosen once, when the item is made (its column keeps it); the
// help button shows or hides the explanations below the buttons.
class TgzAccountFieldEditFrm : public TADlgFrm {
    Q_OBJECT
public:
    static constexpr int CollapsedHeight = 380;
    static constexpr int ExpandedHeight = 530;

    explicit TgzAccountFieldEditFrm(QWidget* parent = nullptr);

    void SetRecord(const RgzAccountfield& record);
    const RgzAccountfield& Record() const { return FRecord; }
    std::function<bool(RgzAccountfield&)> SaveOperation;
    // The formula check of the record as the dialog holds it; its message is shown under the formula.
    std::function<RgzFormulaTrial(const RgzAccountfield&)> TrialOperation;
    // Checks the formula now, as it stands.
    void ShowTrial();
    QLabel* TrialLabel() const { return FTrial; }
    // Above the collapsed height it collapses, otherwise it expands.
    void ToggleHelp();
    bool HelpShown() const;

    TzqEdit* LabelEdit() const { return FLabel; }
    TzqComboBox* TypeCombo() const { return FType; }
    QSpinBox* DecimalsSpin() const { return FDecimals; }
    TzqMemo* FormulaMemo() const { return FFormula; }
    TzqMemo* NoteMemo() const { return FNote; }
    QCheckBox* TotalCheck() const { return FTotal; }

protected:
    bool Validate() override;

private:
    RgzAccountfield EditedRecord() const;

    RgzAccountfield FRecord;
    QLabel* FTrial;
    TzqEdit* FLabel;
    TzqComboBox* FType;
    QSpinBox* FDecimals;
    TzqMemo* FFormula;
    TzqMemo* FNote;
    QCheckBox* FTotal;
    QFrame* FHelpArea;
};

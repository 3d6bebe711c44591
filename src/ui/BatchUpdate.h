#pragma once
#include "ui/a.h"

class QPushButton;
class TzqComboBox;
class TzqEdit;

// The batch-update dialog "修改": one field ("项目") and the value ("值为") the grid writes into
// every selected row.
class TBatchUpdateFrm : public TaFrm {
    Q_OBJECT
public:
    explicit TBatchUpdateFrm(QWidget* parent = nullptr);

    // An entry shows the caption and carries the field name.
    void AddEntry(const QString& caption, const QString& fieldName);
    int EntryCount() const;
    int ItemIndex() const;
    void SetItemIndex(int index);
    // The chosen entry's field name, empty when none is chosen.
    QString FieldName() const;
    QString Value() const;
    void SetValue(const QString& value);
    // Closes with OK only when an entry is chosen.
    void OkClick();
    TzqComboBox* ItemBox() const { return FItems; }
    TzqEdit* ValueEdit() const { return FValue; }
    QPushButton* OkButton() const { return FOk; }
    QPushButton* CancelButton() const { return FCancel; }

private:
    TzqComboBox* FItems;
    TzqEdit* FValue;
    QPushButton* FOk;
    QPushButton* FCancel;
};

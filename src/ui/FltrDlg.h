#pragma once
#include "ui/a.h"
#include <functional>

class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class TDataSet;

// The filter dialog "过滤": pick one text field, then type a key word; the data set keeps the
// rows whose field contains it.
class TFltrDlgFrm : public TaFrm {
    Q_OBJECT
public:
    explicit TFltrDlgFrm(TDataSet& dataSet, QWidget* parent = nullptr);

    // Creates, fills and shows the dialog on the data set; true when it closed with OK.
    static bool Execute(TDataSet& dataSet, const std::function<bool(QDialog&)>& run,
                        QWidget* parent = nullptr);
    // Format("%s like '%%%s%%'") with the quotes of the key word doubled, so that the key word
    // stays a value; empty for an empty key word.
    static QString Condition(const QString& fieldName, const QString& keyWord);

    void NextClick();
    void OkClick();
    QListWidget* FieldList() const { return FFields; }
    QLineEdit* KeyEdit() const { return FKey; }
    QStackedWidget* Steps() const { return FSteps; }
    QPushButton* NextButton() const { return FNext; }
    QPushButton* OkButton() const { return FOk; }

private:
    TDataSet& FDataSet;
    QStackedWidget* FSteps;
    QListWidget* FFields;
    QLineEdit* FKey;
    QPushButton* FNext;
    QPushButton* FOk;
};

#pragma once
#include "ui/aDlg.h"
#include "payroll/gzAccount.h"
#include <functional>

class QCheckBox;
class TzqEdit;
class TzqMemo;

// "账套": name, description and the in-use flag of one account set. 确定 hands the record to the
// save operation it was given and closes only when that succeeded.
class TgzAccountEditFrm : public TADlgFrm {
    Q_OBJECT
public:
    explicit TgzAccountEditFrm(QWidget* parent = nullptr);

    void SetRecord(const RgzAccount& record);
    // The record as saved (Id and table name included) once the dialog closed with OK.
    const RgzAccount& Record() const { return FRecord; }
    std::function<bool(RgzAccount&)> SaveOperation;

    TzqEdit* NameEdit() const { return FName; }
    TzqMemo* NotesMemo() const { return FNotes; }
    QCheckBox* ActiveCheck() const { return FActive; }

protected:
    bool Validate() override;

private:
    RgzAccount FRecord;
    TzqEdit* FName;
    TzqMemo* FNotes;
    QCheckBox* FActive;
};

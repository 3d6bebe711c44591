#pragma once
#include "ui/zqPickEdit.h"
#include <optional>

// A picker edit box of one kind: it owns a copy of the picked record of type R, replaced when the
// box is refilled and freed when it is cleared or destroyed. A kind says how the record shows
// (text and Tag or Hint, in Present), what its value is, and which picker it opens, whose callback
// hands the chosen record to SetRecord:
//     class TDeptPickEdit : public TzqRecordPickEdit<RDepartment> { ... };
template <class R>
class TzqRecordPickEdit : public TzqPickEdit {
public:
    using TzqPickEdit::TzqPickEdit;

    // The record held; null when the box is empty.
    const R* Record() const { return FRecord ? &*FRecord : nullptr; }
    bool IsEmpty() const override { return !FRecord; }

    // Holds a copy of the record (the previous one is freed) and shows it.
    void SetRecord(const R& record) {
        ClearShown();
        FRecord.emplace(record);
        Present(*FRecord);
        Q_EMIT RecordChanged();
    }
    void Clear() override {
        FRecord.reset();
        TzqPickEdit::Clear();
    }

protected:
    // Shows the record: the text, and Tag or Hint as the kind keeps them.
    virtual void Present(const R& record) = 0;

private:
    void ClearShown() {
        FRecord.reset();
        clear();
        SetTag(0);
        SetHint(QString());
    }

    std::optional<R> FRecord;
};

/*
 * Backs the department box with a record: stored values or a pick become a record shown as name
 * with its code as hint, and Value reads its Id.
 */
#include "org/DeptPickEdit.h"
#include <QDialog>

TDeptPickEdit::TDeptPickEdit(QWidget* parent) : TzqRecordPickEdit<RDepartment>(parent) {}

QVariant TDeptPickEdit::Value() const {
    return Record() ? QVariant(Record()->Id) : QVariant();
}

void TDeptPickEdit::SetDepartment(const QVariant& id, const QString& code, const QString& name) {
    Clear();
    if (id.isNull())
        return;
    RDepartment record;
    record.Id = id.toInt();
    record.Code = code;
    record.Name = name;
    SetRecord(record);
}

void TDeptPickEdit::Present(const RDepartment& record) {
    setText(record.Name);
    SetHint(record.Code);
}

bool TDeptPickEdit::RunPicker() {
    bool picked = false;
    const auto fill = [this, &picked](const RDepartment& department) {
        // An all-empty record is what "不选" hands over, so it empties the box instead of storing Id
        // 0.
        if (department.Id == 0 && department.Code.isEmpty())
            Clear();
        else
            SetRecord(department);
        picked = true;
        return int(QDialog::Accepted);
    };
    // The window opens on the box's current code; picked stays false when it is closed without
    // choosing.
    PickDepartment(Code(), fill, window(), FRunner);
    return picked;
}

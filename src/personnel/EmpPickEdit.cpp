/*
 * Ties the record pick edit to employees: the box shows a name and keeps the Id as its tag. Its
 * value is that Id, or null when empty. The picker opens on the tag's Id, and a confirmed employee
 * fills the box through SetRecord.
 */
#include "personnel/EmpPickEdit.h"

TEmpPickEdit::TEmpPickEdit(QWidget* parent) : TzqRecordPickEdit<REmployee>(parent) {}

QVariant TEmpPickEdit::Value() const {
    return Record() ? QVariant(Record()->Id) : QVariant();
}

void TEmpPickEdit::SetEmployee(const QVariant& id, const QString& name) {
    Clear();
    if (id.isNull())
        return;
    REmployee record;
    record.Id = id.toInt();
    record.Name = name;
    SetRecord(record);
}

void TEmpPickEdit::Present(const REmployee& record) {
    setText(record.Name);
    SetTag(record.Id);
}

bool TEmpPickEdit::RunPicker() {
    const auto fill = [this](const REmployee& employee) {
        SetRecord(employee);
        return true;
    };
    return PickEmployee(Tag(), fill, window(), FRunner);
}

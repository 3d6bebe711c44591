/*
 * Owns a TDataSet through a pointer and adds the helpers shared by in-memory sets: declaring
 * fields under the text-size rule, posting or cancelling an edit, and summing a field. Each call
 * goes straight to the wrapped data set.
 */
#include "data/ZqClientDataSet.h"
#include "data/DataSet.h"
#include "data/DbValue.h"
#include "data/Money.h"

TZqClientDataSet::TZqClientDataSet(QObject* parent) : QObject(parent), FDataSet(std::make_unique<TDataSet>()) {}

TZqClientDataSet::~TZqClientDataSet() = default;

void TZqClientDataSet::ApplyEdits() { FDataSet->UpdateRecord(); }

TField* TZqClientDataSet::AddField(TFieldType type, const QString& name, const QString& label, bool visible) {
    const int size = (type == TFieldType::Text) ? DefaultTextSize : 0;
    return FDataSet->AddField(name, type, label, visible, size);
}

TField* TZqClientDataSet::AddFieldDef(TFieldType type, const QString& name, const QString& label, bool visible,
                                      int size) {
    TField* field = AddField(type, name, label, visible);
    if (type == TFieldType::Text)
        field->SetSize(size > DefaultTextSize ? std::min(size, MaxTextSize) : DefaultTextSize);
    return field;
}

void TZqClientDataSet::PostIfEditing() {
    if (FDataSet->IsEditing())
        FDataSet->Post();
}

void TZqClientDataSet::CancelIfEditing() { FDataSet->Cancel(); }

double TZqClientDataSet::FieldSum(TField* field) {
    if (!FDataSet->Active())
        return 0;
    QList<double> values;
    values.reserve(FDataSet->RecordCount());
    // Reads each row by index without moving the cursor, then adds the values with TMoney::Sum.
    for (int row = 0; row < FDataSet->RecordCount(); ++row)
        values << VarToDouble(FDataSet->ValueAt(row, field->Index()));
    return TMoney::Sum(values);
}

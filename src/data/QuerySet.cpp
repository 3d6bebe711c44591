/*
 * Query sets reuse TRecordSet, widening each new field's display to 75 and restoring the cursor
 * after a refresh.
 */
#include "data/QuerySet.h"
#include "data/DataSet.h"

TField* TQuerySet::AddField(TFieldType type, const QString& name, const QString& label, bool visible, int size) {
    TField* field = TRecordSet::AddField(type, name, label, visible, size);
    field->SetDisplayWidth(75);
    return field;
}

void TQuerySet::RefreshAt(TField* field) {
    // Read before Refresh, which reopens the rows.
    const QVariant value = (field && DataSet().Active()) ? field->Value() : QVariant();
    Refresh();
    if (field && !value.isNull())
        DataSet().Locate(field->FieldName(), value);
}

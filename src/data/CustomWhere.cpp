/*
 * Keeps the single filter row of a search form: Reset opens or empties the data set and appends
 * one row in insert state, and ComposeInto builds conditions from that row, resetting first when
 * the set is closed.
 */
#include "data/CustomWhere.h"
#include "data/DataSet.h"

void TCustomWhere::Reset() {
    TDataSet& ds = DataSet();
    ds.Cancel();
    if (!ds.Active())
        ds.CreateDataSet();
    else
        ds.EmptyDataSet();
    ds.Append();
}

TWhereBuilder TCustomWhere::Compose() {
    TWhereBuilder where;
    ComposeInto(where);
    return where;
}

void TCustomWhere::ComposeInto(TWhereBuilder& where) {
    if (!DataSet().Active())
        Reset();
    ApplyEdits();
    AddConditions(where);
}

bool TCustomWhere::HasValue(const TField* field) {
    const QVariant value = field->Value();
    if (value.isNull())
        return false;
    switch (field->DataType()) {
    case TFieldType::Integer:
    case TFieldType::Float:
        // Zero and negative numbers count as unset.
        return field->AsFloat() > 0;
    case TFieldType::Text:
    case TFieldType::Memo:
        return !field->AsString().isEmpty();
    default:
        return true;
    }
}

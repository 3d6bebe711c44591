#pragma once
#include "data/WhereBuilder.h"
#include "data/ZqClientDataSet.h"

// The one-row filter of a search form. A subclass declares its filter fields (invisible, with
// AddFieldDef) and says which condition each field adds when it holds a value; bound edit
// controls write into the row, which Reset empties.
class TCustomWhere : public TZqClientDataSet {
    Q_OBJECT
public:
    explicit TCustomWhere(QObject* parent = nullptr) : TZqClientDataSet(parent) {}

    // Cancels a pending edit and starts a new, empty filter row in insert state.
    virtual void Reset();
    // ApplyEdits, then the conditions of every field that holds a value, in declaration order.
    TWhereBuilder Compose();
    // The same conditions after those the builder holds already (a set's own restriction).
    void ComposeInto(TWhereBuilder& where);

    // A number counts as set above 0, a text when not empty, a date when not null.
    static bool HasValue(const TField* field);

protected:
    virtual void AddConditions(TWhereBuilder& where) const = 0;
};

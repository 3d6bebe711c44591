#pragma once
#include "data/RecordSet.h"

// The set family built on queries: like TRecordSet, with fields shown 75 characters wide and a
// refresh that comes back to the same row.
class TQuerySet : public TRecordSet {
    Q_OBJECT
public:
    explicit TQuerySet(QObject* parent = nullptr) : TRecordSet(parent) {}

    TField* AddField(TFieldType type, const QString& name, const QString& label, bool visible, int size = -1);
    // Refreshes and moves to the first row whose field holds the value the current row held.
    void RefreshAt(TField* field);
};

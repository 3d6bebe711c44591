#pragma once
#include "data/RecordSet.h"

// The report layouts one print command offers: Id and title of each row of its group.
class TRepSet : public TRecordSet {
    Q_OBJECT
public:
    explicit TRepSet(QObject* parent = nullptr);

    // Loads the group's reports ordered by title; returns how many there are.
    int OpenGroup(int groupId);

    TField* IdField;
    TField* TitleField;
};

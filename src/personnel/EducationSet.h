/*
 * Declares the record set over the education table; its constructor creates these public TField
 * pointers and binds them to TEducationData.
 */
#pragma once
#include "personnel/EducationData.h"
#include "personnel/EmpRecordSet.h"

// An employee's schools.
class TEducationSet : public TEmpRecordSet<TEducationSet, TEducationData> {
    Q_OBJECT
public:
    explicit TEducationSet(QObject* parent = nullptr);

    TField* IdFld;
    TField* EmpIdFld;
    TField* BeginDateFld;
    TField* EndDateFld;
    TField* SchoolFld;
    TField* MajorFld;
    TField* AttesterFld;
    TField* NoteFld;
};

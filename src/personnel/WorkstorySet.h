/*
 * Declares the earlier-jobs record set, whose field pointers the constructor fills and binds to
 * TWorkstoryData members.
 */
#pragma once
#include "personnel/EmpRecordSet.h"
#include "personnel/WorkstoryData.h"

// An employee's earlier jobs.
class TWorkstorySet : public TEmpRecordSet<TWorkstorySet, TWorkstoryData> {
    Q_OBJECT
public:
    explicit TWorkstorySet(QObject* parent = nullptr);

    TField* IdFld;
    TField* EmpIdFld;
    TField* BeginDateFld;
    TField* EndDateFld;
    TField* CompanyFld;
    TField* DutyFld;
    TField* AttesterFld;
    TField* NoteFld;
};

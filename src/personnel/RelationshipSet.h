/*
 * Declares the relation record set, whose field pointers the constructor fills and binds to
 * TRelationshipData members.
 */
#pragma once
#include "personnel/EmpRecordSet.h"
#include "personnel/RelationshipData.h"

// An employee's family members and other relations.
class TRelationshipSet : public TEmpRecordSet<TRelationshipSet, TRelationshipData> {
    Q_OBJECT
public:
    explicit TRelationshipSet(QObject* parent = nullptr);

    TField* IdFld;
    TField* EmpIdFld;
    TField* NameFld;
    TField* RelationFld;
    TField* BirthdayFld;
    TField* CompanyDutyFld;
    TField* NoteFld;
};

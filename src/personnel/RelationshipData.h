#pragma once
#include <QDate>
#include <QString>

// One family member or other relation of an employee (relationship).
struct TRelationshipData {
    int Id = 0;
    int EmpId = 0;
    QString Name;
    QString Relation;
    QDate Birthday;
    QString CompanyDuty;
    QString Note;
};

#pragma once
#include <QDate>
#include <QString>

// One school of an employee (education).
struct TEducationData {
    int Id = 0;
    int EmpId = 0;
    QDate BeginDate;
    QDate EndDate;
    QString School;
    QString Major;
    QString Attester;
    QString Note;
};

#pragma once
#include <QDate>
#include <QString>

// One earlier job of an employee (workstory).
struct TWorkstoryData {
    int Id = 0;
    int EmpId = 0;
    QDate BeginDate;
    QDate EndDate;
    QString Company;
    QString Duty;
    QString Attester;
    QString Note;
};

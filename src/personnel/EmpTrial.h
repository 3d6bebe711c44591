#pragma once
#include <QDate>
#include <QString>

// An employee's probation (emptrials).
struct REmpTrial {
    int Id = 0;    // the employee
    int TryId = 0; // the employee key of his probation row; 0 when he has none
    QString Code;
    QString Name;
    QString TryJob;
    QDate TryDate1;
    QDate TryDate2;
    double TryWage = 0;
    QString TryPlan;
    QDate TestDate;
    QString Testman;
    QString TryResult;
};

#pragma once
#include <QDate>
#include <QString>
#include <optional>

// A departure (empjout) as the departure statements take it.
struct REmpjout {
    int Id = 0; // the departure's key; 0 for a departure not stored yet
    int EmpId = 0;
    QString EmpCode;
    QString EmpName;
    QDate OutDutyDate;
    std::optional<int> OutDeptId;
    QString OutDuty;
    QDate DisDate;
    QString DisType;
    QString Disman;
    QString Dismarks;
};

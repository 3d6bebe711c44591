#pragma once
#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

// The joining record of an employee (empjoin), as the joining and salary editors exchange it.
// GangchiBZ and JinengBZ hold what the salary editor's boxes hold: NULL, a number, or the text
// the user typed, which the salary save accepts only when it reads as a number.
struct REmpjoin {
    int EmpId = 0;
    QString EmpName;
    QString Code;
    QString BankId;
    QString YangBaoId;
    QString YiBaoId;
    QString ComeFrom;
    QString EmployType;
    QDate JoinDate;
    std::optional<int> JoinDeptId;
    QString JoinDeptCode;
    QString JoinDeptName;
    QString JoinDuty;
    QString Joinmarks;
    QString Gangchi;
    QString Jineng;
    QVariant GangchiBZ;
    QVariant JinengBZ;
};

#pragma once
#include <QDate>
#include <QMetaType>
#include <QString>
#include <optional>

// One employee as the employee windows, the register and payroll exchange him. An invalid date
// and an empty optional are the "no value" of a date or number the user left empty.
struct REmployee {
    int Id = 0;     // 0 for an employee not stored yet
    int JoutId = 0; // his current departure; 0 while employed
    QString Name;
    QString NickName;
    QString Sex;
    QString IsMry;
    QString Folk;
    QString Diploma;
    QString Degree;
    QString Party;
    QString JobTitle;
    QString Native;
    QString BirthPlace;
    QString Hukou;
    QString Bloodtype;
    QString Religion;
    QString Milivice;
    QString IdCode;
    QDate Birthday;
    QDate GraduateDate;
    int Stature = 0;
    QString Tel;
    QString Address;
    QString School;
    QString Specialty;
    QString Biography;
    QString SocialRelation;
    QString Rewards;
    QString Techtitles;
    QString Training;
    QString OtherNote;
    QString S1, S2, S3, S4, S5, S6, S7, S8, S9, S10, S11, S12;
    std::optional<double> F1, F2, F3;
    QDate D1, D2, D3;
    // Employment (empjoin).
    QString Code;
    QString YangBaoId;
    QString YiBaoId;
    QString ComeFrom;
    QString EmployType;
    QDate DutyDate;
    std::optional<int> DutyDeptId;
    QString DutyDeptCode;
    QString DutyDeptName;
    QString DutyName;
    QDate JoinDate;
    QDate TestDate; // end of probation (emptrials)
    int AgeOfWork = 0;
    QString BankId;
    QString Gangchi;
    std::optional<double> GangchiBZ;
    QString Jineng;
    std::optional<double> JinengBZ;
    // Payroll membership (gz_accountemp); none when he belongs to no account set.
    std::optional<int> AccountId;
    QString AccountName;
};

Q_DECLARE_METATYPE(REmployee)

#pragma once
#include <QDateTime>
#include <QMetaType>
#include <QString>

// One wage sheet header (a month of one department, or of the whole company when DeptId is 0).
struct RGzMonth {
    int Id = 0;
    int YearX = 0;
    int MonthX = 0;
    int DeptId = 0;
    QString DeptCode;
    QString DeptName;
    QString Title;
    QString Billman;
    QString Checkman;
    QDateTime BillTime;
    QDateTime CheckTime;
    bool Locked = false;
};

Q_DECLARE_METATYPE(RGzMonth)

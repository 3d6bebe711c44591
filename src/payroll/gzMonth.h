#pragma once
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QVariant>

// One wage sheet header (gz_month) as it travels between the month set, its dialogs and the sheet
// window. Id 0 means "no sheet".
struct RGzMonth {
    int Id = 0;
    int YearX = 0;
    int MonthX = 0;
    // The sheet's department; null for a sheet of the whole company.
    QVariant DeptId;
    // The department's code: filled by the new-sheet dialog only, it picks the employees of the
    // department and of every department below it.
    QString DeptCode;
    QString DeptName;
    QString Title;
    // Login ids of the operator who made the sheet and of the one who checked it (empty: unchecked).
    QString Billman;
    QString Checkman;
    // Invalid means null: no check time while the sheet is unchecked.
    QDateTime BillTime;
    QDateTime CheckTime;
    bool Locked = false;

    bool Checked() const { return CheckTime.isValid() || !Checkman.isEmpty(); }
};

Q_DECLARE_METATYPE(RGzMonth)

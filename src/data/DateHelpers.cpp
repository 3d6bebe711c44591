/*
 * Gives the bounds of a Sunday-to-Saturday week or a month, and a guard that warns when a data set
 * is not open.
 */
#include "data/DateHelpers.h"
#include "data/Prompts.h"

// dayOfWeek runs from 1 (Monday) to 7 (Sunday), so Sunday steps back 0 days and Wednesday 3.
QDate FirstDayOfWeek(const QDate& day) { return day.addDays(-(day.dayOfWeek() % 7)); }

QDate LastDayOfWeek(const QDate& day) { return FirstDayOfWeek(day).addDays(6); }

QDate FirstDayOfMonth(const QDate& day) { return QDate(day.year(), day.month(), 1); }

QDate LastDayOfMonth(const QDate& day) { return QDate(day.year(), day.month(), day.daysInMonth()); }

bool CheckDataSetOpen(bool isOpen) {
    if (!isOpen)
        ShowMessage(QStringLiteral("\r\n系统提示：请先打开数据集再操作."));
    return isOpen;
}

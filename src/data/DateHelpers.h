#pragma once
#include <QDate>

// Weeks start on Sunday and end on Saturday.
QDate FirstDayOfWeek(const QDate& day = QDate::currentDate());
QDate LastDayOfWeek(const QDate& day = QDate::currentDate());
QDate FirstDayOfMonth(const QDate& day = QDate::currentDate());
QDate LastDayOfMonth(const QDate& day = QDate::currentDate());

// The guard of commands that need an open data set: shows
// "\r\n系统提示：请先打开数据集再操作." and answers false when it is not open.
bool CheckDataSetOpen(bool isOpen);

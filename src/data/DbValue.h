#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

// Reading what either engine returns: SQLite hands dates back as text and Booleans as 0/1,
// PostgreSQL as typed values. NULL reads as the empty value of each type.
QDate VarToDate(const QVariant& value);
QDateTime VarToDateTime(const QVariant& value);
bool VarToBool(const QVariant& value);
int VarToInt(const QVariant& value);
qint64 VarToInt64(const QVariant& value);
double VarToDouble(const QVariant& value);
QString VarToText(const QVariant& value);

// The form every value is bound in: dates as "yyyy-MM-dd", date-times as "yyyy-MM-dd HH:mm:ss".
QString DateToText(const QDate& date);
QString DateTimeToText(const QDateTime& dateTime);
QDate TextToDate(const QString& text);
QDateTime TextToDateTime(const QString& text);

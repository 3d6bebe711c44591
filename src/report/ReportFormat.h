#pragma once
#include <QString>
#include <QVariant>

// The text a value prints as. Numbers take formats such as "0", "0.00", "#,##0.00", "¥#,##0.00元" or
// "0.0%" (digits after the point fix the decimals, a comma groups thousands, '#' after the point drops
// trailing zeros); dates and times take Qt's "yyyy-MM-dd hh:mm". Amounts are rounded once, half away
// from zero on their decimal text.
class TReportFormat {
public:
    static QString Format(const QVariant& value, const QString& format = {});
    static QString FormatNumber(double value, const QString& format);
    static bool IsNumber(const QVariant& value);
    static bool IsDateTime(const QVariant& value);
};

#pragma once
#include <QString>
#include <QVariant>
#include <optional>

// The text a value prints as. Numbers take formats such as "0", "0.00", "#,##0.00", "¥#,##0.00元" or
// "0.0%" (digits after the point fix the decimals, a comma groups thousands, '#' after the point drops
// trailing zeros); dates and times take Qt's "yyyy-MM-dd hh:mm". Amounts are rounded once, half away
// from zero on their decimal text.
class TReportFormat {
public:
    // The parts of a number format: "¥#,##0.0#元" is prefix ¥, grouping, at least one whole digit, one
    // to two decimals and suffix 元. A '%' in the suffix shows the value times 100.
    struct TNumberPattern {
        QString Prefix;
        QString Suffix;
        int MinIntDigits = 0;
        int MinDecimals = 0;
        int MaxDecimals = 0;
        bool Grouping = false;
        bool Percent = false;
    };

    static QString Format(const QVariant& value, const QString& format = {});
    static QString FormatNumber(double value, const QString& format);
    // Nothing when the format holds no digit placeholder.
    static std::optional<TNumberPattern> NumberPattern(const QString& format);
    // The number the formatted text shows, rounded as the text is; a percentage stays a fraction.
    static double ShownNumber(double value, const QString& format);
    static bool IsNumber(const QVariant& value);
    static bool IsDateTime(const QVariant& value);
};

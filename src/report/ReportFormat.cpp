/*
 * Turns report values into text. Format chooses by the variant's type: a number with a format goes
 * through FormatNumber and a number without one prints in full. Dates, times and booleans use
 * fixed layouts unless the format holds date letters. NumberPattern splits a number format into
 * prefix, pattern and suffix, and both FormatNumber and ShownNumber take their decimals and
 * percent flag from it, so a printed amount and the number it stands for are rounded alike.
 */
#include "report/ReportFormat.h"
#include "data/Money.h"
#include <QDate>
#include <QDateTime>
#include <cmath>

namespace {

bool IsPatternChar(QChar c) {
    return c == u'0' || c == u'#' || c == u',' || c == u'.';
}

// Any one of these letters makes a format a date format. "0.00" has none, so a date given a number
// format prints in its default layout.
bool LooksLikeDateFormat(const QString& format) {
    for (QChar c : format)
        if (c == u'y' || c == u'M' || c == u'd' || c == u'h' || c == u'H' || c == u'm' || c == u's')
            return true;
    return false;
}

// Puts a comma before each digit whose count of following digits is a multiple of three. For
// "1234567" (n = 7) the commas go before i = 1 and i = 4, giving "1,234,567". Takes digits only,
// without a sign.
QString Group(const QString& digits) {
    QString out;
    const qsizetype n = digits.size();
    out.reserve(n + n / 3);
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

} // namespace

bool TReportFormat::IsNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool TReportFormat::IsDateTime(const QVariant& value) {
    const int type = value.typeId();
    return type == QMetaType::QDate || type == QMetaType::QDateTime || type == QMetaType::QTime;
}

std::optional<TReportFormat::TNumberPattern> TReportFormat::NumberPattern(const QString& format) {
    // prefix, the run of pattern characters, suffix
    qsizetype start = 0;
    // In "¥#,##0.00元" start stops at '#' (1) and end stops at 元, so the pattern is "#,##0.00".
    while (start < format.size() && !IsPatternChar(format[start]))
        ++start;
    qsizetype end = start;
    while (end < format.size() && IsPatternChar(format[end]))
        ++end;
    const QString pattern = format.mid(start, end - start);
    // A run of only commas and points, such as the "." found in "yyyy.MM.dd", is not a number
    // pattern.
    if (!pattern.contains(u'0') && !pattern.contains(u'#'))
        return std::nullopt;
    TNumberPattern parts;
    parts.Prefix = format.left(start);
    parts.Suffix = format.mid(end);
    parts.Percent = parts.Suffix.contains(u'%');
    const qsizetype point = pattern.indexOf(u'.');
    const QString intPart = point < 0 ? pattern : pattern.left(point);
    const QString fracPart = point < 0 ? QString() : pattern.mid(point + 1);
    // For "0.0#" MaxDecimals is 2 and MinDecimals is 1. Before the point only '0's count as
    // required digits, so "#,##0" needs one whole digit and "#.##" needs none.
    parts.MaxDecimals = int(fracPart.count(u'0') + fracPart.count(u'#'));
    parts.MinDecimals = int(fracPart.count(u'0'));
    parts.Grouping = intPart.contains(u',');
    parts.MinIntDigits = int(intPart.count(u'0'));
    return parts;
}

double TReportFormat::ShownNumber(double value, const QString& format) {
    const std::optional<TNumberPattern> parts = NumberPattern(format);
    if (!parts)
        return TMoney::Normalize(value);
    // 0.12345 with "0.0%" rounds 12.345 to 12.3 and returns 0.123, the fraction the text shows.
    if (parts->Percent)
        return TMoney::Normalize(TMoney::Round(value * 100, parts->MaxDecimals) / 100);
    return TMoney::Round(value, parts->MaxDecimals);
}

QString TReportFormat::FormatNumber(double value, const QString& format) {
    const std::optional<TNumberPattern> parts = NumberPattern(format);
    if (!parts)
        return TReportFormat::Format(value);
    const QString& prefix = parts->Prefix;
    const QString& suffix = parts->Suffix;
    if (parts->Percent)
        value *= 100;
    const int maxDecimals = parts->MaxDecimals;
    const int minDecimals = parts->MinDecimals;
    const bool grouping = parts->Grouping;
    const int minIntDigits = parts->MinIntDigits;

    const double rounded = TMoney::Round(value, maxDecimals);
    // Digits come from the absolute value and the sign is added last, in front of the prefix,
    // giving "-¥1.50" rather than "¥-1.50".
    QString text = QString::number(std::fabs(rounded), 'f', maxDecimals);
    QString whole = text;
    QString fraction;
    if (maxDecimals > 0) {
        whole = text.left(text.indexOf(u'.'));
        fraction = text.mid(text.indexOf(u'.') + 1);
        // Trailing zeros beyond the required decimals are dropped: 2.5 with "0.0#" gives "2.50"
        // and then "2.5"; with "0.00" it stays "2.50".
        while (fraction.size() > minDecimals && fraction.endsWith(u'0'))
            fraction.chop(1);
    }
    // With no '0' before the point, a zero whole part is dropped, so 0.5 with "#.##" prints ".5"
    // and 0 with "#" prints nothing. Required '0's then pad the whole part, so "000" shows 7 as
    // "007".
    if (whole == u"0" && minIntDigits == 0)
        whole.clear();
    while (whole.size() < minIntDigits)
        whole.prepend(u'0');
    if (grouping)
        whole = Group(whole);
    QString result = whole;
    if (!fraction.isEmpty())
        result += u'.' + fraction;
    // A minus shows only when a nonzero digit remains, so -0.004 with "0.00" prints "0.00", not
    // "-0.00".
    bool negative = false;
    if (rounded < 0)
        for (QChar c : result)
            negative = negative || (c >= u'1' && c <= u'9');
    return (negative ? QStringLiteral("-") : QString()) + prefix + result + suffix;
}

QString TReportFormat::Format(const QVariant& value, const QString& format) {
    if (!value.isValid() || value.isNull())
        return {};
    if (IsNumber(value)) {
        const double number = value.toDouble();
        if (!format.isEmpty())
            return FormatNumber(number, format);
        // Floating values print with 15 significant digits, so 0.1 + 0.2 prints "0.3". Integer
        // types print all their digits.
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
            return QString::number(TMoney::Normalize(number), 'g', 15);
        return value.toString();
    }
    const bool dateFormat = !format.isEmpty() && LooksLikeDateFormat(format);
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(dateFormat ? format : QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(dateFormat ? format : QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case QMetaType::QTime:
        return value.toTime().toString(dateFormat ? format : QStringLiteral("hh:mm:ss"));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("是") : QStringLiteral("否");
    default:
        return value.toString();
    }
}

/*
 * Rounds and cleans amounts through their 15-significant-digit decimal text; Sum adds in long
 * double and normalizes only the total, so per-value noise is not rounded away early.
 */
#include "data/Money.h"
#include <QString>
#include <cmath>

namespace {
constexpr int kDigits = 15;
}

double TMoney::Normalize(double value) {
    if (!std::isfinite(value) || value == 0)
        return value;
    return QString::number(value, 'e', kDigits - 1).toDouble();
}

double TMoney::Round(double value, int decimals) {
    if (!std::isfinite(value) || value == 0)
        return value;
    // d.dddddddddddddde±XX: the 15 significant digits and the exponent of the first one.
    const QString text = QString::number(std::fabs(value), 'e', kDigits - 1);
    const qsizetype ePos = text.indexOf(u'e');
    const QString digits = text.left(ePos).remove(u'.');
    const int exponent = text.mid(ePos + 1).toInt();
    // Example: 2.675 with 2 decimals gives digits 267500000000000, exponent 0 and kept 3. The
    // mantissa 267 gains one for the digit 5, so the result is 268e-2 = 2.68; a carry such as
    // 999+1 simply becomes 1000.
    const int kept = exponent + 1 + decimals; // digits before the rounding position
    if (kept >= kDigits)
        return std::copysign(text.toDouble(), value);
    if (kept < 0)
        return std::copysign(0.0, value);
    qint64 mantissa = kept == 0 ? 0 : digits.left(kept).toLongLong();
    if (digits[kept].digitValue() >= 5)
        ++mantissa;
    const double rounded = QStringLiteral("%1e%2").arg(mantissa).arg(-decimals).toDouble();
    return std::copysign(rounded, value);
}

double TMoney::Sum(const QList<double>& values) {
    long double total = 0;
    for (double v : values)
        total += v;
    return Normalize(static_cast<double>(total));
}

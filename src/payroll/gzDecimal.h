#pragma once
#include <QString>
#include <boost/multiprecision/cpp_dec_float.hpp>
#include <optional>

// The exact decimal of wage formulas: a decimal floating point with 28 significant digits, so 0.1
// is 0.1 and sums of money never pick up binary rounding.
using TgzDecimal =
    boost::multiprecision::number<boost::multiprecision::cpp_dec_float<28>, boost::multiprecision::et_off>;

namespace gzDecimal {

// The value a stored float stands for: its 15 significant digits, as the clerk saw it.
TgzDecimal FromDouble(double value);
// Those 15 significant digits of a finite value as a signed whole number, and the power of ten of
// its last digit: 3000.5 gives 300050000000000 and -11.
void SignificantDigits(double value, qint64& digits, int& exponent);
// A decimal literal ("12", "0.5", "1e3"); empty when the text is no number.
std::optional<TgzDecimal> FromText(const QString& text);
TgzDecimal FromInteger(qint64 value);
// 10 to the power n, for |n| up to 400.
const TgzDecimal& Pow10(int n);

// a / b (b not 0): exact by a power of ten, else rounded half away from zero to 28 significant
// digits, so that a quotient with no more digits than that comes out exact (2.1 / 0.7 is 3),
// whatever the division did on the way.
TgzDecimal Quotient(const TgzDecimal& a, const TgzDecimal& b);
// a - trunc(a / b) * b (b not 0), exact however many digits the quotient would have; a's sign.
TgzDecimal Remainder(const TgzDecimal& a, const TgzDecimal& b);

// Half away from zero, at n decimal places (negative n rounds to tens, hundreds, ...).
TgzDecimal Round(const TgzDecimal& value, int places);
TgzDecimal Trunc(const TgzDecimal& value, int places);
// The nearest double, for storing into a float column.
double ToDouble(const TgzDecimal& value);
// Round(value, places) for places 0 to 15, and the nearest double of that, in one step: what a
// number item of that many decimals shows and stores.
TgzDecimal RoundToDouble(const TgzDecimal& value, int places, double& nearest);
// Rounded half away from zero to exactly that many decimals: Fixed(1234.5, 2) is "1234.50".
QString Fixed(const TgzDecimal& value, int places);
// Plain notation without exponent, trailing zeros dropped: "2.5", "-3", "0.001".
QString ToText(const TgzDecimal& value);
// The whole number the value holds, when it holds one that fits 64 bits.
std::optional<qint64> ToInteger(const TgzDecimal& value);

} // namespace gzDecimal

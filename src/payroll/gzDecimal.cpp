#include "payroll/gzDecimal.h"
#include <boost/multiprecision/cpp_int.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace gzDecimal {

namespace {

constexpr int kPowLimit = 400;
constexpr int kSignificantDigits = 28;

using TWholeNumber = boost::multiprecision::cpp_int;

// |value| as a whole number of every digit the decimal holds, times a power of ten.
struct RScaled {
    TWholeNumber Digits;
    long long Exponent = 0;
};

RScaled Scaled(const TgzDecimal& value) {
    const std::string s =
        boost::multiprecision::abs(value).str(std::numeric_limits<TgzDecimal>::max_digits10, std::ios_base::scientific);
    const std::size_t e = s.find('e');
    std::string digits;
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] != '.')
            digits += s[i];
    long long exponent = std::atoll(s.c_str() + e + 1) - static_cast<long long>(digits.size() - 1);
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    return {TWholeNumber(digits), exponent};
}

const std::vector<TgzDecimal>& PowerTable() {
    static const std::vector<TgzDecimal> table = [] {
        std::vector<TgzDecimal> powers;
        powers.reserve(2 * kPowLimit + 1);
        for (int n = -kPowLimit; n <= kPowLimit; ++n)
            powers.emplace_back("1e" + std::to_string(n));
        return powers;
    }();
    return table;
}

} // namespace

const TgzDecimal& Pow10(int n) {
    return PowerTable()[std::size_t(std::clamp(n, -kPowLimit, kPowLimit) + kPowLimit)];
}

TgzDecimal FromInteger(qint64 value) {
    return TgzDecimal(static_cast<long long>(value));
}

TgzDecimal FromDouble(double value) {
    if (value == 0 || !std::isfinite(value))
        return TgzDecimal(0);
    // Whole amounts are common and need no scaling.
    if (std::abs(value) < 1e15 && std::trunc(value) == value)
        return TgzDecimal(static_cast<long long>(value));
    qint64 digits = 0;
    int exponent = 0;
    SignificantDigits(value, digits, exponent);
    return TgzDecimal(static_cast<long long>(digits)) * Pow10(exponent);
}

void SignificantDigits(double value, qint64& digits, int& exponent) {
    // d.dddddddddddddde±x: the digits without the point, and x moved to the last of them.
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    const std::string_view text(buffer, std::size_t(result.ptr - buffer));
    const std::size_t e = text.find('e');
    qint64 mantissa = 0;
    bool negative = false;
    for (std::size_t i = 0; i < e; ++i) {
        const char c = text[i];
        if (c == '-')
            negative = true;
        else if (c >= '0' && c <= '9')
            mantissa = mantissa * 10 + (c - '0');
    }
    int power = 0;
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), power);
    digits = negative ? -mantissa : mantissa;
    exponent = power - 14;
}

std::optional<TgzDecimal> FromText(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool digits = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c.isDigit() && c.unicode() < 128)
            digits = true;
        else if (!(c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E'))
            return std::nullopt;
    }
    if (!digits)
        return std::nullopt;
    try {
        return TgzDecimal(t.toStdString());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

TgzDecimal Quotient(const TgzDecimal& a, const TgzDecimal& b) {
    // By a power of ten (every percent): exact, and no division at all.
    const long long divisorOrder = b.backend().order();
    if (std::abs(divisorOrder) <= kPowLimit && boost::multiprecision::abs(b) == Pow10(int(divisorOrder)))
        return b < 0 ? TgzDecimal(-(a * Pow10(int(-divisorOrder)))) : TgzDecimal(a * Pow10(int(-divisorOrder)));
    // The division multiplies by a rounded inverse, so even an exact quotient arrives a few units
    // off in a digit far beyond the 28th; rounding there brings it back.
    const TgzDecimal q = a / b;
    if (q == 0)
        return q;
    const long long shift = kSignificantDigits - 1 - static_cast<long long>(q.backend().order());
    if (std::abs(shift) <= kPowLimit)
        return boost::multiprecision::round(q * Pow10(int(shift))) * Pow10(int(-shift));
    return boost::multiprecision::scalbn(boost::multiprecision::round(boost::multiprecision::scalbn(q, shift)), -shift);
}

TgzDecimal Remainder(const TgzDecimal& a, const TgzDecimal& b) {
    // As whole numbers over a common power of ten; a quotient too large for the decimal's digits
    // would otherwise leave a remainder of noise.
    if (a == 0)
        return a;
    const RScaled x = Scaled(a);
    const RScaled y = Scaled(b);
    TWholeNumber rest;
    long long exponent = 0;
    if (x.Exponent >= y.Exponent) {
        // (digits * 10^shift) mod d without writing out 10^shift
        const TWholeNumber power = boost::multiprecision::powm(TWholeNumber(10), TWholeNumber(x.Exponent - y.Exponent), y.Digits);
        const TWholeNumber head = x.Digits % y.Digits;
        rest = head * power % y.Digits;
        exponent = y.Exponent;
    } else {
        const long long shift = y.Exponent - x.Exponent;
        // Shifted further than a has digits, b is the larger and a is its own remainder.
        if (shift > std::numeric_limits<TgzDecimal>::max_digits10) {
            rest = x.Digits;
        } else {
            const TWholeNumber divisor = y.Digits * boost::multiprecision::pow(TWholeNumber(10), unsigned(shift));
            rest = x.Digits % divisor;
        }
        exponent = x.Exponent;
    }
    const TgzDecimal result(rest.str() + 'e' + std::to_string(exponent));
    return a < 0 ? TgzDecimal(-result) : result;
}

TgzDecimal Round(const TgzDecimal& value, int places) {
    // boost's round() goes half away from zero, as money does.
    return boost::multiprecision::round(value * Pow10(places)) * Pow10(-places);
}

TgzDecimal Trunc(const TgzDecimal& value, int places) {
    return boost::multiprecision::trunc(value * Pow10(places)) * Pow10(-places);
}

std::optional<qint64> ToInteger(const TgzDecimal& value) {
    static const TgzDecimal lowest(std::numeric_limits<long long>::min());
    static const TgzDecimal highest(std::numeric_limits<long long>::max());
    if (value < lowest || value > highest || boost::multiprecision::trunc(value) != value)
        return std::nullopt;
    return qint64(value.convert_to<long long>());
}

double ToDouble(const TgzDecimal& value) {
    // Whole numbers of up to 15 digits over a power of ten divide exactly into the nearest double;
    // anything else goes through the decimal text.
    for (int places = 0; places <= 15; ++places) {
        const TgzDecimal scaled = value * Pow10(places);
        if (boost::multiprecision::abs(scaled) >= TgzDecimal(1e15))
            break;
        if (boost::multiprecision::trunc(scaled) == scaled)
            return double(scaled.convert_to<long long>()) / std::pow(10.0, places);
    }
    return std::strtod(value.str(28, std::ios_base::scientific).c_str(), nullptr);
}

TgzDecimal RoundToDouble(const TgzDecimal& value, int places, double& nearest) {
    places = std::clamp(places, 0, 15);
    static const double powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    static const TgzDecimal limit(1e15);
    static const TgzDecimal half(0.5);
    const TgzDecimal scaled = places == 0 ? value : value * Pow10(places);
    if (boost::multiprecision::abs(scaled) >= limit) {
        const TgzDecimal rounded = Round(value, places);
        nearest = ToDouble(rounded);
        return rounded;
    }
    // Whole part by truncation, then half away from zero on what is left: cheaper than round().
    long long whole = scaled.convert_to<long long>();
    const TgzDecimal rest = scaled - TgzDecimal(whole);
    if (rest >= half)
        ++whole;
    else if (-rest >= half)
        --whole;
    // Both are exact doubles, so the quotient is the double nearest the decimal.
    nearest = double(whole) / powers[places];
    return places == 0 ? TgzDecimal(whole) : TgzDecimal(whole) * Pow10(-places);
}

QString ToText(const TgzDecimal& value) {
    if (value == 0)
        return QStringLiteral("0");
    // 28 significant digits in scientific form, then moved into plain notation.
    const std::string s = value.str(27, std::ios_base::scientific);
    const std::size_t e = s.find('e');
    const bool negative = s[0] == '-';
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (s[i] != '.')
            digits += s[i];
    const int exponent = std::atoi(s.c_str() + e + 1);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string plain;
    if (exponent < 0) {
        plain = "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
    } else if (std::size_t(exponent) + 1 >= digits.size()) {
        plain = digits + std::string(std::size_t(exponent) + 1 - digits.size(), '0');
    } else {
        plain = digits.substr(0, std::size_t(exponent) + 1) + "." + digits.substr(std::size_t(exponent) + 1);
    }
    return QString::fromStdString(negative ? "-" + plain : plain);
}

QString Fixed(const TgzDecimal& value, int places) {
    QString text = ToText(Round(value, places));
    if (places <= 0)
        return text;
    qsizetype point = text.indexOf(u'.');
    if (point < 0) {
        text += u'.';
        point = text.size() - 1;
    }
    return text + QString(places - (text.size() - point - 1), u'0');
}

} // namespace gzDecimal

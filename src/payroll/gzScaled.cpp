#include "payroll/gzScaled.h"
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

using TWide = __int128;

constexpr int kWideDigits = 38; // every whole number of this many digits fits 128 bits

TWide WidePow10(int n) {
    static const auto table = [] {
        std::array<TWide, kWideDigits + 1> powers{};
        powers[0] = 1;
        for (int i = 1; i <= kWideDigits; ++i)
            powers[std::size_t(i)] = powers[std::size_t(i - 1)] * 10;
        return powers;
    }();
    return table[std::size_t(n)];
}

// Dividing 64-bit numbers is a machine instruction; 128-bit ones go through a library call.
constexpr std::array<qint64, 19> kPow64 = [] {
    std::array<qint64, 19> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 10;
    return powers;
}();

bool FitsDigits(TWide value) {
    return value >= std::numeric_limits<qint64>::min() && value <= std::numeric_limits<qint64>::max();
}

// Both at the larger scale; scales are at most kMaxScale, so the wider one still fits 128 bits.
void Align(const TgzScaled& a, const TgzScaled& b, TWide& x, TWide& y, int& scale) {
    scale = std::max(a.Scale(), b.Scale());
    x = TWide(a.Digits()) * WidePow10(scale - a.Scale());
    y = TWide(b.Digits()) * WidePow10(scale - b.Scale());
}

// Drops trailing zeros while the scale stays above lowest, many at a time.
void TrimZeros(TWide& digits, int& scale, int lowest) {
    if (digits == 0) {
        scale = std::min(scale, std::max(lowest, 0));
        return;
    }
    if (FitsDigits(digits)) {
        qint64 narrow = qint64(digits);
        for (int step : {16, 8, 4, 2, 1})
            while (scale - step >= lowest && narrow % kPow64[std::size_t(step)] == 0) {
                narrow /= kPow64[std::size_t(step)];
                scale -= step;
            }
        digits = narrow;
        return;
    }
    for (int step : {16, 8, 4, 2, 1})
        while (scale - step >= lowest && digits % WidePow10(step) == 0) {
            digits /= WidePow10(step);
            scale -= step;
        }
}

} // namespace

std::optional<TgzScaled> TgzScaled::FromWide(TWide digits, int scale) {
    // Trailing zeros go first where the digits or the scale are too many.
    if (scale > kMaxScale)
        TrimZeros(digits, scale, kMaxScale);
    if (scale > 0 && !FitsDigits(digits))
        TrimZeros(digits, scale, 0);
    if (scale < 0) {
        if (-scale > kWideDigits)
            return digits == 0 ? std::optional<TgzScaled>(TgzScaled()) : std::nullopt;
        const TWide factor = WidePow10(-scale);
        if (digits != 0 && (digits > std::numeric_limits<qint64>::max() / factor ||
                            digits < std::numeric_limits<qint64>::min() / factor))
            return std::nullopt;
        digits *= factor;
        scale = 0;
    }
    if (scale > kMaxScale || !FitsDigits(digits))
        return std::nullopt;
    return TgzScaled(qint64(digits), scale);
}

std::optional<TgzScaled> TgzScaled::FromDouble(double value) {
    if (value == 0 || !std::isfinite(value))
        return TgzScaled();
    if (std::abs(value) < 1e15 && std::trunc(value) == value)
        return TgzScaled(qint64(value), 0);
    qint64 significant = 0;
    int exponent = 0;
    gzDecimal::SignificantDigits(value, significant, exponent);
    // 0.5 comes as 500000000000000 at scale 15; without the zeros it divides and adds quicker.
    TWide digits = significant;
    int scale = -exponent;
    TrimZeros(digits, scale, 0);
    return FromWide(digits, scale);
}

std::optional<TgzScaled> TgzScaled::FromDecimal(const TgzDecimal& value) {
    static const TgzDecimal limit(std::numeric_limits<qint64>::max());
    for (int scale = 0; scale <= kMaxScale; ++scale) {
        const TgzDecimal scaled = value * gzDecimal::Pow10(scale);
        if (boost::multiprecision::abs(scaled) >= limit)
            return std::nullopt;
        if (boost::multiprecision::trunc(scaled) == scaled)
            return TgzScaled(qint64(scaled.convert_to<long long>()), scale);
    }
    return std::nullopt;
}

std::optional<TgzScaled> TgzScaled::RoundDecimal(const TgzDecimal& value, int places, double& nearest) {
    places = std::clamp(places, 0, 15);
    static const TgzDecimal limit(1e15);
    static const TgzDecimal half(0.5);
    const TgzDecimal scaled = places == 0 ? value : value * gzDecimal::Pow10(places);
    if (boost::multiprecision::abs(scaled) >= limit)
        return std::nullopt;
    // Whole part by truncation, then half away from zero on what is left: cheaper than round().
    qint64 whole = scaled.convert_to<long long>();
    const TgzDecimal rest = scaled - TgzDecimal(static_cast<long long>(whole));
    if (rest >= half)
        ++whole;
    else if (-rest >= half)
        --whole;
    return TgzScaled(whole, places).RoundToDouble(places, nearest);
}

TgzDecimal TgzScaled::ToDecimal() const {
    const TgzDecimal digits(static_cast<long long>(FDigits));
    return FScale == 0 ? digits : TgzDecimal(digits * gzDecimal::Pow10(-FScale));
}

QString TgzScaled::ToText() const {
    if (FDigits == 0)
        return QStringLiteral("0");
    const bool negative = FDigits < 0;
    // The magnitude as unsigned, so the most negative digits have one too.
    const quint64 magnitude = negative ? quint64(0) - quint64(FDigits) : quint64(FDigits);
    std::string digits = std::to_string(magnitude);
    if (FScale > 0) {
        if (digits.size() <= std::size_t(FScale))
            digits.insert(0, std::size_t(FScale) + 1 - digits.size(), '0');
        digits.insert(digits.size() - std::size_t(FScale), 1, '.');
        while (digits.back() == '0')
            digits.pop_back();
        if (digits.back() == '.')
            digits.pop_back();
    }
    return QString::fromLatin1(negative ? "-" + digits : digits);
}

std::optional<TgzScaled> TgzScaled::Add(const TgzScaled& a, const TgzScaled& b) {
    TWide x = 0, y = 0;
    int scale = 0;
    Align(a, b, x, y, scale);
    return FromWide(x + y, scale);
}

std::optional<TgzScaled> TgzScaled::Subtract(const TgzScaled& a, const TgzScaled& b) {
    TWide x = 0, y = 0;
    int scale = 0;
    Align(a, b, x, y, scale);
    return FromWide(x - y, scale);
}

std::optional<TgzScaled> TgzScaled::Multiply(const TgzScaled& a, const TgzScaled& b) {
    return FromWide(TWide(a.FDigits) * TWide(b.FDigits), a.FScale + b.FScale);
}

std::optional<TgzScaled> TgzScaled::Divide(const TgzScaled& a, const TgzScaled& b) {
    // a's digits spread over 19 more places still fit 128 bits; a remainder means the quotient
    // runs on beyond anything that could fit. The divisor's own zeros would only use up places.
    constexpr int kSpread = 19;
    const TWide numerator = TWide(a.FDigits) * WidePow10(kSpread);
    TWide divisor = b.FDigits;
    int divisorScale = b.FScale;
    TrimZeros(divisor, divisorScale, -kWideDigits);
    if (numerator % divisor != 0)
        return std::nullopt;
    TWide quotient = numerator / divisor;
    int scale = a.FScale + kSpread - divisorScale;
    // The spread leaves zeros behind that would only widen every later sum.
    TrimZeros(quotient, scale, std::max(a.FScale, 0));
    return FromWide(quotient, scale);
}

int TgzScaled::Compare(const TgzScaled& a, const TgzScaled& b) {
    TWide x = 0, y = 0;
    int scale = 0;
    Align(a, b, x, y, scale);
    return x < y ? -1 : x > y ? 1 : 0;
}

std::optional<TgzScaled> TgzScaled::Negated() const {
    if (FDigits == std::numeric_limits<qint64>::min())
        return std::nullopt;
    return TgzScaled(-FDigits, FScale);
}

std::optional<TgzScaled> TgzScaled::Shortened(int places, bool halfUp) const {
    if (places >= FScale)
        return *this;
    const int drop = FScale - places;
    // 19 digits at most: dropping more leaves nothing, not even a half.
    if (drop > 19)
        return TgzScaled();
    if (drop == 19) {
        const TWide unit = WidePow10(drop);
        const TWide rest = FDigits % unit;
        return FromWide(halfUp && 2 * (rest < 0 ? -rest : rest) >= unit ? (rest < 0 ? -1 : 1) : 0, places);
    }
    const qint64 unit = kPow64[std::size_t(drop)];
    qint64 whole = FDigits / unit;
    const qint64 rest = FDigits % unit;
    // |rest| < 10^18, so twice it still fits.
    if (halfUp && 2 * (rest < 0 ? -rest : rest) >= unit)
        whole += rest < 0 ? -1 : 1;
    return FromWide(whole, places);
}

std::optional<TgzScaled> TgzScaled::Round(int places) const { return Shortened(places, true); }

std::optional<TgzScaled> TgzScaled::Trunc(int places) const { return Shortened(places, false); }

std::optional<TgzScaled> TgzScaled::RoundToDouble(int places, double& nearest) const {
    static const double powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    places = std::clamp(places, 0, 15);
    const std::optional<TgzScaled> rounded = Round(places);
    if (!rounded)
        return std::nullopt;
    // At the item's decimals, so the digits over that power of ten are exact doubles below 10^15
    // and their quotient is the double nearest the decimal.
    const TWide digits = TWide(rounded->FDigits) * WidePow10(places - rounded->FScale);
    constexpr TWide kLimit = 1'000'000'000'000'000;
    if (digits >= kLimit || digits <= -kLimit)
        return std::nullopt;
    nearest = double(qint64(digits)) / powers[places];
    return rounded;
}

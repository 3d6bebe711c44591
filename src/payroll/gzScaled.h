#pragma once
#include "payroll/gzDecimal.h"
#include <QString>
#include <optional>

// A decimal held as a 64-bit whole number over a power of ten: Digits × 10^-Scale. Wage amounts
// nearly always fit, and whole-number arithmetic on them is exact and far quicker than the 28-digit
// decimal. Every operation gives its exact result or nothing; on nothing the caller goes the
// decimal's way, so the two ways never give different answers.
class TgzScaled {
public:
    static constexpr int kMaxScale = 18;

    TgzScaled() = default;
    TgzScaled(qint64 digits, int scale) : FDigits(digits), FScale(scale) {}

    // The value a stored float stands for (its 15 significant digits), as gzDecimal::FromDouble.
    static std::optional<TgzScaled> FromDouble(double value);
    // The same value, when it has at most kMaxScale decimals and fits.
    static std::optional<TgzScaled> FromDecimal(const TgzDecimal& value);
    // value rounded half away from zero to places (0 to 15) and the double nearest that, as
    // gzDecimal::RoundToDouble; nothing when the rounded digits reach 15.
    static std::optional<TgzScaled> RoundDecimal(const TgzDecimal& value, int places, double& nearest);

    qint64 Digits() const { return FDigits; }
    int Scale() const { return FScale; }
    bool IsZero() const { return FDigits == 0; }
    TgzDecimal ToDecimal() const;
    // As gzDecimal::ToText: plain notation, trailing zeros dropped.
    QString ToText() const;

    static std::optional<TgzScaled> Add(const TgzScaled& a, const TgzScaled& b);
    static std::optional<TgzScaled> Subtract(const TgzScaled& a, const TgzScaled& b);
    static std::optional<TgzScaled> Multiply(const TgzScaled& a, const TgzScaled& b);
    // b not zero; nothing when the quotient does not end within kMaxScale decimals.
    static std::optional<TgzScaled> Divide(const TgzScaled& a, const TgzScaled& b);
    static int Compare(const TgzScaled& a, const TgzScaled& b);
    std::optional<TgzScaled> Negated() const;
    // Half away from zero (or towards zero) at places decimals; negative places round to tens, ...
    std::optional<TgzScaled> Round(int places) const;
    std::optional<TgzScaled> Trunc(int places) const;
    // Round(places) for places 0 to 15 and the double nearest it: what a number item stores.
    std::optional<TgzScaled> RoundToDouble(int places, double& nearest) const;

private:
    std::optional<TgzScaled> Shortened(int places, bool halfUp) const;
    static std::optional<TgzScaled> FromWide(__int128 digits, int scale);

    qint64 FDigits = 0;
    int FScale = 0;
};

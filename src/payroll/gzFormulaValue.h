#pragma once
#include "payroll/gzDecimal.h"
#include "payroll/gzScaled.h"
#include <QString>
#include <variant>

// The static type of a formula expression. Null is the type of a bare NULL, which fits any other.
enum class TgzType { Null, Boolean, Integer, Decimal, Text };

// One value while a formula is evaluated: NULL, a Boolean, a 64-bit integer, an exact decimal or text.
// A decimal is kept as a scaled whole number while it fits one, else as the 28-digit decimal.
class TgzFormulaValue {
public:
    TgzFormulaValue() = default;
    static TgzFormulaValue Boolean(bool value);
    static TgzFormulaValue Integer(qint64 value);
    static TgzFormulaValue Decimal(const TgzDecimal& value);
    static TgzFormulaValue Decimal(const TgzScaled& value);
    // The decimal a stored float stands for (its 15 significant digits).
    static TgzFormulaValue FromDouble(double value);
    static TgzFormulaValue Text(const QString& value);

    bool IsNull() const { return std::holds_alternative<std::monostate>(FValue); }
    TgzType Type() const;
    bool AsBoolean() const { return std::get<bool>(FValue); }
    qint64 AsInteger() const { return std::get<qint64>(FValue); }
    // Integers widen to decimals.
    TgzDecimal AsDecimal() const;
    // A number as a scaled whole number, when it is an integer or a decimal kept that way.
    std::optional<TgzScaled> AsScaled() const;
    bool IsZeroNumber() const;
    const QString& AsText() const { return std::get<QString>(FValue); }
    // How the value reads inside text: numbers in plain notation, Booleans as true/false.
    QString ToText() const;
    // Orders two non-null values of comparable types (numbers with numbers, text with text).
    static int Compare(const TgzFormulaValue& a, const TgzFormulaValue& b);

private:
    std::variant<std::monostate, bool, qint64, TgzDecimal, QString, TgzScaled> FValue;
};

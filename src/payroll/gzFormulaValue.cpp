/*
 * Builds and reads the variant that holds one formula value. Each factory fills one alternative,
 * and Type maps the alternative back to a TgzType. The As readers, ToText and Compare let
 * integers, scaled decimals and 28-digit decimals act as one numeric family, using the scaled form
 * wherever both sides have it.
 */
#include "payroll/gzFormulaValue.h"

TgzFormulaValue TgzFormulaValue::Boolean(bool value) {
    TgzFormulaValue v;
    v.FValue = value;
    return v;
}

TgzFormulaValue TgzFormulaValue::Integer(qint64 value) {
    TgzFormulaValue v;
    v.FValue = value;
    return v;
}

TgzFormulaValue TgzFormulaValue::Decimal(const TgzDecimal& value) {
    TgzFormulaValue v;
    v.FValue = value;
    return v;
}

TgzFormulaValue TgzFormulaValue::Decimal(const TgzScaled& value) {
    TgzFormulaValue v;
    v.FValue = value;
    return v;
}

// Tries the scaled form first and falls back to the 28-digit decimal when TgzScaled::FromDouble
// gives nothing.
TgzFormulaValue TgzFormulaValue::FromDouble(double value) {
    if (const std::optional<TgzScaled> scaled = TgzScaled::FromDouble(value))
        return Decimal(*scaled);
    return Decimal(gzDecimal::FromDouble(value));
}

TgzFormulaValue TgzFormulaValue::Text(const QString& value) {
    TgzFormulaValue v;
    v.FValue = value;
    return v;
}

TgzType TgzFormulaValue::Type() const {
    // The case numbers are positions in FValue's variant: 0 monostate, 1 bool, 2 qint64, 3
    // TgzDecimal, 4 QString, 5 TgzScaled. Reordering the variant changes what each case means.
    switch (FValue.index()) {
    case 1:
        return TgzType::Boolean;
    case 2:
        return TgzType::Integer;
    case 3:
    case 5:
        return TgzType::Decimal;
    case 4:
        return TgzType::Text;
    default:
        return TgzType::Null;
    }
}

TgzDecimal TgzFormulaValue::AsDecimal() const {
    if (const auto* i = std::get_if<qint64>(&FValue))
        return gzDecimal::FromInteger(*i);
    if (const auto* s = std::get_if<TgzScaled>(&FValue))
        return s->ToDecimal();
    // Any other alternative (null, Boolean or text) makes std::get throw std::bad_variant_access.
    return std::get<TgzDecimal>(FValue);
}

std::optional<TgzScaled> TgzFormulaValue::AsScaled() const {
    if (const auto* s = std::get_if<TgzScaled>(&FValue))
        return *s;
    if (const auto* i = std::get_if<qint64>(&FValue))
        return TgzScaled(*i, 0);
    return std::nullopt;
}

bool TgzFormulaValue::IsZeroNumber() const {
    if (const std::optional<TgzScaled> s = AsScaled())
        return s->IsZero();
    // Only a 28-digit decimal reaches this line, because integers and scaled values were answered
    // above.
    return AsDecimal() == 0;
}

QString TgzFormulaValue::ToText() const {
    switch (Type()) {
    case TgzType::Boolean:
        return AsBoolean() ? QStringLiteral("true") : QStringLiteral("false");
    case TgzType::Integer:
        return QString::number(AsInteger());
    case TgzType::Decimal:
        if (const auto* s = std::get_if<TgzScaled>(&FValue))
            return s->ToText();
        return gzDecimal::ToText(std::get<TgzDecimal>(FValue));
    case TgzType::Text:
        return AsText();
    case TgzType::Null:
        break;
    }
    // A null value reads as an empty string.
    return {};
}

int TgzFormulaValue::Compare(const TgzFormulaValue& a, const TgzFormulaValue& b) {
    // The branch is chosen by a's type alone, and b is read the same way; text orders by
    // QString::compare, which is case-sensitive.
    if (a.Type() == TgzType::Text)
        return a.AsText().compare(b.AsText());
    if (a.Type() == TgzType::Boolean)
        return int(a.AsBoolean()) - int(b.AsBoolean());
    if (a.Type() == TgzType::Integer && b.Type() == TgzType::Integer)
        return a.AsInteger() < b.AsInteger() ? -1 : a.AsInteger() > b.AsInteger() ? 1 : 0;
    const std::optional<TgzScaled> p = a.AsScaled();
    // b is converted only when a has a scaled form. If either side lacks one, both go through
    // AsDecimal, so an integer against a 28-digit decimal compares as decimals.
    const std::optional<TgzScaled> q = p ? b.AsScaled() : std::nullopt;
    if (p && q)
        return TgzScaled::Compare(*p, *q);
    const TgzDecimal x = a.AsDecimal();
    const TgzDecimal y = b.AsDecimal();
    return x < y ? -1 : x > y ? 1 : 0;
}

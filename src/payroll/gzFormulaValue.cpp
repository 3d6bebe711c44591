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

TgzFormulaValue TgzFormulaValue::Text(const QString& value) {
    TgzFormulaValue v;
    v.FValue = value;
    return v;
}

TgzType TgzFormulaValue::Type() const {
    switch (FValue.index()) {
    case 1:
        return TgzType::Boolean;
    case 2:
        return TgzType::Integer;
    case 3:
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
    return std::get<TgzDecimal>(FValue);
}

QString TgzFormulaValue::ToText() const {
    switch (Type()) {
    case TgzType::Boolean:
        return AsBoolean() ? QStringLiteral("true") : QStringLiteral("false");
    case TgzType::Integer:
        return QString::number(AsInteger());
    case TgzType::Decimal:
        return gzDecimal::ToText(std::get<TgzDecimal>(FValue));
    case TgzType::Text:
        return AsText();
    case TgzType::Null:
        break;
    }
    return {};
}

int TgzFormulaValue::Compare(const TgzFormulaValue& a, const TgzFormulaValue& b) {
    if (a.Type() == TgzType::Text)
        return a.AsText().compare(b.AsText());
    if (a.Type() == TgzType::Boolean)
        return int(a.AsBoolean()) - int(b.AsBoolean());
    if (a.Type() == TgzType::Integer && b.Type() == TgzType::Integer)
        return a.AsInteger() < b.AsInteger() ? -1 : a.AsInteger() > b.AsInteger() ? 1 : 0;
    const TgzDecimal x = a.AsDecimal();
    const TgzDecimal y = b.AsDecimal();
    return x < y ? -1 : x > y ? 1 : 0;
}

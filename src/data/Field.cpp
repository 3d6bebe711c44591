/*
 * Converts and checks one column's values against its declared type and reads them through the
 * owning data set's current record. Convert turns a raw database value into the stored form
 * without refusing anything. Coerce checks what a user typed first and then uses Convert, throwing
 * EAppError with the field's label. DisplayText and Compare give the text and ordering that grids
 * and filters use for stored values.
 */
#include "data/Field.h"
#include "data/DataSet.h"
#include "data/DbValue.h"
#include "data/Errors.h"

TField::TField(TDataSet& dataSet, int index, QString name, TFieldType type, int size)
    : FDataSet(dataSet), FIndex(index), FName(std::move(name)), FType(type), FSize(size) {}

// The field holds no value itself; it asks the data set for the value at its index.
QVariant TField::Value() const { return FDataSet.FieldValue(FIndex); }

void TField::SetValue(const QVariant& value) { FDataSet.SetFieldValue(FIndex, value); }

QString TField::AsString() const { return DisplayText(Value()); }
int TField::AsInteger() const { return VarToInt(Value()); }
double TField::AsFloat() const { return VarToDouble(Value()); }
bool TField::AsBoolean() const { return VarToBool(Value()); }
QDate TField::AsDate() const { return VarToDate(Value()); }
QDateTime TField::AsDateTime() const { return VarToDateTime(Value()); }
QByteArray TField::AsBytes() const { return Value().toByteArray(); }

QVariant TField::Convert(const QVariant& value) const {
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (FType) {
    case TFieldType::Integer:
        // Values already of the right type are passed on as they are; others are converted, and a
        // text that is not a number becomes 0 rather than an error.
        return value.typeId() == QMetaType::Int ? value : QVariant(value.toInt());
    case TFieldType::Float:
        return value.typeId() == QMetaType::Double ? value : QVariant(value.toDouble());
    case TFieldType::Boolean:
        return QVariant(VarToBool(value));
    case TFieldType::Text:
    case TFieldType::Memo:
        return value.typeId() == QMetaType::QString ? value : QVariant(VarToText(value));
    // An unreadable date gives NULL here; Coerce turns that same case into an error.
    case TFieldType::Date: {
        const QDate d = VarToDate(value);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case TFieldType::DateTime: {
        const QDateTime dt = VarToDateTime(value);
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case TFieldType::Binary:
        return QVariant(value.toByteArray());
    }
    return value;
}

QVariant TField::Coerce(const QVariant& value) const {
    if (!value.isValid() || value.isNull())
        return QVariant();
    // An empty text for a non-text field becomes NULL, while a text field keeps the empty string
    // as a value.
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty() && !IsText())
        return QVariant(); // an empty number or date box means NULL
    bool ok = true;
    switch (FType) {
    case TFieldType::Integer:
        // For a text, ok comes from parsing the trimmed string, so "12.5" or "x" is refused. A
        // double must be whole: 3.0 passes and 3.5 fails. Other types only need to be convertible
        // to int.
        value.toString().trimmed().toLongLong(&ok);
        if (value.typeId() == QMetaType::Double)
            ok = value.toDouble() == static_cast<double>(value.toLongLong());
        else if (value.typeId() != QMetaType::QString)
            ok = value.canConvert<int>();
        break;
    case TFieldType::Float:
        if (value.typeId() == QMetaType::QString)
            value.toString().trimmed().toDouble(&ok);
        break;
    case TFieldType::Text:
    case TFieldType::Memo:
        // The length is counted on the text form of the value, so with Size 10 an 11-character
        // entry throws and a value of exactly 10 characters passes.
        if (FSize > 0 && VarToText(value).size() > FSize)
            throw EAppError(QStringLiteral("%1 的长度不能超过 %2 个字符").arg(DisplayLabel()).arg(FSize));
        break;
    default:
        break;
    }
    const QVariant converted = Convert(value);
    // Boolean and date values never set ok to false earlier; a date that fails to read shows up
    // here as a NULL result.
    if (!ok || ((FType == TFieldType::Date || FType == TFieldType::DateTime) && converted.isNull()))
        throw EAppError(QStringLiteral("%1 的值 \"%2\" 无效").arg(DisplayLabel(), VarToText(value)));
    return converted;
}

QString TField::DisplayText(const QVariant& value) const {
    if (value.isNull())
        return {};
    switch (FType) {
    case TFieldType::Date:
        return DateToText(VarToDate(value));
    case TFieldType::DateTime:
        return DateTimeToText(VarToDateTime(value));
    case TFieldType::Float:
        // Fifteen significant digits in 'g' form, so 0.1 shows as "0.1" and not with binary
        // rounding noise.
        return QString::number(value.toDouble(), 'g', 15);
    case TFieldType::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TFieldType::Binary:
        return QStringLiteral("(BLOB)");
    default:
        return value.toString();
    }
}

int TField::Compare(const QVariant& a, const QVariant& b, TFieldType type) {
    const bool aNull = a.isNull(), bNull = b.isNull();
    // A NULL sorts before any value, and two NULLs are equal.
    if (aNull || bNull)
        return aNull && bNull ? 0 : (aNull ? -1 : 1);
    switch (type) {
    case TFieldType::Integer:
    case TFieldType::Float: {
        // Integers are compared as doubles too, so an Integer value and a Float literal compare by
        // number.
        const double x = VarToDouble(a), y = VarToDouble(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case TFieldType::Boolean:
        // false − true gives −1, so false sorts first.
        return int(VarToBool(a)) - int(VarToBool(b));
    case TFieldType::Date:
    case TFieldType::DateTime: {
        const QDateTime x = VarToDateTime(a), y = VarToDateTime(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case TFieldType::Binary:
        return a.toByteArray() < b.toByteArray() ? -1 : (a.toByteArray() == b.toByteArray() ? 0 : 1);
    default:
        // Text, Memo and any other type are compared as text ignoring case, so "abc" and "ABC" are
        // equal.
        return VarToText(a).compare(VarToText(b), Qt::CaseInsensitive);
    }
}

/*
 * Computes a sheet row by text substitution and SQL, as a reference to compare against.
 * ReferenceRow walks the items in order: typed-in items take their stored value. Each formula has
 * earlier labels and bracketed row fields replaced by literals, then Evaluate runs it as one
 * select. Each result, with a failed one as NULL, feeds later formulas through the shown list.
 * ReferenceRowOf reads the inputs from a loaded set.
 */
#include "support/SheetReference.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "data/Field.h"
#include "payroll/gzAccountableSet.h"
#include "payroll/gzDecimal.h"

namespace {

QString Quoted(const QString& text) {
    QString doubled = text;
    // Doubling quotes turns O'Neil into 'O''Neil'.
    doubled.replace(u'\'', QStringLiteral("''"));
    return u'\'' + doubled + u'\'';
}

QString NumberLiteral(const QVariant& value) {
    // A NULL number goes in as 0.
    const TgzDecimal number = value.isNull() ? TgzDecimal(0) : gzDecimal::FromDouble(value.toDouble());
    return QStringLiteral("cast(%1 as numeric)").arg(gzDecimal::ToText(number));
}

QString Literal(const RItemSpec& item, const QVariant& value) {
    if (item.Type == 1)
        return Quoted(value.isNull() ? QString() : value.toString());
    return NumberLiteral(value);
}

RReferenceValue Evaluate(TDatabase& db, const RItemSpec& item, const QString& text) {
    QVariant result;
    try {
        // Casting to varchar makes both engines return text, parsed below. An SQL error marks the
        // value failed.
        result = db.SelectValue(QStringLiteral("select cast((%1) as varchar)").arg(text));
    } catch (const std::exception&) {
        return {QVariant(), true};
    }
    if (result.isNull())
        return {};
    const QString shown = result.toString();
    if (item.Type == 1) {
        if (shown.size() > 50)
            return {QVariant(), true};
        // A text result longer than 50 characters counts as failed, and the text "0" becomes NULL.
        return {shown == QStringLiteral("0") ? QVariant() : QVariant(shown), false};
    }
    const auto number = gzDecimal::FromText(shown);
    if (!number)
        return {QVariant(), true};
    const TgzDecimal rounded = gzDecimal::Round(*number, item.Xiaoshu);
    // With no decimal places, a result that rounds to zero becomes NULL.
    if (item.Xiaoshu <= 0 && rounded == 0)
        return {};
    return {gzDecimal::ToDouble(rounded), false};
}

} // namespace

QList<RReferenceValue> ReferenceRow(TDatabase& db, const QList<RItemSpec>& items, const RReferenceRow& row) {
    QList<RReferenceValue> values;
    QVariantList shown;
    for (int k = 0; k < items.size(); ++k) {
        const RItemSpec& item = items[k];
        if (item.Formula.trimmed().isEmpty()) {
            values << RReferenceValue{row.Stored.value(k), false};
            shown << row.Stored.value(k);
            continue;
        }
        QString text = item.Formula;
        for (int j = 0; j < k; ++j)
            text.replace(items[j].Label, Literal(items[j], shown[j]));
        // "10%" becomes "10/100".
        text.replace(QStringLiteral("%"), QStringLiteral("/100"));
        text.replace(QStringLiteral("[AgeOfWork]"), QString::number(row.AgeOfWork));
        text.replace(QStringLiteral("[YearX]"), QString::number(row.YearX));
        text.replace(QStringLiteral("[MonthX]"), QString::number(row.MonthX));
        text.replace(QStringLiteral("[Duty]"), Quoted(row.Duty));
        text.replace(QStringLiteral("[EmployType]"), Quoted(row.EmployType));
        text.replace(QStringLiteral("[Jijian]"), NumberLiteral(row.Jijian));
        const RReferenceValue value = Evaluate(db, item, text);
        values << value;
        shown << value.Value;
    }
    return values;
}

RReferenceRow ReferenceRowOf(TgzAccountableSet& set, const QList<int>& ids) {
    RReferenceRow row;
    for (int id : ids)
        row.Stored << set.StoredField(id)->Value();
    row.AgeOfWork = set.AgeOfWorkFld->AsInteger();
    row.YearX = set.YearXFld->AsInteger();
    row.MonthX = set.MonthXFld->AsInteger();
    row.Duty = set.EmpDutyFld->AsString();
    row.EmployType = set.EmployTypeFld->AsString();
    row.Jijian = set.JijianFld->Value();
    return row;
}

QString ValueText(const QVariant& value) {
    if (value.isNull())
        return QStringLiteral("<null>");
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

/*
 * Checks a wage formula before its item is saved. It compiles the formula with the compiler the
 * calculation uses, requires a numeric result for number items, then tries it on a sample row.
 * Compile failures and wrong result types refuse the save; a failed trial only reports why. The
 * same class also vets item names and formats results for display.
 */
#include "payroll/gzFormulaCheck.h"
#include "payroll/gzFormulaError.h"
#include "payroll/gzFormulaFunctions.h"
#include "payroll/gzFormulaSource.h"
#include <QDate>

namespace {

QString Quoted(const QString& text) {
    return QStringLiteral("\"%1\"").arg(text);
}

bool NumericResult(TgzType type) {
    // Null counts as numeric, so a formula whose type stays Null passes for a number item.
    return type == TgzType::Integer || type == TgzType::Decimal || type == TgzType::Null;
}

} // namespace

RgzFormulaRow TgzFormulaCheck::SampleRow(const QList<RgzFormulaItem>& earlier) {
    RgzFormulaRow row;
    for (const RgzFormulaItem& item : earlier)
        row.Items.push_back(item.IsText ? TgzFormulaValue::Text(QString()) : TgzFormulaValue::Decimal(0));
    // One year of service, today's year and month, and empty Duty and EmployType text.
    row.AgeOfWork = 1;
    row.YearX = QDate::currentDate().year();
    row.MonthX = QDate::currentDate().month();
    row.Jijian = TgzFormulaValue::Decimal(0);
    return row;
}

QString TgzFormulaCheck::Refusal(const QString& formula, const EgzFormulaError& error,
                                 const QStringList& laterNames) {
    QString text = QStringLiteral("计算公式有错误: %1").arg(error.Reason());
    // The position is shown 1-based, and the marked text is cut to its first 400 characters.
    if (error.Position() >= 0)
        text += QStringLiteral("\r\n位置(第 %1 个字符, 以 → 标出):\r\n%2")
                    .arg(error.Position() + 1)
                    .arg(TgzFormula::Marked(formula, error.Position()).left(400));
    if (error.Reason().startsWith(QStringLiteral("不认识的函数")))
        text += QStringLiteral("\r\n可用的函数有 %1.").arg(gzFormulaFunctions::Names().join(QStringLiteral("、")));
    // Later names are matched by plain substring, each quoted once. An empty name is skipped
    // because it would match every formula.
    QStringList named;
    for (const QString& name : laterNames)
        if (!name.isEmpty() && formula.contains(name) && !named.contains(Quoted(name)))
            named << Quoted(name);
    if (!named.isEmpty())
        text += QStringLiteral("\r\n\r\n公式引用了本项目或排在本项目之后的项目 %1, 计算时它们不会被替换成数值; "
                               "请只引用排在前面的项目,或调整计算顺序.")
                    .arg(named.join(QStringLiteral("、")));
    return text;
}

RgzFormulaTrial TgzFormulaCheck::Try(const QString& formula, const QList<RgzFormulaItem>& earlier,
                                     const QStringList& laterNames, bool textItem, int xiaoshu) {
    TgzFormula compiled;
    try {
        compiled = TgzFormula::Compile(formula, earlier);
    } catch (const EgzFormulaError& e) {
        return {true, Refusal(formula, e, laterNames)};
    }
    // This runs after a successful compile, so only the type decides. A Boolean result is called a
    // condition and anything else non-numeric is called text.
    if (!textItem && !NumericResult(compiled.ResultType()))
        return {true, QStringLiteral("计算公式有错误: 数字型项目的公式结果必须是数值, 这个公式的结果是%1.")
                          .arg(compiled.ResultType() == TgzType::Text ? QStringLiteral("文字")
                                                                       : QStringLiteral("条件"))};
    // A trial failure leaves Refused false, so the item can still be saved.
    try {
        const TgzFormulaValue value = compiled.Evaluate(SampleRow(earlier));
        return {false, QStringLiteral("试算结果(前面的项目都取 0 时): %1")
                           .arg(value.IsNull() ? QStringLiteral("空") : Shown(value, textItem, xiaoshu))};
    } catch (const EgzFormulaError& e) {
        return {false, QStringLiteral("试算(前面的项目都取 0 时)不能得出结果: %1").arg(e.Reason())};
    }
}

QString TgzFormulaCheck::LabelRefusal(const QString& label) {
    // Any control character or source marker character in the name refuses it.
    if (label.contains(u'\''))
        return QStringLiteral("项目名称中不能含有单引号: 公式按名称引用项目, 单引号会打乱公式.");
    for (const QChar c : label)
        if (TgzFormulaSource::IsMarker(c) || c.category() == QChar::Other_Control)
            return QStringLiteral("项目名称中有不能使用的字符.");
    return {};
}

// NULL gives empty text; Boolean and text results are shown as text; numbers are fixed to xiaoshu
// places.
QString TgzFormulaCheck::Shown(const TgzFormulaValue& value, bool textItem, int xiaoshu) {
    if (value.IsNull())
        return {};
    if (textItem || value.Type() == TgzType::Text || value.Type() == TgzType::Boolean)
        return value.ToText();
    return gzDecimal::Fixed(value.AsDecimal(), xiaoshu);
}

/*
 * Checks the wage-formula evaluator end to end: each formula is compiled against three earlier
 * items, evaluated on one row, and shown as a type letter plus text, or as the error's position
 * and reason. Row builds that row in two ways, with amounts as scaled whole numbers or as
 * decimals, and values runs every case both ways against one expectation, so the two must agree.
 * Refusals compare only the position prefix and a fragment of the reason. The other tests check
 * that oversized or deeply nested input ends in a message, and that Marked puts an arrow at a
 * character offset.
 */
#include "payroll/gzFormula.h"
#include "payroll/gzFormulaError.h"
#include "payroll/gzFormulaParser.h"
#include "payroll/gzFormulaSource.h"
#include <QtTest>

namespace {

// Three earlier items: two numbers and a text, with values set per case.
const QList<RgzFormulaItem> kItems{{QStringLiteral("工资"), false},
                                   {QStringLiteral("扣款"), false},
                                   {QStringLiteral("岗位名称"), true}};

// Amounts come as scaled whole numbers, or as 28-digit decimals: both ways must agree.
RgzFormulaRow Row(const QVariant& pay, const QVariant& deduction, const QString& post, bool scaled = true) {
    RgzFormulaRow row;
    // A null QVariant becomes a null formula value rather than 0, so a case can model an item with
    // no value. The row tagged "a null earlier item is 0" shows the evaluator then reads such an
    // item as 0.
    const auto number = [scaled](const QVariant& v) {
        if (v.isNull())
            return TgzFormulaValue();
        // Either way the evaluator must treat the amount as a decimal: 工资/7 has to give the same
        // 28-digit decimal in both modes.
        return scaled ? TgzFormulaValue::FromDouble(v.toDouble()) : TgzFormulaValue::Decimal(gzDecimal::FromDouble(v.toDouble()));
    };
    // The order follows kItems: pay, deduction, then the post as text, which is null when the
    // QString is null.
    row.Items = {number(pay), number(deduction), post.isNull() ? TgzFormulaValue() : TgzFormulaValue::Text(post)};
    // These fixed values feed the bracketed row names: [AgeOfWork]*20 is 160, [YearX]*100+[MonthX]
    // is 201212, and the apostrophe in Duty needs a doubled quote in a literal.
    row.AgeOfWork = 8;
    row.YearX = 2012;
    row.MonthX = 12;
    row.Duty = QStringLiteral("O'Neil");
    row.EmployType = QStringLiteral("合同工");
    return row;
}

// The value as a test reads it: "null", or the type's letter and the text.
QString Shown(const TgzFormulaValue& v) {
    // The prefix keeps values of different types apart, so i:3 and d:3 never compare equal.
    switch (v.Type()) {
    case TgzType::Null:
        return QStringLiteral("null");
    case TgzType::Boolean:
        return QStringLiteral("b:") + v.ToText();
    case TgzType::Integer:
        return QStringLiteral("i:") + v.ToText();
    case TgzType::Decimal:
        return QStringLiteral("d:") + v.ToText();
    case TgzType::Text:
        return QStringLiteral("t:") + v.ToText();
    }
    // Reached only for a Type() value outside the five listed cases.
    return {};
}

// Compile and Evaluate run in one step, so an EgzFormulaError from either stage gives the same
// "error@position: reason" form. The position is a character offset into the formula.
QString Run(const QString& formula, const RgzFormulaRow& row) {
    try {
        return Shown(TgzFormula::Compile(formula, kItems).Evaluate(row));
    } catch (const EgzFormulaError& e) {
        return QStringLiteral("error@%1: %2").arg(e.Position()).arg(e.Reason());
    }
}

} // namespace

// The values and refusals slots each take their rows from the matching _data slot.
class TestGzFormula : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void values_data();
    void values();
    void refusals_data();
    void refusals();
    void limitsAreMessagesNotCrashes();
    void markedText();
};

// Each row pairs a formula with its expected Shown text. Pay is 3000, and the deduction is -100 in
// every row but one. Whole numbers stay integers and divide towards zero. A decimal operand, a
// percent or an item value makes the result a decimal.
void TestGzFormula::values_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole numbers divide as whole numbers") << "7/2" << "i:3";
    QTest::newRow("towards zero") << "-7/2" << "i:-3";
    QTest::newRow("a decimal makes a decimal") << "7/2.0" << "d:3.5";
    // 10% is 0.10, so 2555*10% gives 255.5, a decimal even though both literals are whole.
    QTest::newRow("percent is hundredths") << "2555*10%" << "d:255.5";
    QTest::newRow("percent of an item") << "工资*10%" << "d:300";
    QTest::newRow("decimals are exact") << "0.1+0.2" << "d:0.3";
    QTest::newRow("item values are decimals") << "工资/7" << "d:428.5714285714285714285714286";
    // 3000 - (-100) gives 3100: the value's own minus sign is not merged with the operator.
    QTest::newRow("a negative value stays one operand") << "工资-扣款" << "d:3100";
    QTest::newRow("negative value times") << "扣款*扣款" << "d:10000";
    QTest::newRow("round half away from zero") << "round(2.125, 2)" << "d:2.13";
    QTest::newRow("round negative half") << "round(-2.5)" << "d:-3";
    // Decimals are exact, so 1.005 is a true half at the second place and rounds up to 1.01.
    QTest::newRow("round 1.005") << "round(1.005, 2)" << "d:1.01";
    // A negative digit count rounds left of the point: 1235 to tens is 1240, and an integer stays
    // an integer.
    QTest::newRow("round a whole number to tens") << "round(1235, -1)" << "i:1240";
    QTest::newRow("trunc") << "trunc(-2.567, 1)" << "d:-2.5";
    QTest::newRow("age of work") << "[AgeOfWork]*20" << "i:160";
    QTest::newRow("year and month") << "[YearX]*100+[MonthX]" << "i:201212";
    QTest::newRow("post as text") << "[Duty]" << "t:O'Neil";
    // The doubled quote inside the literal stands for the apostrophe in the row's Duty.
    QTest::newRow("case on the post") << "case when [Duty]='O''Neil' then 800 else 500 end" << "i:800";
    QTest::newRow("simple case") << "case [EmployType] when '临时工' then 1 when '合同工' then 2 end" << "i:2";
    QTest::newRow("case without a match") << "case when 1>2 then 1 end" << "null";
    // One branch is an integer and the other a decimal, so the case is a decimal and 7/2 gives 3.5
    // rather than i:3.
    QTest::newRow("case widens to decimal") << "(case when true then 7 else 1.5 end)/2" << "d:3.5";
    // Inside quotes, an item's name is replaced by its value as text: pay 3000 gives '3000', whose
    // length is 4.
    QTest::newRow("an item's name inside quotes is its text") << "length('工资')" << "i:4";
    QTest::newRow("text item in quotes is text") << "'岗位名称'||'津贴'" << "t:经理津贴";
    QTest::newRow("text item") << "岗位名称" << "t:经理";
    QTest::newRow("null propagates") << "null+1" << "null";
    QTest::newRow("three-valued and") << "null and false" << "b:false";
    QTest::newRow("three-valued or") << "null or true" << "b:true";
    QTest::newRow("is null") << "null is null" << "b:true";
    QTest::newRow("between") << "工资 between 2000 and 3000" << "b:true";
    // Whether 1 equals the null is unknown, so "not in" gives null rather than true.
    QTest::newRow("not in with a null") << "1 not in (2, null)" << "null";
    QTest::newRow("in") << "2 in (1, 2)" << "b:true";
    // As "x >= low and x <= high": the high bound is never reached, so its division by zero is not.
    QTest::newRow("between decided by the low bound") << "扣款 between 0 and 1 / (扣款 + 100)" << "b:false";
    // The negation of a false low-bound test is true, and the division is never evaluated.
    QTest::newRow("not between decided by the low bound") << "扣款 not between 0 and 1 / (扣款 + 100)" << "b:true";
    // With a low bound of -200, the high bound is evaluated and divides by -100 + 100. Position 22
    // is the slash.
    QTest::newRow("between reaching the high bound") << "扣款 between -200 and 1 / (扣款 + 100)" << "error@22: 除数为零.";
    QTest::newRow("comparison of decimal and integer") << "2.0 = 2" << "b:true";
    QTest::newRow("concat numbers into text") << "'共' || 3 || '人'" << "t:共3人";
    // The remainder takes the dividend's sign: -7 = -2 * 3 - 1.
    QTest::newRow("mod keeps the dividend's sign") << "mod(-7, 3)" << "i:-1";
    QTest::newRow("mod of decimals") << "mod(7.5, 2)" << "d:1.5";
    // 2.1 and 0.7 are held exactly, so the remainder is exactly 0, not a tiny leftover.
    QTest::newRow("mod of decimals that divide evenly") << "mod(2.1, 0.7)" << "d:0";
    // The quotient needs more than 28 digits, and the remainder must still come out exact.
    QTest::newRow("mod with a quotient longer than 28 digits") << "mod(6.18736741e33, 1.5e-20)" << "d:0.00000000000000000001";
    // 2.1/0.7 is exactly 3 and 4.2/1.4 is exactly 3, so floor and ceiling give 3 * 10 + 3 = 33.
    QTest::newRow("a short quotient is exact") << "floor(2.1 / 0.7) * 10 + ceiling(4.2 / 1.4)" << "d:33";
    QTest::newRow("a short quotient compares equal") << "2.1 / 0.7 = 3" << "b:true";
    // Two integers divide as integers, so 2/3 is 0, whatever the number of digits.
    QTest::newRow("a long quotient keeps 28 digits") << "2 / 3" << "i:0";
    // The quotient is cut at 28 significant digits, and the last 6 rounds up to 7.
    QTest::newRow("a long decimal quotient keeps 28 digits") << "2 / 3.0" << "d:0.6666666666666666666666666667";
    QTest::newRow("power") << "power(1.1, 2)" << "d:1.21";
    QTest::newRow("negative power") << "power(2, -2)" << "d:0.25";
    QTest::newRow("abs floor ceiling sign")
        << "abs(-2) * 1000 + floor(-1.5) * 100 + ceiling(1.2) * 10 + sign(-3.5)" << "d:1819";
    QTest::newRow("greatest skips nulls") << "greatest(1, null, 2.5)" << "d:2.5";
    QTest::newRow("least") << "least(3, 1, 2)" << "i:1";
    QTest::newRow("coalesce") << "coalesce(null, 5)" << "i:5";
    QTest::newRow("isnull") << "isnull(null, 'x')" << "t:x";
    QTest::newRow("iif") << "iif(工资 > 5000, 1, 0)" << "i:0";
    QTest::newRow("nullif") << "nullif(2, 2)" << "null";
    QTest::newRow("length counts characters") << "length('薪酬表')" << "i:3";
    // Start 0 lies one before the first character, so three characters from there cover only a and
    // b.
    QTest::newRow("substr before the start") << "substr('abcdef', 0, 3)" << "t:ab";
    QTest::newRow("substr to the end") << "substr('abcdef', 3)" << "t:cdef";
    // A negative length drops that many characters from the end.
    QTest::newRow("left negative") << "left('abcdef', -2)" << "t:abcd";
    QTest::newRow("right") << "right('abcdef', 2)" << "t:ef";
    QTest::newRow("upper lower trim replace")
        << "upper('a') || lower('B') || trim('  c  ') || replace('dxd', 'x', 'e')" << "t:Abcded";
    QTest::newRow("keywords ignore case") << "CASE WHEN 1=1 THEN Round(1.25, 1) END" << "d:1.3";
    // The formula is quote, a, backslash, quote. The backslash does not escape the closing quote.
    QTest::newRow("backslash is plain text") << "'a\\'" << "t:a\\";
    // This tag is the one values() checks to leave the deduction null.
    QTest::newRow("a null earlier item is 0") << "扣款+1" << "d:1";
    QTest::newRow("an exact quotient of amounts") << "工资/8" << "d:375";
    // 3000 * 1e15 * 1e10 = 3e28. That is beyond the 19 digits of a 64-bit integer and is still
    // exact.
    QTest::newRow("a product beyond 19 digits") << "工资 * 1e15 * 1e10" << "d:30000000000000000000000000000";
    // 3000 plus 5e-19 needs 23 significant digits, and none may be lost.
    QTest::newRow("more than 18 decimals") << "0.000000000000000001 * 0.5 + 工资" << "d:3000.0000000000000000005";
    QTest::newRow("a sum beyond 19 digits") << "工资 * 3000000000000000 + 工资 * 3000000000000000" << "d:18000000000000000000";
    // 3004.5 lies nearer 3000 than 3010, so rounding to tens gives 3000.
    QTest::newRow("round a decimal to tens") << "round(工资 + 4.5, -1)" << "d:3000";
    // 3000.001 has scale 3 and 3000.0009 has scale 4. They must be aligned before comparing, or
    // the larger would look smaller.
    QTest::newRow("compare decimals of different scales") << "工资 + 0.001 > 3000.0009" << "b:true";
}

// The same row runs scaled first and then as decimals. Only the data tag decides whether the
// deduction is -100 or null.
void TestGzFormula::values() {
    QFETCH(QString, formula);
    QFETCH(QString, expected);
    const QVariant deduction = QTest::currentDataTag() == QByteArray("a null earlier item is 0") ? QVariant() : QVariant(-100);
    for (bool scaled : {true, false})
        QCOMPARE(Run(formula, Row(3000, deduction, QStringLiteral("经理"), scaled)), expected);
}

// Each row gives the character position the error must report and a fragment its reason must
// contain.
void TestGzFormula::refusals_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("reason");
    // Only the items passed to Compile are known. An unknown name is reported where it begins, at
    // 3.
    QTest::newRow("a later item stays a name") << "工资+应发合计" << 3 << "不认识的名称 \"应发合计\"";
    // Item names are replaced inside longer words: the pay item inside 基本工资 is taken out, and the
    // leftover 基本 is unknown at 0.
    QTest::newRow("names are replaced as substrings") << "基本工资+工资" << 0 << "不认识的名称 \"基本\"";
    QTest::newRow("division by zero") << "工资/0" << 2 << "除数为零";
    // 9223372036854775807 is the largest 64-bit integer. Adding 1 overflows, and the error points
    // at the plus sign, 19.
    QTest::newRow("integer overflow") << "9223372036854775807+1" << 19 << "整数超出范围";
    QTest::newRow("text in arithmetic") << "岗位名称*2" << 4 << "只能用于数值";
    // An integer branch and a text branch cannot share a case. Position 27 is the quote that opens
    // 'a'.
    QTest::newRow("mixed case results") << "case when true then 1 else 'a' end" << 27 << "CASE 的各个结果类型不同";
    // Characters outside the formula language are refused at their own position, here 1, right
    // after the first operand.
    QTest::newRow("statement separator") << "1;select 1" << 1 << "\";\"";
    QTest::newRow("line comment") << "1--1" << 1 << "注释";
    QTest::newRow("block comment") << "1/*x*/" << 1 << "注释";
    QTest::newRow("subquery") << "工资+(select 1)" << 4 << "不认识的名称 \"select\"";
    // Only names on the evaluator's own function list are accepted. Position 7 is where the inner
    // name starts, after "length(".
    QTest::newRow("text search runs queries") << "length(ts_stat('select 1'))" << 7 << "不认识的函数 \"ts_stat\"";
    QTest::newRow("server files") << "length(pg_read_file('/etc/passwd'))" << 7 << "不认识的函数";
    QTest::newRow("huge series") << "generate_series(1,100000000)" << 0 << "不认识的函数";
    QTest::newRow("huge blob") << "length(randomblob(900000000))" << 7 << "不认识的函数";
    // Backslashes escape nothing, so the text after the second quote is formula again.
    QTest::newRow("escape string prefix") << "E'\\' || (select 1) || '" << 22 << "字符串没有结束";
    // Once the string closes, the leading E is an ordinary unknown name at 0.
    QTest::newRow("escape string prefix, closed") << "E'\\' || 1" << 0 << "不认识的名称 \"E\"";
    // Full-width characters are not read as their ASCII look-alikes. The first one, at 3, is
    // refused.
    QTest::newRow("full-width look-alikes") << "工资+（ｓｅｌｅｃｔ　1）" << 3 << "不认识的字符 \"（\"";
    QTest::newRow("double quotes") << "\"工资\"" << 0 << "双引号";
    QTest::newRow("unfinished string") << "'abc" << 0 << "字符串没有结束";
    QTest::newRow("unknown row value") << "[Salary]" << 0 << "不是可用的取值";
    // The missing bracket is reported at the end of the text, 4.
    QTest::newRow("missing bracket") << "(1+2" << 4 << "缺少 \")\"";
    // The second comparison, at 3, is refused, not evaluated left to right.
    QTest::newRow("chained comparison") << "1<2<3" << 3 << "比较不能连写";
    QTest::newRow("wrong argument count") << "round(1,2,3)" << 0 << "需要1 到 2 个参数";
    // A formula of only spaces counts as empty and is reported at 0.
    QTest::newRow("empty") << "  " << 0 << "计算公式是空的";
}

// The row has pay 3000 and deduction -100. The whole result is printed when the check fails, to
// show which message came instead.
void TestGzFormula::refusals() {
    QFETCH(QString, formula);
    QFETCH(int, position);
    QFETCH(QString, reason);
    const QString result = Run(formula, Row(3000, -100, QStringLiteral("经理")));
    QVERIFY2(result.startsWith(QStringLiteral("error@%1:").arg(position)) && result.contains(reason),
             qPrintable(result));
}

// Every oversized input must end in a message. 20001 characters of brackets count as too long
// rather than too deep. 1990 bracket levels, or 1500 unary minuses, exceed the nesting limit. 2^20
// digits exceed the length limit.
void TestGzFormula::limitsAreMessagesNotCrashes() {
    const RgzFormulaRow row = Row(1, 1, QStringLiteral("x"));
    QVERIFY(Run(QString(10000, u'(') + u'1' + QString(10000, u')'), row).contains(QStringLiteral("计算公式太长")));
    QVERIFY(Run(QString(1990, u'(') + u'1' + QString(1990, u')'), row).contains(QStringLiteral("嵌套太深")));
    QVERIFY(Run(QStringLiteral("- ").repeated(1500) + u'1', row).contains(QStringLiteral("嵌套太深")));
    QVERIFY(Run(QString(1 << 20, u'1'), row).contains(QStringLiteral("计算公式太长")));
    // The deepest nesting allowed still works, and so does a long flat sum.
    const int depth = TgzFormulaParser::MaxDepth - 1;
    QCOMPARE(Run(QString(depth, u'(') + u'1' + QString(depth, u')'), row), QStringLiteral("i:1"));
    QStringList ones(TgzFormulaSource::MaxLength / 2, QStringLiteral("1"));
    QCOMPARE(Run(ones.join(u'+'), row), QStringLiteral("i:%1").arg(ones.size()));
}

// The arrow goes before the character at the position. A position equal to the length puts it at
// the end.
void TestGzFormula::markedText() {
    QCOMPARE(TgzFormula::Marked(QStringLiteral("工资+应发合计"), 3), QStringLiteral("工资+→应发合计"));
    QCOMPARE(TgzFormula::Marked(QStringLiteral("1+"), 2), QStringLiteral("1+→"));
}

QTEST_APPLESS_MAIN(TestGzFormula)
#include "tst_gzformula.moc"

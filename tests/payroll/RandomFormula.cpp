/*
 * Builds a random payroll formula from a seed, together with a random row of values and a
 * PostgreSQL query meant to compute the same result. TGenerator draws an expression tree of RExpr
 * nodes top-down: each node is made to satisfy an RWant and carries its inferred type, a magnitude
 * bound, its lowest decimal place, an exactness flag and a text length, which later wants use to
 * keep results in range. Formula then prints the tree with randomly cased keywords and only the
 * parentheses precedence needs, and Query prints it as SQL whose constants and row values sit in a
 * one-row derived table. Every choice comes from one seeded engine, so the call order Root,
 * Formula, Query fixes the output.
 */
#include "RandomFormula.h"
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

// What a place in the grammar takes.
enum class EKind { Number, Text, Bool };

// Arith covers +, -, * and /; Negate and Plus are the unary signs; Template is a quoted text with
// row-value names inside; Call is any function, named in Op.
enum class ENode {
    Literal, RowValue, Template, Negate, Plus, Arith, Percent, Concat, Compare, And, Or, Not, IsNull, Between, In,
    Case, Call
};

// Row values in the order of TgzRowValue.
enum ERow { kAgeOfWork, kYearX, kMonthX, kDuty, kEmployType, kJijian, kRowValues };
// The bracketed names the formula text uses for each row value, indexed by ERow.
const char* const kRowNames[kRowValues] = {"[AgeOfWork]", "[YearX]", "[MonthX]", "[Duty]", "[EmployType]", "[Jijian]"};

// A decimal spanning more digit places than this loses its Exact flag in Settle.
constexpr int kExactDigits = 28;
// A quotient by a power of ten is exact on both sides while it has this many digits: PostgreSQL
// keeps at least 16 significant digits of a quotient.
constexpr int kExactQuotientDigits = 12;
// Fits rejects every expression whose bound passes this, whatever was wanted.
constexpr long double kLargest = 1e300L;
// Fits rejects text results that may be longer than this many characters.
constexpr int kLongestText = 4000;
// Lo value meaning the lowest digit is not known; Digits treats it as unlimited, and
// multiplication and division pass it on.
constexpr int kUnknownLo = -100000;

// One piece of a Template: literal Text when Row is -1, otherwise the row value that Row names.
struct RPart {
    QString Text;
    int Row = -1;
};

// One node of the expression tree; Args hold the children in the order both printers read them.
struct RExpr {
    ENode Node = ENode::Literal;
    // Kind is the grammar place the node fills; Type is what it evaluates to, Null when it can
    // only yield NULL.
    EKind Kind = EKind::Number;
    TgzType Type = TgzType::Null;
    QString Op;      // operator, function name as written, or the literal as written
    QString PgValue; // a literal's PostgreSQL constant; empty for NULL
    // Index into the ERow order for a RowValue node.
    int Row = -1;
    QList<RPart> Parts;
    // Turns IS NULL, BETWEEN and IN into their NOT forms.
    bool Negated = false;
    // A CASE with a subject in Args[0], compared against each WHEN value.
    bool Simple = false;
    // The last Args entry is the ELSE result.
    bool HasElse = false;
    // Forces parentheses around the printed node even where precedence does not need them.
    bool Parens = false;
    std::vector<RExpr> Args;
    // Wherever there is a value: |value| <= Max and no digit below 10^Lo (numbers); at most
    // Length characters (text). Exact: see the header.
    long double Max = 0;
    // Lowest decimal place that may hold a nonzero digit, as a power of ten: 12.5 has Lo -1, 300
    // has Lo 2.
    int Lo = 0;
    bool Exact = true;
    // Upper bound on characters, counted in code points.
    int Length = 0;
};

// What a generated expression must be.
struct RWant {
    EKind Kind = EKind::Number;
    // The value must be exact, so it may be compared or rounded.
    bool Exact = false;
    bool Whole = false;      // Integer or NULL
    long double Bound = 0;   // |value| <= Bound; 0: any
};

// Type of a value that may come from either side, as for COALESCE or CASE results: NULL takes the
// other type, Integer with Decimal widens to Decimal, and any other mismatch, such as Integer with
// Text, gives no type.
std::optional<TgzType> Unify(TgzType a, TgzType b) {
    if (a == TgzType::Null)
        return b;
    if (b == TgzType::Null || a == b)
        return a;
    if ((a == TgzType::Integer && b == TgzType::Decimal) || (a == TgzType::Decimal && b == TgzType::Integer))
        return TgzType::Decimal;
    return std::nullopt;
}

// Result type of an arithmetic operator: Decimal if either side is, else Integer if either is, and
// Null only when both are NULL.
TgzType ArithType(TgzType a, TgzType b) {
    if (a == TgzType::Decimal || b == TgzType::Decimal)
        return TgzType::Decimal;
    if (a == TgzType::Integer || b == TgzType::Integer)
        return TgzType::Integer;
    return TgzType::Null;
}

// Counts digit places from the highest digit of Max down to Lo. Example: Max 123.45 with Lo -2
// gives hi 2 and 2 - (-2) + 1 = 5; Max 0.05 with Lo -2 gives hi -2 and 1. The small nudge keeps
// log10 of a power of ten such as 1000 at 3; an unknown Lo counts as unlimited.
int Digits(const RExpr& e) {
    if (e.Lo <= kUnknownLo)
        return std::numeric_limits<int>::max();
    const int hi = e.Max >= 1 ? int(std::floor(std::log10(e.Max) + 1e-9L)) : e.Max > 0 ? int(std::floor(std::log10(e.Max))) : e.Lo;
    return std::max(hi, e.Lo) - e.Lo + 1;
}

// A decimal stays exact only within 28 digits; anything else is exact by construction.
void Settle(RExpr& e) {
    // Non-decimal types get Exact reset to true, overriding what the caller set; a decimal's flag
    // is only ever lowered here.
    if (e.Type != TgzType::Decimal)
        e.Exact = true;
    else if (Digits(e) > kExactDigits)
        e.Exact = false;
}

// |value| and the lowest digit of an unsigned number literal ("12", "0.50", ".5", "5.", "1.5e-3").
void Measure(RExpr& e, const QString& literal) {
    QString mantissa = literal;
    int exponent = 0;
    const qsizetype e10 = literal.indexOf(u'e', 0, Qt::CaseInsensitive);
    if (e10 >= 0) {
        mantissa = literal.left(e10);
        exponent = literal.mid(e10 + 1).toInt();
    }
    const qsizetype dot = mantissa.indexOf(u'.');
    const int fraction = dot < 0 ? 0 : int(mantissa.size() - dot - 1);
    QString digits = mantissa;
    digits.remove(u'.');
    int zeros = 0;
    // Trailing zeros raise the lowest digit: "0.50" has fraction 2 and one trailing zero, so Lo is
    // -1.
    while (zeros < digits.size() && digits.at(digits.size() - 1 - zeros) == u'0')
        ++zeros;
    // All-zero literals such as "0.0" or "00" measure as 0 with Lo 0.
    if (zeros == digits.size()) {
        e.Max = 0;
        e.Lo = 0;
        return;
    }
    e.Max = std::strtold(literal.toLatin1().constData(), nullptr);
    // Example: "1.5e-3" gives exponent -3, fraction 1 and no trailing zeros, so Lo is -4 and Max
    // 0.0015.
    e.Lo = exponent - fraction + zeros;
}

// True when the literal's digits, ignoring the point, leading and trailing zeros and any exponent,
// are a single 1: "10.00", "0.01" and "1e3" all qualify.
bool IsPowerOfTen(const QString& literal) {
    QString digits = literal.section(u'e', 0, 0, QString::SectionCaseInsensitiveSeps);
    digits.remove(u'.');
    while (digits.startsWith(u'0'))
        digits.remove(0, 1);
    while (digits.endsWith(u'0'))
        digits.chop(1);
    return digits == u"1";
}

// Wraps text in single quotes and doubles inner quotes, so it's becomes 'it''s'.
QString Quoted(const QString& text) {
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// Maps an evaluator type to the PostgreSQL type each printed node is cast to; Integer becomes
// bigint.
QString PgTypeName(TgzType type, EKind kind) {
    switch (type) {
    case TgzType::Integer:
        return QStringLiteral("bigint");
    case TgzType::Decimal:
        return QStringLiteral("numeric");
    case TgzType::Text:
        return QStringLiteral("text");
    case TgzType::Boolean:
        return QStringLiteral("boolean");
    case TgzType::Null:
        break;
    }
    // A NULL-typed expression only ever yields NULL; any type of its kind will do.
    return kind == EKind::Number ? QStringLiteral("numeric") : kind == EKind::Text ? QStringLiteral("text")
                                                                                   : QStringLiteral("boolean");
}

// Holds the random row, the seeded engine and the column state that Query fills while printing.
class TGenerator {
public:
    explicit TGenerator(quint64 seed);
    RExpr Root(int depth);
    QString Formula(const RExpr& e, int need = 0);
    QString Query(const RExpr& root);
    // The drawn values the bracketed row names stand for.
    RgzFormulaRow Row;

private:
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(FRng); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(FRng) < p; }
    int Weighted(const std::vector<int>& weights);
    QString Keyword(const char* word);
    QString RandomText(int longest);

    RExpr Gen(const RWant& want, int depth);
    RExpr Leaf(const RWant& want);
    bool Fits(const RExpr& e, const RWant& want) const;
    RExpr NumberLeaf(const RWant& want);
    RExpr IntegerLiteral(const RWant& want);
    RExpr DecimalLiteral();
    RExpr NumberNode(const RWant& want, int depth);
    RExpr TextLeaf();
    RExpr TextNode(const RWant& want, int depth);
    RExpr BoolLeaf();
    RExpr BoolNode(int depth);
    RExpr Choice(const RWant& want, int depth);
    RExpr CaseNode(const RWant& want, int depth);
    RExpr RowValue(int row);
    RExpr Literal(EKind kind, TgzType type, const QString& written, const QString& pg);
    RExpr Null(EKind kind);
    RExpr Negated(RExpr e);
    RExpr Tie(int* places, bool whole);
    EKind AnyKind();

    QString Pg(const RExpr& e);
    QString PgCall(const RExpr& e);
    QString Column(const QString& value, const QString& type);
    QString RowColumn(int row);

    // Every random choice, including keyword case and extra parentheses in Formula, draws from
    // this engine.
    std::mt19937_64 FRng;
    // Each row value's SQL text: the quoted text or the number as written.
    QString FRowPg[kRowValues];
    // Prototype RowValue nodes with their measured bounds, copied wherever the row value is used.
    RExpr FRowValue[kRowValues];
    // Select-list entries of the derived table, one per constant or row value, in column order.
    QStringList FColumns;
    // One-based column holding each row value, or -1 until Query first needs it.
    int FRowColumn[kRowValues] = {-1, -1, -1, -1, -1, -1};
};

// Calls of the grammar's functions: type and bounds follow the evaluator's typing rules.
RExpr MakeCall(const QString& written, EKind kind, std::vector<RExpr> args, long double places = 0) {
    RExpr e;
    e.Node = ENode::Call;
    e.Kind = kind;
    e.Op = written;
    e.Args = std::move(args);
    const QString name = written.toLower();
    const RExpr& a = e.Args.front();
    // Exact starts as the AND over all arguments; branches below may lower it further.
    bool exact = true;
    for (const RExpr& arg : e.Args)
        exact = exact && arg.Exact;
    e.Exact = exact;
    // Bounds for functions returning one of their arguments from index from on: largest Max,
    // smallest Lo, longest text and unified type. Lo starts at int max so the first argument sets
    // it.
    const auto over = [&](std::size_t from) {
        std::optional<TgzType> type = TgzType::Null;
        e.Max = 0;
        e.Lo = std::numeric_limits<int>::max();
        for (std::size_t i = from; i < e.Args.size(); ++i) {
            type = Unify(*type, e.Args[i].Type);
            e.Max = std::max(e.Max, e.Args[i].Max);
            e.Lo = std::min(e.Lo, e.Args[i].Lo);
            e.Length = std::max(e.Length, e.Args[i].Length);
        }
        e.Type = type.value_or(TgzType::Null);
    };
    if (name == u"round" || name == u"trunc") {
        e.Type = a.Type;
        // Rounding up can pass the argument's bound, so round gets twice it, while trunc never
        // grows.
        e.Max = (name == u"round" ? 2 : 1) * a.Max;
        // Integers keep Lo 0; otherwise no digit stays below the kept places: argument Lo -5
        // rounded to 2 places gives Lo -2.
        e.Lo = a.Type == TgzType::Integer ? 0 : std::max(a.Lo, -int(places));
    } else if (name == u"abs") {
        e.Type = a.Type;
        e.Max = a.Max;
        e.Lo = a.Lo;
    } else if (name == u"floor" || name == u"ceiling" || name == u"ceil") {
        e.Type = a.Type;
        // floor or ceiling can step one unit further out and leaves no digit below the units
        // place.
        e.Max = a.Max + 1;
        e.Lo = std::max(a.Lo, 0);
    } else if (name == u"sign") {
        e.Type = a.Type;
        e.Max = 1;
    } else if (name == u"mod") {
        e.Type = a.Type == TgzType::Decimal || e.Args[1].Type == TgzType::Decimal ? TgzType::Decimal : TgzType::Integer;
        // The remainder's magnitude is bounded by the smaller of the two bounds.
        e.Max = std::min(a.Max, e.Args[1].Max);
        e.Lo = std::min(a.Lo, e.Args[1].Lo);
    } else if (name == u"power") {
        const long double n = e.Args[1].Max;
        e.Type = TgzType::Decimal;
        // n is the exponent's bound; the result's bound is the largest of three rough ceilings,
        // its lowest digit is left unknown and it is never exact.
        e.Max = std::max({1.0L, std::pow(a.Max, n), std::pow(10.0L, -a.Lo * n)});
        e.Lo = kUnknownLo;
        e.Exact = false;
    } else if (name == u"greatest" || name == u"least" || name == u"coalesce" || name == u"isnull") {
        over(0);
    } else if (name == u"iif") {
        // iif's first argument is the condition, so only the two results count.
        over(1);
    } else if (name == u"nullif") {
        // nullif yields its first argument or NULL, so it keeps that argument's bounds.
        e.Type = a.Type;
        e.Max = a.Max;
        e.Lo = a.Lo;
        e.Length = a.Length;
    } else if (name == u"length") {
        e.Type = TgzType::Integer;
        // The length is at most the argument's character bound.
        e.Max = a.Length;
    } else {
        e.Type = TgzType::Text;
        // The remaining names are text functions no longer than their first argument, except
        // replace, which may swap every character for the whole replacement: length 5 with a
        // 3-character replacement gives 15.
        e.Length = name == u"replace" ? a.Length * std::max(1, e.Args[2].Length) : a.Length;
    }
    Settle(e);
    return e;
}

// Builds a binary arithmetic node and derives its bounds and exactness from both operands.
RExpr MakeArith(const QString& op, RExpr a, RExpr b) {
    RExpr e;
    e.Node = ENode::Arith;
    e.Op = op;
    e.Type = ArithType(a.Type, b.Type);
    e.Exact = a.Exact && b.Exact;
    if (op == u"+" || op == u"-") {
        // Sums add bounds and keep the finer lowest digit: 12.5 (Lo -1) plus 3 (Lo 0) gives Max
        // 15.5, Lo -1.
        e.Max = a.Max + b.Max;
        e.Lo = std::min(a.Lo, b.Lo);
    } else if (op == u"*") {
        e.Max = a.Max * b.Max;
        // Products multiply bounds and add lowest digits: 0.5 times 0.25 has Lo -1 + -2 = -3.
        e.Lo = a.Lo == kUnknownLo || b.Lo == kUnknownLo ? kUnknownLo : a.Lo + b.Lo;
    } else if (e.Type == TgzType::Integer) {
        // Integer division keeps the dividend's bound and Lo.
        e.Max = a.Max;
    } else if (b.Node == ENode::Literal && IsPowerOfTen(b.Op)) {
        // By a power of ten: exact while the quotient is short enough for both sides.
        e.Max = a.Max / b.Max;
        // The lowest digit shifts down by the divisor's: 12.5 / 100 has Lo -1 - 2 = -3 and Max
        // 0.125.
        e.Lo = a.Lo == kUnknownLo ? kUnknownLo : a.Lo - b.Lo;
        e.Exact = e.Exact && Digits(e) <= kExactQuotientDigits;
    } else {
        // A nonzero divisor with no digit below 10^Lo is at least that large, so the quotient is
        // at most a.Max times 10^-Lo; its digits are unbounded and it is never exact.
        e.Max = a.Max * std::pow(10.0L, -b.Lo);
        e.Lo = kUnknownLo;
        e.Exact = false;
    }
    e.Args.push_back(std::move(a));
    e.Args.push_back(std::move(b));
    Settle(e);
    return e;
}

// Draws the row: work age 0 to 45, year 1990 to 2035, month 1 to 12, two texts of up to 6
// characters and, in three draws of four, a Jijian with two decimal places; then builds one
// RowValue prototype per row.
TGenerator::TGenerator(quint64 seed) : FRng(seed) {
    Row.AgeOfWork = Int(0, 45);
    Row.YearX = Int(1990, 2035);
    Row.MonthX = Int(1, 12);
    Row.Duty = RandomText(6);
    Row.EmployType = RandomText(6);
    TgzDecimal jijian = 0;
    if (Chance(0.75)) {
        // Whole hundredths from -500.00 to 5000.00: a draw of 123456 becomes 1234.56.
        jijian = gzDecimal::FromDouble(Int(-50000, 500000) / 100.0);
        Row.Jijian = TgzFormulaValue::Decimal(jijian);
    }
    const QString values[kRowValues] = {QString::number(Row.AgeOfWork), QString::number(Row.YearX),
                                        QString::number(Row.MonthX),    Row.Duty,
                                        Row.EmployType,                 gzDecimal::ToText(jijian)};
    for (int row = 0; row < kRowValues; ++row) {
        RExpr& e = FRowValue[row];
        e.Node = ENode::RowValue;
        e.Row = row;
        if (row == kDuty || row == kEmployType) {
            e.Kind = EKind::Text;
            e.Type = TgzType::Text;
            // Length in code points, as RExpr counts text.
            e.Length = int(values[row].toUcs4().size());
            FRowPg[row] = Quoted(values[row]);
        } else {
            e.Type = row == kJijian ? TgzType::Decimal : TgzType::Integer;
            // Measure expects an unsigned literal, so a negative value loses its sign; Max is a
            // magnitude.
            Measure(e, values[row].startsWith(u'-') ? values[row].mid(1) : values[row]);
            FRowPg[row] = values[row];
        }
    }
}

// Returns index i with chance weights[i]/total: for {5, 3, 2}, r 0 to 4 picks 0, 5 to 7 picks 1
// and 8 to 9 picks 2. A zero weight is never picked.
int TGenerator::Weighted(const std::vector<int>& weights) {
    int total = 0;
    for (int w : weights)
        total += w;
    int r = Int(0, total - 1);
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (r < weights[i])
            return int(i);
        r -= weights[i];
    }
    return 0;
}

QString TGenerator::Keyword(const char* word) {
    const QString w = QString::fromLatin1(word);
    // One draw in four gives upper case, one capitalized, two as written.
    switch (Int(0, 3)) {
    case 0:
        return w.toUpper();
    case 1:
        return w.left(1).toUpper() + w.mid(1);
    default:
        return w;
    }
}

// ASCII with the characters that quoting and matching care about, and a few Chinese characters
// (code order and character counts agree on both sides for these).
QString TGenerator::RandomText(int longest) {
    static const QString alphabet = QStringLiteral("abcxyzABCXYZ0129  _%'\\-;:,.\t工资税额");
    QString text;
    // Length 0 to longest, so empty text is drawn too.
    const int length = Int(0, longest);
    for (int i = 0; i < length; ++i)
        text += alphabet.at(Int(0, int(alphabet.size()) - 1));
    return text;
}

EKind TGenerator::AnyKind() {
    // Weights follow EKind's order: Number 5, Text 3, Bool 2.
    return EKind(Weighted({5, 3, 2}));
}

// Bounds stay 0; numeric callers measure the literal afterwards.
RExpr TGenerator::Literal(EKind kind, TgzType type, const QString& written, const QString& pg) {
    RExpr e;
    e.Kind = kind;
    e.Type = type;
    e.Op = written;
    e.PgValue = pg;
    return e;
}

RExpr TGenerator::Null(EKind kind) {
    return Literal(kind, TgzType::Null, Keyword("null"), QString());
}

// A sign leaves magnitude and lowest digit unchanged.
RExpr TGenerator::Negated(RExpr operand) {
    RExpr e;
    e.Node = ENode::Negate;
    e.Type = operand.Type;
    e.Max = operand.Max;
    e.Lo = operand.Lo;
    e.Exact = operand.Exact;
    e.Args.push_back(std::move(operand));
    return e;
}

// A number exactly half-way between two results of rounding it at some places, and those places:
// where rounding half away from zero, half to even and truncation all differ.
RExpr TGenerator::Tie(int* places, bool whole) {
    // Whole wants use only negative places, so the number stays an integer. Example: at 2, a draw
    // of 37 and digits 1 and 2 give "37.125"; at -2 the text is "3750.0", or "3750" for a whole
    // want, and rounding at -2 lands on the hundreds.
    const int at = whole ? Int(-4, -1) : Int(-3, 8);
    QString text = QString::number(Int(0, 999));
    if (at >= 0) {
        text += u'.';
        for (int i = 0; i < at; ++i)
            text += QChar(u'0' + Int(0, 9));
        text += u'5';
    } else {
        text += u'5' + QString(-at - 1, u'0') + (whole ? QString() : QStringLiteral(".0"));
    }
    // A point in the text makes it Decimal.
    RExpr value = Literal(EKind::Number, text.contains(u'.') ? TgzType::Decimal : TgzType::Integer, text, text);
    Measure(value, text);
    *places = at;
    // Half the ties are negated, so rounding is also tried below zero.
    return Chance(0.5) ? Negated(std::move(value)) : value;
}

RExpr TGenerator::RowValue(int row) {
    return FRowValue[row];
}

// Checks a candidate against the want; the final limits apply to every want.
bool TGenerator::Fits(const RExpr& e, const RWant& want) const {
    if (want.Exact && !e.Exact)
        return false;
    if (want.Whole && e.Type != TgzType::Integer && e.Type != TgzType::Null)
        return false;
    if (want.Bound > 0 && e.Max > want.Bound)
        return false;
    return e.Max <= kLargest && e.Length <= kLongestText;
}

// Tries up to eight random shapes, taking a leaf at depth 0 or one time in five, and keeps the
// first that fits.
RExpr TGenerator::Gen(const RWant& want, int depth) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        RExpr e;
        if (depth <= 0 || Chance(0.2))
            e = Leaf(want);
        else if (want.Kind == EKind::Number)
            e = NumberNode(want, depth);
        else if (want.Kind == EKind::Text)
            e = TextNode(want, depth);
        else
            e = BoolNode(depth);
        if (Fits(e, want)) {
            // About one fitting node in sixteen gets redundant parentheses.
            e.Parens = e.Parens || Chance(0.06);
            return e;
        }
    }
    // Some leaf always fits: NULL at the least.
    for (;;) {
        RExpr e = Leaf(want);
        if (Fits(e, want))
            return e;
    }
}

RExpr TGenerator::Leaf(const RWant& want) {
    switch (want.Kind) {
    case EKind::Number:
        return NumberLeaf(want);
    case EKind::Text:
        return TextLeaf();
    case EKind::Bool:
        break;
    }
    return BoolLeaf();
}

RExpr TGenerator::NumberLeaf(const RWant& want) {
    // Six in a hundred give NULL, twelve a row value, and the rest literals.
    const int r = Int(0, 99);
    if (r < 6)
        return Null(EKind::Number);
    if (r < 18) {
        // Whole wants take only the integer rows AgeOfWork to MonthX; otherwise Jijian is listed
        // twice, drawn two times in five.
        const int row = want.Whole ? Int(kAgeOfWork, kMonthX) : std::vector<int>{kAgeOfWork, kYearX, kMonthX, kJijian, kJijian}[Int(0, 4)];
        return RowValue(row);
    }
    // Bounded wants sometimes get a negated small integer.
    if (want.Bound > 0 && Chance(0.3))
        return Negated(IntegerLiteral(want));
    // Whole wants never get a decimal literal.
    if (r < 60 || want.Whole)
        return IntegerLiteral(want);
    return DecimalLiteral();
}

// Draws integer text; text that does not fit a 64-bit signed integer, such as the beyond list,
// becomes a Decimal literal.
RExpr TGenerator::IntegerLiteral(const RWant& want) {
    static const QStringList edges{"9223372036854775807", "9223372036854775806", "4611686018427387904",
                                   "3037000499",          "3037000500",          "2147483647",
                                   "2147483648",          "4294967296",          "1000000000000000000",
                                   "0"};
    static const QStringList beyond{"9223372036854775808", "18446744073709551616", "99999999999999999999"};
    static const QStringList small{"0", "1", "2", "3", "5", "7", "10", "12", "20", "2147483647", "2147483646",
                                   "1000000000"};
    QString text;
    if (want.Bound > 0) {
        // Redraws from small until the value is within Bound; "0" is in the list, so a positive
        // bound always ends the loop.
        do
            text = small.at(Int(0, int(small.size()) - 1));
        while (text.toLongLong() > want.Bound);
    } else {
        switch (Weighted({40, 25, 15, 20})) {
        case 0:
            text = QString::number(Int(0, 20));
            break;
        case 1:
            text = QString::number(Int(0, 1000000));
            break;
        case 2:
            // One nonzero digit and 9 to 18 more make 10 to 19 digits, the longest of which may
            // overflow into Decimal.
            text = QString::number(Int(1, 9));
            for (int i = Int(9, 18); i > 0; --i)
                text += QChar(u'0' + Int(0, 9));
            break;
        default:
            text = !want.Whole && Chance(0.25) ? beyond.at(Int(0, int(beyond.size()) - 1))
                                               : edges.at(Int(0, int(edges.size()) - 1));
            break;
        }
        if (Chance(0.04))
            text.prepend(QStringLiteral("00"));
    }
    bool fits = false;
    text.toLongLong(&fits);
    RExpr e = Literal(EKind::Number, fits ? TgzType::Integer : TgzType::Decimal, text, text);
    Measure(e, text);
    return e;
}

// Draws decimal text, either a special case or digits with a chosen integer and fraction length,
// sometimes in exponent form.
RExpr TGenerator::DecimalLiteral() {
    static const QStringList special{"0.0", "0.5", "2.5", "1.005", "0.125", "100.0", ".5",  "5.",  "1e3",
                                     "1E-2", "2.5e1", "1e50", "1.5e-20", "0.000001", "0.05", "12.345", "0.7", "2.1",
                                     "0.35", "0.3", "1.4", "0.6", "4.2", "3.3"};
    QString text;
    if (Chance(0.25)) {
        text = special.at(Int(0, int(special.size()) - 1));
    } else {
        // Integer digits: the weighted index times four less 0 to 3, so -3 to 16, and zero or less
        // prints "0". Example: index 2 and draw 1 give seven integer digits.
        const int whole = Weighted({3, 6, 4, 3, 2}) * 4 - Int(0, 3);
        // At most 12 fraction digits and at most 26 digits in all: 16 integer digits allow 10.
        const int fraction = Int(1, std::min(12, 26 - std::max(whole, 0)));
        QString integer = whole <= 0 ? QStringLiteral("0") : QString(QChar(u'0' + Int(1, 9)));
        for (int i = 1; i < whole; ++i)
            integer += QChar(u'0' + Int(0, 9));
        QString digits;
        for (int i = 0; i < fraction; ++i)
            digits += QChar(u'0' + Int(0, 9));
        text = integer + u'.' + digits;
        if (Chance(0.1))
            text = QString(QChar(u'0' + Int(1, 9))) + u'.' + digits + (Chance(0.5) ? u'e' : u'E') +
                   QString::number(Int(-12, 40));
    }
    RExpr e = Literal(EKind::Number, TgzType::Decimal, text, text);
    Measure(e, text);
    return e;
}

// Picks a numeric operator by weight and builds its children from wants derived from the caller's.
RExpr TGenerator::NumberNode(const RWant& want, int depth) {
    const int d = depth - 1;
    const bool whole = want.Whole;
    const bool bounded = want.Bound > 0;
    RWant same = want;
    RWant exact = want;
    exact.Exact = true;
    RWant half = want;
    // Each summand gets half the bound so the sum stays within it.
    half.Bound = want.Bound / 2;
    // Exact with no bound, for operands whose value must be exact but may be any size.
    const RWant freeExact{EKind::Number, true, whole, 0};
    enum { kNegate, kPlus, kSum, kProduct, kDivide, kQuotient, kPercent, kMod, kRound, kAbs, kFloor, kSign, kPower,
           kChoice, kLength };
    // Weights follow the enum: products are off for bounded wants, since they multiply bounds, and
    // percent and power off for whole wants, since they yield decimals; kChoice falls to Choice
    // below.
    const int pick = Weighted({6, 1, 12, bounded ? 0 : 8, 6, 3, whole ? 0 : 4, 4, 5, 2, 3, 2, whole ? 0 : 3, 10, 3});
    switch (pick) {
    case kNegate:
    case kPlus: {
        RExpr e;
        e.Node = pick == kNegate ? ENode::Negate : ENode::Plus;
        e.Args.push_back(Gen(same, d));
        e.Type = e.Args[0].Type;
        e.Max = e.Args[0].Max;
        e.Lo = e.Args[0].Lo;
        e.Exact = e.Args[0].Exact;
        return e;
    }
    case kSum:
        return MakeArith(Chance(0.5) ? QStringLiteral("+") : QStringLiteral("-"), Gen(bounded ? half : same, d),
                         Gen(bounded ? half : same, d));
    case kProduct:
        return MakeArith(QStringLiteral("*"), Gen(same, d), Gen(same, d));
    case kDivide: {
        // The divisor decides whether the division errs, so it is always exact.
        RExpr divisor;
        if (!whole && Chance(0.3)) {
            // Power-of-ten divisors let MakeArith keep a known lowest digit.
            static const QStringList tens{"10", "100", "1000", "0.1", "0.01", "100.0", "1e3", "10.00"};
            const QString text = tens.at(Int(0, int(tens.size()) - 1));
            bool integer = false;
            text.toLongLong(&integer);
            divisor = Literal(EKind::Number, integer ? TgzType::Integer : TgzType::Decimal, text, text);
            Measure(divisor, text);
        } else {
            divisor = Gen(freeExact, d);
        }
        return MakeArith(QStringLiteral("/"), Gen(same, d), std::move(divisor));
    }
    case kQuotient: {
        // (a * c) / c: a quotient that is exact on both sides, so it may reach comparisons and rounding.
        RExpr c = Gen(freeExact, d);
        RExpr a = Gen(same, d);
        const long double max = a.Max;
        const int lo = a.Lo;
        // c is copied into the product so it can still serve as divisor.
        RExpr product = MakeArith(QStringLiteral("*"), std::move(a), c);
        const bool exactProduct = product.Exact;
        RExpr e = MakeArith(QStringLiteral("/"), std::move(product), std::move(c));
        // (a * c) / c equals a, so the node takes a's bounds instead of the ones MakeArith
        // derived, and is exact whenever the product is.
        e.Max = max;
        e.Lo = lo;
        e.Exact = exactProduct;
        Settle(e);
        return e;
    }
    case kPercent: {
        RExpr e;
        e.Node = ENode::Percent;
        e.Args.push_back(Gen(same, d));
        const RExpr& a = e.Args[0];
        e.Type = TgzType::Decimal;
        // x% is x / 100: 12.5% has Max 0.125 and Lo -3.
        e.Max = a.Max / 100;
        e.Lo = a.Lo == kUnknownLo ? kUnknownLo : a.Lo - 2;
        // Exact like a division by a power of ten, within the quotient digit limit.
        e.Exact = a.Exact && Digits(e) <= kExactQuotientDigits;
        Settle(e);
        return e;
    }
    case kMod:
        // Both operands must be exact; a bounded want also bounds the second one.
        return MakeCall(Keyword("mod"), EKind::Number, {Gen(freeExact, d), Gen(bounded ? exact : freeExact, d)});
    case kRound: {
        // Four in ten unbounded rounds use a tie, with places passed as a literal that is negated
        // for negative places.
        if (!bounded && Chance(0.4)) {
            int at = 0;
            std::vector<RExpr> args{Tie(&at, whole)};
            const QString count = QString::number(std::abs(at));
            args.push_back(Literal(EKind::Number, TgzType::Integer, count, count));
            Measure(args.back(), count);
            if (at < 0)
                args.back() = Negated(std::move(args.back()));
            return MakeCall(Keyword(Chance(0.6) ? "round" : "trunc"), EKind::Number, std::move(args), std::abs(at));
        }
        // Bounded wants give the argument half the bound, since round may double it.
        std::vector<RExpr> args{Gen(bounded ? RWant{EKind::Number, true, whole, want.Bound / 2} : freeExact, d)};
        long double places = 0;
        if (Chance(0.7)) {
            // Places are whole, exact and at most 30; their bound is passed on as places.
            args.push_back(Gen(RWant{EKind::Number, true, true, 30}, d));
            places = args.back().Max;
        }
        return MakeCall(Keyword(Chance(0.6) ? "round" : "trunc"), EKind::Number, std::move(args), places);
    }
    case kAbs:
        return MakeCall(Keyword("abs"), EKind::Number, {Gen(same, d)});
    case kFloor: {
        const char* name = std::vector<const char*>{"floor", "ceiling", "ceil"}[Int(0, 2)];
        return MakeCall(Keyword(name), EKind::Number, {Gen(bounded ? exact : freeExact, d)});
    }
    case kSign:
        return MakeCall(Keyword("sign"), EKind::Number, {Gen(freeExact, d)});
    case kPower: {
        const RWant base{EKind::Number, true, false, 0};
        // The base is exact and unbounded; the exponent is whole, exact and at most 8.
        return MakeCall(Keyword("power"), EKind::Number, {Gen(base, d), Gen(RWant{EKind::Number, true, true, 8}, d)});
    }
    case kLength:
        return MakeCall(Keyword("length"), EKind::Number, {Gen(RWant{EKind::Text}, d)});
    default:
        break;
    }
    return Choice(want, depth);
}

// The shapes every kind shares: case, iif, coalesce, isnull, nullif, greatest and least.
RExpr TGenerator::Choice(const RWant& want, int depth) {
    const int d = depth - 1;
    RWant exact = want;
    exact.Exact = true;
    const EKind kind = want.Kind;
    // Weights out of 20: case 8, iif 2, coalesce 3, isnull 2, nullif 2, greatest or least 3.
    switch (Weighted({8, 2, 3, 2, 2, 3})) {
    case 0:
        return CaseNode(want, depth);
    case 1:
        return MakeCall(Keyword("iif"), kind, {Gen(RWant{EKind::Bool}, d), Gen(want, d), Gen(want, d)});
    case 2: {
        std::vector<RExpr> args;
        for (int i = Int(1, 4); i > 0; --i)
            args.push_back(Gen(want, d));
        return MakeCall(Keyword("coalesce"), kind, std::move(args));
    }
    case 3:
        return MakeCall(Keyword("isnull"), kind, {Gen(want, d), Gen(want, d)});
    case 4:
        // nullif, greatest and least compare their arguments, so these must be exact.
        return MakeCall(Keyword("nullif"), kind, {Gen(exact, d), Gen(exact, d)});
    default: {
        std::vector<RExpr> args;
        for (int i = Int(1, 4); i > 0; --i)
            args.push_back(Gen(exact, d));
        return MakeCall(Keyword(Chance(0.5) ? "greatest" : "least"), kind, std::move(args));
    }
    }
}

// Builds a CASE whose Args are an optional subject, then WHEN/THEN pairs, then an optional ELSE.
RExpr TGenerator::CaseNode(const RWant& want, int depth) {
    const int d = depth - 1;
    RExpr e;
    e.Node = ENode::Case;
    e.Kind = want.Kind;
    e.Simple = Chance(0.35);
    // A simple CASE compares an exact subject of any kind with WHEN values of that kind; a
    // searched CASE uses boolean conditions.
    const RWant subject{e.Simple ? AnyKind() : EKind::Bool, true, false, 0};
    if (e.Simple)
        e.Args.push_back(Gen(subject, d));
    for (int i = Int(1, 3); i > 0; --i) {
        e.Args.push_back(Gen(subject, d));
        e.Args.push_back(Gen(want, d));
    }
    e.HasElse = Chance(0.6);
    if (e.HasElse)
        e.Args.push_back(Gen(want, d));
    std::optional<TgzType> type = TgzType::Null;
    e.Lo = std::numeric_limits<int>::max();
    const std::size_t first = e.Simple ? 1 : 0;
    for (std::size_t i = first; i < e.Args.size(); ++i) {
        // Only THEN values and the ELSE count toward the result. Example: simple, two pairs and an
        // ELSE give Args s, w1, t1, w2, t2, e; offsets from index 1 make t1 and t2 odd, and e is
        // last.
        const bool result = (i - first) % 2 == 1 || (e.HasElse && i + 1 == e.Args.size());
        if (!result)
            continue;
        const RExpr& r = e.Args[i];
        type = Unify(*type, r.Type);
        e.Max = std::max(e.Max, r.Max);
        e.Lo = std::min(e.Lo, r.Lo);
        e.Length = std::max(e.Length, r.Length);
        // Exact starts true and is ANDed over the results only.
        e.Exact = e.Exact && r.Exact;
    }
    e.Type = type.value_or(TgzType::Null);
    Settle(e);
    return e;
}

RExpr TGenerator::TextLeaf() {
    // Six in a hundred give NULL, twelve a row text, ten a template, and the rest a quoted literal
    // of up to 8 characters.
    const int r = Int(0, 99);
    if (r < 6)
        return Null(EKind::Text);
    if (r < 18)
        return RowValue(Chance(0.5) ? kDuty : kEmployType);
    if (r < 28) {
        RExpr e;
        e.Node = ENode::Template;
        e.Kind = EKind::Text;
        e.Type = TgzType::Text;
        // One to three row names, each maybe preceded by text; a numeric row value is allowed 40
        // characters.
        for (int i = Int(1, 3); i > 0; --i) {
            if (Chance(0.6))
                e.Parts.append(RPart{RandomText(4), -1});
            const int row = Int(0, kRowValues - 1);
            e.Parts.append(RPart{QString(), row});
            e.Length += row == kDuty || row == kEmployType ? FRowValue[row].Length : 40;
        }
        if (Chance(0.5))
            e.Parts.append(RPart{RandomText(4), -1});
        for (const RPart& part : e.Parts)
            e.Length += int(part.Text.toUcs4().size());
        return e;
    }
    const QString text = RandomText(8);
    RExpr e = Literal(EKind::Text, TgzType::Text, Quoted(text), Quoted(text));
    e.Length = int(text.toUcs4().size());
    return e;
}

// Picks a text operator by weight: concatenation, substr, left or right, upper or lower, trim,
// replace, or a shared choice.
RExpr TGenerator::TextNode(const RWant& want, int depth) {
    const int d = depth - 1;
    const RWant text{EKind::Text};
    // Positions are whole, exact and usually at most 20, otherwise at most 2147483647 so they fit
    // the int cast in PgCall.
    const auto position = [&] { return RWant{EKind::Number, true, true, Chance(0.9) ? 20.0L : 2147483647.0L}; };
    switch (Weighted({10, 4, 3, 3, 2, 2, 6})) {
    case 0: {
        RExpr e;
        e.Node = ENode::Concat;
        e.Kind = EKind::Text;
        e.Type = TgzType::Text;
        // Concatenation joins text with an exact value of any kind, in either order.
        RExpr other = Gen(RWant{AnyKind(), true, false, 0}, d);
        RExpr side = Gen(text, d);
        const bool textFirst = Chance(0.5);
        e.Args.push_back(textFirst ? std::move(side) : std::move(other));
        e.Args.push_back(textFirst ? std::move(other) : std::move(side));
        for (const RExpr& a : e.Args)
            e.Length += a.Kind == EKind::Text ? a.Length : a.Kind == EKind::Bool ? 5 : a.Type == TgzType::Decimal ? 90 : 20;
        return e;
    }
    case 1: {
        std::vector<RExpr> args{Gen(text, d), Gen(position(), d)};
        if (Chance(0.7))
            args.push_back(Gen(position(), d));
        return MakeCall(Keyword("substr"), EKind::Text, std::move(args));
    }
    case 2:
        return MakeCall(Keyword(Chance(0.5) ? "left" : "right"), EKind::Text, {Gen(text, d), Gen(position(), d)});
    case 3:
        return MakeCall(Keyword(Chance(0.5) ? "upper" : "lower"), EKind::Text, {Gen(text, d)});
    case 4:
        return MakeCall(Keyword("trim"), EKind::Text, {Gen(text, d)});
    case 5:
        return MakeCall(Keyword("replace"), EKind::Text, {Gen(text, d), Gen(text, d), Gen(text, d)});
    default:
        break;
    }
    return Choice(want, depth);
}

RExpr TGenerator::BoolLeaf() {
    // Three in twenty give NULL, eight true and nine false.
    const int r = Int(0, 19);
    if (r < 3)
        return Null(EKind::Bool);
    const bool value = r < 11;
    // The formula spells the keyword in random case; the SQL text is lower case.
    return Literal(EKind::Bool, TgzType::Boolean, Keyword(value ? "true" : "false"), value ? "true" : "false");
}

RExpr TGenerator::BoolNode(int depth) {
    const int d = depth - 1;
    const RWant boolean{EKind::Bool};
    RExpr e;
    e.Kind = EKind::Bool;
    e.Type = TgzType::Boolean;
    // The last weight goes to Choice.
    switch (Weighted({12, 6, 6, 3, 4, 4, 4, 3})) {
    case 0: {
        static const QStringList ops{"=", "<>", "!=", "<", "<=", ">", ">="};
        // Both sides share one kind, drawn as number, text or boolean at 60, 28 and 12, and must
        // be exact.
        const RWant side{EKind(Weighted({60, 28, 12})), true, false, 0};
        e.Node = ENode::Compare;
        e.Op = ops.at(Int(0, int(ops.size()) - 1));
        e.Args.push_back(Gen(side, d));
        e.Args.push_back(Gen(side, d));
        return e;
    }
    case 1:
    case 2:
        e.Node = Chance(0.5) ? ENode::And : ENode::Or;
        e.Args.push_back(Gen(boolean, d));
        e.Args.push_back(Gen(boolean, d));
        return e;
    case 3:
        e.Node = ENode::Not;
        e.Args.push_back(Gen(boolean, d));
        return e;
    case 4:
        e.Node = ENode::IsNull;
        e.Negated = Chance(0.5);
        // Only nullness is tested, so the operand need not be exact.
        e.Args.push_back(Gen(RWant{AnyKind(), false, false, 0}, d));
        return e;
    case 5: {
        const RWant side{Chance(0.7) ? EKind::Number : EKind::Text, true, false, 0};
        e.Node = ENode::Between;
        e.Negated = Chance(0.35);
        for (int i = 0; i < 3; ++i)
            e.Args.push_back(Gen(side, d));
        return e;
    }
    case 6: {
        const RWant side{AnyKind(), true, false, 0};
        e.Node = ENode::In;
        e.Negated = Chance(0.35);
        // Two to five values: the first is the tested operand, the rest form the list.
        for (int i = Int(2, 5); i > 0; --i)
            e.Args.push_back(Gen(side, d));
        return e;
    }
    default:
        break;
    }
    return Choice(boolean, depth);
}

RExpr TGenerator::Root(int depth) {
    // The top node may be of any kind and has no limits.
    return Gen(RWant{AnyKind(), false, false, 0}, depth);
}

// ---- the formula text, with no more parentheses than the precedence needs (and a few more) ----

int Level(const RExpr& e) {
    // Precedence level of each node, loosest first; literals, row values, templates, CASE and
    // calls are atoms at 11.
    switch (e.Node) {
    case ENode::Or:
        return 1;
    case ENode::And:
        return 2;
    case ENode::Not:
        return 3;
    case ENode::IsNull:
        return 4;
    case ENode::Compare:
        return 5;
    case ENode::Between:
    case ENode::In:
        return 6;
    case ENode::Concat:
        return 7;
    case ENode::Arith:
        return e.Op == u"+" || e.Op == u"-" ? 8 : 9;
    case ENode::Percent:
        return 9;
    case ENode::Negate:
    case ENode::Plus:
        return 10;
    default:
        return 11;
    }
}

// Prints e in formula syntax, wrapping it in parentheses when its level is below need or Parens is
// set. It draws randomness for keyword case and spacing, so two calls may print the same tree
// differently.
QString TGenerator::Formula(const RExpr& e, int need) {
    const auto sub = [&](std::size_t i, int level) { return Formula(e.Args[i], level); };
    QString text;
    switch (e.Node) {
    case ENode::Literal:
        text = e.Op;
        break;
    case ENode::RowValue:
        text = QString::fromLatin1(kRowNames[e.Row]);
        break;
    case ENode::Template:
        text = QStringLiteral("'");
        for (const RPart& part : e.Parts)
            text += part.Row >= 0 ? QString::fromLatin1(kRowNames[part.Row]) : QString(part.Text).replace(u'\'', QStringLiteral("''"));
        text += u'\'';
        break;
    case ENode::Negate:
    case ENode::Plus: {
        const QString operand = sub(0, 10);
        // A space is forced before an operand that starts with a sign, so two signs never run
        // together.
        const bool space = operand.startsWith(u'-') || operand.startsWith(u'+') || Chance(0.3);
        text = QString(e.Node == ENode::Negate ? u'-' : u'+') + (space ? QStringLiteral(" ") : QString()) + operand;
        break;
    }
    case ENode::Arith:
        // The right operand needs one level more, so a - (b - c) keeps its parentheses while (a -
        // b) - c prints without them.
        text = sub(0, Level(e)) + u' ' + e.Op + u' ' + sub(1, Level(e) + 1);
        break;
    case ENode::Percent:
        text = sub(0, 9) + u'%';
        break;
    case ENode::Concat:
        text = sub(0, 7) + QStringLiteral(" || ") + sub(1, 8);
        break;
    case ENode::Compare:
        // Both sides need level 6, so a nested comparison, IS NULL, NOT, AND or OR is
        // parenthesized.
        text = sub(0, 6) + u' ' + e.Op + u' ' + sub(1, 6);
        break;
    case ENode::And:
        text = sub(0, 2) + u' ' + Keyword("and") + u' ' + sub(1, 3);
        break;
    case ENode::Or:
        text = sub(0, 1) + u' ' + Keyword("or") + u' ' + sub(1, 2);
        break;
    case ENode::Not:
        text = Keyword("not") + u' ' + sub(0, 3);
        break;
    case ENode::IsNull:
        text = sub(0, 4) + u' ' + Keyword("is") + (e.Negated ? u' ' + Keyword("not") : QString()) + u' ' + Keyword("null");
        break;
    case ENode::Between:
        text = sub(0, 7) + (e.Negated ? u' ' + Keyword("not") : QString()) + u' ' + Keyword("between") + u' ' +
               sub(1, 7) + u' ' + Keyword("and") + u' ' + sub(2, 7);
        break;
    case ENode::In: {
        QStringList items;
        for (std::size_t i = 1; i < e.Args.size(); ++i)
            items << sub(i, 0);
        text = sub(0, 7) + (e.Negated ? u' ' + Keyword("not") : QString()) + u' ' + Keyword("in") + QStringLiteral(" (") +
               items.join(QStringLiteral(", ")) + u')';
        break;
    }
    case ENode::Case: {
        text = Keyword("case");
        std::size_t i = 0;
        if (e.Simple)
            text += u' ' + sub(i++, 0);
        const std::size_t pairsEnd = e.Args.size() - (e.HasElse ? 1 : 0);
        for (; i < pairsEnd; i += 2)
            text += u' ' + Keyword("when") + u' ' + sub(i, 0) + u' ' + Keyword("then") + u' ' + sub(i + 1, 0);
        if (e.HasElse)
            text += u' ' + Keyword("else") + u' ' + sub(e.Args.size() - 1, 0);
        text += u' ' + Keyword("end");
        break;
    }
    case ENode::Call: {
        QStringList args;
        for (std::size_t i = 0; i < e.Args.size(); ++i)
            args << sub(i, 0);
        text = e.Op + u'(' + args.join(QStringLiteral(", ")) + u')';
        break;
    }
    }
    return e.Parens || Level(e) < need ? u'(' + text + u')' : text;
}

// ---- the PostgreSQL query ----

QString Cast(const QString& inner, const QString& type) {
    return u'(' + inner + QStringLiteral(")::") + type;
}

// Adds a derived-table column holding value cast to type, or NULL when value is empty, and returns
// its reference. Example: a first call with "12" and bigint adds "(12)::bigint as c1" and returns
// "v.c1".
QString TGenerator::Column(const QString& value, const QString& type) {
    const QString name = QStringLiteral("c%1").arg(FColumns.size() + 1);
    FColumns << (value.isEmpty() ? QStringLiteral("NULL") : u'(' + value + u')') + QStringLiteral("::") + type +
                    QStringLiteral(" as ") + name;
    return QStringLiteral("v.") + name;
}

QString TGenerator::RowColumn(int row) {
    // Each row value gets its column once and reuses it; after the append, the column count is the
    // new column's number.
    if (FRowColumn[row] < 0) {
        const RExpr& e = FRowValue[row];
        Column(FRowPg[row], PgTypeName(e.Type, e.Kind));
        FRowColumn[row] = int(FColumns.size());
    }
    return QStringLiteral("v.c%1").arg(FRowColumn[row]);
}

// Applied to text comparisons, BETWEEN, upper or lower and text greatest or least, so PostgreSQL
// uses the C collation rather than the database's own.
const QString kCollate = QStringLiteral(" COLLATE \"C\"");

// Prints e as SQL, casting each node to its PgTypeName so PostgreSQL's types follow the ones
// inferred here; constants and row values become derived-table columns.
QString TGenerator::Pg(const RExpr& e) {
    const QString type = PgTypeName(e.Type, e.Kind);
    const auto arg = [&](std::size_t i) { return Pg(e.Args[i]); };
    const auto textual = [&](std::size_t i) { return e.Args[i].Kind == EKind::Text ? kCollate : QString(); };
    switch (e.Node) {
    case ENode::Literal:
        return Cast(Column(e.PgValue, type), type);
    case ENode::RowValue:
        return Cast(RowColumn(e.Row), type);
    case ENode::Template: {
        QStringList parts;
        for (const RPart& part : e.Parts) {
            if (part.Row < 0)
                parts << Column(Quoted(part.Text), QStringLiteral("text"));
            else if (part.Row == kJijian)
                parts << Cast(QStringLiteral("trim_scale(") + RowColumn(part.Row) + u')', QStringLiteral("text"));
            else
                parts << Cast(RowColumn(part.Row), QStringLiteral("text"));
        }
        return Cast(parts.join(QStringLiteral(" || ")), type);
    }
    case ENode::Negate:
        return Cast(QStringLiteral("-") + arg(0), type);
    case ENode::Plus:
        // Unary plus prints only its operand.
        return arg(0);
    case ENode::Arith:
        return Cast(arg(0) + u' ' + e.Op + u' ' + arg(1), type);
    case ENode::Percent:
        // x% becomes division by a numeric 100.0 column.
        return Cast(arg(0) + QStringLiteral(" / ") + Column(QStringLiteral("100.0"), QStringLiteral("numeric")), type);
    case ENode::Concat: {
        const auto side = [&](std::size_t i) {
            // Decimal sides lose trailing fractional zeros before concatenation.
            return e.Args[i].Type == TgzType::Decimal ? QStringLiteral("trim_scale(") + arg(i) + u')' : arg(i);
        };
        return Cast(side(0) + QStringLiteral(" || ") + side(1), type);
    }
    case ENode::Compare:
        // != is printed as <>.
        return Cast(arg(0) + textual(0) + u' ' + (e.Op == u"!=" ? QStringLiteral("<>") : e.Op) + u' ' + arg(1), type);
    case ENode::And:
    case ENode::Or:
        return Cast(arg(0) + (e.Node == ENode::And ? QStringLiteral(" AND ") : QStringLiteral(" OR ")) + arg(1), type);
    case ENode::Not:
        return Cast(QStringLiteral("NOT ") + arg(0), type);
    case ENode::IsNull:
        return Cast(arg(0) + (e.Negated ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL")), type);
    case ENode::Between:
        return Cast(arg(0) + textual(0) + (e.Negated ? QStringLiteral(" NOT") : QString()) + QStringLiteral(" BETWEEN ") +
                        arg(1) + QStringLiteral(" AND ") + arg(2),
                    type);
    case ENode::In: {
        QStringList items;
        for (std::size_t i = 1; i < e.Args.size(); ++i)
            items << arg(i);
        return Cast(arg(0) + (e.Negated ? QStringLiteral(" NOT") : QString()) + QStringLiteral(" IN (") +
                        items.join(QStringLiteral(", ")) + u')',
                    type);
    }
    case ENode::Case: {
        QString text = QStringLiteral("CASE");
        std::size_t i = 0;
        if (e.Simple)
            text += u' ' + arg(i++);
        const std::size_t pairsEnd = e.Args.size() - (e.HasElse ? 1 : 0);
        for (; i < pairsEnd; i += 2)
            text += QStringLiteral(" WHEN ") + arg(i) + QStringLiteral(" THEN ") + arg(i + 1);
        if (e.HasElse)
            text += QStringLiteral(" ELSE ") + arg(e.Args.size() - 1);
        return Cast(text + QStringLiteral(" END"), type);
    }
    case ENode::Call:
        return Cast(PgCall(e), type);
    }
    return {};
}

// Prints a function call in PostgreSQL form: numeric arguments cast to numeric and places or
// positions to int, iif as CASE and isnull as coalesce; other names pass through lower-cased.
QString TGenerator::PgCall(const RExpr& e) {
    const QString name = e.Op.toLower();
    const auto arg = [&](std::size_t i) { return Pg(e.Args[i]); };
    const auto numeric = [&](std::size_t i) { return Cast(arg(i), QStringLiteral("numeric")); };
    const auto int4 = [&](std::size_t i) { return Cast(arg(i), QStringLiteral("int")); };
    QStringList args;
    if (name == u"round" || name == u"trunc")
        return name + u'(' + numeric(0) + (e.Args.size() > 1 ? QStringLiteral(", ") + int4(1) : QString()) + u')';
    if (name == u"abs" || name == u"floor" || name == u"ceiling" || name == u"ceil" || name == u"sign")
        return name + u'(' + numeric(0) + u')';
    if (name == u"mod")
        return e.Type == TgzType::Integer ? QStringLiteral("mod(") + arg(0) + QStringLiteral(", ") + arg(1) + u')'
                                          : QStringLiteral("mod(") + numeric(0) + QStringLiteral(", ") + numeric(1) + u')';
    if (name == u"power")
        return QStringLiteral("power(") + numeric(0) + QStringLiteral(", ") + numeric(1) + u')';
    if (name == u"iif")
        return QStringLiteral("CASE WHEN ") + arg(0) + QStringLiteral(" THEN ") + arg(1) + QStringLiteral(" ELSE ") +
               arg(2) + QStringLiteral(" END");
    if (name == u"length")
        return QStringLiteral("length(") + arg(0) + u')';
    if (name == u"substr" || name == u"left" || name == u"right") {
        args << arg(0);
        for (std::size_t i = 1; i < e.Args.size(); ++i)
            args << int4(i);
        return name + u'(' + args.join(QStringLiteral(", ")) + u')';
    }
    if (name == u"upper" || name == u"lower")
        return name + u'(' + arg(0) + kCollate + u')';
    for (std::size_t i = 0; i < e.Args.size(); ++i)
        args << arg(i);
    if ((name == u"greatest" || name == u"least") && e.Kind == EKind::Text)
        args.first() += kCollate;
    return (name == u"isnull" ? QStringLiteral("coalesce") : name) + u'(' + args.join(QStringLiteral(", ")) + u')';
}

// Resets the columns and row cache, prints the tree and wraps it in a select over a one-row
// derived table, casting the result to text; OFFSET 0 keeps PostgreSQL from folding the derived
// table into the outer query.
QString TGenerator::Query(const RExpr& root) {
    FColumns.clear();
    std::fill(std::begin(FRowColumn), std::end(FRowColumn), -1);
    const QString value = Pg(root);
    return QStringLiteral("select (") + value + QStringLiteral(")::text from (select ") +
           FColumns.join(QStringLiteral(", ")) + QStringLiteral(" offset 0) as v");
}

} // namespace

// Generates at depth 6 and retries one level shallower while the formula text passes 3000
// characters; at depth 1 any text is kept. Retries continue the same generator, so each seed gives
// one fixed result.
TRandomFormula::TRandomFormula(quint64 seed) : FSeed(seed) {
    TGenerator generator(seed);
    for (int depth = 6;; --depth) {
        const RExpr root = generator.Root(std::max(depth, 1));
        const QString text = generator.Formula(root);
        if (text.size() > 3000 && depth > 1)
            continue;
        FText = text;
        FQuery = generator.Query(root);
        FType = root.Type;
        FExact = root.Exact;
        // The root's magnitude bound.
        FBound = root.Max;
        break;
    }
    FRow = generator.Row;
}

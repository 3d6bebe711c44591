/*
 * Holds the formula language's function library. One table gives each function's name, its
 * argument count range and its identity, and a call node's Index is a position in that table, so
 * Find, IdOf, Name, Type and Call all depend on the same order. Type checks argument counts and
 * types when compiling and sets the call's result type. Call computes the result for one row from
 * arguments that are already evaluated. Failures throw EgzFormulaError at the call's position.
 */
#include "payroll/gzFormulaFunctions.h"
#include "payroll/gzFormulaError.h"
#include "payroll/gzFormulaNode.h"
#include "payroll/gzFormulaParser.h"
#include <limits>

namespace gzFormulaFunctions {

namespace {

struct RFunction {
    TId Id;
    const char* Name;
    int MinArgs;
    int MaxArgs; // -1: any number
};

const std::vector<RFunction>& Table() {
    // Ceiling and ceil share one id, and Names lists both. The evaluator answers coalesce, iif and
    // isnull itself; their rows here serve the name lookup and the checks in Type.
    static const std::vector<RFunction> table{
        {TId::Round, "round", 1, 2},      {TId::Trunc, "trunc", 1, 2},       {TId::Abs, "abs", 1, 1},
        {TId::Floor, "floor", 1, 1},      {TId::Ceiling, "ceiling", 1, 1},   {TId::Ceiling, "ceil", 1, 1},
        {TId::Mod, "mod", 2, 2},          {TId::Sign, "sign", 1, 1},         {TId::Power, "power", 2, 2},
        {TId::Greatest, "greatest", 1, -1}, {TId::Least, "least", 1, -1},  {TId::Coalesce, "coalesce", 1, -1},
        {TId::Nullif, "nullif", 2, 2},    {TId::Length, "length", 1, 1},     {TId::Substr, "substr", 2, 3},
        {TId::Left, "left", 2, 2},        {TId::Right, "right", 2, 2},       {TId::Upper, "upper", 1, 1},
        {TId::Lower, "lower", 1, 1},      {TId::Trim, "trim", 1, 1},         {TId::Replace, "replace", 3, 3},
        {TId::Iif, "iif", 3, 3},          {TId::IsNull, "isnull", 2, 2},
    };
    return table;
}

// Where rounding and powers stop: far beyond money, well inside the decimal's range.
constexpr int kMaxPlaces = 100;
constexpr int kMaxExponent = 100;

[[noreturn]] void Fail(const RgzNode& call, const QString& reason) {
    // The reason is prefixed with the call's Op text in upper case.
    throw EgzFormulaError(QStringLiteral("函数 %1: %2").arg(call.Op.toUpper(), reason), call.Position);
}

bool Numeric(TgzType t) {
    return t == TgzType::Integer || t == TgzType::Decimal || t == TgzType::Null;
}

void RequireArg(const RgzNode& call, int index, bool ok, const QString& wanted) {
    if (!ok)
        Fail(call, QStringLiteral("第 %1 个参数应是%2, 这里是%3.")
                       .arg(index + 1)
                       .arg(wanted, TgzFormulaParser::TypeName(call.Args[std::size_t(index)]->ValueType)));
}

void RequireNumber(const RgzNode& call, int index) {
    RequireArg(call, index, Numeric(call.Args[std::size_t(index)]->ValueType), QStringLiteral("数值"));
}

void RequireWhole(const RgzNode& call, int index) {
    const TgzType t = call.Args[std::size_t(index)]->ValueType;
    RequireArg(call, index, t == TgzType::Integer || t == TgzType::Null, QStringLiteral("整数"));
}

void RequireText(const RgzNode& call, int index) {
    const TgzType t = call.Args[std::size_t(index)]->ValueType;
    RequireArg(call, index, t == TgzType::Text || t == TgzType::Null, QStringLiteral("文字"));
}

// Starting from Null lets NULL arguments fit any type. Iif starts at 1 so its condition is
// skipped.
TgzType UnifyArgs(const RgzNode& call, std::size_t from) {
    std::optional<TgzType> type = TgzType::Null;
    for (std::size_t i = from; i < call.Args.size(); ++i) {
        type = TgzFormulaParser::Unify(*type, call.Args[i]->ValueType);
        if (!type)
            Fail(call, QStringLiteral("各参数的类型不同: 不能既是数值又是文字或条件."));
    }
    return *type;
}

// Fails when the decimal has no qint64 form.
qint64 CheckedInteger(const RgzNode& call, const TgzDecimal& value) {
    const std::optional<qint64> whole = gzDecimal::ToInteger(value);
    if (!whole)
        throw EgzFormulaError(QStringLiteral("整数超出范围."), call.Position);
    return *whole;
}

TgzFormulaValue RoundOrTrunc(const RgzNode& call, const std::vector<TgzFormulaValue>& args, bool round) {
    // Places default to 0 and must lie within ±100. A decimal argument tries the scaled form first
    // and otherwise falls back to TgzDecimal.
    const qint64 places = args.size() > 1 ? args[1].AsInteger() : 0;
    if (places < -kMaxPlaces || places > kMaxPlaces)
        Fail(call, QStringLiteral("小数位数只能在 -%1 到 %1 之间.").arg(kMaxPlaces));
    if (args[0].Type() == TgzType::Decimal)
        if (const std::optional<TgzScaled> scaled = args[0].AsScaled())
            if (const std::optional<TgzScaled> r = round ? scaled->Round(int(places)) : scaled->Trunc(int(places)))
                return TgzFormulaValue::Decimal(*r);
    const TgzDecimal value = args[0].AsDecimal();
    const TgzDecimal result = round ? gzDecimal::Round(value, int(places)) : gzDecimal::Trunc(value, int(places));
    // A whole number with zero or positive places has nothing to cut and comes back unchanged.
    // With negative places, the rounded result is turned back into an integer and must fit.
    if (args[0].Type() == TgzType::Integer)
        return TgzFormulaValue::Integer(places >= 0 ? args[0].AsInteger() : CheckedInteger(call, result));
    return TgzFormulaValue::Decimal(result);
}

TgzFormulaValue SameKind(const TgzFormulaValue& like, const RgzNode& call, const TgzDecimal& value) {
    if (like.Type() == TgzType::Integer)
        return TgzFormulaValue::Integer(CheckedInteger(call, value));
    return TgzFormulaValue::Decimal(value);
}

TgzFormulaValue Mod(const RgzNode& call, const std::vector<TgzFormulaValue>& args) {
    // The result is whole only when both arguments are whole. The remainder takes the dividend's
    // sign, as in C++, so -7 mod 3 gives -1.
    if (call.ValueType == TgzType::Integer) {
        const qint64 b = args[1].AsInteger();
        if (b == 0)
            throw EgzFormulaError(QStringLiteral("除数为零."), call.Position);
        // Every whole number mod -1 is 0, and the minimum qint64 % -1 is undefined in C++, so the
        // answer is given directly.
        if (b == -1)
            return TgzFormulaValue::Integer(0);
        return TgzFormulaValue::Integer(args[0].AsInteger() % b);
    }
    const TgzDecimal a = args[0].AsDecimal();
    const TgzDecimal b = args[1].AsDecimal();
    if (b == 0)
        throw EgzFormulaError(QStringLiteral("除数为零."), call.Position);
    return TgzFormulaValue::Decimal(gzDecimal::Remainder(a, b));
}

TgzFormulaValue Power(const RgzNode& call, const std::vector<TgzFormulaValue>& args) {
    // The result is always decimal, built by at most 100 multiplications. A negative exponent
    // takes the reciprocal: power(2, -2) gives 4, then 1 / 4 = 0.25. Zero to a negative power
    // fails as a division by zero.
    const qint64 n = args[1].AsInteger();
    if (n < -kMaxExponent || n > kMaxExponent)
        Fail(call, QStringLiteral("指数只能在 -%1 到 %1 之间.").arg(kMaxExponent));
    const TgzDecimal base = args[0].AsDecimal();
    if (base == 0 && n < 0)
        throw EgzFormulaError(QStringLiteral("除数为零."), call.Position);
    TgzDecimal result = 1;
    for (qint64 i = 0; i < (n < 0 ? -n : n); ++i)
        result *= base;
    return TgzFormulaValue::Decimal(n < 0 ? gzDecimal::Quotient(1, result) : result);
}

TgzFormulaValue Extreme(const std::vector<TgzFormulaValue>& args, bool greatest) {
    // NULL arguments are skipped and all-NULL gives NULL. On a tie the first value stays, since
    // only a strictly greater or lesser value replaces it.
    const TgzFormulaValue* best = nullptr;
    for (const TgzFormulaValue& v : args) {
        if (v.IsNull())
            continue;
        if (!best || (greatest ? TgzFormulaValue::Compare(v, *best) > 0 : TgzFormulaValue::Compare(v, *best) < 0))
            best = &v;
    }
    return best ? *best : TgzFormulaValue();
}

// Text functions count characters, not UTF-16 units, as the engines do.
QList<uint> Chars(const TgzFormulaValue& v) {
    // Through UCS-4, a character outside the basic plane counts once, not as two UTF-16 units.
    return v.AsText().toUcs4();
}

QString Text(const QList<uint>& chars, qsizetype from, qsizetype count) {
    // Both bounds are clamped, so a start or count out of range never reads past the characters.
    from = std::clamp<qsizetype>(from, 0, chars.size());
    count = std::clamp<qsizetype>(count, 0, chars.size() - from);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData() + from), count);
}

TgzFormulaValue Substr(const RgzNode& call, const std::vector<TgzFormulaValue>& args) {
    // Start is 1-based. With two arguments the rest of the text from start is taken, with a start
    // below 1 read as 1.
    const QList<uint> chars = Chars(args[0]);
    const qint64 start = args[1].AsInteger();
    if (args.size() < 3)
        return TgzFormulaValue::Text(Text(chars, std::max<qint64>(start, 1) - 1, chars.size()));
    const qint64 length = args[2].AsInteger();
    if (length < 0)
        Fail(call, QStringLiteral("截取的长度不能是负数."));
    // Positions before the first character count, as if the text began earlier.
    const qint64 end = start > std::numeric_limits<qint64>::max() - length ? std::numeric_limits<qint64>::max()
                                                                          : start + length;
    const qint64 from = std::max<qint64>(start, 1);
    if (end <= from)
        return TgzFormulaValue::Text(QString());
    return TgzFormulaValue::Text(Text(chars, qsizetype(std::min<qint64>(from - 1, chars.size())),
                                      qsizetype(std::min<qint64>(end - from, chars.size()))));
}

TgzFormulaValue LeftOrRight(const std::vector<TgzFormulaValue>& args, bool left) {
    const QList<uint> chars = Chars(args[0]);
    const qint64 n = args[1].AsInteger();
    const qsizetype size = chars.size();
    // A negative n keeps all but |n| characters: left("abcdef", -2) gives "abcd" and
    // right("abcdef", -2) gives "cdef". An n larger than the text keeps it all.
    const qsizetype keep = qsizetype(n >= 0 ? std::min<qint64>(n, size) : std::max<qint64>(size + n, 0));
    return TgzFormulaValue::Text(left ? Text(chars, 0, keep) : Text(chars, size - keep, keep));
}

QString TrimSpaces(const QString& text) {
    qsizetype from = 0;
    qsizetype to = text.size();
    // Only U+0020 spaces are removed; tabs and other white space stay.
    while (from < to && text.at(from) == u' ')
        ++from;
    while (to > from && text.at(to - 1) == u' ')
        --to;
    return text.mid(from, to - from);
}

} // namespace

int Find(const QString& name) {
    // Names are matched case-insensitively, and an unknown name gives -1.
    const QString lower = name.toLower();
    for (std::size_t i = 0; i < Table().size(); ++i)
        if (lower == QLatin1String(Table()[i].Name))
            return int(i);
    return -1;
}

TId IdOf(int id) {
    // id must be a valid table index.
    return Table()[std::size_t(id)].Id;
}

QString Name(int id) {
    return QString::fromLatin1(Table()[std::size_t(id)].Name);
}

QStringList Names() {
    QStringList names;
    for (const RFunction& f : Table())
        names << QString::fromLatin1(f.Name);
    return names;
}

void Type(RgzNode& call) {
    const RFunction& f = Table()[std::size_t(call.Index)];
    const int count = int(call.Args.size());
    // The argument count is checked before any type, so a wrong count is reported even when the
    // types are also wrong.
    if (count < f.MinArgs || (f.MaxArgs >= 0 && count > f.MaxArgs)) {
        const QString wanted = f.MaxArgs < 0          ? QStringLiteral("至少 %1 个").arg(f.MinArgs)
                               : f.MinArgs == f.MaxArgs ? QStringLiteral("%1 个").arg(f.MinArgs)
                                                        : QStringLiteral("%1 到 %2 个").arg(f.MinArgs).arg(f.MaxArgs);
        Fail(call, QStringLiteral("需要%1参数, 这里有 %2 个.").arg(wanted).arg(count));
    }
    const auto argType = [&](int i) { return call.Args[std::size_t(i)]->ValueType; };
    switch (f.Id) {
    case TId::Round:
    case TId::Trunc:
        RequireNumber(call, 0);
        if (count > 1)
            RequireWhole(call, 1);
        call.ValueType = argType(0);
        break;
    case TId::Abs:
    case TId::Floor:
    case TId::Ceiling:
    case TId::Sign:
        RequireNumber(call, 0);
        call.ValueType = argType(0);
        break;
    case TId::Mod:
        RequireNumber(call, 0);
        RequireNumber(call, 1);
        // The result is decimal if either argument is decimal, matching the split in Mod.
        call.ValueType = argType(0) == TgzType::Decimal || argType(1) == TgzType::Decimal ? TgzType::Decimal
                                                                                          : TgzType::Integer;
        break;
    case TId::Power:
        RequireNumber(call, 0);
        RequireWhole(call, 1);
        call.ValueType = TgzType::Decimal;
        break;
    case TId::Greatest:
    case TId::Least:
    case TId::Coalesce:
    case TId::IsNull:
        call.ValueType = UnifyArgs(call, 0);
        break;
    case TId::Nullif:
        // Unify only checks that the two arguments fit together; the result keeps the first
        // argument's type.
        UnifyArgs(call, 0);
        call.ValueType = argType(0);
        break;
    case TId::Length:
        RequireText(call, 0);
        call.ValueType = TgzType::Integer;
        break;
    case TId::Substr:
        RequireText(call, 0);
        for (int i = 1; i < count; ++i)
            RequireWhole(call, i);
        call.ValueType = TgzType::Text;
        break;
    case TId::Left:
    case TId::Right:
        RequireText(call, 0);
        RequireWhole(call, 1);
        call.ValueType = TgzType::Text;
        break;
    case TId::Upper:
    case TId::Lower:
    case TId::Trim:
    case TId::Replace:
        for (int i = 0; i < count; ++i)
            RequireText(call, i);
        call.ValueType = TgzType::Text;
        break;
    case TId::Iif:
        RequireArg(call, 0, argType(0) == TgzType::Boolean || argType(0) == TgzType::Null, QStringLiteral("条件"));
        call.ValueType = UnifyArgs(call, 1);
        break;
    }
}

TgzFormulaValue Call(const RgzNode& call, const std::vector<TgzFormulaValue>& args) {
    const TId id = Table()[std::size_t(call.Index)].Id;
    // Greatest, least and nullif run before the NULL rule below because they handle NULL
    // themselves. Nullif gives NULL only when both arguments are non-NULL and equal.
    if (id == TId::Greatest || id == TId::Least)
        return Extreme(args, id == TId::Greatest);
    if (id == TId::Nullif) {
        if (args[0].IsNull() || args[1].IsNull())
            return args[0];
        return TgzFormulaValue::Compare(args[0], args[1]) == 0 ? TgzFormulaValue() : args[0];
    }
    // For every other function, any NULL argument makes the result NULL.
    for (const TgzFormulaValue& v : args)
        if (v.IsNull())
            return {};
    switch (id) {
    case TId::Round:
        return RoundOrTrunc(call, args, true);
    case TId::Trunc:
        return RoundOrTrunc(call, args, false);
    case TId::Abs:
        return SameKind(args[0], call, boost::multiprecision::abs(args[0].AsDecimal()));
    case TId::Floor:
        return SameKind(args[0], call, boost::multiprecision::floor(args[0].AsDecimal()));
    case TId::Ceiling:
        return SameKind(args[0], call, boost::multiprecision::ceil(args[0].AsDecimal()));
    case TId::Sign: {
        const TgzDecimal v = args[0].AsDecimal();
        return SameKind(args[0], call, TgzDecimal(v > 0 ? 1 : v < 0 ? -1 : 0));
    }
    case TId::Mod:
        return Mod(call, args);
    case TId::Power:
        return Power(call, args);
    case TId::Length:
        return TgzFormulaValue::Integer(Chars(args[0]).size());
    case TId::Substr:
        return Substr(call, args);
    case TId::Left:
        return LeftOrRight(args, true);
    case TId::Right:
        return LeftOrRight(args, false);
    case TId::Upper:
        return TgzFormulaValue::Text(args[0].AsText().toUpper());
    case TId::Lower:
        return TgzFormulaValue::Text(args[0].AsText().toLower());
    case TId::Trim:
        return TgzFormulaValue::Text(TrimSpaces(args[0].AsText()));
    case TId::Replace:
        // An empty search text returns the text unchanged instead of calling QString::replace with
        // it.
        if (args[1].AsText().isEmpty())
            return args[0];
        return TgzFormulaValue::Text(QString(args[0].AsText()).replace(args[1].AsText(), args[2].AsText()));
    // These are answered earlier here or by the evaluator, and fall through to NULL.
    case TId::Greatest:
    case TId::Least:
    case TId::Nullif:
    case TId::Coalesce:
    case TId::Iif:
    case TId::IsNull:
        break;
    }
    return {};
}

} // namespace gzFormulaFunctions

/*
 * Compiles a wage formula into a typed node tree and evaluates that tree against one sheet row,
 * entirely in the process. Compile turns the earlier items into names and types for the parser,
 * parses the text, then lets WidenConstants rewrite whole-number constants that sit beside
 * decimals and turn fitting decimal literals into the scaled form. Each Evaluate call builds a
 * fresh TEvaluator, which recurses through Raw and records the first failure instead of throwing.
 * The throwing overload of Evaluate rethrows that recorded error, and Marked places an arrow at an
 * error position for messages.
 */
#include "payroll/gzFormula.h"
#include <algorithm>
#include "payroll/gzFormulaError.h"
#include "payroll/gzFormulaFunctions.h"
#include "payroll/gzFormulaNode.h"
#include "payroll/gzFormulaParser.h"
#include "payroll/gzFormulaSource.h"

namespace {

using TValue = TgzFormulaValue;

// Walks the tree for one row. A failure is noted rather than thrown: from then on every node
// answers NULL at once, and the caller reports the failure instead of the value. Sheets where
// many rows divide by an empty item then cost no more than any other.
class TEvaluator {
public:
    // The row is held by reference, so it must outlive the evaluator; each evaluator serves one
    // walk of one row.
    explicit TEvaluator(const RgzFormulaRow& row) : FRow(row) {}

    const std::optional<EgzFormulaError>& Error() const { return FError; }

    TValue Eval(const RgzNode& node) {
        if (FError)
            return {};
        // A node the parser typed Decimal can still yield a whole number at run time. Widening it
        // here (5 becomes 5 at scale 0) means callers always see the compiled type.
        TValue v = Raw(node);
        if (node.ValueType == TgzType::Decimal && v.Type() == TgzType::Integer)
            return TValue::Decimal(TgzScaled(v.AsInteger(), 0));
        return v;
    }

private:
    TValue Raw(const RgzNode& node);
    TValue Item(const RgzNode& node) const;
    TValue Row(int index) const;
    QString PartText(const RgzTextPart& part) const;
    TValue Arithmetic(const RgzNode& node);
    static std::optional<TgzScaled> ScaledArithmetic(RgzNode::Kind kind, const TgzScaled& x, const TgzScaled& y);
    TValue IntegerArithmetic(const RgzNode& node, qint64 a, qint64 b);
    TValue Logic(const RgzNode& node);
    static TValue Compare(TgzCompare op, const TValue& a, const TValue& b);
    TValue Between(const RgzNode& node);
    TValue Case(const RgzNode& node);
    TValue Call(const RgzNode& node);
    TValue Fail(const RgzNode& node, const QString& reason);

    const RgzFormulaRow& FRow;
    std::optional<EgzFormulaError> FError;
};

// Only the first failure is kept, so the reported position is where evaluation first went wrong
// even when later nodes also fail.
TValue TEvaluator::Fail(const RgzNode& node, const QString& reason) {
    if (!FError)
        FError.emplace(reason, node.Position);
    return {};
}

// An index outside the row or a NULL value gives empty text or 0, by the node's type. A text node
// converts any value to text. A number node parses text values, and unparseable text counts as 0:
// "12.5" gives 12.5, "abc" gives 0.
TValue TEvaluator::Item(const RgzNode& node) const {
    const bool text = node.ValueType == TgzType::Text;
    if (std::size_t(node.Index) >= FRow.Items.size())
        return text ? TValue::Text(QString()) : TValue::Decimal(TgzScaled());
    const TValue& v = FRow.Items[std::size_t(node.Index)];
    if (v.IsNull())
        return text ? TValue::Text(QString()) : TValue::Decimal(TgzScaled());
    if (text)
        return v.Type() == TgzType::Text ? v : TValue::Text(v.ToText());
    if (v.Type() == TgzType::Text) {
        const std::optional<TgzDecimal> number = gzDecimal::FromText(v.AsText());
        return TValue::Decimal(number ? *number : TgzDecimal(0));
    }
    return v;
}

// Jijian is the only row value that can be NULL or a whole number; both are turned into a decimal
// (0, or the number at scale 0). An index outside the switch gives NULL.
TValue TEvaluator::Row(int index) const {
    switch (TgzRowValue(index)) {
    case TgzRowValue::AgeOfWork:
        return TValue::Integer(FRow.AgeOfWork);
    case TgzRowValue::YearX:
        return TValue::Integer(FRow.YearX);
    case TgzRowValue::MonthX:
        return TValue::Integer(FRow.MonthX);
    case TgzRowValue::Duty:
        return TValue::Text(FRow.Duty);
    case TgzRowValue::EmployType:
        return TValue::Text(FRow.EmployType);
    case TgzRowValue::Jijian:
        if (FRow.Jijian.IsNull())
            return TValue::Decimal(TgzScaled());
        if (FRow.Jijian.Type() == TgzType::Integer)
            return TValue::Decimal(TgzScaled(FRow.Jijian.AsInteger(), 0));
        return FRow.Jijian;
    }
    return {};
}

QString TEvaluator::PartText(const RgzTextPart& part) const {
    // The item reference is checked before the row value, and literal text is used only when the
    // part names neither.
    if (part.Item >= 0) {
        // A throwaway text-typed node reuses Item's bounds check, NULL handling and text
        // conversion.
        RgzNode item;
        item.Index = part.Item;
        item.ValueType = TgzType::Text;
        return Item(item).AsText();
    }
    if (part.Row >= 0)
        return Row(part.Row).ToText();
    return part.Text;
}

// Whole-number arithmetic uses the compiler's checked builtins, so an overflow becomes a recorded
// failure instead of a wrapped result. Division truncates, as in C++: 7 / 2 = 3 and -7 / 2 = -3.
TValue TEvaluator::IntegerArithmetic(const RgzNode& node, qint64 a, qint64 b) {
    qint64 r = 0;
    bool overflow = false;
    switch (node.Type) {
    case RgzNode::Kind::Add:
        overflow = __builtin_add_overflow(a, b, &r);
        break;
    case RgzNode::Kind::Subtract:
        overflow = __builtin_sub_overflow(a, b, &r);
        break;
    case RgzNode::Kind::Multiply:
        overflow = __builtin_mul_overflow(a, b, &r);
        break;
    default:
        if (b == 0)
            return Fail(node, QStringLiteral("除数为零."));
        // The minimum qint64 divided by -1 is the one quotient that does not fit in qint64, so it
        // is caught before dividing.
        overflow = a == std::numeric_limits<qint64>::min() && b == -1;
        r = overflow ? 0 : a / b; // whole numbers divide as whole numbers, towards zero
        break;
    }
    if (overflow)
        return Fail(node, QStringLiteral("整数超出范围."));
    return TValue::Integer(r);
}

std::optional<TgzScaled> TEvaluator::ScaledArithmetic(RgzNode::Kind kind, const TgzScaled& x, const TgzScaled& y) {
    switch (kind) {
    case RgzNode::Kind::Add:
        return TgzScaled::Add(x, y);
    case RgzNode::Kind::Subtract:
        return TgzScaled::Subtract(x, y);
    case RgzNode::Kind::Multiply:
        return TgzScaled::Multiply(x, y);
    default:
        return TgzScaled::Divide(x, y);
    }
}

TValue TEvaluator::Arithmetic(const RgzNode& node) {
    // Both sides are evaluated before the NULL check, so a failure on the right is recorded even
    // when the left is NULL.
    const TValue a = Eval(*node.Args[0]);
    const TValue b = Eval(*node.Args[1]);
    if (a.IsNull() || b.IsNull())
        return {};
    if (node.ValueType == TgzType::Integer)
        return IntegerArithmetic(node, a.AsInteger(), b.AsInteger());
    // The scaled form is tried first. If either operand has no scaled form, or ScaledArithmetic
    // gives no result, the code falls through to TgzDecimal arithmetic below.
    if (const std::optional<TgzScaled> x = a.AsScaled()) {
        if (const std::optional<TgzScaled> y = b.AsScaled()) {
            // The zero test comes before ScaledArithmetic, so a zero divisor fails here with the
            // same reason the TgzDecimal path gives.
            if (node.Type == RgzNode::Kind::Divide && y->IsZero())
                return Fail(node, QStringLiteral("除数为零."));
            if (const std::optional<TgzScaled> r = ScaledArithmetic(node.Type, *x, *y))
                return TValue::Decimal(*r);
        }
    }
    const TgzDecimal x = a.AsDecimal();
    const TgzDecimal y = b.AsDecimal();
    switch (node.Type) {
    case RgzNode::Kind::Add:
        return TValue::Decimal(x + y);
    case RgzNode::Kind::Subtract:
        return TValue::Decimal(x - y);
    case RgzNode::Kind::Multiply:
        return TValue::Decimal(x * y);
    default:
        if (y == 0)
            return Fail(node, QStringLiteral("除数为零."));
        return TValue::Decimal(gzDecimal::Quotient(x, y));
    }
}

TValue TEvaluator::Compare(TgzCompare op, const TValue& a, const TValue& b) {
    // NULL on either side gives NULL, not false, so comparing anything with an empty value is
    // unknown.
    if (a.IsNull() || b.IsNull())
        return {};
    const int c = TValue::Compare(a, b);
    switch (op) {
    case TgzCompare::Equal:
        return TValue::Boolean(c == 0);
    case TgzCompare::NotEqual:
        return TValue::Boolean(c != 0);
    case TgzCompare::Less:
        return TValue::Boolean(c < 0);
    case TgzCompare::LessOrEqual:
        return TValue::Boolean(c <= 0);
    case TgzCompare::Greater:
        return TValue::Boolean(c > 0);
    case TgzCompare::GreaterOrEqual:
        // GreaterOrEqual leaves the switch and is answered by the final return.
        break;
    }
    return TValue::Boolean(c >= 0);
}

// Three-valued: NULL is "unknown", and false or true decide wherever they can.
TValue TEvaluator::Logic(const RgzNode& node) {
    // For And a false operand decides; for Or a true one does, and then the right side is never
    // evaluated. NULL and false gives false, NULL and true gives NULL, and true and true gives
    // true.
    const bool isAnd = node.Type == RgzNode::Kind::And;
    const TValue a = Eval(*node.Args[0]);
    if (!a.IsNull() && a.AsBoolean() != isAnd)
        return a;
    const TValue b = Eval(*node.Args[1]);
    if (!b.IsNull() && b.AsBoolean() != isAnd)
        return b;
    if (a.IsNull() || b.IsNull())
        return {};
    return TValue::Boolean(isAnd);
}

// As "x >= low and x <= high": once the low bound decides, the high one is not evaluated (and
// cannot fail).
TValue TEvaluator::Between(const RgzNode& node) {
    // When x is NULL both comparisons are NULL, so the result is NULL. Negated makes a failed
    // bound return true (NOT BETWEEN).
    const TValue x = Eval(*node.Args[0]);
    const TValue a = Compare(TgzCompare::GreaterOrEqual, x, Eval(*node.Args[1]));
    if (!a.IsNull() && !a.AsBoolean())
        return TValue::Boolean(node.Negated);
    const TValue b = Compare(TgzCompare::LessOrEqual, x, Eval(*node.Args[2]));
    if (!b.IsNull() && !b.AsBoolean())
        return TValue::Boolean(node.Negated);
    if (a.IsNull() || b.IsNull())
        return {};
    return TValue::Boolean(!node.Negated);
}

TValue TEvaluator::Case(const RgzNode& node) {
    // Args hold an optional subject, then when/then pairs, then an optional else. For a simple
    // case with an else, Args [s, w1, t1, w2, t2, e] give pairsEnd 5, and i visits 1 and 3. Only
    // the chosen branch is evaluated.
    std::size_t i = 0;
    TValue subject;
    if (node.Simple)
        subject = Eval(*node.Args[i++]);
    const std::size_t pairsEnd = node.Args.size() - (node.HasElse ? 1 : 0);
    for (; i < pairsEnd; i += 2) {
        const TValue when = Eval(*node.Args[i]);
        // A NULL subject or NULL when never matches; in the searched form a NULL condition counts
        // as false.
        const bool hit = node.Simple ? (!subject.IsNull() && !when.IsNull() && TValue::Compare(subject, when) == 0)
                                     : (!when.IsNull() && when.AsBoolean());
        if (hit)
            return Eval(*node.Args[i + 1]);
    }
    // No match and no else gives NULL.
    return node.HasElse ? Eval(*node.Args.back()) : TValue();
}

TValue TEvaluator::Call(const RgzNode& node) {
    const gzFormulaFunctions::TId id = gzFormulaFunctions::IdOf(node.Index);
    // Coalesce and isnull evaluate their arguments lazily and return the first non-NULL one, so
    // later arguments cannot fail once an earlier one has a value.
    if (id == gzFormulaFunctions::TId::Coalesce || id == gzFormulaFunctions::TId::IsNull) {
        for (const auto& arg : node.Args) {
            TValue v = Eval(*arg);
            if (!v.IsNull())
                return v;
        }
        return {};
    }
    if (id == gzFormulaFunctions::TId::Iif) {
        const TValue condition = Eval(*node.Args[0]);
        // Only the chosen branch is evaluated. A NULL condition picks the third argument.
        return Eval(*node.Args[!condition.IsNull() && condition.AsBoolean() ? 1 : 2]);
    }
    std::vector<TValue> args;
    args.reserve(node.Args.size());
    for (const auto& arg : node.Args)
        args.push_back(Eval(*arg));
    if (FError)
        return {};
    try {
        return gzFormulaFunctions::Call(node, args);
    } catch (const EgzFormulaError& e) {
        // An error the library throws is kept only if none was recorded yet, matching Fail's
        // first-failure rule.
        if (!FError)
            FError = e;
        return {};
    }
}

TValue TEvaluator::Raw(const RgzNode& node) {
    switch (node.Type) {
    case RgzNode::Kind::Constant:
        return node.Value;
    case RgzNode::Kind::Item:
        return Item(node);
    case RgzNode::Kind::Row:
        return Row(node.Index);
    case RgzNode::Kind::Template: {
        QString text;
        for (const RgzTextPart& part : node.Parts)
            text += PartText(part);
        return TValue::Text(text);
    }
    case RgzNode::Kind::Negate: {
        const TValue v = Eval(*node.Args[0]);
        if (v.IsNull())
            return {};
        if (v.Type() == TgzType::Integer) {
            // The minimum qint64 has no positive counterpart, so negating it fails.
            if (v.AsInteger() == std::numeric_limits<qint64>::min())
                return Fail(node, QStringLiteral("整数超出范围."));
            return TValue::Integer(-v.AsInteger());
        }
        // The scaled negation is tried first; when it gives no result the TgzDecimal negation
        // below is used.
        if (const std::optional<TgzScaled> x = v.AsScaled())
            if (const std::optional<TgzScaled> r = x->Negated())
                return TValue::Decimal(*r);
        return TValue::Decimal(-v.AsDecimal());
    }
    case RgzNode::Kind::Add:
    case RgzNode::Kind::Subtract:
    case RgzNode::Kind::Multiply:
    case RgzNode::Kind::Divide:
        return Arithmetic(node);
    case RgzNode::Kind::Concat: {
        const TValue a = Eval(*node.Args[0]);
        const TValue b = Eval(*node.Args[1]);
        // NULL on either side makes the whole concatenation NULL, not empty text.
        if (a.IsNull() || b.IsNull())
            return {};
        return TValue::Text(a.ToText() + b.ToText());
    }
    case RgzNode::Kind::Compare:
        return Compare(TgzCompare(node.Index), Eval(*node.Args[0]), Eval(*node.Args[1]));
    case RgzNode::Kind::And:
    case RgzNode::Kind::Or:
        return Logic(node);
    case RgzNode::Kind::Not: {
        const TValue v = Eval(*node.Args[0]);
        return v.IsNull() ? v : TValue::Boolean(!v.AsBoolean());
    }
    case RgzNode::Kind::IsNull:
        // Never NULL: Negated flips the answer for IS NOT NULL.
        return TValue::Boolean(Eval(*node.Args[0]).IsNull() != node.Negated);
    case RgzNode::Kind::Between:
        return Between(node);
    case RgzNode::Kind::In: {
        // The loop stops at the first match. A NULL subject or list entry makes a miss unknown: 3
        // in (1, NULL) gives NULL, 3 in (1, 3) gives true, and 3 not in (1, 2) gives true.
        const TValue x = Eval(*node.Args[0]);
        bool unknown = x.IsNull();
        bool found = false;
        for (std::size_t i = 1; i < node.Args.size() && !found; ++i) {
            const TValue v = Eval(*node.Args[i]);
            if (v.IsNull() || x.IsNull())
                unknown = true;
            else if (TValue::Compare(x, v) == 0)
                found = true;
        }
        if (found)
            return TValue::Boolean(!node.Negated);
        return unknown ? TValue() : TValue::Boolean(node.Negated);
    }
    case RgzNode::Kind::Case:
        return Case(node);
    case RgzNode::Kind::Function:
        return Call(node);
    }
    // A kind outside the switch gives NULL.
    return {};
}

} // namespace

namespace {

// Whole-number constants that only ever meet decimals become decimals once, when compiling, instead
// of on every row.
void WidenConstants(RgzNode& node) {
    // Only direct constant children are rewritten; the recursion reaches deeper levels.
    // Comparisons widen when any operand is decimal, so in "amount > 3000" the 3000 becomes
    // decimal. Integer-typed arithmetic is left alone, so 7 / 2 still gives 3.
    const bool decimalArithmetic = node.ValueType == TgzType::Decimal &&
                                   (node.Type == RgzNode::Kind::Add || node.Type == RgzNode::Kind::Subtract ||
                                    node.Type == RgzNode::Kind::Multiply || node.Type == RgzNode::Kind::Divide);
    const bool decimalComparison =
        node.Type == RgzNode::Kind::Compare &&
        std::any_of(node.Args.begin(), node.Args.end(), [](const auto& a) { return a->ValueType == TgzType::Decimal; });
    for (auto& arg : node.Args) {
        if ((decimalArithmetic || decimalComparison) && arg->Type == RgzNode::Kind::Constant &&
            arg->ValueType == TgzType::Integer) {
            arg->Value = TgzFormulaValue::Decimal(arg->Value.AsDecimal());
            arg->ValueType = TgzType::Decimal;
        }
        // Recursing after the rewrite lets a just-widened constant reach the scaled conversion at
        // the end.
        WidenConstants(*arg);
    }
    // Decimal literals that fit go the quick way with the row's amounts.
    if (node.Type == RgzNode::Kind::Constant && node.Value.Type() == TgzType::Decimal && !node.Value.AsScaled())
        if (const std::optional<TgzScaled> scaled = TgzScaled::FromDecimal(node.Value.AsDecimal()))
            node.Value = TgzFormulaValue::Decimal(*scaled);
}

} // namespace

TgzFormula TgzFormula::Compile(const QString& text, const QList<RgzFormulaItem>& earlier) {
    QStringList names;
    QList<TgzType> types;
    // Text items are typed Text and every other item Decimal, which is how the parser types item
    // references.
    for (const RgzFormulaItem& item : earlier) {
        names << item.Name;
        types << (item.IsText ? TgzType::Text : TgzType::Decimal);
    }
    const TgzFormulaSource source(text, names);
    TgzFormula formula;
    std::unique_ptr<RgzNode> root = TgzFormulaParser(source, types).Parse();
    WidenConstants(*root);
    // The root is stored as a shared pointer to a const tree, so copies of a TgzFormula share one
    // compiled tree.
    formula.FRoot = std::move(root);
    formula.FText = text;
    return formula;
}

TgzType TgzFormula::ResultType() const {
    // A default-constructed formula has no root: its type is Null and Evaluate gives NULL.
    return FRoot ? FRoot->ValueType : TgzType::Null;
}

TgzFormulaValue TgzFormula::Evaluate(const RgzFormulaRow& row) const {
    std::optional<EgzFormulaError> error;
    TgzFormulaValue value = Evaluate(row, error);
    if (error)
        throw *error;
    return value;
}

TgzFormulaValue TgzFormula::Evaluate(const RgzFormulaRow& row, std::optional<EgzFormulaError>& error) const {
    // Cleared first, so an error left over from a previous row is never reported for this one.
    error.reset();
    if (!FRoot)
        return {};
    TEvaluator evaluator(row);
    TgzFormulaValue value = evaluator.Eval(*FRoot);
    if (evaluator.Error()) {
        error = evaluator.Error();
        return {};
    }
    return value;
}

// A negative position returns the text unchanged, and a position past the end puts the arrow last.
// For example, "a+b" with position 2 becomes "a+→b".
QString TgzFormula::Marked(const QString& text, qsizetype position) {
    if (position < 0)
        return text;
    const qsizetype at = std::min(position, text.size());
    return text.left(at) + QStringLiteral("→") + text.mid(at);
}

/*
 * Parses a filter written in a small SQL-like language into a tree that is checked against each
 * row. Each field name is resolved to its index and type at parse time, and a comparison literal
 * is converted to the field's type then too, so the evaluation step only looks values up through
 * the caller's TRowValue. From loosest to tightest the grammar runs through or, and, not,
 * parentheses, and a single comparison (is [not] null, [not] like with an optional escape, or one
 * of the six operators). Any syntax error throws EAppError carrying the reason and the whole text.
 */
#include "data/FilterExpression.h"
#include "data/DataSet.h"
#include "data/DbValue.h"
#include "data/Errors.h"

// A tree node. Or and And use Left and Right, Not uses only Left, and the leaf kinds use Field,
// Type, Op, Literal, Escape and Negated.
struct TFilterExpression::TNode {
    enum TKind { Or, And, Not, Like, Compare, IsNull } Kind = Compare;
    std::unique_ptr<TNode> Left, Right;
    int Field = -1;
    TFieldType Type = TFieldType::Text;
    QString Op;
    QVariant Literal;
    QChar Escape; // like ... escape 'c': the character that makes the next one plain
    bool Negated = false;
};

namespace {

using TNode = TFilterExpression::TNode;

// The message holds the reason, CR LF, and the full filter text, not just the part that failed.
[[noreturn]] void Error(const QString& text, const QString& why) {
    throw EAppError(QStringLiteral("过滤条件错误: %1\r\n%2").arg(why, text));
}

class TParser {
public:
    TParser(const QString& text, const TDataSet& dataSet) : FText(text), FDataSet(dataSet) {}

    std::unique_ptr<TNode> ParseAll() {
        auto node = ParseOr();
        SkipSpaces();
        if (FPos < FText.size())
            Error(FText, QStringLiteral("多余的内容 \"%1\"").arg(FText.mid(FPos)));
        return node;
    }

private:
    void SkipSpaces() {
        while (FPos < FText.size() && FText[FPos].isSpace())
            ++FPos;
    }

    // Reads a run of letters, digits, '_' and '.' without consuming it; it returns an empty string
    // when the next character is an operator, quote or bracket.
    QString PeekWord() {
        SkipSpaces();
        qsizetype end = FPos;
        while (end < FText.size() && (FText[end].isLetterOrNumber() || FText[end] == u'_' || FText[end] == u'.'))
            ++end;
        return FText.mid(FPos, end - FPos);
    }

    // The whole word must match, ignoring case, so a field named "order" is not taken for the
    // keyword "or".
    bool TakeWord(const char* word) {
        const QString next = PeekWord();
        if (next.compare(QLatin1String(word), Qt::CaseInsensitive) != 0)
            return false;
        FPos += next.size();
        return true;
    }

    std::unique_ptr<TNode> Join(TNode::TKind kind, std::unique_ptr<TNode> left, std::unique_ptr<TNode> right) {
        auto node = std::make_unique<TNode>();
        node->Kind = kind;
        node->Left = std::move(left);
        node->Right = std::move(right);
        return node;
    }

    // Each loop iteration makes the tree built so far the left child, so "a or b or c" groups as
    // ((a or b) or c).
    std::unique_ptr<TNode> ParseOr() {
        auto node = ParseAnd();
        while (TakeWord("or"))
            node = Join(TNode::Or, std::move(node), ParseAnd());
        return node;
    }

    std::unique_ptr<TNode> ParseAnd() {
        auto node = ParseUnary();
        while (TakeWord("and"))
            node = Join(TNode::And, std::move(node), ParseUnary());
        return node;
    }

    // "not" applies to one unary term only, so "not A and B" means (not A) and B; parentheses
    // restart at the or level.
    std::unique_ptr<TNode> ParseUnary() {
        if (TakeWord("not"))
            return Join(TNode::Not, ParseUnary(), nullptr);
        SkipSpaces();
        if (FPos < FText.size() && FText[FPos] == u'(') {
            ++FPos;
            auto inner = ParseOr();
            SkipSpaces();
            if (FPos >= FText.size() || FText[FPos] != u')')
                Error(FText, QStringLiteral("缺少右括号"));
            ++FPos;
            return inner;
        }
        return ParseComparison();
    }

    std::unique_ptr<TNode> ParseComparison() {
        SkipSpaces();
        QString name;
        // A name in brackets may hold spaces or other characters, up to the first ']'.
        if (FPos < FText.size() && FText[FPos] == u'[') {
            const qsizetype close = FText.indexOf(u']', FPos);
            if (close < 0)
                Error(FText, QStringLiteral("缺少 ]"));
            name = FText.mid(FPos + 1, close - FPos - 1);
            FPos = close + 1;
        } else {
            name = PeekWord();
            FPos += name.size();
        }
        if (name.isEmpty())
            Error(FText, QStringLiteral("缺少字段名"));
        const TField* field = FDataSet.FindField(name);
        if (!field)
            Error(FText, QStringLiteral("没有字段 %1").arg(name));
        auto node = std::make_unique<TNode>();
        node->Field = field->Index();
        node->Type = field->DataType();

        if (TakeWord("is")) {
            node->Kind = TNode::IsNull;
            node->Negated = TakeWord("not");
            if (!TakeWord("null"))
                Error(FText, QStringLiteral("is 后面应为 null"));
            return node;
        }
        // "not" is allowed here only before "like"; "Name not = 1" fails at the next check.
        const bool negated = TakeWord("not");
        if (TakeWord("like")) {
            node->Kind = TNode::Like;
            node->Negated = negated;
            node->Literal = ParseLiteral();
            if (TakeWord("escape")) {
                const QVariant escape = ParseLiteral();
                if (escape.userType() != QMetaType::QString || escape.toString().size() != 1)
                    Error(FText, QStringLiteral("escape 后面应为一个字符"));
                node->Escape = escape.toString().at(0);
            }
            return node;
        }
        if (negated)
            Error(FText, QStringLiteral("not 后面应为 like"));
        SkipSpaces();
        // Two-character operators come before their one-character prefixes, so "<=" is not read as
        // "<" followed by "=". "!=" is stored as "<>".
        static const QStringList ops{QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("<="),
                                     QStringLiteral(">="), QStringLiteral("="), QStringLiteral("<"),
                                     QStringLiteral(">")};
        for (const QString& op : ops)
            if (FText.mid(FPos, op.size()) == op) {
                FPos += op.size();
                node->Kind = TNode::Compare;
                node->Op = op == u"!=" ? QStringLiteral("<>") : op;
                // The literal is converted to the field's type, for example '5' to the integer 5
                // for an Integer field, so the comparison compares like with like.
                node->Literal = field->Convert(ParseLiteral());
                return node;
            }
        Error(FText, QStringLiteral("字段 %1 后面缺少比较符").arg(name));
    }

    QVariant ParseLiteral() {
        SkipSpaces();
        // In a quoted literal, a doubled quote stands for one quote: 'it''s' reads as it's.
        if (FPos < FText.size() && FText[FPos] == u'\'') {
            QString value;
            ++FPos;
            while (true) {
                if (FPos >= FText.size())
                    Error(FText, QStringLiteral("缺少结束的单引号"));
                const QChar c = FText[FPos++];
                if (c == u'\'') {
                    if (FPos < FText.size() && FText[FPos] == u'\'') {
                        value += u'\'';
                        ++FPos;
                        continue;
                    }
                    break;
                }
                value += c;
            }
            return value;
        }
        const QString word = PeekWord();
        // A leading minus is not part of a word, so the digits after it are read separately and
        // negated; "-2.5" gives −2.5.
        if (word.isEmpty() && FPos < FText.size() && FText[FPos] == u'-') {
            ++FPos;
            const QString digits = PeekWord();
            FPos += digits.size();
            return QVariant(-digits.toDouble());
        }
        FPos += word.size();
        if (word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (word.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        bool ok = false;
        const double number = word.toDouble(&ok);
        if (!ok)
            Error(FText, QStringLiteral("无法识别的值 %1").arg(word));
        return number;
    }

    const QString& FText;
    const TDataSet& FDataSet;
    qsizetype FPos = 0;
};

bool Evaluate(const TNode& node, const TFilterExpression::TRowValue& value) {
    switch (node.Kind) {
    case TNode::Or:
        return Evaluate(*node.Left, value) || Evaluate(*node.Right, value);
    case TNode::And:
        return Evaluate(*node.Left, value) && Evaluate(*node.Right, value);
    case TNode::Not:
        return !Evaluate(*node.Left, value);
    case TNode::IsNull:
        // IsNull is the only test that matches a NULL value (or a non-NULL one when negated).
        return value(node.Field).isNull() != node.Negated;
    case TNode::Like: {
        const QVariant v = value(node.Field);
        // A NULL value fails both like and not like.
        if (v.isNull())
            return false;
        return TFilterExpression::Like(VarToText(v), node.Literal.toString(), node.Escape) != node.Negated;
    }
    case TNode::Compare: {
        const QVariant v = value(node.Field);
        // A NULL on either side fails every operator, <> included. Wrapped in not, such a test
        // becomes true.
        if (v.isNull() || node.Literal.isNull())
            return false;
        const int c = TField::Compare(v, node.Literal, node.Type);
        if (node.Op == u"=")
            return c == 0;
        if (node.Op == u"<>")
            return c != 0;
        if (node.Op == u"<")
            return c < 0;
        if (node.Op == u">")
            return c > 0;
        if (node.Op == u"<=")
            return c <= 0;
        return c >= 0;
    }
    }
    return false;
}

// Matches the pattern from position p against the text from position t. '_' matches one character,
// '%' any run of characters, and other characters must match ignoring case. An escape character
// makes the next one literal, but an escape at the very end of the pattern is matched as an
// ordinary character.
bool LikeAt(const QString& text, qsizetype t, const QString& pattern, qsizetype p, QChar escape) {
    while (p < pattern.size()) {
        QChar c = pattern[p];
        bool plain = false;
        if (!escape.isNull() && c == escape && p + 1 < pattern.size()) {
            c = pattern[++p];
            plain = true;
        }
        if (c == u'%' && !plain) {
            // A run of '%' counts as one. A trailing '%' matches the rest of the text right away;
            // otherwise each remaining start position, the end of the text included, is tried
            // recursively. "Apple" against "a%e" succeeds once k reaches the final 'e'.
            while (p < pattern.size() && pattern[p] == u'%')
                ++p;
            if (p == pattern.size())
                return true;
            for (qsizetype k = t; k <= text.size(); ++k)
                if (LikeAt(text, k, pattern, p, escape))
                    return true;
            return false;
        }
        if (t >= text.size())
            return false;
        if ((c != u'_' || plain) && text[t].toCaseFolded() != c.toCaseFolded())
            return false;
        ++t;
        ++p;
    }
    // The whole text must be used up: "abc" against "ab" fails.
    return t == text.size();
}

} // namespace

TFilterExpression::TFilterExpression() = default;
TFilterExpression::~TFilterExpression() = default;
TFilterExpression::TFilterExpression(TFilterExpression&&) noexcept = default;
TFilterExpression& TFilterExpression::operator=(TFilterExpression&&) noexcept = default;

TFilterExpression TFilterExpression::Parse(const QString& text, const TDataSet& dataSet) {
    TFilterExpression result;
    // A blank filter leaves FRoot empty, and Matches then accepts every row.
    if (!text.trimmed().isEmpty())
        result.FRoot = TParser(text, dataSet).ParseAll();
    return result;
}

bool TFilterExpression::Matches(const TRowValue& value) const { return !FRoot || Evaluate(*FRoot, value); }

bool TFilterExpression::Like(const QString& text, const QString& pattern, QChar escape) {
    return LikeAt(text, 0, pattern, 0, escape);
}

// The typed text stays a value: its quotes are doubled, and its % and _ (and the escape character
// itself) are escaped; the escape clause is written only when something needed it.
QString TFilterExpression::ContainsCondition(const QString& fieldName, const QString& text) {
    // For the text 50% the result is: Name like '%50\%%' escape '\'. For it's it is: Name like
    // '%it''s%', with no escape clause.
    QString value;
    bool escaped = false;
    for (const QChar c : text) {
        if (c == u'%' || c == u'_' || c == u'\\') {
            value += u'\\';
            escaped = true;
        }
        value += c;
        if (c == u'\'')
            value += c;
    }
    QString condition = QStringLiteral("%1 like '%%2%'").arg(fieldName, value);
    if (escaped)
        condition += QStringLiteral(" escape '\\'");
    return condition;
}

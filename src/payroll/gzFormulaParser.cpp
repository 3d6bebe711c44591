/*
 * Parses the lexer's tokens by recursive descent into a tree of RgzNode, with one method per
 * precedence level from Or down to Primary. Each node's type is settled as it is built, from
 * operand types and FItemTypes, so a wrong mix fails before any row is seen. FAt indexes the
 * current token, which Peek and Take read. Words are matched without regard to letter case, and
 * symbols exactly. TDepth limits nesting at the points that recurse without consuming a binary
 * operator.
 */
#include "payroll/gzFormulaParser.h"
#include "payroll/gzFormulaError.h"
#include "payroll/gzFormulaFunctions.h"
#include "payroll/gzFormulaSource.h"
#include "payroll/gzFormulaLexer.h"

namespace {

const QStringList& Keywords() {
    static const QStringList words{"and",  "or",   "not",  "is",   "null", "between", "in",
                                   "case", "when", "then", "else", "end",  "true",    "false"};
    return words;
}

TgzCompare CompareOf(const QString& op) {
    if (op == u"=")
        return TgzCompare::Equal;
    if (op == u"<>")
        return TgzCompare::NotEqual;
    if (op == u"<")
        return TgzCompare::Less;
    if (op == u"<=")
        return TgzCompare::LessOrEqual;
    if (op == u">")
        return TgzCompare::Greater;
    return TgzCompare::GreaterOrEqual;
}

bool IsNumeric(TgzType type) {
    return type == TgzType::Integer || type == TgzType::Decimal || type == TgzType::Null;
}

} // namespace

// Raises FDepth and fails once it passes MaxDepth. The error points at the token that would open
// the next level.
TgzFormulaParser::TDepth::TDepth(TgzFormulaParser& parser) : Parser(parser) {
    if (++Parser.FDepth > MaxDepth)
        Parser.Fail(QStringLiteral("计算公式嵌套太深: 括号、函数和正负号最多嵌套 %1 层.").arg(MaxDepth),
                    Parser.Peek().Position);
}

// The whole text is lexed here, so a lexing error throws from this constructor before Parse runs.
TgzFormulaParser::TgzFormulaParser(const TgzFormulaSource& source, const QList<TgzType>& itemTypes)
    : FSource(source), FItemTypes(itemTypes), FTokens(TgzFormulaLexer(source).Tokens()) {}

// A token left over after the top level, as in "1 2" or "a)", is reported through Unexpected.
std::unique_ptr<RgzNode> TgzFormulaParser::Parse() {
    if (Peek().Type == RgzToken::Kind::End)
        Fail(QStringLiteral("计算公式是空的."), 0);
    TNode root = Or();
    if (Peek().Type != RgzToken::Kind::End)
        Unexpected();
    return root;
}

QString TgzFormulaParser::TypeName(TgzType type) {
    switch (type) {
    case TgzType::Boolean:
        return QStringLiteral("条件");
    case TgzType::Integer:
    case TgzType::Decimal:
        return QStringLiteral("数值");
    case TgzType::Text:
        return QStringLiteral("文字");
    case TgzType::Null:
        break;
    }
    return QStringLiteral("空值");
}

// Null goes with any type, and Integer with Decimal gives Decimal. So Unify(Null, Text) is Text
// and Unify(Integer, Text) is nullopt.
std::optional<TgzType> TgzFormulaParser::Unify(TgzType a, TgzType b) {
    if (a == TgzType::Null)
        return b;
    if (b == TgzType::Null || a == b)
        return a;
    if ((a == TgzType::Integer && b == TgzType::Decimal) || (a == TgzType::Decimal && b == TgzType::Integer))
        return TgzType::Decimal;
    return std::nullopt;
}

qsizetype TgzFormulaParser::Origin(qsizetype sourceIndex) const {
    return FSource.OriginOf(sourceIndex);
}

void TgzFormulaParser::Fail(const QString& reason, qsizetype sourceIndex) const {
    throw EgzFormulaError(reason, Origin(sourceIndex));
}

void TgzFormulaParser::Unexpected() const {
    const RgzToken& t = Peek();
    switch (t.Type) {
    case RgzToken::Kind::End:
        Fail(QStringLiteral("计算公式不完整: 结尾处还缺少内容."), t.Position);
    case RgzToken::Kind::Word:
        if (!Keywords().contains(t.Text.toLower()) && gzFormulaFunctions::Find(t.Text) < 0)
            Fail(QStringLiteral("不认识的名称 \"%1\": 公式只能引用排在本项目前面的项目.").arg(t.Text), t.Position);
        Fail(QStringLiteral("此处不应出现 \"%1\".").arg(t.Text), t.Position);
    case RgzToken::Kind::Symbol:
        Fail(QStringLiteral("此处不应出现 \"%1\".").arg(t.Text), t.Position);
    default:
        Fail(QStringLiteral("此处缺少运算符."), t.Position);
    }
}

bool TgzFormulaParser::IsWord(const char* word) const {
    return Peek().Type == RgzToken::Kind::Word && Peek().Text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool TgzFormulaParser::IsSymbol(const char* symbol) const {
    return Peek().Type == RgzToken::Kind::Symbol && Peek().Text == QLatin1String(symbol);
}

bool TgzFormulaParser::TakeWord(const char* word) {
    if (!IsWord(word))
        return false;
    ++FAt;
    return true;
}

bool TgzFormulaParser::TakeSymbol(const char* symbol) {
    if (!IsSymbol(symbol))
        return false;
    ++FAt;
    return true;
}

void TgzFormulaParser::ExpectSymbol(const char* symbol) {
    if (TakeSymbol(symbol))
        return;
    if (Peek().Type == RgzToken::Kind::End)
        Fail(QStringLiteral("计算公式不完整: 缺少 \"%1\".").arg(QLatin1String(symbol)), Peek().Position);
    Fail(QStringLiteral("此处应为 \"%1\".").arg(QLatin1String(symbol)), Peek().Position);
}

void TgzFormulaParser::ExpectWord(const char* word) {
    if (TakeWord(word))
        return;
    Fail(QStringLiteral("此处应为 \"%1\".").arg(QString::fromLatin1(word).toUpper()), Peek().Position);
}

// The position is mapped to an origin here, once. That is why type errors thrown later use a
// node's Position directly instead of going through Fail.
TgzFormulaParser::TNode TgzFormulaParser::Node(RgzNode::Kind kind, qsizetype position) {
    auto node = std::make_unique<RgzNode>();
    node->Type = kind;
    node->Position = Origin(position);
    return node;
}

// Null passes, so NULL and null-typed expressions are allowed wherever a condition is needed.
void TgzFormulaParser::RequireBoolean(const RgzNode& node, const QString& where) {
    if (node.ValueType != TgzType::Boolean && node.ValueType != TgzType::Null)
        throw EgzFormulaError(
            QStringLiteral("%1需要一个条件(比较或逻辑运算), 这里是%2.").arg(where, TypeName(node.ValueType)),
            node.Position);
}

// The loop is left-associative: "a or b or c" becomes Or(Or(a, b), c). The right side is parsed
// before either side is type-checked, so a syntax error on the right is reported first.
TgzFormulaParser::TNode TgzFormulaParser::Or() {
    TNode left = And();
    while (IsWord("or")) {
        TNode node = Node(RgzNode::Kind::Or, Take().Position);
        TNode right = And();
        RequireBoolean(*left, QStringLiteral("OR 的左边"));
        RequireBoolean(*right, QStringLiteral("OR 的右边"));
        node->ValueType = TgzType::Boolean;
        node->Args.push_back(std::move(left));
        node->Args.push_back(std::move(right));
        left = std::move(node);
    }
    return left;
}

TgzFormulaParser::TNode TgzFormulaParser::And() {
    TNode left = Not();
    while (IsWord("and")) {
        TNode node = Node(RgzNode::Kind::And, Take().Position);
        TNode right = Not();
        RequireBoolean(*left, QStringLiteral("AND 的左边"));
        RequireBoolean(*right, QStringLiteral("AND 的右边"));
        node->ValueType = TgzType::Boolean;
        node->Args.push_back(std::move(left));
        node->Args.push_back(std::move(right));
        left = std::move(node);
    }
    return left;
}

// NOT binds looser than comparison, so "not a = b" is not (a = b). Repeated NOTs nest through
// recursion under TDepth.
TgzFormulaParser::TNode TgzFormulaParser::Not() {
    if (!IsWord("not"))
        return Is();
    TDepth depth(*this);
    TNode node = Node(RgzNode::Kind::Not, Take().Position);
    TNode operand = Not();
    RequireBoolean(*operand, QStringLiteral("NOT "));
    node->ValueType = TgzType::Boolean;
    node->Args.push_back(std::move(operand));
    return node;
}

// IS [NOT] NULL is postfix and takes any operand type. "x is null is not null" wraps the first
// test in the second.
TgzFormulaParser::TNode TgzFormulaParser::Is() {
    TNode left = Comparison();
    while (IsWord("is")) {
        TNode node = Node(RgzNode::Kind::IsNull, Take().Position);
        node->Negated = TakeWord("not");
        ExpectWord("null");
        node->ValueType = TgzType::Boolean;
        node->Args.push_back(std::move(left));
        left = std::move(node);
    }
    return left;
}

// The check only asks that the two types unify: an Integer compares with a Decimal and anything
// compares with NULL, while 1 = 'a' throws.
void TgzFormulaParser::TypeComparison(RgzNode& node, const RgzNode& a, const RgzNode& b) {
    if (!Unify(a.ValueType, b.ValueType))
        throw EgzFormulaError(QStringLiteral("\"%1\" 两边的类型不同: %2和%3不能比较.")
                                  .arg(node.Op, TypeName(a.ValueType), TypeName(b.ValueType)),
                              node.Position);
    node.ValueType = TgzType::Boolean;
}

// Only one comparison is allowed, so "1 < x < 5" is refused rather than read as comparing a
// condition.
TgzFormulaParser::TNode TgzFormulaParser::Comparison() {
    static const QStringList ops{"=", "<>", "!=", "<", "<=", ">", ">="};
    TNode left = Range();
    if (Peek().Type != RgzToken::Kind::Symbol || !ops.contains(Peek().Text))
        return left;
    TNode node = Node(RgzNode::Kind::Compare, Peek().Position);
    // Take has already advanced, so FTokens.at(FAt - 1) is the operator just taken. "!=" is stored
    // as "<>" so both spellings give one Op and TgzCompare.
    node->Op = Take().Text == u"!=" ? QStringLiteral("<>") : FTokens.at(FAt - 1).Text;
    node->Index = int(CompareOf(node->Op));
    TNode right = Range();
    TypeComparison(*node, *left, *right);
    node->Args.push_back(std::move(left));
    node->Args.push_back(std::move(right));
    if (Peek().Type == RgzToken::Kind::Symbol && ops.contains(Peek().Text))
        Fail(QStringLiteral("比较不能连写: 请用 AND 连接两个比较."), Peek().Position);
    return node;
}

TgzFormulaParser::TNode TgzFormulaParser::Range() {
    TNode value = Concat();
    const qsizetype at = Peek().Position;
    // NOT is consumed here only when BETWEEN or IN follows; any other NOT after a value stays
    // unread and ends up reported by Unexpected. The position is read before NOT, so the node
    // points at NOT when it is present.
    const bool negated = IsWord("not") && FAt + 1 < FTokens.size() && FTokens.at(FAt + 1).Type == RgzToken::Kind::Word &&
                         (FTokens.at(FAt + 1).Text.compare(QLatin1String("between"), Qt::CaseInsensitive) == 0 ||
                          FTokens.at(FAt + 1).Text.compare(QLatin1String("in"), Qt::CaseInsensitive) == 0);
    if (negated)
        ++FAt;
    // Bounds are parsed at the Concat level, so the AND between them belongs to BETWEEN: "x
    // between 1 and 5 and y" is (x between 1 and 5) and y. Each bound is checked against the
    // value, not against the other bound.
    if (TakeWord("between")) {
        TNode node = Node(RgzNode::Kind::Between, at);
        node->Negated = negated;
        node->Op = QStringLiteral("BETWEEN");
        TNode low = Concat();
        ExpectWord("and");
        TNode high = Concat();
        TypeComparison(*node, *value, *low);
        TypeComparison(*node, *value, *high);
        node->Args.push_back(std::move(value));
        node->Args.push_back(std::move(low));
        node->Args.push_back(std::move(high));
        return node;
    }
    // The list items are full expressions, each checked against the value. The do loop needs at
    // least one, so "in ()" fails at ")".
    if (TakeWord("in")) {
        TDepth depth(*this);
        TNode node = Node(RgzNode::Kind::In, at);
        node->Negated = negated;
        node->Op = QStringLiteral("IN");
        ExpectSymbol("(");
        node->Args.push_back(std::move(value));
        do {
            TNode item = Or();
            TypeComparison(*node, *node->Args.front(), *item);
            node->Args.push_back(std::move(item));
        } while (TakeSymbol(","));
        ExpectSymbol(")");
        return node;
    }
    return value;
}

TgzFormulaParser::TNode TgzFormulaParser::Concat() {
    TNode left = Sum();
    while (IsSymbol("||")) {
        TNode node = Node(RgzNode::Kind::Concat, Take().Position);
        TNode right = Sum();
        // The join is refused only when neither side is Text or Null: 'a' || 1 and NULL || 2 pass,
        // but 1 || 2 throws.
        if (left->ValueType != TgzType::Text && right->ValueType != TgzType::Text &&
            !(left->ValueType == TgzType::Null || right->ValueType == TgzType::Null))
            throw EgzFormulaError(QStringLiteral("\"||\" 连接文字: 两边至少有一边应是文字."), node->Position);
        node->ValueType = TgzType::Text;
        node->Args.push_back(std::move(left));
        node->Args.push_back(std::move(right));
        left = std::move(node);
    }
    return left;
}

// Decimal wins over Integer: 1 + 2.5 is Decimal, 7 / 2 stays Integer, 7 / 2.0 is Decimal and NULL
// + NULL is typed Null.
void TgzFormulaParser::TypeArithmetic(RgzNode& node) {
    const RgzNode& a = *node.Args[0];
    const RgzNode& b = *node.Args[1];
    for (const RgzNode* side : {&a, &b})
        if (!IsNumeric(side->ValueType))
            throw EgzFormulaError(QStringLiteral("\"%1\" 只能用于数值, 这里有%2.").arg(node.Op, TypeName(side->ValueType)),
                                  node.Position);
    if (a.ValueType == TgzType::Decimal || b.ValueType == TgzType::Decimal)
        node.ValueType = TgzType::Decimal;
    else if (a.ValueType == TgzType::Integer || b.ValueType == TgzType::Integer)
        node.ValueType = TgzType::Integer;
    else
        node.ValueType = TgzType::Null;
}

TgzFormulaParser::TNode TgzFormulaParser::Sum() {
    TNode left = Product();
    while (IsSymbol("+") || IsSymbol("-")) {
        const bool plus = IsSymbol("+");
        TNode node = Node(plus ? RgzNode::Kind::Add : RgzNode::Kind::Subtract, Peek().Position);
        node->Op = Take().Text;
        node->Args.push_back(std::move(left));
        node->Args.push_back(Product());
        TypeArithmetic(*node);
        left = std::move(node);
    }
    return left;
}

TgzFormulaParser::TNode TgzFormulaParser::Product() {
    TNode left = Unary();
    while (IsSymbol("*") || IsSymbol("/")) {
        const bool times = IsSymbol("*");
        TNode node = Node(times ? RgzNode::Kind::Multiply : RgzNode::Kind::Divide, Peek().Position);
        node->Op = Take().Text;
        node->Args.push_back(std::move(left));
        node->Args.push_back(Unary());
        TypeArithmetic(*node);
        left = std::move(node);
    }
    return left;
}

// A plus makes no node and returns the checked operand itself. A minus wraps the operand in a
// Negate of the same type, so "- - 3" is Negate(Negate(3)).
TgzFormulaParser::TNode TgzFormulaParser::Unary() {
    if (!IsSymbol("-") && !IsSymbol("+"))
        return Primary();
    TDepth depth(*this);
    const bool minus = IsSymbol("-");
    const qsizetype at = Take().Position;
    TNode operand = Unary();
    if (!IsNumeric(operand->ValueType))
        Fail(QStringLiteral("正负号只能用于数值, 这里是%1.").arg(TypeName(operand->ValueType)), at);
    if (!minus)
        return operand;
    TNode node = Node(RgzNode::Kind::Negate, at);
    node->Op = QStringLiteral("-");
    node->ValueType = operand->ValueType;
    node->Args.push_back(std::move(operand));
    return node;
}

// A number with no dot or exponent that fits in qint64 becomes an Integer. Anything else goes
// through gzDecimal::FromText and must be at most 10^60 in magnitude. So "42" is Integer, "42.0"
// and "4e1" are Decimal, a twenty-digit whole number becomes Decimal, and "1e61" throws.
TgzFormulaParser::TNode TgzFormulaParser::Number(const RgzToken& token) {
    TNode node = Node(RgzNode::Kind::Constant, token.Position);
    const bool whole = !token.Text.contains(u'.') && !token.Text.contains(u'e', Qt::CaseInsensitive);
    bool fits = false;
    const qint64 integer = whole ? token.Text.toLongLong(&fits) : 0;
    if (whole && fits) {
        node->Value = TgzFormulaValue::Integer(integer);
        node->ValueType = TgzType::Integer;
        return node;
    }
    const std::optional<TgzDecimal> decimal = gzDecimal::FromText(token.Text);
    if (!decimal || boost::multiprecision::abs(*decimal) > gzDecimal::Pow10(60))
        Fail(QStringLiteral("数字 \"%1\" 超出了可以计算的范围.").arg(token.Text.left(40)), token.Position);
    node->Value = TgzFormulaValue::Decimal(*decimal);
    node->ValueType = TgzType::Decimal;
    return node;
}

TgzFormulaParser::TNode TgzFormulaParser::Primary() {
    const RgzToken& token = Peek();
    switch (token.Type) {
    case RgzToken::Kind::Number:
        return Number(Take());
    case RgzToken::Kind::String: {
        TNode node = Node(RgzNode::Kind::Template, token.Position);
        node->ValueType = TgzType::Text;
        node->Parts = Take().Parts;
        // A literal with no parts, or one plain part, needs nothing filled in per row, so it
        // becomes a Text constant.
        if (node->Parts.isEmpty() || (node->Parts.size() == 1 && node->Parts.front().Item < 0 && node->Parts.front().Row < 0)) {
            node->Type = RgzNode::Kind::Constant;
            node->Value = TgzFormulaValue::Text(node->Parts.isEmpty() ? QString() : node->Parts.front().Text);
        }
        return node;
    }
    case RgzToken::Kind::Item: {
        TNode node = Node(RgzNode::Kind::Item, token.Position);
        node->Index = Take().Index;
        node->ValueType = FItemTypes.value(node->Index, TgzType::Decimal);
        return node;
    }
    case RgzToken::Kind::Row: {
        TNode node = Node(RgzNode::Kind::Row, token.Position);
        node->Index = Take().Index;
        // The cast relies on RowValueNames following TgzRowValue order.
        const auto row = TgzRowValue(node->Index);
        node->ValueType = row == TgzRowValue::Duty || row == TgzRowValue::EmployType ? TgzType::Text
                          : row == TgzRowValue::Jijian                              ? TgzType::Decimal
                                                                                    : TgzType::Integer;
        return node;
    }
    case RgzToken::Kind::Symbol:
        // Brackets make no node of their own; the inner expression is returned as it is.
        if (IsSymbol("(")) {
            TDepth depth(*this);
            Take();
            TNode inner = Or();
            ExpectSymbol(")");
            return inner;
        }
        Unexpected();
    case RgzToken::Kind::Word: {
        if (IsWord("null") || IsWord("true") || IsWord("false")) {
            TNode node = Node(RgzNode::Kind::Constant, token.Position);
            if (!IsWord("null")) {
                node->Value = TgzFormulaValue::Boolean(IsWord("true"));
                node->ValueType = TgzType::Boolean;
            }
            Take();
            return node;
        }
        if (IsWord("case"))
            return Case();
        // A word is read as a call only when "(" follows and it is not a keyword, so "in (" and
        // "not (" are left to the grammar.
        if (FAt + 1 < FTokens.size() && FTokens.at(FAt + 1).Type == RgzToken::Kind::Symbol &&
            FTokens.at(FAt + 1).Text == u"(" && !Keywords().contains(token.Text.toLower()))
            return Call(Take());
        Unexpected();
    }
    case RgzToken::Kind::End:
        break;
    }
    Unexpected();
}

// Without WHEN right after CASE, the first expression is a subject and the node is Simple. Args
// hold the subject if there is one, then WHEN/THEN pairs, then the ELSE result when HasElse is
// set.
TgzFormulaParser::TNode TgzFormulaParser::Case() {
    TDepth depth(*this);
    TNode node = Node(RgzNode::Kind::Case, Take().Position);
    if (!IsWord("when")) {
        node->Simple = true;
        node->Args.push_back(Or());
    }
    // result starts as Null and is unified with each result in turn. So "case when a then 1 else
    // 2.5 end" is Decimal, and a CASE whose results are all NULL is typed Null.
    std::optional<TgzType> result = TgzType::Null;
    const auto addResult = [&](TNode value) {
        result = Unify(*result, value->ValueType);
        if (!result)
            throw EgzFormulaError(QStringLiteral("CASE 的各个结果类型不同: 不能既是数值又是文字或条件."), value->Position);
        node->Args.push_back(std::move(value));
    };
    if (!IsWord("when"))
        Fail(QStringLiteral("此处应为 \"WHEN\"."), Peek().Position);
    while (TakeWord("when")) {
        TNode condition = Or();
        // A simple CASE tests its subject for equality with each WHEN value. A throwaway Compare
        // node is type-checked so that, for example, a number subject with a text value is
        // refused.
        if (node->Simple) {
            RgzNode compare;
            compare.Op = QStringLiteral("=");
            compare.Position = condition->Position;
            TypeComparison(compare, *node->Args.front(), *condition);
        } else {
            RequireBoolean(*condition, QStringLiteral("WHEN 后面"));
        }
        node->Args.push_back(std::move(condition));
        ExpectWord("then");
        addResult(Or());
    }
    if (TakeWord("else")) {
        node->HasElse = true;
        addResult(Or());
    }
    ExpectWord("end");
    node->ValueType = *result;
    return node;
}

// Arity and argument types are checked after the arguments are parsed, by
// gzFormulaFunctions::Type, which also sets ValueType. Op holds the function's own name for
// messages.
TgzFormulaParser::TNode TgzFormulaParser::Call(const RgzToken& name) {
    TDepth depth(*this);
    const int id = gzFormulaFunctions::Find(name.Text);
    if (id < 0)
        Fail(QStringLiteral("不认识的函数 \"%1\".").arg(name.Text), name.Position);
    TNode node = Node(RgzNode::Kind::Function, name.Position);
    node->Index = id;
    node->Op = gzFormulaFunctions::Name(id);
    ExpectSymbol("(");
    if (!IsSymbol(")")) {
        do
            node->Args.push_back(Or());
        while (TakeSymbol(","));
    }
    ExpectSymbol(")");
    gzFormulaFunctions::Type(*node);
    return node;
}

#pragma once
#include "payroll/gzFormulaNode.h"
#include <QList>
#include <optional>

class TgzFormulaSource;

// Builds the typed tree of a formula from its tokens. Precedence, from loosest: or, and, not,
// is [not] null, comparisons, between / in, ||, + -, * /, unary minus. Nesting deeper than
// MaxDepth is refused before it can exhaust the stack.
class TgzFormulaParser {
public:
    static constexpr int MaxDepth = 256;

    // itemTypes: Decimal or Text for each earlier item, in calculation order.
    TgzFormulaParser(const TgzFormulaSource& source, const QList<TgzType>& itemTypes);
    std::unique_ptr<RgzNode> Parse();

    // Where two types meet (case branches, coalesce, greatest, ...): the common type or null.
    static std::optional<TgzType> Unify(TgzType a, TgzType b);
    static QString TypeName(TgzType type);

private:
    using TNode = std::unique_ptr<RgzNode>;
    TNode Or();
    TNode And();
    TNode Not();
    TNode Is();
    TNode Comparison();
    TNode Range();
    TNode Concat();
    TNode Sum();
    TNode Product();
    TNode Unary();
    TNode Primary();
    TNode Case();
    TNode Call(const RgzToken& name);
    TNode Number(const RgzToken& token);
    TNode Node(RgzNode::Kind kind, qsizetype position);

    void TypeArithmetic(RgzNode& node);
    void TypeComparison(RgzNode& node, const RgzNode& a, const RgzNode& b);
    void RequireBoolean(const RgzNode& node, const QString& where);

    const RgzToken& Peek() const { return FTokens.at(FAt); }
    const RgzToken& Take() { return FTokens.at(FAt++); }
    bool IsWord(const char* word) const;
    bool IsSymbol(const char* symbol) const;
    bool TakeWord(const char* word);
    bool TakeSymbol(const char* symbol);
    void ExpectSymbol(const char* symbol);
    void ExpectWord(const char* word);
    [[noreturn]] void Fail(const QString& reason, qsizetype sourceIndex) const;
    [[noreturn]] void Unexpected() const;
    qsizetype Origin(qsizetype sourceIndex) const;

    // Counts the nesting while a rule is on the stack.
    struct TDepth {
        TgzFormulaParser& Parser;
        explicit TDepth(TgzFormulaParser& parser);
        ~TDepth() { --Parser.FDepth; }
    };

    const TgzFormulaSource& FSource;
    QList<TgzType> FItemTypes;
    QList<RgzToken> FTokens;
    qsizetype FAt = 0;
    int FDepth = 0;
};

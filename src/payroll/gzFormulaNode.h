#pragma once
#include "payroll/gzFormulaLexer.h"
#include "payroll/gzFormulaValue.h"
#include <memory>
#include <vector>

// The comparison of a Compare node, kept in its Index.
enum class TgzCompare { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

// One node of a compiled formula. Its Type is known before any row is seen; values of a Decimal
// node that come from integer children are widened when evaluated.
struct RgzNode {
    enum class Kind {
        Constant,   // Value
        Item,       // Index: the earlier item
        Row,        // Index: the row value
        Template,   // Parts: a string literal with values put in
        Negate,
        Add,
        Subtract,
        Multiply,
        Divide,
        Concat,
        Compare,    // Op: = <> < <= > >=; Index: the TgzCompare
        And,
        Or,
        Not,
        IsNull,     // Negated: is not null
        Between,    // Negated; Args: value, low, high
        In,         // Negated; Args: value, then the list
        Case,       // Args: [subject,] when, then, ..., [else]; Simple: has a subject; HasElse
        Function,   // Index: the function's entry; Args
    };
    Kind Type = Kind::Constant;
    TgzType ValueType = TgzType::Null;
    qsizetype Position = -1; // in the typed formula text
    TgzFormulaValue Value;
    int Index = -1;
    QString Op;
    bool Negated = false;
    bool Simple = false;
    bool HasElse = false;
    QList<RgzTextPart> Parts;
    std::vector<std::unique_ptr<RgzNode>> Args;
};

#pragma once
#include "payroll/gzFormula.h"
#include <QString>

// One random, well-typed wage formula built from a seed: its text in formula syntax, the sheet row it
// is evaluated on, and the same expression as a PostgreSQL query, so that the evaluator can be
// compared with the engine whose semantics it follows.
//
// The query casts every sub-expression to the type the formula language gives it, writes the
// language's own functions (iif, isnull, whole-number round and friends, power with a whole
// exponent) the way PostgreSQL spells them, and compares text in code order. Every constant and
// row value is a column of a one-row sub-select the planner cannot look into, so PostgreSQL
// raises an error only where it evaluates something, as the evaluator does, and never while
// folding constants in a branch that is not taken.
//
// Decimals: a value is exact where nothing was divided (other than by a power of ten with few
// digits), nothing raised to a power, and it never needed more than 28 digits. Only exact values
// reach a comparison, a rounding, a text or anything else where a last digit could change the
// outcome; inexact ones only flow through arithmetic into the result.
class TRandomFormula {
public:
    explicit TRandomFormula(quint64 seed);

    quint64 Seed() const { return FSeed; }
    const QString& Text() const { return FText; }
    // "select (…)::text from (select … offset 0) as v": the value as PostgreSQL's text, or NULL.
    const QString& PostgresQuery() const { return FQuery; }
    const RgzFormulaRow& Row() const { return FRow; }
    // The static type the evaluator must give the formula.
    TgzType Type() const { return FType; }
    // For a decimal result: whether it is exact, and a bound on its magnitude.
    bool Exact() const { return FExact; }
    long double Bound() const { return FBound; }

private:
    quint64 FSeed;
    QString FText;
    QString FQuery;
    RgzFormulaRow FRow;
    TgzType FType = TgzType::Null;
    bool FExact = true;
    long double FBound = 0;
};

#pragma once
#include <QString>
#include <QStringList>

// A wage formula is SQL that the engine evaluates inside "select (...)". Before an item is saved its
// formula must be one expression: nothing that ends the statement, comments it away, reads another
// table or changes data may stand outside its string literals. What passes is then tried on the
// engine the way the wage calculation will run it.
class TgzFormulaCheck {
public:
    // Empty when the formula may be stored; otherwise the message naming what is refused.
    static QString Refusal(const QString& formula);

    // The formula as the wage calculation hands it to the engine for a sample row: every earlier
    // item's name replaced by 0 (in order), percent signs and the bracketed row values replaced.
    static QString SampleExpression(const QString& formula, const QStringList& earlierNames);

    // Runs "select (expression)" inside a transaction that is always rolled back; empty when the
    // engine accepts it, otherwise the engine's message.
    static QString TryOnEngine(const QString& expression);

    // The names of later items (or the item itself) that still stand in the sample expression;
    // they are never replaced by values when the wage calculation runs.
    static QStringList UnreplacedNames(const QString& expression, const QStringList& laterNames);
};

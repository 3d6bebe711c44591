#pragma once
#include "payroll/gzFormulaError.h"
#include "payroll/gzFormulaValue.h"
#include <QList>
#include <memory>
#include <optional>
#include <vector>

struct RgzNode;

// An earlier item as a formula sees it: its name and whether it holds text.
struct RgzFormulaItem {
    QString Name;
    bool IsText = false;
};

// The values one sheet row gives a formula: the earlier items' values in calculation order
// (a number item's NULL counts as 0, a text item's as empty text) and the bracketed row values.
struct RgzFormulaRow {
    std::vector<TgzFormulaValue> Items;
    qint64 AgeOfWork = 0;
    qint64 YearX = 0;
    qint64 MonthX = 0;
    QString Duty;
    QString EmployType;
    TgzFormulaValue Jijian;
};

// A wage formula compiled once and evaluated per row, in the process: no database, no tables, and
// the same arithmetic whichever engine keeps the data. Compile and Evaluate throw EgzFormulaError.
class TgzFormula {
public:
    TgzFormula() = default;
    static TgzFormula Compile(const QString& text, const QList<RgzFormulaItem>& earlier);

    bool IsEmpty() const { return !FRoot; }
    const QString& Text() const { return FText; }
    TgzType ResultType() const;
    TgzFormulaValue Evaluate(const RgzFormulaRow& row) const;
    // The same, with a failure handed back in error instead of thrown (a sheet may hold many).
    TgzFormulaValue Evaluate(const RgzFormulaRow& row, std::optional<EgzFormulaError>& error) const;

    // The text with a mark where the fault is, for messages: "基本工资+→应发合计".
    static QString Marked(const QString& text, qsizetype position);

private:
    std::shared_ptr<const RgzNode> FRoot;
    QString FText;
};

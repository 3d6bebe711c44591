#pragma once
#include "payroll/gzFormula.h"
#include <QString>
#include <QStringList>

class EgzFormulaError;

// What the check says about a formula: refused (it cannot be stored), or the result it gives on
// the sample row (or why the sample row cannot be computed, which does not stop the save: a
// division by an item that is 0 on the sample row is fine on real rows).
struct RgzFormulaTrial {
    bool Refused = false;
    QString Message;
};

// The check a wage formula passes before its item is saved: compiled exactly as the calculation
// compiles it, then evaluated on a sample row. Nothing of the formula reaches the database.
class TgzFormulaCheck {
public:
    // Every earlier item 0 (text items empty), the row values of this month and a first-year
    // employee without post or employment type.
    static RgzFormulaRow SampleRow(const QList<RgzFormulaItem>& earlier);

    // laterNames: the item itself and the items after it, which the calculation never replaces.
    static RgzFormulaTrial Try(const QString& formula, const QList<RgzFormulaItem>& earlier,
                               const QStringList& laterNames, bool textItem, int xiaoshu);

    // Why a formula cannot be compiled: the reason, the text with the place marked and, when the
    // text still names the item itself or a later one, what to do about it.
    static QString Refusal(const QString& formula, const EgzFormulaError& error, const QStringList& laterNames);

    // Empty when formulas can use the name; otherwise why not.
    static QString LabelRefusal(const QString& label);

    // The result as the item shows it: a number rounded to its decimals, half away from zero, with
    // exactly that many; text as it is.
    static QString Shown(const TgzFormulaValue& value, bool textItem, int xiaoshu);
};

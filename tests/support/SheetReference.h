#pragma once
#include "support/WageSheetFixtures.h"
#include <QList>
#include <QVariant>

class TDatabase;
class TgzAccountableSet;

// One sheet row as the reference computation sees it: each item's stored value (a number item's
// as a double) and the row values the brackets name.
struct RReferenceRow {
    QVariantList Stored;
    int AgeOfWork = 0;
    int YearX = 0;
    int MonthX = 0;
    QString Duty;
    QString EmployType;
    QVariant Jijian;
};

// An item's value as the reference gives it: NULL, a double or a text; or failed.
struct RReferenceValue {
    QVariant Value;
    bool Failed = false;
};

// The row computed the old way: for each formula item the names of the earlier items are replaced
// by their values' text, the bracketed row values and % put in, and the text evaluated by the
// engine, one "select (…)" per formula. Values go in as the engine's exact numbers (numeric) and
// quoted texts, so that on PostgreSQL the result follows the same arithmetic as our evaluator.
QList<RReferenceValue> ReferenceRow(TDatabase& db, const QList<RItemSpec>& items, const RReferenceRow& row);

// The current row of the sheet as the reference sees it (the item Ids in item order).
RReferenceRow ReferenceRowOf(TgzAccountableSet& set, const QList<int>& ids);
// A value as tests compare it: "<null>" for NULL, numbers with up to 15 significant digits.
QString ValueText(const QVariant& value);

#pragma once
#include "data/DBParameter.h"
#include <QDate>
#include <QStringList>

// Composes a filter's conditions. What the user typed travels as bound parameters, so a value such
// as O'Brien or ' or 1=1 -- is only ever a value; integers and dates are written into the text.
// Where() gives " where a and b" (empty when nothing was added); AndText() gives " and a and b"
// for selects that already end in "where 1=1 %s".
class TWhereBuilder {
public:
    explicit TWhereBuilder(const QString& parameterPrefix = QStringLiteral("w"));

    // A condition that carries no user value, for example "(d.DisDate is null)".
    void AddCondition(const QString& condition);
    // column op value, e.g. AddText("e.Sex", "=", "男").
    void AddText(const QString& column, const QString& op, const QString& value);
    // column like '%text%'.
    void AddContains(const QString& column, const QString& text);
    // column like 'prefix%' (a department and everything below it).
    void AddPrefix(const QString& column, const QString& prefix);
    void AddNumber(const QString& column, const QString& op, qint64 value);
    void AddFloat(const QString& column, const QString& op, double value);
    void AddDate(const QString& column, const QString& op, const QDate& date);

    bool IsEmpty() const { return FConditions.isEmpty(); }
    QString Where() const;
    QString AndText() const;
    const TDBParameters& Params() const { return FParams; }

private:
    QString Bind(const QVariant& value);
    QString FPrefix;
    QStringList FConditions;
    TDBParameters FParams;
};

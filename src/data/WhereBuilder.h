#pragma once
#include "data/DBParameter.h"
#include <QDate>
#include <QStringList>

// Composes a filter's conditions. What the user typed travels as bound parameters, so a value such
// as O'Brien or ' or 1=1 -- is only ever a value; integers and dates are written into the text.
// Where() gives " where a and b" (empty when nothing was added); AndText() gives " and a and b"
// for selects that already end in "where 1=1 %s".
//
// Text matching ignores case on both engines ("like" is ilike on PostgreSQL, and SQLite's like
// folds case beyond ASCII, see TSqliteLike), and a %, _ or \ the user typed is a plain character:
// the value is escaped and the pattern carries "escape '\'".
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
    // The column holds the text, ignoring case.
    void AddSame(const QString& column, const QString& text);
    void AddNumber(const QString& column, const QString& op, qint64 value);
    void AddFloat(const QString& column, const QString& op, double value);
    void AddDate(const QString& column, const QString& op, const QDate& date);
    // column op :param, the value bound (a number or a date).
    void AddValue(const QString& column, const QString& op, const QVariant& value);

    // The same matches as conditions of their own, bound here but not added, to be joined with or.
    QString ContainsText(const QString& column, const QString& text);
    QString EndsWithText(const QString& column, const QString& text);
    QString PrefixText(const QString& column, const QString& prefix);
    QString SameText(const QString& column, const QString& text);
    // Binds a value and answers its marker (":w3").
    QString Bind(const QVariant& value);

    // The text with \, % and _ preceded by a backslash, so a like pattern takes them as they are.
    static QString LikeEscaped(const QString& text);

    bool IsEmpty() const { return FConditions.isEmpty(); }
    QString Where() const;
    QString AndText() const;
    const TDBParameters& Params() const { return FParams; }

private:
    QString Like(const QString& column, const QString& pattern);
    QString FPrefix;
    QStringList FConditions;
    TDBParameters FParams;
};

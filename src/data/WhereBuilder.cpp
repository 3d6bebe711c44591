/*
 * Builds SQL condition text and a list of bound parameters. Operators must be on a fixed list;
 * user text goes through Bind, which names each parameter from the prefix and a running count,
 * while integers, floats and dates are formatted into the text. Where and AndText join the
 * collected conditions.
 */
#include "data/WhereBuilder.h"
#include "data/Database.h"
#include "data/Errors.h"

namespace {

const QStringList& AllowedOperators() {
    static const QStringList ops{QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"),
                                 QStringLiteral(">"), QStringLiteral("<="), QStringLiteral(">="),
                                 QStringLiteral("like")};
    return ops;
}

// Matching ignores case, so "LIKE" passes, but the trimmed operator keeps the case it came with; "
// < " becomes "<".
QString Checked(const QString& op) {
    if (!AllowedOperators().contains(op.trimmed(), Qt::CaseInsensitive))
        throw EAppError(QStringLiteral("不支持的比较符 %1").arg(op));
    return op.trimmed();
}

} // namespace

TWhereBuilder::TWhereBuilder(const QString& parameterPrefix) : FPrefix(parameterPrefix) {}

QString TWhereBuilder::Bind(const QVariant& value) {
    // Names count from 1 in binding order, and the like helpers share this count: with prefix w,
    // the third value bound is w3 and its marker is ":w3".
    const QString name = QStringLiteral("%1%2").arg(FPrefix).arg(FParams.size() + 1);
    FParams << MakeParam(name, value);
    return u':' + name;
}

void TWhereBuilder::AddCondition(const QString& condition) { FConditions << condition; }

void TWhereBuilder::AddText(const QString& column, const QString& op, const QString& value) {
    // Column, operator and marker are joined with no spaces, so AddText("e.Sex", "=", "男") as the
    // first bind adds e.Sex=:w1.
    FConditions << QStringLiteral("%1%2%3").arg(column, Checked(op), Bind(value));
}

void TWhereBuilder::AddContains(const QString& column, const QString& text) {
    FConditions << ContainsText(column, text);
}

void TWhereBuilder::AddPrefix(const QString& column, const QString& prefix) {
    FConditions << PrefixText(column, prefix);
}

void TWhereBuilder::AddSame(const QString& column, const QString& text) { FConditions << SameText(column, text); }

void TWhereBuilder::AddValue(const QString& column, const QString& op, const QVariant& value) {
    FConditions << QStringLiteral("%1%2%3").arg(column, Checked(op), Bind(value));
}

QString TWhereBuilder::LikeEscaped(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        // Backslash is escaped too because it is the escape character: 50%_a becomes 50\%\_a.
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

QString TWhereBuilder::Like(const QString& column, const QString& pattern) {
    return QStringLiteral("%1 like %2 escape '\\'").arg(column, Bind(pattern));
}

QString TWhereBuilder::ContainsText(const QString& column, const QString& text) {
    return Like(column, u'%' + LikeEscaped(text) + u'%');
}

QString TWhereBuilder::EndsWithText(const QString& column, const QString& text) {
    return Like(column, u'%' + LikeEscaped(text));
}

QString TWhereBuilder::PrefixText(const QString& column, const QString& prefix) {
    return Like(column, LikeEscaped(prefix) + u'%');
}

QString TWhereBuilder::SameText(const QString& column, const QString& text) {
    return Like(column, LikeEscaped(text));
}

void TWhereBuilder::AddNumber(const QString& column, const QString& op, qint64 value) {
    FConditions << QStringLiteral("%1%2%3").arg(column, Checked(op)).arg(value);
}

void TWhereBuilder::AddFloat(const QString& column, const QString& op, double value) {
    // Fifteen significant digits in 'g' form: 0.1 is written as 0.1 and 1e20 as 1e+20.
    FConditions << QStringLiteral("%1%2%3").arg(column, Checked(op), QString::number(value, 'g', 15));
}

void TWhereBuilder::AddDate(const QString& column, const QString& op, const QDate& date) {
    // The literal's form comes from the current database through Db().
    FConditions << QStringLiteral("%1%2%3").arg(column, Checked(op), Db().DateLiteral(date));
}

QString TWhereBuilder::AndText() const {
    QString text;
    for (const QString& c : FConditions)
        text += QStringLiteral(" and ") + c;
    return text;
}

QString TWhereBuilder::Where() const {
    QString text = AndText();
    // Replaces the leading " and " (five characters) of AndText, so conditions a and b give "
    // where a and b".
    if (!text.isEmpty())
        text.replace(0, 5, QStringLiteral(" where "));
    return text;
}

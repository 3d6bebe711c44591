/*
 * Rewrites the program's single SQL shape for the connection's engine and builds the
 * engine-specific expressions. Prepare scans the text once, left to right: quoted strings and
 * comments are copied untouched, bracketed names lose their brackets only on PostgreSQL, ":Name"
 * becomes "?" with the name recorded, and the word like becomes ilike on PostgreSQL. Everything
 * else is copied in runs. The remaining methods choose between a PostgreSQL and an SQLite form
 * through IsServer.
 */
#include "data/SqlDialect.h"

namespace {

bool IsIdentStart(QChar c) { return c.isLetter() || c == u'_'; }
bool IsIdentChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// Copies a quoted run ('…' with '' inside) starting at pos; returns the position after it.
qsizetype CopyQuoted(const QString& sql, qsizetype pos, QChar quote, QString& out) {
    out += sql[pos++];
    while (pos < sql.size()) {
        const QChar c = sql[pos++];
        out += c;
        if (c == quote) {
            // A doubled quote is an escaped quote inside the run, so 'it''s' is copied whole and
            // the scan does not stop at its middle quote; an unterminated run is copied to the end
            // of the text.
            if (pos < sql.size() && sql[pos] == quote) {
                out += sql[pos++];
                continue;
            }
            break;
        }
    }
    return pos;
}

qsizetype CopyUntil(const QString& sql, qsizetype pos, const QString& end, QString& out) {
    const qsizetype stop = sql.indexOf(end, pos);
    // Without its terminator the rest of the text counts as comment; a line comment keeps its
    // newline in the copy.
    const qsizetype last = stop < 0 ? sql.size() : stop + end.size();
    out += QStringView(sql).mid(pos, last - pos);
    return last;
}

// Characters that start nothing the translation looks at: copied as one run. Sheets send
// statements of hundreds of kilobytes, mostly numbers and commas.
bool IsPlain(QChar c) {
    return !(c == u'\'' || c == u'"' || c == u'-' || c == u'/' || c == u'[' || c == u':' || IsIdentStart(c));
}

} // namespace

TPreparedSql TSqlDialect::Prepare(const QString& sql) const {
    TPreparedSql result;
    QString& out = result.Text;
    out.reserve(sql.size());
    const bool server = IsServer();
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            i = CopyQuoted(sql, i, c, out);
        } else if (c == u'-' && i + 1 < sql.size() && sql[i + 1] == u'-') {
            i = CopyUntil(sql, i, QStringLiteral("\n"), out);
        } else if (c == u'/' && i + 1 < sql.size() && sql[i + 1] == u'*') {
            i = CopyUntil(sql, i, QStringLiteral("*/"), out);
        } else if (c == u'[') {
            const qsizetype close = sql.indexOf(u']', i);
            if (close < 0) {
                out += QStringView(sql).mid(i);
                break;
            }
            out += server ? QStringView(sql).mid(i + 1, close - i - 1) : QStringView(sql).mid(i, close - i + 1);
            i = close + 1;
        } else if (c == u':' && i + 1 < sql.size() && sql[i + 1] == u':') {
            out += QStringLiteral("::");
            i += 2;
        } else if (c == u':' && i + 1 < sql.size() && IsIdentStart(sql[i + 1])) {
            qsizetype end = i + 1;
            while (end < sql.size() && IsIdentChar(sql[end]))
                ++end;
            // Every occurrence is recorded, so "a=:v or b=:v" produces two markers and
            // ParameterNames [v, v].
            result.ParameterNames << sql.mid(i + 1, end - i - 1);
            out += u'?';
            i = end;
        } else if (IsIdentStart(c)) {
            qsizetype end = i;
            while (end < sql.size() && IsIdentChar(sql[end]))
                ++end;
            const QStringView word = QStringView(sql).mid(i, end - i);
            if (server && word.compare(QLatin1String("like"), Qt::CaseInsensitive) == 0)
                out += QLatin1String("ilike");
            else
                out += word;
            i = end;
        } else {
            // The current character is taken without a check, because a lone '-', '/' or ':' that
            // reaches here starts nothing; the run then extends over the characters IsPlain
            // accepts.
            qsizetype end = i + 1;
            while (end < sql.size() && IsPlain(sql[end]))
                ++end;
            out += QStringView(sql).mid(i, end - i);
            i = end;
        }
    }
    return result;
}

QString TSqlDialect::DateLiteral(const QDate& date) const {
    return u'\'' + date.toString(QStringLiteral("yyyy-MM-dd")) + u'\'';
}

QString TSqlDialect::NowFunction() const {
    return IsServer() ? QStringLiteral("localtimestamp(0)") : QStringLiteral("datetime('now','localtime')");
}

// This is a complete statement built on NowFunction, which reads the engine's local time without a
// time zone on both engines.
QString TSqlDialect::ServerNowQuery() const { return QStringLiteral("select ") + NowFunction(); }

QString TSqlDialect::YearsSinceExpr(const QString& expr) const {
    // Counts calendar-year boundaries, like the desktop engines' year difference.
    if (IsServer())
        return QStringLiteral(" cast(extract(year from localtimestamp) - extract(year from %1) as integer) ")
            .arg(expr);
    // QString::arg replaces only numbered markers, so strftime's %Y passes through and only %1
    // receives the expression.
    return QStringLiteral(" (cast(strftime('%Y','now','localtime') as integer) - cast(strftime('%Y',%1) as integer)) ")
        .arg(expr);
}

QString TSqlDialect::DaysBetweenExpr(const QString& fromExpr, const QString& toExpr) const {
    // Both forms give toExpr minus fromExpr in whole days; PostgreSQL's date subtraction already
    // yields an integer.
    if (IsServer())
        return QStringLiteral(" (cast(%2 as date) - cast(%1 as date)) ").arg(fromExpr, toExpr);
    return QStringLiteral(" cast(julianday(date(%2)) - julianday(date(%1)) as integer) ").arg(fromExpr, toExpr);
}

QString TSqlDialect::DatePartExpr(const QString& expr, const char* serverPart, const char* fileFormat) const {
    if (IsServer())
        return QStringLiteral("cast(extract(%1 from %2) as integer)").arg(QLatin1String(serverPart), expr);
    // strftime returns text such as "03", and the cast turns it into the integer 3, matching what
    // extract gives on PostgreSQL.
    return QStringLiteral("cast(strftime('%1', %2) as integer)").arg(QLatin1String(fileFormat), expr);
}

QString TSqlDialect::RowLimitClause(int rows) const { return QStringLiteral(" limit %1").arg(rows); }

QString TSqlDialect::RowLockClause(bool shared) const {
    if (!IsServer())
        return {};
    return shared ? QStringLiteral(" for share") : QStringLiteral(" for update");
}

QString TSqlDialect::LeftExpr(const QString& expr, const QString& length) const {
    if (IsServer())
        return QStringLiteral("left(%1, %2)").arg(expr, length);
    // substr counts from 1, so it takes the same leading characters as PostgreSQL's left.
    return QStringLiteral("substr(%1, 1, %2)").arg(expr, length);
}

QString TSqlDialect::LengthExpr(const QString& expr) const {
    return IsServer() ? QStringLiteral("char_length(%1)").arg(expr) : QStringLiteral("length(%1)").arg(expr);
}

#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

enum class TEngine { SQLite, PostgreSQL };

// A statement rewritten for one engine: named parameters become positional markers, in order.
struct TPreparedSql {
    QString Text;
    QStringList ParameterNames; // one entry per marker, in text order; a name may repeat
};

// What differs between the two engines, in one place. The program's SQL texts keep one shape
// (bracketed names, ":Name" parameters); this class turns them into what each engine accepts and
// answers the vendor expressions (dates, "now", year and day differences, row limits).
class TSqlDialect {
public:
    explicit TSqlDialect(TEngine engine = TEngine::SQLite) : FEngine(engine) {}
    TEngine Engine() const { return FEngine; }
    bool IsServer() const { return FEngine == TEngine::PostgreSQL; }

    // Brackets dropped (PostgreSQL), "like" made case-insensitive as on the desktop engines
    // (PostgreSQL), and ":Name" replaced by "?" outside string literals and comments.
    TPreparedSql Prepare(const QString& sql) const;

    QString DateLiteral(const QDate& date) const;
    QString NowFunction() const;
    QString ServerNowQuery() const;
    QString YearsSinceExpr(const QString& expr) const;
    QString DaysBetweenExpr(const QString& fromExpr, const QString& toExpr) const;
    QString RowLimitClause(int rows) const;
    // The year, month or day of a date (or date-time) expression, as an integer.
    QString YearOfExpr(const QString& expr) const { return DatePartExpr(expr, "year", "%Y"); }
    QString MonthOfExpr(const QString& expr) const { return DatePartExpr(expr, "month", "%m"); }
    QString DayOfExpr(const QString& expr) const { return DatePartExpr(expr, "day", "%d"); }
    // What a select appends to hold the rows it reads until the commit: " for update" (or, shared,
    // " for share") on PostgreSQL; nothing on SQLite, whose write transaction holds the whole file.
    QString RowLockClause(bool shared = false) const;
    QString LeftExpr(const QString& expr, const QString& length) const;
    QString LengthExpr(const QString& expr) const;

private:
    QString DatePartExpr(const QString& expr, const char* serverPart, const char* fileFormat) const;
    TEngine FEngine;
};

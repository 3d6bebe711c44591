#include "payroll/gzSheetWriter.h"
#include "data/Database.h"
#include "data/Errors.h"
#include <charconv>
#include <cmath>

namespace {
constexpr int kMaxRows = 200;
// Bound texts per statement: the SQLite driver looks each parameter up among all of them.
constexpr int kMaxParameters = 400;

// Numbers travel as literals: binding costs more per value than the statement itself. The
// shortest text that reads back as the very same double keeps the statement small.
void AppendNumber(QString& sql, const QVariant& value, bool integer) {
    if (value.isNull()) {
        sql += QLatin1String("null");
        return;
    }
    char buffer[32];
    std::to_chars_result written{};
    if (integer) {
        written = std::to_chars(buffer, buffer + sizeof buffer, value.toLongLong());
    } else {
        const double number = value.toDouble();
        if (!std::isfinite(number))
            throw EAppError(QStringLiteral("数值无效, 没有保存."));
        written = std::to_chars(buffer, buffer + sizeof buffer, number);
    }
    sql += QLatin1String(buffer, written.ptr - buffer);
}
} // namespace

TgzSheetWriter::TgzSheetWriter(const QString& table, const QString& keyColumn) : FTable(table), FKey(keyColumn) {}

void TgzSheetWriter::AddColumn(const QString& name, TKind kind) { FColumns << TColumn{name, kind}; }

void TgzSheetWriter::AddRow(const QVariant& key, const QVariantList& values) {
    if (values.size() != FColumns.size())
        throw EAppError(QStringLiteral("内部错误: %1 的列数不符").arg(FTable));
    FRows << qMakePair(key, values);
}

int TgzSheetWriter::RowsPerStatement() const {
    int texts = 0;
    for (const TColumn& column : FColumns)
        texts += column.Kind == Text ? 1 : 0;
    return texts == 0 ? kMaxRows : qBound(1, kMaxParameters / texts, kMaxRows);
}

bool TgzSheetWriter::Full() const { return FRows.size() >= RowsPerStatement(); }

QString TgzSheetWriter::Cast(const TDatabase& db, TKind kind) const {
    const bool server = db.IsServer();
    switch (kind) {
    case Integer:
        return QStringLiteral("integer");
    case Number:
        return server ? QStringLiteral("double precision") : QStringLiteral("real");
    case Text:
        return server ? QStringLiteral("varchar") : QStringLiteral("text");
    }
    return {};
}

void TgzSheetWriter::Flush(TDatabase& db) {
    if (FRows.isEmpty())
        return;
    if (FColumns.isEmpty()) {
        FRows.clear();
        return;
    }
    // update T set a=v.a, b=v.b from (values (cast(12 as integer), cast(3000.5 as real), cast(:p0 as
    // text)), (13, 2000, :p1), ...) v where T.Id=v.Id. The first row's casts type the columns for
    // every row. SQLite cannot name the columns of a values list: they are column1, column2, ...
    const bool server = db.IsServer();
    auto source = [&](int index) {
        return server ? QStringLiteral("v.%1").arg(index == 0 ? FKey : FColumns[index - 1].Name)
                      : QStringLiteral("v.column%1").arg(index + 1);
    };
    QStringList assignments;
    for (int c = 0; c < FColumns.size(); ++c)
        assignments << QStringLiteral("%1=%2").arg(FColumns[c].Name, source(c + 1));
    QString sql = QStringLiteral("update %1 set %2 from (values ").arg(FTable, assignments.join(u','));
    sql.reserve(sql.size() + FRows.size() * (FColumns.size() + 1) * 12);
    TDBParameters params;
    const auto append = [&](const QVariant& value, TKind kind, bool typed) {
        if (typed)
            sql += QLatin1String("cast(");
        if (kind == Text) {
            const QString name = QStringLiteral("p%1").arg(params.size());
            sql += u':' + name;
            params << MakeParam(name, value);
        } else {
            AppendNumber(sql, value, kind == Integer);
        }
        if (typed)
            sql += QStringLiteral(" as %1)").arg(Cast(db, kind));
    };
    for (qsizetype r = 0; r < FRows.size(); ++r) {
        sql += r > 0 ? QLatin1String(",(") : QLatin1String("(");
        append(FRows[r].first, Integer, r == 0);
        for (qsizetype c = 0; c < FColumns.size(); ++c) {
            sql += u',';
            append(FRows[r].second[c], FColumns[c].Kind, r == 0);
        }
        sql += u')';
    }
    sql += u')';
    if (server) {
        QStringList names{FKey};
        for (const TColumn& column : FColumns)
            names << column.Name;
        sql += QStringLiteral(" as v(%1)").arg(names.join(u','));
    } else {
        sql += QStringLiteral(" as v");
    }
    sql += QStringLiteral(" where %1.%2=%3").arg(FTable, FKey, source(0));
    const int expected = int(FRows.size());
    const int changed = db.ExecSQL(sql, params);
    FRows.clear();
    if (changed != expected)
        throw EAppError(QStringLiteral("%1 行已经不存在(可能已被其他工作站删除), 没有保存. 请刷新后重试.")
                            .arg(expected - changed));
}

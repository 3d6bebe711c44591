#include "payroll/gzSheetWriter.h"
#include "data/Database.h"
#include "data/Errors.h"
#include <cmath>

namespace {
constexpr int kMaxRows = 200;
// Bound texts per statement: the SQLite driver looks each parameter up among all of them.
constexpr int kMaxParameters = 400;

// Numbers travel as literals: binding costs more per value than the statement itself, and a number
// written with 17 significant digits reads back as the very same double.
QString NumberLiteral(const QVariant& value, bool integer) {
    if (value.isNull())
        return QStringLiteral("null");
    if (integer)
        return QString::number(value.toLongLong());
    const double number = value.toDouble();
    if (!std::isfinite(number))
        throw EAppError(QStringLiteral("数值无效, 没有保存."));
    return QString::number(number, 'g', 17);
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
    // text)), ...) v where T.Id=v.Id. SQLite cannot name the columns of a values list: they are column1, column2, ...
    const bool server = db.IsServer();
    auto source = [&](int index) {
        return server ? QStringLiteral("v.%1").arg(index == 0 ? FKey : FColumns[index - 1].Name)
                      : QStringLiteral("v.column%1").arg(index + 1);
    };
    QStringList assignments;
    for (int c = 0; c < FColumns.size(); ++c)
        assignments << QStringLiteral("%1=%2").arg(FColumns[c].Name, source(c + 1));
    QString sql = QStringLiteral("update %1 set %2 from (values ").arg(FTable, assignments.join(u','));
    TDBParameters params;
    const QString integer = Cast(db, Integer);
    for (qsizetype r = 0; r < FRows.size(); ++r) {
        if (r > 0)
            sql += u',';
        sql += QStringLiteral("(cast(%1 as %2)").arg(NumberLiteral(FRows[r].first, true), integer);
        for (qsizetype c = 0; c < FColumns.size(); ++c) {
            const QVariant& value = FRows[r].second[c];
            QString item;
            if (FColumns[c].Kind == Text) {
                item = QStringLiteral(":p%1").arg(params.size());
                params << MakeParam(item.mid(1), value);
            } else {
                item = NumberLiteral(value, FColumns[c].Kind == Integer);
            }
            sql += QStringLiteral(",cast(%1 as %2)").arg(item, Cast(db, FColumns[c].Kind));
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

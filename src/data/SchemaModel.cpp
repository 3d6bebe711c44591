/*
 * Chained builders that fill a TTableDef in place and return it, so one expression describes a
 * whole table.
 */
#include "data/SchemaModel.h"

TTableDef& TTableDef::Column(const QString& name, TColumnType type, int size, bool notNull,
                             const QString& defaultValue) {
    Columns.append({name, type, size, notNull, defaultValue});
    return *this;
}

TTableDef& TTableDef::Key(const QStringList& columns) {
    // Replaces any earlier key, including one set by AutoIntKey, whose AutoKey flag stays set.
    PrimaryKey = columns;
    return *this;
}

TTableDef& TTableDef::AutoIntKey(const QString& column) {
    Column(column, TColumnType::Integer, 0, true);
    PrimaryKey = {column};
    AutoKey = true;
    return *this;
}

TTableDef& TTableDef::Index(const QStringList& columns) {
    // Example: table department with columns DeptCode and Month gives
    // ix_department_DeptCode_Month; Unique uses ux_.
    Indexes.append({QStringLiteral("ix_%1_%2").arg(Name, columns.join(u'_')), columns, false});
    return *this;
}

TTableDef& TTableDef::Unique(const QStringList& columns) {
    Indexes.append({QStringLiteral("ux_%1_%2").arg(Name, columns.join(u'_')), columns, true});
    return *this;
}

TTableDef& TTableDef::References(const QStringList& columns, const QString& table, const QStringList& refColumns) {
    ForeignKeys.append({columns, table, refColumns});
    return *this;
}

const TColumnDef* TTableDef::Find(const QString& column) const {
    // Case-insensitive; the pointer is into Columns, so adding a column later may invalidate it.
    for (const auto& c : Columns)
        if (c.Name.compare(column, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

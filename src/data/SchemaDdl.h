#pragma once
#include "data/SchemaModel.h"
#include "data/SqlDialect.h"

// Turns the declarative description into each engine's DDL. Names are written bare (lower-cased by
// PostgreSQL) on the server and bracketed on SQLite, where some of them are keywords.
class TSchemaDdl {
public:
    explicit TSchemaDdl(TEngine engine) : FEngine(engine) {}

    QString ColumnType(const TColumnDef& column) const;
    QString ColumnDefinition(const TColumnDef& column, bool isAutoKey = false) const;
    // The create-table statement followed by its index statements.
    QStringList CreateTable(const TTableDef& table) const;
    QString AddColumn(const QString& table, const TColumnDef& column) const;

private:
    QString Name(const QString& identifier) const;
    QString Names(const QStringList& identifiers) const;
    TEngine FEngine;
};

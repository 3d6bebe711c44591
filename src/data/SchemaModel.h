#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TDatabase;

// Logical column types; each engine's DDL names its own type for them.
enum class TColumnType { Integer, Float, Money, Text, Memo, Boolean, Date, DateTime, Binary };

struct TColumnDef {
    QString Name;
    TColumnType Type = TColumnType::Integer;
    int Size = 0; // characters for Text
    bool NotNull = false;
    QString Default; // SQL literal, engine-neutral ("0", "''")
};

struct TIndexDef {
    QString Name;
    QStringList Columns;
    bool Unique = false;
};

struct TForeignKeyDef {
    QStringList Columns;
    QString RefTable;
    QStringList RefColumns;
};

// One table, described once for both engines. Built with the chained helpers:
//   TTableDef("department").Int("Id", true).Text("Code", 50, true).Key({"Id"}).Unique({"Code"})
struct TTableDef {
    explicit TTableDef(QString name = {}) : Name(std::move(name)) {}

    QString Name;
    QList<TColumnDef> Columns;
    QStringList PrimaryKey;
    bool AutoKey = false; // the single integer key is assigned by the database
    QList<TIndexDef> Indexes;
    QList<TForeignKeyDef> ForeignKeys;

    TTableDef& Column(const QString& name, TColumnType type, int size = 0, bool notNull = false,
                      const QString& defaultValue = {});
    TTableDef& Int(const QString& name, bool notNull = false) { return Column(name, TColumnType::Integer, 0, notNull); }
    TTableDef& Float(const QString& name) { return Column(name, TColumnType::Float); }
    TTableDef& Money(const QString& name) { return Column(name, TColumnType::Money); }
    TTableDef& Text(const QString& name, int size, bool notNull = false) {
        return Column(name, TColumnType::Text, size, notNull);
    }
    TTableDef& Memo(const QString& name) { return Column(name, TColumnType::Memo); }
    TTableDef& Bool(const QString& name) { return Column(name, TColumnType::Boolean); }
    TTableDef& Date(const QString& name) { return Column(name, TColumnType::Date); }
    TTableDef& DateTime(const QString& name) { return Column(name, TColumnType::DateTime); }
    TTableDef& Blob(const QString& name) { return Column(name, TColumnType::Binary); }
    TTableDef& Key(const QStringList& columns);
    TTableDef& AutoIntKey(const QString& column);
    TTableDef& Index(const QStringList& columns);
    TTableDef& Unique(const QStringList& columns);
    TTableDef& References(const QStringList& columns, const QString& table, const QStringList& refColumns);

    const TColumnDef* Find(const QString& column) const;
};

// One version of the schema: the tables it creates, the columns it adds to existing tables, and
// the rows it seeds. A database is brought from its recorded version to the newest, step by step.
struct TSchemaStep {
    int Version = 0;
    QList<TTableDef> NewTables;
    QList<QPair<QString, TColumnDef>> NewColumns;
    std::function<void(TDatabase&)> Seed;
};

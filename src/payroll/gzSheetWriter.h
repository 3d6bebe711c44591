#pragma once
#include <QList>
#include <QString>
#include <QVariant>

class TDatabase;

// Writes many rows of one table by key, a few hundred rows per statement, so saving a sheet costs
// a handful of round trips instead of one per row. Every row written must still be there: a row
// another workstation deleted meanwhile fails the write, and the caller's transaction with it.
class TgzSheetWriter {
public:
    enum TKind { Integer, Number, Text };
    TgzSheetWriter(const QString& table, const QString& keyColumn);
    // The names are column names of our own (item columns, fixed columns), never user text.
    void AddColumn(const QString& name, TKind kind);
    void AddRow(const QVariant& key, const QVariantList& values);
    // Enough rows gathered for one statement.
    bool Full() const;
    int PendingRows() const { return int(FRows.size()); }
    // Writes the gathered rows; throws EAppError when some row is gone.
    void Flush(TDatabase& db);

private:
    struct TColumn {
        QString Name;
        TKind Kind;
    };
    QString Cast(const TDatabase& db, TKind kind) const;
    int RowsPerStatement() const;
    QString FTable;
    QString FKey;
    QList<TColumn> FColumns;
    QList<QPair<QVariant, QVariantList>> FRows;
};

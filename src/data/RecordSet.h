#pragma once
#include "data/DBParameter.h"
#include "data/ZqClientDataSet.h"

// A set over one table of the database. A concrete set declares its fields (with captions) in its
// constructor and, when it writes, its table: the key field and the fields that are written. Every
// change is an explicit statement through TDatabase, then repeated in the in-memory rows.
class TRecordSet : public TZqClientDataSet {
    Q_OBJECT
public:
    explicit TRecordSet(QObject* parent = nullptr);

    // size −1 keeps the type's default (texts without a limit).
    TField* AddField(TFieldType type, const QString& name, const QString& label, bool visible, int size = -1);

    // Runs the select and loads its rows; returns the record count. When the select fails the user
    // sees "SQL语句错误,原文如下:" with the statement and the engine's words, the data set stays
    // closed and the command ends quietly (EAbort).
    int Open(const QString& sql, const TDBParameters& params = {});
    // Reads the same select again, with the views held still meanwhile.
    void Refresh();
    QString SqlText() const { return FSql; }
    // A field's text of every row, joined with the separator.
    QString ColumnText(TField* field, const QString& separator);
    virtual void DeleteCurrent();
    virtual void DeleteAll();

    // Writing. Save writes the current row: an update when its key is non-zero, otherwise an insert
    // with a new key (max+1 inside the transaction); true when exactly one row changed.
    bool Save();
    // Deletes a row by key (the dependent rows first, in one transaction) and then from memory.
    bool DeleteById(int id);
    TField* KeyField() const { return FKeyField; }
    QString TableName() const { return FTable; }

protected:
    // The table this set writes: its key field and the fields written by Save (besides the key),
    // and statements run with :Id before the row's own delete.
    void DeclareTable(const QString& table, TField* keyField, const QList<TField*>& written,
                      const QStringList& dependentDeletes = {});
    virtual QString InsertSql() const;
    virtual QString UpdateSql() const;
    virtual QString DeleteSql() const;
    // Runs inside the save transaction just before a new row is inserted (a set creates the
    // objects that belong to the new row here).
    virtual void BeforeInsert(int newId);
    // One parameter per written field from the current row's values, plus the key.
    TDBParameters RowParams(int id) const;
    // Writes a statement's result key into the current row, editing it when needed.
    void StoreKey(int id);

private:
    QString FSql;
    TDBParameters FParams;
    QString FTable;
    TField* FKeyField = nullptr;
    QList<TField*> FWritten;
    QStringList FDependentDeletes;
};

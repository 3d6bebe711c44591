#pragma once
#include "data/DBParameter.h"
#include "data/ZqClientDataSet.h"

// A set over one table of the database. A concrete set declares its fields (with captions) in its
// constructor and, when it writes, its table and key field. Every change is an explicit statement
// through TDatabase, repeated in the in-memory rows once it is committed.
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

    // Deletes a row by key (the dependent rows first, in one transaction) and, once that is
    // committed, from memory.
    bool DeleteById(int id);
    TField* KeyField() const { return FKeyField; }
    QString TableName() const { return FTable; }

protected:
    // The table this set writes, its key field, and statements run with :Id before the row's own
    // delete.
    void DeclareTable(const QString& table, TField* keyField, const QStringList& dependentDeletes = {});
    virtual QString DeleteSql() const;

private:
    QString FSql;
    TDBParameters FParams;
    QString FTable;
    TField* FKeyField = nullptr;
    QStringList FDependentDeletes;
};

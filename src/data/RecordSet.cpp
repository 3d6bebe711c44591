/*
 * Wraps a client data set around one stored select and one declared table. Open remembers the
 * statement and parameters so Refresh can rerun them, and DeleteById writes through the database,
 * mirroring the delete in memory only after commit.
 */
#include "data/RecordSet.h"
#include "data/DataSet.h"
#include "data/Database.h"
#include "data/Errors.h"
#include "data/Prompts.h"
#include "data/Transaction.h"

TRecordSet::TRecordSet(QObject* parent) : TZqClientDataSet(parent) {}

TField* TRecordSet::AddField(TFieldType type, const QString& name, const QString& label, bool visible, int size) {
    TField* field = TZqClientDataSet::AddField(type, name, label, visible);
    field->SetSize(size >= 0 ? size : 0);
    return field;
}

int TRecordSet::Open(const QString& sql, const TDBParameters& params) {
    DataSet().Close();
    FSql = sql;
    FParams = params;
    try {
        // Rows are streamed from the engine into the data set through the receiver, not gathered
        // first.
        DataSet().Load([&](TRowReceiver& receiver) { Db().Select(sql, params, receiver); });
    } catch (const EDatabaseError& e) {
        ShowInfo(QStringLiteral("SQL语句错误,原文如下:\r\n") + sql + QStringLiteral("\r\n\r\n错误提示:\r\n") +
                 e.EngineMessage());
        Abort();
    }
    return DataSet().RecordCount();
}

void TRecordSet::Refresh() {
    if (!DataSet().Active())
        return;
    DataSet().DisableControls();
    try {
        // The catch re-enables the views before letting a failed or aborted reload through, so
        // they are never left frozen.
        Open(FSql, FParams);
    } catch (...) {
        DataSet().EnableControls();
        throw;
    }
    DataSet().EnableControls();
}

QString TRecordSet::ColumnText(TField* field, const QString& separator) {
    if (!DataSet().Active())
        return {};
    QStringList texts;
    for (int row = 0; row < DataSet().RecordCount(); ++row)
        texts << field->DisplayText(DataSet().ValueAt(row, field->Index()));
    return texts.join(separator);
}

void TRecordSet::DeleteCurrent() {
    if (DataSet().Active() && !DataSet().IsEmpty())
        DataSet().Delete();
}

void TRecordSet::DeleteAll() {
    if (!DataSet().Active())
        return;
    DataSet().DisableControls();
    while (!DataSet().IsEmpty()) {
        // Each pass deletes the first row until none remain; the views are held still so they are
        // not refreshed for every row.
        DataSet().First();
        DataSet().Delete();
    }
    DataSet().EnableControls();
}

void TRecordSet::DeclareTable(const QString& table, TField* keyField, const QStringList& dependentDeletes) {
    FTable = table;
    FKeyField = keyField;
    FDependentDeletes = dependentDeletes;
}

QString TRecordSet::DeleteSql() const {
    // Example: table employee with key field Id gives delete from employee where [Id]=:Id.
    return QStringLiteral("delete from %1 where [%2]=:Id").arg(FTable, FKeyField->FieldName());
}

bool TRecordSet::DeleteById(int id) {
    if (!FKeyField)
        throw EAppError(QStringLiteral("%1 没有声明要删除的表").arg(metaObject()->className()));
    const TDBParameters params{MakeParam(QStringLiteral("Id"), id)};
    TTransaction transaction;
    for (const QString& sql : FDependentDeletes)
        Db().ExecSQL(sql, params);
    const int affected = Db().ExecSQL(DeleteSql(), params);
    // Runs only after the commit, so a failed transaction leaves the loaded rows untouched; a row
    // that was never loaded is simply not found.
    transaction.AfterCommit(this, [this, id] {
        if (DataSet().Active() && DataSet().Locate(FKeyField->FieldName(), id))
            DataSet().Delete();
    });
    transaction.Commit();
    // True only when exactly one table row went, whatever the dependent deletes removed.
    return affected == 1;
}

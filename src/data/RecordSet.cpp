#include "data/RecordSet.h"
#include "data/Database.h"
#include "data/Errors.h"
#include "data/Prompts.h"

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
        DataSet().First();
        DataSet().Delete();
    }
    DataSet().EnableControls();
}

void TRecordSet::DeclareTable(const QString& table, TField* keyField, const QList<TField*>& written,
                              const QStringList& dependentDeletes) {
    FTable = table;
    FKeyField = keyField;
    FWritten = written;
    FDependentDeletes = dependentDeletes;
}

QString TRecordSet::InsertSql() const {
    QStringList columns, values;
    for (const TField* f : FWritten) {
        columns << u'[' + f->FieldName() + u']';
        values << u':' + f->FieldName();
    }
    columns << u'[' + FKeyField->FieldName() + u']';
    values << u':' + FKeyField->FieldName();
    return QStringLiteral("insert into %1(%2)values(%3)").arg(FTable, columns.join(u','), values.join(u','));
}

QString TRecordSet::UpdateSql() const {
    QStringList sets;
    for (const TField* f : FWritten)
        sets << QStringLiteral("[%1]=:%1").arg(f->FieldName());
    return QStringLiteral("update %1 set %2 where [%3]=:%3").arg(FTable, sets.join(u','), FKeyField->FieldName());
}

QString TRecordSet::DeleteSql() const {
    return QStringLiteral("delete from %1 where [%2]=:Id").arg(FTable, FKeyField->FieldName());
}

void TRecordSet::BeforeInsert(int) {}

TDBParameters TRecordSet::RowParams(int id) const {
    TDBParameters params;
    for (const TField* f : FWritten)
        params << MakeParam(f->FieldName(), f->Value());
    params << MakeParam(FKeyField->FieldName(), id);
    return params;
}

void TRecordSet::StoreKey(int id) {
    if (FKeyField->AsInteger() == id)
        return;
    const bool wasEditing = DataSet().IsEditing();
    if (!wasEditing)
        DataSet().Edit();
    FKeyField->SetValue(id);
    if (!wasEditing)
        DataSet().Post();
}

bool TRecordSet::Save() {
    if (!FKeyField)
        throw EAppError(QStringLiteral("%1 没有声明要保存的表").arg(metaObject()->className()));
    ApplyEdits();
    Db().BeginTrans();
    int affected = 0;
    int id = FKeyField->AsInteger();
    try {
        QString sql;
        if (id > 0) {
            sql = UpdateSql();
        } else {
            id = Db().NewKey(FTable, FKeyField->FieldName());
            BeforeInsert(id);
            sql = InsertSql();
        }
        affected = Db().ExecSQL(sql, RowParams(id));
        Db().CommitTrans();
    } catch (...) {
        Db().RollbackTrans();
        throw;
    }
    if (affected == 1)
        StoreKey(id);
    return affected == 1;
}

bool TRecordSet::DeleteById(int id) {
    if (!FKeyField)
        throw EAppError(QStringLiteral("%1 没有声明要删除的表").arg(metaObject()->className()));
    const TDBParameters params{MakeParam(QStringLiteral("Id"), id)};
    int affected = 0;
    Db().BeginTrans();
    try {
        for (const QString& sql : FDependentDeletes)
            Db().ExecSQL(sql, params);
        affected = Db().ExecSQL(DeleteSql(), params);
        Db().CommitTrans();
    } catch (...) {
        Db().RollbackTrans();
        throw;
    }
    if (DataSet().Active() && DataSet().Locate(FKeyField->FieldName(), id))
        DataSet().Delete();
    return affected == 1;
}

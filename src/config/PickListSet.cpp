#include "config/PickListSet.h"
#include "data/DataSet.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "data/Errors.h"
#include "data/Transaction.h"

TPickListSet::TPickListSet(QObject* parent) : TRecordSet(parent) {
    KeyField = AddField(TFieldType::Integer, QStringLiteral("Key"), QStringLiteral("Key"), true);
    LabelField = AddField(TFieldType::Text, QStringLiteral("Label"), QStringLiteral("Label"), true, 50);
    ListField = AddField(TFieldType::Memo, QStringLiteral("List"), QStringLiteral("List"), true);
}

void TPickListSet::Load(bool force) {
    if (force || !DataSet().Active())
        Open(QStringLiteral("select * from options order by [Key]"));
}

int TPickListSet::Count() {
    Load();
    return DataSet().RecordCount();
}

void TPickListSet::SetCount(int n) {
    Load();
    TDataSet& ds = DataSet();
    while (ds.RecordCount() < n) {
        ds.Last();
        const int key = ds.IsEmpty() ? 1 : KeyField->AsInteger() + 1;
        ds.AppendRecord({key, QString(), QString()});
    }
}

void TPickListSet::MoveTo(int index) {
    Load();
    if (index < 0 || index >= DataSet().RecordCount())
        throw EAppError(
            QStringLiteral("选项列表 %1 不存在(共有 %2 个列表)").arg(index).arg(DataSet().RecordCount()));
    DataSet().SetRecNo(index + 1);
}

QString TPickListSet::GetList(int index) {
    MoveTo(index);
    return ListField->AsString();
}

QString TPickListSet::Label(int index) {
    MoveTo(index);
    return LabelField->AsString();
}

void TPickListSet::SetList(int index, const QString& text, bool saveNow) {
    MoveTo(index);
    if (saveNow) {
        const int key = KeyField->AsInteger();
        TTransaction transaction;
        WriteList(key, LabelField->AsString(), text);
        transaction.AfterCommit(this, [=, this] { RememberList(key, text); });
        transaction.Commit();
        return;
    }
    DataSet().Edit();
    ListField->SetValue(text);
    DataSet().Post();
}

void TPickListSet::RememberList(int key, const QString& text) {
    if (!DataSet().Active() || !DataSet().Locate(KeyField->FieldName(), key))
        return;
    DataSet().Edit();
    ListField->SetValue(text);
    DataSet().Post();
}

QString TPickListSet::GetListByLabel(const QString& label) {
    Load();
    return DataSet().Locate(LabelField->FieldName(), label) ? ListField->AsString() : QString();
}

void TPickListSet::SetListByLabel(const QString& label, const QString& text) {
    Load();
    if (DataSet().Locate(LabelField->FieldName(), label)) {
        DataSet().Edit();
        ListField->SetValue(text);
        DataSet().Post();
        return;
    }
    // Lists added by SetCount are not written yet; their keys are taken as well.
    int key = 1;
    if (!DataSet().IsEmpty()) {
        DataSet().Last();
        key = KeyField->AsInteger() + 1;
    }
    TTransaction transaction;
    key = std::max(key, Db().NewKey(QStringLiteral("options"), QStringLiteral("[Key]")));
    Db().Execute(QStringLiteral("insert into options([Key], [Label], List) values (:Key, :Label, :List)"),
                 {MakeParam(QStringLiteral("Key"), key), MakeParam(QStringLiteral("Label"), label),
                  MakeParam(QStringLiteral("List"), text)});
    transaction.AfterCommit(this, [=, this] {
        if (DataSet().Active())
            DataSet().AppendRecord({key, label, text});
    });
    transaction.Commit();
}

void TPickListSet::WriteList(int key, const QString& label, const QString& text) {
    const TDBParameters params{MakeParam(QStringLiteral("Label"), label),
                               MakeParam(QStringLiteral("List"), text),
                               MakeParam(QStringLiteral("Key"), key)};
    if (Db().ExecSQL(QStringLiteral("update options set [Label]=:Label, [List]=:List where [Key]=:Key"),
                     params) != 1)
        Db().ExecSQL(QStringLiteral("insert into options([Key], [Label], List) values (:Key, :Label, :List)"),
                     params);
}

// Writes what memory holds, row by row, without moving the cursor.
void TPickListSet::SaveAll() {
    Load();
    const TDataSet& ds = DataSet();
    TTransaction transaction;
    for (int row = 0; row < ds.RecordCount(); ++row)
        WriteList(VarToInt(ds.ValueAt(row, KeyField->Index())),
                  VarToText(ds.ValueAt(row, LabelField->Index())),
                  VarToText(ds.ValueAt(row, ListField->Index())));
    transaction.Commit();
}

void TPickListSet::Reset() { DataSet().Close(); }

#include "config/PickListSet.h"
#include "data/Database.h"
#include "data/Errors.h"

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
        Db().BeginTrans();
        try {
            DataSet().Edit();
            ListField->SetValue(text);
            WriteCurrent();
            Db().CommitTrans();
        } catch (...) {
            Db().RollbackTrans();
            DataSet().Cancel();
            throw;
        }
        DataSet().Post();
        return;
    }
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
    Db().BeginTrans();
    try {
        key = std::max(key, Db().NewKey(QStringLiteral("options"), QStringLiteral("[Key]")));
        Db().Execute(QStringLiteral("insert into options([Key], [Label], List) values (:Key, :Label, :List)"),
                     {MakeParam(QStringLiteral("Key"), key), MakeParam(QStringLiteral("Label"), label),
                      MakeParam(QStringLiteral("List"), text)});
        Db().CommitTrans();
    } catch (...) {
        Db().RollbackTrans();
        throw;
    }
    DataSet().AppendRecord({key, label, text});
}

// Writes the current row, as it stands in memory or in the edit buffer.
void TPickListSet::WriteCurrent() {
    const TDBParameters params{MakeParam(QStringLiteral("Label"), LabelField->AsString()),
                               MakeParam(QStringLiteral("List"), ListField->AsString()),
                               MakeParam(QStringLiteral("Key"), KeyField->AsInteger())};
    if (Db().ExecSQL(QStringLiteral("update options set [Label]=:Label, [List]=:List where [Key]=:Key"),
                     params) != 1)
        Db().ExecSQL(QStringLiteral("insert into options([Key], [Label], List) values (:Key, :Label, :List)"),
                     params);
}

void TPickListSet::SaveAll() {
    Load();
    TDataSet& ds = DataSet();
    const auto bookmark = ds.Bookmark();
    Db().BeginTrans();
    try {
        for (ds.First(); !ds.Eof(); ds.Next())
            WriteCurrent();
        Db().CommitTrans();
    } catch (...) {
        Db().RollbackTrans();
        ds.GotoBookmark(bookmark);
        throw;
    }
    ds.GotoBookmark(bookmark);
}

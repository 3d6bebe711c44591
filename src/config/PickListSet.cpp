/*
 * Keeps the options rows in a record set ordered by [Key] and, in FStored, each list's text by key
 * as last read or written. Reads load lazily through Load, and position-based access moves the
 * cursor with MoveTo. A change either goes into the record set, where SaveAll finds it by
 * comparing each row with FStored, or is written at once in its own transaction. New rows take
 * their key from the database's NewKey and join memory only in AfterCommit handlers, so a failed
 * transaction leaves memory as it was read.
 */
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
    // An open data set counts as loaded, so only force rereads; Reset closes it to make the next
    // access read again.
    if (!force && DataSet().Active())
        return;
    Open(QStringLiteral("select * from options order by [Key]"));
    FStored.clear();
    const TDataSet& ds = DataSet();
    // FStored is rebuilt from the fresh rows, so every list counts as unchanged until it is
    // edited.
    for (int row = 0; row < ds.RecordCount(); ++row)
        FStored.insert(VarToInt(ds.ValueAt(row, KeyField->Index())),
                       VarToText(ds.ValueAt(row, ListField->Index())));
}

int TPickListSet::Count() {
    Load();
    return DataSet().RecordCount();
}

// A key taken from memory may have gone to another workstation's list since the lists were read:
// the new lists draw theirs under the key lock.
void TPickListSet::SetCount(int n) {
    Load();
    QList<int> keys;
    TTransaction transaction;
    // One row for each missing position: with 17 rows and n at 29, twelve rows with empty label
    // and text are inserted.
    for (int count = DataSet().RecordCount(); count < n; ++count)
        keys << InsertList(QString(), QString());
    // The data set and FStored learn of the new rows only after commit.
    transaction.AfterCommit(this, [this, keys] {
        for (int key : keys)
            AppendList(key, QString(), QString());
    });
    transaction.Commit();
}

int TPickListSet::InsertList(const QString& label, const QString& text) {
    const int key = Db().NewKey(QStringLiteral("options"), QStringLiteral("[Key]"));
    Db().Execute(QStringLiteral("insert into options([Key], [Label], List) values (:Key, :Label, :List)"),
                 {MakeParam(QStringLiteral("Key"), key), MakeParam(QStringLiteral("Label"), label),
                  MakeParam(QStringLiteral("List"), text)});
    return key;
}

void TPickListSet::AppendList(int key, const QString& label, const QString& text) {
    // With the data set closed only FStored records the row; the next Load reads it from the
    // table.
    FStored.insert(key, text);
    if (DataSet().Active())
        DataSet().AppendRecord({key, label, text});
}

void TPickListSet::MoveTo(int index) {
    Load();
    // Positions start at 0 while SetRecNo starts at 1, so position 0 is record 1.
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
    // The immediate path updates memory through RememberList only after its commit; the other path
    // edits only the record set, and SaveAll later sees the difference from FStored.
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
    FStored.insert(key, text);
    // Without an open data set, or without a row with the key, only FStored changes.
    if (!DataSet().Active() || !DataSet().Locate(KeyField->FieldName(), key))
        return;
    DataSet().Edit();
    ListField->SetValue(text);
    DataSet().Post();
}

QString TPickListSet::GetListByLabel(const QString& label) {
    Load();
    // Locate moves the cursor on a match, so ListField then reads that row.
    return DataSet().Locate(LabelField->FieldName(), label) ? ListField->AsString() : QString();
}

void TPickListSet::SetListByLabel(const QString& label, const QString& text) {
    Load();
    // A known label changes only the record set; the row is written when SaveAll runs.
    if (DataSet().Locate(LabelField->FieldName(), label)) {
        DataSet().Edit();
        ListField->SetValue(text);
        DataSet().Post();
        return;
    }
    TTransaction transaction;
    const int key = InsertList(label, text);
    transaction.AfterCommit(this, [=, this] { AppendList(key, label, text); });
    transaction.Commit();
}

// The label is part of the match: a key that was deleted and drawn again belongs to another list.
void TPickListSet::WriteList(int key, const QString& label, const QString& text) {
    // The update must hit exactly one row; coalesce lets a null label match an empty one, and the
    // throw happens before the caller's Commit is reached.
    if (Db().ExecSQL(QStringLiteral(
                         "update options set [List]=:List where [Key]=:Key and coalesce([Label], '')=:Label"),
                     {MakeParam(QStringLiteral("List"), text), MakeParam(QStringLiteral("Key"), key),
                      MakeParam(QStringLiteral("Label"), label)}) != 1)
        throw EAppError(
            QStringLiteral("选项列表\"%1\"没有保存: 它已经不存在(可能已被其他工作站删除).").arg(label));
}

// Writes the lists changed in memory, row by row, without moving the cursor: a list left as it was
// read keeps whatever another workstation wrote into it since.
void TPickListSet::SaveAll() {
    Load();
    const TDataSet& ds = DataSet();
    QHash<int, QString> written;
    TTransaction transaction;
    for (int row = 0; row < ds.RecordCount(); ++row) {
        const int key = VarToInt(ds.ValueAt(row, KeyField->Index()));
        const QString text = VarToText(ds.ValueAt(row, ListField->Index()));
        // A key missing from FStored is always written; a matching text is skipped.
        if (FStored.contains(key) && FStored.value(key) == text)
            continue;
        WriteList(key, VarToText(ds.ValueAt(row, LabelField->Index())), text);
        written.insert(key, text);
    }
    // FStored takes the written texts only after commit, so after a failure they still count as
    // changed.
    transaction.AfterCommit(this, [this, written] { FStored.insert(written); });
    transaction.Commit();
}

// Closing the data set makes the next access reload through Load.
void TPickListSet::Reset() { DataSet().Close(); }

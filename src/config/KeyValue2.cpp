/*
 * Reads and writes numbered options through an in-memory copy of the keyvalue table. Every get and
 * set first calls LocateKey, which opens the table on first use and makes sure the option's row
 * exists. Writes go to the database in a transaction and reach the copy only after commit, through
 * Remember. Reset closes the copy so the next access reads the table again.
 */
#include "config/KeyValue2.h"
#include "data/DataSet.h"
#include "data/Database.h"
#include "data/Errors.h"
#include "data/Transaction.h"

namespace {

const QString kSelect = QStringLiteral("select * from keyvalue");

} // namespace

TKeyValue2::TKeyValue2(QObject* parent) : TRecordSet(parent) {
    KeyIdField = AddField(TFieldType::Integer, QStringLiteral("KeyId"), QStringLiteral("KeyId"), true);
    VintField = AddField(TFieldType::Integer, QStringLiteral("Vint"), QStringLiteral("Vint"), true);
    VstrField = AddField(TFieldType::Memo, QStringLiteral("Vstr"), QStringLiteral("Vstr"), true);
    VfloatField = AddField(TFieldType::Float, QStringLiteral("Vfloat"), QStringLiteral("Vfloat"), true);
    VboolField = AddField(TFieldType::Boolean, QStringLiteral("Vbool"), QStringLiteral("Vbool"), true);
}

void TKeyValue2::LocateKey(int key) {
    if (!DataSet().Active())
        Open(kSelect);
    // The Get methods read their field from the row the cursor is left on.
    if (DataSet().Locate(KeyIdField->FieldName(), key))
        return;
    try {
        Db().Execute(QStringLiteral("insert into keyvalue(KeyId) values (:KeyId)"),
                     {MakeParam(QStringLiteral("KeyId"), key)});
    } catch (const EDatabaseError&) {
        // Another workstation may have created the row since it was read; the reread tells.
        if (Db().InTransaction())
            throw;
    }
    // The whole table is read again so the new row, whoever inserted it, can be located.
    Open(kSelect);
    if (!DataSet().Locate(KeyIdField->FieldName(), key))
        throw EAppError(QStringLiteral("选项 %1 没有找到").arg(key));
}

int TKeyValue2::GetInt(int key) {
    LocateKey(key);
    return VintField->AsInteger();
}

bool TKeyValue2::GetBool(int key) {
    LocateKey(key);
    return VboolField->AsBoolean();
}

QString TKeyValue2::GetStr(int key) {
    LocateKey(key);
    return VstrField->AsString();
}

bool TKeyValue2::SetInt(int key, int value) {
    // Every setter writes all four columns; for example, SetInt(120, 7) stores Vstr "", Vint 7,
    // Vfloat 0 and Vbool true.
    return Write(key, QString(), value, 0, true);
}

bool TKeyValue2::SetBool(int key, bool value) {
    return Write(key, QString(), 0, 0, value);
}

bool TKeyValue2::SetStr(int key, const QString& value) {
    return Write(key, value, 0, 0, true);
}

bool TKeyValue2::Write(int key, const QString& vstr, int vint, double vfloat, bool vbool) {
    // This makes sure the row exists before the update and leaves the table open for Remember.
    LocateKey(key);
    const TDBParameters params{
        MakeParam(QStringLiteral("Vstr"), vstr), MakeParam(QStringLiteral("Vint"), vint),
        MakeParam(QStringLiteral("Vfloat"), vfloat), MakeParam(QStringLiteral("Vbool"), vbool),
        MakeParam(QStringLiteral("KeyId"), key)};
    TTransaction transaction;
    int changed = Db().ExecSQL(
        QStringLiteral(
            "update keyvalue set Vstr=:Vstr, Vint=:Vint, Vfloat=:Vfloat, Vbool=:Vbool where KeyId=:KeyId"),
        params);
    // Another workstation may have cleared the table since it was read.
    if (changed != 1)
        changed = Db().ExecSQL(QStringLiteral("insert into keyvalue(Vstr, Vint, Vfloat, Vbool, KeyId)"
                                              "values(:Vstr, :Vint, :Vfloat, :Vbool, :KeyId)"),
                               params);
    // When neither statement changed exactly one row, nothing is remembered and the caller gets
    // false.
    if (changed != 1)
        return false;
    // The in-memory row changes only after the commit, so a rolled-back write never shows in
    // reads.
    transaction.AfterCommit(this, [=, this] { Remember(key, vstr, vint, vfloat, vbool); });
    transaction.Commit();
    return true;
}

// The value as written, once it is committed; a reset store reads the table afresh instead.
void TKeyValue2::Remember(int key, const QString& vstr, int vint, double vfloat, bool vbool) {
    // There is nothing to update when the store was reset or the row is absent; the next access
    // reads the table anyway.
    if (!DataSet().Active() || !DataSet().Locate(KeyIdField->FieldName(), key))
        return;
    DataSet().Edit();
    VstrField->SetValue(vstr);
    VintField->SetValue(vint);
    VfloatField->SetValue(vfloat);
    VboolField->SetValue(vbool);
    DataSet().Post();
}

void TKeyValue2::Reset() { DataSet().Close(); }

/*
 * Reads and writes an employee's picture album in the empimages table. OpenFor fills the query set
 * with his rows in Id order, and LoadImages copies each row into an REmpimg, decoding its picture
 * through CurrentPicture. The static writes all go through Params, which settles the extension,
 * re-encodes the picture to match it and checks text widths before any statement runs. Only
 * InsertImage draws a new key, and it does so inside a transaction. Each write copies its result
 * into the caller's record only after its statement touched exactly one row.
 */
#include "personnel/EmpimgSet.h"
#include "data/DataSet.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "data/Errors.h"
#include "data/Transaction.h"
#include "personnel/TextWidths.h"

TEmpimgSet::TEmpimgSet(QObject* parent) : TQuerySet(parent) {
    IdFld = AddField(TFieldType::Integer, QStringLiteral("Id"), QString(), true);
    EmpIdFld = AddField(TFieldType::Integer, QStringLiteral("EmpId"), QString(), true);
    ExtFld = AddField(TFieldType::Text, QStringLiteral("Ext"), QString(), true, 10);
    SubjectFld = AddField(TFieldType::Text, QStringLiteral("Subject"), QString(), true, 30);
    PhotoFld = AddField(TFieldType::Binary, QStringLiteral("Photo"), QString(), true);
}

int TEmpimgSet::OpenFor(int empId) {
    return Open(QStringLiteral("select * from empimages where EmpId=:EmpId order by Id"),
                {MakeParam(QStringLiteral("EmpId"), empId)});
}

// The stored Ext chooses how the bytes are read, so a row's extension and bytes must agree; Params
// keeps them in step on every write.
TPicture TEmpimgSet::CurrentPicture() const { return TPicture::FromBytes(PhotoFld->AsBytes(), ExtFld->AsString()); }

// Uses a set of its own, so no caller's set moves. It yields one element per row in Id order, and
// an empty list when he has no pictures.
REmpimgs TEmpimgSet::LoadImages(int empId) {
    TEmpimgSet set;
    set.OpenFor(empId);
    REmpimgs images;
    for (set.DataSet().First(); !set.DataSet().Eof(); set.DataSet().Next()) {
        REmpimg image;
        image.Id = set.IdFld->AsInteger();
        image.EmpId = set.EmpIdFld->AsInteger();
        image.Ext = set.ExtFld->AsString();
        image.Subject = set.SubjectFld->AsString();
        image.Picture = set.CurrentPicture();
        images << image;
    }
    return images;
}

// Works on the caller's copy. The record's extension wins and the picture's own is used only when
// the record names none. After normalising, As re-encodes the picture, so a record naming ".JPG"
// stores ".jpg" with bytes in that format.
TDBParameters TEmpimgSet::Params(REmpimg& record, TxDBParameters& blob) {
    if (record.Picture.IsEmpty())
        throw EAppError(QStringLiteral("没有图片, 不能保存."));
    record.Ext = TPicture::NormalExt(record.Ext.isEmpty() ? record.Picture.Ext() : record.Ext);
    record.Picture = record.Picture.As(record.Ext);
    // The photo travels in the separate blob list, and the text checks below never see it.
    blob = {MakeBlobParam(QStringLiteral("Photo"), record.Picture.Bytes())};
    const TDBParameters params{MakeParam(QStringLiteral("EmpId"), record.EmpId),
                               MakeParam(QStringLiteral("Subject"), record.Subject),
                               MakeParam(QStringLiteral("Ext"), record.Ext)};
    // Runs before any transaction or key exists, so a text that is too long throws with nothing
    // written.
    TTextWidths::Check(QStringLiteral("empimages"), params);
    return params;
}

// Copies first, so a false answer or an exception leaves the caller's record exactly as it was.
bool TEmpimgSet::InsertImage(REmpimg& record) {
    REmpimg written = record;
    TxDBParameters blob;
    TDBParameters params = Params(written, blob);
    TTransaction transaction;
    // The key is drawn inside the transaction and is lost with it when the insert does not commit.
    written.Id = Db().NewKey(QStringLiteral("empimages"));
    params << MakeParam(QStringLiteral("Id"), written.Id);
    if (Db().ExecSQL(QStringLiteral("insert into empimages(EmpId, Subject, Ext, Photo, Id)values(:EmpId, :Subject, "
                                    ":Ext, :Photo, :Id)"),
                     params, blob) != 1)
        return false;
    transaction.Commit();
    // The caller sees the new Id and the normalised extension only once they are committed.
    record = written;
    return true;
}

// Updates by the record's Id. A row count other than 1, for example an Id of 0 or a row already
// deleted, answers false and leaves the record untouched.
bool TEmpimgSet::UpdateImage(REmpimg& record) {
    REmpimg written = record;
    TxDBParameters blob;
    TDBParameters params = Params(written, blob);
    params << MakeParam(QStringLiteral("Id"), written.Id);
    if (Db().ExecSQL(QStringLiteral("update empimages set EmpId=:EmpId, Subject=:Subject, Ext=:Ext, Photo=:Photo "
                                    "where Id=:Id"),
                     params, blob) != 1)
        return false;
    record = written;
    return true;
}

// True only when exactly one row went; an unknown Id answers false.
bool TEmpimgSet::DeleteImage(const REmpimg& record) {
    return Db().ExecSQL(QStringLiteral("delete from empimages where Id=:Id"),
                        {MakeParam(QStringLiteral("Id"), record.Id)}) == 1;
}

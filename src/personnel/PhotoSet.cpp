/*
 * Reads and writes an employee's single photo row. OpenFor opens that row as a data set through
 * the three declared fields. LoadPhoto and StorePhoto do not use the set; they run their own
 * statements on Db(). StorePhoto converts the picture to JPEG before anything is written. Inside a
 * transaction, holding the employee lock, it then updates the row if one exists or inserts one if
 * not. Because of that, LoadPhoto can decode what it finds as JPEG.
 */
#include "personnel/PhotoSet.h"
#include "data/DataSet.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "data/Transaction.h"
#include "personnel/EmployeeLock.h"

namespace {
// The one format both written and read back, so the two sides always agree.
const QString kPhotoExt = QStringLiteral(".jpg");
}

TPhotoSet::TPhotoSet(QObject* parent) : TQuerySet(parent) {
    EmpIdFld = AddField(TFieldType::Integer, QStringLiteral("EmpId"), QString(), false);
    ExtFld = AddField(TFieldType::Text, QStringLiteral("Ext"), QString(), true, 10);
    PhotoFld = AddField(TFieldType::Binary, QStringLiteral("Photo"), QString(), true);
}

int TPhotoSet::OpenFor(int empId) {
    return Open(QStringLiteral("select * from photo where EmpId=:EmpId"), {MakeParam(QStringLiteral("EmpId"), empId)});
}

TPicture TPhotoSet::LoadPhoto(int empId) {
    const TSqlRows rows = Db().Select(QStringLiteral("select Ext, Photo from photo where EmpId=:EmpId"),
                                      {MakeParam(QStringLiteral("EmpId"), empId)});
    // Any row count other than one gives the empty picture.
    if (rows.Count() != 1)
        return {};
    // Column 1 is Photo, decoded as JPEG because StorePhoto writes nothing else.
    return TPicture::FromBytes(rows.Value(0, 1).toByteArray(), kPhotoExt);
}

bool TPhotoSet::StorePhoto(int empId, const TPicture& picture) {
    const TDBParameters employee{MakeParam(QStringLiteral("EmpId"), empId)};
    if (picture.IsEmpty()) {
        Db().ExecSQL(QStringLiteral("delete from photo where EmpId=:EmpId"), employee);
        return true;
    }
    // Converted before the transaction starts, so a picture over MaxBytes throws EAppError before
    // the database is touched.
    const TPicture jpeg = picture.As(kPhotoExt);
    TDBParameters params = employee;
    params << MakeParam(QStringLiteral("Ext"), kPhotoExt);
    const TxDBParameters blob{MakeBlobParam(QStringLiteral("Photo"), jpeg.Bytes())};
    TTransaction transaction;
    // The lock is taken inside the transaction; if it fails, nothing is written.
    if (!TEmployeeLock::Hold(Db(), empId))
        return false;
    // Whether a row already exists decides between update and insert.
    const bool stored = !Db().Select(QStringLiteral("select EmpId from photo where EmpId=:EmpId"), employee).IsEmpty();
    const QString sql = stored ? QStringLiteral("update photo set Ext=:Ext, Photo=:Photo where EmpId=:EmpId")
                               : QStringLiteral("insert into photo(EmpId, Ext, Photo) values (:EmpId, :Ext, :Photo)");
    // Any affected-row count other than one returns without Commit.
    if (Db().ExecSQL(sql, params, blob) != 1)
        return false;
    transaction.Commit();
    return true;
}

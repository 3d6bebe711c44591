/*
 * Holds the list of operators other than sa and writes additions, updates and deletions straight
 * to the operator table, keeping the list rows in step. AddOperator checks lengths and the login
 * name before inserting. UpdateOperator builds one UPDATE from only the changed columns and locks
 * the stored row in a transaction. It merges the rights through TRightCatalog and refreshes the
 * list row with what is stored only after the commit. DeleteOperator removes the table row and its
 * list entry, and every refusal reaches the caller as an EAppError.
 */
#include "operators/OperatorSet.h"
#include "data/DataSet.h"
#include "data/Database.h"
#include "data/DbErrorKind.h"
#include "data/DbValue.h"
#include "data/Errors.h"
#include "data/Transaction.h"
#include "operators/Operator.h"
#include "operators/RightCatalog.h"

namespace {

QString TakenMessage(const QString& loginId) {
    return QStringLiteral("登陆名 %1 已经存在,请换一个登陆名.").arg(loginId);
}

[[noreturn]] void ThrowGone(const QString& loginId) {
    throw EAppError(QStringLiteral("操作员 %1 没有保存: 它已经不存在(可能已被其他工作站删除).").arg(loginId));
}

} // namespace

TOperatorSet::TOperatorSet(QObject* parent) : TRecordSet(parent) {
    // Fields are added in the column order that the values given to AppendRecord in AddOperator
    // follow.
    UserIdField = AddField(TFieldType::Text, QStringLiteral("LoginId"), QStringLiteral("登陆名"), true, 20);
    PasswdField = AddField(TFieldType::Text, QStringLiteral("Password"), QStringLiteral("密码"), false, 255);
    NameField = AddField(TFieldType::Text, QStringLiteral("Name"), QStringLiteral("姓名"), true, 30);
    ContactField =
        AddField(TFieldType::Text, QStringLiteral("Contact"), QStringLiteral("联系方式"), true, 50);
    NoteField = AddField(TFieldType::Text, QStringLiteral("Note"), QStringLiteral("备注"), true, 100);
    RightsField = AddField(TFieldType::Memo, QStringLiteral("Rights"), QStringLiteral("权限"), true);
    // sa is left out of the query, so no list row ever holds it.
    Open(QStringLiteral("select * from [operator] where LoginId<>'sa'"));
}

void TOperatorSet::RefuseSa(const QString& loginId) {
    // The match is exact, so only the lowercase name sa is refused.
    if (loginId == u"sa")
        throw EAppError(QStringLiteral("sa 是系统内置的管理员,不能在这里修改或删除."));
}

// SQLite would store a longer text than the column allows; the list, like PostgreSQL, refuses it.
void TOperatorSet::CheckLengths(const QString& loginId, const QString& note, const QString& contact,
                                const QString& name) const {
    // Only LoginId, Name, Contact and Note are checked, not the password or the rights. If
    // NameField->Size() is 30, a 31-character name is refused with the field's label and that
    // size.
    if (loginId.isEmpty())
        throw EAppError(QStringLiteral("必须填写登陆名."));
    const QList<QPair<TField*, QString>> values{
        {UserIdField, loginId}, {NameField, name}, {ContactField, contact}, {NoteField, note}};
    for (const auto& [field, value] : values)
        if (value.size() > field->Size())
            throw EAppError(
                QStringLiteral("%1不能超过%2个字符.").arg(field->DisplayLabel()).arg(field->Size()));
}

void TOperatorSet::AddOperator(const QString& loginId, const QString& password, const QString& rights,
                               const QString& note, const QString& contact, const QString& name) {
    CheckLengths(loginId, note, contact, name);
    // The count gives a clear message before the insert, and a name taken after it is caught by
    // the unique-violation handler below.
    const int taken =
        VarToInt(Db().SelectValue(QStringLiteral("select count(*) from [operator] where LoginId=:LoginId"),
                                  {MakeParam(QStringLiteral("LoginId"), loginId)}));
    if (taken > 0)
        throw EAppError(TakenMessage(loginId));
    // The list row gets the same stored form of the password that goes into the table.
    const QString stored = TOperator::StoredPassword(password);
    int inserted = 0;
    try {
        // A new operator starts with empty advanced rights in XRights.
        inserted = Db().ExecSQL(
            QStringLiteral("insert into [operator](LoginId,[Password],Name,Contact,[Note],Rights,XRights)"
                           "values(:LoginId,:Password,:Name,:Contact,:Note,:Rights,:XRights)"),
            {MakeParam(QStringLiteral("LoginId"), loginId), MakeParam(QStringLiteral("Password"), stored),
             MakeParam(QStringLiteral("Name"), name), MakeParam(QStringLiteral("Contact"), contact),
             MakeParam(QStringLiteral("Note"), note), MakeParam(QStringLiteral("Rights"), rights),
             MakeParam(QStringLiteral("XRights"), QString())});
    } catch (const EDatabaseError& e) {
        // Another workstation took the name after the check above.
        if (TDbErrorKind::IsUniqueViolation(e))
            throw EAppError(TakenMessage(loginId));
        // Any other database error goes to the caller unchanged.
        throw;
    }
    if (inserted != 1)
        throw EAppError(QStringLiteral("操作员 %1 没有保存.").arg(loginId));
    // The list row is added only after the insert succeeded, with values in field order.
    DataSet().AppendRecord({loginId, stored, name, contact, note, rights});
}

// The row of this list is what the window showed; the stored row is read under a lock, so the
// rights merged into it cannot change before this write commits.
void TOperatorSet::UpdateOperator(const QString& loginId, const QString& password, const QString& rights,
                                  const QString& note, const QString& contact, const QString& name,
                                  bool keepPassword) {
    RefuseSa(loginId);
    CheckLengths(loginId, note, contact, name);
    // Locate makes the operator's row current, and both RightsField here and AddChangedTexts below
    // read that row, so it must come first. When the list does not hold the operator, the rights
    // count as not read.
    const bool listed = DataSet().Locate(UserIdField->FieldName(), loginId);
    const std::optional<QString> loadedRights =
        listed ? std::optional<QString>(RightsField->AsString()) : std::nullopt;
    const TDBParameters key{MakeParam(QStringLiteral("LoginId"), loginId)};
    QStringList sets;
    TDBParameters params = key;
    AddChangedTexts(listed, {{NameField, name}, {ContactField, contact}, {NoteField, note}}, sets, params);
    // The password is written unless keepPassword is set and the box is empty. Without
    // keepPassword, an empty password is stored as given.
    if (!(keepPassword && password.isEmpty())) {
        sets << QStringLiteral("[Password]=:Password");
        params << MakeParam(QStringLiteral("Password"), TOperator::StoredPassword(password));
    }

    // The locking select, the update and the read-back all run inside this transaction.
    TTransaction transaction;
    const TSqlRows stored =
        Db().Select(QStringLiteral("select Rights from [operator] where LoginId=:LoginId") +
                        Db().Dialect().RowLockClause(),
                    key);
    // Throwing before Commit means nothing from this call is committed and the list row is left
    // untouched.
    if (stored.IsEmpty())
        ThrowGone(loginId);
    // The rights are left out of the update when RightsToWrite returns nothing.
    if (const auto written = RightsToWrite(loadedRights, VarToText(stored.Scalar()), rights)) {
        sets << QStringLiteral("Rights=:Rights");
        params << MakeParam(QStringLiteral("Rights"), *written);
    }
    // When nothing changed, no update runs, although the locked select has already confirmed that
    // the operator exists.
    if (!sets.isEmpty() &&
        Db().ExecSQL(QStringLiteral("update [operator] set %1 where LoginId=:LoginId").arg(sets.join(u',')),
                     params) != 1)
        ThrowGone(loginId);
    // Reads back what is stored, including any other administrator's changes to columns this call
    // left alone.
    const TSqlRows now = Db().Select(
        QStringLiteral(
            "select Name, Contact, [Note], Rights, [Password] from [operator] where LoginId=:LoginId"),
        key);
    // The list row changes only after the commit succeeds. An empty row from value(0) is skipped
    // by the size check in ShowStored.
    transaction.AfterCommit(this, [this, loginId, row = now.Rows.value(0)] { ShowStored(loginId, row); });
    transaction.Commit();
}

// A text column is written only when the window changed it, or when the list does not hold the
// operator and so cannot tell.
void TOperatorSet::AddChangedTexts(bool listed, const QList<QPair<TField*, QString>>& texts,
                                   QStringList& sets, TDBParameters& params) const {
    for (const auto& [field, value] : texts)
        if (!listed || field->AsString() != value) {
            // Each column name goes in brackets and the parameter takes the same name, so Note
            // gives [Note]=:Note.
            sets << QStringLiteral("[%1]=:%1").arg(field->FieldName());
            params << MakeParam(field->FieldName(), value);
        }
}

std::optional<QString> TOperatorSet::RightsToWrite(const std::optional<QString>& loaded,
                                                   const QString& stored, const QString& edited) {
    // Without the rights the window read there is nothing to compare against, so the edited text
    // is written whole.
    if (!loaded)
        return edited;
    if (TRightCatalog::SameRights(*loaded, edited))
        return std::nullopt;
    // The window's own change from loaded to edited is applied on top of the locked, stored text.
    return TRightCatalog::MergedRightsText(stored, *loaded, edited);
}

void TOperatorSet::ShowStored(const QString& loginId, const QVariantList& row) {
    // The row is located again because the current row may have moved since UpdateOperator located
    // it. Fewer than five values, or no such row, leaves the list as it was.
    if (row.size() < 5 || !DataSet().Locate(UserIdField->FieldName(), loginId))
        return;
    DataSet().Edit();
    NameField->SetValue(row[0]);
    ContactField->SetValue(row[1]);
    NoteField->SetValue(row[2]);
    RightsField->SetValue(row[3]);
    PasswdField->SetValue(row[4]);
    DataSet().Post();
}

bool TOperatorSet::DeleteOperator(const QString& loginId) {
    RefuseSa(loginId);
    const int deleted = Db().ExecSQL(QStringLiteral("delete from [operator] where LoginId=:LoginId"),
                                     {MakeParam(QStringLiteral("LoginId"), loginId)});
    // The list row is removed whether or not the database still held the operator, and the return
    // value tells which case it was.
    if (DataSet().Locate(UserIdField->FieldName(), loginId))
        DataSet().Delete();
    return deleted == 1;
}

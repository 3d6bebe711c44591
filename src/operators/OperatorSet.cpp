#include "operators/OperatorSet.h"
#include "data/DataSet.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "data/Errors.h"
#include "operators/Operator.h"

TOperatorSet::TOperatorSet(QObject* parent) : TRecordSet(parent) {
    UserIdField = AddField(TFieldType::Text, QStringLiteral("LoginId"), QStringLiteral("登陆名"), true, 20);
    PasswdField = AddField(TFieldType::Text, QStringLiteral("Password"), QStringLiteral("密码"), false, 255);
    NameField = AddField(TFieldType::Text, QStringLiteral("Name"), QStringLiteral("姓名"), true, 30);
    ContactField =
        AddField(TFieldType::Text, QStringLiteral("Contact"), QStringLiteral("联系方式"), true, 50);
    NoteField = AddField(TFieldType::Text, QStringLiteral("Note"), QStringLiteral("备注"), true, 100);
    RightsField = AddField(TFieldType::Memo, QStringLiteral("Rights"), QStringLiteral("权限"), true);
    Open(QStringLiteral("select * from [operator] where LoginId<>'sa'"));
}

void TOperatorSet::RefuseSa(const QString& loginId) {
    if (loginId == u"sa")
        throw EAppError(QStringLiteral("sa 是系统内置的管理员,不能在这里修改或删除."));
}

// SQLite would store a longer text than the column allows; the list, like PostgreSQL, refuses it.
void TOperatorSet::CheckLengths(const QString& loginId, const QString& note, const QString& contact,
                                const QString& name) const {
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
    const int taken =
        VarToInt(Db().SelectValue(QStringLiteral("select count(*) from [operator] where LoginId=:LoginId"),
                                  {MakeParam(QStringLiteral("LoginId"), loginId)}));
    if (taken > 0)
        throw EAppError(QStringLiteral("登陆名 %1 已经存在,请换一个登陆名.").arg(loginId));
    const QString stored = TOperator::StoredPassword(password);
    const int inserted = Db().ExecSQL(
        QStringLiteral("insert into [operator](LoginId,[Password],Name,Contact,[Note],Rights,XRights)"
                       "values(:LoginId,:Password,:Name,:Contact,:Note,:Rights,:XRights)"),
        {MakeParam(QStringLiteral("LoginId"), loginId), MakeParam(QStringLiteral("Password"), stored),
         MakeParam(QStringLiteral("Name"), name), MakeParam(QStringLiteral("Contact"), contact),
         MakeParam(QStringLiteral("Note"), note), MakeParam(QStringLiteral("Rights"), rights),
         MakeParam(QStringLiteral("XRights"), QString())});
    if (inserted != 1)
        throw EAppError(QStringLiteral("操作员 %1 没有保存.").arg(loginId));
    DataSet().AppendRecord({loginId, stored, name, contact, note, rights});
}

void TOperatorSet::UpdateOperator(const QString& loginId, const QString& password, const QString& rights,
                                  const QString& note, const QString& contact, const QString& name,
                                  bool keepPassword) {
    RefuseSa(loginId);
    CheckLengths(loginId, note, contact, name);
    TDBParameters params{MakeParam(QStringLiteral("Name"), name),
                         MakeParam(QStringLiteral("Contact"), contact),
                         MakeParam(QStringLiteral("Note"), note), MakeParam(QStringLiteral("Rights"), rights),
                         MakeParam(QStringLiteral("LoginId"), loginId)};
    const bool newPassword = !(keepPassword && password.isEmpty());
    QString stored;
    QString sql =
        QStringLiteral("update [operator] set Name=:Name, Contact=:Contact, [Note]=:Note, Rights=:Rights");
    if (newPassword) {
        stored = TOperator::StoredPassword(password);
        sql += QStringLiteral(", [Password]=:Password");
        params << MakeParam(QStringLiteral("Password"), stored);
    }
    sql += QStringLiteral(" where LoginId=:LoginId");
    if (Db().ExecSQL(sql, params) != 1)
        throw EAppError(
            QStringLiteral("操作员 %1 没有保存: 它已经不存在(可能已被其他工作站删除).").arg(loginId));

    if (!DataSet().Locate(UserIdField->FieldName(), loginId))
        return;
    DataSet().Edit();
    NameField->SetValue(name);
    ContactField->SetValue(contact);
    NoteField->SetValue(note);
    RightsField->SetValue(rights);
    if (newPassword)
        PasswdField->SetValue(stored);
    DataSet().Post();
}

bool TOperatorSet::DeleteOperator(const QString& loginId) {
    RefuseSa(loginId);
    const int deleted = Db().ExecSQL(QStringLiteral("delete from [operator] where LoginId=:LoginId"),
                                     {MakeParam(QStringLiteral("LoginId"), loginId)});
    if (DataSet().Locate(UserIdField->FieldName(), loginId))
        DataSet().Delete();
    return deleted == 1;
}

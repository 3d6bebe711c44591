/*
 * Loads an operator row, checks its password and rights, and writes new passwords. CheckPassword
 * verifies a stored digest through TPasswordHash. A plain-text match is upgraded through
 * WritePassword, with the old text as a condition. SetPassword writes with no condition.
 * LoadOperator assigns fields only after exactly one row is found.
 */
#include "operators/Operator.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "data/Errors.h"
#include "data/Prompts.h"
#include "operators/PasswordHash.h"
#include "operators/RightCatalog.h"

bool TOperator::LoadOperator(const QString& loginId) {
    const TSqlRows rows =
        Db().Select(QStringLiteral("select LoginId,[Password],Name,Contact,[Note],Rights from [operator] "
                                   "where LoginId=:LoginId"),
                    {MakeParam(QStringLiteral("LoginId"), loginId)});
    if (rows.Count() != 1)
        return false;
    LoginId = VarToText(rows.Value(0, 0));
    Password = VarToText(rows.Value(0, 1));
    Name = VarToText(rows.Value(0, 2));
    Contact = VarToText(rows.Value(0, 3));
    Note = VarToText(rows.Value(0, 4));
    Rights = VarToText(rows.Value(0, 5));
    return true;
}

bool TOperator::CheckPassword(const QString& text) {
    // Guards an operator that was never loaded.
    if (LoginId.isEmpty())
        return false;
    // With nothing stored, only empty text passes; typing anything fails.
    if (Password.isEmpty())
        return text.isEmpty();
    if (TPasswordHash::IsHash(Password))
        return TPasswordHash::Verify(text, Password);
    if (Password != text)
        return false;
    // The login stands even if the digest cannot be written now; the next login tries again.
    try {
        // When another workstation changed the row in between, this returns false and Password
        // stays plain, but the login still passes.
        WritePassword(TPasswordHash::Make(text), Password);
    } catch (const EDatabaseError& e) {
        qWarning("the password of %s stays in plain text: %s", qPrintable(LoginId), e.what());
    }
    return true;
}

bool TOperator::HasRight(int id) const {
    return LoginId == u"sa" || TRightCatalog::Grants(Rights, id);
}

bool TOperator::RequireRight(int id) const {
    if (!HasRight(id)) {
        ShowInfo(QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(%1).").arg(id));
        Abort();
    }
    return true;
}

QString TOperator::StoredPassword(const QString& text) {
    // Empty text gives a null string, so clearing a password stores an empty value, not a digest
    // of nothing.
    return text.isEmpty() ? QString() : TPasswordHash::Make(text);
}

bool TOperator::SetPassword(const QString& text) {
    if (LoginId.isEmpty())
        return false;
    return WritePassword(StoredPassword(text), {});
}

// With an expected old value the row is only written while it still holds that value, so a
// password changed meanwhile at another workstation is not overwritten by an upgrade.
bool TOperator::WritePassword(const QString& stored, const QString& expectedOld) {
    TDBParameters params{MakeParam(QStringLiteral("Password"), stored),
                         MakeParam(QStringLiteral("LoginId"), LoginId)};
    QString sql = QStringLiteral("update [operator] set [Password]=:Password where LoginId=:LoginId");
    if (!expectedOld.isEmpty()) {
        sql += QStringLiteral(" and [Password]=:OldPassword");
        params << MakeParam(QStringLiteral("OldPassword"), expectedOld);
    }
    // Any count but one leaves Password as it was, including zero rows when the name or the old
    // value no longer matches.
    if (Db().ExecSQL(sql, params) != 1)
        return false;
    Password = stored;
    return true;
}

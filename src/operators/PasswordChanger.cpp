/*
 * Builds the password change dialog and shows it again and again until the current password checks
 * out or the user cancels. RunDialog shows it modally unless replaced, and Validate requires the
 * two new entries to match. ChangePassword checks the old password through TOperator, writes the
 * new one and reports each outcome in a message.
 */
#include "operators/PasswordChanger.h"
#include "data/Errors.h"
#include "data/Prompts.h"
#include "operators/Operator.h"
#include <QFormLayout>
#include <QLineEdit>

namespace {

QLineEdit* NewPasswordBox(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // Typing is masked, and the object name lets the box be found by name.
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

} // namespace

TPasswordChangerFrm::TPasswordChangerFrm(QWidget* parent) : TADlgFrm(parent) {
    setObjectName(QStringLiteral("PasswordChangerFrm"));
    setWindowTitle(QStringLiteral("更改密码"));
    // By default the dialog is shown modally and only OK counts as accepted.
    RunDialog = [](TPasswordChangerFrm& dialog) { return dialog.exec() == QDialog::Accepted; };

    FLoginId = new QLineEdit(Body());
    FLoginId->setObjectName(QStringLiteral("edtLoginId1"));
    // The login name is shown but cannot be edited.
    FLoginId->setEnabled(false);
    FOldPassword = NewPasswordBox(Body(), "edtOldPassword1");
    FNewPassword = NewPasswordBox(Body(), "edtNewPassword1");
    FNewPasswordAgain = NewPasswordBox(Body(), "edtNewPassword2");
    auto* layout = new QFormLayout(Body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addRow(QStringLiteral("当前用户"), FLoginId);
    layout->addRow(QStringLiteral("当前密码"), FOldPassword);
    layout->addRow(QStringLiteral("新密码"), FNewPassword);
    layout->addRow(QStringLiteral("新密码验证"), FNewPasswordAgain);
}

bool TPasswordChangerFrm::Validate() {
    // On a mismatch both new entries are cleared and focus returns to the first, while the current
    // password stays as typed.
    if (FNewPassword->text() == FNewPasswordAgain->text())
        return true;
    ShowMessage(QStringLiteral("两次输入的新密码不一样,请确认并重新输入."));
    FNewPassword->clear();
    FNewPasswordAgain->clear();
    FNewPassword->setFocus();
    return false;
}

bool TPasswordChangerFrm::ChangePassword(TOperator& op) {
    FLoginId->setText(op.LoginId);
    // The boxes are cleared on each call, so a reused dialog shows nothing from an earlier change.
    FOldPassword->clear();
    FNewPassword->clear();
    FNewPasswordAgain->clear();
    FOldPassword->setFocus();
    // A wrong current password brings the dialog back as it was, until it is right or cancelled.
    while (true) {
        // The result is reset before each showing, so a result left over from the previous round
        // cannot count as OK.
        setResult(QDialog::Rejected);
        if (!RunDialog(*this))
            return false;
        try {
            if (!op.CheckPassword(FOldPassword->text())) {
                ShowInfo(QStringLiteral("当前密码验证失败,请确认并重新输入."));
                // The boxes keep what was typed, so the dialog comes back as it was.
                continue;
            }
            // A false return from SetPassword means the operator's row no longer exists.
            if (!op.SetPassword(FNewPassword->text())) {
                ShowInfo(QStringLiteral("密码没有更改: 操作员 %1 已经不存在(可能已被其他工作站删除).")
                             .arg(op.LoginId));
                return false;
            }
        } catch (const EAppError& e) {
            ShowInfo(QStringLiteral("密码没有更改:\r\n%1").arg(e.Message()));
            return false;
        }
        ShowInfo(QStringLiteral("密码更改成功! 下次登陆时请使用新密码."));
        return true;
    }
}

bool ChangePassword(TOperator& op, QWidget* parent) {
    TPasswordChangerFrm dialog(parent);
    return dialog.ChangePassword(op);
}

#pragma once
#include "ui/aDlg.h"
#include <functional>

class QLineEdit;
class TOperator;

// Changing one's own password: the current one to prove who is asking, the new one twice.
class TPasswordChangerFrm : public TADlgFrm {
    Q_OBJECT
public:
    explicit TPasswordChangerFrm(QWidget* parent = nullptr);

    // Asks until the current password is right or the dialog is cancelled, then writes the new
    // one. True when it was written; the operator then holds the new stored value.
    bool ChangePassword(TOperator& op);

    QLineEdit* LoginIdEdit() const { return FLoginId; }
    QLineEdit* OldPasswordEdit() const { return FOldPassword; }
    QLineEdit* NewPasswordEdit() const { return FNewPassword; }
    QLineEdit* NewPasswordAgainEdit() const { return FNewPasswordAgain; }
    // Shows the dialog and answers whether it was closed with OK; tests fill it in instead.
    std::function<bool(TPasswordChangerFrm&)> RunDialog;

protected:
    bool Validate() override;

private:
    QLineEdit* FLoginId;
    QLineEdit* FOldPassword;
    QLineEdit* FNewPassword;
    QLineEdit* FNewPasswordAgain;
};

// The password change of the logged-in operator, from the "文件" menu.
bool ChangePassword(TOperator& op, QWidget* parent = nullptr);

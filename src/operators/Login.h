#pragma once
#include "ui/a.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// The login window: an operator name (the last one used comes first) and its password. A wrong
// password is simply asked for again, without a message, as often as needed.
class TLoginFrm : public TaFrm {
    Q_OBJECT
public:
    explicit TLoginFrm(QWidget* parent = nullptr);

    // Checks the name and password. On success the operator and its advanced rights become the
    // current ones, the name is remembered for the next start and the window is accepted.
    bool TryLogin();

    QComboBox* LoginIdBox() const { return FLoginId; }
    QLineEdit* PasswordEdit() const { return FPassword; }
    QPushButton* OkButton() const { return FOk; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QComboBox* FLoginId;
    QLineEdit* FPassword;
    QPushButton* FOk;
};

// Shows the login window modally; true when an operator logged in.
bool RunLogin();

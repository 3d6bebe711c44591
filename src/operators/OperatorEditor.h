#pragma once
#include "ui/aDlg.h"

class QLineEdit;
class QListWidget;

// The properties of one operator: names, password (typed twice) and the checked command rights.
class TOperatorEditorFrm : public TADlgFrm {
    Q_OBJECT
public:
    explicit TOperatorEditorFrm(QWidget* parent = nullptr);

    // Empties every box and unchecks every right, for a new operator.
    void Clear();
    // Shows an operator for editing: the name cannot change and both password boxes start empty.
    void ShowOperator(const QString& loginId, const QString& name, const QString& contact,
                      const QString& note, const QString& rights);

    QString LoginId() const;
    QString Password() const;
    QString Name() const;
    QString Contact() const;
    QString Note() const;
    // The checked rights as a rights text, in list order.
    QString RightsText() const;
    void SetRightsText(const QString& rights);

    QLineEdit* LoginIdEdit() const { return FLoginId; }
    QLineEdit* PasswordEdit() const { return FPassword; }
    QLineEdit* PasswordAgainEdit() const { return FPasswordAgain; }
    QLineEdit* NameEdit() const { return FName; }
    QLineEdit* ContactEdit() const { return FContact; }
    QLineEdit* NoteEdit() const { return FNote; }
    QListWidget* RightsList() const { return FRights; }

protected:
    bool Validate() override;

private:
    void SetLoginIdEditable(bool editable);

    QLineEdit* FLoginId;
    QLineEdit* FPassword;
    QLineEdit* FPasswordAgain;
    QLineEdit* FName;
    QLineEdit* FContact;
    QLineEdit* FNote;
    QListWidget* FRights;
};

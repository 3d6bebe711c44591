/*
 * Lays out the operator dialog: six line edits in a form on the left and a checkable list of the
 * TRightCatalog rights on the right. Each item keeps its right's number in the user role, and
 * TRightCatalog converts rights text to and from check states. Clear and ShowOperator switch
 * between adding, with the name editable, and editing, with it locked. Validate requires a name
 * and two matching password entries.
 */
#include "operators/OperatorEditor.h"
#include "data/Prompts.h"
#include "operators/RightCatalog.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// Qt also cuts text passed to setText down to maxLength.
QLineEdit* NewEdit(QWidget* parent, const char* name, int maxLength) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    return edit;
}

} // namespace

TOperatorEditorFrm::TOperatorEditorFrm(QWidget* parent) : TADlgFrm(parent) {
    setObjectName(QStringLiteral("OperatorEditorFrm"));
    setWindowTitle(QStringLiteral("操作员属性"));
    resize(520, 381);

    FLoginId = NewEdit(Body(), "edtLoginId1", 20);
    FPassword = NewEdit(Body(), "edtPassword1", 255);
    FPassword->setEchoMode(QLineEdit::Password);
    FPasswordAgain = NewEdit(Body(), "edtPassword2", 255);
    FPasswordAgain->setEchoMode(QLineEdit::Password);
    FName = NewEdit(Body(), "edtName1", 30);
    FContact = NewEdit(Body(), "edtContact1", 50);
    FNote = NewEdit(Body(), "edtNote1", 100);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("登陆名"), FLoginId);
    fields->addRow(QStringLiteral("密码"), FPassword);
    fields->addRow(QStringLiteral("验证密码"), FPasswordAgain);
    fields->addRow(QStringLiteral("姓名"), FName);
    fields->addRow(QStringLiteral("联系方式"), FContact);
    fields->addRow(QStringLiteral("备注"), FNote);

    FRights = new QListWidget(Body());
    FRights->setObjectName(QStringLiteral("lstRights1"));
    for (const RRightItem& right : TRightCatalog::Items()) {
        auto* item = new QListWidgetItem(right.Caption, FRights);
        // The number travels with the item, so reading and setting rights never depend on list
        // position.
        item->setData(Qt::UserRole, right.Id);
        // Checkable through its box, and by double-click through the connection below.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        // Width 0 leaves the width to the view; only the row height is fixed.
        item->setSizeHint(QSize(0, 20));
    }
    connect(FRights, &QListWidget::itemDoubleClicked, this, [](QListWidgetItem* item) {
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    auto* rightsLabel = new QLabel(QStringLiteral("权限"), Body());
    rightsLabel->setBuddy(FRights);
    auto* rights = new QVBoxLayout;
    rights->addWidget(rightsLabel);
    rights->addWidget(FRights, 1);

    auto* layout = new QHBoxLayout(Body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(fields, 1);
    layout->addLayout(rights, 1);
}

void TOperatorEditorFrm::SetLoginIdEditable(bool editable) {
    FLoginId->setEnabled(editable);
    // A name that cannot change reads as part of the dialog, not as an empty box to fill.
    QPalette palette = FLoginId->palette();
    palette.setColor(QPalette::Base, editable ? this->palette().color(QPalette::Base)
                                              : this->palette().color(QPalette::Window));
    FLoginId->setPalette(palette);
}

void TOperatorEditorFrm::Clear() {
    // ShowOperator locks the name and focuses the password, so Clear undoes both afterwards.
    ShowOperator({}, {}, {}, {}, {});
    SetLoginIdEditable(true);
    FLoginId->setFocus();
}

void TOperatorEditorFrm::ShowOperator(const QString& loginId, const QString& name, const QString& contact,
                                      const QString& note, const QString& rights) {
    FLoginId->setText(loginId);
    FPassword->clear();
    FPasswordAgain->clear();
    FName->setText(name);
    FContact->setText(contact);
    FNote->setText(note);
    SetRightsText(rights);
    SetLoginIdEditable(false);
    FPassword->setFocus();
}

QString TOperatorEditorFrm::LoginId() const {
    // Trimmed, so a name of only spaces counts as empty in Validate.
    return FLoginId->text().trimmed();
}
QString TOperatorEditorFrm::Password() const {
    // Not trimmed: spaces in a password are kept.
    return FPassword->text();
}
QString TOperatorEditorFrm::Name() const {
    return FName->text();
}
QString TOperatorEditorFrm::Contact() const {
    return FContact->text();
}
QString TOperatorEditorFrm::Note() const {
    return FNote->text();
}

QString TOperatorEditorFrm::RightsText() const {
    QList<int> granted;
    for (int row = 0; row < FRights->count(); ++row)
        if (FRights->item(row)->checkState() == Qt::Checked)
            granted << FRights->item(row)->data(Qt::UserRole).toInt();
    // For example, checking the items with numbers 3 and 7 passes [3, 7] in list order; the text
    // format is TRightCatalog's.
    return TRightCatalog::RightsText(granted);
}

void TOperatorEditorFrm::SetRightsText(const QString& rights) {
    for (int row = 0; row < FRights->count(); ++row) {
        QListWidgetItem* item = FRights->item(row);
        // Every item is reset, so a right absent from the text is unchecked rather than left over
        // from the previous operator.
        const bool granted = TRightCatalog::Grants(rights, item->data(Qt::UserRole).toInt());
        item->setCheckState(granted ? Qt::Checked : Qt::Unchecked);
    }
}

bool TOperatorEditorFrm::Validate() {
    if (LoginId().isEmpty()) {
        ShowInfo(QStringLiteral("必须填写登陆名."));
        FLoginId->setFocus();
        return false;
    }
    // Two empty boxes match and pass.
    if (FPassword->text() != FPasswordAgain->text()) {
        ShowInfo(QStringLiteral("两次输入的密码不一样,请重新输入."));
        FPassword->clear();
        FPasswordAgain->clear();
        FPassword->setFocus();
        return false;
    }
    return true;
}

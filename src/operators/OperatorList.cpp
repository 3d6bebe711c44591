/*
 * Shows the operators as icons and adds, edits and deletes them through a TOperatorSet the window
 * owns. Adding and editing share one editor child, shown through the replaceable RunEditor. A
 * change the set refuses with EAppError brings the editor back with what was typed. The list is
 * filled once from the login names and then kept in step by hand: an item is added after an add
 * and removed after a delete.
 */
#include "operators/OperatorList.h"
#include "data/DataSet.h"
#include "data/Errors.h"
#include "data/Prompts.h"
#include "operators/OperatorEditor.h"
#include "operators/OperatorSet.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TOperatorsFrm::TOperatorsFrm(QWidget* parent)
    : TAInfoDlgFrm(parent), FOperators(std::make_unique<TOperatorSet>()) {
    setObjectName(QStringLiteral("OperatorsFrm"));
    setWindowTitle(QStringLiteral("操作员及权限"));
    resize(620, 431);
    FEditor = new TOperatorEditorFrm(this);
    // The default runner shows the editor modally; the loops below need only true for OK.
    RunEditor = [](TOperatorEditorFrm& editor) { return editor.exec() == QDialog::Accepted; };

    FUsers = new QListWidget(Body());
    FUsers->setObjectName(QStringLiteral("lvUsers1"));
    // Items sit in a grid that reflows when the window resizes and cannot be dragged.
    FUsers->setViewMode(QListView::IconMode);
    FUsers->setMovement(QListView::Static);
    FUsers->setResizeMode(QListView::Adjust);
    FUsers->setSelectionMode(QAbstractItemView::SingleSelection);
    const QIcon icon = style()->standardIcon(QStyle::SP_DirHomeIcon);
    // The same CRLF-joined column as the login window; empty pieces are dropped.
    const QStringList loginIds = FOperators->ColumnText(FOperators->UserIdField, QStringLiteral("\r\n"))
                                     .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString& loginId : loginIds)
        new QListWidgetItem(icon, loginId, FUsers);
    auto* usersLabel = new QLabel(QStringLiteral("用户列表"), Body());
    usersLabel->setBuddy(FUsers);

    FAdd = new QPushButton(QStringLiteral("添加"), Body());
    FAdd->setObjectName(QStringLiteral("btnAdd1"));
    FEdit = new QPushButton(QStringLiteral("属性"), Body());
    FEdit->setObjectName(QStringLiteral("btnEdit1"));
    FDelete = new QPushButton(QStringLiteral("删除"), Body());
    FDelete->setObjectName(QStringLiteral("btnDelete1"));
    for (QPushButton* button : {FAdd, FEdit, FDelete})
        button->setAutoDefault(false);

    auto* list = new QVBoxLayout;
    list->addWidget(usersLabel);
    list->addWidget(FUsers, 1);
    auto* buttons = new QVBoxLayout;
    // A space the height of the label, so the first button lines up with the top of the list.
    buttons->addSpacing(usersLabel->sizeHint().height());
    buttons->addWidget(FAdd);
    buttons->addWidget(FEdit);
    buttons->addWidget(FDelete);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(Body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(list, 1);
    layout->addLayout(buttons);

    connect(FAdd, &QPushButton::clicked, this, &TOperatorsFrm::AddOperator);
    connect(FEdit, &QPushButton::clicked, this, &TOperatorsFrm::EditOperator);
    connect(FDelete, &QPushButton::clicked, this, &TOperatorsFrm::DeleteOperator);
    connect(FUsers, &QListWidget::itemDoubleClicked, this, &TOperatorsFrm::EditOperator);
    connect(FUsers, &QListWidget::itemSelectionChanged, this, &TOperatorsFrm::UpdateButtons);
    // Nothing is selected at first, so Edit and Delete start disabled.
    UpdateButtons();
}

TOperatorsFrm::~TOperatorsFrm() = default;

void TOperatorsFrm::UpdateButtons() {
    const bool selected = !FUsers->selectedItems().isEmpty();
    FEdit->setEnabled(selected);
    FDelete->setEnabled(selected);
}

QString TOperatorsFrm::SelectedLoginId() const {
    const QList<QListWidgetItem*> selected = FUsers->selectedItems();
    // With single selection, the first selected item is the only one; no selection gives an empty
    // name.
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void TOperatorsFrm::AddOperator() {
    FEditor->Clear();
    // A refused operator brings the editor back with what was typed, until it is saved or cancelled.
    while (RunEditor(*FEditor)) {
        try {
            FOperators->AddOperator(FEditor->LoginId(), FEditor->Password(), FEditor->RightsText(),
                                    FEditor->Note(), FEditor->Contact(), FEditor->Name());
        } catch (const EAppError& e) {
            ShowInfo(e.Message());
            continue;
        }
        auto* item =
            new QListWidgetItem(style()->standardIcon(QStyle::SP_DirHomeIcon), FEditor->LoginId(), FUsers);
        FUsers->setCurrentItem(item);
        return;
    }
}

void TOperatorsFrm::EditOperator() {
    const QString loginId = SelectedLoginId();
    // Locate moves the set's cursor to the operator, and the field reads below depend on it. An
    // operator the set no longer holds does nothing.
    if (loginId.isEmpty() || !FOperators->DataSet().Locate(FOperators->UserIdField->FieldName(), loginId))
        return;
    FEditor->ShowOperator(loginId, FOperators->NameField->AsString(), FOperators->ContactField->AsString(),
                          FOperators->NoteField->AsString(), FOperators->RightsField->AsString());
    while (RunEditor(*FEditor)) {
        try {
            // Two empty password boxes mean the password stays as it is.
            FOperators->UpdateOperator(loginId, FEditor->Password(), FEditor->RightsText(), FEditor->Note(),
                                       FEditor->Contact(), FEditor->Name(), true);
        } catch (const EAppError& e) {
            ShowInfo(e.Message());
            continue;
        }
        // The list shows only login names, which editing cannot change, so no item is touched.
        return;
    }
}

void TOperatorsFrm::DeleteOperator() {
    const QString loginId = SelectedLoginId();
    if (loginId.isEmpty() || !ConfirmDelete(loginId))
        return;
    try {
        FOperators->DeleteOperator(loginId);
    } catch (const EAppError& e) {
        ShowInfo(e.Message());
        return;
    }
    // Removed from the list only after the set deleted the row; deleting a QListWidgetItem takes
    // it out of the widget.
    delete FUsers->selectedItems().first();
}

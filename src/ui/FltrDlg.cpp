/*
 * Builds a two-page filter dialog over a data set: the first page lists its visible,
 * non-calculated text fields, and the second takes a key word. Next moves from the list to the key
 * word once a field is current. OK, or Enter in the key word, writes a like condition on the
 * chosen field into the data set's filter, turns filtering on and closes. Execute makes the dialog
 * on the stack and runs it modally or through a supplied runner.
 */
#include "ui/FltrDlg.h"
#include "data/CommandGuard.h"
#include "data/DataSet.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

TFltrDlgFrm::TFltrDlgFrm(TDataSet& dataSet, QWidget* parent) : TaFrm(parent), FDataSet(dataSet) {
    setObjectName(QStringLiteral("FltrDlgFrm"));
    setWindowTitle(QStringLiteral("过滤"));
    FPlaceNearMouse = false;
    setModal(true);
    resize(320, 340);
    auto* layout = new QVBoxLayout(this);
    FSteps = new QStackedWidget(this);
    FSteps->setObjectName(QStringLiteral("Steps"));
    layout->addWidget(FSteps);

    auto* step1 = new QWidget(FSteps);
    step1->setObjectName(QStringLiteral("Step1"));
    auto* layout1 = new QVBoxLayout(step1);
    auto* label1 = new QLabel(QStringLiteral("请选择过滤项目"), step1);
    FFields = new QListWidget(step1);
    FFields->setObjectName(QStringLiteral("lstFields"));
    FFields->setToolTip(QStringLiteral("双击选择快捷确认"));
    label1->setBuddy(FFields);
    layout1->addWidget(label1);
    layout1->addWidget(FFields, 1);
    auto* buttons1 = new QHBoxLayout;
    buttons1->addStretch(1);
    layout1->addLayout(buttons1);
    FNext = AddButton(buttons1, QStringLiteral("下一步"), "btnNext");
    FNext->setDefault(true);
    QPushButton* cancel1 = AddButton(buttons1, QStringLiteral("取消"), "btnCancel1");
    FSteps->addWidget(step1);

    auto* step2 = new QWidget(FSteps);
    step2->setObjectName(QStringLiteral("Step2"));
    auto* layout2 = new QVBoxLayout(step2);
    auto* label2 = new QLabel(QStringLiteral("请输入关键字"), step2);
    FKey = new QLineEdit(step2);
    FKey->setObjectName(QStringLiteral("edtKey"));
    label2->setBuddy(FKey);
    layout2->addWidget(label2);
    layout2->addWidget(FKey);
    layout2->addStretch(1);
    auto* buttons2 = new QHBoxLayout;
    buttons2->addStretch(1);
    layout2->addLayout(buttons2);
    FOk = AddButton(buttons2, QStringLiteral("确定"), "btnOk");
    QPushButton* cancel2 = AddButton(buttons2, QStringLiteral("取消"), "btnCancel2");
    FSteps->addWidget(step2);

    // Only plain text fields that are stored are offered, since like works on their text;
    // calculated and non-text fields are skipped.
    for (TField* field : dataSet.VisibleFields()) {
        if (field->DataType() != TFieldType::Text || field->Calculated())
            continue;
        auto* item = new QListWidgetItem(field->DisplayLabel(), FFields);
        // The list shows the display label but keeps the field name in UserRole, and OkClick
        // builds the condition from that name.
        item->setData(Qt::UserRole, field->FieldName());
    }

    // Next follows whether a field is current, so it cannot move to the key word page with nothing
    // chosen.
    connect(FFields, &QListWidget::currentRowChanged, this, [this](int row) { FNext->setEnabled(row >= 0); });
    connect(FFields, &QListWidget::itemDoubleClicked, this, &TFltrDlgFrm::NextClick);
    connect(FNext, &QPushButton::clicked, this, &TFltrDlgFrm::NextClick);
    // Both OK and Enter in the key word run OkClick through RunCommand rather than calling it
    // directly.
    connect(FOk, &QPushButton::clicked, this, [this] { RunCommand([this] { OkClick(); }); });
    connect(FKey, &QLineEdit::returnPressed, this, [this] { RunCommand([this] { OkClick(); }); });
    connect(cancel1, &QPushButton::clicked, this, &QDialog::reject);
    connect(cancel2, &QPushButton::clicked, this, &QDialog::reject);
    // Next starts disabled until currentRowChanged reports a row.
    FNext->setEnabled(false);
}

// Example: field Name and key word O'Neil give Name like '%O''Neil%'. The two-argument arg fills
// both places in one pass, so a %1 typed in the key word is not expanded again.
QString TFltrDlgFrm::Condition(const QString& fieldName, const QString& keyWord) {
    if (keyWord.isEmpty())
        return {};
    return QStringLiteral("%1 like '%%2%'")
        .arg(fieldName, QString(keyWord).replace(u'\'', QStringLiteral("''")));
}

void TFltrDlgFrm::NextClick() {
    // Reached by double-click too, where the guard keeps the list page when no row is current.
    if (FFields->currentRow() < 0)
        return;
    FSteps->setCurrentIndex(1);
    // On the key word page OK becomes the default button in place of Next.
    FOk->setDefault(true);
    FKey->setFocus();
}

void TFltrDlgFrm::OkClick() {
    const QListWidgetItem* item = FFields->currentItem();
    // Without a current field nothing is filtered and the dialog stays open.
    if (!item)
        return;
    // The filter text is set before filtering is switched on, so the data set filters with the new
    // condition; an empty key word sets an empty filter.
    FDataSet.SetFilter(Condition(item->data(Qt::UserRole).toString(), FKey->text()));
    FDataSet.SetFiltered(true);
    accept();
}

// The dialog lives only for this call; a given run replaces exec, so tests can drive it without a
// modal loop.
bool TFltrDlgFrm::Execute(TDataSet& dataSet, const std::function<bool(QDialog&)>& run, QWidget* parent) {
    TFltrDlgFrm dialog(dataSet, parent);
    return run ? run(dialog) : dialog.exec() == QDialog::Accepted;
}

/*
 * The picker builds a search row and a grid over the caller's data set, adds the list's operations
 * to the grid's menu, and filters the data set while the search value is typed. Every change to
 * the data set and every call into the list goes through RunCommand. The filter in effect at
 * construction is saved and put back on destruction, provided the data set still exists and is
 * active. Validate lets OK close the dialog only when the list accepts the current record.
 */
#include "ui/ListPick.h"
#include "data/CommandGuard.h"
#include "data/DataSet.h"
#include "data/FilterExpression.h"
#include "ui/DBGrid.h"
#include "ui/ViewList.h"
#include "ui/zqComboBox.h"
#include "ui/zqEdit.h"
#include "ui/zqPopupMenu.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The former filter and filtered state are read here, before the search can change them.
TListPickFrm::TListPickFrm(IViewList* list, TDataSet& dataSet, int layoutId, QWidget* parent)
    : TADlgFrm(parent), FList(list), FDataSet(&dataSet), FFormerFilter(dataSet.Filter()),
      FFormerFiltered(dataSet.Filtered()) {
    setObjectName(QStringLiteral("ListPickFrm"));
    setWindowTitle(QStringLiteral("选择"));
    resize(560, 420);
    auto* layout = new QVBoxLayout(Body());
    layout->setContentsMargins(0, 0, 0, 0);
    BuildSearchRow(layout);
    auto* panel = new QWidget(Body());
    panel->setObjectName(QStringLiteral("pnlGrid"));
    layout->addWidget(panel, 1);
    FGrid = new TDBGrid(panel, layoutId, &dataSet);
    FGrid->setObjectName(QStringLiteral("grdList"));
    // A double click goes through the OK button, and so through Validate, rather than closing
    // directly.
    connect(FGrid, &TzqGridcx::DblClick, OkButton(), &QPushButton::click);
    AddListItems();
    FillSearchFields();
    // Connected only after FillSearchFields, so its setCurrentIndex(-1) does not clear the value
    // or move the focus.
    connect(FSearchField, &QComboBox::currentIndexChanged, this, [this] { SearchFieldChosen(); });
    FGrid->View()->setFocus();
}

TListPickFrm::~TListPickFrm() {
    // The QPointer is null once the data set has been destroyed; an inactive data set is left
    // alone.
    if (!FDataSet || !FDataSet->Active())
        return;
    RunCommand([this] {
        // Filtering is switched off before the filter text is replaced, and only then is the
        // former filtered state restored.
        FDataSet->SetFiltered(false);
        FDataSet->SetFilter(FFormerFilter);
        FDataSet->SetFiltered(FFormerFiltered);
    });
}

void TListPickFrm::BuildSearchRow(QVBoxLayout* layout) {
    QWidget* body = Body();
    auto* row = new QHBoxLayout;
    auto* fieldLabel = new QLabel(QStringLiteral("搜索项"), body);
    FSearchField = new TzqComboBox(body);
    FSearchField->setObjectName(QStringLiteral("cbbSearchField"));
    FSearchField->SetDropDownList(true);
    FSearchField->setMinimumWidth(120);
    fieldLabel->setBuddy(FSearchField);
    auto* valueLabel = new QLabel(QStringLiteral("搜索值"), body);
    FSearchValue = new TzqEdit(body);
    FSearchValue->setObjectName(QStringLiteral("edtSearchValue"));
    valueLabel->setBuddy(FSearchValue);
    FAdd = new QPushButton(QStringLiteral("新添"), body);
    FAdd->setObjectName(QStringLiteral("btnAdd"));
    // Neither button becomes the default while focused, so Enter in the search box still reaches
    // the dialog's OK.
    FAdd->setAutoDefault(false);
    FSetting = new QPushButton(QStringLiteral("设置 ▼"), body);
    FSetting->setObjectName(QStringLiteral("btnSetting"));
    FSetting->setAutoDefault(false);
    row->addWidget(fieldLabel);
    row->addWidget(FSearchField);
    row->addWidget(valueLabel);
    row->addWidget(FSearchValue, 1);
    row->addWidget(FAdd);
    row->addWidget(FSetting);
    layout->addLayout(row);

    connect(FSearchValue, &QLineEdit::textChanged, this, [this] { SearchValueChanged(); });
    connect(FAdd, &QPushButton::clicked, this, &TListPickFrm::AddRecord);
    connect(FSetting, &QPushButton::clicked, this, &TListPickFrm::ShowSettingMenu);
}

// The list's operations go around the grid's own items: 新建 and 修改 above them, 删除 below.
void TListPickFrm::AddListItems() {
    TzqPopupMenu* menu = FGrid->PopupMenuZq();
    menu->AddItem(QStringLiteral("-"), true);
    menu->AddItem(QStringLiteral("修改"), true, [this] { EditRecord(); })->setObjectName(QStringLiteral("actEdit"));
    menu->AddItem(QStringLiteral("新建"), true, [this] { AddRecord(); })->setObjectName(QStringLiteral("actNew"));
    menu->AddItem(QStringLiteral("-"), false);
    menu->AddItem(QStringLiteral("删除"), false, [this] { DeleteRecord(); })->setObjectName(QStringLiteral("actDelete"));
    // Without a list the operations have nothing to act on, so 新添 and the three menu items are
    // disabled; the handlers check FList as well.
    if (!FList) {
        FAdd->setEnabled(false);
        for (const char* name : {"actNew", "actEdit", "actDelete"})
            menu->findChild<QAction*>(QString::fromLatin1(name))->setEnabled(false);
    }
}

// Memo fields hold notes, not what a record is looked up by; computed fields are not stored values.
void TListPickFrm::FillSearchFields() {
    for (int i = 0; i < FDataSet->FieldCount(); ++i) {
        const TField* field = FDataSet->Field(i);
        // Only stored text fields are offered, each item's data holding the field name that
        // SearchValueChanged reads.
        if (field->DataType() == TFieldType::Text && !field->Calculated())
            FSearchField->addItem(field->DisplayLabel(), field->FieldName());
    }
    // No field is chosen at first, so typing filters nothing until one is picked.
    FSearchField->setCurrentIndex(-1);
}

void TListPickFrm::SearchFieldChosen() {
    // Clearing a non-empty value emits textChanged, so the old filter is dropped at once under the
    // new field.
    FSearchValue->clear();
    FSearchValue->setFocus();
}

void TListPickFrm::SearchValueChanged() {
    const QString fieldName = FSearchField->currentData().toString();
    // An empty field name means no field has been chosen yet.
    if (fieldName.isEmpty() || !FDataSet || !FDataSet->Active())
        return;
    RunCommand([this, &fieldName] {
        // Filtering goes off first, so an empty value shows every record; typing 张 with field Name
        // chosen filters to records whose Name contains 张.
        FDataSet->SetFiltered(false);
        const QString value = FSearchValue->text();
        if (value.isEmpty())
            return;
        FDataSet->SetFilter(TFilterExpression::ContainsCondition(fieldName, value));
        FDataSet->SetFiltered(true);
    });
}

void TListPickFrm::AddRecord() {
    if (FList)
        RunCommand([this] { FList->Add(); });
}

void TListPickFrm::EditRecord() {
    if (FList)
        RunCommand([this] { FList->Edit(); });
}

void TListPickFrm::DeleteRecord() {
    if (FList)
        RunCommand([this] { FList->Delete(); });
}

void TListPickFrm::ShowSettingMenu() { FGrid->PopupButtonClick(FSetting); }

bool TListPickFrm::Validate() {
    if (!FList)
        return true;
    bool accepted = false;
    // accepted stays false unless the list's Accept runs and answers true.
    RunCommand([this, &accepted] { accepted = FList->Accept(); });
    return accepted;
}

bool PickFromList(IViewList* list, TDataSet& dataSet, int layoutId, QWidget* parent,
                  const TListPickFrm::TRunner& runner) {
    TListPickFrm window(list, dataSet, layoutId, parent);
    // Without a runner the dialog runs modally and only QDialog::Accepted counts as OK.
    return runner ? runner(window) : window.exec() == QDialog::Accepted;
}

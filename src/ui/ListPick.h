#pragma once
#include "ui/aDlg.h"
#include <QPointer>
#include <functional>

class IViewList;
class QPushButton;
class QVBoxLayout;
class TDataSet;
class TDBGrid;
class TzqComboBox;
class TzqEdit;

// The generic picker "选择": a grid over a data set with a search box over its text fields, and the
// list's own operations (新建, 修改, 删除 in the grid's menu, 新添 beside the search). "确定" (or a
// double click) closes it with OK once the list accepts the current record; without a list it
// closes at once. The list and the data set belong to the caller; the picker holds them only
// while it is open.
class TListPickFrm : public TADlgFrm {
    Q_OBJECT
public:
    // Shows the window modally and answers whether it closed with OK; tests drive it instead.
    using TRunner = std::function<bool(TListPickFrm&)>;

    TListPickFrm(IViewList* list, TDataSet& dataSet, int layoutId, QWidget* parent = nullptr);
    // The data set gets back the filter it had before the search changed it.
    ~TListPickFrm() override;

    TDBGrid* Grid() const { return FGrid; }
    // "搜索项": the display labels of the data set's text fields, each item holding its field name.
    TzqComboBox* SearchField() const { return FSearchField; }
    // "搜索值".
    TzqEdit* SearchValue() const { return FSearchValue; }
    QPushButton* AddButton() const { return FAdd; }
    QPushButton* SettingButton() const { return FSetting; }

    void AddRecord();
    void EditRecord();
    void DeleteRecord();
    // Shows the grid's menu under "设置 ▼".
    void ShowSettingMenu();

protected:
    bool Validate() override;

private:
    void BuildSearchRow(QVBoxLayout* layout);
    void FillSearchFields();
    void SearchFieldChosen();
    void SearchValueChanged();
    void AddListItems();

    IViewList* FList;
    QPointer<TDataSet> FDataSet;
    QString FFormerFilter;
    bool FFormerFiltered;
    TDBGrid* FGrid;
    TzqComboBox* FSearchField;
    TzqEdit* FSearchValue;
    QPushButton* FAdd;
    QPushButton* FSetting;
};

// Opens the generic picker over the list (may be null) and the data set, the grid's layout stored
// under the id; true when it closed with OK. The runner replaces the modal step (tests).
bool PickFromList(IViewList* list, TDataSet& dataSet, int layoutId, QWidget* parent = nullptr,
                  const TListPickFrm::TRunner& runner = {});

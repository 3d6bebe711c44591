#pragma once
#include "personnel/EmpFind.h"
#include "personnel/Employee.h"
#include "ui/aDlg.h"
#include <functional>
#include <memory>

class QPushButton;
class TDBGrid;
class TEmployeeList;
class TzqEdit;

// The employee picker "职员查找": the employee list in a grid (layout 2) with a keyword search, the
// finder behind "高级" and the employee a clerk confirms with "确定" or a double click. The picked
// employee goes to the callback, which says whether the picker may close; without a callback
// there is nothing to hand the choice to, so "确定" stays disabled.
class TEmpPickFrm : public TADlgFrm {
    Q_OBJECT
public:
    // Receives the current employee on "确定"; true closes the picker with OK.
    using TCallback = std::function<bool(const REmployee& employee)>;
    // Shows the window modally and answers whether it closed with OK; tests drive it instead.
    using TRunner = std::function<bool(TEmpPickFrm&)>;

    explicit TEmpPickFrm(QWidget* parent = nullptr);
    ~TEmpPickFrm() override;

    void SetCallback(TCallback callback);
    // Makes the employee with the Id current; the first row stays current when the list lacks him.
    void Locate(int id);

    // "查找": the list again with only the search box's text as its keyword.
    void Find();
    // "高级": the finder, whose conditions replace the list's filter; a search that finds nobody
    // says so and leaves the finder open for other conditions.
    void Advanced();

    TEmployeeList& List() const { return *FList; }
    TDBGrid* Grid() const { return FGrid; }
    TzqEdit* SearchEdit() const { return FSearch; }
    QPushButton* FindButton() const { return FFind; }
    QPushButton* AdvancedButton() const { return FAdvanced; }
    QPushButton* NewButton() const { return FNew; }
    // Replaces the finder's modal step (tests).
    void SetFinderRunner(TEmpFindFrm::TRunner runner) { FFinderRunner = std::move(runner); }

protected:
    bool Validate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildSearchRow();
    void Reload();
    bool TakeConditions(TEmployeeWhere& where);

    std::unique_ptr<TEmployeeList> FList;
    TCallback FCallback;
    TEmpFindFrm::TRunner FFinderRunner;
    TDBGrid* FGrid;
    TzqEdit* FSearch;
    QPushButton* FFind;
    QPushButton* FAdvanced;
    QPushButton* FNew;
};

// Opens the picker on the employee with the Id; the callback receives the one confirmed. True when
// the picker closed with OK. The runner replaces the modal step (tests).
bool PickEmployee(int currentId, const TEmpPickFrm::TCallback& callback, QWidget* parent = nullptr,
                  const TEmpPickFrm::TRunner& runner = {});
// The same, handing the confirmed employee (as the list shows him) back in the record.
bool PickEmployee(int currentId, REmployee& record, QWidget* parent = nullptr,
                  const TEmpPickFrm::TRunner& runner = {});

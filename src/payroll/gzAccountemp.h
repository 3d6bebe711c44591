#pragma once
#include "personnel/EmpFind.h"
#include "ui/Win.h"
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QToolButton;
class TEditGrid;
class TgzAccountempFilterFra;
class TgzAccountempSet;

// "员工设置": the employees with the account set each is paid through. Only the set can be
// changed, one cell at a time or for every selected row at once (the grid's batch update); 保存
// writes the changed rows.
class TgzAccountempFrm : public TWinFrm {
    Q_OBJECT
public:
    static constexpr int LayoutId = 28;
    static constexpr int ReportGroup = 35;

    explicit TgzAccountempFrm(QWidget* parent = nullptr);
    ~TgzAccountempFrm() override;

    void Save();
    void CancelEdits();
    void Refresh();
    void Find();
    void Advanced();
    void ResetFilter();
    void Print();
    // Lists the members of the set (its 账套 menu item).
    void ShowAccount(int accountId);
    // The current row's set, as the 适用账套 cell editor sets it (Null: none).
    void ChooseAccount(const QVariant& accountId);

    TgzAccountempSet& Employees() const { return *FEmployees; }
    TEditGrid* Grid() const { return FGrid; }
    TgzAccountempFilterFra* Filter() const { return FFilter; }
    QAction* SaveAction() const { return FSave; }
    QAction* CancelAction() const { return FCancel; }
    QAction* RefreshAction() const { return FRefresh; }
    QMenu* AccountMenu() const { return FAccountMenu; }
    QProgressBar* ProgressBar() const { return FProgress; }
    // Replaces the finder's modal step (tests).
    void SetFinderRunner(TEmpFindFrm::TRunner runner) { FFinderRunner = std::move(runner); }

public:
    bool MayClose() override;

private:
    void BuildAccountMenu();
    // Saving, cancelling and refreshing follow whether the list holds unsaved changes.
    void ShowState();
    void Edited();
    // True when there is nothing unsaved, or the user agrees to drop it.
    bool MayDropEdits();
    void Open(int accountFilter);
    bool StoreBatchRow();

    std::unique_ptr<TgzAccountempSet> FEmployees;
    TgzAccountempFilterFra* FFilter;
    TEditGrid* FGrid;
    QAction* FSave;
    QAction* FCancel;
    QAction* FRefresh;
    QMenu* FAccountMenu;
    QProgressBar* FProgress;
    TEmpFindFrm::TRunner FFinderRunner;
};

// The module command "员工设置": requires right 45, then opens the window.
void ShowAccountMembers(QWidget* parent);

#pragma once
#include "personnel/EmpFind.h"
#include "ui/Win.h"
#include <QPointer>
#include <memory>

class QAction;
class TDBGrid;
class TgzAccountempFilterFra;
class TgzAccountempSet;
class TgzEmpEditFrm;

// "员工设置" of the start panel: the payroll employees, found by department, post, keyword,
// employment type and account set, each opened in the payroll employee editor.
class TgzEmplistFrm : public TWinFrm {
    Q_OBJECT
public:
    static constexpr int LayoutId = 48;
    static constexpr int ReportGroup = 35;

    explicit TgzEmplistFrm(QWidget* parent = nullptr);
    ~TgzEmplistFrm() override;

    void Find();
    void Advanced();
    void ResetFilter();
    void Refresh();
    // The editor on this list, for a new employee or the current row's.
    TgzEmpEditFrm* NewEmployee();
    TgzEmpEditFrm* OpenEmployee();
    void DeleteEmployee();
    void Print();

    TgzAccountempSet& Employees() const { return *FEmployees; }
    TDBGrid* Grid() const { return FGrid; }
    TgzAccountempFilterFra* Filter() const { return FFilter; }
    // Replaces the finder's modal step (tests).
    void SetFinderRunner(TEmpFindFrm::TRunner runner) { FFinderRunner = std::move(runner); }

    // The editor goes with the list: a change it holds is offered for saving first.
    bool MayClose() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TgzEmpEditFrm* Editor();

    std::unique_ptr<TgzAccountempSet> FEmployees;
    TgzAccountempFilterFra* FFilter;
    TDBGrid* FGrid;
    QPointer<TgzEmpEditFrm> FEditor;
    TEmpFindFrm::TRunner FFinderRunner;
};

// The module command of start-panel button 202: requires right 9, then opens the list.
void ShowPayrollEmployees(QWidget* parent);

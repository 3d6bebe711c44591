#pragma once
#include "payroll/gzMonth.h"
#include "personnel/Employee.h"
#include "ui/Win.h"
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class TDeptPickEdit;
class TEmployeeSet;
class TEmpPickFrm;
class TgzAccountSet;
class TgzAccountableSet;
class TgzSheetGrid;
class TzqEdit;

// "工资表": one wage sheet at a time, one page per active account set. What may be done follows
// the window's state (closed, browsing, modified, read-only, locked, checked); leaving a sheet
// with unsaved pages asks first, and "取消" there keeps everything as it was.
//
// The same class, made with the import constructor, is the modal "导入..." dialog of 添加: it
// finds employees by department, post and employment type, or through the employee picker, and
// hands each one to the caller.
class TgzAccountableFrm : public TWinFrm {
    Q_OBJECT
public:
    enum TState { Closed = 0, Browsing = 1, Modified = 2, ReadOnly = 3, Locked = 4, Checked = 5 };
    using TImportCallback = std::function<bool(const REmployee& employee)>;
    // Runs a modal dialog and answers whether it closed with OK; tests drive the dialog instead.
    using TDialogRunner = std::function<bool(QDialog& dialog)>;

    explicit TgzAccountableFrm(QWidget* parent = nullptr);
    // The import dialog use.
    TgzAccountableFrm(QWidget* owner, TImportCallback callback);
    ~TgzAccountableFrm() override;

    bool ShowMonth(const RGzMonth& month);
    void ShowHeader();
    void CloseAll();

    // The commands, each checking its right first.
    void OpenSheet();
    void NewSheet();
    void PriorSheet();
    void NextSheet();
    void Save();
    void CancelEdits();
    void Refresh();
    void DeleteSheet();
    void LockOrUnlock();
    void Lock();
    void Unlock();
    void ToggleCheck();
    void RemoveEmployee();
    void AddEmployees();
    void ImportJijian();
    void ImportExcel();
    void Print();

    // Import dialog: 确定 and 选择.
    void ImportFound();
    void ImportPicked();

    TState State() const { return FState; }
    // No account set exists: the window told the user and is not to be shown.
    bool NoAccounts() const { return FNoAccounts; }
    const RGzMonth& Month() const { return FMonth; }
    int PageCount() const { return int(FPages.size()); }
    TgzSheetGrid* Grid(int page) const;
    TgzSheetGrid* CurrentGrid() const;
    TgzAccountableSet* CurrentSheet() const;
    QTabWidget* Pages() const { return FPageControl; }
    QAction* Action(const QString& objectName) const;
    TzqEdit* TitleEdit() const { return FTitle; }
    TDeptPickEdit* DeptEdit() const { return FDept; }
    QLabel* NumberLabel() const { return FNumber; }
    QLabel* StatusLabel() const { return FStatus; }
    QLabel* HintLabel() const { return FHint; }
    QProgressBar* ProgressBar() const { return FProgress; }
    QComboBox* PostCombo() const { return FPost; }
    QComboBox* EmployTypeCombo() const { return FEmployType; }

    void SetDialogRunner(TDialogRunner runner) { FRunDialog = std::move(runner); }
    // Replaces the employee picker's modal step of 选择 (tests).
    void SetPickerRunner(std::function<bool(TEmpPickFrm&)> runner) { FPickerRunner = std::move(runner); }

public:
    bool MayClose() override;

private:
    struct TPage;
    void BuildWindow();
    void BuildToolBar(QWidget* host);
    void BuildHeader(QWidget* host);
    void BuildFooter(QWidget* host);
    void BuildPages();
    void BuildImportDialog();
    QAction* MakeAction(const QString& caption, const char* name, void (TgzAccountableFrm::*method)());
    void PageChanged();
    void PageEdited();
    void HeaderEdited();
    TState ComputeState() const;
    void ApplyState();
    // Moves what the open cell editor holds into the sheet.
    void CommitEditor() const;
    bool AnyModified() const;
    // True when nothing unsaved stands in the way, or the user saved it or agreed to drop it.
    bool MayLeave();
    // Writes the header and the pages with unsaved edits; the header only when it changed.
    void SavePage(TPage& page);
    void ReloadPages(bool noCompute);
    bool RunDialog(QDialog& dialog);
    // The text exactly as given, with one OK button.
    static void Tell(const QString& text, bool warning);
    bool IsBillman() const;
    // Browsing or modified: the states in which the sheet takes edits.
    bool Editable() const;

    std::unique_ptr<TgzAccountSet> FAccounts;
    std::vector<std::unique_ptr<TPage>> FPages;
    RGzMonth FMonth;
    // The number of the last sheet shown: 上张 and 下张 step from it, after 删除 too.
    int FLastId = 0;
    TState FState = Closed;
    bool FHeaderEdited = false;
    bool FShowingHeader = false;
    bool FNoAccounts = false;
    TDialogRunner FRunDialog;
    std::function<bool(TEmpPickFrm&)> FPickerRunner;

    QStackedWidget* FPageArea = nullptr;
    QTabWidget* FPageControl = nullptr;
    TzqEdit* FTitle = nullptr;
    QLabel* FNumber = nullptr;
    QLabel* FStatus = nullptr;
    TDeptPickEdit* FDept = nullptr;
    QPushButton* FDeptButton = nullptr;
    QPushButton* FAddButton = nullptr;
    QPushButton* FRemoveButton = nullptr;
    QLineEdit* FBillman = nullptr;
    QLineEdit* FBillTime = nullptr;
    QLineEdit* FCheckman = nullptr;
    QLineEdit* FCheckTime = nullptr;
    QLabel* FHint = nullptr;
    QProgressBar* FProgress = nullptr;
    QMenu* FExportMenu = nullptr;
    QMenu* FSettingsMenu = nullptr;
    QList<QAction*> FActions;

    // Import dialog use.
    TImportCallback FImport;
    std::unique_ptr<TEmployeeSet> FEmployees;
    QComboBox* FPost = nullptr;
    QComboBox* FEmployType = nullptr;
};

// The module command "工资表": requires right 51, then opens the window.
void ShowWageSheets(QWidget* parent);

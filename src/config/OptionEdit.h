#pragma once
#include "ui/aDlg.h"
#include <functional>

class QTabWidget;
class TOptionAssessPage;
class TOptionDaysPage;
class TOptionLabelsPage;
class TOptionListsPage;
class TOptionPage;

// The option editor "选项": the pages a mask selects, in the order 下拉选项 (8), 标签定义 (16),
// 合同选项 (1), 证照选项 (4), 考核选项 (2). "确定" saves every page in that order in one
// transaction and closes; when anything fails nothing is saved, the error is shown and the window
// stays open. Once saved, the open windows are told (OptionsNotifier) that the pick lists or the
// field labels changed.
class TOptionEditFrm : public TADlgFrm {
    Q_OBJECT
public:
    enum TPageMask {
        PageContract = 1,
        PageAssess = 2,
        PageCertificate = 4,
        PageLists = 8,
        PageLabels = 16,
        AllPages = 31,
    };
    // The right "选项设置".
    static constexpr int RightId = 6;
    // Shows the window modally and answers whether it closed with OK; tests drive it instead.
    using TRunner = std::function<bool(TOptionEditFrm&)>;

    explicit TOptionEditFrm(int mask, QWidget* parent = nullptr);

    QTabWidget* Tabs() const { return FTabs; }
    // The pages in tab order.
    const QList<TOptionPage*>& Pages() const { return FPages; }
    // Each page, or null when the mask left it out.
    TOptionListsPage* ListsPage() const { return FListsPage; }
    TOptionLabelsPage* LabelsPage() const { return FLabelsPage; }
    TOptionDaysPage* ContractPage() const { return FContractPage; }
    TOptionDaysPage* CertificatePage() const { return FCertificatePage; }
    TOptionAssessPage* AssessPage() const { return FAssessPage; }

    // Saves every page; false, after the error was shown, when nothing was saved.
    bool Save();

    // Answers whether the current operator holds a right. The operators live above this layer, so
    // the program installs the check at start-up; without one the editor is refused. Returns the
    // check it replaces.
    static std::function<bool(int right)> SetRightCheck(std::function<bool(int right)> check);
    // Ends the command, after telling the operator, unless the installed check grants right 6.
    static void RequireRight();

protected:
    bool Validate() override { return Save(); }

private:
    void AddPage(TOptionPage* page, const QString& caption);
    void SaveInOneTransaction();

    int FMask;
    QTabWidget* FTabs;
    QList<TOptionPage*> FPages;
    TOptionListsPage* FListsPage = nullptr;
    TOptionLabelsPage* FLabelsPage = nullptr;
    TOptionDaysPage* FContractPage = nullptr;
    TOptionDaysPage* FCertificatePage = nullptr;
    TOptionAssessPage* FAssessPage = nullptr;
};

// The option editor as the windows open it: right 6 first (a refusal ends the command), then the
// window with the pages of the mask. True when it was saved. The runner replaces the modal step.
bool EditOptions(int mask, QWidget* parent = nullptr, const TOptionEditFrm::TRunner& runner = {});
// The window alone, for the main menu's command, whose right the facade has checked.
bool ShowOptionEditor(int mask, QWidget* parent = nullptr, const TOptionEditFrm::TRunner& runner = {});

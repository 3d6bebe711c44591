#pragma once
#include "ui/Win.h"
#include "payroll/gzAccount.h"
#include "payroll/gzAccountfield.h"
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDBGrid;
class TgzAccountFieldEditFrm;
class TgzAccountEditFrm;
class TgzAccountSet;
class TgzAccountfieldsSet;

// "工资帐套": the account sets as a tree of the sets in use and the historical ones, and the wage
// items of the selected set in calculation order.
class TgzAccountListFrm : public TWinFrm {
    Q_OBJECT
public:
    static constexpr int ItemLayoutId = 27;
    static constexpr int LastAccountOption = 124;
    static constexpr int PrintGroup = 34;

    explicit TgzAccountListFrm(QWidget* parent = nullptr);
    ~TgzAccountListFrm() override;

    // Shows a dialog modally and answers whether it closed with OK; tests fill it in instead.
    std::function<bool(TgzAccountEditFrm&)> RunAccountEditor;
    std::function<bool(TgzAccountFieldEditFrm&)> RunFieldEditor;

    // Lists the stored formulas that no longer compile, if any (shown when the window opens).
    void ReportBrokenFormulas();
    void NewAccount();
    void EditAccount();
    void DeleteAccount();
    void RefreshAccounts();
    void PrintAccounts();
    void AddItem();
    void EditItem();
    void MoveItemUp();
    void MoveItemDown();

    // The set selected in the tree; Id 0 when none.
    const RgzAccount& Current() const { return FCurrent; }
    QTreeWidget* Tree() const { return FTree; }
    QTreeWidgetItem* ActiveRoot() const { return FActiveRoot; }
    QTreeWidgetItem* HistoryRoot() const { return FHistoryRoot; }
    TgzAccountSet& Accounts() const { return *FAccounts; }
    TgzAccountfieldsSet& Items() const { return *FItems; }
    TDBGrid* Grid() const { return FGrid; }
    QLabel* HeaderLabel() const { return FHeader; }
    QLabel* StatusLeft() const { return FStatusLeft; }
    QLabel* StatusRight() const { return FStatusRight; }
    // The actions a selected set enables.
    QList<QAction*> SetActions() const;
    bool SelectAccount(int accountId);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildTree(int selectId);
    QTreeWidgetItem* AddNode(const RgzAccount& record);
    void NodeSelected(QTreeWidgetItem* node);
    void ShowNoAccount();
    void ShowAccount(QTreeWidgetItem* node);
    void EditItemRecord(const RgzAccountfield& record);
    void MoveItem(bool up);
    void RememberCurrent();

    std::unique_ptr<TgzAccountSet> FAccounts;
    std::unique_ptr<TgzAccountfieldsSet> FItems;
    RgzAccount FCurrent;
    QTreeWidget* FTree;
    QTreeWidgetItem* FActiveRoot;
    QTreeWidgetItem* FHistoryRoot;
    TDBGrid* FGrid;
    QLabel* FHeader;
    QLabel* FStatusLeft;
    QLabel* FStatusRight;
    QAction* FNew;
    QAction* FEdit;
    QAction* FDelete;
    QAction* FRefresh;
    QAction* FPrint;
    QAction* FAddItem;
    QAction* FEditItem;
    QAction* FUp;
    QAction* FDown;
};

// The module command for account sets: requires right 44, then opens the window modeless.
void ShowAccountSets(QWidget* parent);

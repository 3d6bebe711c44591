/*
 * Window with a tree of account sets, split into an in-use branch and a historical branch, and a
 * grid of the selected set's wage items. Each set node carries a copy of its record under
 * kRecordRole. Selecting a node copies that record into FCurrent, opens the set's items and
 * enables the set actions, while ShowNoAccount clears all three. Commands run inside RunCommand,
 * and dialogs are shown through RunAccountEditor and RunFieldEditor, which save through FAccounts
 * or FItems. On close the current set's Id is stored in an option, and the next window reselects
 * that set.
 */
#include "payroll/gzAccountList.h"
#include "data/CommandGuard.h"
#include "data/Database.h"
#include "data/Errors.h"
#include "data/Prompts.h"
#include "payroll/gzAccountEdit.h"
#include "payroll/gzAccountFieldEdit.h"
#include "payroll/gzAccountSet.h"
#include "payroll/gzAccountfieldsSet.h"
#include "operators/CurrentOperator.h"
#include "report/store/Reporter.h"
#include "config/KeyValue2.h"
#include "operators/Operator.h"
#include "config/Options.h"
#include "operators/RightCatalog.h"
#include "ui/DBGrid.h"
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The two roots carry no value under this role, which is how CarriesAccount tells a set node from
// a branch root.
constexpr int kRecordRole = Qt::UserRole + 1;

// A null node, or a root, yields a default-constructed record.
RgzAccount NodeRecord(const QTreeWidgetItem* node) {
    return node ? node->data(0, kRecordRole).value<RgzAccount>() : RgzAccount();
}

bool CarriesAccount(const QTreeWidgetItem* node) {
    return node && node->data(0, kRecordRole).isValid();
}

// setDefaultAction makes the button follow the action's text and enabled state and trigger it when
// clicked.
QToolButton* ButtonFor(QAction* action, QWidget* parent, const char* name) {
    auto* button = new QToolButton(parent);
    button->setDefaultAction(action);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

} // namespace

TgzAccountListFrm::TgzAccountListFrm(QWidget* parent)
    : TWinFrm(parent), FAccounts(std::make_unique<TgzAccountSet>()),
      FItems(std::make_unique<TgzAccountfieldsSet>()) {
    setObjectName(QStringLiteral("gzAccountListFrm"));
    setWindowTitle(QStringLiteral("工资帐套"));
    resize(860, 520);
    // By default both editors run the dialog modally. Replacing them changes only how the dialog
    // is run, not how it saves.
    RunAccountEditor = [](TgzAccountEditFrm& dialog) { return dialog.exec() == QDialog::Accepted; };
    RunFieldEditor = [](TgzAccountFieldEditFrm& dialog) { return dialog.exec() == QDialog::Accepted; };

    // Each command is wrapped in RunCommand, so an exception such as a missing right from
    // RequireRight is reported instead of leaving the slot.
    auto command = [this](QAction* action, void (TgzAccountListFrm::*method)()) {
        connect(action, &QAction::triggered, this,
                [this, method] { RunCommand([this, method] { (this->*method)(); }); });
    };
    auto makeAction = [this](const QString& caption, const char* name) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    FNew = makeAction(QStringLiteral("新建"), "actNew");
    FEdit = makeAction(QStringLiteral("修改"), "actEdit");
    FDelete = makeAction(QStringLiteral("删除"), "actDelete");
    FRefresh = makeAction(QStringLiteral("刷新"), "actRefresh");
    FPrint = makeAction(QStringLiteral("打印"), "actPrint");
    FAddItem = makeAction(QStringLiteral("添加项目"), "actAddItem");
    FEditItem = makeAction(QStringLiteral("修改"), "actEditItem");
    FUp = makeAction(QStringLiteral("上移"), "actUp");
    FDown = makeAction(QStringLiteral("下移"), "actDown");
    QAction* exit = makeAction(QStringLiteral("退出"), "actExit");
    command(FNew, &TgzAccountListFrm::NewAccount);
    command(FEdit, &TgzAccountListFrm::EditAccount);
    command(FDelete, &TgzAccountListFrm::DeleteAccount);
    command(FRefresh, &TgzAccountListFrm::RefreshAccounts);
    command(FPrint, &TgzAccountListFrm::PrintAccounts);
    command(FAddItem, &TgzAccountListFrm::AddItem);
    command(FEditItem, &TgzAccountListFrm::EditItem);
    command(FUp, &TgzAccountListFrm::MoveItemUp);
    command(FDown, &TgzAccountListFrm::MoveItemDown);
    connect(exit, &QAction::triggered, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("ToolBar1"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolbar->addAction(FNew);
    toolbar->addAction(FEdit);
    toolbar->addAction(FDelete);
    toolbar->addAction(FRefresh);
    layout->addWidget(toolbar);

    auto* splitter = new QSplitter(this);
    layout->addWidget(splitter, 1);
    FTree = new QTreeWidget(splitter);
    FTree->setObjectName(QStringLiteral("tvAccounts"));
    FTree->setHeaderHidden(true);
    FTree->setContextMenuPolicy(Qt::ActionsContextMenu);
    // With ActionsContextMenu the tree's context menu lists its actions in the order they are
    // added: edit, a separator, then new.
    FTree->addAction(FEdit);
    auto* treeSeparator = new QAction(this);
    treeSeparator->setSeparator(true);
    FTree->addAction(treeSeparator);
    FTree->addAction(FNew);

    auto* panel = new QWidget(splitter);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout;
    FHeader = new QLabel(panel);
    FHeader->setObjectName(QStringLiteral("lblAccount"));
    header->addWidget(FHeader, 1);
    header->addWidget(ButtonFor(FAddItem, panel, "btnAddItem"));
    header->addWidget(ButtonFor(FEditItem, panel, "btnEditItem"));
    header->addWidget(ButtonFor(FUp, panel, "btnUp"));
    header->addWidget(ButtonFor(FDown, panel, "btnDown"));
    auto* accountButton = new QToolButton(panel);
    accountButton->setObjectName(QStringLiteral("btnAccount"));
    accountButton->setText(QStringLiteral("账套  ▼"));
    accountButton->setPopupMode(QToolButton::InstantPopup);
    auto* accountMenu = new QMenu(accountButton);
    accountMenu->addAction(FEdit);
    accountMenu->addSeparator();
    accountMenu->addAction(FNew);
    accountButton->setMenu(accountMenu);
    header->addWidget(accountButton);
    panelLayout->addLayout(header);
    // The grid shows FItems' data set, using the layout numbered ItemLayoutId.
    FGrid = new TDBGrid(panel, ItemLayoutId, &FItems->DataSet());
    FGrid->setObjectName(QStringLiteral("grdItems"));
    panelLayout->addWidget(FGrid, 1);
    // A double-click edits only while the action is enabled, that is, while a set is shown.
    connect(FGrid, &TzqGridcx::DblClick, this, [this] {
        if (FEditItem->isEnabled())
            FEditItem->trigger();
    });
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 640});

    // The menus of 输出 and 设置 come after the grid, whose actions they offer.
    auto* output = new QToolButton(toolbar);
    output->setObjectName(QStringLiteral("btnOutput"));
    output->setText(QStringLiteral("输出"));
    output->setPopupMode(QToolButton::InstantPopup);
    auto* outputMenu = new QMenu(output);
    outputMenu->addAction(FPrint);
    outputMenu->addSeparator();
    outputMenu->addAction(FGrid->ActionExport2Excel());
    outputMenu->addAction(FGrid->ActionExport2Html());
    output->setMenu(outputMenu);
    toolbar->addWidget(output);
    auto* settings = new QToolButton(toolbar);
    settings->setObjectName(QStringLiteral("btnSettings"));
    settings->setText(QStringLiteral("设置"));
    settings->setPopupMode(QToolButton::InstantPopup);
    auto* settingsMenu = new QMenu(settings);
    settingsMenu->addAction(FGrid->ActionColVisible());
    settingsMenu->addAction(FGrid->ActionTableStyleSave());
    settingsMenu->addSeparator();
    settingsMenu->addAction(QStringLiteral("选项"))->setObjectName(QStringLiteral("actOptions"));
    settings->setMenu(settingsMenu);
    toolbar->addWidget(settings);
    toolbar->addAction(exit);

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    FStatusLeft = new QLabel(status);
    FStatusLeft->setObjectName(QStringLiteral("lblStatusLeft"));
    FStatusRight = new QLabel(status);
    FStatusRight->setObjectName(QStringLiteral("lblStatusRight"));
    status->addWidget(FStatusLeft, 1);
    status->addPermanentWidget(FStatusRight);
    layout->addWidget(status);

    // The roots are created once and never deleted; BuildTree replaces only their children.
    FActiveRoot = new QTreeWidgetItem(FTree, {QStringLiteral("在用帐套")});
    FHistoryRoot = new QTreeWidgetItem(FTree, {QStringLiteral("历史帐套")});
    // currentItemChanged passes the new item first, and only that item is used.
    connect(FTree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node) { RunCommand([this, node] { NodeSelected(node); }); });

    // Disabling the set actions before the first load keeps them off even if loading the sets
    // fails.
    ShowNoAccount();
    // Reselects the set remembered at the last close. If no node has that Id, nothing is selected.
    RunCommand([this] { BuildTree(Options().GetInt(LastAccountOption)); });
}

TgzAccountListFrm::~TgzAccountListFrm() = default;

QList<QAction*> TgzAccountListFrm::SetActions() const {
    // FNew is left out, so a new set can be made while nothing is selected.
    return {FEdit, FDelete, FRefresh, FPrint, FAddItem, FEditItem, FUp, FDown};
}

void TgzAccountListFrm::closeEvent(QCloseEvent* event) {
    // Running inside RunCommand means a failure to write the option is reported, and the close
    // still proceeds.
    RunCommand([this] { RememberCurrent(); });
    TWinFrm::closeEvent(event);
}

void TgzAccountListFrm::RememberCurrent() {
    // Writes only a real set, and only when its Id differs from the one already stored.
    if (FCurrent.Id > 0 && FCurrent.Id != Options().GetInt(LastAccountOption))
        Options().SetInt(LastAccountOption, FCurrent.Id);
}

QTreeWidgetItem* TgzAccountListFrm::AddNode(const RgzAccount& record) {
    // The Active flag picks the branch, and the node is appended at the end of it.
    auto* node = new QTreeWidgetItem(record.Active ? FActiveRoot : FHistoryRoot, {record.AcountName});
    node->setData(0, kRecordRole, QVariant::fromValue(record));
    return node;
}

void TgzAccountListFrm::BuildTree(int selectId) {
    // Signals are blocked so that clearing and refilling the tree does not call NodeSelected for
    // each change. The selection is shown by calling ShowAccount directly at the end.
    const QSignalBlocker blocker(FTree);
    // Clearing the current item before deleting the children means the tree never points at a
    // deleted node.
    FTree->setCurrentItem(nullptr);
    qDeleteAll(FActiveRoot->takeChildren());
    qDeleteAll(FHistoryRoot->takeChildren());
    ShowNoAccount();
    FAccounts->Open();
    QTreeWidgetItem* selected = nullptr;
    TDataSet& ds = FAccounts->DataSet();
    // Open sorts the sets by Id, so within each branch the nodes appear in Id order.
    for (ds.First(); !ds.Eof(); ds.Next()) {
        QTreeWidgetItem* node = AddNode(FAccounts->GetRecord());
        // A selectId of 0 or less selects nothing. RefreshAccounts passes FCurrent.Id, so the same
        // set stays selected while it still exists.
        if (selectId > 0 && NodeRecord(node).Id == selectId)
            selected = node;
    }
    FTree->expandAll();
    if (selected) {
        FTree->setCurrentItem(selected);
        ShowAccount(selected);
    }
}

// Signals are not blocked here, so setting the item calls NodeSelected and shows the set. When no
// node matches, the selection is left unchanged and false is returned.
bool TgzAccountListFrm::SelectAccount(int accountId) {
    for (QTreeWidgetItem* root : {FActiveRoot, FHistoryRoot})
        for (int i = 0; i < root->childCount(); ++i)
            if (NodeRecord(root->child(i)).Id == accountId) {
                FTree->setCurrentItem(root->child(i));
                return true;
            }
    return false;
}

void TgzAccountListFrm::NodeSelected(QTreeWidgetItem* node) {
    // Selecting a root does nothing, so FCurrent, the grid and the enabled actions stay those of
    // the last set shown.
    if (CarriesAccount(node))
        ShowAccount(node);
    else if (!node)
        ShowNoAccount();
}

void TgzAccountListFrm::ShowNoAccount() {
    FCurrent = RgzAccount();
    // Closing the items data set empties the grid.
    FItems->DataSet().Close();
    FHeader->setText(QStringLiteral("没有打开的账套"));
    FStatusLeft->clear();
    FStatusRight->clear();
    for (QAction* action : SetActions())
        action->setEnabled(false);
}

void TgzAccountListFrm::ShowAccount(QTreeWidgetItem* node) {
    FCurrent = NodeRecord(node);
    // Moves FAccounts' cursor to the shown set, keeping the data set's current row in step with
    // the tree.
    FAccounts->DataSet().Locate(FAccounts->IdFld->FieldName(), FCurrent.Id);
    FItems->OpenItems(FCurrent.Id);
    FHeader->setText(FCurrent.AcountName);
    // For a set named 工资A in the in-use branch this reads "  \在用帐套\工资A".
    FStatusLeft->setText(QStringLiteral("  \\%1\\%2").arg(node->parent()->text(0), FCurrent.AcountName));
    FStatusRight->setText(
        QStringLiteral("创建人: %1  创建时间: %2  ")
            .arg(FCurrent.Architect, FCurrent.Architime.toString(QStringLiteral("yyyy年MM月dd日"))));
    for (QAction* action : SetActions())
        action->setEnabled(true);
}

// The layouts of group 34 see the account sets as d0 and the items of the open set as d1.
void TgzAccountListFrm::PrintAccounts() {
    // The items data set is the one ShowAccount opened, so the printout follows the tree's
    // selection.
    PrintReports({&FAccounts->DataSet(), &FItems->DataSet()}, PrintGroup, this);
}

void TgzAccountListFrm::NewAccount() {
    // RequireRight throws when the operator lacks the right, and RunCommand reports it.
    CurrentOperator().RequireRight(Rights::AccountSets);
    RgzAccount record;
    // A new set starts in use, with the current login as its creator and the time from
    // Db().ServerNow().
    record.Active = true;
    record.Architect = CurrentOperator().LoginId;
    record.Architime = Db().ServerNow();
    TgzAccountEditFrm dialog(this);
    dialog.SetRecord(record);
    dialog.SaveOperation = [this](RgzAccount& r) { return FAccounts->SaveRecord(r); };
    if (!RunAccountEditor(dialog))
        return;
    // Record() holds the saved set, including its Id and table name. Selecting the new node shows
    // it. On cancel nothing is added.
    FTree->setCurrentItem(AddNode(dialog.Record()));
}

void TgzAccountListFrm::EditAccount() {
    CurrentOperator().RequireRight(Rights::AccountSets);
    QTreeWidgetItem* node = FTree->currentItem();
    // Both are checked because clicking a root leaves FCurrent holding the last set while the
    // current node is the root.
    if (FCurrent.Id <= 0 || !CarriesAccount(node)) {
        ShowWarning(QStringLiteral("\r\n没有打开的账套"));
        return;
    }
    TgzAccountEditFrm dialog(this);
    dialog.SetRecord(FCurrent);
    dialog.SaveOperation = [this](RgzAccount& r) { return FAccounts->SaveRecord(r); };
    if (!RunAccountEditor(dialog))
        return;
    const RgzAccount saved = dialog.Record();
    // When the flag is unchanged the node is updated in place, and ShowAccount refreshes the
    // header, status bar and items.
    if (saved.Active == FCurrent.Active) {
        node->setText(0, saved.AcountName);
        node->setData(0, kRecordRole, QVariant::fromValue(saved));
        ShowAccount(node);
        return;
    }
    // When the flag changed, a node is added to the other branch and made current before the old
    // one is deleted. Deleting a node that is no longer current sends no selection change.
    QTreeWidgetItem* moved = AddNode(saved);
    FTree->setCurrentItem(moved);
    delete node;
}

void TgzAccountListFrm::DeleteAccount() {
    CurrentOperator().RequireRight(Rights::AccountSets);
    QTreeWidgetItem* node = FTree->currentItem();
    if (FCurrent.Id <= 0 || !CarriesAccount(node))
        return;
    const RgzAccount record = FCurrent;
    // This check runs before asking. DeleteAccount counts again inside its transaction, so a sheet
    // written in the meantime still blocks the delete.
    if (!TgzAccountSet::HasNoWageData(record)) {
        ShowWarning(TgzAccountSet::DeleteRefusal(record.AcountName));
        return;
    }
    if (!AskOkCancel(QStringLiteral("\r\n确定要删除\"%1\"吗?").arg(record.AcountName), false))
        return;
    // A refusal or error throws out of here, leaving the tree and the display untouched.
    FAccounts->DeleteAccount(record);
    {
        // Signals are blocked so that deleting the current node does not send a selection change;
        // ShowNoAccount then clears the display explicitly.
        const QSignalBlocker blocker(FTree);
        FTree->setCurrentItem(nullptr);
        delete node;
    }
    ShowNoAccount();
}

void TgzAccountListFrm::RefreshAccounts() {
    CurrentOperator().RequireRight(Rights::AccountSets);
    // If the current set was deleted elsewhere, the rebuilt tree selects nothing.
    BuildTree(FCurrent.Id);
}

void TgzAccountListFrm::AddItem() {
    CurrentOperator().RequireRight(Rights::AccountSets);
    if (FCurrent.Id <= 0)
        return;
    RgzAccountfield record;
    // The new item gets the set's Id and wage table name; its other fields keep their defaults.
    record.AcountId = FCurrent.Id;
    record.TableName = FCurrent.Acountable;
    EditItemRecord(record);
}

void TgzAccountListFrm::EditItem() {
    CurrentOperator().RequireRight(Rights::AccountSets);
    // Editing needs a row in the items grid; the row under the cursor is the one edited.
    if (FCurrent.Id <= 0 || !FItems->DataSet().Active() || FItems->DataSet().IsEmpty())
        return;
    EditItemRecord(FItems->GetRecord());
}

void TgzAccountListFrm::EditItemRecord(const RgzAccountfield& record) {
    TgzAccountFieldEditFrm dialog(this);
    dialog.SetRecord(record);
    dialog.SaveOperation = [this](RgzAccountfield& r) { return FItems->SaveRecord(r); };
    dialog.TrialOperation = [](const RgzAccountfield& r) { return TgzAccountfieldsSet::TryFormula(r); };
    // SetRecord ran before TrialOperation was set, so the check it triggered through textChanged
    // only cleared the line. This call shows the first real result.
    dialog.ShowTrial();
    RunFieldEditor(dialog);
}

void TgzAccountListFrm::MoveItemUp() {
    MoveItem(true);
}
void TgzAccountListFrm::MoveItemDown() {
    MoveItem(false);
}

void TgzAccountListFrm::MoveItem(bool up) {
    CurrentOperator().RequireRight(Rights::AccountSets);
    if (FCurrent.Id <= 0 || !FItems->DataSet().Active() || FItems->DataSet().IsEmpty())
        return;
    const RgzAccountfield item = FItems->GetRecord();
    if (up)
        FItems->MoveUp(item);
    else
        FItems->MoveDown(item);
    // The items are reloaded after the move, and the Id field is passed along.
    FItems->RefreshAt(FItems->IdFld);
}

void TgzAccountListFrm::ReportBrokenFormulas() {
    const QStringList broken = TgzAccountfieldsSet::BrokenFormulas();
    if (broken.isEmpty())
        return;
    // At most 20 names are listed. For example, with 27 broken formulas the first 20 are shown,
    // followed by a line saying 7 more.
    const qsizetype shown = std::min<qsizetype>(broken.size(), 20);
    QString text = QStringLiteral("下列项目的计算公式不能计算, 工资表中它们将没有数值; 请修改公式或调整计算顺序:\r\n\r\n") +
                   broken.mid(0, shown).join(QStringLiteral("\r\n"));
    if (broken.size() > shown)
        text += QStringLiteral("\r\n…… 另有 %1 个项目.").arg(broken.size() - shown);
    ShowInfo(text);
}

void ShowAccountSets(QWidget* parent) {
    RunCommand([parent] {
        // The right is checked before the window is built, so without it no window appears.
        CurrentOperator().RequireRight(Rights::AccountSets);
        auto* window = new TgzAccountListFrm(parent);
        window->show();
        // The report runs after show(), so its message appears over the window that is already
        // open.
        window->ReportBrokenFormulas();
    });
}

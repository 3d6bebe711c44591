/*
 * Shows a window where the operator picks the wage account set for each employee. Employees come
 * from TgzAccountempSet into an edit grid where only the 适用账套 column takes focus. That column is
 * set either through a combo-box delegate or through the grid's batch update, and both paths end
 * in SetAccountOfCurrent and mark the window edited. The buttons are enabled from IsModified, and
 * the commands that reload first ask before dropping unsaved changes. The 账套 menu is rebuilt from
 * the sets after every open, cancel and refresh.
 */
#include "payroll/gzAccountemp.h"
#include "ui/zqMenuButton.h"
#include "data/CommandGuard.h"
#include "data/DataSet.h"
#include "data/DbValue.h"
#include "data/Prompts.h"
#include "operators/CurrentOperator.h"
#include "operators/RightCatalog.h"
#include "payroll/gzAccountSet.h"
#include "payroll/gzAccountempFilter.h"
#include "payroll/gzAccountempSet.h"
#include "personnel/EmployeeWhere.h"
#include "report/store/Reporter.h"
#include "ui/EditGrid.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shared by MayDropEdits and CancelEdits; the leading line break is part of the prompt text.
const QString kDropEdits = QStringLiteral("\r\n确定要放弃所做的修改吗?");

// The 适用账套 cell: a drop-down of the set names, the first entry empty for "no set".
class TAccountDelegate : public QStyledItemDelegate {
public:
    TAccountDelegate(TgzAccountempFrm* window, QObject* parent) : QStyledItemDelegate(parent), FWindow(window) {}

    // The entries carry the set Id as data, with a null QVariant for the leading empty entry, so
    // setEditorData and setModelData compare Ids rather than names.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("cbbAccountCell"));
        combo->addItem(QString(), QVariant());
        TgzAccountSet& accounts = FWindow->Employees().Accounts();
        TDataSet& ds = accounts.DataSet();
        for (int row = 0; ds.Active() && row < ds.RecordCount(); ++row)
            combo->addItem(VarToText(ds.ValueAt(row, accounts.AcountNameFld->Index())),
                           ds.ValueAt(row, accounts.IdFld->Index()));
        // A choice counts at once, so 保存 pressed next finds it even while the cell is still open.
        auto* self = const_cast<TAccountDelegate*>(this);
        connect(combo, &QComboBox::activated, self, [self, combo] { Q_EMIT self->commitData(combo); });
        return combo;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* combo = static_cast<QComboBox*>(editor);
        TDataSet& ds = FWindow->Employees().DataSet();
        const QVariant id = ds.ValueAt(index.row(), FWindow->Employees().AccountIdFld->Index());
        // A null Id selects the empty entry. An Id not among the sets makes findData return -1,
        // which std::max turns into 0, so the cell then shows empty too.
        const int found = id.isNull() ? 0 : combo->findData(VarToInt(id));
        combo->setCurrentIndex(std::max(found, 0));
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        auto* combo = static_cast<QComboBox*>(editor);
        TDataSet& ds = FWindow->Employees().DataSet();
        const QVariant chosen = combo->currentData();
        const QVariant held = ds.ValueAt(index.row(), FWindow->Employees().AccountIdFld->Index());
        // Returns without touching the row when both are null or both hold the same Id, so opening
        // and leaving the cell without a new choice does not mark the window edited.
        if (chosen.isNull() == held.isNull() && (chosen.isNull() || VarToInt(chosen) == VarToInt(held)))
            return;
        // SetRecNo counts from 1, so view row 0 is record 1. The record is moved there first
        // because ChooseAccount acts on the current row.
        ds.SetRecNo(index.row() + 1);
        FWindow->ChooseAccount(chosen);
    }

private:
    TgzAccountempFrm* FWindow;
};

} // namespace

TgzAccountempFrm::TgzAccountempFrm(QWidget* parent)
    : TWinFrm(parent), FEmployees(std::make_unique<TgzAccountempSet>()) {
    setObjectName(QStringLiteral("gzAccountempFrm"));
    setWindowTitle(QStringLiteral("员工设置"));
    resize(900, 600);

    // When method is null nothing is connected and the caller wires the action itself, as 退出 is
    // wired to close; otherwise the method runs through RunCommand.
    auto makeAction = [this](const QString& caption, const char* name, void (TgzAccountempFrm::*method)()) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        if (method)
            connect(action, &QAction::triggered, this, [this, method] { RunCommand([this, method] { (this->*method)(); }); });
        return action;
    };
    FSave = makeAction(QStringLiteral("保存"), "actSave", &TgzAccountempFrm::Save);
    FCancel = makeAction(QStringLiteral("取消"), "actCancel", &TgzAccountempFrm::CancelEdits);
    FRefresh = makeAction(QStringLiteral("刷新"), "actRefresh", &TgzAccountempFrm::Refresh);
    QAction* print = makeAction(QStringLiteral("打印"), "actPrint", &TgzAccountempFrm::Print);
    QAction* exit = makeAction(QStringLiteral("退出"), "actExit", nullptr);
    connect(exit, &QAction::triggered, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("ToolBar1"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolbar->addAction(FSave);
    toolbar->addAction(FCancel);
    // NewMenuButton hands back the button's menu through its last argument. FAccountMenu is then
    // filled by BuildAccountMenu.
    toolbar->addWidget(NewMenuButton(this, QStringLiteral("账套"), "btnAccounts", FAccountMenu));
    toolbar->addAction(FRefresh);
    layout->addWidget(toolbar);

    FFilter = new TgzAccountempFilterFra(this);
    layout->addWidget(FFilter);
    connect(FFilter->FindButton(), &QPushButton::clicked, this, [this] { RunCommand([this] { Find(); }); });
    connect(FFilter->AdvancedButton(), &QPushButton::clicked, this, [this] { RunCommand([this] { Advanced(); }); });
    connect(FFilter->ResetButton(), &QPushButton::clicked, this, [this] { RunCommand([this] { ResetFilter(); }); });

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlGrid"));
    layout->addWidget(panel, 1);
    FGrid = new TEditGrid(panel, LayoutId, &FEmployees->DataSet());
    FGrid->setObjectName(QStringLiteral("grdEmployees"));
    FGrid->SetMultiSelect(true);
    // Only the set can be changed: every other column is passed over.
    for (int i = 0; i < FEmployees->DataSet().FieldCount(); ++i) {
        TField* field = FEmployees->DataSet().Field(i);
        if (field != FEmployees->AccountNameFld)
            FGrid->SetColumnFocusing(field, false);
    }
    const int accountColumn = FGrid->ColumnOfField(FEmployees->AccountNameFld);
    FGrid->View()->setItemDelegateForColumn(accountColumn, new TAccountDelegate(this, FGrid));
    FGrid->BatchProc = [this] { return StoreBatchRow(); };

    // 输出 and 设置 offer the grid's own actions, so they come after it.
    QMenu* output = nullptr;
    // output starts null and is filled in by NewMenuButton, which is why it can be used on the
    // next line.
    toolbar->addWidget(NewMenuButton(this, QStringLiteral("输出"), "btnOutput", output));
    output->addAction(print);
    output->addSeparator();
    output->addAction(FGrid->ActionExport2Excel());
    output->addAction(FGrid->ActionExport2Html());
    QMenu* settings = nullptr;
    toolbar->addWidget(NewMenuButton(this, QStringLiteral("设置"), "btnSettings", settings));
    settings->addAction(FGrid->ActionColVisible());
    settings->addAction(FGrid->ActionTableStyleSave());
    settings->addSeparator();
    settings->addAction(QStringLiteral("选项"))->setObjectName(QStringLiteral("actOptions"));
    toolbar->addAction(exit);

    auto* hintBar = new QWidget(this);
    hintBar->setObjectName(QStringLiteral("pnlHint"));
    auto* hintLayout = new QHBoxLayout(hintBar);
    hintLayout->setContentsMargins(4, 2, 4, 2);
    auto* hint = new QLabel(QStringLiteral(" 提示: 请在以上表格中选择员工合适的工资账套,然后保存."), hintBar);
    hint->setObjectName(QStringLiteral("lblHint"));
    FProgress = new QProgressBar(hintBar);
    FProgress->setObjectName(QStringLiteral("pbProgress"));
    FProgress->setMaximumWidth(200);
    FProgress->setVisible(false);
    hintLayout->addWidget(hint, 1);
    hintLayout->addWidget(FProgress);
    layout->addWidget(hintBar);
    connect(FEmployees.get(), &TZqClientDataSet::Progress, this, [this](int count, int position) {
        FProgress->setMaximum(count);
        FProgress->setValue(position);
        // The bar shows only while position is below count, and it hides itself once a Progress
        // signal reaches the count.
        FProgress->setVisible(position < count);
    });

    // Opening with filter 0 and resetting the filter run as one command. ShowState then sets the
    // buttons from whatever state the set ended in.
    RunCommand([this] {
        Open(0);
        ResetFilter();
    });
    ShowState();
}

TgzAccountempFrm::~TgzAccountempFrm() = default;

void TgzAccountempFrm::BuildAccountMenu() {
    FAccountMenu->clear();
    TgzAccountSet& accounts = FEmployees->Accounts();
    TDataSet& ds = accounts.DataSet();
    for (int row = 0; ds.Active() && row < ds.RecordCount(); ++row) {
        const int id = VarToInt(ds.ValueAt(row, accounts.IdFld->Index()));
        QAction* action = FAccountMenu->addAction(VarToText(ds.ValueAt(row, accounts.AcountNameFld->Index())));
        action->setObjectName(QStringLiteral("actAccount%1").arg(id));
        connect(action, &QAction::triggered, this, [this, id] { RunCommand([this, id] { ShowAccount(id); }); });
    }
}

void TgzAccountempFrm::Open(int accountFilter) {
    FEmployees->OpenEmployees(accountFilter);
    BuildAccountMenu();
    ShowState();
}

void TgzAccountempFrm::ShowState() {
    // 保存 and 取消 need unsaved changes; 刷新 needs none.
    const bool edited = FEmployees->IsModified();
    FSave->setEnabled(edited);
    FCancel->setEnabled(edited);
    FRefresh->setEnabled(!edited);
}

void TgzAccountempFrm::Edited() {
    // Sets the buttons as for a modified set without asking IsModified, since it is called right
    // after an account was assigned.
    FSave->setEnabled(true);
    FCancel->setEnabled(true);
    FRefresh->setEnabled(false);
}

bool TgzAccountempFrm::MayDropEdits() {
    // An edit still open in the grid is posted first so that IsModified counts it. With no
    // changes, no question is asked.
    FEmployees->PostIfEditing();
    return !FEmployees->IsModified() || AskOkCancel(kDropEdits);
}

// The delegate calls this with the current record already moved to the edited row; accountId is
// null for the empty entry.
void TgzAccountempFrm::ChooseAccount(const QVariant& accountId) {
    CurrentOperator().RequireRight(Rights::EmployeeAccountSets);
    FEmployees->SetAccountOfCurrent(accountId);
    Edited();
}

// A row of the batch update: the name typed (or chosen) for 适用账套 names the set.
bool TgzAccountempFrm::StoreBatchRow() {
    CurrentOperator().RequireRight(Rights::EmployeeAccountSets);
    const QString name = FEmployees->AccountNameFld->AsString();
    // AccountIdOfName gives no value when no set has that name. The message shows the name
    // trimmed, while the lookup is passed the name as read from the field.
    const std::optional<QVariant> id = FEmployees->AccountIdOfName(name);
    if (!id) {
        ShowInfo(QStringLiteral("没有名为\"%1\"的账套.").arg(name.trimmed()));
        return false;
    }
    FEmployees->SetAccountOfCurrent(*id);
    Edited();
    return true;
}

void TgzAccountempFrm::Save() {
    CurrentOperator().RequireRight(Rights::EmployeeAccountSets);
    FEmployees->SaveAccounts();
    // Hides the bar whatever the last Progress signal was, since the bar otherwise hides only when
    // position reaches count.
    FProgress->setVisible(false);
    ShowState();
}

void TgzAccountempFrm::CancelEdits() {
    // Asks every time without checking IsModified, because ShowState enables 取消 only when the set
    // is modified.
    if (!AskOkCancel(kDropEdits))
        return;
    FEmployees->RefreshAtEmployee();
    BuildAccountMenu();
    ShowState();
}

void TgzAccountempFrm::Refresh() {
    if (!MayDropEdits())
        return;
    FEmployees->RefreshAtEmployee();
    BuildAccountMenu();
    ShowState();
}

void TgzAccountempFrm::ShowAccount(int accountId) {
    if (!MayDropEdits())
        return;
    Open(accountId);
}

void TgzAccountempFrm::Find() {
    if (!MayDropEdits())
        return;
    FFilter->FillWhere(*FEmployees->Where());
    // Opens with 0 when the filter's WithoutAccount() is set and with -1 otherwise, the same value
    // Advanced uses.
    Open(FFilter->WithoutAccount() ? 0 : -1);
}

void TgzAccountempFrm::Advanced() {
    if (!MayDropEdits())
        return;
    FindEmployees(
        [this](TEmployeeWhere& where) {
            RunCommand([this, &where] {
                // The chosen condition is assigned to the set's Where() before Open(-1) reloads.
                // The callback always returns true.
                FEmployees->Where()->Assign(where);
                Open(-1);
            });
            return true;
        },
        this, FFinderRunner);
}

void TgzAccountempFrm::ResetFilter() { FFilter->Reset(); }

void TgzAccountempFrm::Print() { PrintReports({&FEmployees->DataSet()}, ReportGroup, this); }

// Changes nobody saved are not lost by closing the window.
bool TgzAccountempFrm::MayClose() {
    bool close = true;
    RunCommand([this, &close] {
        FEmployees->PostIfEditing();
        if (!FEmployees->IsModified())
            return;
        TMessageRequest request;
        request.Caption = ApplicationTitle();
        request.Text = QStringLiteral("\r\n员工的账套已修改, 是否保存?\t\t");
        request.Icon = TPromptIcon::Question;
        request.Buttons = {TPromptButton::Yes, TPromptButton::No, TPromptButton::Cancel};
        request.DefaultButton = TPromptButton::Yes;
        const TPromptButton answer = Prompter().Message(request);
        // Cancel keeps the window open. No lets it close without saving.
        if (answer == TPromptButton::Cancel)
            close = false;
        else if (answer == TPromptButton::Yes) {
            // close is cleared before Save, so if Save does not return normally the window stays
            // open. When Save returns, the window closes only if nothing is left modified.
            close = false;
            Save();
            close = !FEmployees->IsModified();
        }
    });
    return close;
}

void ShowAccountMembers(QWidget* parent) {
    RunCommand([parent] {
        // The right is checked before the window is created and shown.
        CurrentOperator().RequireRight(Rights::EmployeeAccountSets);
        auto* window = new TgzAccountempFrm(parent);
        window->show();
    });
}

/*
 * Implements the wage-sheet window and, through a second constructor, the small dialog that feeds
 * employees into a sheet. The main window keeps one tab per active account set; each tab pairs a
 * TgzAccountableSet with a TgzSheetGrid, and all tabs show the same month sheet, whose header is
 * held in FMonth. ComputeState derives one state from FMonth, the operator and the current grid,
 * and ApplyState turns that state into enabled actions, read-only widgets and hint text. Commands
 * run through RunCommand. Any command that leaves the shown sheet asks MayLeave first, which saves
 * through SavePage. The import dialog never builds the page control, so the page and state helpers
 * return early for it.
 */
#include "payroll/gzAccountable.h"
#include "ui/zqMenuButton.h"
#include "config/EmployeeLabels.h"
#include "config/Options.h"
#include "config/PickListCombo.h"
#include "config/PickListIds.h"
#include "data/CommandGuard.h"
#include "data/DataSet.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "data/Errors.h"
#include "data/Prompts.h"
#include "operators/CurrentOperator.h"
#include "operators/RightCatalog.h"
#include "org/DeptPickEdit.h"
#include "payroll/gzAccountSet.h"
#include "payroll/gzAccountableSet.h"
#include "payroll/gzMonthNew.h"
#include "payroll/gzMonthOpen.h"
#include "payroll/gzMonthSet.h"
#include "payroll/gzSheetGrid.h"
#include "personnel/EmpPick.h"
#include "personnel/EmployeeSet.h"
#include "personnel/EmployeeWhere.h"
#include "report/store/Reporter.h"
#include "ui/zqEdit.h"
#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Appended to the hint only in the Browsing and Modified states, the two states in which the grids
// take edits.
const QString kEditHint = QStringLiteral("  提示: 回车跳格,上下键换行,计算项目不允许修改.");

// Hourglass for the span of a long step.
// Hides the progress bar however a long step ends.
class THideWhenDone {
public:
    // Holds the bar without owning it. The destructor only hides it, so the bar goes away when the
    // scope ends, whether by return or by exception.
    explicit THideWhenDone(QWidget* bar) : FBar(bar) {}
    ~THideWhenDone() { FBar->setVisible(false); }
    THideWhenDone(const THideWhenDone&) = delete;
    THideWhenDone& operator=(const THideWhenDone&) = delete;

private:
    QWidget* FBar;
};

// Sets the override cursor on construction and restores it on destruction, so each set is paired
// with exactly one restore even when a command throws. Copying is deleted so that no second
// restore can happen.
class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// Gives an empty string for an invalid time, such as the check time of a sheet nobody has checked,
// so the footer field stays blank. Any other time is shown to the second.
QString DateTimeText(const QDateTime& value) {
    return value.isValid() ? value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

} // namespace

// One TPage per active account set. The sheet is owned through unique_ptr, while the grid is a raw
// pointer that the window's destructor deletes. A TPage with no grid is also passed to SavePage
// when only the header is to be written.
struct TgzAccountableFrm::TPage {
    std::unique_ptr<TgzAccountableSet> Sheet;
    TgzSheetGrid* Grid = nullptr;
};

// BuildWindow must run before CloseAll, because CloseAll writes into the header widgets and looks
// up actLock. The account sets are then opened inside RunCommand. A month sheet is shown only if
// at least one account set exists and TgzMonthSet::LatestMonth finds a month; otherwise the window
// stays in the Closed state.
TgzAccountableFrm::TgzAccountableFrm(QWidget* parent) : TWinFrm(parent), FAccounts(std::make_unique<TgzAccountSet>()) {
    setObjectName(QStringLiteral("gzAccountableFrm"));
    setWindowTitle(QStringLiteral("工资表"));
    resize(1100, 640);
    BuildWindow();
    CloseAll();
    TWaitCursor wait;
    RunCommand([this] {
        FAccounts->Open();
        if (FAccounts->DataSet().IsEmpty()) {
            Tell(QStringLiteral("\r\n请先至少设置一个工资账套再打开."), false);
            // The module command does not show a window without account sets.
            FNoAccounts = true;
            return;
        }
        // Builds the pages before ShowMonth runs, because ShowMonth loads every page in FPages.
        BuildPages();
        RGzMonth latest;
        if (TgzMonthSet::LatestMonth(latest))
            ShowMonth(latest);
    });
    // Switches from the waiting label at index 0 to the tab widget at index 1. This runs whatever
    // the command above did.
    FPageArea->setCurrentIndex(1);
}

// Only the grids are deleted here. The sheets are released afterwards, when FPages is destroyed
// with the other members.
TgzAccountableFrm::~TgzAccountableFrm() {
    // The grids go before the sheets they show.
    for (auto& page : FPages)
        delete page->Grid;
}

// The import-dialog form of the window. FImport is called once per chosen employee, and FEmployees
// runs the search. BuildWindow is not called, so there are no toolbar actions, pages or header
// edits; of the header widgets only FDept and FDeptButton are built.
TgzAccountableFrm::TgzAccountableFrm(QWidget* owner, TImportCallback callback)
    : TWinFrm(owner), FImport(std::move(callback)), FEmployees(std::make_unique<TEmployeeSet>()) {
    setObjectName(QStringLiteral("gzAccountableImportFrm"));
    setWindowTitle(QStringLiteral("导入..."));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Lives on its caller's stack for the span of the modal run.
    setAttribute(Qt::WA_DeleteOnClose, false);
    BuildImportDialog();
}

// ---------------------------------------------------------------------------------------------
// Building

QAction* TgzAccountableFrm::MakeAction(const QString& caption, const char* name,
                                       void (TgzAccountableFrm::*method)()) {
    // The window owns the action. It is recorded in FActions so that Action() can find it by
    // object name. The method is always run through RunCommand. A null method leaves the action
    // unconnected so the caller can wire it, as BuildWindow does for actExit.
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    if (method)
        connect(action, &QAction::triggered, this, [this, method] { RunCommand([this, method] { (this->*method)(); }); });
    FActions << action;
    return action;
}

// A linear search by object name that returns null when no action matches. Every name this file
// looks up is created in BuildWindow, and ApplyState dereferences the result directly.
QAction* TgzAccountableFrm::Action(const QString& objectName) const {
    for (QAction* action : FActions)
        if (action->objectName() == objectName)
            return action;
    return nullptr;
}

// The actions have to exist before BuildToolBar and BuildHeader look them up by name. The vertical
// layout is set on this widget first, because each builder appends its part to host->layout()
// after casting it to QVBoxLayout.
void TgzAccountableFrm::BuildWindow() {
    MakeAction(QStringLiteral("打开"), "actOpen", &TgzAccountableFrm::OpenSheet);
    MakeAction(QStringLiteral("新建"), "actNew", &TgzAccountableFrm::NewSheet);
    MakeAction(QStringLiteral("删除"), "actDelete", &TgzAccountableFrm::DeleteSheet);
    MakeAction(QStringLiteral("保存"), "actSave", &TgzAccountableFrm::Save);
    MakeAction(QStringLiteral("取消"), "actCancel", &TgzAccountableFrm::CancelEdits);
    MakeAction(QStringLiteral("锁定"), "actLock", &TgzAccountableFrm::LockOrUnlock);
    MakeAction(QStringLiteral("审核"), "actCheck", &TgzAccountableFrm::ToggleCheck);
    MakeAction(QStringLiteral("上张"), "actPrior", &TgzAccountableFrm::PriorSheet);
    MakeAction(QStringLiteral("下张"), "actNext", &TgzAccountableFrm::NextSheet);
    MakeAction(QStringLiteral("刷新"), "actRefresh", &TgzAccountableFrm::Refresh);
    MakeAction(QStringLiteral("打印"), "actPrint", &TgzAccountableFrm::Print);
    MakeAction(QStringLiteral("去除"), "actRemove", &TgzAccountableFrm::RemoveEmployee);
    MakeAction(QStringLiteral("添加"), "actAdd", &TgzAccountableFrm::AddEmployees);
    MakeAction(QStringLiteral("导入计件工资..."), "actImportJijian", &TgzAccountableFrm::ImportJijian);
    MakeAction(QStringLiteral("从Excel导入工资..."), "actImportExcel", &TgzAccountableFrm::ImportExcel);
    QAction* exit = MakeAction(QStringLiteral("退出"), "actExit", nullptr);
    connect(exit, &QAction::triggered, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildToolBar(this);
    BuildHeader(this);

    FPageArea = new QStackedWidget(this);
    FPageArea->setObjectName(QStringLiteral("pnlPages"));
    auto* wait = new QLabel(QStringLiteral("正在创建工资表,请稍候...."), FPageArea);
    wait->setObjectName(QStringLiteral("lblCreating"));
    wait->setAlignment(Qt::AlignCenter);
    FPageArea->addWidget(wait);
    FPageControl = new QTabWidget(FPageArea);
    FPageControl->setObjectName(QStringLiteral("pgcSheets"));
    FPageControl->setDocumentMode(true);
    FPageArea->addWidget(FPageControl);
    layout->addWidget(FPageArea, 1);
    // Connected after BuildToolBar, which creates the export and settings menus that PageChanged
    // clears and refills.
    connect(FPageControl, &QTabWidget::currentChanged, this, [this] { PageChanged(); });

    BuildFooter(this);
}

void TgzAccountableFrm::BuildToolBar(QWidget* host) {
    auto* toolbar = new QToolBar(host);
    toolbar->setObjectName(QStringLiteral("ToolBar1"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolbar->setIconSize(QSize(16, 16));
    // Each "|" entry in the list becomes a separator. Every other entry is the object name of an
    // action made in BuildWindow.
    for (const char* name : {"actOpen", "actNew", "actDelete", "|", "actSave", "actCancel", "|", "actLock", "actCheck",
                             "|", "actPrior", "actNext", "actRefresh", "|"}) {
        if (QString::fromLatin1(name) == u"|")
            toolbar->addSeparator();
        else
            toolbar->addAction(Action(QString::fromLatin1(name)));
    }
    // Relies on NewMenuButton to set people through its reference parameter before actions are
    // added to it. FExportMenu and FSettingsMenu are set the same way further down and are
    // refilled on every tab change.
    QMenu* people = nullptr;
    toolbar->addWidget(NewMenuButton(this, QStringLiteral("人员"), "btnPeople", people));
    people->addAction(Action(QStringLiteral("actRemove")));
    people->addSeparator();
    people->addAction(Action(QStringLiteral("actImportJijian")));
    people->addAction(Action(QStringLiteral("actImportExcel")));
    toolbar->addWidget(NewMenuButton(this, QStringLiteral("导出"), "btnExport", FExportMenu));
    toolbar->addAction(Action(QStringLiteral("actPrint")));
    toolbar->addWidget(NewMenuButton(this, QStringLiteral("设置"), "btnSettings", FSettingsMenu));
    toolbar->addSeparator();
    toolbar->addAction(Action(QStringLiteral("actExit")));
    // This cast is valid because BuildWindow gives host its QVBoxLayout before calling this
    // builder.
    static_cast<QVBoxLayout*>(host->layout())->addWidget(toolbar);
}

void TgzAccountableFrm::BuildHeader(QWidget* host) {
    auto* header = new QWidget(host);
    header->setObjectName(QStringLiteral("pnlHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(8, 4, 8, 4);
    // The & in the caption marks the mnemonic letter. setBuddy makes that letter move focus to the
    // edit.
    auto* titleLabel = new QLabel(QStringLiteral("名称(&N):"), header);
    FTitle = new TzqEdit(header);
    FTitle->setObjectName(QStringLiteral("edtTitle"));
    FTitle->setMaxLength(30);
    titleLabel->setBuddy(FTitle);
    FNumber = new QLabel(QStringLiteral("No."), header);
    FNumber->setObjectName(QStringLiteral("lblNo"));
    FNumber->setMinimumWidth(60);
    FStatus = new QLabel(header);
    FStatus->setObjectName(QStringLiteral("lblStatus"));
    FStatus->setMinimumWidth(60);
    auto* deptLabel = new QLabel(QStringLiteral("部门(&D):"), header);
    FDept = new TDeptPickEdit(header);
    FDept->setObjectName(QStringLiteral("edtDept"));
    // The department can only be changed through the pick button, so the text always belongs to a
    // chosen department record.
    FDept->setReadOnly(true);
    deptLabel->setBuddy(FDept);
    FDeptButton = FDept->NewPickButton(header, QStringLiteral("btnDept"));
    FAddButton = new QPushButton(QStringLiteral("添加"), header);
    FAddButton->setObjectName(QStringLiteral("btnAdd"));
    FRemoveButton = new QPushButton(QStringLiteral("去除"), header);
    FRemoveButton->setObjectName(QStringLiteral("btnRemove"));
    // The header buttons trigger the same actions as the menus, so they run the same RunCommand
    // path. ApplyState still enables and disables the buttons separately from the actions.
    connect(FAddButton, &QPushButton::clicked, Action(QStringLiteral("actAdd")), &QAction::trigger);
    connect(FRemoveButton, &QPushButton::clicked, Action(QStringLiteral("actRemove")), &QAction::trigger);
    row->addWidget(titleLabel);
    row->addWidget(FTitle, 2);
    row->addWidget(FNumber);
    row->addWidget(FStatus);
    row->addSpacing(12);
    row->addWidget(deptLabel);
    row->addWidget(FDept, 1);
    row->addWidget(FDeptButton);
    row->addSpacing(12);
    row->addWidget(FAddButton);
    row->addWidget(FRemoveButton);
    static_cast<QVBoxLayout*>(host->layout())->addWidget(header);
    // textEdited fires only when the user types, not when ShowHeader calls setText. The department
    // edit's RecordChanged also fires when the code fills it, and HeaderEdited filters that case
    // out through FShowingHeader.
    connect(FTitle, &QLineEdit::textEdited, this, [this] { HeaderEdited(); });
    connect(FDept, &TzqPickEdit::RecordChanged, this, [this] { HeaderEdited(); });
}

void TgzAccountableFrm::BuildFooter(QWidget* host) {
    auto* footer = new QWidget(host);
    footer->setObjectName(QStringLiteral("pnlFooter"));
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(8, 2, 8, 2);
    // Each footer field is a frameless, read-only edit that cannot take focus, with its caption
    // label before it. The lambda returns the edit so its value can be set later.
    auto addField = [&](const QString& caption, const char* name) {
        auto* label = new QLabel(caption, footer);
        auto* edit = new QLineEdit(footer);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        edit->setFrame(false);
        edit->setFocusPolicy(Qt::NoFocus);
        label->setBuddy(edit);
        row->addWidget(label);
        row->addWidget(edit, 1);
        return edit;
    };
    FBillman = addField(QStringLiteral("制表人:"), "edtBillman");
    FBillTime = addField(QStringLiteral("制表时间:"), "edtBillTime");
    FCheckman = addField(QStringLiteral("审核人:"), "edtCheckman");
    FCheckTime = addField(QStringLiteral("审核时间:"), "edtCheckTime");
    static_cast<QVBoxLayout*>(host->layout())->addWidget(footer);

    auto* hintBar = new QWidget(host);
    hintBar->setObjectName(QStringLiteral("pnlHint"));
    auto* hintRow = new QHBoxLayout(hintBar);
    hintRow->setContentsMargins(8, 2, 20, 2);
    FHint = new QLabel(hintBar);
    FHint->setObjectName(QStringLiteral("lblHint"));
    // The bar stays hidden until a sheet reports progress in BuildPages' handler or a long step
    // ends through THideWhenDone.
    FProgress = new QProgressBar(hintBar);
    FProgress->setObjectName(QStringLiteral("pbProgress"));
    FProgress->setMaximumWidth(220);
    FProgress->setVisible(false);
    hintRow->addWidget(FHint, 1);
    hintRow->addWidget(FProgress);
    static_cast<QVBoxLayout*>(host->layout())->addWidget(hintBar);
}

// Walks the account rows in data-set order and skips inactive ones, so tab index and FPages index
// always match. The account Id is put into the object names so every tab and grid gets a unique
// name; for example, account 7 gets "tabAccount7" and "grdSheet7".
void TgzAccountableFrm::BuildPages() {
    TDataSet& accounts = FAccounts->DataSet();
    for (accounts.First(); !accounts.Eof(); accounts.Next()) {
        const RgzAccount account = FAccounts->GetRecord();
        if (!account.Active)
            continue;
        auto page = std::make_unique<TPage>();
        page->Sheet = std::make_unique<TgzAccountableSet>(account);
        auto* holder = new QWidget(FPageControl);
        holder->setObjectName(QStringLiteral("tabAccount%1").arg(account.Id));
        page->Grid = new TgzSheetGrid(holder, *page->Sheet);
        page->Grid->setObjectName(QStringLiteral("grdSheet%1").arg(account.Id));
        page->Grid->AddRemoveAction(Action(QStringLiteral("actRemove")));
        connect(page->Grid, &TgzSheetGrid::Edited, this, [this] { PageEdited(); });
        // The bar shows only while position < count. For example, count 200 with position 120
        // shows it, and position 200 hides it again. repaint paints at once rather than waiting
        // for the event loop, which the long step keeps busy.
        connect(page->Sheet.get(), &TZqClientDataSet::Progress, this, [this](int count, int position) {
            FProgress->setMaximum(count);
            FProgress->setValue(position);
            FProgress->setVisible(position < count);
            FProgress->repaint();
        });
        FPageControl->addTab(holder, account.AcountName);
        FPages.push_back(std::move(page));
    }
    // PageChanged is called directly so the menus and action states are set even when no account
    // is active and no tab exists.
    if (FPageControl->count() > 0)
        FPageControl->setCurrentIndex(0);
    PageChanged();
}

// Each criterion left empty is not applied by ImportFound. Both buttons run their work through
// RunCommand; Cancel only rejects, so nothing reaches FImport.
void TgzAccountableFrm::BuildImportDialog() {
    auto* layout = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    layout->addLayout(form);
    auto* deptLabel = new QLabel(QStringLiteral("部门(&D):"), this);
    FDept = new TDeptPickEdit(this);
    FDept->setObjectName(QStringLiteral("edtDept"));
    FDept->setReadOnly(true);
    deptLabel->setBuddy(FDept);
    FDeptButton = FDept->NewPickButton(this, QStringLiteral("btnDept"));
    auto* postLabel = new QLabel(EmployeeLabels().PostCaption() + QStringLiteral(":"), this);
    postLabel->setObjectName(QStringLiteral("lblPost"));
    FPost = new QComboBox(this);
    FPost->setObjectName(QStringLiteral("cbbPost"));
    FPost->setEditable(true);
    FillPickListCombo(FPost, PickListIds::Duty);
    // Clears the text after filling the list, so no post or employment type is chosen as a filter
    // until the user picks one.
    FPost->setCurrentText(QString());
    postLabel->setBuddy(FPost);
    auto* typeLabel = new QLabel(EmployeeLabels().EmploymentCaption() + QStringLiteral(":"), this);
    typeLabel->setObjectName(QStringLiteral("lblEmployType"));
    FEmployType = new QComboBox(this);
    FEmployType->setObjectName(QStringLiteral("cbbEmployType"));
    FEmployType->setEditable(true);
    FillPickListCombo(FEmployType, PickListIds::EmployType);
    FEmployType->setCurrentText(QString());
    typeLabel->setBuddy(FEmployType);
    form->addWidget(deptLabel, 0, 0);
    form->addWidget(FDept, 0, 1);
    form->addWidget(FDeptButton, 0, 2);
    form->addWidget(postLabel, 1, 0);
    form->addWidget(FPost, 1, 1, 1, 2);
    form->addWidget(typeLabel, 2, 0);
    form->addWidget(FEmployType, 2, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    auto* pick = new QPushButton(QStringLiteral("选择"), this);
    pick->setObjectName(QStringLiteral("btnPick"));
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(pick);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    connect(ok, &QPushButton::clicked, this, [this] { RunCommand([this] { ImportFound(); }); });
    connect(pick, &QPushButton::clicked, this, [this] { RunCommand([this] { ImportPicked(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(360);
    adjustSize();
}

// ---------------------------------------------------------------------------------------------
// Pages and state

TgzSheetGrid* TgzAccountableFrm::Grid(int page) const {
    // Returns null for any index out of range, including the -1 that QTabWidget reports when it
    // has no tabs.
    return page >= 0 && page < PageCount() ? FPages[size_t(page)]->Grid : nullptr;
}

TgzSheetGrid* TgzAccountableFrm::CurrentGrid() const {
    // Returns null in the import dialog, where FPageControl was never built, and when the window
    // has no tab.
    return FPageControl ? Grid(FPageControl->currentIndex()) : nullptr;
}

TgzAccountableSet* TgzAccountableFrm::CurrentSheet() const {
    TgzSheetGrid* grid = CurrentGrid();
    return grid ? &grid->Sheet() : nullptr;
}

// The export and column actions belong to each grid, so both menus are rebuilt whenever the tab
// changes. The options entry is added again at the end of every rebuild, so it is always present.
void TgzAccountableFrm::PageChanged() {
    FExportMenu->clear();
    FSettingsMenu->clear();
    if (TgzSheetGrid* grid = CurrentGrid()) {
        FExportMenu->addAction(grid->ActionExport2Excel());
        FExportMenu->addAction(grid->ActionExport2Html());
        FSettingsMenu->addAction(grid->ActionColVisible());
        FSettingsMenu->addAction(grid->ActionTableStyleSave());
        FSettingsMenu->addSeparator();
    }
    FSettingsMenu->addAction(QStringLiteral("选项"))->setObjectName(QStringLiteral("actOptions"));
    ApplyState();
}

// Recomputes the state only while the sheet takes edits, so the first edit in a grid moves
// Browsing to Modified and enables Save and Cancel.
void TgzAccountableFrm::PageEdited() {
    if (FState == Browsing || FState == Modified)
        ApplyState();
}

// Ignores changes made while ShowHeader or CloseAll fill the widgets, and changes made when no
// sheet is shown (Id 0), since there is then no header to save.
void TgzAccountableFrm::HeaderEdited() {
    if (FShowingHeader || FMonth.Id == 0)
        return;
    FHeaderEdited = true;
    ApplyState();
}

bool TgzAccountableFrm::Editable() const { return FState == Browsing || FState == Modified; }

// Compares the sheet's stored billman with the login id of the current operator.
bool TgzAccountableFrm::IsBillman() const { return FMonth.Billman == CurrentOperator().LoginId; }

// The order of the checks sets precedence. A sheet that is both checked and locked reports
// Checked, and a locked sheet reports Locked even to an operator who is not its billman. Modified
// looks only at the current grid; edits on other tabs are counted by AnyModified instead.
TgzAccountableFrm::TState TgzAccountableFrm::ComputeState() const {
    if (FMonth.Id == 0)
        return Closed;
    if (FMonth.Checked())
        return Checked;
    if (FMonth.Locked)
        return Locked;
    if (!IsBillman())
        return ReadOnly;
    const TgzSheetGrid* grid = CurrentGrid();
    return grid && grid->Modified() ? Modified : Browsing;
}

// The lock action's caption decides which step it offers: with the unlock caption it is enabled
// only in Locked, and with the lock caption only in Browsing, so a sheet cannot be locked with
// unsaved grid edits. The check action is enabled in Locked and Checked, and its caption flips to
// undo a check.
void TgzAccountableFrm::ApplyState() {
    if (!FPageControl)
        return;
    FState = ComputeState();
    const bool editing = FState == Browsing || FState == Modified;
    const bool hasPage = CurrentGrid() != nullptr;
    for (auto& page : FPages)
        page->Grid->SetEditing(editing);
    // Callers pass only names made in BuildWindow, because Action() would return null for any
    // other name.
    auto enable = [this](const char* name, bool on) { Action(QString::fromLatin1(name))->setEnabled(on); };
    QAction* lock = Action(QStringLiteral("actLock"));
    lock->setEnabled(lock->text() == u"解锁" ? FState == Locked : FState == Browsing);
    QAction* check = Action(QStringLiteral("actCheck"));
    check->setText(FState == Checked ? QStringLiteral("反审") : QStringLiteral("审核"));
    check->setEnabled(FState == Locked || FState == Checked);
    enable("actDelete", editing);
    enable("actAdd", editing && hasPage);
    enable("actRemove", editing && hasPage);
    enable("actImportJijian", editing && hasPage);
    // Values typed from a workbook land in a page, so the page must exist and take edits.
    enable("actImportExcel", editing && hasPage);
    const bool viewing = FState == Browsing || FState == ReadOnly || FState == Locked || FState == Checked;
    enable("actRefresh", viewing && hasPage);
    enable("actPrint", viewing && hasPage);
    // Header edits count only while the sheet is editable. For example, typing a title while
    // Browsing sets FHeaderEdited, the state stays Browsing, and Save and Cancel become enabled.
    const bool unsaved = FState == Modified || (editing && FHeaderEdited);
    enable("actSave", unsaved);
    enable("actCancel", unsaved);
    FAddButton->setEnabled(editing && hasPage);
    FRemoveButton->setEnabled(editing && hasPage);
    FTitle->setReadOnly(!editing);
    FTitle->setEnabled(FState != Closed);
    FDept->setEnabled(editing);
    FDeptButton->setEnabled(editing);

    // The status label is filled, in colour and bold, only for Locked and Checked. In every other
    // state its text and style are cleared.
    QString hint;
    QString status;
    QString color;
    switch (FState) {
    case Closed: hint = QStringLiteral("已关闭"); break;
    case Browsing: hint = QStringLiteral("浏览中") + kEditHint; break;
    case Modified: hint = QStringLiteral("已修改") + kEditHint; break;
    case ReadOnly: hint = QStringLiteral("只读"); break;
    case Locked:
        hint = status = QStringLiteral("已锁定");
        color = QStringLiteral("blue");
        break;
    case Checked:
        hint = status = QStringLiteral("已审核");
        color = QStringLiteral("red");
        break;
    }
    FHint->setText(hint);
    FStatus->setText(status);
    FStatus->setStyleSheet(color.isEmpty() ? QString() : QStringLiteral("color: %1; font-weight: bold;").arg(color));
}

// ---------------------------------------------------------------------------------------------
// Showing a sheet

void TgzAccountableFrm::CloseAll() {
    // FShowingHeader stays true while the widgets are cleared, so the RecordChanged signal from
    // FDept->Clear does not mark the header edited. Resetting FMonth to Id 0 makes ComputeState
    // return Closed. Each page's data set is closed and its modified flag is dropped.
    FShowingHeader = true;
    FMonth = RGzMonth();
    FHeaderEdited = false;
    setWindowTitle(QStringLiteral("工资表"));
    FTitle->clear();
    FNumber->setText(QStringLiteral("No."));
    FStatus->clear();
    FDept->Clear();
    FBillman->clear();
    FBillTime->clear();
    FCheckman->clear();
    FCheckTime->clear();
    for (auto& page : FPages) {
        page->Sheet->DataSet().Close();
        page->Grid->SetModified(false);
    }
    Action(QStringLiteral("actLock"))->setText(QStringLiteral("锁定"));
    FShowingHeader = false;
    ApplyState();
}

// Prefers the header as stored now and falls back to the passed record when its Id is not positive
// or LoadMonth fails. The third argument of LoadSheet is the same flag ReloadPages calls
// noCompute, so a locked sheet shows its stored values and an unlocked one is computed. It returns
// true whenever it returns, which is what the dialog callbacks pass on.
bool TgzAccountableFrm::ShowMonth(const RGzMonth& month) {
    TWaitCursor wait;
    RGzMonth shown = month;
    // The header as stored now: another workstation may have locked or checked it meanwhile.
    RGzMonth stored;
    if (month.Id > 0 && TgzMonthSet::LoadMonth(month.Id, stored))
        shown = stored;
    for (auto& page : FPages) {
        page->Sheet->LoadSheet(shown, {}, shown.Locked);
        page->Grid->SetModified(false);
        page->Grid->ShowRowStarts();
    }
    FMonth = shown;
    // FLastId is the position PriorSheet and NextSheet move from.
    FLastId = shown.Id;
    FHeaderEdited = false;
    ShowHeader();
    return true;
}

// The month keeps only the department's Id and name, so the code is looked up separately for the
// pick edit. The lock caption follows TgzMonthSet::IsLocked rather than FMonth.Locked alone.
// ApplyState runs last, so the actions match the header just shown.
void TgzAccountableFrm::ShowHeader() {
    FShowingHeader = true;
    setWindowTitle(FMonth.Title.isEmpty() ? QStringLiteral("工资表") : FMonth.Title);
    FNumber->setText(QStringLiteral("No.%1").arg(FMonth.Id));
    QString deptCode;
    if (!FMonth.DeptId.isNull())
        deptCode = VarToText(Db().SelectValue(QStringLiteral("select Code from department where Id=:Id"),
                                              {MakeParam(QStringLiteral("Id"), FMonth.DeptId)}));
    FDept->SetDepartment(FMonth.DeptId, deptCode, FMonth.DeptName);
    FTitle->setText(FMonth.Title);
    FBillman->setText(FMonth.Billman);
    FBillTime->setText(DateTimeText(FMonth.BillTime));
    FCheckman->setText(FMonth.Checkman);
    FCheckTime->setText(DateTimeText(FMonth.CheckTime));
    const bool locked = FMonth.Id > 0 && TgzMonthSet::IsLocked(FMonth);
    Action(QStringLiteral("actLock"))->setText(locked ? QStringLiteral("解锁") : QStringLiteral("锁定"));
    FShowingHeader = false;
    ApplyState();
}

// Reloads every page for the current FMonth. Unlock passes false so the pages are computed again
// from the formulas.
void TgzAccountableFrm::ReloadPages(bool noCompute) {
    TWaitCursor wait;
    for (auto& page : FPages) {
        page->Sheet->LoadSheet(FMonth, {}, noCompute);
        page->Grid->SetModified(false);
        page->Grid->ShowRowStarts();
    }
}

// ---------------------------------------------------------------------------------------------
// Unsaved edits

void TgzAccountableFrm::CommitEditor() const {
    // Only the current grid can have an open cell editor. Committing the editor and then posting
    // the pending record makes the typed value visible to Modified and to the save that follows.
    TgzSheetGrid* grid = CurrentGrid();
    if (!grid)
        return;
    QTableView* view = grid->View();
    if (QWidget* editor = view->indexWidget(view->currentIndex()))
        Q_EMIT view->itemDelegate()->commitData(editor);
    grid->Sheet().PostIfEditing();
}

// Reports true for edits in the header or in any page, not only in the current one.
bool TgzAccountableFrm::AnyModified() const {
    if (FHeaderEdited)
        return true;
    for (const auto& page : FPages)
        if (page->Grid->Modified())
            return true;
    return false;
}

// Yes saves the header and every page. No leaves without saving, and Cancel keeps the caller from
// leaving. The result is taken from AnyModified after saving, so a save that failed part way also
// stops the caller. headerOnly has no grid, so the first SavePage writes only the header, and it
// clears FHeaderEdited so the later page saves skip the header.
bool TgzAccountableFrm::MayLeave() {
    if (FMonth.Id == 0)
        return true;
    CommitEditor();
    if (!AnyModified())
        return true;
    TMessageRequest request;
    request.Caption = ApplicationTitle();
    request.Text = QStringLiteral("\r\n%1年%2月工资表已修改, 是否保存?\t\t").arg(FMonth.YearX).arg(FMonth.MonthX);
    request.Icon = TPromptIcon::Question;
    request.Buttons = {TPromptButton::Yes, TPromptButton::No, TPromptButton::Cancel};
    request.DefaultButton = TPromptButton::Yes;
    const TPromptButton answer = Prompter().Message(request);
    if (answer == TPromptButton::Cancel)
        return false;
    if (answer == TPromptButton::No)
        return true;
    CurrentOperator().RequireRight(Rights::WageSheetEdit);
    TPage headerOnly;
    SavePage(headerOnly);
    for (auto& page : FPages)
        SavePage(*page);
    ShowHeader();
    return !AnyModified();
}

// The header is written first. If UpdateHeader fails, the method returns before the grid is saved
// and FHeaderEdited stays true, so the edits still count as unsaved. A grid whose save fails also
// keeps its modified flag. The title is trimmed, and an empty department stores an empty name.
void TgzAccountableFrm::SavePage(TPage& page) {
    if (FHeaderEdited) {
        RGzMonth header = FMonth;
        header.Title = FTitle->text().trimmed();
        header.DeptId = FDept->Value();
        header.DeptName = FDept->IsEmpty() ? QString() : FDept->text();
        if (!TgzMonthSet::UpdateHeader(header))
            return;
        FMonth = header;
        FHeaderEdited = false;
    }
    if (page.Grid && page.Grid->Modified()) {
        THideWhenDone hide(FProgress);
        if (!page.Sheet->SaveSheet())
            return;
        page.Grid->SetModified(false);
    }
}

// ---------------------------------------------------------------------------------------------
// Commands

bool TgzAccountableFrm::RunDialog(QDialog& dialog) {
    // When FRunDialog is set it replaces exec, and its result is used as the accepted flag.
    if (FRunDialog)
        return FRunDialog(dialog);
    return dialog.exec() == QDialog::Accepted;
}

// The icon is a warning when warning is true and information otherwise. The default buttons of
// TMessageRequest are used.
void TgzAccountableFrm::Tell(const QString& text, bool warning) {
    TMessageRequest request;
    request.Caption = ApplicationTitle();
    request.Text = text;
    request.Icon = warning ? TPromptIcon::Warning : TPromptIcon::Information;
    Prompter().Message(request);
}

// Unsaved edits are settled before the dialog opens. The dialog shows a chosen month through
// ShowMonth.
void TgzAccountableFrm::OpenSheet() {
    if (!MayLeave())
        return;
    TgzMonthOpenFrm dialog(FMonth, [this](const RGzMonth& record) { return ShowMonth(record); }, this);
    RunDialog(dialog);
}

// The right is checked before anything is asked. The dialog proposes the current year and month.
// Its callback creates the month, copying data when the user asks, and shows it only if the
// creation succeeded.
void TgzAccountableFrm::NewSheet() {
    CurrentOperator().RequireRight(Rights::WageSheetEdit);
    if (!MayLeave())
        return;
    RGzMonth period;
    period.YearX = QDate::currentDate().year();
    period.MonthX = QDate::currentDate().month();
    TgzMonthNewFrm dialog(
        period, false,
        [this](RGzMonth& record, bool copy) {
            if (!TgzMonthSet::NewMonthWithCopy(record, copy))
                return false;
            return ShowMonth(record);
        },
        this);
    RunDialog(dialog);
}

// Moves relative to FLastId. Nothing changes when there is no earlier month.
void TgzAccountableFrm::PriorSheet() {
    if (!MayLeave())
        return;
    RGzMonth record;
    if (TgzMonthSet::PriorMonth(FLastId, record))
        ShowMonth(record);
}

// Nothing changes when there is no later month.
void TgzAccountableFrm::NextSheet() {
    if (!MayLeave())
        return;
    RGzMonth record;
    if (TgzMonthSet::NextMonth(FLastId, record))
        ShowMonth(record);
}

// Only the current page's grid is saved. Edits on other tabs stay pending, still count in
// AnyModified, and are offered by MayLeave. When no page exists, the header alone is written.
void TgzAccountableFrm::Save() {
    CurrentOperator().RequireRight(Rights::WageSheetEdit);
    if (!Editable())
        return;
    CommitEditor();
    // The header goes with every save, so 制表时间 tells when the sheet was last written.
    FHeaderEdited = true;
    if (TgzSheetGrid* grid = CurrentGrid()) {
        for (auto& page : FPages)
            if (page->Grid == grid)
                SavePage(*page);
    } else {
        TPage none;
        SavePage(none);
    }
    ShowHeader();
}

// Only the current grid is reverted. Its pending record is cancelled and the rows are reread,
// staying on the row with the same Id. The header widgets are refilled from FMonth because
// FHeaderEdited is cleared first.
void TgzAccountableFrm::CancelEdits() {
    if (!AskOkCancel(QStringLiteral("\r\n确定要取消所做的修改吗?\t\t")))
        return;
    if (TgzSheetGrid* grid = CurrentGrid()) {
        grid->View()->closePersistentEditor(grid->View()->currentIndex());
        grid->Sheet().CancelIfEditing();
        if (grid->Sheet().DataSet().Active())
            grid->Sheet().RefreshAt(grid->Sheet().IdFld);
        grid->SetModified(false);
    }
    FHeaderEdited = false;
    ShowHeader();
}

// Asks for confirmation only when the current grid holds edits. The refresh stays on the current
// row through IdFld.
void TgzAccountableFrm::Refresh() {
    TgzAccountableSet* sheet = CurrentSheet();
    if (!sheet || !sheet->DataSet().Active())
        return;
    if (CurrentGrid()->Modified() && !AskOkCancel(QStringLiteral("\r\n确定要取消所做的修改吗?\t\t")))
        return;
    sheet->RefreshAt(sheet->IdFld);
    CurrentGrid()->SetModified(false);
    ApplyState();
}

// The lock check comes before the confirmation, so the user is never asked to delete a locked
// sheet. Cancel is the default button. CloseAll runs only after DeleteMonth succeeds.
void TgzAccountableFrm::DeleteSheet() {
    CurrentOperator().RequireRight(Rights::WageSheetDelete);
    if (!Editable())
        return;
    if (TgzMonthSet::IsLocked(FMonth)) {
        Tell(QStringLiteral("\r\n对不起, %1年%2月工资数据已锁定.\t\t").arg(FMonth.YearX).arg(FMonth.MonthX), true);
        return;
    }
    TMessageRequest request;
    request.Caption = ApplicationTitle();
    request.Text = QStringLiteral("\r\n确定要删除%1年%2月工资数据吗?\t\t").arg(FMonth.YearX).arg(FMonth.MonthX);
    request.Icon = TPromptIcon::Warning;
    request.Buttons = {TPromptButton::Ok, TPromptButton::Cancel};
    request.DefaultButton = TPromptButton::Cancel;
    if (Prompter().Message(request) != TPromptButton::Ok)
        return;
    if (TgzMonthSet::DeleteMonth(FMonth, true))
        CloseAll();
}

void TgzAccountableFrm::LockOrUnlock() {
    // Chooses the step by the action's caption, which ShowHeader sets from the stored lock.
    if (Action(QStringLiteral("actLock"))->text() == u"解锁")
        Unlock();
    else
        Lock();
}

// Only the billman may lock. If SetLocked fails, ShowMonth reloads the stored header and pages, so
// the window shows whatever state the sheet is really in. On success the pages are not reloaded.
void TgzAccountableFrm::Lock() {
    CurrentOperator().RequireRight(Rights::WageSheetEdit);
    if (FMonth.Id == 0)
        return;
    if (!IsBillman()) {
        Tell(QStringLiteral("\r\n您不是制表人%1, 不能锁定该工资表\t").arg(FMonth.Billman), true);
        return;
    }
    // Locked values can no longer be saved: what is typed must be saved or dropped first.
    if (!MayLeave())
        return;
    RGzMonth record = FMonth;
    if (!TgzMonthSet::SetLocked(record, true)) {
        ShowMonth(FMonth);
        return;
    }
    FMonth.Locked = true;
    ShowHeader();
    Tell(QStringLiteral("\r\n%1年%2月工资表已锁定,数据将不允许再修改.\t").arg(FMonth.YearX).arg(FMonth.MonthX), false);
}

// Only the billman may unlock. A failed call reloads the sheet, as in Lock.
void TgzAccountableFrm::Unlock() {
    CurrentOperator().RequireRight(Rights::WageSheetEdit);
    if (FMonth.Id == 0)
        return;
    if (!IsBillman()) {
        Tell(QStringLiteral("\r\n您不是制表人%1, 不能解锁\t").arg(FMonth.Billman), true);
        return;
    }
    RGzMonth record = FMonth;
    if (!TgzMonthSet::SetLocked(record, false)) {
        ShowMonth(FMonth);
        return;
    }
    FMonth.Locked = false;
    // The stored values no longer stand: the pages show what the formulas give now.
    ReloadPages(false);
    ShowHeader();
    Tell(QStringLiteral("\r\n警告: %1年%2月工资表已解锁,数据以当前公式计算.\t").arg(FMonth.YearX).arg(FMonth.MonthX), true);
}

// ToggleCheck fills the changed fields into record, and FMonth takes that record whole. Unlike
// lock and unlock, there is no billman check.
void TgzAccountableFrm::ToggleCheck() {
    CurrentOperator().RequireRight(Rights::WageSheetAudit);
    if (FMonth.Id == 0)
        return;
    RGzMonth record = FMonth;
    if (!TgzMonthSet::ToggleCheck(record)) {
        ShowMonth(FMonth);
        return;
    }
    FMonth = record;
    ShowHeader();
}

// The editor is committed first so the prompt names the employee on the current row. The row is
// removed by its Id.
void TgzAccountableFrm::RemoveEmployee() {
    CurrentOperator().RequireRight(Rights::WageSheetEdit);
    TgzAccountableSet* sheet = CurrentSheet();
    if (!sheet || !Editable() || !sheet->DataSet().Active() || sheet->DataSet().IsEmpty())
        return;
    CommitEditor();
    TMessageRequest request;
    request.Caption = ApplicationTitle();
    request.Text = QStringLiteral("\r\n您确定要将%1在%2年%3月%4中的记录移除吗?\t\t")
                       .arg(sheet->EmpNameFld->AsString())
                       .arg(FMonth.YearX)
                       .arg(FMonth.MonthX)
                       .arg(sheet->Account().AcountName);
    request.Icon = TPromptIcon::Warning;
    request.Buttons = {TPromptButton::Ok, TPromptButton::Cancel};
    request.DefaultButton = TPromptButton::Cancel;
    if (Prompter().Message(request) != TPromptButton::Ok)
        return;
    sheet->RemoveRow(sheet->IdFld->AsInteger());
}

// Opens a second TgzAccountableFrm as the import dialog. Its callback holds the current sheet and
// a copy of the month, and adds each employee inside its own RunCommand. added stays false unless
// AddEmployee returns true. The picker runner is passed on so the dialog picks employees the same
// way as this window.
void TgzAccountableFrm::AddEmployees() {
    CurrentOperator().RequireRight(Rights::WageSheetEdit);
    TgzAccountableSet* sheet = CurrentSheet();
    if (!sheet || !Editable())
        return;
    const RGzMonth month = FMonth;
    TgzAccountableFrm dialog(this, [sheet, month](const REmployee& employee) {
        bool added = false;
        RunCommand([&] { added = sheet->AddEmployee(month, employee); });
        return added;
    });
    dialog.SetPickerRunner(FPickerRunner);
    RunDialog(dialog);
}

// The grid is marked modified only when at least one value came in. THideWhenDone hides the
// progress bar however the import ends.
void TgzAccountableFrm::ImportJijian() {
    CurrentOperator().RequireRight(Rights::WageSheetEdit);
    TgzAccountableSet* sheet = CurrentSheet();
    if (!sheet || !Editable())
        return;
    CommitEditor();
    TWaitCursor wait;
    THideWhenDone hide(FProgress);
    if (sheet->ImportJijian() > 0) {
        CurrentGrid()->SetModified(true);
        ApplyState();
    }
}

// An empty file name means the file dialog was cancelled, so nothing happens and the open cell
// editor is left as it is.
void TgzAccountableFrm::ImportExcel() {
    CurrentOperator().RequireRight(Rights::WageSheetEdit);
    TgzAccountableSet* sheet = CurrentSheet();
    if (!sheet || !Editable())
        return;
    const QString file = OpenFileDialog(QStringLiteral("从Excel导入工资"),
                                        QStringLiteral("Excel文件 (*.xlsx *.xls *.csv);;所有文件 (*)"));
    if (file.isEmpty())
        return;
    CommitEditor();
    TWaitCursor wait;
    THideWhenDone hide(FProgress);
    if (sheet->ImportExcel(file) > 0) {
        CurrentGrid()->SetModified(true);
        ApplyState();
    }
}

// The report is given the sheet's rows and the header of this month as its data sets. The layout
// number is LayoutBase plus the account Id; for example, account 3 uses LayoutBase + 3, so each
// account set has its own layout.
void TgzAccountableFrm::Print() {
    TgzAccountableSet* sheet = CurrentSheet();
    if (!sheet || FMonth.Id == 0)
        return;
    TgzMonthSet header;
    header.OpenMonths(FMonth.Id);
    PrintReports({&sheet->DataSet(), &header.DataSet()}, TgzSheetGrid::LayoutBase + sheet->Account().Id, this);
}

// ---------------------------------------------------------------------------------------------
// Import dialog

void TgzAccountableFrm::ImportFound() {
    TEmployeeWhere& where = *FEmployees->Where();
    where.Reset();
    if (!FDept->IsEmpty())
        where.DeptCodeFld->SetValue(FDept->Code());
    if (!FPost->currentText().trimmed().isEmpty())
        where.DutyFld->SetValue(FPost->currentText().trimmed());
    if (!FEmployType->currentText().trimmed().isEmpty())
        where.EmployTypeFld->SetValue(FEmployType->currentText().trimmed());
    const int count = FEmployees->OpenWhere();
    if (count == 0) {
        Tell(QStringLiteral("\r\n找不到符合条件的任何记录, 请重新查询\t"), false);
        return;
    }
    if (!AskOkCancel(QStringLiteral("\r\n共查询到 %1 条职员记录, 确定要导入吗?\t").arg(count)))
        return;
    TDataSet& list = FEmployees->DataSet();
    for (list.First(); !list.Eof(); list.Next())
        FImport(FEmployees->AsEmployee());
    accept();
}

// Each employee picked is handed straight to FImport. The dialog stays open afterwards.
void TgzAccountableFrm::ImportPicked() {
    PickEmployee(0, [this](const REmployee& employee) { return FImport(employee); }, this, FPickerRunner);
}

// A save that fails on the way out keeps the window open with its edits.
bool TgzAccountableFrm::MayClose() {
    // close starts from whether FImport is set, so the import dialog closes without asking. The
    // main window closes only when MayLeave, run inside RunCommand, sets close to true.
    bool close = static_cast<bool>(FImport);
    if (!FImport)
        RunCommand([this, &close] { close = MayLeave(); });
    return close;
}

// The view right is checked before the window is built. A window that found no account sets is
// deleted instead of shown; its constructor has already told the user why.
void ShowWageSheets(QWidget* parent) {
    RunCommand([parent] {
        CurrentOperator().RequireRight(Rights::WageSheetView);
        auto* window = new TgzAccountableFrm(parent);
        if (window->NoAccounts()) {
            delete window;
            return;
        }
        window->show();
    });
}

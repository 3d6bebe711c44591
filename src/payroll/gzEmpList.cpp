/*
 * Builds the employee list window: a filter frame, a grid over a TgzAccountempSet the window owns,
 * and toolbar actions and menus whose commands all run through RunCommand. Searches fill the set's
 * where clause and reopen it with an account choice. Open, or a double-click on the grid, hands
 * the current row to one editor window, which is created on first use, bound to the same set and
 * reused afterwards. Closing the list first settles that editor's unsaved change, and once the
 * list has closed, the editor is asked to close too.
 */
#include "payroll/gzEmpList.h"
#include "data/CommandGuard.h"
#include "data/DataSet.h"
#include "data/Prompts.h"
#include "operators/CurrentOperator.h"
#include "operators/RightCatalog.h"
#include "payroll/gzAccountempFilter.h"
#include "payroll/gzAccountempSet.h"
#include "payroll/gzEmpEdit.h"
#include "personnel/EmployeeWhere.h"
#include "report/store/Reporter.h"
#include "ui/DBGrid.h"
#include "ui/zqPopupMenu.h"
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// FEmployees is created in the initializer so the grid can be bound to its data set while the
// window is built.
TgzEmplistFrm::TgzEmplistFrm(QWidget* parent) : TWinFrm(parent), FEmployees(std::make_unique<TgzAccountempSet>()) {
    setObjectName(QStringLiteral("gzEmplistFrm"));
    setWindowTitle(QStringLiteral("员工设置"));
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The larger size applies only on a primary screen of at least 1024 by 768.
    if (screen && screen->size().width() >= 1024 && screen->size().height() >= 768)
        resize(850, 600);

    // An empty run leaves the action unconnected; Exit uses that and is wired to close directly.
    auto makeAction = [this](const QString& caption, const char* name, const std::function<void()>& run) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        if (run)
            connect(action, &QAction::triggered, this, [run] { RunCommand(run); });
        return action;
    };
    QAction* create = makeAction(QStringLiteral("新建"), "actNew", [this] { NewEmployee(); });
    QAction* open = makeAction(QStringLiteral("打开"), "actOpen", [this] { OpenEmployee(); });
    QAction* refresh = makeAction(QStringLiteral("刷新"), "actRefresh", [this] { Refresh(); });
    QAction* print = makeAction(QStringLiteral("打印"), "actPrint", [this] { Print(); });
    QAction* exit = makeAction(QStringLiteral("退出"), "actExit", {});
    connect(exit, &QAction::triggered, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("ToolBar1"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolbar->addAction(create);
    toolbar->addAction(open);
    toolbar->addAction(refresh);
    layout->addWidget(toolbar);

    FFilter = new TgzAccountempFilterFra(this, true);
    layout->addWidget(FFilter);
    connect(FFilter->FindButton(), &QPushButton::clicked, this, [this] { RunCommand([this] { Find(); }); });
    connect(FFilter->AdvancedButton(), &QPushButton::clicked, this, [this] { RunCommand([this] { Advanced(); }); });
    connect(FFilter->ResetButton(), &QPushButton::clicked, this, [this] { RunCommand([this] { ResetFilter(); }); });

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlGrid"));
    layout->addWidget(panel, 1);
    FGrid = new TDBGrid(panel, LayoutId, &FEmployees->DataSet());
    FGrid->setObjectName(QStringLiteral("grdEmployees"));
    FGrid->PopupMenuZq()->AddItem(QStringLiteral("-"), false);
    // Delete is offered only on the grid's popup menu, after a separator.
    FGrid->PopupMenuZq()->AddItem(QStringLiteral("删除"), false, [this] { DeleteEmployee(); })
        ->setObjectName(QStringLiteral("actDelete"));
    connect(FGrid, &TzqGridcx::DblClick, this, [this] { RunCommand([this] { OpenEmployee(); }); });

    auto menuButton = [this, toolbar](const QString& caption, const char* name) {
        auto* button = new QToolButton(toolbar);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(caption);
        button->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(button);
        button->setMenu(menu);
        toolbar->addWidget(button);
        return menu;
    };
    QMenu* output = menuButton(QStringLiteral("输出"), "btnOutput");
    output->addAction(print);
    output->addSeparator();
    output->addAction(FGrid->ActionExport2Excel());
    output->addAction(FGrid->ActionExport2Html());
    QMenu* settings = menuButton(QStringLiteral("设置"), "btnSettings");
    settings->addAction(FGrid->ActionColVisible());
    settings->addAction(FGrid->ActionTableStyleSave());
    settings->addSeparator();
    // Options is added without a handler.
    settings->addAction(QStringLiteral("选项"))->setObjectName(QStringLiteral("actOptions"));
    toolbar->addAction(exit);

    auto* hint = new QLabel(QStringLiteral(" 提示: //."), this);
    hint->setObjectName(QStringLiteral("lblHint"));
    layout->addWidget(hint);

    // The first search runs as the window is built: the filter is reset and the set is opened with
    // -1, as Advanced does.
    RunCommand([this] {
        ResetFilter();
        FEmployees->OpenEmployees(-1);
    });
}

TgzEmplistFrm::~TgzEmplistFrm() = default;

// "未设置账套" counts when no set is chosen.
void TgzEmplistFrm::Find() {
    FFilter->FillWhere(*FEmployees->Where());
    const int account = FFilter->AccountId();
    // A chosen set with Id 5 opens with 5; no set chosen but WithoutAccount true opens with 0;
    // otherwise the set opens with -1.
    FEmployees->OpenEmployees(account > 0 ? account : FFilter->WithoutAccount() ? 0 : -1);
}

// FindEmployees calls back with the condition it built; the callback copies it into the set's
// where clause, reopens the set with -1 inside RunCommand, and returns true.
void TgzEmplistFrm::Advanced() {
    FindEmployees(
        [this](TEmployeeWhere& where) {
            RunCommand([this, &where] {
                FEmployees->Where()->Assign(where);
                FEmployees->OpenEmployees(-1);
            });
            return true;
        },
        this, FFinderRunner);
}

void TgzEmplistFrm::ResetFilter() { FFilter->Reset(); }

// Reads the last search again.
void TgzEmplistFrm::Refresh() { FEmployees->RefreshAtEmployee(); }

// The editor is created once as a child of the list and bound to FEmployees, so every open reuses
// the same window and its editing state.
TgzEmpEditFrm* TgzEmplistFrm::Editor() {
    if (!FEditor) {
        FEditor = new TgzEmpEditFrm(this);
        FEditor->Bind(*FEmployees);
    }
    return FEditor;
}

TgzEmpEditFrm* TgzEmplistFrm::NewEmployee() {
    TgzEmpEditFrm* editor = Editor();
    editor->NewEmployee();
    editor->raise();
    return editor;
}

// Returns null without opening anything when the set is closed or empty, or when GetEmployee gives
// no positive Id, which is reported as a deleted employee.
TgzEmpEditFrm* TgzEmplistFrm::OpenEmployee() {
    const TDataSet& ds = FEmployees->DataSet();
    if (!ds.Active() || ds.IsEmpty())
        return nullptr;
    const REmployee record = FEmployees->GetEmployee();
    if (record.Id <= 0) {
        ShowInfo(QStringLiteral("职员已不存在, 可能已被其他用户删除."));
        return nullptr;
    }
    TgzEmpEditFrm* editor = Editor();
    if (editor->Editing()) {
        // An unsaved change in the editor is not overwritten by another employee.
        editor->raise();
        return editor;
    }
    editor->ShowRecord(record);
    editor->show();
    editor->raise();
    return editor;
}

void TgzEmplistFrm::DeleteEmployee() {
    // After confirmation, deletes the grid's current row by EmpIdFld, directly through the set
    // rather than through the editor.
    TDataSet& ds = FEmployees->DataSet();
    if (!ds.Active() || ds.IsEmpty())
        return;
    TMessageRequest request;
    request.Caption = ApplicationTitle();
    request.Text = QStringLiteral("\r\n确定要删除职员记录吗?\t");
    request.Icon = TPromptIcon::Warning;
    request.Buttons = {TPromptButton::Ok, TPromptButton::Cancel};
    if (Prompter().Message(request) != TPromptButton::Ok)
        return;
    FEmployees->DeleteEmployee(FEmployees->EmpIdFld->AsInteger());
}

// The editor belongs to the list: its unsaved employee is settled before the list goes.
bool TgzEmplistFrm::MayClose() {
    // A hidden or never-created editor doesn't block the close; otherwise the editor's own
    // MayClose decides.
    return !FEditor || !FEditor->isVisible() || FEditor->MayClose();
}

// The base class handles the close first, and the editor is asked to close only if that close was
// accepted.
void TgzEmplistFrm::closeEvent(QCloseEvent* event) {
    TWinFrm::closeEvent(event);
    if (event->isAccepted() && FEditor)
        FEditor->CloseAsked();
}

// Prints the whole current result set with the list's ReportGroup.
void TgzEmplistFrm::Print() { PrintReports({&FEmployees->DataSet()}, ReportGroup, this); }

// The right is checked inside RunCommand before any window is made; each call creates a new list
// window under parent.
void ShowPayrollEmployees(QWidget* parent) {
    RunCommand([parent] {
        CurrentOperator().RequireRight(Rights::EmployeeEdit);
        auto* window = new TgzEmplistFrm(parent);
        window->show();
    });
}

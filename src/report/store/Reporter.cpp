/*
 * A dialog that lists the layouts stored for one group and runs commands on the chosen one. Each
 * list item keeps its report's Id under Qt::UserRole, and Reload rebuilds the list from a fresh
 * TRepSet query. Every toolbar action and the preview button go through RunCommand into one
 * method, which asks the shared TRep to load, render, store or change rows. PrintReports wires it
 * up in order: right check, report with a preview hook, window, data sets, group, then the run.
 */
#include "report/store/Reporter.h"
#include "data/DataSet.h"
#include "data/CommandGuard.h"
#include "data/Prompts.h"
#include "report/ReportAutoLayout.h"
#include "report/designer/ReportPreview.h"
#include "operators/CurrentOperator.h"
#include "report/store/ProjRep.h"
#include "report/store/RepSet.h"
#include "operators/RightCatalog.h"
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Shown by SelectedItem whenever no list item is both current and selected.
const QString kSelectFirst = QStringLiteral("请先从左框列表中选中您要操作的项目.");
} // namespace

// The default runs the window modally, so PrintReports returns only after the window closes.
std::function<void(TReporterFrm&)> RunReporterWindow = [](TReporterFrm& window) { window.exec(); };

TReporterFrm::TReporterFrm(TRep& report, QWidget* parent) : TaFrm(parent), FReport(report) {
    setObjectName(QStringLiteral("ReporterFrm"));
    setWindowTitle(QStringLiteral("打印"));

    FToolBar = new QToolBar(this);
    FToolBar->setObjectName(QStringLiteral("ToolBar1"));
    FToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    FNew = FToolBar->addAction(QStringLiteral("新建"));
    FNew->setObjectName(QStringLiteral("btnNew"));
    FNewStrips = FToolBar->addAction(QStringLiteral("新建工资条"));
    FNewStrips->setObjectName(QStringLiteral("btnNewStrips"));
    FDelete = FToolBar->addAction(QStringLiteral("删除"));
    FDelete->setObjectName(QStringLiteral("btnDelete"));
    FRename = FToolBar->addAction(QStringLiteral("重命名"));
    FRename->setObjectName(QStringLiteral("btnRename"));
    FDesign = FToolBar->addAction(QStringLiteral("设计"));
    FDesign->setObjectName(QStringLiteral("btnDesign"));

    auto* label = new QLabel(QStringLiteral("请选择一种打印样式"), this);
    label->setObjectName(QStringLiteral("Label1"));
    FList = new QListWidget(this);
    FList->setObjectName(QStringLiteral("ListBox1"));
    label->setBuddy(FList);
    FPreview = new QPushButton(QStringLiteral("预览"), this);
    FPreview->setObjectName(QStringLiteral("btnPreview"));
    FPreview->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FPreview);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FToolBar);
    layout->addWidget(label);
    layout->addWidget(FList, 1);
    layout->addLayout(buttons);
    resize(320, 360);

    // The design right is read once here to enable the actions; each design command checks it
    // again, so calling one directly without the right does nothing.
    const bool design = CanDesign();
    FNew->setEnabled(design);
    FNewStrips->setEnabled(design);
    FDelete->setEnabled(design);
    FRename->setEnabled(design);
    FDesign->setEnabled(design);

    // A button click and a double-click on a list item both take the same preview path.
    connect(FPreview, &QPushButton::clicked, this, [this] { RunCommand([this] { PreviewReport(); }); });
    connect(FList, &QListWidget::itemDoubleClicked, this,
            [this] { RunCommand([this] { PreviewReport(); }); });
    connect(FNew, &QAction::triggered, this, [this] { RunCommand([this] { NewReport(); }); });
    connect(FNewStrips, &QAction::triggered, this, [this] { RunCommand([this] { NewStrips(); }); });
    connect(FDelete, &QAction::triggered, this, [this] { RunCommand([this] { DeleteReport(); }); });
    connect(FRename, &QAction::triggered, this, [this] { RunCommand([this] { RenameReport(); }); });
    connect(FDesign, &QAction::triggered, this, [this] { RunCommand([this] { DesignReport(); }); });
}

bool TReporterFrm::CanDesign() const {
    return CurrentOperator().HasRight(Rights::PrintDesign);
}

void TReporterFrm::SetGroup(int groupId) {
    FGroup = groupId;
    // Reload may keep an earlier selection, but the first row replaces it, so a new group always
    // starts at its top entry.
    Reload();
    if (FList->count() > 0)
        FList->setCurrentRow(0);
}

void TReporterFrm::Reload() {
    TRepSet reports;
    reports.OpenGroup(FGroup);
    // The current Id is read before the list is cleared. For example, if Id 7 was current and
    // still exists, its rebuilt item becomes current again; if it was deleted, no item is current.
    const int current = FList->currentItem() ? FList->currentItem()->data(Qt::UserRole).toInt() : 0;
    FList->clear();
    TDataSet& rows = reports.DataSet();
    for (int row = 0; row < rows.RecordCount(); ++row) {
        auto* item = new QListWidgetItem(rows.ValueAt(row, reports.TitleField->Index()).toString(), FList);
        item->setData(Qt::UserRole, rows.ValueAt(row, reports.IdField->Index()).toInt());
        if (item->data(Qt::UserRole).toInt() == current)
            FList->setCurrentItem(item);
    }
}

bool TReporterFrm::SelectedItem(int& id, QString& title) const {
    const QListWidgetItem* item = FList->currentItem();
    // A current item that the user has deselected counts as no selection.
    if (item == nullptr || !item->isSelected()) {
        ShowMessage(kSelectFirst);
        return false;
    }
    id = item->data(Qt::UserRole).toInt();
    title = item->text();
    return true;
}

void TReporterFrm::PreviewReport() {
    int id = 0;
    QString title;
    if (!SelectedItem(id, title))
        return;
    FReport.Preview(id);
    // The dialog closes only after Preview has returned, that is, after the RunPreview hook has
    // shown the pages.
    accept();
}

void TReporterFrm::DesignReport() {
    int id = 0;
    QString title;
    if (!CanDesign() || !SelectedItem(id, title))
        return;
    FReport.Design(id, this);
}

void TReporterFrm::NewReport() {
    if (!CanDesign())
        return;
    // A nullopt result is taken as cancel; the title itself is checked later by TRep::CheckTitle,
    // which throws on a blank or overlong name.
    const std::optional<QString> title =
        InputBox(QStringLiteral("添加报表"), QStringLiteral("请输入报表名称:\t\t"));
    if (!title)
        return;
    SelectReport(FReport.NewReport(*title, FGroup));
}

void TReporterFrm::NewStrips() {
    if (!CanDesign())
        return;
    // A list whose first entry is null counts as having no data as well.
    const TDataSet* data = FReport.DataSets().isEmpty() ? nullptr : FReport.DataSets().first();
    if (!data) {
        ShowMessage(QStringLiteral("没有可打印的数据,无法生成工资条."));
        return;
    }
    const std::optional<QString> title =
        InputBox(QStringLiteral("添加报表"), QStringLiteral("请输入报表名称:\t\t"), QStringLiteral("工资条"));
    if (!title)
        return;
    // The strips are built against the name of data set 0, the same name Prepare gives that set
    // when it renders, so their fields resolve.
    SelectReport(
        FReport.NewReport(*title, FGroup, TReportAutoLayout::BuildStrips(*data, *title, TRep::DataSetName(0))));
}

// The new layout is the one the user goes on with: 预览 and 设计 work on it at once.
void TReporterFrm::SelectReport(int id) {
    Reload();
    for (int row = 0; row < FList->count(); ++row)
        if (FList->item(row)->data(Qt::UserRole).toInt() == id)
            FList->setCurrentRow(row);
}

void TReporterFrm::DeleteReport() {
    int id = 0;
    QString title;
    if (!CanDesign() || !SelectedItem(id, title))
        return;
    TMessageRequest question;
    question.Caption = ApplicationTitle();
    question.Text = QStringLiteral("确定要删除%1吗?").arg(title);
    question.Icon = TPromptIcon::Warning;
    question.Buttons = {TPromptButton::Ok, TPromptButton::Cancel};
    // Cancel is the default button, so pressing Enter does not delete.
    question.DefaultButton = TPromptButton::Cancel;
    if (Prompter().Message(question) != TPromptButton::Ok)
        return;
    // DeleteReport throws when no row was removed, so the Reload below runs only after a real
    // delete.
    FReport.DeleteReport(id);
    Reload();
}

void TReporterFrm::RenameReport() {
    int id = 0;
    QString title;
    if (!CanDesign() || !SelectedItem(id, title))
        return;
    const std::optional<QString> newTitle =
        InputBox(QStringLiteral("修改报表标题"), QStringLiteral("请输入新的报表名称:\t\t"), title);
    if (!newTitle)
        return;
    // RenameReport checks the title and throws if the row is gone; in either case the list is not
    // reloaded.
    FReport.RenameReport(id, *newTitle);
    Reload();
}

void PrintReports(const QList<TDataSet*>& dataSets, int groupId, QWidget* parent) {
    // The print right is checked before any report or window is built.
    CurrentOperator().RequireRight(Rights::Print);
    TProjRep report;
    // Rendered pages go to the preview window under the report's title, parented to the caller's
    // widget.
    report.RunPreview = [parent](TRep& rep, const QList<TReportPage>& pages) {
        ShowReportPreview(pages, rep.Title(), parent);
    };
    // The report is a local that is declared first, so it outlives the window that holds a
    // reference to it.
    TReporterFrm window(report, parent);
    // The data sets are set before the window runs, so every command renders over them.
    report.SetDataSets(dataSets);
    window.SetGroup(groupId);
    RunReporterWindow(window);
}

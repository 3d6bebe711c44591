#include "ui/zqGridcx.h"
#include "data/CommandGuard.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "data/Desktop.h"
#include "data/Errors.h"
#include "data/Prompts.h"
#include "ui/GridRights.h"
#include "ui/BatchUpdate.h"
#include "ui/FltrDlg.h"
#include "ui/Sort.h"
#include "ui/xVisible.h"
#include "ui/zqGridDelegate.h"
#include "ui/zqGridFooter.h"
#include "ui/zqGridModel.h"
#include "ui/zqPopupMenu.h"
#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QSaveFile>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QTemporaryFile>
#include <QUrl>
#include <QVBoxLayout>
#include <xlsxwriter.h>

namespace {

constexpr int RightColumns = 10008;
constexpr int RightLayoutSave = 10006;
constexpr int RightExport = 10004;
// Excel refuses longer cell texts.
constexpr int MaxCellText = 32767;

std::function<void(TDataSet&, QWidget*)>& ExportWizard() {
    static std::function<void(TDataSet&, QWidget*)> wizard;
    return wizard;
}

// The lines of a layout text; the CR LF after the last line opens no line of its own.
QStringList LayoutLines(const QString& text) {
    QStringList lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString NameOf(const QString& line) {
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.left(eq);
}

// The value stored under a name, names compared without regard to case; the first line wins.
std::optional<QString> ValueOf(const QStringList& lines, const QString& name) {
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return std::nullopt;
}

QString Html(const QString& text) {
    return text.toHtmlEscaped();
}

} // namespace

TzqGridcx::TzqGridcx(QWidget* parent) : QWidget(parent) {
    BuildView();
    BuildActions();
    BuildMenu();
}

TzqGridcx::TzqGridcx(QWidget* parent, int layoutId, TDataSet* dataSet) : TzqGridcx(parent) {
    Attach(parent, layoutId, dataSet);
}

TzqGridcx::~TzqGridcx() {
    // The view must not ask a model whose data set is going away.
    FView->setModel(nullptr);
    DetachDataSet();
}

void TzqGridcx::SetExportWizard(std::function<void(TDataSet&, QWidget*)> wizard) {
    ExportWizard() = std::move(wizard);
}

void TzqGridcx::BuildView() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FView = new QTableView(this);
    FView->setObjectName(QStringLiteral("View"));
    FGridModel = new TzqGridModel(this);
    FView->setModel(FGridModel);
    FDelegate = new TzqGridDelegate(this);
    FView->setItemDelegate(FDelegate);
    FView->setSelectionMode(QAbstractItemView::SingleSelection);
    FView->setSelectionBehavior(QAbstractItemView::SelectItems);
    FView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FEditTriggers = QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed;
    FView->setTextElideMode(Qt::ElideRight);
    FView->setWordWrap(false);
    FView->setSortingEnabled(false);
    FView->horizontalHeader()->setSectionsMovable(true);
    FView->horizontalHeader()->setHighlightSections(false);
    FView->verticalHeader()->setMinimumWidth(30);
    FView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FView->verticalHeader()->setHighlightSections(false);
    FView->verticalHeader()->hide();
    FView->setContextMenuPolicy(Qt::CustomContextMenu);
    FView->installEventFilter(this);
    for (auto* corner : FView->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        corner->setText(QStringLiteral("NO"));
        corner->setObjectName(QStringLiteral("IndicatorHeader"));
        corner->installEventFilter(this);
    }
    layout->addWidget(FView, 1);
    FFooter = new TzqGridFooter(FView, this);
    layout->addWidget(FFooter);

    QItemSelectionModel* selection = FView->selectionModel();
    connect(selection, &QItemSelectionModel::currentChanged, this, &TzqGridcx::CurrentCellChanged);
    connect(FGridModel, &QAbstractItemModel::modelReset, this, [this] {
        FFooter->Recalculate();
        if (!FView->currentIndex().isValid())
            Q_EMIT SelectChanged(false);
    });
    connect(FGridModel, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first) {
        FFooter->Recalculate();
        if (FFocusNewRecord) {
            const QList<int> columns = VisibleColumns();
            if (!columns.isEmpty())
                FView->setCurrentIndex(FGridModel->index(first, columns.first()));
        }
    });
    connect(FGridModel, &QAbstractItemModel::rowsRemoved, FFooter, &TzqGridFooter::Recalculate);
    connect(FGridModel, &QAbstractItemModel::dataChanged, FFooter, &TzqGridFooter::Recalculate);
    connect(FView, &QTableView::clicked, this,
            [this](const QModelIndex& index) { Q_EMIT CellClick(ColumnField(index.column())); });
    connect(FView, &QTableView::doubleClicked, this, [this] {
        Q_EMIT DblClick();
        Q_EMIT CellDblClick(ColumnField(FView->currentIndex().column()));
    });
    connect(FDelegate, &TzqGridDelegate::EditValueChanged, this, &TzqGridcx::EditChanged);
    connect(FView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { FPopupMenu->popup(FView->viewport()->mapToGlobal(pos)); });
}

void TzqGridcx::BuildActions() {
    const auto make = [this](const QString& caption, const char* name, void (TzqGridcx::*command)()) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, [this, command] { (this->*command)(); });
        return action;
    };
    FActionExport = make(QStringLiteral("导出"), "ActionExport", &TzqGridcx::ExportClick);
    FActionSort = make(QStringLiteral("排序"), "ActionSort", &TzqGridcx::SortClick);
    FActionExport2Excel =
        make(QStringLiteral("导出到Excel文档"), "ActionExport2Excel", &TzqGridcx::SaveToExcelClick);
    FActionExport2Html =
        make(QStringLiteral("导出到Html网页文件"), "ActionExport2Html", &TzqGridcx::SaveToHtmlClick);
    FActionColVisible = make(QStringLiteral("列选择"), "ActionColVisible", &TzqGridcx::PickColumnsClick);
    FActionTableStyleSave =
        make(QStringLiteral("保存表格样式"), "ActionTableStyleSave", &TzqGridcx::SaveLayoutClick);
    FActionExport->setVisible(bool(ExportWizard()));
}

void TzqGridcx::BuildMenu() {
    FPopupMenu = new TzqPopupMenu(this);
    FPopupMenu->setObjectName(QStringLiteral("PopupMenuZq"));
    FPopupMenu->AddItem(QStringLiteral("排序"), false, [this] { SortClick(); });
    FPopupMenu->AddItem(QStringLiteral("-"), false);
    FPopupMenu->AddItem(QStringLiteral("列选择"), false, [this] { PickColumnsClick(); });
    FPopupMenu->AddItem(QStringLiteral("保存表格样式"), false, [this] { SaveLayoutClick(); });
    FPopupMenu->AddItem(QStringLiteral("-"), false);
    FPopupMenu->AddItem(QStringLiteral("导出到Excel文档"), false, [this] { SaveToExcelClick(); });
    FPopupMenu->AddItem(QStringLiteral("导出到Html网页文件"), false, [this] { SaveToHtmlClick(); });
}

void TzqGridcx::Attach(QWidget* parent, int layoutId, TDataSet* dataSet) {
    if (parent) {
        if (parentWidget() != parent)
            setParent(parent);
        if (!parent->layout()) {
            auto* fill = new QVBoxLayout(parent);
            fill->setContentsMargins(0, 0, 0, 0);
        }
        parent->layout()->addWidget(this);
    }
    SetDataSet(dataSet);
    FTag = layoutId;
    LoadLayout(layoutId);
}

// --- data set ---------------------------------------------------------------------------------

void TzqGridcx::DetachDataSet() {
    if (FDataSet)
        disconnect(FDataSet, nullptr, this, nullptr);
    FGridModel->setSourceModel(nullptr);
    FDelegate->SetSourceModel(nullptr);
    FFooter->SetSourceModel(nullptr);
    delete FSource;
    FSource = nullptr;
    FHiddenWidths.clear();
}

void TzqGridcx::SetDataSet(TDataSet* dataSet) {
    if (dataSet == FDataSet && (FSource || !dataSet))
        return;
    DetachDataSet();
    FDataSet = dataSet;
    if (!dataSet)
        return;
    FSource = new TDataSetModel(*dataSet, this);
    FSource->SetReadOnly(FGridModel->ReadOnly());
    FGridModel->setSourceModel(FSource);
    FDelegate->SetSourceModel(FSource);
    FFooter->SetSourceModel(FSource);
    // A data set freed before its grid takes its model with it, so the view never reads a dead set.
    connect(dataSet, &QObject::destroyed, this, [this] {
        FGridModel->setSourceModel(nullptr);
        FDelegate->SetSourceModel(nullptr);
        FFooter->SetSourceModel(nullptr);
        delete FSource;
        FSource = nullptr;
    });
    connect(dataSet, &TDataSet::CurrentChanged, this, &TzqGridcx::SyncViewToDataSet);
    BuildColumns(true);
    if (dataSet->Active())
        SyncViewToDataSet(dataSet->RecNo() - 1);
}

void TzqGridcx::SyncViewToDataSet(int row) {
    if (FSyncing || !FSource)
        return;
    FSyncing = true;
    if (row < 0 || row >= FGridModel->rowCount()) {
        FView->selectionModel()->clearCurrentIndex();
    } else if (FView->currentIndex().row() != row) {
        int column = FView->currentIndex().column();
        if (column < 0 || FView->isColumnHidden(column)) {
            const QList<int> columns = VisibleColumns();
            column = columns.isEmpty() ? 0 : columns.first();
        }
        QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
        if (FView->selectionBehavior() == QAbstractItemView::SelectRows)
            flags |= QItemSelectionModel::Rows;
        FView->selectionModel()->setCurrentIndex(FGridModel->index(row, column), flags);
    }
    FGridModel->SetCurrentRow(FView->currentIndex().row());
    FSyncing = false;
}

void TzqGridcx::CurrentCellChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (current.isValid() && !FGridModel->ColumnFocusing(current.column())) {
        // Step over columns the focus skips, in the direction the focus was going.
        QHeaderView* header = FView->horizontalHeader();
        const bool left = previous.isValid() &&
                          header->visualIndex(previous.column()) > header->visualIndex(current.column());
        const int from = header->visualIndex(current.column());
        for (int pass = 0; pass < 2; ++pass) {
            const int step = (left != (pass == 1)) ? -1 : 1;
            for (int visual = from + step; visual >= 0 && visual < header->count(); visual += step) {
                const int column = header->logicalIndex(visual);
                if (!header->isSectionHidden(column) && FGridModel->ColumnFocusing(column)) {
                    FView->setCurrentIndex(FGridModel->index(current.row(), column));
                    return;
                }
            }
        }
    }
    if (current.row() == previous.row() && current.isValid() == previous.isValid())
        return;
    FGridModel->SetCurrentRow(current.row());
    if (!FSyncing && current.isValid() && FDataSet && FDataSet->Active() &&
        current.row() != FDataSet->RecNo() - 1) {
        FSyncing = true;
        RunCommand([this, row = current.row()] { FDataSet->SetRecNo(row + 1); });
        FSyncing = false;
    }
    Q_EMIT SelectChanged(current.isValid());
}

int TzqGridcx::RowCount() const {
    return FGridModel->rowCount();
}

QList<int> TzqGridcx::SelectedRows() const {
    QList<int> rows;
    for (const QItemSelectionRange& range : FView->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            if (!rows.contains(row))
                rows << row;
    return rows;
}

// --- columns ----------------------------------------------------------------------------------

int TzqGridcx::ColumnCount() const {
    return FSource ? FSource->columnCount() : 0;
}

TField* TzqGridcx::ColumnField(int column) const {
    return FSource ? FSource->FieldOfColumn(column) : nullptr;
}

int TzqGridcx::ColumnOfField(const TField* field) const {
    return FSource ? FSource->ColumnOfField(field) : -1;
}

QString TzqGridcx::ColumnCaption(int column) const {
    return FGridModel->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

bool TzqGridcx::ColumnVisible(int column) const {
    return !FView->isColumnHidden(column);
}

void TzqGridcx::SetColumnVisible(int column, bool visible) {
    if (column < 0 || column >= ColumnCount() || visible == ColumnVisible(column))
        return;
    QHeaderView* header = FView->horizontalHeader();
    if (visible) {
        const int width = FHiddenWidths.take(column);
        header->showSection(column);
        header->resizeSection(column, width);
    } else {
        // A hidden section reports no width; the layout text still needs it.
        FHiddenWidths.insert(column, header->sectionSize(column));
        header->hideSection(column);
    }
}

int TzqGridcx::ColumnWidth(int column) const {
    if (!ColumnVisible(column))
        return FHiddenWidths.value(column);
    return FView->horizontalHeader()->sectionSize(column);
}

void TzqGridcx::SetColumnWidth(int column, int width) {
    if (column < 0 || column >= ColumnCount())
        return;
    width = std::max(0, width);
    if (!ColumnVisible(column))
        FHiddenWidths.insert(column, width);
    else
        FView->horizontalHeader()->resizeSection(column, width);
}

int TzqGridcx::ColumnPosition(int column) const {
    return FView->horizontalHeader()->visualIndex(column);
}

void TzqGridcx::MoveColumn(int column, int position) {
    QHeaderView* header = FView->horizontalHeader();
    if (column < 0 || column >= ColumnCount())
        return;
    position = std::clamp(position, 0, ColumnCount() - 1);
    header->moveSection(header->visualIndex(column), position);
}

QList<int> TzqGridcx::ColumnOrder() const {
    QList<int> order;
    const QHeaderView* header = FView->horizontalHeader();
    for (int visual = 0; visual < ColumnCount(); ++visual)
        order << header->logicalIndex(visual);
    return order;
}

QList<int> TzqGridcx::VisibleColumns() const {
    QList<int> columns;
    for (int column : ColumnOrder())
        if (ColumnVisible(column))
            columns << column;
    return columns;
}

int TzqGridcx::DefaultWidth(const TField* field) const {
    // Display widths are pixels; a field that never got one takes the view's usual width.
    return field->DisplayWidth() > 0 ? field->DisplayWidth()
                                     : FView->horizontalHeader()->defaultSectionSize();
}

void TzqGridcx::BuildColumns(bool visible) {
    if (!FSource)
        return;
    const QList<TField*> fields = FDataSet ? FDataSet->VisibleFields() : QList<TField*>();
    bool same = FSource->columnCount() == fields.size();
    for (int column = 0; same && column < fields.size(); ++column)
        same = FSource->FieldOfColumn(column) == fields.at(column);
    if (!same)
        FSource->RefreshColumns();
    QHeaderView* header = FView->horizontalHeader();
    FHiddenWidths.clear();
    for (int column = 0; column < ColumnCount(); ++column) {
        header->moveSection(header->visualIndex(column), column);
        header->showSection(column);
        header->resizeSection(column, DefaultWidth(FSource->FieldOfColumn(column)));
        SetColumnVisible(column, visible);
    }
}

// --- layout -----------------------------------------------------------------------------------

QString TzqGridcx::Layout() const {
    QString text;
    for (int column : ColumnOrder()) {
        const TField* field = ColumnField(column);
        text += field->FieldName() + u'=' +
                (ColumnVisible(column) ? QStringLiteral("True") : QStringLiteral("False")) +
                QString::number(ColumnWidth(column)) + QStringLiteral("\r\n");
    }
    return text;
}

void TzqGridcx::SetLayout(const QString& layout) {
    if (layout.isEmpty()) {
        BuildColumns(true);
        return;
    }
    BuildColumns(FColumnsStartVisible);
    const QStringList lines = LayoutLines(layout);
    for (int column = 0; column < ColumnCount(); ++column) {
        const std::optional<QString> value = ValueOf(lines, ColumnField(column)->FieldName());
        if (!value)
            continue;
        SetColumnVisible(column, value->contains(QLatin1String("True")));
        QString digits = *value;
        digits.remove(QLatin1String("True"), Qt::CaseInsensitive)
            .remove(QLatin1String("False"), Qt::CaseInsensitive);
        bool ok = false;
        const int width = digits.toInt(&ok);
        if (!ok)
            return; // a damaged layout is applied as far as it goes, without a word
        SetColumnWidth(column, width);
    }
    // Each line's place is its column's place. A line of a field the data set no longer has
    // holds no place, so the columns after it keep the order they were saved in.
    QList<QPair<int, int>> moves; // column, position
    int position = 0;
    for (const QString& line : lines) {
        const QString name = NameOf(line);
        int exact = -1;
        bool known = false;
        for (int column = 0; column < ColumnCount(); ++column) {
            const QString& field = ColumnField(column)->FieldName();
            known = known || field.compare(name, Qt::CaseInsensitive) == 0;
            if (field == name)
                exact = column;
        }
        if (!known)
            continue;
        if (exact >= 0)
            moves.append({exact, position});
        ++position;
    }
    for (auto it = moves.crbegin(); it != moves.crend(); ++it)
        MoveColumn(it->first, it->second);
}

bool TzqGridcx::LoadLayout(int id) {
    TSqlRows rows;
    try {
        rows = Db().Select(LayoutSelectSql(), {MakeParam(QStringLiteral("KeyId"), id)});
    } catch (const EAppError& e) {
        ShowInfo(e.Message());
        SetLayout(QString());
        return false;
    }
    SetLayout(rows.Rows.isEmpty() ? QString() : VarToText(rows.Rows.first().value(0)));
    return !rows.Rows.isEmpty();
}

bool TzqGridcx::SaveLayout(int id) {
    const QString layout = Layout();
    const TSqlRows found = Db().Select(QStringLiteral("select 1 from syscols where F02=:Id"),
                                       {MakeParam(QStringLiteral("Id"), id)});
    if (found.Rows.size() == 1)
        return Db().ExecSQL(
                   QStringLiteral("update syscols set F06=:Value where F02=:KeyId"),
                   {MakeParam(QStringLiteral("Value"), layout), MakeParam(QStringLiteral("KeyId"), id)}) == 1;
    return Db().ExecSQL(QStringLiteral("insert into syscols (F02,F06) values (:Id, :S)"),
                        {MakeParam(QStringLiteral("Id"), id), MakeParam(QStringLiteral("S"), layout)}) == 1;
}

// --- commands ---------------------------------------------------------------------------------

bool TzqGridcx::RunModal(QDialog& dialog) {
    return RunDialog ? RunDialog(dialog) : dialog.exec() == QDialog::Accepted;
}

bool TzqGridcx::CheckDataSet() {
    if (!FDataSet) {
        ShowInfo(QStringLiteral("系统错误: 没有为TzqGridcx.DataSource指定DataSet对象,请与作者联系!"));
        return false;
    }
    if (!FDataSet->Active()) {
        ShowInfo(QStringLiteral("系统提示: 请先打开数据再操作!"));
        return false;
    }
    return true;
}

void TzqGridcx::SortClick() {
    RunCommand([this] {
        if (!CheckDataSet())
            return;
        TSortFrm dialog(this);
        dialog.Prepare(*FDataSet, true);
        dialog.SetSortString(FDataSet->Sort());
        if (RunModal(dialog))
            FDataSet->SetSort(dialog.SortString());
    });
}

void TzqGridcx::FilterClick() {
    RunCommand([this] {
        if (CheckDataSet())
            TFltrDlgFrm::Execute(*FDataSet, RunDialog, this);
    });
}

void TzqGridcx::PickColumnsClick() {
    RunCommand([this] {
        RequireGridRight(RightColumns);
        QList<RColItem> items;
        for (int column : ColumnOrder())
            items << RColItem{column, ColumnCaption(column), ColumnVisible(column)};
        TxVisibleFrm dialog(this);
        dialog.Prepare(items);
        if (!RunModal(dialog))
            return;
        for (const RColItem& item : items)
            SetColumnVisible(item.Index, item.Visible);
    });
}

void TzqGridcx::SaveLayoutClick() {
    RunCommand([this] { SaveLayoutCommand(); });
}

void TzqGridcx::SaveLayoutCommand() {
    RequireGridRight(RightLayoutSave);
    if (SaveLayout(FTag))
        ShowInfo(QStringLiteral("列样式保存成功."));
}

void TzqGridcx::ExportClick() {
    RunCommand([this] {
        RequireGridRight(RightExport);
        if (FDataSet && FDataSet->Active() && ExportWizard())
            ExportWizard()(*FDataSet, this);
    });
}

void TzqGridcx::PopupButtonClick(QWidget* control) {
    if (control)
        FPopupMenu->popup(control->mapToGlobal(QPoint(0, control->height())));
}

void TzqGridcx::SaveToExcelClick() {
    RunCommand([this] {
        RequireGridRight(RightExport);
        QTemporaryFile file(QDir(QDir::tempPath()).filePath(QStringLiteral("zqhrmw-XXXXXX.xlsx")));
        file.setAutoRemove(false);
        if (!file.open())
            throw EAppError(QStringLiteral("不能建立临时文件: %1").arg(file.errorString()));
        const QString fileName = file.fileName();
        file.close();
        try {
            WriteWorkbook(fileName);
        } catch (...) {
            QFile::remove(fileName);
            throw;
        }
        if (!Desktop().OpenUrl(QUrl::fromLocalFile(fileName))) {
            QFile::remove(fileName);
            TMessageRequest request;
            request.Caption = ApplicationTitle();
            request.Text = QStringLiteral("Excel 没有正确安装!");
            request.Icon = TPromptIcon::Critical;
            Prompter().Message(request);
        }
    });
}

void TzqGridcx::WriteWorkbook(const QString& fileName) const {
    const QByteArray path = QFile::encodeName(fileName);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(path.constData(), &options);
    if (!workbook)
        throw EAppError(QStringLiteral("不能建立文件 %1").arg(fileName));
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format* text = workbook_add_format(workbook);
    format_set_num_format(text, "@");
    // Every cell is text, also those the user types later, so codes keep their leading zeros.
    worksheet_set_column(sheet, 0, LXW_COL_MAX - 1, LXW_DEF_COL_WIDTH, text);
    const auto put = [&](lxw_row_t row, lxw_col_t col, const QString& value) {
        const QByteArray utf8 = value.left(MaxCellText).toUtf8();
        worksheet_write_string(sheet, row, col, utf8.constData(), text);
    };
    const QList<int> columns = VisibleColumns();
    for (int i = 0; i < columns.size(); ++i)
        put(0, lxw_col_t(i), ColumnCaption(columns.at(i)));
    const int rows = FDataSet && FDataSet->Active() ? FDataSet->RecordCount() : 0;
    for (int row = 0; row < rows && row + 1 < int(LXW_ROW_MAX); ++row)
        for (int i = 0; i < columns.size(); ++i) {
            const TField* field = ColumnField(columns.at(i));
            put(lxw_row_t(row + 1), lxw_col_t(i), field->DisplayText(FDataSet->ValueAt(row, field->Index())));
        }
    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR)
        throw EAppError(
            QStringLiteral("不能写入文件 %1: %2").arg(fileName, QString::fromUtf8(lxw_strerror(error))));
}

QString TzqGridcx::HtmlQuestion(int count) const {
    return QStringLiteral("\r\n导出成功, 共 %1 条记录,是否现在就打开?    ").arg(count);
}

void TzqGridcx::SaveToHtmlClick() {
    RunCommand([this] {
        RequireGridRight(RightExport);
        const QString fileName = SaveFileDialog(
            QString(), QStringLiteral("网页文件(*.htm;*.html)|*.htm;*.html"), QStringLiteral("html"));
        if (fileName.isEmpty())
            return;
        WriteHtml(fileName);
        const int count = FDataSet && FDataSet->Active() ? FDataSet->RecordCount() : 0;
        if (AskOkCancel(HtmlQuestion(count)))
            Desktop().OpenUrl(QUrl::fromLocalFile(fileName));
    });
}

void TzqGridcx::WriteHtml(const QString& fileName) const {
    // Captions and values are escaped and the page says it is UTF-8, so a "<" or "&" in a
    // name cannot break the table and Chinese text reads right in any browser.
    QStringList lines{QStringLiteral("<html>"),
                      QStringLiteral("<head>"),
                      QStringLiteral("<meta charset=\"utf-8\">"),
                      QStringLiteral("<title></title>"),
                      QStringLiteral("</head>"),
                      QStringLiteral("<body>"),
                      QStringLiteral("<table>"),
                      QStringLiteral("<tr>")};
    const QList<int> columns = VisibleColumns();
    for (int column : columns)
        lines << QStringLiteral("<td nowrap>") + Html(ColumnCaption(column)) + QStringLiteral("&nbsp;</td>");
    lines << QStringLiteral("</tr>");
    const int rows = FDataSet && FDataSet->Active() ? FDataSet->RecordCount() : 0;
    for (int row = 0; row < rows; ++row) {
        lines << QStringLiteral("<tr>");
        for (int column : columns) {
            const TField* field = ColumnField(column);
            lines << QStringLiteral("<td nowrap>") +
                         Html(field->DisplayText(FDataSet->ValueAt(row, field->Index()))) +
                         QStringLiteral("&nbsp;</td>");
        }
        lines << QStringLiteral("</tr>");
    }
    lines << QStringLiteral("</table>") << QStringLiteral("</body>") << QStringLiteral("</html>");
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EAppError(QStringLiteral("不能写入文件 %1: %2").arg(fileName, file.errorString()));
    for (const QString& line : lines)
        file.write((line + QStringLiteral("\r\n")).toUtf8());
    if (!file.commit())
        throw EAppError(QStringLiteral("不能写入文件 %1: %2").arg(fileName, file.errorString()));
}

bool TzqGridcx::CheckBatch() {
    if (!CheckDataSet())
        return false;
    if (!BatchProc) {
        ShowInfo(QStringLiteral("没有指定BatchUpdate更新过程, 操作被取消."));
        return false;
    }
    return true;
}

void TzqGridcx::BatchUpdateClick() {
    RunCommand([this] {
        if (!CheckBatch())
            return;
        TBatchUpdateFrm dialog(this);
        for (int column : ColumnOrder()) {
            const TField* field = ColumnField(column);
            if (field->Visible() && !field->Calculated())
                dialog.AddEntry(field->DisplayLabel(), field->FieldName());
        }
        if (!RunModal(dialog))
            return;
        TField* field = FDataSet->FindField(dialog.FieldName());
        if (!field)
            return;
        const QString value = dialog.Value();
        const QList<int> rows = BatchRows();
        const bool filtered = FDataSet->Filtered();
        const TDataSet::TBookmark start = FDataSet->Bookmark();
        FDataSet->DisableControls();
        const auto restore = [this, filtered, start] {
            if (filtered)
                FDataSet->SetFiltered(true);
            if (FReturnAfterBatch)
                FDataSet->GotoBookmark(start);
            FDataSet->EnableControls();
        };
        try {
            // Rows are remembered by bookmark first: a post re-sorts the view, so row numbers
            // taken before the first change would point at other records afterwards.
            QList<TDataSet::TBookmark> marks;
            for (int row : rows) {
                FDataSet->SetRecNo(row + 1);
                marks << FDataSet->Bookmark();
            }
            // The filter rests while the rows change: a row that leaves it would otherwise take
            // the cursor elsewhere, and BatchProc would store another record than the one changed.
            if (filtered)
                FDataSet->SetFiltered(false);
            for (TDataSet::TBookmark mark : marks) {
                if (!FDataSet->GotoBookmark(mark))
                    continue;
                FDataSet->Edit();
                try {
                    field->SetValue(value);
                    FDataSet->Post();
                } catch (...) {
                    FDataSet->Cancel();
                    throw;
                }
                BatchProc();
            }
        } catch (...) {
            restore();
            throw;
        }
        restore();
    });
}

// --- settings ---------------------------------------------------------------------------------

void TzqGridcx::QuickFilter(const QString& text) {
    if (!FDataSet || !FDataSet->Active())
        return;
    const QString condition = QuickFilterText(*FDataSet, text);
    FDataSet->SetFilter(condition);
    FDataSet->SetFiltered(!condition.isEmpty());
}

QString TzqGridcx::QuickFilterText(const TDataSet& dataSet, const QString& text) {
    if (text.isEmpty())
        return {};
    // Doubling the quotes keeps the typed text a value: O'Brien cannot end the literal early.
    const QString value = QString(text).replace(u'\'', QStringLiteral("''"));
    QString condition;
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        const TField* field = dataSet.Field(i);
        if (field->DataType() == TFieldType::Text && !field->Calculated())
            condition += QStringLiteral(" or %1 like '%%2%'").arg(field->FieldName(), value);
    }
    return condition.mid(4);
}

void TzqGridcx::AddSumFooter(TField* field) {
    FFooter->AddSum(field);
}

QString TzqGridcx::FooterText(const TField* field) const {
    return FFooter->Text(field);
}

void TzqGridcx::SetReadOnly(bool readOnly) {
    FGridModel->SetReadOnly(readOnly);
    if (FSource)
        FSource->SetReadOnly(readOnly);
    FView->setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                                    : QAbstractItemView::EditTriggers(FEditTriggers));
}

bool TzqGridcx::ReadOnly() const {
    return FGridModel->ReadOnly();
}

void TzqGridcx::SetColumnFocusing(TField* field, bool focusing) {
    const int column = ColumnOfField(field);
    if (column >= 0)
        FGridModel->SetColumnFocusing(column, focusing);
}

void TzqGridcx::SetMultiSelect(bool on) {
    FView->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

bool TzqGridcx::IndicatorVisible() const {
    return !FView->verticalHeader()->isHidden();
}

void TzqGridcx::SetIndicatorVisible(bool visible) {
    FView->verticalHeader()->setVisible(visible);
}

void TzqGridcx::SetEnterMovesNext(bool on) {
    FEnterMovesNext = on;
    FDelegate->SetEnterMovesNext(on);
    FView->setTabKeyNavigation(true);
}

bool TzqGridcx::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && watched->parent() == FView) {
        if (auto* corner = qobject_cast<QAbstractButton*>(watched)) {
            // The indicator column's header reads "NO", drawn as a header button.
            QPainter painter(corner);
            QStyleOptionHeader option;
            option.initFrom(corner);
            option.rect = corner->rect();
            option.text = corner->text();
            option.textAlignment = Qt::AlignCenter;
            option.position = QStyleOptionHeader::OnlyOneSection;
            corner->style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
            return true;
        }
    }
    if (watched == FView && FEnterMovesNext && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(FView, &tab);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

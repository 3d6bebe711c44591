/*
 * Builds a data-set grid: a QTableView over a TzqGridModel proxy over a TDataSetModel, with a
 * footer strip, popup menu and command actions. The grid and the data set follow each other's
 * current row, and FSyncing keeps each move from echoing back. Column visibility, width and order
 * live in the horizontal header, with hidden columns' widths in FHiddenWidths. They serialise to a
 * layout text stored through TzqGridLayoutStore under the id given to Attach. Commands run inside
 * RunCommand and may check a process-wide right hook, and batch updates change rows one by one
 * through BatchProc.
 */
#include "ui/zqGridcx.h"
#include "data/CommandGuard.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/Desktop.h"
#include "data/Errors.h"
#include "data/Prompts.h"
#include "ui/BatchUpdate.h"
#include "ui/FltrDlg.h"
#include "ui/Sort.h"
#include "ui/xVisible.h"
#include "ui/zqGridDelegate.h"
#include "ui/zqGridFooter.h"
#include "ui/zqGridLayoutStore.h"
#include "ui/zqGridModel.h"
#include "ui/zqHtmlExporter.h"
#include "ui/zqPopupMenu.h"
#include "ui/zqXlsxExporter.h"
#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QTemporaryFile>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// One export wizard serves every grid; a grid shows its export action only if the wizard is set
// before the grid is built.
std::function<void(TDataSet&, QWidget*)>& ExportWizard() {
    static std::function<void(TDataSet&, QWidget*)> wizard;
    return wizard;
}

// One right check serves every grid; with none set, every RequireRight refuses.
std::function<bool(int)>& RightCheck() {
    static std::function<bool(int)> check;
    return check;
}

// The lines of a layout text; the CR LF after the last line opens no line of its own.
QStringList LayoutLines(const QString& text) {
    // For example, "A=True80\r\nB=False60\r\n" gives two lines, "A=True80" and "B=False60".
    QStringList lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString NameOf(const QString& line) {
    const qsizetype eq = line.indexOf(u'=');
    // A line without '=' has an empty name, which matches no field.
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

} // namespace

TzqGridcx::TzqGridcx(QWidget* parent) : QWidget(parent) {
    // The order matters. BuildFooter adds to the layout that BuildView creates, and ConnectModel
    // and ConnectView use the view, proxy and delegate built before them.
    BuildView();
    BuildIndicatorHeader();
    BuildFooter();
    ConnectModel();
    ConnectView();
    BuildActions();
    BuildPopupMenu();
}

// Everything is built before Attach places the grid and loads its layout.
TzqGridcx::TzqGridcx(QWidget* parent, int layoutId, TDataSet* dataSet) : TzqGridcx(parent) {
    Attach(parent, layoutId, dataSet);
}

TzqGridcx::~TzqGridcx() {
    // The view must not ask a model whose data set is going away.
    FView->setModel(nullptr);
    // DetachDataSet then deletes the model, which the view no longer uses.
    DetachDataSet();
}

void TzqGridcx::SetExportWizard(std::function<void(TDataSet&, QWidget*)> wizard) {
    ExportWizard() = std::move(wizard);
}

TDataSet* TzqGridcx::DataSet() const { return FDataSet; }

std::function<bool(int)> TzqGridcx::SetRightCheck(std::function<bool(int)> check) {
    // Returns the previous check, so a caller can put it back.
    return std::exchange(RightCheck(), std::move(check));
}

void TzqGridcx::RequireRight(int right) {
    if (RightCheck() && RightCheck()(right))
        return;
    // A refused right shows its number, and then Abort is called.
    ShowInfo(QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(%1).").arg(right));
    Abort();
}

QString TzqGridcx::LayoutSelectSql() {
    return TzqGridLayoutStore::SelectSql();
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
    // Editing starts only through SetReadOnly(false), which installs FEditTriggers.
    FView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab goes from cell to cell only where cells are edited; in a list it moves on to the window's
    // next control, so keyboard users get past the grid to the buttons after it.
    FView->setTabKeyNavigation(false);
    // Kept for SetReadOnly(false): a double click, the platform edit key or any key opens a cell.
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
    // The row-number column stays off until SetIndicatorVisible(true).
    FView->verticalHeader()->hide();
    FView->setContextMenuPolicy(Qt::CustomContextMenu);
    // The view's keys go through eventFilter below, for Enter-moves-next.
    FView->installEventFilter(this);
    layout->addWidget(FView, 1);
}

void TzqGridcx::BuildIndicatorHeader() {
    // The view's corner button above the row numbers is a direct button child. It is relabelled
    // here and painted by eventFilter.
    for (auto* corner : FView->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        corner->setText(QStringLiteral("NO"));
        corner->setObjectName(QStringLiteral("IndicatorHeader"));
        corner->installEventFilter(this);
    }
}

void TzqGridcx::BuildFooter() {
    FFooter = new TzqGridFooter(FView, this);
    // The footer goes under the view, in the layout BuildView created.
    layout()->addWidget(FFooter);
}

void TzqGridcx::ConnectModel() {
    connect(FGridModel, &QAbstractItemModel::modelReset, this, [this] {
        FFooter->Recalculate();
        // When a reset leaves no current cell, listeners learn that nothing is selected.
        if (!FView->currentIndex().isValid())
            Q_EMIT SelectChanged(false);
    });
    connect(FGridModel, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first) {
        FFooter->Recalculate();
        // With FFocusNewRecord set, the first inserted row gets the focus in its first visible
        // column.
        if (FFocusNewRecord) {
            const QList<int> columns = VisibleColumns();
            if (!columns.isEmpty())
                FView->setCurrentIndex(FGridModel->index(first, columns.first()));
        }
    });
    // Any row removal or value change recomputes the sums.
    connect(FGridModel, &QAbstractItemModel::rowsRemoved, FFooter, &TzqGridFooter::Recalculate);
    connect(FGridModel, &QAbstractItemModel::dataChanged, FFooter, &TzqGridFooter::Recalculate);
}

void TzqGridcx::ConnectView() {
    connect(FView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TzqGridcx::CurrentCellChanged);
    // The clicked column's field is passed on; it is null when there is no source model.
    connect(FView, &QTableView::clicked, this,
            [this](const QModelIndex& index) { Q_EMIT CellClick(ColumnField(index.column())); });
    connect(FView, &QTableView::doubleClicked, this, [this] {
        Q_EMIT DblClick();
        // The double click has already made its cell current, so the current column gives the
        // field.
        Q_EMIT CellDblClick(ColumnField(FView->currentIndex().column()));
    });
    connect(FDelegate, &TzqGridDelegate::EditValueChanged, this, &TzqGridcx::EditChanged);
    // pos is in viewport coordinates, so the menu is placed from the viewport.
    connect(FView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { FPopupMenu->popup(FView->viewport()->mapToGlobal(pos)); });
}

void TzqGridcx::BuildActions() {
    // Each action runs a member command through a pointer to member, and its object name
    // identifies it.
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
    // Export shows only when a wizard was set before this grid was built.
    FActionExport->setVisible(bool(ExportWizard()));
}

void TzqGridcx::BuildPopupMenu() {
    FPopupMenu = new TzqPopupMenu(this);
    FPopupMenu->setObjectName(QStringLiteral("PopupMenuZq"));
    // Export has no menu item; it is reached only through ActionExport.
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
        // The grid moves to the given parent, if it is not there already.
        if (parentWidget() != parent)
            setParent(parent);
        // A parent without a layout gets a zero-margin vertical one, so the grid fills it.
        if (!parent->layout()) {
            auto* fill = new QVBoxLayout(parent);
            fill->setContentsMargins(0, 0, 0, 0);
        }
        parent->layout()->addWidget(this);
    }
    SetDataSet(dataSet);
    // FTag is the id that SaveLayoutClick saves under.
    FTag = layoutId;
    // The data set is attached first, so the layout finds its fields as columns.
    LoadLayout(layoutId);
}

// --- data set ---------------------------------------------------------------------------------

void TzqGridcx::DetachDataSet() {
    // Drops every connection from the data set to this grid, including CurrentChanged and
    // destroyed.
    if (FDataSet)
        disconnect(FDataSet, nullptr, this, nullptr);
    // The proxy, delegate and footer let go of the model before it is deleted.
    FGridModel->setSourceModel(nullptr);
    FDelegate->SetSourceModel(nullptr);
    FFooter->SetSourceModel(nullptr);
    delete FSource;
    FSource = nullptr;
    // Stored widths belong to the old columns.
    FHiddenWidths.clear();
}

void TzqGridcx::SetDataSet(TDataSet* dataSet) {
    // The same set with its model still alive, or null again, changes nothing. The same set whose
    // model was dropped is attached again.
    if (dataSet == FDataSet && (FSource || !dataSet))
        return;
    DetachDataSet();
    FDataSet = dataSet;
    if (!dataSet)
        return;
    FSource = new TDataSetModel(*dataSet, this);
    // The new model takes the grid's read-only state.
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
    // Columns start visible at their default widths; callers such as Attach apply a layout
    // afterwards.
    BuildColumns(true);
    // RecNo counts from 1, while rows count from 0.
    if (dataSet->Active())
        SyncViewToDataSet(dataSet->RecNo() - 1);
}

void TzqGridcx::SyncViewToDataSet(int row) {
    if (FSyncing || !FSource)
        return;
    // FSyncing stops the currentChanged this causes from moving the data set again.
    FSyncing = true;
    if (row < 0 || row >= FGridModel->rowCount()) {
        // A record outside the rows, as on an empty set, leaves no current cell.
        FView->selectionModel()->clearCurrentIndex();
    } else if (FView->currentIndex().row() != row) {
        int column = FView->currentIndex().column();
        // The current column is kept if it is shown; otherwise the first visible column is used,
        // or column 0 when none is visible.
        if (column < 0 || FView->isColumnHidden(column)) {
            const QList<int> columns = VisibleColumns();
            column = columns.isEmpty() ? 0 : columns.first();
        }
        QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
        // In row selection mode the whole row is selected with the cell.
        if (FView->selectionBehavior() == QAbstractItemView::SelectRows)
            flags |= QItemSelectionModel::Rows;
        FView->selectionModel()->setCurrentIndex(FGridModel->index(row, column), flags);
    }
    // The bold row follows the view's current row, and is -1 when the current cell is cleared.
    FGridModel->SetCurrentRow(FView->currentIndex().row());
    FSyncing = false;
}

// Moves the focus on from a column it skips, in the direction it was going (else the other way);
// true when it moved.
bool TzqGridcx::StepOverUnfocused(const QModelIndex& current, const QModelIndex& previous) {
    if (!current.isValid() || FGridModel->ColumnFocusing(current.column()))
        return false;
    QHeaderView* header = FView->horizontalHeader();
    // The focus is moving left when the previous cell stood further right in visual order.
    const bool left =
        previous.isValid() && header->visualIndex(previous.column()) > header->visualIndex(current.column());
    const int from = header->visualIndex(current.column());
    for (int pass = 0; pass < 2; ++pass) {
        // Pass 0 continues the way the focus was moving, and pass 1 goes the other way. Moving
        // right, the step is +1 and then -1.
        const int step = (left != (pass == 1)) ? -1 : 1;
        for (int visual = from + step; visual >= 0 && visual < header->count(); visual += step) {
            const int column = header->logicalIndex(visual);
            if (!header->isSectionHidden(column) && FGridModel->ColumnFocusing(column)) {
                // This re-enters CurrentCellChanged with the new cell, which does the row work;
                // the caller stops on true.
                FView->setCurrentIndex(FGridModel->index(current.row(), column));
                return true;
            }
        }
    }
    // No focusable column is shown, so the cell stays where it is and is handled as a normal move.
    return false;
}

void TzqGridcx::CurrentCellChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (StepOverUnfocused(current, previous))
        return;
    // A move within the row changes only the column, so the data set and listeners need nothing.
    if (current.row() == previous.row() && current.isValid() == previous.isValid())
        return;
    FGridModel->SetCurrentRow(current.row());
    // The data set moves only when the view moved on its own, not while SyncViewToDataSet is
    // setting the view.
    if (!FSyncing && current.isValid() && FDataSet && FDataSet->Active() &&
        current.row() != FDataSet->RecNo() - 1) {
        FSyncing = true;
        // FSyncing stays set around SetRecNo, so the data set's CurrentChanged does not come back
        // into SyncViewToDataSet.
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
    // Rows from all selection ranges, each once, in range order; the list is empty when nothing is
    // selected.
    for (const QItemSelectionRange& range : FView->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            if (!rows.contains(row))
                rows << row;
    return rows;
}

// --- columns ----------------------------------------------------------------------------------

int TzqGridcx::ColumnCount() const {
    // Without a model there are no columns.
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
    // Out-of-range columns and calls that change nothing are ignored, so a stored width is never
    // overwritten by a hidden section's size.
    if (column < 0 || column >= ColumnCount() || visible == ColumnVisible(column))
        return;
    QHeaderView* header = FView->horizontalHeader();
    if (visible) {
        const int width = FHiddenWidths.take(column);
        header->showSection(column);
        // The width saved at hiding is given back, since a hidden section reports none.
        header->resizeSection(column, width);
    } else {
        // A hidden section reports no width; the layout text still needs it.
        FHiddenWidths.insert(column, header->sectionSize(column));
        header->hideSection(column);
    }
}

int TzqGridcx::ColumnWidth(int column) const {
    // A hidden column reports the width it will have when shown.
    if (!ColumnVisible(column))
        return FHiddenWidths.value(column);
    return FView->horizontalHeader()->sectionSize(column);
}

void TzqGridcx::SetColumnWidth(int column, int width) {
    if (column < 0 || column >= ColumnCount())
        return;
    // Negative widths become 0, and a hidden column keeps the width until it is shown.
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
    // The position is a visual index, clamped to the column range. The column's current visual
    // index is looked up because moveSection works on visual indexes.
    position = std::clamp(position, 0, ColumnCount() - 1);
    header->moveSection(header->visualIndex(column), position);
}

QList<int> TzqGridcx::ColumnOrder() const {
    QList<int> order;
    const QHeaderView* header = FView->horizontalHeader();
    // Logical columns in on-screen order: after column 2 is moved to the front, this gives 2, 0,
    // 1.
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

QList<const TField*> TzqGridcx::VisibleFields() const {
    QList<const TField*> fields;
    for (int column : VisibleColumns())
        fields << ColumnField(column);
    return fields;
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
    // Model columns are rebuilt only when they no longer match the data set's visible fields one
    // for one, in order.
    bool same = FSource->columnCount() == fields.size();
    for (int column = 0; same && column < fields.size(); ++column)
        same = FSource->FieldOfColumn(column) == fields.at(column);
    if (!same)
        FSource->RefreshColumns();
    QHeaderView* header = FView->horizontalHeader();
    // Old stored widths are dropped; SetColumnVisible below stores new ones for the columns it
    // hides.
    FHiddenWidths.clear();
    for (int column = 0; column < ColumnCount(); ++column) {
        // Each column returns to its logical place, is shown and takes its default width before
        // its visibility is applied.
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
        // Each line is the name, '=', then True or False followed directly by the width, ending in
        // CRLF, in on-screen order: for example "Code=True80" or "Memo=False120".
        text += field->FieldName() + u'=' +
                (ColumnVisible(column) ? QStringLiteral("True") : QStringLiteral("False")) +
                QString::number(ColumnWidth(column)) + QStringLiteral("\r\n");
    }
    return text;
}

void TzqGridcx::SetLayout(const QString& layout) {
    // An empty layout shows every column at its default width.
    if (layout.isEmpty()) {
        BuildColumns(true);
        return;
    }
    // Columns the layout does not name keep FColumnsStartVisible.
    BuildColumns(FColumnsStartVisible);
    const QStringList lines = LayoutLines(layout);
    // The order is applied only when every named column's width was read.
    if (ApplyLayoutColumns(lines))
        ApplyLayoutOrder(lines);
}

bool TzqGridcx::ApplyLayoutColumns(const QStringList& lines) {
    for (int column = 0; column < ColumnCount(); ++column) {
        // Names match regardless of case, and a column without a line keeps what BuildColumns gave
        // it.
        const std::optional<QString> value = ValueOf(lines, ColumnField(column)->FieldName());
        if (!value)
            continue;
        // Visibility needs "True" in exactly that case, while True and False are removed in any
        // case. So "true90" hides the column and stores width 90.
        SetColumnVisible(column, value->contains(QLatin1String("True")));
        QString digits = *value;
        digits.remove(QLatin1String("True"), Qt::CaseInsensitive)
            .remove(QLatin1String("False"), Qt::CaseInsensitive);
        bool ok = false;
        const int width = digits.toInt(&ok);
        if (!ok)
            return false; // a damaged layout is applied as far as it goes, without a word
        SetColumnWidth(column, width);
    }
    return true;
}

void TzqGridcx::ApplyLayoutOrder(const QStringList& lines) {
    // Each line's place is its column's place. A line of a field the data set no longer has
    // holds no place, so the columns after it keep the order they were saved in.
    QList<QPair<int, int>> moves; // column, position
    int position = 0;
    // For example, with the lines B, Gone and A, where Gone is not a field, B takes position 0 and
    // A position 1.
    for (const QString& line : lines) {
        const QString name = NameOf(line);
        int exact = -1;
        bool known = false;
        for (int column = 0; column < ColumnCount(); ++column) {
            const QString& field = ColumnField(column)->FieldName();
            // A name equal to a field in any case holds a place; only an exact match moves the
            // column.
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
    // The moves run from the last saved line back to the first.
    for (auto it = moves.crbegin(); it != moves.crend(); ++it)
        MoveColumn(it->first, it->second);
}

bool TzqGridcx::LoadLayout(int id) {
    std::optional<QString> stored;
    try {
        // A failed read shows its message and falls back to the default layout.
        stored = TzqGridLayoutStore().Load(id);
    } catch (const EAppError& e) {
        ShowInfo(e.Message());
        SetLayout(QString());
        return false;
    }
    SetLayout(stored.value_or(QString()));
    // Returns true only when a stored row existed; with no row, the grid still resets to the
    // default layout.
    return stored.has_value();
}

bool TzqGridcx::SaveLayout(int id) {
    // Exceptions from the store pass to the caller.
    return TzqGridLayoutStore().Save(id, Layout());
}

// --- commands ---------------------------------------------------------------------------------

bool TzqGridcx::RunModal(QDialog& dialog) {
    // RunDialog, when set, runs the dialog in place of exec and gives its result.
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
        // The dialog starts from the current sort string, and acceptance sets the new one.
        dialog.SetSortString(FDataSet->Sort());
        if (RunModal(dialog))
            FDataSet->SetSort(dialog.SortString());
    });
}

void TzqGridcx::FilterClick() {
    RunCommand([this] {
        // RunDialog is passed on, so the filter dialog runs the same way.
        if (CheckDataSet())
            TFltrDlgFrm::Execute(*FDataSet, RunDialog, this);
    });
}

void TzqGridcx::PickColumnsClick() {
    RunCommand([this] {
        RequireRight(RightColumns);
        QList<RColItem> items;
        // Items come in on-screen order with caption and visibility, and Index is the logical
        // column.
        for (int column : ColumnOrder())
            items << RColItem{column, ColumnCaption(column), ColumnVisible(column)};
        TxVisibleFrm dialog(this);
        dialog.Prepare(items);
        if (!RunModal(dialog))
            return;
        // After acceptance each item's Visible flag is applied, and columns being hidden keep
        // their width.
        for (const RColItem& item : items)
            SetColumnVisible(item.Index, item.Visible);
    });
}

void TzqGridcx::SaveLayoutClick() {
    RunCommand([this] { SaveLayoutCommand(); });
}

void TzqGridcx::SaveLayoutCommand() {
    RequireRight(RightLayoutSave);
    // FTag is the id Attach received. The message comes only when exactly one row was written.
    if (SaveLayout(FTag))
        ShowInfo(QStringLiteral("列样式保存成功."));
}

void TzqGridcx::ExportClick() {
    RunCommand([this] {
        RequireRight(RightExport);
        // Without an active data set or a wizard, nothing happens after the right check.
        if (FDataSet && FDataSet->Active() && ExportWizard())
            ExportWizard()(*FDataSet, this);
    });
}

void TzqGridcx::PopupButtonClick(QWidget* control) {
    // The menu opens under the control's bottom-left corner.
    if (control)
        FPopupMenu->popup(control->mapToGlobal(QPoint(0, control->height())));
}

void TzqGridcx::SaveToExcelClick() {
    RunCommand([this] {
        RequireRight(RightExport);
        // QTemporaryFile replaces XXXXXX with a unique part. Automatic removal is off, so the file
        // outlives this object for the program that opens it.
        QTemporaryFile file(QDir(QDir::tempPath()).filePath(QStringLiteral("zqhrmw-XXXXXX.xlsx")));
        file.setAutoRemove(false);
        if (!file.open())
            throw EAppError(QStringLiteral("不能建立临时文件: %1").arg(file.errorString()));
        const QString fileName = file.fileName();
        // The file is closed before the exporter writes it by name.
        file.close();
        try {
            TzqXlsxExporter(FDataSet, VisibleFields()).Write(fileName);
        } catch (...) {
            // A failed export leaves no file behind.
            QFile::remove(fileName);
            throw;
        }
        // If no program opens the file, it is removed and a critical message is shown.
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

QString TzqGridcx::HtmlQuestion(int count) const {
    // The leading CRLF and trailing spaces are part of the prompt text.
    return QStringLiteral("\r\n导出成功, 共 %1 条记录,是否现在就打开?    ").arg(count);
}

void TzqGridcx::SaveToHtmlClick() {
    RunCommand([this] {
        RequireRight(RightExport);
        const QString fileName = SaveFileDialog(
            QString(), QStringLiteral("网页文件(*.htm;*.html)|*.htm;*.html"), QStringLiteral("html"));
        // An empty name means the dialog was cancelled.
        if (fileName.isEmpty())
            return;
        TzqHtmlExporter(FDataSet, VisibleFields()).Write(fileName);
        // The count shown is the data set's record count, or 0 when it is inactive.
        const int count = FDataSet && FDataSet->Active() ? FDataSet->RecordCount() : 0;
        if (AskOkCancel(HtmlQuestion(count)))
            Desktop().OpenUrl(QUrl::fromLocalFile(fileName));
    });
}

bool TzqGridcx::CheckBatch() {
    if (!CheckDataSet())
        return false;
    // BatchProc stores a changed record; without it no batch runs.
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
            // A column the window has made read-only is not offered either.
            if (field->Visible() && !field->Calculated() && FGridModel->ColumnFocusing(column))
                dialog.AddEntry(field->DisplayLabel(), field->FieldName());
        }
        if (!RunModal(dialog))
            return;
        // A field name the data set no longer has does nothing.
        if (TField* field = FDataSet->FindField(dialog.FieldName()))
            ApplyBatch(field, dialog.Value());
    });
}

void TzqGridcx::ApplyBatch(TField* field, const QString& value) {
    // BatchRows picks the rows. start is kept for the return that FReturnAfterBatch asks for.
    const QList<int> rows = BatchRows();
    const bool filtered = FDataSet->Filtered();
    const TDataSet::TBookmark start = FDataSet->Bookmark();
    // Every exception is caught below, so EnableControls always runs and the filter is always
    // restored.
    FDataSet->DisableControls();
    int changed = 0;
    QString failure;
    // EAbort ends the batch quietly. Any other error ends it too, and its message is shown before
    // the count.
    try {
        // Bookmarks are taken while the filter is still on, so they point at the rows the user
        // saw.
        const QList<TDataSet::TBookmark> marks = BookmarksOf(rows);
        // The filter rests while the rows change: a row that leaves it would otherwise take
        // the cursor elsewhere, and BatchProc would store another record than the one changed.
        if (filtered)
            FDataSet->SetFiltered(false);
        for (TDataSet::TBookmark mark : marks) {
            // A record whose bookmark cannot be found is skipped and counts as not changed.
            if (!FDataSet->GotoBookmark(mark))
                continue;
            // The first record BatchProc refuses stops the batch. With 5 rows and a refusal at the
            // third, 2 are changed and 3 are reported as not changed.
            if (!ChangeRecord(field, value))
                break;
            ++changed;
        }
    } catch (const EAbort&) {
    } catch (const EAppError& e) {
        failure = e.Message();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("发生了未知错误");
    }
    if (filtered)
        FDataSet->SetFiltered(true);
    if (FReturnAfterBatch)
        FDataSet->GotoBookmark(start);
    FDataSet->EnableControls();
    const QString outcome = BatchOutcome(changed, int(rows.size()));
    ShowInfo(failure.isEmpty() ? outcome : failure + QStringLiteral("\r\n\r\n") + outcome);
}

QString TzqGridcx::BatchOutcome(int changed, int total) {
    // For example, 3 of 3 reports completion with 3, while 2 of 5 reports 2 changed and 3 left.
    if (changed == total)
        return QStringLiteral("批量修改完成, 共修改 %1 条记录.").arg(changed);
    return QStringLiteral("共修改 %1 条记录, 其余 %2 条未修改.").arg(changed).arg(total - changed);
}

// Rows are remembered by bookmark first: a post re-sorts the view, so row numbers taken before
// the first change would point at other records afterwards.
QList<qint64> TzqGridcx::BookmarksOf(const QList<int>& rows) {
    QList<TDataSet::TBookmark> marks;
    for (int row : rows) {
        // This moves the data set's cursor; ApplyBatch puts it back only with FReturnAfterBatch.
        FDataSet->SetRecNo(row + 1);
        marks << FDataSet->Bookmark();
    }
    return marks;
}

// The row is posted in memory only after BatchProc stored it, so the grid never shows a value the
// database does not hold.
bool TzqGridcx::ChangeRecord(TField* field, const QString& value) {
    FDataSet->Edit();
    bool stored = false;
    try {
        field->SetValue(value);
        stored = BatchProc();
    } catch (...) {
        // Any exception leaves the record unposted and passes on.
        FDataSet->Cancel();
        throw;
    }
    if (!stored) {
        // A refusal from BatchProc cancels the edit and reports false.
        FDataSet->Cancel();
        return false;
    }
    FDataSet->Post();
    return true;
}

// --- settings ---------------------------------------------------------------------------------

void TzqGridcx::QuickFilter(const QString& text) {
    if (!FDataSet || !FDataSet->Active())
        return;
    const QString condition = QuickFilterText(*FDataSet, text);
    FDataSet->SetFilter(condition);
    // An empty text clears the filter.
    FDataSet->SetFiltered(!condition.isEmpty());
}

QString TzqGridcx::QuickFilterText(const TDataSet& dataSet, const QString& text) {
    if (text.isEmpty())
        return {};
    // Doubling the quotes keeps the typed text a value: O'Brien cannot end the literal early.
    const QString value = QString(text).replace(u'\'', QStringLiteral("''"));
    QString condition;
    // Only non-calculated text fields are searched. For example, abc with the text fields Name and
    // Memo gives "Name like '%abc%' or Memo like '%abc%'".
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        const TField* field = dataSet.Field(i);
        if (field->DataType() == TFieldType::Text && !field->Calculated())
            condition += QStringLiteral(" or %1 like '%%2%'").arg(field->FieldName(), value);
    }
    // mid(4) drops the leading " or ", and no text field gives an empty condition.
    return condition.mid(4);
}

void TzqGridcx::AddSumFooter(TField* field) {
    // The footer ignores a field it already sums.
    FFooter->AddSum(field);
}

QString TzqGridcx::FooterText(const TField* field) const {
    return FFooter->Text(field);
}

void TzqGridcx::SetReadOnly(bool readOnly) {
    FGridModel->SetReadOnly(readOnly);
    if (FSource)
        FSource->SetReadOnly(readOnly);
    // An editable grid uses the triggers kept in FEditTriggers.
    FView->setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                                    : QAbstractItemView::EditTriggers(FEditTriggers));
    // Tab moves between cells while editing or with Enter-moves-next on; otherwise it leaves the
    // grid.
    FView->setTabKeyNavigation(!readOnly || FEnterMovesNext);
}

bool TzqGridcx::ReadOnly() const {
    return FGridModel->ReadOnly();
}

void TzqGridcx::SetColumnFocusing(TField* field, bool focusing) {
    const int column = ColumnOfField(field);
    // A field that is not shown as a column is ignored.
    if (column >= 0)
        FGridModel->SetColumnFocusing(column, focusing);
}

void TzqGridcx::SetMultiSelect(bool on) {
    // Extended selection allows the Ctrl and Shift selections that SelectedRows reads.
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
    // Follows the same Tab rule as SetReadOnly.
    FView->setTabKeyNavigation(on || !ReadOnly());
}

bool TzqGridcx::eventFilter(QObject* watched, QEvent* event) {
    // A paint of a direct button child of the view is the corner button.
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
            // Returning true skips the button's own painting.
            corner->style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
            return true;
        }
    }
    if (watched == FView && FEnterMovesNext && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter on the view becomes a Tab press, which moves to the next cell because Tab key
            // navigation is on. Enter inside an open editor is handled by the delegate.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(FView, &tab);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

/*
 * Import wizard grid on TzqGridcx with row selection and header-click sorting. Commands are
 * guarded by data set checks that report through ShowInfo. TitleClick cycles a list of sort marks,
 * and MarkedSort turns that list into the data set's sort string.
 */
#include "ui/zqDBGrid.h"
#include "data/DataSet.h"
#include "data/Prompts.h"
#include "settings/CurrentOperator.h"
#include "settings/RightCatalog.h"
#include <QHeaderView>
#include <QTableView>

TzqDBGrid::TzqDBGrid(QWidget* parent) : TzqGridcx(parent) {
    FColumnsStartVisible = true;
    FReturnAfterBatch = true;
    SetIndicatorVisible(true);
    View()->setFrameShape(QFrame::NoFrame);
    View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    View()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    View()->horizontalHeader()->setSectionsClickable(true);
    View()->horizontalHeader()->setFixedHeight(20);
    View()->verticalHeader()->setDefaultSectionSize(16);
    connect(View()->horizontalHeader(), &QHeaderView::sectionClicked, this, &TzqDBGrid::TitleClick);
}

void TzqDBGrid::SetLayoutId(int id) {
    FLayoutId = id;
    LoadLayout(id);
}

bool TzqDBGrid::CheckDataSet() {
    if (!DataSet()) {
        ShowInfo(QStringLiteral("系统错误: 没有为DBGrid.DataSource指定DataSet对象,请与作者联系!"));
        return false;
    }
    if (!DataSet()->Active()) {
        ShowInfo(QStringLiteral("系统提示: 请先打开数据再操作!"));
        return false;
    }
    return true;
}

void TzqDBGrid::SaveLayoutCommand() {
    CurrentOperator().RequireRight(Rights::ColumnLayoutSave);
    // Saves under the layout id when one was set, else under the grid's Tag.
    if (SaveLayout(FLayoutId > 0 ? FLayoutId : Tag()))
        ShowInfo(QStringLiteral("列样式保存成功."));
}

// Checks in this order: data set present, BatchProc set, data set open; the first failure is
// reported and stops the batch.
bool TzqDBGrid::CheckBatch() {
    if (!DataSet()) {
        ShowInfo(QStringLiteral("没有指定数据集DataSet, 操作被取消."));
        return false;
    }
    if (!BatchProc) {
        ShowInfo(QStringLiteral("没有指定更新过程BatchProc, 操作被取消."));
        return false;
    }
    if (!DataSet()->Active()) {
        ShowInfo(QStringLiteral("系统提示: 请先打开数据再操作!"));
        return false;
    }
    return true;
}

QList<int> TzqDBGrid::BatchRows() const {
    QList<int> rows = SelectedRows();
    // Sorting puts the selected rows in data set order, whatever order SelectedRows gives.
    std::sort(rows.begin(), rows.end());
    return rows;
}

QString TzqDBGrid::HtmlQuestion(int) const {
    return QStringLiteral("\r\n导出成功,是否现在就打开?    ");
}

void TzqDBGrid::TitleClick(int column) {
    const TField* field = ColumnField(column);
    if (!field)
        return;
    Q_EMIT TitleClicked(ColumnField(column));
    // Calculated fields still emit TitleClicked but never get a sort mark.
    if (field->Calculated())
        return;
    auto it =
        std::find_if(FMarks.begin(), FMarks.end(), [field](const auto& mark) { return mark.first == field; });
    // Each click moves a column on: no mark becomes ascending at the end of the list, ascending
    // turns descending in place, and descending is removed.
    if (it == FMarks.end())
        FMarks.append({field, TMarker::Down});
    else if (it->second == TMarker::Down)
        it->second = TMarker::Up;
    else
        FMarks.erase(it);
    const QString sort = MarkedSort();
    if (DataSet() && DataSet()->Active())
        DataSet()->SetSort(sort);
    // The header shows only one indicator, for the most recently marked column.
    View()->horizontalHeader()->setSortIndicatorShown(!FMarks.isEmpty());
    if (!FMarks.isEmpty()) {
        const auto& last = FMarks.last();
        View()->horizontalHeader()->setSortIndicator(
            ColumnOfField(last.first), last.second == TMarker::Up ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
}

QString TzqDBGrid::MarkedSort() const {
    QString sort;
    for (const auto& [field, marker] : FMarks)
        sort +=
            field->FieldName() + (marker == TMarker::Up ? QStringLiteral(" DESC , ") : QStringLiteral(", "));
    // Name ascending then Code descending builds "Name, Code DESC , ", and chop(2) leaves "Name,
    // Code DESC "; with no marks the string stays empty.
    sort.chop(2);
    return sort;
}

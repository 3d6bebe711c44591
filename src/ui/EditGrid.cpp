/*
 * Sets up a grid for editing in place: indicator shown, editors opened by the listed triggers,
 * Enter moving on, new records focused and the grid writable. The second constructor attaches a
 * layout and a data set afterwards.
 */
#include "ui/EditGrid.h"
#include <QTableView>

TEditGrid::TEditGrid(QWidget* parent) : TzqGridcx(parent) {
    SetIndicatorVisible(true);
    SetEditTriggersWhenEditing(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                               QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    SetEnterMovesNext(true);
    SetFocusNewRecord(true);
    SetReadOnly(false);
}

TEditGrid::TEditGrid(QWidget* parent, int layoutId, TDataSet* dataSet) : TEditGrid(parent) {
    Attach(parent, layoutId, dataSet);
}

/*
 * Sets up a grid with the row indicator shown and whole rows selected. The second constructor then
 * attaches a layout and a data set.
 */
#include "ui/DBGrid.h"
#include <QTableView>

TDBGrid::TDBGrid(QWidget* parent) : TzqGridcx(parent) {
    SetIndicatorVisible(true);
    View()->setSelectionBehavior(QAbstractItemView::SelectRows);
}

TDBGrid::TDBGrid(QWidget* parent, int layoutId, TDataSet* dataSet) : TDBGrid(parent) {
    Attach(parent, layoutId, dataSet);
}

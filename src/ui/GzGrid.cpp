/*
 * Takes the editing grid's setup and only removes the view's frame. The second constructor
 * attaches a layout and a data set afterwards.
 */
#include "ui/GzGrid.h"
#include <QTableView>

TGzGrid::TGzGrid(QWidget* parent) : TEditGrid(parent) {
    View()->setFrameShape(QFrame::NoFrame);
}

TGzGrid::TGzGrid(QWidget* parent, int layoutId, TDataSet* dataSet) : TGzGrid(parent) {
    Attach(parent, layoutId, dataSet);
}

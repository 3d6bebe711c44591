#pragma once
#include "ui/zqGridcx.h"

// The grid that edits in place: row numbers shown, the editor opens on the focused cell, Tab and
// Enter move to the next cell and wrap to the next row, and a new record gets its first cell.
class TEditGrid : public TzqGridcx {
    Q_OBJECT
public:
    explicit TEditGrid(QWidget* parent = nullptr);
    TEditGrid(QWidget* parent, int layoutId, TDataSet* dataSet);
};

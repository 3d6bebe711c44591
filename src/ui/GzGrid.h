#pragma once
#include "ui/EditGrid.h"

// The editing grid of the wage sheets, drawn flat.
class TGzGrid : public TEditGrid {
    Q_OBJECT
public:
    explicit TGzGrid(QWidget* parent = nullptr);
    TGzGrid(QWidget* parent, int layoutId, TDataSet* dataSet);
};

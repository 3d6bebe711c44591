#pragma once
#include "ui/zqGridcx.h"

// The list grid of most windows: row numbers shown, whole rows selected.
class TDBGrid : public TzqGridcx {
    Q_OBJECT
public:
    explicit TDBGrid(QWidget* parent = nullptr);
    TDBGrid(QWidget* parent, int layoutId, TDataSet* dataSet);
};

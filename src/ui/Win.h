#pragma once
#include "ui/a.h"

// A module window: modeless, stays on top, and frees itself when closed.
class TWinFrm : public TaFrm {
    Q_OBJECT
public:
    explicit TWinFrm(QWidget* parent = nullptr);
};

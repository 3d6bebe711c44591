#pragma once
#include "ui/a.h"

class QPushButton;

// An information dialog: its content and the buttons "关闭" (Escape) and "帮助".
class TAInfoDlgFrm : public TaFrm {
    Q_OBJECT
public:
    explicit TAInfoDlgFrm(QWidget* parent = nullptr);
    QWidget* Body() const { return FBody; }
    QPushButton* CloseButton() const { return FClose; }

private:
    QWidget* FBody;
    QPushButton* FClose;
};

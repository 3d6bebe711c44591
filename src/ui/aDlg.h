#pragma once
#include "ui/a.h"

class QPushButton;
class QVBoxLayout;

// A modal dialog: its content above a rule and the buttons "确定(&O)", "取消" (Escape) and "帮助".
// Subclasses put their controls into Body() and check them in Validate before the dialog closes.
class TADlgFrm : public TaFrm {
    Q_OBJECT
public:
    explicit TADlgFrm(QWidget* parent = nullptr);

    QWidget* Body() const { return FBody; }
    QPushButton* OkButton() const { return FOk; }
    QPushButton* CancelButton() const { return FCancel; }
    QPushButton* HelpButton() const { return FHelp; }

protected:
    // Called by "确定"; false keeps the dialog open (the subclass has said why).
    virtual bool Validate() { return true; }

private:
    QWidget* FBody;
    QPushButton* FOk;
    QPushButton* FCancel;
    QPushButton* FHelp;
};

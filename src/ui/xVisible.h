#pragma once
#include "ui/a.h"
#include <QList>

class QPushButton;
class QTreeWidget;

// One grid column as the column chooser shows it.
struct RColItem {
    int Index = 0;
    QString Caption;
    bool Visible = true;
};

// The column chooser "列选择": one row per grid column in the grid's order, marked "√" when
// shown; a click toggles the mark, "确定(&Y)" writes the marks back into the caller's array.
class TxVisibleFrm : public TaFrm {
    Q_OBJECT
public:
    explicit TxVisibleFrm(QWidget* parent = nullptr);

    // The dialog holds on to the array and writes into it on OK.
    void Prepare(QList<RColItem>& items);
    void Toggle(int row);
    bool MarkedAt(int row) const;
    void OkClick();
    QTreeWidget* List() const { return FList; }
    QPushButton* OkButton() const { return FOk; }
    QPushButton* CancelButton() const { return FCancel; }

    static QString Mark() { return QStringLiteral("√"); }

private:
    QList<RColItem>* FItems = nullptr;
    QTreeWidget* FList;
    QPushButton* FOk;
    QPushButton* FCancel;
};

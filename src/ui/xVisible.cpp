/*
 * Column chooser dialog. Prepare fills one row per entry of the caller's list and keeps a pointer
 * to that list. Clicks toggle each row's mark, and OkClick copies the marks back by row position
 * before accepting. Cancel rejects and leaves the list untouched, so the list must outlive the
 * dialog while it can still be confirmed.
 */
#include "ui/xVisible.h"
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TxVisibleFrm::TxVisibleFrm(QWidget* parent) : TaFrm(parent) {
    setObjectName(QStringLiteral("xVisibleFrm"));
    setWindowTitle(QStringLiteral("列选择"));
    FPlaceNearMouse = false;
    setModal(true);
    // Setting a size marks the window as resized, so placement keeps 320 by 380 instead of
    // adjusting it to the layout's hint.
    resize(320, 380);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    layout->addLayout(row, 1);
    FList = new QTreeWidget(this);
    FList->setObjectName(QStringLiteral("ListView1"));
    FList->setColumnCount(2);
    FList->setHeaderLabels({QStringLiteral("列"), QStringLiteral("显示")});
    FList->setRootIsDecorated(false);
    FList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    row->addWidget(FList, 1);
    // The chooser keeps the grid's order, so its move buttons stay hidden.
    auto* moves = new QVBoxLayout;
    row->addLayout(moves);
    auto* up = new QPushButton(QStringLiteral("上移(&U)"), this);
    up->setObjectName(QStringLiteral("btnUp"));
    up->hide();
    auto* down = new QPushButton(QStringLiteral("下移(&D)"), this);
    down->setObjectName(QStringLiteral("btnDown"));
    down->hide();
    moves->addWidget(up);
    moves->addWidget(down);
    moves->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    layout->addLayout(buttons);
    FOk = AddButton(buttons, QStringLiteral("确定(&Y)"), "btnOk");
    FOk->setDefault(true);
    FCancel = AddButton(buttons, QStringLiteral("取消(&Q)"), "btnCancel");
    connect(FOk, &QPushButton::clicked, this, &TxVisibleFrm::OkClick);
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(FList, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { Toggle(FList->indexOfTopLevelItem(item)); });
}

void TxVisibleFrm::Prepare(QList<RColItem>& items) {
    FItems = &items;
    FList->clear();
    for (const RColItem& item : items)
        new QTreeWidgetItem(FList, {item.Caption, item.Visible ? Mark() : QString()});
}

void TxVisibleFrm::Toggle(int row) {
    QTreeWidgetItem* item = FList->topLevelItem(row);
    if (item)
        item->setText(1, item->text(1) == Mark() ? QString() : Mark());
}

bool TxVisibleFrm::MarkedAt(int row) const {
    const QTreeWidgetItem* item = FList->topLevelItem(row);
    return item && item->text(1) == Mark();
}

void TxVisibleFrm::OkClick() {
    if (FItems)
        for (int row = 0; row < FList->topLevelItemCount() && row < FItems->size(); ++row)
            (*FItems)[row].Visible = MarkedAt(row);
    accept();
}

/*
 * Lays out a modal information dialog: an empty body over a sunken rule, with Close and Help
 * buttons. Close rejects because there is nothing to accept, and Help calls ShowHelp.
 */
#include "app/aInfoDlg.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TAInfoDlgFrm::TAInfoDlgFrm(QWidget* parent) : TaFrm(parent) {
    // Placed where its parent puts it rather than near the mouse pointer.
    FPlaceNearMouse = false;
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    FBody = new QWidget(this);
    layout->addWidget(FBody, 1);
    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    layout->addWidget(bevel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    FClose = new QPushButton(QStringLiteral("关闭"), this);
    FClose->setObjectName(QStringLiteral("btnClose"));
    auto* help = new QPushButton(QStringLiteral("帮助"), this);
    help->setObjectName(QStringLiteral("btnHelp"));
    help->setAutoDefault(false);
    buttons->addWidget(FClose);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    connect(FClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { ShowHelp(); });
}

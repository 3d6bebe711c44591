/*
 * Lays out the base modal dialog: an empty Body widget for subclasses to fill, a sunken rule, and
 * OK, Cancel and Help buttons at the right. OK accepts only when Validate returns true, Cancel
 * rejects, and Help calls ShowHelp.
 */
#include "app/aDlg.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TADlgFrm::TADlgFrm(QWidget* parent) : TaFrm(parent) {
    FPlaceNearMouse = false;
    setModal(true);
    // Drops the title bar's context-help button; help comes from the Help button instead.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    FBody = new QWidget(this);
    FBody->setObjectName(QStringLiteral("Body"));
    layout->addWidget(FBody, 1);
    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    layout->addWidget(bevel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    FOk = new QPushButton(QStringLiteral("确定(&O)"), this);
    FOk->setObjectName(QStringLiteral("btnOk"));
    FOk->setDefault(true);
    FCancel = new QPushButton(QStringLiteral("取消"), this);
    FCancel->setObjectName(QStringLiteral("btnCancel"));
    FHelp = new QPushButton(QStringLiteral("帮助"), this);
    FHelp->setObjectName(QStringLiteral("btnHelp"));
    // Help never becomes the button Enter presses, so OK stays the default.
    FHelp->setAutoDefault(false);
    buttons->addWidget(FOk);
    buttons->addWidget(FCancel);
    buttons->addWidget(FHelp);
    layout->addLayout(buttons);
    connect(FOk, &QPushButton::clicked, this, [this] {
        if (Validate())
            accept();
    });
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(FHelp, &QPushButton::clicked, this, [this] { ShowHelp(); });
}

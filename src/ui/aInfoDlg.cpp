/*
 * Builds a modal information dialog centred on its owner; Close rejects, so it and Escape end the
 * dialog the same way.
 */
#include "ui/aInfoDlg.h"
#include <QHBoxLayout>
#include <QPushButton>

TAInfoDlgFrm::TAInfoDlgFrm(QWidget* parent) : TaFrm(parent) {
    FPlaceNearMouse = false;
    setModal(true);
    QHBoxLayout* buttons = nullptr;
    FBody = BuildDialogFrame(buttons);
    FClose = AddButton(buttons, QStringLiteral("关闭"), "btnClose");
    QPushButton* help = AddButton(buttons, QStringLiteral("帮助"), "btnHelp");
    // Help never takes Enter from Close when it has focus.
    help->setAutoDefault(false);
    connect(FClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { ShowHelp(); });
}

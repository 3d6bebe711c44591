/*
 * Builds the modal dialog centred on its owner, with OK, Cancel and Help, whose OK closes it only
 * when Validate agrees.
 */
#include "ui/aDlg.h"
#include <QHBoxLayout>
#include <QPushButton>

TADlgFrm::TADlgFrm(QWidget* parent) : TaFrm(parent) {
    FPlaceNearMouse = false;
    setModal(true);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    QHBoxLayout* buttons = nullptr;
    FBody = BuildDialogFrame(buttons);
    FOk = AddButton(buttons, QStringLiteral("确定(&O)"), "btnOk");
    FOk->setDefault(true);
    FCancel = AddButton(buttons, QStringLiteral("取消"), "btnCancel");
    FHelp = AddButton(buttons, QStringLiteral("帮助"), "btnHelp");
    // Keeps Help from becoming the Enter button when it has focus, so Enter stays with OK.
    FHelp->setAutoDefault(false);
    // Validate runs first; a false result leaves the dialog open.
    connect(FOk, &QPushButton::clicked, this, [this] {
        if (Validate())
            accept();
    });
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(FHelp, &QPushButton::clicked, this, [this] { ShowHelp(); });
}

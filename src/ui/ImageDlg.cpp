/*
 * Shows one picture in a scrollable label and lets the user load it from a file, write it to a
 * file, clear it and zoom it. The picture and its extension live in FPicture and FExt, and every
 * change goes through SetPicture, which redraws at natural size. OK hands both to OnAccept, which
 * can keep the dialog open by answering false.
 */
#include "ui/ImageDlg.h"
#include "data/CommandGuard.h"
#include "data/Prompts.h"
#include "ui/zqPicture.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

TImageDlgFrm::TImageDlgFrm(QWidget* parent) : TaFrm(parent) {
    setObjectName(QStringLiteral("ImageDlgFrm"));
    setWindowTitle(QStringLiteral("图像"));
    FPlaceNearMouse = false;
    setModal(true);
    resize(400, 360);
    auto* layout = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    layout->addLayout(tools);
    // Each tool button is kept from being the default so Enter does not click it, and every click
    // runs its handler through RunCommand.
    const auto add = [this, tools](const QString& caption, const char* name, void (TImageDlgFrm::*click)()) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoDefault(false);
        tools->addWidget(button);
        connect(button, &QPushButton::clicked, this,
                [this, click] { RunCommand([this, click] { (this->*click)(); }); });
        return button;
    };
    add(QStringLiteral("载入    "), "btnLoad", &TImageDlgFrm::LoadClick);
    add(QStringLiteral("输出"), "btnSave", &TImageDlgFrm::SaveClick);
    add(QStringLiteral("清除"), "btnClear", &TImageDlgFrm::ClearClick);
    // Cancel only rejects, so it is wired straight to reject instead of going through RunCommand.
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setAutoDefault(false);
    tools->addWidget(cancel);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    add(QStringLiteral("确定"), "btnOk", &TImageDlgFrm::OkClick);
    add(QStringLiteral("放大"), "btnZoomIn", &TImageDlgFrm::ZoomInClick);
    add(QStringLiteral("缩小"), "btnZoomOut", &TImageDlgFrm::ZoomOutClick);
    tools->addStretch(1);

    FScroll = new QScrollArea(this);
    FScroll->setObjectName(QStringLiteral("ScrollBox1"));
    // Made without a parent: setWidget gives the label to the scroll area, which then owns it.
    FImage = new QLabel;
    FImage->setObjectName(QStringLiteral("Image1"));
    FScroll->setWidget(FImage);
    layout->addWidget(FScroll, 1);
}

// Pairs of a caption and a pattern separated by bars, one pair for each readable type.
QString TImageDlgFrm::FileFilter() {
    return QStringLiteral(
        "JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|PNG Image File (*.png)|*.png|"
        "Bitmap Image File (*.bmp)|*.bmp|Icon File (*.ico)|*.ico");
}

void TImageDlgFrm::SetPicture(const QImage& picture, const QString& ext) {
    FPicture = picture;
    FExt = ext;
    ShowPicture();
}

void TImageDlgFrm::ShowPicture() {
    // Scaling is turned off so a new picture shows at its own size, undoing any earlier zoom; an
    // empty picture shrinks the label to nothing.
    FImage->setScaledContents(false);
    if (FPicture.isNull()) {
        FImage->clear();
        FImage->resize(0, 0);
        return;
    }
    FImage->setPixmap(QPixmap::fromImage(FPicture));
    FImage->resize(FPicture.size());
}

void TImageDlgFrm::LoadClick() {
    const QString file = OpenFileDialog(QString(), FileFilter());
    if (file.isEmpty())
        return;
    const QImage picture = TzqPicture::ReadFile(file);
    SetPicture(picture, TzqPicture::ExtOf(file));
    // The window only grows. Example: a 600x500 picture in a 400x360 window gives width 630, and
    // since 500 exceeds 360-50 it gives height 600.
    QSize size = this->size();
    if (picture.width() > size.width())
        size.setWidth(picture.width() + 30);
    if (picture.height() > size.height() - 50)
        size.setHeight(picture.height() + 100);
    resize(size);
}

void TImageDlgFrm::SaveClick() {
    // With no picture there is nothing to write, so no save dialog opens; the dialog offers jpg as
    // the default extension.
    if (FPicture.isNull())
        return;
    const QString file = SaveFileDialog(QString(), FileFilter(), QStringLiteral("jpg"));
    if (file.isEmpty())
        return;
    TzqPicture::WriteFile(FPicture, file);
}

void TImageDlgFrm::ClearClick() {
    SetPicture(QImage());
}

void TImageDlgFrm::Zoom(int step) {
    if (FPicture.isNull())
        return;
    FImage->setScaledContents(true);
    FImage->resize(std::max(1, FImage->width() + step), std::max(1, FImage->height() + step));
}

void TImageDlgFrm::OkClick() {
    // Without a hook OK always accepts; with one, the picture and extension are accepted only when
    // it answers true.
    if (!OnAccept || OnAccept(FPicture, FExt))
        accept();
}

/*
 * Draws a fixed-size picture button from two image files read by code from a folder, with a grey
 * copy derived from the normal picture. LoadPictures must run before the button shows anything,
 * since sizeHint and painting use the loaded pictures. The enter, leave and change events switch
 * between the normal and highlighted pictures and report hover through Entered and Left, while
 * Clicked forwards the base button's clicked signal. SetHint sets the text, accessible name,
 * description and tooltip from one hint string.
 */
#include "ui/zqImgBtn.h"
#include "data/Errors.h"
#include <QDir>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace {

QPixmap ReadPicture(const QString& file) {
    // The reader's error text and the native path go into the exception, so the user sees which
    // file failed and why.
    QImageReader reader(file);
    reader.setDecideFormatFromContent(true); // the files carry no extension
    const QImage image = reader.read();
    if (image.isNull())
        throw EAppError(QStringLiteral("%1 (%2)").arg(reader.errorString(), QDir::toNativeSeparators(file)));
    return QPixmap::fromImage(image);
}

// The picture in grey, half see-through: it reads as unavailable, and its margins, drawn in the
// panel's own colour, still melt into the panel.
QPixmap Greyed(const QPixmap& picture) {
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        // After the conversion to ARGB32, each scan line is an array of QRgb values that can be
        // rewritten in place.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grey = qGray(line[x]);
            // Each pixel keeps only its grey level and half its alpha. For example, an opaque
            // pixel becomes alpha 127.
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) / 2);
        }
    }
    QPixmap greyed = QPixmap::fromImage(image);
    // Carrying the device pixel ratio over keeps the grey picture the same logical size as the
    // normal one.
    greyed.setDevicePixelRatio(picture.devicePixelRatio());
    return greyed;
}

} // namespace

TzqImgBtn::TzqImgBtn(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Clicked follows every click of the base button, whether it comes from the mouse, Space,
    // Enter or an assistive tool.
    connect(this, &QAbstractButton::clicked, this, &TzqImgBtn::Clicked);
}

void TzqImgBtn::LoadPictures(const QString& code, const QString& folder) {
    FCode = code;
    const QDir dir(folder);
    // FGreyed is derived from FNormal, so it must be built after FNormal is read. updateGeometry
    // is needed because sizeHint depends on FNormal.
    FNormal = ReadPicture(dir.filePath(QStringLiteral("Z%1A").arg(code)));
    FHighlight = ReadPicture(dir.filePath(QStringLiteral("Z%1B").arg(code)));
    FGreyed = Greyed(FNormal);
    ShowNormal();
    updateGeometry();
}

void TzqImgBtn::ShowNormal() {
    FHighlighted = false;
    update();
}

void TzqImgBtn::ShowHighlighted() {
    FHighlighted = true;
    update();
}

void TzqImgBtn::SetHint(const QString& hint) {
    FHint = hint;
    // The hint is a title, a blank line and a description; the title names the button.
    const QString title = hint.section(QStringLiteral("\r\n"), 0, 0);
    setText(title);
    setAccessibleName(title);
    setAccessibleDescription(hint.section(QStringLiteral("\r\n"), 2));
    setToolTip(QString(hint).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

QSize TzqImgBtn::sizeHint() const {
    const QPixmap& picture = FNormal;
    if (picture.isNull())
        return {16, 16};
    // This is the logical size: a picture with device pixel ratio 2 and 64 pixels wide asks for
    // 32.
    return picture.deviceIndependentSize().toSize();
}

void TzqImgBtn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A disabled button falls back to the normal or highlighted picture only when no grey copy
    // exists.
    const QPixmap& picture = isEnabled() || FGreyed.isNull() ? Picture() : FGreyed;
    if (!picture.isNull()) {
        const QSize size = picture.deviceIndependentSize().toSize();
        const QPoint corner((width() - size.width()) / 2, (height() - size.height()) / 2);
        painter.drawPixmap(corner, picture);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The focus frame is drawn 1 pixel inside the edge, over the picture.
        focus.rect = rect().adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void TzqImgBtn::keyPressEvent(QKeyEvent* event) {
    // Return and Enter press the button, while Space and other keys are left to QAbstractButton.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void TzqImgBtn::enterEvent(QEnterEvent* event) {
    if (FHover) {
        if (isEnabled())
            ShowHighlighted();
        // Entered is sent even when the button is disabled, so the hint can still be shown.
        Q_EMIT Entered(FHint);
    }
    QAbstractButton::enterEvent(event);
}

void TzqImgBtn::leaveEvent(QEvent* event) {
    if (FHover) {
        ShowNormal();
        Q_EMIT Left();
    }
    QAbstractButton::leaveEvent(event);
}

void TzqImgBtn::changeEvent(QEvent* event) {
    // When the button is disabled while the mouse is over it, the highlight is dropped at once,
    // because enterEvent will not set it again.
    if (event->type() == QEvent::EnabledChange && !isEnabled() && FHover)
        ShowNormal();
    QAbstractButton::changeEvent(event);
}

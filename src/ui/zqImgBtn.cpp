#include "ui/zqImgBtn.h"
#include "data/Errors.h"
#include <QDir>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

QPixmap ReadPicture(const QString& file) {
    QImageReader reader(file);
    reader.setDecideFormatFromContent(true); // the files carry no extension
    const QImage image = reader.read();
    if (image.isNull())
        throw EAppError(QStringLiteral("%1 (%2)").arg(reader.errorString(), QDir::toNativeSeparators(file)));
    return QPixmap::fromImage(image);
}

} // namespace

TzqImgBtn::TzqImgBtn(QWidget* parent) : QLabel(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void TzqImgBtn::LoadPictures(const QString& code, const QString& folder) {
    FCode = code;
    const QDir dir(folder);
    FNormal = ReadPicture(dir.filePath(QStringLiteral("Z%1A").arg(code)));
    FHighlight = ReadPicture(dir.filePath(QStringLiteral("Z%1B").arg(code)));
    ShowNormal();
}

void TzqImgBtn::ShowNormal() {
    FHighlighted = false;
    if (!FNormal.isNull())
        setPixmap(FNormal);
}

void TzqImgBtn::ShowHighlighted() {
    FHighlighted = true;
    if (!FHighlight.isNull())
        setPixmap(FHighlight);
}

void TzqImgBtn::SetHint(const QString& hint) {
    FHint = hint;
    // The hint is a title, a blank line and a description; assistive tools read the title.
    setAccessibleName(hint.section(QStringLiteral("\r\n"), 0, 0));
    setToolTip(QString(hint).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TzqImgBtn::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        FPressed = true;
    QLabel::mousePressEvent(event);
}

void TzqImgBtn::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = FPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    FPressed = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        Q_EMIT Clicked();
}

void TzqImgBtn::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Q_EMIT Clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

void TzqImgBtn::enterEvent(QEnterEvent* event) {
    if (FHover) {
        ShowHighlighted();
        Q_EMIT Entered(FHint);
    }
    QLabel::enterEvent(event);
}

void TzqImgBtn::leaveEvent(QEvent* event) {
    if (FHover) {
        ShowNormal();
        Q_EMIT Left();
    }
    QLabel::leaveEvent(event);
}

/*
 * Builds one photo tile from child widgets: a raised frame, an outline that fills while selected,
 * a picture label and a caption strip below. The children ignore the mouse, so every press reaches
 * the tile, which reports it through MouseDown, RightClicked, Clicked and DblClicked to its owner.
 * FitInTile and FitInClient are pure size calculations: the first places the picture inside the
 * tile, the second fits a single photo into a parent.
 */
#include "ui/zqPhoto.h"
#include "ui/zqColors.h"
#include <QApplication>
#include <QContextMenuEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

// The silver outline; its fill is transparent, or the highlight colour while the tile is selected.
class TzqPhoto::TOutline : public QWidget {
public:
    // The outline lies over the picture area, so it must let presses through to the tile.
    explicit TOutline(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
    bool Filled = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (Filled)
            painter.fillRect(rect(), palette().color(QPalette::Highlight));
        painter.setPen(zqColors::Silver());
        // The rectangle is shrunk by one pixel so its right and bottom edges fall inside the
        // widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

// Children created later paint on top: the frame first, then the outline, the picture and the
// caption.
TzqPhoto::TzqPhoto(QWidget* parent) : QWidget(parent) {
    resize(FrameWidth, FrameHeight + CaptionHeight);
    FFrame = new QFrame(this);
    FFrame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    FFrame->setGeometry(0, 0, FrameWidth, FrameHeight);
    FFrame->setAttribute(Qt::WA_TransparentForMouseEvents);
    FOutline = new TOutline(this);
    FOutline->setGeometry(1, 1, FrameWidth - 2, FrameHeight - 2);
    FImage = new QLabel(this);
    FImage->setObjectName(QStringLiteral("Image"));
    FImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    FImage->hide();
    FCaption = new QLabel(this);
    FCaption->setObjectName(QStringLiteral("Caption"));
    FCaption->setAlignment(Qt::AlignCenter);
    FCaption->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    FCaption->setAutoFillBackground(true);
    QPalette p = FCaption->palette();
    p.setColor(QPalette::Window, zqColors::Cream());
    FCaption->setPalette(p);
    // The caption starts one pixel above the frame's bottom edge, so the two borders overlap.
    FCaption->setGeometry(1, FrameHeight - 1, FrameWidth - 2 + 1, CaptionHeight);
}

QRect TzqPhoto::FitInTile(const QSize& picture, const QSize& tile) {
    if (picture.width() <= 0 || picture.height() <= 0)
        return {};
    const int roomWidth = tile.width() - 16;
    const int roomHeight = tile.height() - 16;
    // Example: a 300 × 100 picture in a 120 × 100 tile has room 104 × 84. Its ratios round to 3
    // and 1, so the width fills: 104 × 35 at (8, 32).
    const qint64 widthRatio = qRound64(double(picture.width()) / roomWidth);
    const qint64 heightRatio = qRound64(double(picture.height()) / roomHeight);
    double width;
    double height;
    if (widthRatio > heightRatio) {
        width = roomWidth;
        height = double(picture.height()) * roomWidth / picture.width();
    } else {
        height = roomHeight;
        width = double(picture.width()) * roomHeight / picture.height();
    }
    // Rounding the ratios can pick a side that makes the other overflow the tile (a 150 × 100
    // picture would be 126 wide); such a picture is shrunk until it keeps its 2-pixel margin.
    const double scale = std::min({1.0, (tile.width() - 4) / width, (tile.height() - 4) / height});
    // The size is at least 1 pixel per side, so a very thin picture never gets an empty rectangle.
    const int w = std::max(1, int(qRound(width * scale)));
    const int h = std::max(1, int(qRound(height * scale)));
    const int left = std::max(2, 1 + (tile.width() - 2 - w) / 2);
    const int top = std::max(2, 1 + (tile.height() - 2 - h) / 2);
    return {left, top, w, h};
}

// Example: a 200 × 100 picture in a 400 × 300 client is 400 × 200 before the shrink, giving (2, 2,
// 390, 190).
QRect TzqPhoto::FitInClient(const QSize& picture, const QSize& client) {
    if (picture.width() <= 0 || picture.height() <= 0)
        return {};
    int width = client.width();
    int height = qRound(double(picture.height()) * width / picture.width());
    if (height > client.height()) {
        height = client.height();
        width = qRound(double(picture.width()) * height / picture.height());
    }
    return {2, 2, std::max(1, width - 10), std::max(1, height - 10)};
}

QImage TzqPhoto::FallbackPicture() {
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(QStyle::SP_DesktopIcon);
    // The window icon is used when the application has one, otherwise the style's desktop icon,
    // drawn at 64 × 64.
    return icon.pixmap(64, 64).toImage();
}

void TzqPhoto::SetPicture(const QImage& picture) {
    FPicture = picture;
    // Scaling is switched off before the pixmap is cleared or replaced, and on again only once a
    // picture is set.
    FImage->setScaledContents(false);
    if (picture.isNull()) {
        FImage->clear();
        FImage->hide();
        return;
    }
    FImage->setPixmap(QPixmap::fromImage(picture));
    FImage->setScaledContents(true);
    // The geometry is in tile co-ordinates, which are the same as the frame's, because the frame
    // sits at (0, 0).
    FImage->setGeometry(FitInTile(picture.size(), {FrameWidth, FrameHeight}));
    FImage->show();
}

QRect TzqPhoto::PictureRect() const {
    return FPicture.isNull() ? QRect() : FImage->geometry();
}

QString TzqPhoto::Caption() const {
    return FCaption->text();
}

void TzqPhoto::SetCaption(const QString& caption) {
    FCaption->setText(caption);
}

void TzqPhoto::SetSelected(bool selected) {
    FSelected = selected;
    FOutline->Filled = selected;
    FOutline->update();
}

void TzqPhoto::mousePressEvent(QMouseEvent* event) {
    FPressed = event->button() == Qt::LeftButton;
    // MouseDown is sent for every button. Accepting the event keeps it from reaching the canvas,
    // where it would clear the selection.
    Q_EMIT MouseDown(this, event->button(), event->position().toPoint());
    if (event->button() == Qt::RightButton)
        Q_EMIT RightClicked(this, event->position().toPoint());
    event->accept();
}

void TzqPhoto::mouseReleaseEvent(QMouseEvent* event) {
    // Clicked needs a left press and release, and the release must land on the visible picture,
    // not on the margin or caption.
    const bool click = FPressed && event->button() == Qt::LeftButton && FImage->isVisible() &&
                       FImage->geometry().contains(event->position().toPoint());
    FPressed = false;
    event->accept();
    if (click)
        Q_EMIT Clicked(this);
}

void TzqPhoto::mouseDoubleClickEvent(QMouseEvent* event) {
    // On a double click this event takes the place of the second press, so MouseDown is sent again
    // to keep the selection the same.
    Q_EMIT MouseDown(this, event->button(), event->position().toPoint());
    Q_EMIT DblClicked(this);
    event->accept();
}

void TzqPhoto::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
}

/*
 * Shows photo tiles side by side on a canvas inside a scroll area. Tiles are created hidden by
 * AddPhoto and placed and shown by LayoutPhotos, so callers add tiles and then lay them out.
 * Presses on a tile arrive through its MouseDown signal. Presses on the bare canvas arrive through
 * the event filter. Both update the single selection and emit Changed, and a right click can open
 * the photo menu or the area menu.
 */
#include "ui/zqImageBox.h"
#include "ui/zqPhoto.h"
#include <QMenu>
#include <QMouseEvent>

TzqImageBox::TzqImageBox(QWidget* parent) : QScrollArea(parent) {
    FCanvas = new QWidget;
    FCanvas->setObjectName(QStringLiteral("Canvas"));
    FCanvas->installEventFilter(this);
    setWidget(FCanvas);
    // The canvas is sized by LayoutPhotos rather than by the scroll area, so a strip wider than
    // the viewport scrolls.
    setWidgetResizable(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FPhotoMenu = new QMenu(this);
    FPhotoMenu->setObjectName(QStringLiteral("PhotoMenu"));
    FAreaMenu = new QMenu(this);
    FAreaMenu->setObjectName(QStringLiteral("AreaMenu"));
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Tiles accept their own context-menu events, so this request comes only from the empty area.
    // An area menu with no actions is not shown.
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (!FAreaMenu->isEmpty())
            FAreaMenu->popup(viewport()->mapToGlobal(pos));
    });
    LayoutPhotos();
}

TzqPhoto* TzqImageBox::AddPhoto(const QImage& picture, const QString& caption, const QString& ext,
                                const QVariant& tag) {
    // The canvas becomes the tile's parent, so Qt destroys the tile with the box unless it is
    // deleted earlier.
    auto* photo = new TzqPhoto(FCanvas);
    photo->hide();
    photo->SetPicture(picture.isNull() ? TzqPhoto::FallbackPicture() : picture);
    photo->SetCaption(caption);
    photo->SetExt(ext);
    photo->SetTag(tag);
    connect(photo, &TzqPhoto::MouseDown, this, &TzqImageBox::PhotoMouseDown);
    connect(photo, &TzqPhoto::DblClicked, this, &TzqImageBox::PhotoDblClicked);
    FPhotos << photo;
    return photo;
}

// Example with two tiles: they go to x 10 and 150, and left ends at 290. The canvas becomes at
// least 280 wide and, since a tile's widget is 117 tall with its caption, at least 137 high. It is
// never smaller than the viewport.
void TzqImageBox::LayoutPhotos() {
    int left = 10;
    int bottom = 10;
    for (TzqPhoto* photo : FPhotos) {
        photo->move(left, 10);
        left += photo->Width() + 20;
        bottom = std::max(bottom, 10 + photo->height());
    }
    FCanvas->resize(std::max(left - 10, viewport()->width()), std::max(bottom + 10, viewport()->height()));
    for (TzqPhoto* photo : FPhotos)
        photo->show();
}

TzqPhoto* TzqImageBox::SelectedPhoto() const {
    for (TzqPhoto* photo : FPhotos)
        if (photo->Selected())
            return photo;
    return nullptr;
}

void TzqImageBox::SelectAll(bool selected) {
    for (TzqPhoto* photo : FPhotos)
        photo->SetSelected(selected);
}

// The list entry is removed before the tile is deleted, so the list never holds a dangling
// pointer. The remaining tiles close the gap at once.
bool TzqImageBox::RemovePhoto(TzqPhoto* photo) {
    if (!FPhotos.removeOne(photo))
        return false;
    delete photo;
    LayoutPhotos();
    FCanvas->update();
    Q_EMIT Changed();
    return true;
}

void TzqImageBox::Clear() {
    // The list is cleared after the tiles are deleted, and the layout with no tiles shrinks the
    // canvas back to the viewport.
    qDeleteAll(FPhotos);
    FPhotos.clear();
    LayoutPhotos();
    Q_EMIT Changed();
}

// Changed is emitted only when the press changes the selection. The photo menu opens 10 pixels
// right of and 15 below the click point, mapped from tile to screen co-ordinates.
void TzqImageBox::PhotoMouseDown(TzqPhoto* photo, Qt::MouseButton button, const QPoint& pos) {
    if (!photo->Selected()) {
        SelectAll(false);
        photo->SetSelected(true);
        Q_EMIT Changed();
    }
    if (button == Qt::RightButton) {
        FLastMenuPos = photo->ClientToScreen(pos + QPoint(10, 15));
        if (!FPhotoMenu->isEmpty())
            FPhotoMenu->popup(FLastMenuPos);
    }
}

// Any press on the empty area emits Changed, but only a left press clears the selection.
void TzqImageBox::AreaMouseDown(Qt::MouseButton button) {
    if (button == Qt::LeftButton)
        SelectAll(false);
    Q_EMIT Changed();
}

bool TzqImageBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FCanvas && event->type() == QEvent::MouseButtonPress)
        AreaMouseDown(static_cast<QMouseEvent*>(event)->button());
    // The event is only observed: the base result lets the canvas still handle the press.
    return QScrollArea::eventFilter(watched, event);
}

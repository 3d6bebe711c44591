#pragma once
#include <QList>
#include <QScrollArea>

class QMenu;
class TzqPhoto;

// A horizontal strip of photo tiles with a menu for a photo and one for the empty area. The
// owner hears of every change of selection or content through Changed.
class TzqImageBox : public QScrollArea {
    Q_OBJECT
public:
    explicit TzqImageBox(QWidget* parent = nullptr);

    // A hidden tile owned by the box; a picture that cannot be shown gets the application icon.
    TzqPhoto* AddPhoto(const QImage& picture, const QString& caption, const QString& ext,
                       const QVariant& tag);
    // Left to right in creation order, top 10, the first at left 10 and each next one 20 pixels
    // after the previous frame; then every tile is shown.
    void LayoutPhotos();
    TzqPhoto* SelectedPhoto() const;
    void SelectAll(bool selected);
    // False when the tile is not in the box.
    bool RemovePhoto(TzqPhoto* photo);
    void Clear();
    int PhotoCount() const { return int(FPhotos.size()); }
    TzqPhoto* Photo(int index) const { return FPhotos.value(index); }
    QWidget* Canvas() const { return FCanvas; }
    QMenu* PhotoMenu() const { return FPhotoMenu; }
    QMenu* AreaMenu() const { return FAreaMenu; }
    // Where the photo menu was last shown, in screen co-ordinates.
    QPoint LastMenuPos() const { return FLastMenuPos; }

    // Called by the tiles and the empty area; public so windows and tests can drive the box.
    void PhotoMouseDown(TzqPhoto* photo, Qt::MouseButton button, const QPoint& pos);
    void AreaMouseDown(Qt::MouseButton button);

Q_SIGNALS:
    void Changed();
    void PhotoDblClicked(TzqPhoto* photo);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* FCanvas;
    QList<TzqPhoto*> FPhotos;
    QMenu* FPhotoMenu;
    QMenu* FAreaMenu;
    QPoint FLastMenuPos;
};

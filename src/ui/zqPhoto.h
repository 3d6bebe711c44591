#pragma once
#include <QImage>
#include <QVariant>
#include <QWidget>

class QFrame;
class QLabel;

// A photo tile: a raised 120 × 100 frame, a silver outline inside it, the picture fitted into
// the outline and a caption strip below. Selecting fills the outline with the highlight colour.
class TzqPhoto : public QWidget {
    Q_OBJECT
public:
    static constexpr int FrameWidth = 120;
    static constexpr int FrameHeight = 100;
    static constexpr int CaptionHeight = 17;

    explicit TzqPhoto(QWidget* parent = nullptr);

    QImage Picture() const { return FPicture; }
    // Fits a picture into the tile; a null picture leaves the tile empty.
    void SetPicture(const QImage& picture);
    QString Caption() const;
    void SetCaption(const QString& caption);
    // The picture's file extension (".jpg"), kept for saving it again.
    QString Ext() const { return FExt; }
    void SetExt(const QString& ext) { FExt = ext; }
    QVariant Tag() const { return FTag; }
    void SetTag(const QVariant& tag) { FTag = tag; }
    // The stored image record the tile shows (its bytes), owned with the tile.
    QByteArray Data() const { return FData; }
    void SetData(const QByteArray& data) { FData = data; }
    bool Selected() const { return FSelected; }
    void SetSelected(bool selected);

    // The tile's place is the frame's: the caption strip hangs below it.
    int Left() const { return x(); }
    int Top() const { return y(); }
    void SetLeft(int left) { move(left, y()); }
    void SetTop(int top) { move(x(), top); }
    int Width() const { return FrameWidth; }
    int Height() const { return FrameHeight; }
    QPoint ClientToScreen(const QPoint& point) const { return mapToGlobal(point); }
    // Where the picture sits, relative to the frame.
    QRect PictureRect() const;
    QLabel* PictureLabel() const { return FImage; }
    QLabel* CaptionLabel() const { return FCaption; }

    // Fitting into a tile of that size: the side whose rounded ratio is larger fills the room
    // (tile − 16); the picture is centred in the outline and kept 2 pixels inside the frame.
    static QRect FitInTile(const QSize& picture, const QSize& tile);
    // Fitting a single photo into its parent: full width, or full height when that is too tall;
    // 10 pixels smaller, placed at (2, 2). Empty for a picture without size.
    static QRect FitInClient(const QSize& picture, const QSize& client);
    // The picture a tile shows when its own cannot be shown.
    static QImage FallbackPicture();

Q_SIGNALS:
    void Clicked(TzqPhoto* photo);
    void DblClicked(TzqPhoto* photo);
    void RightClicked(TzqPhoto* photo, const QPoint& pos);
    void MouseDown(TzqPhoto* photo, Qt::MouseButton button, const QPoint& pos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // The photo menu is the box's answer to a right click; the area menu must not follow it.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class TOutline;

    QFrame* FFrame;
    TOutline* FOutline;
    QLabel* FImage;
    QLabel* FCaption;
    QImage FPicture;
    QString FExt;
    QVariant FTag;
    QByteArray FData;
    bool FSelected = false;
    bool FPressed = false;
};

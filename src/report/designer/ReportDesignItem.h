#pragma once
#include "report/ReportItem.h"
#include <QGraphicsItem>
#include <QImage>

class TReportDesignScene;

// An item of the layout on the design surface, in millimetres relative to its band. It moves with the
// mouse on the scene's grid and resizes from the handle at its bottom-right corner; the scene turns a
// finished move or resize into an edit of the layout.
class TReportDesignItem : public QGraphicsItem {
public:
    enum { Type = UserType + 1 };

    TReportDesignItem(const TReportItem& item, int band, int index, QGraphicsItem* parent);

    int type() const override { return Type; }
    int Band() const { return FBand; }
    int Index() const { return FIndex; }
    const TReportItem& Item() const { return FItem; }
    // The size shown now, which differs from the item's while a resize is under way.
    QSizeF Size() const { return FSize; }
    bool IsLine() const { return FItem.Kind == TReportItem::TKind::Line; }
    // Where the handle is, in item coordinates, for a view at the given pixels per mm.
    QRectF HandleRect(double pixelsPerMm) const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    TReportDesignScene* DesignScene() const;
    double ViewPixelsPerMm() const;
    void PaintPlaceholder(QPainter* painter) const;

    TReportItem FItem;
    int FBand;
    int FIndex;
    QSizeF FSize;
    QImage FImage;
    bool FResizing = false;
};

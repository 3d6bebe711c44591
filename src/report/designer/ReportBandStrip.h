#pragma once
#include "report/ReportBand.h"
#include <QGraphicsItem>

class TReportDesignScene;

// A band on the design surface: a caption bar above a white area as wide as the printable page, with
// the grid drawn in it. The band's items are its children, placed from the area's top-left corner;
// dragging the area's bottom edge changes the band's height.
class TReportBandStrip : public QGraphicsItem {
public:
    enum { Type = UserType + 2 };
    static constexpr double CaptionHeight = 5; // mm

    TReportBandStrip(const TReportBand& band, int index, double width);

    // What the caption bar calls a band: its kind, and the data set or group it belongs to.
    static QString Caption(const TReportBand& band);
    static QString TypeCaption(TReportBand::TType type);

    int type() const override { return Type; }
    int Index() const { return FIndex; }
    double Height() const { return FHeight; }
    double Width() const { return FWidth; }
    void SetCurrent(bool current);
    bool IsCurrent() const { return FCurrent; }
    // The band's area (without the caption) in scene coordinates.
    QRectF AreaRect() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    bool OnBottomEdge(QPointF pos) const;
    TReportDesignScene* DesignScene() const;

    QString FCaption;
    int FIndex;
    double FWidth;
    double FHeight;
    bool FCurrent = false;
    bool FResizing = false;
};

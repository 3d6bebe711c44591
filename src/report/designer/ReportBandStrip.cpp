/*
 * Shows one band of the layout as a caption bar above a white, gridded area, and lets the mouse
 * drag the area's bottom edge to change the band's height. A press near that edge sets FResizing,
 * each move then snaps the pointer's height through the owning design scene, and the release hands
 * the band's index and final height back to that scene. The strip never writes to the layout; its
 * caption and index are fixed when it is made.
 */
#include "report/designer/ReportBandStrip.h"
#include "report/designer/ReportDesignScene.h"
#include <QCursor>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPainter>

namespace {
constexpr double kGridLines = 5;  // mm between the drawn grid lines; items snap finer
constexpr double kEdgePixels = 4; // how near the bottom edge the mouse must be to resize
constexpr double kMinHeight = 2;  // mm
const QColor kCaptionColor(222, 226, 232);
const QColor kCurrentCaptionColor(180, 205, 235);
const QColor kGridColor(232, 236, 244);

// Pixels per millimetre of the first view, read from its horizontal scale; 4 when there is no
// view, and never below 0.1 so that dividing by it stays bounded.
double ViewPixelsPerMm(const QGraphicsItem* item) {
    if (item->scene() == nullptr || item->scene()->views().isEmpty())
        return 4;
    return std::max(item->scene()->views().first()->transform().m11(), 0.1);
}
} // namespace

TReportBandStrip::TReportBandStrip(const TReportBand& band, int index, double width)
    : FCaption(Caption(band)), FIndex(index), FWidth(width), FHeight(band.Height) {
    setAcceptHoverEvents(true);
    // A Z below zero keeps the strip behind any top-level item left at the default Z of zero.
    setZValue(-1);
}

QString TReportBandStrip::TypeCaption(TReportBand::TType type) {
    using TType = TReportBand::TType;
    switch (type) {
    case TType::ReportTitle:
        return QStringLiteral("报表标题");
    case TType::PageHeader:
        return QStringLiteral("页眉");
    case TType::ColumnHeader:
        return QStringLiteral("列头");
    case TType::Detail:
        return QStringLiteral("明细数据");
    case TType::GroupHeader:
        return QStringLiteral("分组头");
    case TType::GroupFooter:
        return QStringLiteral("分组尾");
    case TType::Summary:
        return QStringLiteral("汇总");
    case TType::PageFooter:
        return QStringLiteral("页脚");
    }
    // Reached only for a value outside the listed cases, which gets an empty caption.
    return {};
}

QString TReportBandStrip::Caption(const TReportBand& band) {
    QString caption = TypeCaption(band.Type);
    // The data set is named only for detail and column-header bands, while a group key is named
    // for any kind; a detail band of data set d0 named X reads as its kind, then ": d0", then "
    // (X)".
    if (!band.DataSet.isEmpty() &&
        (band.Type == TReportBand::TType::Detail || band.Type == TReportBand::TType::ColumnHeader))
        caption += QStringLiteral(": %1").arg(band.DataSet);
    if (!band.GroupKey.isEmpty())
        caption += QStringLiteral(": %1").arg(band.GroupKey);
    if (!band.Name.isEmpty())
        caption += QStringLiteral(" (%1)").arg(band.Name);
    return caption;
}

TReportDesignScene* TReportBandStrip::DesignScene() const {
    return qobject_cast<TReportDesignScene*>(scene());
}

void TReportBandStrip::SetCurrent(bool current) {
    if (FCurrent == current)
        return;
    FCurrent = current;
    update();
}

QRectF TReportBandStrip::AreaRect() const {
    return QRectF(scenePos(), QSizeF(FWidth, FHeight));
}

QRectF TReportBandStrip::boundingRect() const {
    // Covers the caption above the origin as well as the area, with a little room for the frame;
    // it depends on FHeight, so every height change goes through prepareGeometryChange first.
    return QRectF(0, -CaptionHeight, FWidth, CaptionHeight + FHeight).adjusted(-0.5, -0.5, 0.5, 1);
}

void TReportBandStrip::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const QRectF caption(0, -CaptionHeight, FWidth, CaptionHeight);
    const QRectF area(0, 0, FWidth, FHeight);
    painter->fillRect(caption, FCurrent ? kCurrentCaptionColor : kCaptionColor);
    painter->fillRect(area, Qt::white);

    // A cosmetic pen of width zero stays one device pixel wide at every zoom.
    QPen grid(kGridColor, 0);
    grid.setCosmetic(true);
    painter->setPen(grid);
    // Lines start one step in, so none lies on the area's frame: on an area 190 mm wide they fall
    // at 5 to 185 mm.
    for (double x = kGridLines; x < FWidth; x += kGridLines)
        painter->drawLine(QPointF(x, 0), QPointF(x, FHeight));
    for (double y = kGridLines; y < FHeight; y += kGridLines)
        painter->drawLine(QPointF(0, y), QPointF(FWidth, y));

    QPen edge(FCurrent ? QColor(0, 120, 215) : QColor(150, 150, 150), 0);
    edge.setCosmetic(true);
    painter->setPen(edge);
    painter->drawRect(area);

    painter->save();
    painter->scale(0.1, 0.1); // fonts below one unit are unreliable; draw at tenth-millimetres
    QFont font;
    font.setPixelSize(32);
    painter->setFont(font);
    painter->setPen(QColor(50, 50, 50));
    // The rectangle is given in tenth-millimetres to match the scale, so 15 leaves 1.5 mm on each
    // side and the 32-pixel font is 3.2 mm high.
    painter->drawText(QRectF(15, -CaptionHeight * 10, FWidth * 10 - 30, CaptionHeight * 10),
                      Qt::AlignLeft | Qt::AlignVCenter, FCaption);
    painter->restore();
}

bool TReportBandStrip::OnBottomEdge(QPointF pos) const {
    // The tolerance is screen pixels turned into millimetres: at 4 px/mm the edge band is 1 mm
    // above and below the bottom, and only within the strip's width.
    return qAbs(pos.y() - FHeight) <= kEdgePixels / ViewPixelsPerMm(this) && pos.x() >= 0 &&
           pos.x() <= FWidth;
}

void TReportBandStrip::hoverMoveEvent(QGraphicsSceneHoverEvent* event) {
    setCursor(OnBottomEdge(event->pos()) ? Qt::SizeVerCursor : Qt::ArrowCursor);
    QGraphicsItem::hoverMoveEvent(event);
}

// Only the bottom edge belongs to the strip; a press elsewhere goes on to the view, which starts a
// rubber band there.
void TReportBandStrip::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    if (event->button() == Qt::LeftButton && OnBottomEdge(event->pos())) {
        FResizing = true;
        event->accept();
        return;
    }
    event->ignore();
}

void TReportBandStrip::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    if (!FResizing)
        return;
    // The position is in item coordinates, so its y is already the height measured from the area's
    // top; without a design scene it is used unsnapped.
    const double height = DesignScene() ? DesignScene()->Snap(event->pos().y()) : event->pos().y();
    prepareGeometryChange();
    // Dragging above the top, or closer to it than 2 mm, leaves the band 2 mm high.
    FHeight = std::max(height, kMinHeight);
    update();
}

void TReportBandStrip::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    if (!FResizing)
        return;
    FResizing = false;
    event->accept();
    // The height is reported even when the drag ended where it began; the strip keeps showing the
    // dragged height until the scene is built again.
    if (DesignScene() != nullptr)
        DesignScene()->BandResizeFinished(FIndex, FHeight);
}

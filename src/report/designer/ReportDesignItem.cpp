#include "report/designer/ReportDesignItem.h"
#include "report/designer/ReportDesignScene.h"
#include "report/ReportBarcode.h"
#include "report/ReportExpression.h"
#include "report/ReportPainter.h"
#include "report/ReportRenderer.h"
#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPainter>

namespace {
constexpr double kHandlePixels = 7;
constexpr double kPickPixels = 4; // how near a thin line the mouse must come to take it
constexpr double kMinSize = 1;    // mm; lines may be flat in one direction
const QColor kSelectionColor(0, 120, 215);
} // namespace

TReportDesignItem::TReportDesignItem(const TReportItem& item, int band, int index, QGraphicsItem* parent)
    : QGraphicsItem(parent), FItem(item), FBand(band), FIndex(index), FSize(item.Rect.size()) {
    // Placed before position changes are reported, so a stored position off the grid stays as it is.
    setPos(item.Rect.topLeft());
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
    if (item.Kind == TReportItem::TKind::Picture)
        FImage = QImage::fromData(item.Picture);
}

TReportDesignScene* TReportDesignItem::DesignScene() const {
    return qobject_cast<TReportDesignScene*>(scene());
}

double TReportDesignItem::ViewPixelsPerMm() const {
    if (scene() == nullptr || scene()->views().isEmpty())
        return 4;
    return std::max(scene()->views().first()->transform().m11(), 0.1);
}

QRectF TReportDesignItem::HandleRect(double pixelsPerMm) const {
    const double side = kHandlePixels / pixelsPerMm;
    return QRectF(FSize.width() - side / 2, FSize.height() - side / 2, side, side);
}

QRectF TReportDesignItem::boundingRect() const {
    const double margin = kHandlePixels / ViewPixelsPerMm();
    return QRectF(QPointF(0, 0), FSize).adjusted(-margin, -margin, margin, margin);
}

QPainterPath TReportDesignItem::shape() const {
    QPainterPath path;
    const double pick = kPickPixels / ViewPixelsPerMm();
    if (IsLine()) {
        QPainterPath line;
        line.moveTo(0, 0);
        line.lineTo(FSize.width(), FSize.height());
        QPainterPathStroker stroker;
        stroker.setWidth(2 * pick);
        path = stroker.createStroke(line);
    } else
        path.addRect(QRectF(QPointF(0, 0), FSize).adjusted(-pick / 2, -pick / 2, pick / 2, pick / 2));
    if (isSelected()) {
        path.setFillRule(Qt::WindingFill); // the handle overlaps the body; both must count as inside
        path.addRect(HandleRect(ViewPixelsPerMm()));
    }
    return path;
}

void TReportDesignItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    TReportPage page;
    TReportItem shown = FItem;
    shown.Rect = QRectF(QPointF(0, 0), FSize);
    const bool barcode = shown.Kind == TReportItem::TKind::Barcode;
    const QFont font =
        shown.Kind == TReportItem::TKind::Text || barcode ? TReportRenderer::ItemFont(shown) : QFont();
    // A barcode of a field shows a sample symbol of its type over the field's name: the name itself
    // is rarely data the symbology could hold.
    const bool sample = barcode && !TReportExpression(shown.Text).IsConstant();
    TReportRenderer::AppendItem(page.Primitives, shown, shown.Rect,
                                sample ? TReportBarcode::SampleData(shown.BarcodeType) : shown.Text, font,
                                FImage);
    if (sample && shown.ShowText)
        for (TReportPrimitive& p : page.Primitives)
            if (p.Kind == TReportPrimitive::TKind::Barcode)
                p.Text = shown.Text;
    // Drawn in device pixels, as the preview does, so thin frames stay one pixel and not one millimetre.
    const double pixelsPerMm = std::max(painter->worldTransform().m11(), 0.01);
    painter->save();
    painter->scale(1 / pixelsPerMm, 1 / pixelsPerMm);
    TReportPainter::Paint(*painter, page, pixelsPerMm);
    painter->restore();
    PaintPlaceholder(painter);

    if (isSelected()) {
        const double pixelsPerMm = painter->worldTransform().m11();
        QPen pen(kSelectionColor, 0, Qt::DashLine);
        pen.setCosmetic(true);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        if (!IsLine())
            painter->drawRect(QRectF(QPointF(0, 0), FSize));
        painter->setPen(Qt::NoPen);
        painter->setBrush(kSelectionColor);
        painter->drawRect(HandleRect(std::max(pixelsPerMm, 0.1)));
    }
}

// Text without a frame and an empty picture would be invisible on the surface; a faint outline shows
// where they are without printing.
void TReportDesignItem::PaintPlaceholder(QPainter* painter) const {
    const bool framed = FItem.Frame == TReportItem::FrameAll || FItem.Kind == TReportItem::TKind::Rectangle;
    if (IsLine() || (framed && !(FItem.Kind == TReportItem::TKind::Picture && FImage.isNull())))
        return;
    QPen pen(QColor(170, 170, 170), 0, Qt::DotLine);
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(QPointF(0, 0), FSize));
    if (FItem.Kind == TReportItem::TKind::Picture && FImage.isNull()) {
        painter->save();
        painter->scale(0.1, 0.1); // fonts below one unit are unreliable; draw at tenth-millimetres
        QFont font;
        font.setPixelSize(30);
        painter->setFont(font);
        painter->setPen(QColor(120, 120, 120));
        painter->drawText(QRectF(0, 0, FSize.width() * 10, FSize.height() * 10), Qt::AlignCenter,
                          QStringLiteral("图片"));
        painter->restore();
    }
}

QVariant TReportDesignItem::itemChange(GraphicsItemChange change, const QVariant& value) {
    if (change == ItemPositionChange && DesignScene() != nullptr) {
        QPointF pos = DesignScene()->Snap(value.toPointF());
        pos.setX(std::max(pos.x(), 0.0));
        return pos;
    }
    if (change == ItemSelectedChange)
        prepareGeometryChange(); // the handle joins or leaves the shape
    // A selected item's handle sits on its neighbours' corners in a table; it must win the click.
    if (change == ItemSelectedHasChanged)
        setZValue(value.toBool() ? 1 : 0);
    return QGraphicsItem::itemChange(change, value);
}

void TReportDesignItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event) {
    const bool onHandle = isSelected() && HandleRect(ViewPixelsPerMm()).contains(event->pos());
    setCursor(onHandle ? Qt::SizeFDiagCursor : Qt::SizeAllCursor);
    QGraphicsItem::hoverMoveEvent(event);
}

void TReportDesignItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    if (event->button() == Qt::LeftButton && isSelected() &&
        HandleRect(ViewPixelsPerMm()).contains(event->pos())) {
        FResizing = true;
        event->accept();
        return;
    }
    QGraphicsItem::mousePressEvent(event);
}

void TReportDesignItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    if (!FResizing) {
        QGraphicsItem::mouseMoveEvent(event);
        return;
    }
    const QPointF corner = DesignScene() ? DesignScene()->Snap(event->pos()) : event->pos();
    const double least = IsLine() ? 0 : kMinSize;
    QSizeF size(std::max(corner.x(), least), std::max(corner.y(), least));
    if (IsLine() && size.width() == 0 && size.height() == 0)
        size.setWidth(kMinSize);
    prepareGeometryChange();
    FSize = size;
    update();
}

void TReportDesignItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    if (FResizing) {
        FResizing = false;
        event->accept();
        if (DesignScene() != nullptr && FSize != FItem.Rect.size())
            DesignScene()->ItemResizeFinished({FBand, FIndex}, FSize);
        return;
    }
    QGraphicsItem::mouseReleaseEvent(event);
    if (DesignScene() != nullptr)
        DesignScene()->ItemDragFinished();
}

void TReportDesignItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) {
    if (DesignScene() != nullptr)
        DesignScene()->ItemDoubleClicked({FBand, FIndex});
    event->accept();
}

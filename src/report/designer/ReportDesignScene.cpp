/*
 * Builds a scene from a layout by making one strip per band, stacked down the page, with that
 * band's items as the strip's children. FStrips is indexed by band number, so strip and band
 * indexes must agree. Items and strips report finished gestures through the Finished methods, and
 * the scene turns each one into a signal. Mouse presses choose the current band, arrow keys ask
 * for nudges and dropped field expressions report their band and position; the grid step and the
 * snap switch apply to all of them.
 */
#include "report/designer/ReportDesignScene.h"
#include "report/designer/ReportBandStrip.h"
#include "report/designer/ReportDesignItem.h"
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <cmath>

namespace {
constexpr double kSceneMargin = 6; // mm of grey around the bands
const QColor kBackground(128, 128, 128);
} // namespace

TReportDesignScene::TReportDesignScene(QObject* parent) : QGraphicsScene(parent) {
    setBackgroundBrush(kBackground);
}

double TReportDesignScene::Snap(double mm) const {
    if (!FSnap || FGridStep <= 0)
        return mm;
    // Rounds to the nearest grid line: with a step of 2.5, 6.4 mm becomes round(2.56) × 2.5 = 7.5
    // mm.
    return std::round(mm / FGridStep) * FGridStep;
}

void TReportDesignScene::Build(const TReportDocument& document) {
    // Read before clear(), which deletes every strip and item; they are kept as band and index
    // pairs so they can be found again among the new items.
    const QList<TReportItemRef> selected = SelectedItems();
    const int current = FCurrentBand;
    clear();
    FStrips.clear();
    const double width = document.Page.PrintableWidth();
    double y = 0;
    for (int b = 0; b < document.Bands.size(); ++b) {
        const TReportBand& band = document.Bands.at(b);
        auto* strip = new TReportBandStrip(band, b, width);
        // The strip's origin is its area's top, below its caption: bands 20 and 30 mm high put
        // their areas at 5 and 32 mm, and y ends at 64.
        y += TReportBandStrip::CaptionHeight;
        strip->setPos(0, y);
        addItem(strip);
        FStrips.append(strip);
        for (int i = 0; i < band.Items.size(); ++i)
            new TReportDesignItem(band.Items.at(i), b, i, strip);
        y += band.Height + BandGap;
    }
    setSceneRect(QRectF(-kSceneMargin, -kSceneMargin, width + 2 * kSceneMargin, y + 2 * kSceneMargin));
    // Reset first so that SetCurrentBand does not return early and the new strips get their
    // highlight and the signal is sent.
    FCurrentBand = -1;
    // A band number past the new band count becomes -1.
    SetCurrentBand(current < BandCount() ? current : -1);
    SelectItems(selected);
}

TReportBandStrip* TReportDesignScene::Strip(int band) const {
    return band >= 0 && band < FStrips.size() ? FStrips.at(band) : nullptr;
}

TReportDesignItem* TReportDesignScene::DesignItem(TReportItemRef ref) const {
    const TReportBandStrip* strip = Strip(ref.Band);
    if (strip == nullptr)
        return nullptr;
    // A linear search of the strip's children by stored index; null when no child has it.
    for (QGraphicsItem* child : strip->childItems()) {
        auto* item = qgraphicsitem_cast<TReportDesignItem*>(child);
        if (item != nullptr && item->Index() == ref.Index)
            return item;
    }
    return nullptr;
}

int TReportDesignScene::BandAt(QPointF scenePos) const {
    for (const TReportBandStrip* strip : FStrips) {
        const QRectF area = strip->AreaRect();
        const QRectF whole = area.adjusted(0, -TReportBandStrip::CaptionHeight, 0, BandGap);
        // The caption above and the gap below count as part of the band. The intervals are
        // half-open and meet exactly, with the first ending at 27 mm where the second caption
        // starts, so every point between the first caption and the last gap finds one band. X is
        // not checked.
        if (scenePos.y() >= whole.top() && scenePos.y() < whole.bottom())
            return strip->Index();
    }
    return -1;
}

void TReportDesignScene::SetCurrentBand(int band) {
    if (band == FCurrentBand)
        return;
    FCurrentBand = band;
    for (TReportBandStrip* strip : FStrips)
        strip->SetCurrent(strip->Index() == band);
    emit CurrentBandChanged(band);
}

QList<TReportItemRef> TReportDesignScene::SelectedItems() const {
    QList<TReportItemRef> refs;
    for (QGraphicsItem* item : selectedItems())
        if (auto* design = qgraphicsitem_cast<TReportDesignItem*>(item))
            refs.append({design->Band(), design->Index()});
    // Sorted by band, then index, so the list does not depend on the scene's item order.
    std::sort(refs.begin(), refs.end(), [](TReportItemRef a, TReportItemRef b) {
        return a.Band != b.Band ? a.Band < b.Band : a.Index < b.Index;
    });
    return refs;
}

void TReportDesignScene::SelectItems(const QList<TReportItemRef>& items) {
    // Blocked so clearing and each setSelected do not send their own selectionChanged; a single
    // signal follows once the whole selection is set.
    QSignalBlocker blocker(this);
    clearSelection();
    for (TReportItemRef ref : items)
        if (TReportDesignItem* item = DesignItem(ref))
            item->setSelected(true);
    blocker.unblock();
    emit selectionChanged();
}

void TReportDesignScene::ItemDragFinished() {
    QList<TReportItemMove> moves;
    // Every item whose position differs from its stored one is reported, so all items dragged
    // together in a selection arrive in one list.
    for (QGraphicsItem* item : items()) {
        auto* design = qgraphicsitem_cast<TReportDesignItem*>(item);
        if (design != nullptr && design->pos() != design->Item().Rect.topLeft())
            moves.append({{design->Band(), design->Index()}, design->scenePos()});
    }
    if (!moves.isEmpty())
        emit ItemsMoved(moves);
}

void TReportDesignScene::ItemResizeFinished(TReportItemRef item, QSizeF size) {
    emit ItemResized(item, size);
}

void TReportDesignScene::BandResizeFinished(int band, double height) {
    emit BandResized(band, height);
}

void TReportDesignScene::ItemDoubleClicked(TReportItemRef item) {
    emit ItemActivated(item);
}

void TReportDesignScene::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    // Set before the base handler, so clicking an item also makes its band current; a click in the
    // margin gives -1.
    SetCurrentBand(BandAt(event->scenePos()));
    QGraphicsScene::mousePressEvent(event);
}

void TReportDesignScene::keyPressEvent(QKeyEvent* event) {
    if (selectedItems().isEmpty()) {
        QGraphicsScene::keyPressEvent(event);
        return;
    }
    // Shift moves by a tenth of a millimetre, for the fine placing the grid does not allow.
    const double step = (event->modifiers() & Qt::ShiftModifier) ? 0.1 : std::max(FGridStep, 0.1);
    QPointF offset;
    switch (event->key()) {
    case Qt::Key_Left:
        offset = {-step, 0};
        break;
    case Qt::Key_Right:
        offset = {step, 0};
        break;
    case Qt::Key_Up:
        offset = {0, -step};
        break;
    case Qt::Key_Down:
        offset = {0, step};
        break;
    default:
        QGraphicsScene::keyPressEvent(event);
        return;
    }
    event->accept();
    emit NudgeRequested(offset);
}

void TReportDesignScene::dragEnterEvent(QGraphicsSceneDragDropEvent* event) {
    event->setAccepted(event->mimeData()->hasFormat(ExpressionMimeType()));
}

void TReportDesignScene::dragMoveEvent(QGraphicsSceneDragDropEvent* event) {
    // The drag is also refused while no band lies under the pointer.
    event->setAccepted(event->mimeData()->hasFormat(ExpressionMimeType()) && BandAt(event->scenePos()) >= 0);
}

void TReportDesignScene::dropEvent(QGraphicsSceneDragDropEvent* event) {
    const int band = BandAt(event->scenePos());
    if (band < 0 || !event->mimeData()->hasFormat(ExpressionMimeType())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const QString expression = QString::fromUtf8(event->mimeData()->data(ExpressionMimeType()));
    // The drop point is taken relative to the area's top-left corner; a drop on the caption gives
    // a negative y, which is raised to 0 below.
    const QPointF position = Snap(event->scenePos() - Strip(band)->scenePos());
    emit ExpressionDropped(band, QPointF(std::max(position.x(), 0.0), std::max(position.y(), 0.0)),
                           expression);
}

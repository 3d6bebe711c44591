#pragma once
#include "report/ReportDocument.h"
#include <QGraphicsScene>
#include <QList>

class TReportBandStrip;
class TReportDesignItem;

// Where an item of the layout is: its band and its place among the band's items.
struct TReportItemRef {
    int Band = -1;
    int Index = -1;
    bool operator==(const TReportItemRef&) const = default;
};

// A finished drag of one item: where its top-left corner ended up on the scene.
struct TReportItemMove {
    TReportItemRef Item;
    QPointF SceneTopLeft;
};

// The design surface: the bands stacked top to bottom in millimetres, their items on them. The scene
// never changes the layout itself; it reports what the mouse and keys did and is built again from the
// layout after every edit.
class TReportDesignScene : public QGraphicsScene {
    Q_OBJECT
public:
    static constexpr double BandGap = 2; // mm between one band's area and the next caption

    explicit TReportDesignScene(QObject* parent = nullptr);

    // What a field dragged from the field list carries: the expression text, such as [d0.Name].
    static QString ExpressionMimeType() { return QStringLiteral("application/x-zqhrm-report-expression"); }

    // Shows the layout; the selection and the current band are restored where they still exist.
    void Build(const TReportDocument& document);

    double GridStep() const { return FGridStep; }
    void SetGridStep(double mm) { FGridStep = mm; }
    bool SnapToGrid() const { return FSnap; }
    void SetSnapToGrid(bool snap) { FSnap = snap; }
    double Snap(double mm) const;
    QPointF Snap(QPointF mm) const { return {Snap(mm.x()), Snap(mm.y())}; }

    int BandCount() const { return int(FStrips.size()); }
    TReportBandStrip* Strip(int band) const;
    TReportDesignItem* DesignItem(TReportItemRef ref) const;
    // The band whose caption or area holds the scene point, or -1.
    int BandAt(QPointF scenePos) const;

    int CurrentBand() const { return FCurrentBand; }
    void SetCurrentBand(int band);
    QList<TReportItemRef> SelectedItems() const;
    void SelectItems(const QList<TReportItemRef>& items);

    // Called by the items and strips when a mouse gesture ends.
    void ItemDragFinished();
    void ItemResizeFinished(TReportItemRef item, QSizeF size);
    void BandResizeFinished(int band, double height);
    void ItemDoubleClicked(TReportItemRef item);

signals:
    void ItemsMoved(const QList<TReportItemMove>& moves);
    void ItemResized(TReportItemRef item, QSizeF size);
    void BandResized(int band, double height);
    void ExpressionDropped(int band, QPointF position, const QString& expression);
    void CurrentBandChanged(int band);
    void NudgeRequested(QPointF offset);
    void ItemActivated(TReportItemRef item);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent* event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent* event) override;
    void dropEvent(QGraphicsSceneDragDropEvent* event) override;

private:
    QList<TReportBandStrip*> FStrips;
    double FGridStep = 1;
    bool FSnap = true;
    int FCurrentBand = -1;
};

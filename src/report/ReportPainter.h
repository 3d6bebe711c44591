#pragma once
#include "report/ReportPage.h"
#include <QPainter>

// Draws a laid-out page on any painter: the preview, the printer, PDF and images all come through here.
class TReportPainter {
public:
    // pixelsPerMm maps the page's millimetres to the painter's device; origin is where the page's
    // top-left corner goes, in device pixels.
    static void Paint(QPainter& painter, const TReportPage& page, double pixelsPerMm, QPointF origin = {});

private:
    // target is in device pixels; fontScale turns the primitive's points into the device's.
    static void PaintBarcode(QPainter& painter, const TReportPrimitive& p, const QRectF& target,
                             double fontScale);
    static void PaintBarcodeError(QPainter& painter, const TReportPrimitive& p, const QRectF& target,
                                  double fontScale);
};

#pragma once
#include "report/ReportPage.h"
#include <QPainter>

// Draws a laid-out page on any painter: the preview, the printer, PDF and images all come through here.
class TReportPainter {
public:
    // pixelsPerMm maps the page's millimetres to the painter's device; origin is where the page's
    // top-left corner goes, in device pixels.
    static void Paint(QPainter& painter, const TReportPage& page, double pixelsPerMm, QPointF origin = {});
};

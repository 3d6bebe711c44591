#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

// One drawing step of a laid-out page, in millimetres from the page's top-left corner. A text run is
// a single line already broken and measured by the renderer, so every device draws the same lines.
struct TReportPrimitive {
    enum class TKind { Text, Line, Rectangle, Picture };

    TKind Kind = TKind::Text;
    QRectF Rect; // a line runs from Rect's top-left to its bottom-right corner
    QString Text;
    QFont Font; // point size as designed; the painter scales it to the device
    int Alignment = 0;
    QColor Color = Qt::black;
    QColor Fill;         // rectangles; invalid = not filled
    double PenWidth = 0; // mm; 0 = no outline
    Qt::PenStyle PenStyle = Qt::SolidLine;
    QImage Image;
    bool KeepRatio = true;
};

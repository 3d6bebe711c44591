#pragma once
#include "report/ReportBarcode.h"
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QVariant>

// One drawing step of a laid-out page, in millimetres from the page's top-left corner. A text run is
// a single line already broken and measured by the renderer, so every device draws the same lines.
// A barcode is its encoded symbol with the text to print under it (empty when none is wanted).
struct TReportPrimitive {
    enum class TKind { Text, Line, Rectangle, Picture, Barcode };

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
    TReportBarcode Barcode;
    // Texts and barcodes: the box of the item they came from, which every run of one text shares, so a
    // spreadsheet puts the item back into one cell; and a text showing one number keeps that number
    // and its format, so the cell can hold the number itself.
    QRectF Cell;
    QVariant Value;
    QString Format;
};

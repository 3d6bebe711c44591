#pragma once
#include "report/ReportFonts.h"
#include <QByteArray>
#include <QColor>
#include <QRectF>
#include <QString>

// One thing drawn on a band. Positions are millimetres from the band's top-left corner; a line runs
// from the rectangle's top-left corner to its bottom-right one, so a horizontal line has zero height.
// A barcode encodes what its Text expands to and prints that text under itself in the item's font.
struct TReportItem {
    enum class TKind { Text, Line, Rectangle, Picture, Barcode };
    enum class TBarcodeType { Code128, Code39, Ean13, QrCode, DataMatrix };
    // Sides of the frame around a text, combinable.
    enum TFrameSide {
        NoFrame = 0,
        FrameLeft = 1,
        FrameTop = 2,
        FrameRight = 4,
        FrameBottom = 8,
        FrameAll = 15
    };

    TKind Kind = TKind::Text;
    QString Name;
    QRectF Rect;  // mm, relative to the band
    QString Text; // may hold [expressions]
    QString FontFamily = TReportFonts::PrintFace; // asked for by name: Simplified shapes everywhere
    double FontSize = 10; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int Alignment = 0x0001 | 0x0080; // Qt::AlignLeft | Qt::AlignVCenter
    int Frame = NoFrame;
    double FrameWidth = 0.2; // mm; also the pen of lines and rectangles
    bool WordWrap = false;
    QString Format; // number ("#,##0.00") or date ("yyyy-MM-dd") format of the values in Text
    QColor Color = Qt::black;
    QColor Fill;        // invalid = none
    QByteArray Picture; // encoded image (PNG, JPEG) of a picture item
    bool KeepRatio = true;
    TBarcodeType BarcodeType = TBarcodeType::Code128;
    bool ShowText = true; // barcodes: the encoded text printed under the symbol

    bool operator==(const TReportItem&) const = default;
};

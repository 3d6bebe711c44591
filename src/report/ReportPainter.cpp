/*
 * Draws a laid-out page's primitives in order on one QPainter. Millimetres map to device pixels by
 * pixelsPerMm and origin, and fonts, which are kept in points, are scaled by how that mapping
 * compares with the device's logical resolution. A barcode is drawn as runs of dark modules on
 * pixel-snapped edges with its text beneath, or as a red box giving the reason when encoding
 * failed. Each entry point saves and restores the painter's state around its work.
 */
#include "report/ReportPainter.h"
#include <QFontMetricsF>
#include <QPaintDevice>
#include <optional>

namespace {

// The floor of half a point keeps a tiny zoom from asking for a zero or negative size.
QFont ScaledFont(const QFont& font, double fontScale) {
    QFont scaled = font;
    scaled.setPointSizeF(std::max(font.pointSizeF() * fontScale, 0.5));
    return scaled;
}

// Where module edges fall, rounded to whole device pixels when a module is at least one pixel wide,
// so every bar of one width prints equally wide and a scanner sees clean edges.
QList<double> ModuleEdges(double start, double module, int count) {
    QList<double> edges;
    edges.reserve(count + 1);
    // The list holds count + 1 edges, so module i spans edges[i] to edges[i + 1]. Below one pixel
    // per module, rounding would merge or drop modules, so those edges stay fractional.
    const bool snap = module >= 1;
    for (int i = 0; i <= count; ++i)
        edges.append(snap ? std::round(start + i * module) : start + i * module);
    return edges;
}

} // namespace

void TReportPainter::Paint(QPainter& painter, const TReportPage& page, double pixelsPerMm, QPointF origin) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    auto map = [&](const QRectF& r) {
        return QRectF(origin.x() + r.left() * pixelsPerMm, origin.y() + r.top() * pixelsPerMm,
                      r.width() * pixelsPerMm, r.height() * pixelsPerMm);
    };
    auto pen = [&](const TReportPrimitive& p) {
        // A zero width draws no outline. Any other pen is at least one device pixel wide, so a 0.2
        // mm rule stays visible at low zoom, and flat caps end it exactly at its end points.
        if (p.PenWidth <= 0)
            return QPen(Qt::NoPen);
        QPen pen(p.Color, std::max(p.PenWidth * pixelsPerMm, 1.0), p.PenStyle);
        pen.setCapStyle(Qt::FlatCap);
        return pen;
    };
    // Fonts are in points for the device's own resolution; scale them to the requested zoom.
    const int deviceDpi = painter.device() ? painter.device()->logicalDpiY() : 96;
    // At 96 dpi a pixelsPerMm of 96 / 25.4 gives a scale of 1, and doubling pixelsPerMm doubles
    // every font.
    const double fontScale = pixelsPerMm * 25.4 / deviceDpi;
    // Runs of one item share their font; resolving a scaled font is the costly part of a text.
    std::optional<QFont> lastFont;
    for (const TReportPrimitive& p : page.Primitives) {
        switch (p.Kind) {
        case TReportPrimitive::TKind::Text: {
            // Compares the unscaled fonts, so the scaled one is rebuilt only when the primitive's
            // own font changes.
            if (!lastFont || !(*lastFont == p.Font)) {
                lastFont = p.Font;
                painter.setFont(ScaledFont(p.Font, fontScale));
            }
            painter.setPen(p.Color);
            painter.drawText(map(p.Rect), p.Alignment, p.Text);
            break;
        }
        case TReportPrimitive::TKind::Line: {
            painter.setPen(pen(p));
            const QRectF r = map(p.Rect);
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        }
        case TReportPrimitive::TKind::Rectangle:
            painter.setPen(pen(p));
            painter.setBrush(p.Fill.isValid() ? QBrush(p.Fill) : QBrush(Qt::NoBrush));
            painter.drawRect(map(p.Rect));
            painter.setBrush(Qt::NoBrush);
            break;
        case TReportPrimitive::TKind::Barcode:
            PaintBarcode(painter, p, map(p.Rect), fontScale);
            break;
        case TReportPrimitive::TKind::Picture: {
            // A picture that failed to decode draws nothing. The check also keeps the ratio below
            // from dividing by a zero width.
            if (p.Image.isNull())
                break;
            QRectF target = map(p.Rect);
            if (p.KeepRatio) {
                // A 200 × 100 image in a 100 × 100 target scales by 0.5 to 100 × 50 and is
                // centred, 25 pixels from the top. Without KeepRatio the image stretches to the
                // target.
                const double scale =
                    std::min(target.width() / p.Image.width(), target.height() / p.Image.height());
                const QSizeF fitted(p.Image.width() * scale, p.Image.height() * scale);
                target = QRectF(target.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
            }
            painter.drawImage(target, p.Image);
            break;
        }
        }
    }
    painter.restore();
}

void TReportPainter::PaintBarcode(QPainter& painter, const TReportPrimitive& p, const QRectF& target,
                                  double fontScale) {
    const TReportBarcode& code = p.Barcode;
    if (code.IsEmpty())
        return;
    if (!code.IsValid()) {
        PaintBarcodeError(painter, p, target, fontScale);
        return;
    }
    painter.save();
    QRectF symbol = target;
    // The text strip is one line of the scaled font but at most half the target, and the symbol
    // keeps the rest above it.
    if (!p.Text.isEmpty()) {
        const QFont font = ScaledFont(p.Font, fontScale);
        const double textHeight = std::min(QFontMetricsF(font, painter.device()).height(), target.height() / 2);
        symbol.setBottom(target.bottom() - textHeight);
        painter.setFont(font);
        painter.setPen(p.Color);
        painter.drawText(QRectF(target.left(), symbol.bottom(), target.width(), textHeight),
                         Qt::AlignHCenter | Qt::AlignVCenter, p.Text);
    }
    const int quiet = code.QuietZone();
    // The quiet zone counts on both sides: 67 columns with a quiet zone of 10 split the width into
    // 87 module widths, and the first bar starts 10 modules in.
    const int columns = code.Columns() + 2 * quiet;
    double moduleWidth = symbol.width() / columns;
    double moduleHeight = symbol.height(); // a linear symbol's one row fills the height
    QPointF corner(symbol.left() + quiet * moduleWidth, symbol.top());
    // A matrix symbol gets square modules sized to fit both ways, quiet zone included, and is
    // centred on its modules alone.
    if (code.IsMatrix()) {
        const int rows = code.Rows() + 2 * quiet;
        moduleWidth = moduleHeight = std::min(symbol.width() / columns, symbol.height() / rows);
        corner = symbol.center() - QPointF(code.Columns() * moduleWidth, code.Rows() * moduleHeight) / 2;
    }
    const QList<double> xs = ModuleEdges(corner.x(), moduleWidth, code.Columns());
    const QList<double> ys = ModuleEdges(corner.y(), moduleHeight, code.Rows());
    // Solid, unsmoothed runs: smoothing would grey the edges a scanner has to find.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(p.Color);
    // Consecutive dark modules of a row become one rectangle from the first one's left edge to the
    // last one's right edge, so no seam shows inside a wide bar.
    for (int row = 0; row < code.Rows(); ++row)
        for (int column = 0; column < code.Columns();) {
            if (!code.Dark(row, column)) {
                ++column;
                continue;
            }
            int end = column;
            while (end < code.Columns() && code.Dark(row, end))
                ++end;
            painter.drawRect(QRectF(QPointF(xs[column], ys[row]), QPointF(xs[end], ys[row + 1])));
            column = end;
        }
    painter.restore();
}

// A box in red with the reason, where the symbol would be: visible on the page, never mistaken for it.
void TReportPainter::PaintBarcodeError(QPainter& painter, const TReportPrimitive& p, const QRectF& target,
                                       double fontScale) {
    painter.save();
    const QColor red(200, 0, 0);
    QPen pen(red, std::max(target.height() / 60, 1.0));
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(target);
    QFont font = ScaledFont(p.Font, fontScale);
    // The message is at most 9 points at this zoom, and smaller when the item's font is smaller.
    font.setPointSizeF(std::min(font.pointSizeF(), 9 * fontScale));
    painter.setFont(font);
    // Inset two pixels from the outline, the text gives the encoder's reason and the data it could
    // not encode.
    painter.drawText(target.adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextWordWrap,
                     QStringLiteral("条码无法生成：%1\n%2").arg(p.Barcode.Error(), p.Barcode.Data()));
    painter.restore();
}

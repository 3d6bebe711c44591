#include "report/ReportPainter.h"
#include <QPaintDevice>
#include <optional>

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
        if (p.PenWidth <= 0)
            return QPen(Qt::NoPen);
        QPen pen(p.Color, std::max(p.PenWidth * pixelsPerMm, 1.0), p.PenStyle);
        pen.setCapStyle(Qt::FlatCap);
        return pen;
    };
    // Fonts are in points for the device's own resolution; scale them to the requested zoom.
    const int deviceDpi = painter.device() ? painter.device()->logicalDpiY() : 96;
    const double fontScale = pixelsPerMm * 25.4 / deviceDpi;
    // Runs of one item share their font; resolving a scaled font is the costly part of a text.
    std::optional<QFont> lastFont;
    for (const TReportPrimitive& p : page.Primitives) {
        switch (p.Kind) {
        case TReportPrimitive::TKind::Text: {
            if (!lastFont || !(*lastFont == p.Font)) {
                lastFont = p.Font;
                QFont font = p.Font;
                font.setPointSizeF(std::max(p.Font.pointSizeF() * fontScale, 0.5));
                painter.setFont(font);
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
        case TReportPrimitive::TKind::Picture: {
            if (p.Image.isNull())
                break;
            QRectF target = map(p.Rect);
            if (p.KeepRatio) {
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

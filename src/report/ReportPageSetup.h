/*
 * Stores the sheet upright and derives the page as it lies from Landscape, so turning the page
 * never changes Width or Height. Margins apply to the page as it lies: A4 landscape with the
 * default margins leaves a printable width of 277 mm.
 */
#pragma once
#include <QPageSize>
#include <QSizeF>

// The paper of a report in millimetres; Width and Height describe the sheet held upright.
struct TReportPageSetup {
    double Width = 210;
    double Height = 297;
    bool Landscape = false;
    double LeftMargin = 10;
    double TopMargin = 10;
    double RightMargin = 10;
    double BottomMargin = 10;

    void SetPaper(QPageSize::PageSizeId id) {
        const QSizeF size = QPageSize::size(id, QPageSize::Millimeter);
        Width = size.width();
        Height = size.height();
    }
    double PageWidth() const { return Landscape ? Height : Width; }
    double PageHeight() const { return Landscape ? Width : Height; }
    double PrintableWidth() const { return PageWidth() - LeftMargin - RightMargin; }
    double PrintableHeight() const { return PageHeight() - TopMargin - BottomMargin; }

    bool operator==(const TReportPageSetup&) const = default;
};

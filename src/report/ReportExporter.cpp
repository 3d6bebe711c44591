/*
 * Turns laid-out pages into a PDF or into one image file per page, each drawn by TReportPainter at
 * a scale given in pixels per millimetre. In the PDF, each page gets its own size and orientation
 * before it starts, so one file can mix upright and sideways pages. Images are painted on white at
 * the requested dpi, and that dpi is stored in the file. A file that cannot be opened or saved
 * throws EAppError naming it.
 */
#include "report/ReportExporter.h"
#include "data/Errors.h"
#include "report/ReportPainter.h"
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

namespace {

QPageLayout LayoutOf(const TReportPage& page) {
    // The page size is given upright, the orientation turns it, so printers pick the right tray.
    const bool landscape = page.Size.width() > page.Size.height();
    // A 297 × 210 mm page counts as landscape and is described as 210 × 297 turned sideways; a
    // square page stays portrait.
    const QSizeF upright = landscape ? page.Size.transposed() : page.Size;
    return QPageLayout(QPageSize(upright, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

} // namespace

void TReportExporter::ToPdf(const QList<TReportPage>& pages, const QString& fileName, const QString& title) {
    QPdfWriter writer(fileName);
    writer.setCreator(QStringLiteral("zqhrmw"));
    if (!title.isEmpty())
        writer.setTitle(title);
    // At 1200 dpi one mm is 1200 / 25.4 ≈ 47.24 pixels, the scale later handed to the painter.
    writer.setResolution(1200);
    // The first page's layout is set before begin(), so the first page takes it; later pages set
    // theirs just before newPage().
    if (!pages.isEmpty())
        writer.setPageLayout(LayoutOf(pages.first()));
    QPainter painter;
    if (!painter.begin(&writer))
        throw EAppError(QStringLiteral("无法写入文件 %1").arg(QDir::toNativeSeparators(fileName)));
    const double pixelsPerMm = writer.resolution() / 25.4;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            // Set before newPage(), so the page about to start gets this page's size and
            // orientation.
            writer.setPageLayout(LayoutOf(pages[i]));
            writer.newPage();
        }
        TReportPainter::Paint(painter, pages[i], pixelsPerMm);
    }
    painter.end();
}

QImage TReportExporter::PageImage(const TReportPage& page, int dpi) {
    const double pixelsPerMm = dpi / 25.4;
    // At 150 dpi an A4 page of 210 × 297 mm becomes 1240 × 1754 pixels.
    QImage image(qRound(page.Size.width() * pixelsPerMm), qRound(page.Size.height() * pixelsPerMm),
                 QImage::Format_RGB32);
    // 150 dpi is 5906 dots per metre after rounding, so the file records the resolution the page
    // was drawn at.
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // The image's pixels start out undefined; filling them gives white paper under whatever the
    // painter draws.
    image.fill(Qt::white);
    QPainter painter(&image);
    TReportPainter::Paint(painter, page, pixelsPerMm);
    painter.end();
    return image;
}

QStringList TReportExporter::ToImages(const QList<TReportPage>& pages, const QString& fileName, int dpi) {
    const QFileInfo info(fileName);
    const QString suffix = info.suffix().toLower();
    // Any suffix other than jpg or jpeg writes PNG data, even under that suffix: "wage.bmp" gives
    // PNG bytes in wage_1.bmp.
    const QByteArray format = suffix == u"jpg" || suffix == u"jpeg" ? QByteArray("JPEG") : QByteArray("PNG");
    QStringList written;
    for (const TReportPage& page : pages) {
        // Files are numbered by each page's own Number, not by its position in the list.
        const QString name = info.dir().filePath(QStringLiteral("%1_%2.%3")
                                                     .arg(info.completeBaseName())
                                                     .arg(page.Number)
                                                     .arg(suffix.isEmpty() ? QStringLiteral("png") : suffix));
        // JPEG is saved at quality 90, PNG at the library default. The first failure throws, and
        // files already written stay on disk.
        if (!PageImage(page, dpi).save(name, format.constData(), format == "JPEG" ? 90 : -1))
            throw EAppError(QStringLiteral("无法写入文件 %1").arg(QDir::toNativeSeparators(name)));
        written.append(name);
    }
    return written;
}

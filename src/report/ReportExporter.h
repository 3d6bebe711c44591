#pragma once
#include "report/ReportPage.h"
#include <QImage>
#include <QList>
#include <QStringList>

// Writes laid-out pages to files. Errors (a folder that cannot be written, say) throw EAppError.
class TReportExporter {
public:
    static void ToPdf(const QList<TReportPage>& pages, const QString& fileName, const QString& title = {});
    // One image a page: "wage.png" becomes wage_1.png, wage_2.png, …; the format follows the suffix
    // (png, jpg, jpeg). Returns the files written.
    static QStringList ToImages(const QList<TReportPage>& pages, const QString& fileName, int dpi = 150);
    static QImage PageImage(const TReportPage& page, int dpi);
};

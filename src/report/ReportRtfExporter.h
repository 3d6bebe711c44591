#pragma once
#include "report/ReportPage.h"
#include <QByteArray>
#include <QList>
#include <QString>

// Laid-out pages as a rich-text document that word processors open looking like the printed page:
// one section a page with its own paper, every text run and picture in a frame at its place on the
// paper, lines and rectangles as drawing objects, barcodes as pictures of the printed symbol (so they
// still scan). The text stays editable. Errors throw EAppError.
class TReportRtfExporter {
public:
    static QByteArray ToRtf(const QList<TReportPage>& pages, const QString& title = {});
    // The title has no default here: with one, ToRtf(pages, text) could mean either overload.
    static void ToRtf(const QList<TReportPage>& pages, const QString& fileName, const QString& title);
};

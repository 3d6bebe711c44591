#pragma once
#include "report/ReportPage.h"
#include <QList>
#include <QString>

// A spreadsheet of what the laid-out report shows, so a grouped report keeps its group headers, footers
// and sums and payslip strips keep their header above every record: the texts of every band line up
// into rows, top to bottom and page after page, each in the column where its left edge starts. A text
// that shows one number is that number in its format, so the sheet can be summed and sorted; a barcode
// gives the text it encodes. Errors throw EAppError.
class TReportXlsxExporter {
public:
    static void ToXlsx(const QList<TReportPage>& pages, const QString& fileName, const QString& sheetName = {});
};

#pragma once
#include <QString>

class TDataSet;

// A spreadsheet of a report's data: the captions of the visible fields, then one row per record.
// Numbers stay numbers and dates dates, so the sheet can be summed and sorted. Errors throw EAppError.
class TReportXlsxExporter {
public:
    static void ToXlsx(const TDataSet& dataSet, const QString& fileName, const QString& sheetName = {});
};

#pragma once
#include "report/ReportDocument.h"

class TDataSet;
class TField;

// The layout a report starts from before anyone designs it: the company and the title, a header row
// of the visible fields' captions, a detail row of those fields, the sums of the number fields and
// the page number at the foot. Wide lists turn the paper sideways and then shrink the type.
class TReportAutoLayout {
public:
    static TReportDocument Build(const TDataSet& dataSet, const QString& title,
                                 const QString& dataSetName = QStringLiteral("d0"));
    // The width in mm a column of the field gets before any shrinking.
    static double ColumnWidth(const TField& field);
};

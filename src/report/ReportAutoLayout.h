#pragma once
#include "report/ReportDocument.h"
#include <QList>
#include <QPair>

class TDataSet;
class TField;

// The layout a report starts from before anyone designs it: the company and the title, a header row
// of the printed fields' captions, a detail row of those fields, the sums of the number fields (when
// there are any) and the page number at the foot. Wide lists turn the paper sideways and then shrink
// the type. Fields a user cannot read anything from are left out: hidden ones, fields empty in every
// record, and text fields whose every value is an internal name (a database table name such as
// gz_accoutable3). A value too wide for its narrowed column is set smaller, never cut.
class TReportAutoLayout {
public:
    using TSource = QPair<QString, const TDataSet*>; // the name the layout sees it under, the set

    static TReportDocument Build(const TDataSet& dataSet, const QString& title,
                                 const QString& dataSetName = QStringLiteral("d0"));
    // Several sets: the first is the table. Each further set linked to it (Link) lists, under every
    // record of the table, its own records that belong to that record; a set without a link follows the
    // table as a table of its own. The sums are the first set's.
    static TReportDocument Build(const QList<TSource>& sets, const QString& title);
    // Payslip strips of the set: the same columns, each record under its own row of captions (line by
    // line when the columns fold) with a cut line below it; the company and title open the first page,
    // the page number closes each; nothing summed.
    static TReportDocument BuildStrips(const TDataSet& dataSet, const QString& title,
                                       const QString& dataSetName = QStringLiteral("d0"));

    // The width in mm a column of the field gets before any shrinking.
    static double ColumnWidth(const TField& field);
    static QList<TField*> PrintedFields(const TDataSet& dataSet);
    // How detail's records belong to master's: {master field, detail field}, empty when nothing links
    // them. A key field both have (AcountId and AcountId), else master's Id and the one field of
    // detail that names it (AcountId, where master has AcountName).
    static QPair<QString, QString> Link(const TDataSet& master, const TDataSet& detail);
};

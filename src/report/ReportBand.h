#pragma once
#include "report/ReportItem.h"
#include <QList>
#include <QString>

// A horizontal strip of the report, printed once, per page, per record or per group as its type says.
struct TReportBand {
    enum class TType {
        ReportTitle,
        PageHeader,
        ColumnHeader,
        Detail,
        GroupHeader,
        GroupFooter,
        Summary,
        PageFooter
    };

    TType Type = TType::Detail;
    QString Name;
    double Height = 8; // mm
    QString DataSet;   // detail, group header and footer: d0, d1, …
    QString GroupKey;  // group header and footer: an expression such as [d0.Dept]; a footer closes the
                       // header with the same key
    bool CanGrow = false;
    bool KeepTogether = false; // a group header keeps its whole group on one page when it fits
    bool StartNewPage = false;
    bool PrintOnEveryPage = false; // column and group headers: reprinted at the top of each new page
    // Payslip strips: the column header printed above every record, a cut line between records.
    bool RepeatColumnHeader = false;
    bool CutLine = false;
    double CutGap = 4; // mm of space that holds the cut line
    QList<TReportItem> Items;

    bool operator==(const TReportBand&) const = default;
};

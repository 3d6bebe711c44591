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
    // Payslip strips: the column header printed above every record, a cut line below each record.
    bool RepeatColumnHeader = false;
    bool CutLine = false;
    double CutGap = 4; // mm of space below a record that holds its cut line, or between records
    // A detail band under a master prints after each record of the master set's detail band: the
    // records of its own set whose DetailKey field holds that record's MasterKey value, or all of them
    // when the keys are empty. Without a master (or when no detail band prints the master set) it
    // prints on its own, after the bands before it.
    QString Master;    // d0, …
    QString MasterKey; // a field of the master set, e.g. Id
    QString DetailKey; // a field of this band's set, e.g. AcountId
    QList<TReportItem> Items;

    bool operator==(const TReportBand&) const = default;
};

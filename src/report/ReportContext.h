#pragma once
#include <QDate>
#include <QHash>
#include <QString>
#include <QTime>
#include <QVariant>

class TDataSet;

// What an expression can see while one band prints: the data sets by name with the row each one is
// on, the caller's variables, the page numbers and the rows an aggregate runs over. Names are kept
// in lower case, since users type [D0.name] as often as [d0.Name].
struct TReportContext {
    QHash<QString, const TDataSet*> DataSets;
    QHash<QString, int> Rows; // current row of a data set; absent = before its first record
    QHash<QString, QVariant> Variables;
    QString RangeDataSet; // the data set whose rows [RangeFirst, RangeLast] SUM and friends cover;
    int RangeFirst = 0;   // other data sets are aggregated over all their rows
    int RangeLast = -1;
    int Page = 0;
    int Pages = 0;
    QDate Date;
    QTime Time;
};

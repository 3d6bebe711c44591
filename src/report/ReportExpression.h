#pragma once
#include "report/ReportContext.h"
#include <QList>
#include <QString>

// A text with [bracketed] parts, parsed once and expanded for every record: [d0.Field], variables
// such as [u_Company], [Page], [Pages], [Date], [Time], [Line] (the record's number in its data set)
// and SUM, COUNT, AVG, MIN, MAX over a field, written [SUM([d0.Amount])] or [SUM(d0.Amount)].
// A part that names nothing known prints as it was written.
class TReportExpression {
public:
    TReportExpression() = default;
    explicit TReportExpression(const QString& text);

    // The text with every part replaced; numbers and dates take the format. When the text is one part
    // that names something known, single receives its value as well (else it is cleared).
    QString Expand(const TReportContext& context, const QString& format = {}, QVariant* single = nullptr) const;
    // The value of a text that is a single part, else the expanded text.
    QVariant Value(const TReportContext& context) const;
    bool IsConstant() const { return FConstant; }
    // The data sets whose fields or aggregates the text reads.
    QStringList DataSets() const;

private:
    enum class TPart { Literal, Field, Variable, Aggregate };
    enum class TAggregate { Sum, Count, Avg, Min, Max };
    struct TSegment {
        TPart Kind = TPart::Literal;
        QString Text;    // the literal, or the part as written for unknown names
        QString DataSet; // lower case
        QString Name;    // field or variable
        TAggregate Function = TAggregate::Sum;
        mutable const TDataSet* BoundSet = nullptr; // the field index found last time
        mutable int FieldIndex = -1;
    };
    static TSegment Parse(const QString& inner, const QString& written);
    int ResolveField(const TSegment& segment, const TDataSet* set) const;
    QVariant Evaluate(const TSegment& segment, const TReportContext& context, bool* known) const;
    QVariant Aggregate(const TSegment& segment, const TReportContext& context, bool* known) const;

    QList<TSegment> FSegments;
    bool FConstant = true;
};

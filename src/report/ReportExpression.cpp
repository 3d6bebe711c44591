/*
 * Splits a report text into literal runs and bracketed segments, each one a field such as
 * [d0.Name], an aggregate such as [SUM(d0.Amount)] or a variable such as [Page], and evaluates
 * them against a TReportContext. Expand formats every known segment and keeps the written brackets
 * for an unknown one, so a typo prints as it was typed. Value returns the raw value when the text
 * is one segment alone. A field's position is looked up once per data set and cached in its
 * segment. Aggregates run over the context's row range for the range set, and over all rows of any
 * other set.
 */
#include "report/ReportExpression.h"
#include "data/DataSet.h"
#include "data/Money.h"
#include "report/ReportFormat.h"

namespace {

// "d0.Amount" or "[d0.Amount]" → data set and field; false for anything else.
bool SplitField(QString text, QString* dataSet, QString* field) {
    text = text.trimmed();
    // Outer brackets are dropped, so an aggregate's argument may be written either way:
    // SUM(d0.Amount) or SUM([d0.Amount]).
    if (text.startsWith(u'[') && text.endsWith(u']'))
        text = text.mid(1, text.size() - 2).trimmed();
    const qsizetype dot = text.indexOf(u'.');
    // A dot at the start or the end is rejected (".x", "d0."); only the first dot splits, so
    // "d0.a.b" gives the field "a.b".
    if (dot <= 0 || dot == text.size() - 1)
        return false;
    *dataSet = text.left(dot).trimmed().toLower();
    *field = text.mid(dot + 1).trimmed();
    // The set name may hold only letters, digits and underscores, so "my set.x" is not a field and
    // becomes a variable.
    for (QChar c : *dataSet)
        if (!c.isLetterOrNumber() && c != u'_')
            return false;
    return !field->contains(u'[') && !field->contains(u']');
}

} // namespace

TReportExpression::TReportExpression(const QString& text) {
    QString literal;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != u'[') {
            literal += text[i++];
            continue;
        }
        // Brackets are counted so that nested ones close at their match: in "[SUM([d0.x])]" the
        // depth goes 1, 2, 1, 0, and the last bracket ends the segment.
        int depth = 0;
        qsizetype j = i;
        for (; j < text.size(); ++j) {
            if (text[j] == u'[')
                ++depth;
            else if (text[j] == u']' && --depth == 0)
                break;
        }
        if (j >= text.size()) { // no closing bracket: the rest is plain text
            literal += text.mid(i);
            break;
        }
        // The written form keeps its brackets, so an unknown segment prints exactly as typed.
        const QString written = text.mid(i, j - i + 1);
        TSegment segment = Parse(text.mid(i + 1, j - i - 1), written);
        // Pending plain text is flushed before the segment, which keeps the segments in text
        // order.
        if (!literal.isEmpty()) {
            TSegment plain;
            plain.Text = literal;
            FSegments.append(plain);
            literal.clear();
        }
        FSegments.append(segment);
        // Any bracketed segment marks the text as not constant, even one that later proves
        // unknown.
        FConstant = false;
        i = j + 1;
    }
    if (!literal.isEmpty()) {
        TSegment plain;
        plain.Text = literal;
        FSegments.append(plain);
    }
}

TReportExpression::TSegment TReportExpression::Parse(const QString& inner, const QString& written) {
    TSegment segment;
    segment.Text = written;
    const QString trimmed = inner.trimmed();
    static const QList<QPair<QString, TAggregate>> functions = {{QStringLiteral("SUM"), TAggregate::Sum},
                                                                {QStringLiteral("COUNT"), TAggregate::Count},
                                                                {QStringLiteral("AVG"), TAggregate::Avg},
                                                                {QStringLiteral("MIN"), TAggregate::Min},
                                                                {QStringLiteral("MAX"), TAggregate::Max}};
    const qsizetype open = trimmed.indexOf(u'(');
    // open > 0 requires a name before the parenthesis, so "(d0.x)" is never an aggregate.
    if (open > 0 && trimmed.endsWith(u')')) {
        const QString name = trimmed.left(open).trimmed();
        // An unknown function name falls through. "TOTAL(d0.x)" then fails as a field, because its
        // set name "total(d0" holds a parenthesis, and it becomes the variable "total(d0.x)".
        for (const auto& [function, kind] : functions)
            if (name.compare(function, Qt::CaseInsensitive) == 0 &&
                SplitField(trimmed.mid(open + 1, trimmed.size() - open - 2), &segment.DataSet,
                           &segment.Name)) {
                segment.Kind = TPart::Aggregate;
                segment.Function = kind;
                return segment;
            }
    }
    // Inner text that starts with a bracket is never a field, so "[[d0.x]]" becomes the variable
    // "[d0.x]".
    if (!trimmed.startsWith(u'[') && SplitField(trimmed, &segment.DataSet, &segment.Name)) {
        segment.Kind = TPart::Field;
        return segment;
    }
    segment.Kind = TPart::Variable;
    // Lower-cased, because the context keeps its variable names in lower case.
    segment.Name = trimmed.toLower();
    return segment;
}

int TReportExpression::ResolveField(const TSegment& segment, const TDataSet* set) const {
    // The cache is rebuilt whenever a different set object is passed in; a missing field is cached
    // as -1 as well.
    if (segment.BoundSet != set) {
        const TField* field = set->FindField(segment.Name);
        segment.BoundSet = set;
        segment.FieldIndex = field ? field->Index() : -1;
    }
    return segment.FieldIndex;
}

QVariant TReportExpression::Evaluate(const TSegment& segment, const TReportContext& context,
                                     bool* known) const {
    *known = true;
    switch (segment.Kind) {
    case TPart::Literal:
        return segment.Text;
    case TPart::Field: {
        const TDataSet* set = context.DataSets.value(segment.DataSet);
        const int field = set ? ResolveField(segment, set) : -1;
        // An unknown set or field makes the segment unknown, so its written text is printed.
        if (field < 0) {
            *known = false;
            return {};
        }
        const int row = context.Rows.value(segment.DataSet, -1);
        // A set with no current row, or a row past its end, gives a known null value, not the
        // written text.
        if (row < 0 || row >= set->RecordCount())
            return {};
        return set->ValueAt(row, field);
    }
    case TPart::Aggregate:
        return Aggregate(segment, context, known);
    case TPart::Variable:
        break;
    }
    const QString& name = segment.Name;
    // The caller's variables come before the built-in ones, so a variable named "page" hides the
    // page number.
    const auto found = context.Variables.constFind(name);
    if (found != context.Variables.constEnd())
        return *found;
    if (name == u"page")
        return context.Page;
    if (name == u"pages")
        return context.Pages;
    if (name == u"date")
        return context.Date;
    if (name == u"time")
        return context.Time;
    // Line is the range set's current row counted from 1: row 0 gives 1. It is known only while
    // that set has a current row.
    if (name == u"line" && context.Rows.contains(context.RangeDataSet))
        return context.Rows.value(context.RangeDataSet) + 1;
    *known = false;
    return {};
}

QVariant TReportExpression::Aggregate(const TSegment& segment, const TReportContext& context,
                                      bool* known) const {
    const TDataSet* set = context.DataSets.value(segment.DataSet);
    const int field = set ? ResolveField(segment, set) : -1;
    if (field < 0) {
        *known = false;
        return {};
    }
    int first = 0;
    int last = set->RecordCount() - 1;
    // The range applies only to the range set and is clamped to its records: a RangeFirst of -3
    // starts at row 0, and a RangeLast past the end stops at the last record.
    if (segment.DataSet == context.RangeDataSet) {
        first = std::max(0, context.RangeFirst);
        last = std::min(last, context.RangeLast);
    }
    const TFieldType type = set->Field(field)->DataType();
    QList<double> numbers;
    QVariant best;
    int count = 0;
    for (int row = first; row <= last; ++row) {
        const QVariant value = set->ValueAt(row, field);
        // Null values are skipped, so they count neither for COUNT nor toward AVG's divisor.
        if (value.isNull())
            continue;
        ++count;
        if (segment.Function == TAggregate::Sum || segment.Function == TAggregate::Avg)
            numbers.append(value.toDouble());
        else if (segment.Function == TAggregate::Min || segment.Function == TAggregate::Max) {
            // The first non-null value becomes best; after that, values are ordered by
            // TField::Compare using the field's type.
            const int order = best.isNull() ? 0 : TField::Compare(value, best, type);
            if (best.isNull() || (segment.Function == TAggregate::Min ? order < 0 : order > 0))
                best = value;
        }
    }
    switch (segment.Function) {
    case TAggregate::Sum:
        return TMoney::Sum(numbers);
    case TAggregate::Avg:
        // Only rows with a value are averaged: 10, null and 20 give a count of 2 and an average of
        // 15.
        return count == 0 ? QVariant() : QVariant(TMoney::Normalize(TMoney::Sum(numbers) / count));
    case TAggregate::Count:
        // The result counts non-null values, not rows.
        return count;
    case TAggregate::Min:
    case TAggregate::Max:
        // With no non-null value in range, MIN and MAX give a null value.
        return best;
    }
    return {};
}

QString TReportExpression::Expand(const TReportContext& context, const QString& format,
                                  QVariant* single) const {
    // single is cleared first and filled only when the whole text is one known, non-literal
    // segment.
    if (single != nullptr)
        single->clear();
    QString out;
    for (const TSegment& segment : FSegments) {
        if (segment.Kind == TPart::Literal) {
            out += segment.Text;
            continue;
        }
        bool known = true;
        const QVariant value = Evaluate(segment, context, &known);
        // Every segment is formatted with the same format string.
        out += known ? TReportFormat::Format(value, format) : segment.Text;
        if (single != nullptr && known && FSegments.size() == 1)
            *single = value;
    }
    return out;
}

QVariant TReportExpression::Value(const TReportContext& context) const {
    if (FSegments.size() == 1 && FSegments[0].Kind != TPart::Literal) {
        bool known = true;
        const QVariant value = Evaluate(FSegments[0], context, &known);
        // An unknown lone segment returns its written text as a string, just as Expand would print
        // it.
        return known ? value : QVariant(FSegments[0].Text);
    }
    // Mixed or purely literal texts return the expanded string, using an empty format.
    return Expand(context);
}

QStringList TReportExpression::DataSets() const {
    QStringList names;
    // Only fields and aggregates name a set; each set is listed once, in the order it is first
    // mentioned.
    for (const TSegment& segment : FSegments)
        if ((segment.Kind == TPart::Field || segment.Kind == TPart::Aggregate) &&
            !names.contains(segment.DataSet))
            names.append(segment.DataSet);
    return names;
}

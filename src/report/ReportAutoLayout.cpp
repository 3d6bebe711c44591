#include "report/ReportAutoLayout.h"
#include "data/DataSet.h"
#include <QRegularExpression>

namespace {

constexpr double kFontSize = 10;
constexpr double kMinFontSize = 6;
constexpr double kFoldedFontSize = 8; // a table too wide for one line at the smallest type folds at this
constexpr double kMmPerLatinChar = 2.0; // at 10 pt, with room to spare
constexpr double kMmPerWideChar = 3.8;
constexpr double kDetailIndent = 8; // mm a table under a master's record sits to the right of it
constexpr double kGapAbove = 3;     // mm between a table and the one above it
constexpr double kStripGap = 6;     // mm below a payslip strip, the cut line in its middle

double TextWidth(const QString& text) {
    double width = 0;
    for (QChar c : text)
        width += c.unicode() < 0x2E80 ? kMmPerLatinChar : kMmPerWideChar;
    return width;
}

TReportItem Cell(double left, double top, double width, double height, const QString& text, double fontSize,
                 int alignment) {
    TReportItem item;
    item.Rect = QRectF(left, top, width, height);
    item.Text = text;
    item.FontSize = fontSize;
    item.Alignment = alignment;
    item.Frame = TReportItem::FrameAll;
    return item;
}

// One set laid out as a table: its columns, their widths in mm, where it starts and its type size.
// A table too wide for the paper even in the smallest type is folded: each record takes several
// lines, the columns running on from one line to the next.
struct TTable {
    QString Name;
    QList<TField*> Fields;
    QList<double> Widths;
    QList<double> X;   // mm from the band's left edge, set by Fit
    QList<int> Line;   // the line of the record each column is on, set by Fit
    int Lines = 1;
    double Total = 0;
    double Left = 0;
    double FontSize = kFontSize;
    double RowHeight = 7;

    double Top(qsizetype i, double gap = 0) const { return gap + Line[i] * RowHeight; }
    double Height(double gap = 0) const { return gap + Lines * RowHeight; }
};

TTable Measure(const TDataSet& set, const QString& name) {
    TTable table;
    table.Name = name;
    table.Fields = TReportAutoLayout::PrintedFields(set);
    for (const TField* field : table.Fields) {
        table.Widths.append(TReportAutoLayout::ColumnWidth(*field));
        table.Total += table.Widths.last();
    }
    return table;
}

// Splits the columns, in their order, into as many lines as filling each up to width (at 10 pt) takes,
// then shares them out evenly, so the last line is no stub of one column stretched across the paper.
QList<QList<qsizetype>> FoldedLines(const TTable& table, double width) {
    int count = 1;
    double used = 0;
    for (double w : table.Widths) {
        if (used > 0 && used + w > width) {
            ++count;
            used = 0;
        }
        used += w;
    }
    QList<QList<qsizetype>> lines(count);
    const double share = table.Total / count;
    double before = 0;
    for (qsizetype i = 0; i < table.Fields.size(); ++i) {
        const int line = std::min(count - 1, int((before + table.Widths[i] / 2) / share));
        lines[line].append(i);
        before += table.Widths[i];
    }
    lines.removeIf([](const QList<qsizetype>& line) { return line.isEmpty(); });
    return lines;
}

// Shrinks the table to the room and puts it in the middle of it; folds it when even the smallest
// type would not do.
void Fit(TTable& table, double room, double offset) {
    QList<QList<qsizetype>> lines{QList<qsizetype>()};
    for (qsizetype i = 0; i < table.Fields.size(); ++i)
        lines.last().append(i);
    if (table.Total * kMinFontSize / kFontSize > room) {
        lines = FoldedLines(table, room * kFontSize / kFoldedFontSize);
        table.FontSize = kFoldedFontSize;
    } else if (table.Total > room) {
        table.FontSize = kFontSize * room / table.Total;
    }
    table.Lines = std::max<int>(1, int(lines.size()));
    table.X = QList<double>(table.Fields.size(), 0);
    table.Line = QList<int>(table.Fields.size(), 0);
    double widest = 0;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        double natural = 0;
        for (qsizetype i : lines[n])
            natural += table.Widths[i];
        // One line as it is, or squeezed into the room; the lines of a folded record fill it.
        const double scale = lines.size() > 1 || natural > room ? room / natural : 1.0;
        double x = 0;
        for (qsizetype i : lines[n]) {
            table.Widths[i] *= scale;
            table.X[i] = x;
            table.Line[i] = int(n);
            x += table.Widths[i];
        }
        widest = std::max(widest, x);
    }
    table.Total = widest;
    table.Left = offset + std::max(0.0, (room - table.Total) / 2);
    for (double& x : table.X)
        x += table.Left;
    table.RowHeight = std::max(5.0, 7 * table.FontSize / kFontSize);
}

QString Reference(const TTable& table, const TField& field) {
    return QStringLiteral("[%1.%2]").arg(table.Name, field.FieldName());
}

TReportBand HeaderBand(const TTable& table, double gap) {
    TReportBand header;
    header.Type = TReportBand::TType::ColumnHeader;
    header.Height = table.Height(gap);
    header.DataSet = table.Name;
    header.PrintOnEveryPage = true;
    header.CanGrow = true;
    for (qsizetype i = 0; i < table.Fields.size(); ++i) {
        TReportItem caption = Cell(table.X[i], table.Top(i, gap), table.Widths[i], table.RowHeight,
                                   table.Fields[i]->DisplayLabel(), table.FontSize, Qt::AlignHCenter | Qt::AlignVCenter);
        caption.Bold = true;
        caption.WordWrap = true;
        header.Items.append(caption);
    }
    return header;
}

QString FormatOf(const TField& field) {
    if (field.IsNumeric())
        return field.DataType() == TFieldType::Float ? QStringLiteral("#,##0.00") : QString();
    return field.DataType() == TFieldType::Date ? QStringLiteral("yyyy-MM-dd") : QString();
}

TReportBand DetailBand(const TTable& table) {
    TReportBand detail;
    detail.Type = TReportBand::TType::Detail;
    detail.Height = table.Height();
    detail.DataSet = table.Name;
    detail.CanGrow = true;
    for (qsizetype i = 0; i < table.Fields.size(); ++i) {
        const TField& field = *table.Fields[i];
        const int alignment = field.IsNumeric() ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
        TReportItem value = Cell(table.X[i], table.Top(i), table.Widths[i], table.RowHeight, Reference(table, field),
                                 table.FontSize, alignment);
        value.Format = FormatOf(field);
        value.WordWrap = field.DataType() == TFieldType::Memo;
        detail.Items.append(value);
    }
    return detail;
}

// The sums of the number fields under their columns, 合计 in the first other column; no band at all
// when nothing is summed.
std::optional<TReportBand> SummaryBand(const TTable& table) {
    const bool anyNumber = std::any_of(table.Fields.begin(), table.Fields.end(),
                                       [](const TField* field) { return field->IsNumeric(); });
    if (!anyNumber)
        return std::nullopt;
    TReportBand summary;
    summary.Type = TReportBand::TType::Summary;
    summary.Height = table.Height();
    bool labelled = false;
    for (qsizetype i = 0; i < table.Fields.size(); ++i) {
        const TField& field = *table.Fields[i];
        QString text;
        if (field.IsNumeric())
            text = QStringLiteral("[SUM(%1)]").arg(Reference(table, field));
        else if (!labelled) {
            text = QStringLiteral("合计");
            labelled = true;
        }
        TReportItem sum = Cell(table.X[i], table.Top(i), table.Widths[i], table.RowHeight, text, table.FontSize,
                               field.IsNumeric() ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignHCenter | Qt::AlignVCenter);
        sum.Format = FormatOf(field);
        sum.Bold = true;
        summary.Items.append(sum);
    }
    return summary;
}

TReportBand TitleBand(const QString& title, double printable) {
    TReportBand band;
    band.Type = TReportBand::TType::ReportTitle;
    band.Height = 20;
    TReportItem company;
    company.Rect = QRectF(0, 0, printable, 8);
    company.Text = QStringLiteral("[u_Company]");
    company.FontSize = 12;
    company.Alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    band.Items.append(company);
    TReportItem heading = company;
    heading.Rect = QRectF(0, 8, printable, 10);
    heading.Text = title;
    heading.FontSize = 16;
    heading.Bold = true;
    band.Items.append(heading);
    return band;
}

TReportBand FooterBand(double printable) {
    TReportBand footer;
    footer.Type = TReportBand::TType::PageFooter;
    footer.Height = 8;
    TReportItem pageNumber;
    pageNumber.Rect = QRectF(0, 1, printable, 6);
    pageNumber.Text = QStringLiteral("第 [Page] 页 共 [Pages] 页");
    pageNumber.FontSize = 9;
    pageNumber.Alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    footer.Items.append(pageNumber);
    return footer;
}

// An internal name: lower-case letters and digits in parts joined by underscores.
bool IsInternalName(const QString& text) {
    static const QRegularExpression name(QStringLiteral("^[a-z][a-z0-9]*(_[a-z0-9]+)+$"));
    return name.match(text).hasMatch();
}

bool HoldsInternalNames(const TDataSet& set, const TField& field) {
    if (field.DataType() != TFieldType::Text)
        return false;
    bool any = false;
    for (int row = 0; row < set.RecordCount(); ++row) {
        const QString text = set.ValueAt(row, field.Index()).toString().trimmed();
        if (text.isEmpty())
            continue;
        if (!IsInternalName(text))
            return false;
        any = true;
    }
    return any;
}

bool EmptyInEveryRecord(const TDataSet& set, const TField& field) {
    if (set.RecordCount() == 0)
        return false;
    for (int row = 0; row < set.RecordCount(); ++row) {
        const QVariant value = set.ValueAt(row, field.Index());
        if (!value.isNull() && !value.toString().trimmed().isEmpty())
            return false;
    }
    return true;
}

bool IsKeyName(const QString& name) {
    return name.size() > 2 && name.endsWith(QStringLiteral("Id"), Qt::CaseInsensitive);
}

} // namespace

double TReportAutoLayout::ColumnWidth(const TField& field) {
    double width = 0;
    switch (field.DataType()) {
    case TFieldType::Integer:
        width = 15;
        break;
    case TFieldType::Float:
        width = 24;
        break;
    case TFieldType::Boolean:
        width = 10;
        break;
    case TFieldType::Date:
        width = 25;
        break;
    case TFieldType::DateTime:
        width = 36;
        break;
    case TFieldType::Memo:
        width = 50;
        break;
    case TFieldType::Text:
    case TFieldType::Binary:
        width = field.Size() > 0 ? std::clamp(field.Size() * kMmPerLatinChar, 12.0, 50.0) : 30;
        break;
    }
    // A display width narrows the column; it never widens it past what the type needs (list sets give
    // every field 75 characters, which would shrink the type of every report to its smallest).
    if (field.DisplayWidth() > 0)
        width = std::min(width, field.DisplayWidth() * kMmPerLatinChar);
    return std::max(width, TextWidth(field.DisplayLabel()) + 2);
}

QList<TField*> TReportAutoLayout::PrintedFields(const TDataSet& dataSet) {
    QList<TField*> fields;
    for (TField* field : dataSet.VisibleFields())
        if (!HoldsInternalNames(dataSet, *field) && !EmptyInEveryRecord(dataSet, *field))
            fields.append(field);
    return fields;
}

QPair<QString, QString> TReportAutoLayout::Link(const TDataSet& master, const TDataSet& detail) {
    for (int i = 0; i < detail.FieldCount(); ++i) {
        const QString name = detail.Field(i)->FieldName();
        if (IsKeyName(name) && master.FindField(name))
            return {master.FindField(name)->FieldName(), name};
    }
    const TField* id = master.FindField(QStringLiteral("Id"));
    if (!id)
        return {};
    QStringList candidates;
    for (int i = 0; i < detail.FieldCount(); ++i) {
        const TField* field = detail.Field(i);
        if (IsKeyName(field->FieldName()) && field->DataType() == id->DataType())
            candidates.append(field->FieldName());
    }
    if (candidates.size() > 1)
        candidates.removeIf([&master](const QString& name) {
            const QString stem = name.chopped(2);
            for (int i = 0; i < master.FieldCount(); ++i)
                if (master.Field(i)->FieldName().startsWith(stem, Qt::CaseInsensitive))
                    return false;
            return true;
        });
    if (candidates.size() != 1)
        return {};
    return {id->FieldName(), candidates.first()};
}

TReportDocument TReportAutoLayout::Build(const TDataSet& dataSet, const QString& title, const QString& dataSetName) {
    return Build(QList<TSource>{{dataSetName, &dataSet}}, title);
}

TReportDocument TReportAutoLayout::Build(const QList<TSource>& sets, const QString& title) {
    TReportDocument doc;
    doc.Title = title;
    doc.Page.SetPaper(QPageSize::A4);
    QList<TSource> present;
    for (const TSource& source : sets)
        if (source.second)
            present.append(source);
    QList<TTable> tables;
    QList<QPair<QString, QString>> links; // of each table to the first; empty for the first
    for (qsizetype i = 0; i < present.size(); ++i) {
        tables.append(Measure(*present[i].second, present[i].first));
        links.append(i == 0 ? QPair<QString, QString>() : Link(*present[0].second, *present[i].second));
    }
    for (qsizetype i = 0; i < tables.size(); ++i) {
        const double indent = links[i].first.isEmpty() ? 0 : kDetailIndent;
        if (tables[i].Total + indent > doc.Page.PrintableWidth())
            doc.Page.Landscape = true;
    }
    const double printable = doc.Page.PrintableWidth();

    // Bands are filled first and added at the end: adding one may move the others in memory.
    QList<TReportBand> bands{TitleBand(title, printable)};
    std::optional<TReportBand> summary;
    for (qsizetype i = 0; i < tables.size(); ++i) {
        TTable& table = tables[i];
        const bool under = !links[i].first.isEmpty();
        if (under) {
            Fit(table, printable - kDetailIndent, 0);
            // Under the master's record, a little to the right of where the master's table begins.
            const double left = std::min(std::max(tables[0].Left + kDetailIndent, table.Left), printable - table.Total);
            for (double& x : table.X)
                x += left - table.Left;
            table.Left = left;
        } else
            Fit(table, printable, 0);
        bands << HeaderBand(table, i == 0 ? 0 : kGapAbove) << DetailBand(table);
        if (under) {
            TReportBand& detail = bands.last();
            detail.Master = tables[0].Name;
            detail.MasterKey = links[i].first;
            detail.DetailKey = links[i].second;
        }
        if (i == 0)
            summary = SummaryBand(table);
    }
    if (summary)
        bands << *summary;
    bands << FooterBand(printable);
    doc.Bands = bands;
    return doc;
}

TReportDocument TReportAutoLayout::BuildStrips(const TDataSet& dataSet, const QString& title,
                                               const QString& dataSetName) {
    TReportDocument doc;
    doc.Title = title;
    doc.Page.SetPaper(QPageSize::A4);
    TTable table = Measure(dataSet, dataSetName);
    doc.Page.Landscape = table.Total > doc.Page.PrintableWidth();
    const double printable = doc.Page.PrintableWidth();
    Fit(table, printable, 0);
    // One band per strip: each line of captions right above its line of values, so a folded payslip
    // reads line by line. A text too long for its cell is set smaller rather than wrapped into the
    // line under it.
    const TReportBand captions = HeaderBand(table, 0);
    const TReportBand values = DetailBand(table);
    TReportBand strip = values;
    strip.Items.clear();
    for (int line = 0; line < table.Lines; ++line)
        for (const TReportBand* band : {&captions, &values})
            for (qsizetype i = 0; i < table.Fields.size(); ++i) {
                if (table.Line[i] != line)
                    continue;
                TReportItem item = band->Items[i];
                item.Rect.moveTop((2 * line + (band == &values ? 1 : 0)) * table.RowHeight);
                item.WordWrap = false;
                strip.Items.append(item);
            }
    strip.Height = 2 * table.Lines * table.RowHeight;
    strip.CanGrow = false; // a growing cell would run into the line under it
    strip.CutLine = true;
    strip.CutGap = kStripGap;
    doc.Bands = {TitleBand(title, printable), strip, FooterBand(printable)};
    return doc;
}

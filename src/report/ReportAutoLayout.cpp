#include "report/ReportAutoLayout.h"
#include "data/DataSet.h"

namespace {

constexpr double kFontSize = 10;
constexpr double kMinFontSize = 6;
constexpr double kMmPerLatinChar = 2.0; // at 10 pt, with room to spare
constexpr double kMmPerWideChar = 3.8;

double TextWidth(const QString& text) {
    double width = 0;
    for (QChar c : text)
        width += c.unicode() < 0x2E80 ? kMmPerLatinChar : kMmPerWideChar;
    return width;
}

TReportItem Cell(double left, double width, double height, const QString& text, double fontSize,
                 int alignment) {
    TReportItem item;
    item.Rect = QRectF(left, 0, width, height);
    item.Text = text;
    item.FontSize = fontSize;
    item.Alignment = alignment;
    item.Frame = TReportItem::FrameAll;
    return item;
}

} // namespace

double TReportAutoLayout::ColumnWidth(const TField& field) {
    double width = 0;
    if (field.DisplayWidth() > 0)
        width = field.DisplayWidth() * kMmPerLatinChar;
    else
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
    return std::max(width, TextWidth(field.DisplayLabel()) + 2);
}

TReportDocument TReportAutoLayout::Build(const TDataSet& dataSet, const QString& title,
                                         const QString& dataSetName) {
    TReportDocument doc;
    doc.Title = title;
    doc.Page.SetPaper(QPageSize::A4);
    const QList<TField*> fields = dataSet.VisibleFields();
    QList<double> widths;
    double total = 0;
    for (const TField* field : fields) {
        widths.append(ColumnWidth(*field));
        total += widths.last();
    }
    if (total > doc.Page.PrintableWidth())
        doc.Page.Landscape = true;
    double fontSize = kFontSize;
    const double printable = doc.Page.PrintableWidth();
    if (total > printable) {
        const double scale = printable / total;
        fontSize = std::max(kMinFontSize, kFontSize * scale);
        for (double& width : widths)
            width *= scale;
        total = printable;
    }
    const double left = std::max(0.0, (printable - total) / 2); // the table sits in the middle
    const double rowHeight = std::max(5.0, 7 * fontSize / kFontSize);

    // Bands are filled first and added at the end: adding one may move the others in memory.
    TReportBand titleBand;
    titleBand.Type = TReportBand::TType::ReportTitle;
    titleBand.Height = 20;
    TReportItem company;
    company.Rect = QRectF(0, 0, printable, 8);
    company.Text = QStringLiteral("[u_Company]");
    company.FontSize = 12;
    company.Alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    titleBand.Items.append(company);
    TReportItem heading = company;
    heading.Rect = QRectF(0, 8, printable, 10);
    heading.Text = title;
    heading.FontSize = 16;
    heading.Bold = true;
    titleBand.Items.append(heading);

    TReportBand header;
    header.Type = TReportBand::TType::ColumnHeader;
    header.Height = rowHeight;
    header.DataSet = dataSetName;
    header.PrintOnEveryPage = true;
    header.CanGrow = true;
    TReportBand detail = header;
    detail.Type = TReportBand::TType::Detail;
    detail.PrintOnEveryPage = false;
    TReportBand summary;
    summary.Type = TReportBand::TType::Summary;
    summary.Height = rowHeight;
    double x = left;
    bool labelled = false;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const TField& field = *fields[i];
        const double width = widths[i];
        TReportItem caption =
            Cell(x, width, rowHeight, field.DisplayLabel(), fontSize, Qt::AlignHCenter | Qt::AlignVCenter);
        caption.Bold = true;
        caption.WordWrap = true;
        header.Items.append(caption);

        const QString reference = QStringLiteral("[%1.%2]").arg(dataSetName, field.FieldName());
        int alignment = Qt::AlignLeft | Qt::AlignVCenter;
        QString format;
        if (field.IsNumeric()) {
            alignment = Qt::AlignRight | Qt::AlignVCenter;
            format = field.DataType() == TFieldType::Float ? QStringLiteral("#,##0.00") : QString();
        } else if (field.DataType() == TFieldType::Date)
            format = QStringLiteral("yyyy-MM-dd");
        TReportItem value = Cell(x, width, rowHeight, reference, fontSize, alignment);
        value.Format = format;
        value.WordWrap = field.DataType() == TFieldType::Memo;
        detail.Items.append(value);

        QString sumText;
        if (field.IsNumeric())
            sumText = QStringLiteral("[SUM(%1)]").arg(reference);
        else if (!labelled) {
            sumText = QStringLiteral("合计");
            labelled = true;
        }
        TReportItem sum = Cell(x, width, rowHeight, sumText, fontSize,
                               field.IsNumeric() ? alignment : int(Qt::AlignHCenter | Qt::AlignVCenter));
        sum.Format = format;
        sum.Bold = true;
        summary.Items.append(sum);
        x += width;
    }

    TReportBand footer;
    footer.Type = TReportBand::TType::PageFooter;
    footer.Height = 8;
    TReportItem pageNumber;
    pageNumber.Rect = QRectF(0, 1, printable, 6);
    pageNumber.Text = QStringLiteral("第 [Page] 页 共 [Pages] 页");
    pageNumber.FontSize = 9;
    pageNumber.Alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    footer.Items.append(pageNumber);
    doc.Bands << titleBand << header << detail << summary << footer;
    return doc;
}

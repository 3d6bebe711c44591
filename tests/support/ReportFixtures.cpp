/*
 * Report fixtures: a one-band layout, a two-row in-memory wage dataset, and a page counter that
 * scans a PDF's bytes.
 */
#include "support/ReportFixtures.h"
#include "data/DataSet.h"
#include <QFile>

TReportDocument OneTextDocument(const QString& text) {
    TReportDocument document;
    TReportBand& band = document.AddBand(TReportBand::TType::ReportTitle, 10);
    TReportItem item;
    item.Rect = QRectF(0, 0, 180, 8);
    item.Text = text;
    band.Items.append(item);
    return document;
}

std::unique_ptr<TDataSet> SmallWages() {
    auto set = std::make_unique<TDataSet>();
    set->AddField(QStringLiteral("Name"), TFieldType::Text, QStringLiteral("姓名"));
    set->AddField(QStringLiteral("Pay"), TFieldType::Float, QStringLiteral("实发"));
    set->CreateDataSet();
    set->AppendRecord({QStringLiteral("张三"), 1234.5});
    set->AppendRecord({QStringLiteral("李四"), 800.0});
    return set;
}

int PdfPageCount(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    // Counts "/Type /Page" followed by a newline, space, '>' or '/'. These endings leave out
    // "/Type /Pages", the page tree node.
    return int(bytes.count("/Type /Page\n") + bytes.count("/Type /Page ") + bytes.count("/Type /Page>") +
               bytes.count("/Type /Page/"));
}

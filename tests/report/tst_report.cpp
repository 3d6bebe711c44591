/*
 * Carries data from TDataSet through TReportExpression and TReportFormat into TReportRenderer,
 * which lays a TReportDocument's bands out as TReportPage primitives in millimetres.
 * TReportExporter and TReportPainter then turn those pages into images or PDF files, and ToXml and
 * LoadXml carry a document to XML and back. Qt Test calls init before every test, so each one gets
 * a fresh copy of the five-record set even if a test before it moved the cursor or appended
 * records. Barcode checks compare the pixels drawn against the modules libzint itself encodes. The
 * PDF checks run poppler's command-line tools, which must be on the path.
 */
#include "data/DataSet.h"
#include "data/Errors.h"
#include "report/ReportAutoLayout.h"
#include "report/ReportBarcode.h"
#include "report/ReportDocument.h"
#include "report/ReportExporter.h"
#include "report/ReportExpression.h"
#include "report/ReportFonts.h"
#include "report/ReportFormat.h"
#include "report/ReportPainter.h"
#include "report/ReportRenderer.h"
#include "report/ReportXml.h"
#include <QBuffer>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <numeric>
#include <zint.h>

// The band-report engine without windows: expressions and formats, the layout into pages, the XML
// form of a document, and the files the pages export to.
class TestReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void formats_data();
    void formats();
    void expressions_data();
    void expressions();
    void pageBreaksReprintHeaders_data();
    void pageBreaksReprintHeaders();
    void groupsPrintTheirSums();
    void keepTogetherMovesAGroupToTheNextPage();
    void groupStartsNewPage();
    void groupHeaderRepeatsOnTheNextPage();
    void nestedGroups_data();
    void nestedGroups();
    void detailBandsPrintInTurn();
    void detailUnderItsMaster_data();
    void detailUnderItsMaster();
    void payslipStrips_data();
    void payslipStrips();
    void stripsOfAWageSheet_data();
    void stripsOfAWageSheet();
    void pageFooterSumsItsPage();
    void canGrowStretchesTheRow();
    void itemsBecomePrimitives();
    void painterMapsMillimetres_data();
    void painterMapsMillimetres();
    void oversizedBandsStillEnd_data();
    void oversizedBandsStillEnd();
    void renderingLeavesTheCursor();
    void missingDataSetPrintsNoDetails();
    void xmlRoundTrip();
    void newerElementsAreSkipped();
    void corruptDocument_data();
    void corruptDocument();
    void autoLayout();
    void autoLayoutTurnsWideListsSideways();
    void autoLayoutOfTwoSets_data();
    void autoLayoutOfTwoSets();
    void linkBetweenSets_data();
    void linkBetweenSets();
    void autoLayoutLeavesOutWhatMeansNothing();
    void amountsTooWideForTheirColumnPrintSmallerNotCut();
    void pdfTextReadsBack();
    void imagesOnePerPage();
    void code128BarsFollowTheLibrarysModules_data();
    void code128BarsFollowTheLibrarysModules();
    void qrCodeHasItsFinderPatterns();
    void pdfCarriesTheBarcode();
    void invalidBarcodeDataShowsWhy_data();
    void invalidBarcodeDataShowsWhy();
    void barcodeXmlRoundTrip();

private:
    // Rebuilt by init for each test. Context and most renders read it as data set d0.
    std::unique_ptr<TDataSet> FSet;
    TReportContext Context() const;
    static TReportItem Text(double left, double width, double height, const QString& text,
                            const QString& format = {});
    static TReportDocument SmallPage(double height);
    static QStringList Rows(const QList<TReportPage>& pages, const QString& prefix);
    static QList<TReportPage> RenderBarcode(TReportItem::TBarcodeType type, const QString& expression,
                                            QSizeF size, bool showText = true);
};

namespace {

// One employee, whose code and name barcodes encode.
std::unique_ptr<TDataSet> OneEmployee() {
    auto set = std::make_unique<TDataSet>();
    set->AddField(QStringLiteral("Code"), TFieldType::Text, QStringLiteral("工号"));
    set->AddField(QStringLiteral("Name"), TFieldType::Text, QStringLiteral("姓名"));
    set->CreateDataSet();
    // The code is plain ASCII that Code 128 can carry. The Chinese name serves the QR check, whose
    // data goes in as UTF-8.
    set->AppendRecord({QStringLiteral("ZQ-0042"), QStringLiteral("张三丰")});
    return set;
}

// The modules libzint itself gives the data, row by row (true = dark).
QList<QList<bool>> LibraryModules(int symbology, const QString& data) {
    // The symbol is created and deleted here whatever Encode returns, so nothing leaks on a failed
    // encode.
    zint_symbol* symbol = ZBarcode_Create();
    symbol->symbology = symbology;
    // In UNICODE_MODE libzint reads the input as UTF-8, matching the toUtf8 conversion below.
    symbol->input_mode = UNICODE_MODE;
    const QByteArray utf8 = data.toUtf8();
    const int result =
        ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(utf8.constData()), int(utf8.size()));
    QList<QList<bool>> rows;
    // Results below ZINT_ERROR are success or warnings only. On an error the list stays empty,
    // which the callers' size checks then catch.
    if (result < ZINT_ERROR)
        for (int y = 0; y < symbol->rows; ++y) {
            QList<bool> row;
            for (int x = 0; x < symbol->width; ++x)
                row << bool((symbol->encoded_data[y][x >> 3] >> (x & 7)) & 1);
            rows << row;
        }
    ZBarcode_Delete(symbol);
    return rows;
}

// Lengths of the alternating dark and light runs from the first dark element to the last.
template <typename T> QList<int> Runs(const QList<T>& dark) {
    // Example: {F,T,T,F,T,F} gives first = 1 and last = 4. The runs are then 2 dark, 1 light and 1
    // dark, so the result is {2,1,1}. With no dark element at all, first is -1 and the result is
    // empty.
    QList<int> runs;
    qsizetype first = dark.indexOf(true);
    qsizetype last = dark.lastIndexOf(true);
    for (qsizetype i = first; first >= 0 && i <= last; ++i) {
        if (i == first || dark[i] != dark[i - 1])
            runs << 0;
        ++runs.last();
    }
    return runs;
}

// A pixel counts as dark below half grey. An antialiased edge therefore counts on whichever side
// of 128 it falls.
QList<bool> PixelRow(const QImage& image, int y) {
    QList<bool> dark;
    for (int x = 0; x < image.width(); ++x)
        dark << (qGray(image.pixel(x, y)) < 128);
    return dark;
}

// Each dark pixel is merged in as a 1×1 rectangle. An image with no dark pixel gives a null QRect.
QRect DarkBounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// The modules a matrix symbol shows, read at the middle of each module of its dark bounds.
QList<QList<bool>> SampledModules(const QImage& image, int rows, int columns) {
    // For a QR symbol three corners are dark finder patterns, so the dark bounds are exactly the
    // symbol's outer modules.
    const QRect bounds = DarkBounds(image);
    // Example: bounds 210 px wide with 21 columns give 10 px per module, and column 3 is read at
    // left + 35 px.
    const double width = double(bounds.width()) / columns;
    const double height = double(bounds.height()) / rows;
    QList<QList<bool>> grid;
    for (int r = 0; r < rows; ++r) {
        QList<bool> row;
        for (int c = 0; c < columns; ++c)
            row << (qGray(image.pixel(int(bounds.left() + (c + 0.5) * width),
                                      int(bounds.top() + (r + 0.5) * height))) < 128);
        grid << row;
    }
    return grid;
}

// A finder pattern: a dark 7×7 ring, a light ring inside it and a dark 3×3 core.
bool IsFinder(const QList<QList<bool>>& grid, int top, int left) {
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c) {
            // `ring` is the distance to the nearest edge of the 7×7 block. Ring 0 must be dark and
            // ring 1 light, while rings 2 and 3 form the dark 3×3 core. For example, (1,3) gives
            // 1, which must be light, and (3,3) gives 3, which must be dark.
            const int ring = std::min({r, c, 6 - r, 6 - c});
            if (grid[top + r][left + c] != (ring != 1))
                return false;
        }
    return true;
}

void VerifyQrCode(const QImage& image, const QString& data) {
    const QList<QList<bool>> expected = LibraryModules(BARCODE_QRCODE, data);
    // No QR symbol is smaller than 21×21, so fewer rows means the library failed to encode.
    QVERIFY(expected.size() >= 21);
    const int n = int(expected.size());
    const QList<QList<bool>> grid = SampledModules(image, n, n);
    QVERIFY(IsFinder(grid, 0, 0));
    QVERIFY(IsFinder(grid, 0, n - 7));
    QVERIFY(IsFinder(grid, n - 7, 0));
    // QR has finders in three corners only. A finder found bottom-right would mean the sampled
    // grid is shifted or mirrored.
    QVERIFY(!IsFinder(grid, n - 7, n - 7));
    // Beyond the finders, every sampled module must match the library's own encoding.
    QCOMPARE(grid, expected);
}

} // namespace

// Five people in two departments, sorted by department; one amount is missing.
void TestReport::init() {
    FSet = std::make_unique<TDataSet>();
    // Id is added without a label and with false in the fourth position. The checks below show it
    // as a field that expressions can still read but the automatic layout leaves out.
    FSet->AddField(QStringLiteral("Id"), TFieldType::Integer, {}, false);
    FSet->AddField(QStringLiteral("Dept"), TFieldType::Text, QStringLiteral("部门"));
    FSet->AddField(QStringLiteral("Name"), TFieldType::Text, QStringLiteral("姓名"), true, 10);
    FSet->AddField(QStringLiteral("Amount"), TFieldType::Float, QStringLiteral("实发工资"));
    FSet->AddField(QStringLiteral("Born"), TFieldType::Date, QStringLiteral("出生日期"));
    FSet->AddField(QStringLiteral("Days"), TFieldType::Integer, QStringLiteral("出勤天数"));
    TSqlRows rows;
    rows.Columns = {"Id", "Dept", "Name", "Amount", "Born", "Days"};
    rows.Rows = {{1, "财务部", "张三", 1234.5, QDate(1980, 5, 1), 22},
                 {2, "财务部", "李四", 0.1, QDate(1990, 12, 31), 21},
                 {3, "财务部", "王五", 0.2, QDate(1975, 1, 15), 20},
                 {4, "人事部", "赵六", QVariant(), QDate(2000, 2, 29), 22},
                 {5, "人事部", "钱七", 2.675, QDate(1985, 7, 7), 19}};
    FSet->Load(rows);
}

TReportContext TestReport::Context() const {
    // The aggregates in the expression rows run over records RangeFirst to RangeLast, here all
    // five (0 to 4).
    TReportContext context;
    context.DataSets.insert(QStringLiteral("d0"), FSet.get());
    // Row 1 puts the cursor on the second record, 李四, for every field expression.
    context.Rows.insert(QStringLiteral("d0"), 1);
    context.RangeDataSet = QStringLiteral("d0");
    context.RangeFirst = 0;
    context.RangeLast = FSet->RecordCount() - 1;
    context.Variables.insert(QStringLiteral("u_company"), QStringLiteral("中庆公司"));
    context.Variables.insert(QStringLiteral("u_blank"), QStringLiteral(" "));
    // Page, total pages, date and time are fixed so [Page], [Pages], [Date] and [Time] expand to
    // known text.
    context.Page = 2;
    context.Pages = 5;
    context.Date = QDate(2013, 1, 15);
    context.Time = QTime(8, 30);
    return context;
}

TReportItem TestReport::Text(double left, double width, double height, const QString& text,
                             const QString& format) {
    // The top is always 0 because an item's rectangle is measured from its band's top, as the
    // primitive offsets in itemsBecomePrimitives show.
    TReportItem item;
    item.Rect = QRectF(left, 0, width, height);
    item.Text = text;
    item.Format = format;
    return item;
}

// A page 100 mm high with 10 mm margins, a page header, a column header repeated on every page,
// 10 mm detail rows and a page footer with the page count.
TReportDocument TestReport::SmallPage(double height) {
    // Only the height varies. Width is 150 mm and the margins keep their defaults, which the
    // page-break arithmetic takes as 10 mm on each side.
    TReportDocument doc;
    doc.Page.Width = 150;
    doc.Page.Height = height;
    TReportBand& header = doc.AddBand(TReportBand::TType::PageHeader, 10);
    header.Items << Text(0, 100, 10, QStringLiteral("工资表"));
    // The column header is tied to d0 and repeats on every page, so each page shows its two
    // captions above the rows.
    TReportBand& columns = doc.AddBand(TReportBand::TType::ColumnHeader, 8, QStringLiteral("d0"));
    columns.PrintOnEveryPage = true;
    columns.Items << Text(0, 40, 8, QStringLiteral("姓名")) << Text(40, 40, 8, QStringLiteral("金额"));
    TReportBand& detail = doc.AddBand(TReportBand::TType::Detail, 10, QStringLiteral("d0"));
    detail.Items << Text(0, 40, 10, QStringLiteral("行 [d0.Name]"))
                 << Text(40, 40, 10, QStringLiteral("[d0.Amount]"), QStringLiteral("0.00"));
    TReportBand& footer = doc.AddBand(TReportBand::TType::PageFooter, 10);
    footer.Items << Text(0, 100, 10, QStringLiteral("第 [Page] 页 共 [Pages] 页"));
    return doc;
}

QStringList TestReport::Rows(const QList<TReportPage>& pages, const QString& prefix) {
    QStringList rows;
    for (const TReportPage& page : pages)
        for (const QString& text : page.Texts())
            if (text.startsWith(prefix))
                rows << text;
    return rows;
}

// Each row gives a value, a format pattern and the exact text TReportFormat::Format must produce.
void TestReport::formats_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two decimals") << QVariant(1234.5) << "0.00"
                                  << "1234.50";
    QTest::newRow("thousands") << QVariant(1234567.891) << "#,##0.00"
                               << "1,234,567.89";
    QTest::newRow("small with thousands") << QVariant(12.0) << "#,##0.00"
                                          << "12.00";
    // As a double, 2.675 is slightly below 2.675, so rounding the binary value would give 2.67.
    // Expecting 2.68 shows rounding works on the decimal text.
    QTest::newRow("half up on the decimal text") << QVariant(2.675) << "0.00"
                                                 << "2.68";
    QTest::newRow("negative half away") << QVariant(-2.675) << "0.00"
                                        << "-2.68";
    // -0.001 rounds to zero, and zero is printed without a minus sign.
    QTest::newRow("negative zero") << QVariant(-0.001) << "0.00"
                                   << "0.00";
    // A pattern with no decimals rounds half up: 0.5 becomes 1.
    QTest::newRow("whole") << QVariant(0.5) << "0"
                           << "1";
    QTest::newRow("optional decimals") << QVariant(2.0) << "0.##"
                                       << "2";
    QTest::newRow("optional decimals kept") << QVariant(2.5) << "0.##"
                                            << "2.5";
    QTest::newRow("percent") << QVariant(0.125) << "0.0%"
                             << "12.5%";
    QTest::newRow("prefix and suffix") << QVariant(1234) << "¥#,##0.00元"
                                       << "¥1,234.00元";
    // For a negative amount the minus sign goes before the currency prefix.
    QTest::newRow("negative prefix") << QVariant(-1234) << "¥#,##0.00"
                                     << "-¥1,234.00";
    QTest::newRow("million negative") << QVariant(-1234567.0) << "#,##0"
                                      << "-1,234,567";
    QTest::newRow("integer plain") << QVariant(88) << ""
                                   << "88";
    // 0.1 + 0.2 is 0.30000000000000004 as a double. With no format the shortest text that reads
    // back the same is printed.
    QTest::newRow("double plain normalised") << QVariant(0.1 + 0.2) << ""
                                             << "0.3";
    // A pattern that does not fit the value's type is ignored rather than misapplied, in both
    // directions.
    QTest::newRow("number with a date format") << QVariant(1234.5) << "yyyy-MM-dd"
                                               << "1234.5";
    QTest::newRow("date") << QVariant(QDate(2013, 1, 5)) << "yyyy-MM-dd"
                          << "2013-01-05";
    QTest::newRow("date plain") << QVariant(QDate(2013, 1, 5)) << ""
                                << "2013-01-05";
    QTest::newRow("date chinese") << QVariant(QDate(2013, 1, 5)) << "yyyy年M月d日"
                                  << "2013年1月5日";
    QTest::newRow("date with a number format") << QVariant(QDate(2013, 1, 5)) << "#,##0.00"
                                               << "2013-01-05";
    QTest::newRow("date time plain") << QVariant(QDateTime(QDate(2013, 1, 5), QTime(8, 30))) << ""
                                     << "2013-01-05 08:30:00";
    // A null value prints empty whatever the pattern.
    QTest::newRow("null") << QVariant() << "0.00"
                          << "";
    // A boolean true prints as the Chinese word given here, not as "true".
    QTest::newRow("boolean") << QVariant(true) << ""
                             << "是";
    QTest::newRow("text ignores the format") << QVariant(QStringLiteral("abc")) << "0.00"
                                             << "abc";
}

void TestReport::formats() {
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(TReportFormat::Format(value, format), expected);
}

void TestReport::expressions_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    // The context stands on the second record (李四, 0.1) of five.
    QTest::newRow("plain text") << "实发工资"
                                << ""
                                << "实发工资";
    QTest::newRow("field") << "[d0.Name]"
                           << ""
                           << "李四";
    QTest::newRow("field in text") << "姓名：[d0.Name]，部门：[d0.Dept]"
                                   << ""
                                   << "姓名：李四，部门：财务部";
    // Data set and field names both match regardless of case.
    QTest::newRow("field ignores case") << "[D0.name]"
                                        << ""
                                        << "李四";
    QTest::newRow("field formatted") << "[d0.Amount]"
                                     << "0.00"
                                     << "0.10";
    QTest::newRow("date field") << "[d0.Born]"
                                << "yyyy年MM月"
                                << "1990年12月";
    // A field hidden from layouts still expands in an expression. 李四's Id is 2.
    QTest::newRow("hidden field still readable") << "[d0.Id]"
                                                 << ""
                                                 << "2";
    QTest::newRow("variable") << "[u_Company]"
                              << ""
                              << "中庆公司";
    QTest::newRow("variable ignores case") << "[U_COMPANY]工资表"
                                           << ""
                                           << "中庆公司工资表";
    QTest::newRow("blank variable") << "[u_Blank]"
                                    << ""
                                    << " ";
    // Anything that does not resolve (variable, field, data set or aggregate argument) is left in
    // the text exactly as written, brackets included.
    QTest::newRow("unknown variable") << "[u_Missing]"
                                      << ""
                                      << "[u_Missing]";
    QTest::newRow("unknown field") << "[d0.Nothing]"
                                   << ""
                                   << "[d0.Nothing]";
    QTest::newRow("unknown data set") << "[d9.Name]"
                                      << ""
                                      << "[d9.Name]";
    QTest::newRow("unknown aggregate field") << "[SUM([d0.Nothing])]"
                                             << ""
                                             << "[SUM([d0.Nothing])]";
    QTest::newRow("page of pages") << "第 [Page] 页 共 [Pages] 页"
                                   << ""
                                   << "第 2 页 共 5 页";
    QTest::newRow("date") << "[Date]"
                          << ""
                          << "2013-01-15";
    QTest::newRow("date formatted") << "[Date]"
                                    << "yyyy年M月d日"
                                    << "2013年1月15日";
    QTest::newRow("time") << "[Time]"
                          << "hh:mm"
                          << "08:30";
    QTest::newRow("line") << "[Line]"
                          << ""
                          << "2";
    // 1234.5 + 0.1 + 0.2 + 2.675 = 1237.475. Formatted with 0.00 and rounded half up on the
    // decimal text, that gives 1237.48.
    QTest::newRow("sum nested brackets") << "[SUM([d0.Amount])]"
                                         << "0.00"
                                         << "1237.48";
    // The aggregate's argument is accepted with or without its own brackets.
    QTest::newRow("sum plain") << "[SUM(d0.Amount)]"
                               << "#,##0.00"
                               << "1,237.48";
    // Three decimals show the full, unrounded sum.
    QTest::newRow("sum lower case") << "[sum([D0.amount])]"
                                    << "0.000"
                                    << "1237.475";
    // COUNT leaves out null values: four of the five amounts are set.
    QTest::newRow("count skips empty") << "[COUNT([d0.Amount])]"
                                       << ""
                                       << "4";
    QTest::newRow("count of a text") << "[COUNT([d0.Name])]"
                                     << ""
                                     << "5";
    // 22 + 21 + 20 + 22 + 19 = 104 days over 5 records, so the average is 20.8.
    QTest::newRow("average") << "[AVG([d0.Days])]"
                             << "0.0"
                             << "20.8";
    // MIN skips the null amount; otherwise an empty value would be the minimum.
    QTest::newRow("minimum number") << "[MIN([d0.Amount])]"
                                    << "0.00"
                                    << "0.10";
    QTest::newRow("maximum number") << "[MAX([d0.Amount])]"
                                    << "#,##0.00"
                                    << "1,234.50";
    // MIN also works on dates: the earliest birth date in the set.
    QTest::newRow("minimum date") << "[MIN([d0.Born])]"
                                  << "yyyy-MM-dd"
                                  << "1975-01-15";
    QTest::newRow("maximum text") << "[MAX(d0.Name)]"
                                  << ""
                                  << "钱七";
    // An unclosed bracket is printed literally, never read as an expression.
    QTest::newRow("unclosed bracket") << "合计 [d0.Name"
                                      << ""
                                      << "合计 [d0.Name";
    QTest::newRow("empty brackets") << "[]"
                                    << ""
                                    << "[]";
    // Adjacent bracket expressions expand independently, and text after them is kept.
    QTest::newRow("two parts") << "[d0.Name][d0.Days]天"
                               << ""
                               << "李四21天";
}

void TestReport::expressions() {
    QFETCH(QString, text);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    const TReportExpression expression(text);
    // The format applies to the values the expression yields, not to its literal text.
    QCOMPARE(expression.Expand(Context(), format), expected);
}

// Each row is a record count chosen around the five rows one page holds: empty, one row, exactly
// full, one row over, and three pages.
void TestReport::pageBreaksReprintHeaders_data() {
    QTest::addColumn<int>("records");
    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("a page full") << 5;
    QTest::newRow("one more") << 6;
    QTest::newRow("three pages") << 12;
}

void TestReport::pageBreaksReprintHeaders() {
    QFETCH(int, records);
    TDataSet set;
    set.AddField(QStringLiteral("Name"), TFieldType::Text);
    set.AddField(QStringLiteral("Amount"), TFieldType::Float);
    set.CreateDataSet();
    // Record i is named with its number and has amount i × 1.5, so the text of every row can be
    // computed below.
    for (int i = 1; i <= records; ++i)
        set.AppendRecord({QStringLiteral("员工%1").arg(i), i * 1.5});
    const TReportDocument doc = SmallPage(100);
    // Below the page header and the column header, above the footer: 100-20-10-8-10 = 52 mm.
    const double body = doc.Page.PrintableHeight() - 10 - 8 - 10;
    // 52 mm over 10 mm rows gives 5 rows a page.
    const int perPage = int(body / 10);
    // Pages are rounded up, with at least one. 0 or 1 record gives 1 page, 5 gives 1, 6 gives 2
    // and 12 gives 3. An empty set still prints one page with its header and footer.
    const int expectedPages = std::max(1, (records + perPage - 1) / perPage);

    TReportRenderer renderer(doc);
    renderer.SetDataSet(QStringLiteral("d0"), &set);
    const QList<TReportPage> pages = renderer.Render();
    QCOMPARE(pages.size(), expectedPages);
    int next = 1;
    for (const TReportPage& page : pages) {
        // Texts come in print order: page header, the two captions, then a name and an amount per
        // row, with the footer last.
        const QStringList texts = page.Texts();
        QCOMPARE(texts.value(0), QStringLiteral("工资表"));
        const int onPage = std::min(perPage, records - next + 1);
        // The captions are only checked when there are records to print under them.
        if (records > 0) {
            QCOMPARE(texts.value(1), QStringLiteral("姓名"));
            QCOMPARE(texts.value(2), QStringLiteral("金额"));
        }
        for (int i = 0; i < onPage; ++i, ++next) {
            QCOMPARE(texts.value(3 + 2 * i), QStringLiteral("行 员工%1").arg(next));
            // The amount uses the detail's 0.00 pattern. For example, record 3 prints 4.50.
            QCOMPARE(texts.value(4 + 2 * i), QString::number(next * 1.5, 'f', 2));
        }
        QCOMPARE(texts.last(), QStringLiteral("第 %1 页 共 %2 页").arg(page.Number).arg(pages.size()));
        QCOMPARE(page.Size, QSizeF(150, 100));
        // Nothing but the footer reaches below the body, and nothing leaves the paper's margins.
        for (const TReportPrimitive& p : page.Primitives) {
            // The 1e-9 tolerance absorbs floating-point error in the millimetre sums.
            QVERIFY(p.Rect.top() >= doc.Page.TopMargin - 1e-9);
            QVERIFY(p.Rect.bottom() <= doc.Page.PageHeight() - doc.Page.BottomMargin + 1e-9);
            // Detail rows must end at least 10 mm above the bottom margin (at 80 mm here), where
            // the page footer band sits.
            if (p.Text.startsWith(u'行'))
                QVERIFY(p.Rect.bottom() <= doc.Page.PageHeight() - doc.Page.BottomMargin - 10 + 1e-9);
        }
    }
    QCOMPARE(next, records + 1);
}

void TestReport::groupsPrintTheirSums() {
    TReportDocument doc;
    TReportBand& header = doc.AddBand(TReportBand::TType::GroupHeader, 8, QStringLiteral("d0"));
    header.GroupKey = QStringLiteral("[d0.Dept]");
    // The header shows COUNT for its own group, so a group header's aggregates already cover the
    // whole group before its details print.
    header.Items << Text(0, 80, 8, QStringLiteral("部门：[d0.Dept]（[COUNT([d0.Name])] 人）"));
    TReportBand& detail = doc.AddBand(TReportBand::TType::Detail, 6, QStringLiteral("d0"));
    detail.Items << Text(0, 80, 6, QStringLiteral("- [d0.Name]"));
    TReportBand& footer = doc.AddBand(TReportBand::TType::GroupFooter, 8, QStringLiteral("d0"));
    footer.GroupKey = QStringLiteral("[d0.Dept]");
    footer.Items << Text(0, 80, 8, QStringLiteral("[d0.Dept]小计 [SUM([d0.Amount])]"),
                         QStringLiteral("0.00"));
    TReportBand& summary = doc.AddBand(TReportBand::TType::Summary, 8);
    summary.Items << Text(0, 80, 8, QStringLiteral("总计 [SUM([d0.Amount])]"), QStringLiteral("0.00"));

    TReportRenderer renderer(doc);
    renderer.SetDataSet(QStringLiteral("d0"), FSet.get());
    const QList<TReportPage> pages = renderer.Render();
    QCOMPARE(pages.size(), 1);
    // 1234.5 + 0.1 + 0.2 = 1234.8; the second department has one amount, 2.675 (which rounds half up on
    // its decimal text); both together make 1237.475.
    const QStringList expected = {QStringLiteral("部门：财务部（3 人）"),
                                  QStringLiteral("- 张三"),
                                  QStringLiteral("- 李四"),
                                  QStringLiteral("- 王五"),
                                  QStringLiteral("财务部小计 1234.80"),
                                  QStringLiteral("部门：人事部（2 人）"),
                                  QStringLiteral("- 赵六"),
                                  QStringLiteral("- 钱七"),
                                  QStringLiteral("人事部小计 2.68"),
                                  QStringLiteral("总计 1237.48")};
    QCOMPARE(pages[0].Texts(), expected);
}

void TestReport::keepTogetherMovesAGroupToTheNextPage() {
    // Three records of the first department and two of the second on pages of 60 mm of body: a group
    // takes 10 + n×10 mm, so the second (30 mm) no longer fits whole below the first (40 mm).
    for (bool keep : {false, true}) {
        // 80 mm paper minus two 10 mm margins leaves 60 mm of body.
        TReportDocument doc;
        doc.Page.Height = 80;
        TReportBand& header = doc.AddBand(TReportBand::TType::GroupHeader, 10, QStringLiteral("d0"));
        header.GroupKey = QStringLiteral("[d0.Dept]");
        header.KeepTogether = keep;
        header.Items << Text(0, 80, 10, QStringLiteral("部门 [d0.Dept]"));
        TReportBand& detail = doc.AddBand(TReportBand::TType::Detail, 10, QStringLiteral("d0"));
        detail.Items << Text(0, 80, 10, QStringLiteral("[d0.Name]"));
        TReportRenderer renderer(doc);
        renderer.SetDataSet(QStringLiteral("d0"), FSet.get());
        const QList<TReportPage> pages = renderer.Render();
        // Either way there are two pages. What changes is whether the second department's header
        // stays on page one.
        QCOMPARE(pages.size(), 2);
        const QStringList first = pages[0].Texts();
        // Page one has 40 mm used and 20 mm left. That holds the second header and 赵六 but not the
        // whole 30 mm group.
        QCOMPARE(first.contains(QStringLiteral("部门 人事部")), !keep);
        if (keep)
            QCOMPARE(pages[1].Texts(), QStringList({QStringLiteral("部门 人事部"), QStringLiteral("赵六"),
                                                    QStringLiteral("钱七")}));
        else // without keep-together the first record fits, the second moves on
            QCOMPARE(pages[1].Texts(), QStringList({QStringLiteral("钱七")}));
    }
}

void TestReport::groupStartsNewPage() {
    TReportDocument doc;
    TReportBand& title = doc.AddBand(TReportBand::TType::ReportTitle, 10);
    title.Items << Text(0, 80, 10, QStringLiteral("[u_Company]"));
    TReportBand& header = doc.AddBand(TReportBand::TType::GroupHeader, 10, QStringLiteral("d0"));
    header.GroupKey = QStringLiteral("[d0.Dept]");
    // Each department starts on a page of its own. The report title prints only on page one.
    header.StartNewPage = true;
    header.PrintOnEveryPage = true;
    header.Items << Text(0, 80, 10, QStringLiteral("部门 [d0.Dept]"));
    TReportBand& detail = doc.AddBand(TReportBand::TType::Detail, 10, QStringLiteral("d0"));
    detail.Items << Text(0, 80, 10, QStringLiteral("[d0.Name]"));
    TReportRenderer renderer(doc);
    renderer.SetDataSet(QStringLiteral("d0"), FSet.get());
    renderer.SetVariable(QStringLiteral("u_Company"), QStringLiteral("中庆公司"));
    const QList<TReportPage> pages = renderer.Render();
    QCOMPARE(pages.size(), 2);
    // Each group fits on its page, so the header's print-on-every-page flag repeats nothing here.
    QCOMPARE(pages[0].Texts(),
             QStringList({QStringLiteral("中庆公司"), QStringLiteral("部门 财务部"), QStringLiteral("张三"),
                          QStringLiteral("李四"), QStringLiteral("王五")}));
    QCOMPARE(pages[1].Texts(),
             QStringList({QStringLiteral("部门 人事部"), QStringLiteral("赵六"), QStringLiteral("钱七")}));
}

void TestReport::groupHeaderRepeatsOnTheNextPage() {
    // 40 mm of body: the first department (header and three records) fills it, the second's header
    // and first record fit on page two with its second record, which goes to page three under a
    // repeated header.
    TReportDocument doc;
    // 60 mm paper leaves 40 mm of body: four 10 mm bands a page.
    doc.Page.Height = 60;
    TReportBand& header = doc.AddBand(TReportBand::TType::GroupHeader, 10, QStringLiteral("d0"));
    header.GroupKey = QStringLiteral("[d0.Dept]");
    header.PrintOnEveryPage = true;
    header.Items << Text(0, 80, 10, QStringLiteral("部门 [d0.Dept]"));
    TReportBand& detail = doc.AddBand(TReportBand::TType::Detail, 10, QStringLiteral("d0"));
    detail.Items << Text(0, 80, 10, QStringLiteral("[d0.Name]"));
    TReportBand& footer = doc.AddBand(TReportBand::TType::GroupFooter, 10, QStringLiteral("d0"));
    footer.GroupKey = QStringLiteral("[d0.Dept]");
    footer.Items << Text(0, 80, 10, QStringLiteral("小计 [SUM([d0.Days])]"));
    TReportRenderer renderer(doc);
    renderer.SetDataSet(QStringLiteral("d0"), FSet.get());
    const QList<TReportPage> pages = renderer.Render();
    QCOMPARE(pages.size(), 3);
    QCOMPARE(pages[0].Texts(), QStringList({QStringLiteral("部门 财务部"), QStringLiteral("张三"),
                                            QStringLiteral("李四"), QStringLiteral("王五")}));
    // the footer of the first department opens page two under its repeated header
    QCOMPARE(pages[1].Texts(), QStringList({QStringLiteral("部门 财务部"), QStringLiteral("小计 63"),
                                            QStringLiteral("部门 人事部"), QStringLiteral("赵六")}));
    QCOMPARE(pages[2].Texts(),
             QStringList({QStringLiteral("部门 人事部"), QStringLiteral("钱七"), QStringLiteral("小计 41")}));
}

void TestReport::nestedGroups_data() {
    QTest::addColumn<double>("pageHeight");
    QTest::addColumn<QList<QStringList>>("expected");
    // On 297 mm paper everything fits on one page. The team footers sum 1 + 2 = 3, 3 and 4, and
    // the department footers 6 and 4.
    QTest::newRow("one page") << 297.0
                              << QList<QStringList>{{"组 x", "n1", "n2", "组计 3", "组 y", "n3", "组计 3",
                                                     "A 合计 6", "组 y", "n4", "组计 4", "B 合计 4"}};
    // six 10 mm bands a page: the second page opens inside team y and repeats its header; the third
    // opens after team y of B has closed, so nothing is repeated there
    QTest::newRow("six bands a page")
        << 80.0
        << QList<QStringList>{{"组 x", "n1", "n2", "组计 3", "组 y", "n3"},
                              {"组 y", "组计 3", "A 合计 6", "组 y", "n4", "组计 4"},
                              {"B 合计 4"}};
}

// With 80 mm paper, 60 mm of body holds six 10 mm bands, which the second row's page split
// follows.
void TestReport::nestedGroups() {
    QFETCH(double, pageHeight);
    QFETCH(QList<QStringList>, expected);
    // The outer level (department) has only a footer; the inner one (team) a header repeated on
    // every page and a footer. Team y appears under both departments and must open twice.
    TDataSet set;
    set.AddField(QStringLiteral("Dept"), TFieldType::Text);
    set.AddField(QStringLiteral("Team"), TFieldType::Text);
    set.AddField(QStringLiteral("Name"), TFieldType::Text);
    set.AddField(QStringLiteral("Amount"), TFieldType::Integer);
    set.CreateDataSet();
    set.AppendRecord({"A", "x", "n1", 1});
    set.AppendRecord({"A", "x", "n2", 2});
    set.AppendRecord({"A", "y", "n3", 3});
    set.AppendRecord({"B", "y", "n4", 4});
    TReportDocument doc;
    doc.Page.Height = pageHeight;
    // The department footer is added before the team bands. The expected texts show it closing
    // after the team's own footer.
    TReportBand& outer = doc.AddBand(TReportBand::TType::GroupFooter, 10, QStringLiteral("d0"));
    outer.GroupKey = QStringLiteral("[d0.Dept]");
    outer.Items << Text(0, 80, 10, QStringLiteral("[d0.Dept] 合计 [SUM([d0.Amount])]"));
    TReportBand& header = doc.AddBand(TReportBand::TType::GroupHeader, 10, QStringLiteral("d0"));
    header.GroupKey = QStringLiteral("[d0.Team]");
    header.PrintOnEveryPage = true;
    header.Items << Text(0, 80, 10, QStringLiteral("组 [d0.Team]"));
    TReportBand& detail = doc.AddBand(TReportBand::TType::Detail, 10, QStringLiteral("d0"));
    detail.Items << Text(0, 80, 10, QStringLiteral("[d0.Name]"));
    TReportBand& inner = doc.AddBand(TReportBand::TType::GroupFooter, 10, QStringLiteral("d0"));
    inner.GroupKey = QStringLiteral("[d0.Team]");
    inner.Items << Text(0, 80, 10, QStringLiteral("组计 [SUM([d0.Amount])]"));
    TReportRenderer renderer(doc);
    // Team y under A and team y under B have the same key. They still open separately because the
    // department changes between them.
    renderer.SetDataSet(QStringLiteral("d0"), &set);
    const QList<TReportPage> pages = renderer.Render();
    QCOMPARE(pages.size(), expected.size());
    for (qsizetype i = 0; i < pages.size(); ++i)
        QCOMPARE(pages[i].Texts(), expected[i]);
}

void TestReport::detailBandsPrintInTurn() {
    TDataSet items;
    items.AddField(QStringLiteral("Item"), TFieldType::Text, QStringLiteral("项目"));
    items.CreateDataSet();
    items.AppendRecord({QStringLiteral("基本工资")});
    items.AppendRecord({QStringLiteral("岗位津贴")});
    TReportDocument doc;
    TReportBand& people = doc.AddBand(TReportBand::TType::ColumnHeader, 8, QStringLiteral("d0"));
    people.Items << Text(0, 40, 8, QStringLiteral("人员"));
    TReportBand& names = doc.AddBand(TReportBand::TType::Detail, 8, QStringLiteral("d0"));
    names.Items << Text(0, 40, 8, QStringLiteral("[d0.Name]"));
    // A second column header and detail pair for d1 prints after d0's details are done.
    TReportBand& things = doc.AddBand(TReportBand::TType::ColumnHeader, 8, QStringLiteral("d1"));
    things.Items << Text(0, 40, 8, QStringLiteral("项目（[COUNT([d1.Item])]）"));
    TReportBand& rows = doc.AddBand(TReportBand::TType::Detail, 8, QStringLiteral("d1"));
    rows.Items << Text(0, 40, 8, QStringLiteral("[Line]. [d1.Item] / [d0.Name]"));
    TReportRenderer renderer(doc);
    renderer.SetDataSet(QStringLiteral("d0"), FSet.get());
    // The set is registered as "D1" while the bands say d1, so data set names match regardless of
    // case.
    renderer.SetDataSet(QStringLiteral("D1"), &items);
    const QList<TReportPage> pages = renderer.Render();
    QCOMPARE(pages.size(), 1);
    QStringList expected = {QStringLiteral("人员")};
    for (int row = 0; row < FSet->RecordCount(); ++row)
        expected << FSet->ValueAt(row, 2).toString();
    // d0 stays on its last record while d1 prints
    expected << QStringLiteral("项目（2）") << QStringLiteral("1. 基本工资 / 钱七")
             << QStringLiteral("2. 岗位津贴 / 钱七");
    QCOMPARE(pages[0].Texts(), expected);
}

namespace {

// What each person (d0 Id) has: items with the Id of their person, one of a person who is not listed.
std::unique_ptr<TDataSet> ItemsOfPeople(bool keyed) {
    auto items = std::make_unique<TDataSet>();
    // Only the keyed variant has a column linking each item to a person's Id.
    if (keyed)
        items->AddField(QStringLiteral("PersonId"), TFieldType::Integer, {}, false);
    items->AddField(QStringLiteral("Item"), TFieldType::Text, QStringLiteral("项目"));
    items->CreateDataSet();
    const QList<QPair<int, QString>> rows{{4, QStringLiteral("奖金")},
                                          {1, QStringLiteral("基本工资")},
                                          {9, QStringLiteral("无人")},
                                          {1, QStringLiteral("岗位津贴")}};
    for (const auto& [person, item] : rows)
        items->AppendRecord(keyed ? QVariantList{person, item} : QVariantList{item});
    return items;
}

} // namespace

void TestReport::detailUnderItsMaster_data() {
    QTest::addColumn<bool>("keyed");
    QTest::addColumn<QStringList>("expected");
    // Line numbers and counts run over a person's own items.
    QTest::newRow("by key") << true
                            << QStringList{"张三", "项目(2)", "1. 基本工资 / 张三", "2. 岗位津贴 / 张三", "李四", "王五",
                                           "赵六", "项目(1)", "1. 奖金 / 赵六", "钱七", "合计 1237.48"};
    QStringList all;
    for (const char* name : {"张三", "李四", "王五", "赵六", "钱七"})
        all << QString::fromUtf8(name) << QStringLiteral("项目(4)")
            << QStringLiteral("1. 奖金 / %1").arg(QString::fromUtf8(name))
            << QStringLiteral("2. 基本工资 / %1").arg(QString::fromUtf8(name))
            << QStringLiteral("3. 无人 / %1").arg(QString::fromUtf8(name))
            << QStringLiteral("4. 岗位津贴 / %1").arg(QString::fromUtf8(name));
    // Without keys, all four items, the unmatched one included, print under every person, numbered
    // 1 to 4 each time.
    QTest::newRow("without keys, all under each") << false << (all << QStringLiteral("合计 1237.48"));
}

// A detail band under a master prints, after each master record, the records that belong to it.
void TestReport::detailUnderItsMaster() {
    QFETCH(bool, keyed);
    QFETCH(QStringList, expected);
    const std::unique_ptr<TDataSet> items = ItemsOfPeople(keyed);
    TReportDocument doc;
    doc.AddBand(TReportBand::TType::Detail, 8, QStringLiteral("d0")).Items << Text(0, 40, 8, QStringLiteral("[d0.Name]"));
    doc.AddBand(TReportBand::TType::ColumnHeader, 8, QStringLiteral("d1")).Items
        << Text(0, 40, 8, QStringLiteral("项目([COUNT([d1.Item])])"));
    TReportBand& under = doc.AddBand(TReportBand::TType::Detail, 8, QStringLiteral("d1"));
    under.Items << Text(0, 60, 8, QStringLiteral("[Line]. [d1.Item] / [d0.Name]"));
    // The master is named "D0" and the master key "id" while the set and field are d0 and Id, so
    // both links match regardless of case.
    under.Master = QStringLiteral("D0");
    if (keyed) {
        under.MasterKey = QStringLiteral("id");
        under.DetailKey = QStringLiteral("PersonId");
    }
    // The summary sums d0's amounts over all people: 1237.48, as in the expression checks.
    doc.AddBand(TReportBand::TType::Summary, 8).Items << Text(0, 60, 8, QStringLiteral("合计 [SUM([d0.Amount])]"), QStringLiteral("0.00"));
    TReportRenderer renderer(doc);
    renderer.SetDataSet(QStringLiteral("d0"), FSet.get());
    renderer.SetDataSet(QStringLiteral("d1"), items.get());
    const QList<TReportPage> pages = renderer.Render();
    QStringList texts;
    for (const TReportPage& page : pages)
        texts << page.Texts();
    QCOMPARE(texts, expected);
    // The detail set still has all four records after the render, so it was filtered per master
    // record without being changed.
    QCOMPARE(items->RecordCount(), 4); // the caller's set is left as it was
}

// Each row is a paper height and whether each strip ends with a dashed cut line.
void TestReport::payslipStrips_data() {
    QTest::addColumn<double>("pageHeight");
    QTest::addColumn<bool>("cutLine");
    QTest::newRow("all on one page") << 297.0 << true;
    QTest::newRow("strips never split") << 70.0 << true;
    QTest::newRow("no cut line") << 297.0 << false;
    // 41 mm of body: two strips of 16 mm and the 6 mm gap between them, but not a cut line under both
    QTest::newRow("the cut line goes with its strip") << 61.0 << true;
    // Without cut lines the 6 mm gap only separates strips, so the last strip on a page needs no
    // gap below it.
    QTest::newRow("without one the gap only parts strips") << 61.0 << false;
}

void TestReport::payslipStrips() {
    QFETCH(double, pageHeight);
    QFETCH(bool, cutLine);
    TReportDocument doc;
    doc.Page.Height = pageHeight;
    TReportBand& columns = doc.AddBand(TReportBand::TType::ColumnHeader, 8, QStringLiteral("d0"));
    columns.PrintOnEveryPage = true;
    columns.Items << Text(0, 40, 8, QStringLiteral("姓名")) << Text(40, 40, 8, QStringLiteral("实发工资"));
    TReportBand& detail = doc.AddBand(TReportBand::TType::Detail, 8, QStringLiteral("d0"));
    // RepeatColumnHeader prints the captions above every record, so each record becomes a strip of
    // its own.
    detail.RepeatColumnHeader = true;
    detail.CutLine = cutLine;
    detail.CutGap = 6;
    detail.Items << Text(0, 40, 8, QStringLiteral("[d0.Name]"))
                 << Text(40, 40, 8, QStringLiteral("[d0.Amount]"), QStringLiteral("0.00"));
    TReportRenderer renderer(doc);
    renderer.SetDataSet(QStringLiteral("d0"), FSet.get());
    const QList<TReportPage> pages = renderer.Render();

    const int records = FSet->RecordCount();
    // One strip takes 8 mm of captions, 8 mm of values and the 6 mm cut gap: 22 mm.
    const double strip = 8 + 8 + 6;
    // The added 6 mm credits the trailing gap that is not needed without a cut line. For 61 mm
    // paper (41 mm body), 41/22 gives 1 strip a page with cuts, and 47/22 gives 2 without. For 70
    // mm paper (50 mm body) it is 2, and for 297 mm it is 12.
    const int perPage = int((doc.Page.PrintableHeight() + (cutLine ? 0 : 6)) / strip);
    // Pages are rounded up. Five strips at one a page give 5 pages, at two a page 3, and at twelve
    // a page 1.
    QCOMPARE(pages.size(), (records + perPage - 1) / perPage);
    int row = 0;
    int cuts = 0;
    for (const TReportPage& page : pages) {
        // every record carries its own header line, then its values (a missing amount prints nothing)
        QStringList expected;
        for (int i = 0; i < perPage && row < records; ++i, ++row) {
            expected << QStringLiteral("姓名") << QStringLiteral("实发工资")
                     << FSet->ValueAt(row, 2).toString();
            if (!FSet->ValueAt(row, 3).isNull())
                expected << TReportFormat::Format(FSet->ValueAt(row, 3), QStringLiteral("0.00"));
        }
        QCOMPARE(page.Texts(), expected);
        double lowestText = 0;
        double lowestCut = 0;
        for (const TReportPrimitive& p : page.Primitives) {
            if (p.Kind == TReportPrimitive::TKind::Text)
                lowestText = std::max(lowestText, p.Rect.bottom());
            // Cut lines are dashed line primitives running from the left margin to the right
            // margin.
            if (p.Kind == TReportPrimitive::TKind::Line && p.PenStyle == Qt::DashLine) {
                ++cuts;
                lowestCut = std::max(lowestCut, p.Rect.top());
                QCOMPARE(p.Rect.left(), doc.Page.LeftMargin);
                QCOMPARE(p.Rect.right(), doc.Page.PageWidth() - doc.Page.RightMargin);
                QVERIFY(p.Rect.top() <= doc.Page.PageHeight() - doc.Page.BottomMargin);
            }
        }
        // the last strip of the page is cut off along its own line too
        if (cutLine)
            QVERIFY(lowestCut > lowestText);
    }
    QCOMPARE(row, records);
    // With cut lines every record gets exactly one, the last one on each page included.
    QCOMPARE(cuts, cutLine ? records : 0);
}

namespace {

// A wage sheet as its window hands it to printing: a hidden row Id, the employee's code, name and
// department, then the items. Employee i is paid 3000+i, 100.5+i, … so every strip differs.
std::unique_ptr<TDataSet> WageSheet(int items, int employees) {
    auto set = std::make_unique<TDataSet>();
    set->AddField(QStringLiteral("Id"), TFieldType::Integer, {}, false);
    set->AddField(QStringLiteral("EmpCode"), TFieldType::Text, QStringLiteral("工号"), true, 10);
    set->AddField(QStringLiteral("EmpName"), TFieldType::Text, QStringLiteral("姓名"), true, 10);
    set->AddField(QStringLiteral("DeptName"), TFieldType::Text, QStringLiteral("部门"), true, 20);
    for (int i = 1; i <= items; ++i)
        set->AddField(QStringLiteral("f%1").arg(i), TFieldType::Float, QStringLiteral("项目%1").arg(i));
    set->CreateDataSet();
    for (int row = 0; row < employees; ++row) {
        // Codes are padded to three digits (A001, A002, …). Departments alternate between two
        // names, the even rows taking the first.
        QVariantList values{row + 1, QStringLiteral("A%1").arg(row + 1, 3, 10, QChar(u'0')),
                            QStringLiteral("员工%1").arg(row + 1), row % 2 ? QStringLiteral("车间") : QStringLiteral("财务部")};
        for (int i = 1; i <= items; ++i)
            values << (i == 1 ? 3000.0 : 100.5 * i) + row;
        set->AppendRecord(values);
    }
    return set;
}

} // namespace

void TestReport::stripsOfAWageSheet_data() {
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("employees");
    QTest::addColumn<bool>("landscape");
    // `lines` is how many rows of captions, each with its row of values, one strip is folded into.
    QTest::addColumn<int>("lines");
    QTest::newRow("a few items over several pages") << 3 << 30 << false << 1;
    QTest::newRow("a wide sheet turns the paper") << 12 << 14 << true << 1;
    QTest::newRow("a very wide sheet folds each strip") << 40 << 9 << true << 4;
}

// Every employee gets a strip of its own: a row of captions above each row of his values, a cut line
// under them; a strip never starts on one page and ends on the next.
void TestReport::stripsOfAWageSheet() {
    QFETCH(int, items);
    QFETCH(int, employees);
    QFETCH(bool, landscape);
    QFETCH(int, lines);
    const auto sheet = WageSheet(items, employees);
    const QString title = QStringLiteral("2013年1月工资条");
    // The strips and the plain list are built from the same sheet, so each strip item can be
    // matched against the list's column of the same text.
    const TReportDocument doc = TReportAutoLayout::BuildStrips(*sheet, title);
    const TReportDocument list = TReportAutoLayout::Build(*sheet, title);
    using TType = TReportBand::TType;
    const TReportBand* detail = doc.FindBand(TType::Detail, QStringLiteral("d0"));
    QVERIFY(detail && doc.FindBand(TType::ReportTitle) && doc.FindBand(TType::PageFooter));
    // Strips carry their own captions, so there is no shared column header, and they have no
    // summary band.
    QVERIFY(!doc.FindBand(TType::Summary) && !doc.FindBand(TType::ColumnHeader));
    QVERIFY(detail->CutLine && detail->CutGap > 0);
    // the columns of the automatic layout: its fields, widths and type size, its paper; each line of
    // captions over its line of values
    QCOMPARE(doc.Page.Landscape, landscape);
    QCOMPARE(list.Page.Landscape, landscape);
    const QList<TReportItem>& listCaptions = list.FindBand(TType::ColumnHeader, QStringLiteral("d0"))->Items;
    const QList<TReportItem>& listValues = list.FindBand(TType::Detail, QStringLiteral("d0"))->Items;
    // Code, name and department plus the items each give one caption and one value. The hidden Id
    // gives neither, so 12 items make 30 entries.
    QCOMPARE(detail->Items.size(), 2 * (items + 3));
    QSet<double> tops;
    for (const TReportItem& item : detail->Items) {
        const bool value = item.Text.startsWith(QStringLiteral("[d0."));
        const QList<TReportItem>& column = value ? listValues : listCaptions;
        // Captions are matched in the list's column header, and values (bracketed d0 fields) in
        // its detail band.
        const auto same = std::find_if(column.begin(), column.end(), [&](const TReportItem& c) { return c.Text == item.Text; });
        QVERIFY2(same != column.end(), qPrintable(item.Text));
        QCOMPARE(item.Rect.left(), same->Rect.left());
        QCOMPARE(item.Rect.width(), same->Rect.width());
        QCOMPARE(item.FontSize, same->FontSize);
        QCOMPARE(item.Format, same->Format);
        // a value sits right under the caption of its column
        if (value) {
            const qsizetype at = listValues.indexOf(*same);
            const auto caption = std::find_if(detail->Items.begin(), detail->Items.end(),
                                              [&](const TReportItem& c) { return c.Text == listCaptions[at].Text; });
            // A value's top equals the bottom of its own column's caption, so each line of values
            // sits directly under its captions.
            QCOMPARE(item.Rect.top(), caption->Rect.bottom());
        }
        tops << item.Rect.top();
    }
    // Every folded line adds one top for captions and one for values. Four lines give eight
    // distinct tops.
    QCOMPARE(tops.size(), 2 * lines);
    // The font shrinks below 10 points exactly when the sheet is wide enough to turn the paper.
    QCOMPARE(detail->Items.last().FontSize < 10, landscape);
    // it survives the store
    TReportDocument stored;
    stored.LoadXml(doc.ToXml());
    QVERIFY(stored == doc);

    TReportRenderer renderer(stored);
    renderer.SetDataSet(QStringLiteral("d0"), sheet.get());
    renderer.SetVariable(QStringLiteral("u_Company"), QStringLiteral("中庆公司"));
    const QList<TReportPage> pages = renderer.Render();
    QVERIFY(pages.size() > 1);
    // each employee's strip: the captions and his values, line by line
    const auto strip = [&](int row) {
        QStringList texts;
        for (const TReportItem& item : detail->Items) {
            if (!item.Text.startsWith(QStringLiteral("[d0."))) {
                texts << item.Text;
                continue;
            }
            // "[d0.f3]" loses its first four characters and its closing bracket, leaving the field
            // name f3.
            const TField* field = sheet->FindField(item.Text.mid(4).chopped(1));
            const QVariant value = sheet->ValueAt(row, field->Index());
            // Float items are expected in the #,##0.00 pattern, so 3000 prints as 3,000.00. Text
            // fields print as they are.
            texts << (field->DataType() == TFieldType::Float ? TReportFormat::Format(value, QStringLiteral("#,##0.00"))
                                                             : value.toString());
        }
        return texts;
    };
    int next = 0;
    int cuts = 0;
    for (qsizetype index = 0; index < pages.size(); ++index) {
        const TReportPage& page = pages[index];
        QCOMPARE(page.Size, QSizeF(doc.Page.PageWidth(), doc.Page.PageHeight()));
        QCOMPARE(page.Size.width() > page.Size.height(), landscape);
        QStringList texts = page.Texts();
        // The page footer's text is last on every page and is removed before the strips are
        // counted.
        QCOMPARE(texts.takeLast(), QStringLiteral("第 %1 页 共 %2 页").arg(index + 1).arg(pages.size()));
        if (index == 0) {
            // The report title band (company, then title) appears only on page one.
            QCOMPARE(texts.mid(0, 2), QStringList({QStringLiteral("中庆公司"), title}));
            texts.remove(0, 2);
        }
        // whole strips, in the order of the sheet, and nothing else
        const int strips = int(texts.size() / strip(0).size());
        QVERIFY(strips > 0);
        QStringList expected;
        for (int k = 0; k < strips && next + k < employees; ++k)
            expected << strip(next + k);
        QCOMPARE(texts, expected);
        // on the paper: header row, values row, cut line, and so on down the page
        QList<double> headerTops;
        QList<double> valueTops;
        QList<double> cutTops;
        for (const TReportPrimitive& p : page.Primitives) {
            QVERIFY(p.Rect.left() >= doc.Page.LeftMargin - 1e-9);
            QVERIFY(p.Rect.right() <= doc.Page.PageWidth() - doc.Page.RightMargin + 1e-9);
            // The 工号 caption marks each strip's caption line, and a name starting with 员工 marks
            // its values line.
            if (p.Kind == TReportPrimitive::TKind::Text && p.Text == u"工号")
                headerTops << p.Rect.top();
            else if (p.Kind == TReportPrimitive::TKind::Text && p.Text.startsWith(u"员工"))
                valueTops << p.Rect.top();
            else if (p.Kind == TReportPrimitive::TKind::Line && p.PenStyle == Qt::DashLine) {
                QCOMPARE(p.Rect.left(), doc.Page.LeftMargin);
                QCOMPARE(p.Rect.right(), doc.Page.PageWidth() - doc.Page.RightMargin);
                cutTops << p.Rect.top();
            }
        }
        QCOMPARE(headerTops.size(), strips);
        QCOMPARE(valueTops.size(), strips);
        QCOMPARE(cutTops.size(), strips);
        std::sort(headerTops.begin(), headerTops.end());
        std::sort(valueTops.begin(), valueTops.end());
        std::sort(cutTops.begin(), cutTops.end());
        for (int k = 0; k < strips; ++k) {
            QVERIFY(headerTops[k] < valueTops[k]);
            QVERIFY(valueTops[k] < cutTops[k]);
            if (k + 1 < strips)
                QVERIFY(cutTops[k] < headerTops[k + 1]);
        }
        // Even the last cut on a page stays above the page footer band.
        QVERIFY(cutTops.last() < doc.Page.PageHeight() - doc.Page.BottomMargin - doc.FindBand(TType::PageFooter)->Height);
        next += strips;
        cuts += int(cutTops.size());
    }
    QCOMPARE(next, employees);
    QCOMPARE(cuts, employees);
}

void TestReport::pageFooterSumsItsPage() {
    TReportDocument doc;
    // Page one holds 22 + 21 + 20 = 63 days. Page two holds 22 + 19 = 41.
    doc.Page.Height = 60; // 40 mm body: three rows of 10 mm above a 10 mm footer
    TReportBand& detail = doc.AddBand(TReportBand::TType::Detail, 10, QStringLiteral("d0"));
    detail.Items << Text(0, 80, 10, QStringLiteral("[d0.Days]"));
    TReportBand& footer = doc.AddBand(TReportBand::TType::PageFooter, 10);
    footer.Items << Text(0, 80, 10, QStringLiteral("本页 [SUM([d0.Days])]"));
    TReportRenderer renderer(doc);
    renderer.SetDataSet(QStringLiteral("d0"), FSet.get());
    const QList<TReportPage> pages = renderer.Render();
    QCOMPARE(pages.size(), 2);
    int row = 0;
    for (const TReportPage& page : pages) {
        int sum = 0;
        const QStringList texts = page.Texts();
        for (int i = 0; i < texts.size() - 1; ++i, ++row) {
            QCOMPARE(texts[i], FSet->ValueAt(row, 5).toString());
            sum += texts[i].toInt();
        }
        // A page footer's SUM covers only the rows on its own page.
        QCOMPARE(texts.last(), QStringLiteral("本页 %1").arg(sum));
    }
}

void TestReport::canGrowStretchesTheRow() {
    TReportDocument doc;
    TReportBand& detail = doc.AddBand(TReportBand::TType::Detail, 6, QStringLiteral("d0"));
    detail.CanGrow = true;
    TReportItem note = Text(0, 20, 6, QStringLiteral("[u_Note]"));
    note.WordWrap = true;
    note.Frame = TReportItem::FrameAll;
    TReportItem name = Text(20, 30, 6, QStringLiteral("[d0.Name]"));
    name.Frame = TReportItem::FrameAll;
    detail.Items << note << name;
    TReportBand& summary = doc.AddBand(TReportBand::TType::Summary, 6);
    summary.Items << Text(0, 50, 6, QStringLiteral("完"));
    // The note is long enough to wrap in a 20 mm cell, so each record's row grows beyond its 6 mm.
    const QString longText = QStringLiteral("本月含加班费、夜班津贴、高温补贴以及上月补发的差额");
    TReportRenderer renderer(doc);
    renderer.SetDataSet(QStringLiteral("d0"), FSet.get());
    renderer.SetVariable(QStringLiteral("u_Note"), longText);
    const QList<TReportPage> pages = renderer.Render();
    QCOMPARE(pages.size(), 1);
    const QFont font = TReportRenderer::ItemFont(note);
    // The height is measured for a 19 mm width, one millimetre less than the cell, with wrapping
    // on.
    const double needed = TReportRenderer::TextHeight(longText, font, 19, true);
    QVERIFY(needed > 6); // the fixture must wrap
    QList<QRectF> frames;
    QStringList noteLines;
    double summaryTop = 0;
    for (const TReportPrimitive& p : pages[0].Primitives) {
        if (p.Kind == TReportPrimitive::TKind::Rectangle)
            frames << p.Rect;
        if (p.Kind == TReportPrimitive::TKind::Text && p.Text == u"完")
            summaryTop = p.Rect.top();
        // The first row starts at the 10 mm top margin. Texts above 10 + needed and left of 15 mm
        // are the note's wrapped lines.
        if (p.Kind == TReportPrimitive::TKind::Text && p.Rect.top() < 10 + needed && p.Rect.left() < 15)
            noteLines << p.Text;
    }
    QVERIFY(noteLines.size() >= 2);
    QCOMPARE(noteLines.join(QString()), longText);
    // Both cells of each of the five records are framed, so there are two rectangles a record.
    QCOMPARE(frames.size(), 2 * FSet->RecordCount());
    // both cells of the first row reach the grown bottom, and the next row starts there
    QVERIFY(qAbs(frames[0].height() - needed) < 1e-6);
    QCOMPARE(frames[1].bottom(), frames[0].bottom());
    QCOMPARE(frames[2].top(), frames[0].bottom());
    // The five rows each grew to `needed`, so the summary starts at 10 + 5 × needed.
    QVERIFY(qAbs(summaryTop - (10 + FSet->RecordCount() * needed)) < 1e-6);
}

void TestReport::itemsBecomePrimitives() {
    TReportDocument doc;
    // With these margins every band-relative position shifts by 15 mm across and 20 mm down.
    doc.Page.LeftMargin = 15;
    doc.Page.TopMargin = 20;
    TReportBand& title = doc.AddBand(TReportBand::TType::ReportTitle, 12);
    TReportItem text = Text(5, 40, 10, QStringLiteral("[u_Company]"));
    text.Frame = TReportItem::FrameLeft | TReportItem::FrameBottom;
    text.Fill = QColor(Qt::yellow);
    text.FrameWidth = 0.3;
    TReportItem line;
    line.Kind = TReportItem::TKind::Line;
    line.Rect = QRectF(0, 11, 100, 0);
    TReportItem box;
    box.Kind = TReportItem::TKind::Rectangle;
    box.Rect = QRectF(50, 1, 20, 5);
    TReportItem picture;
    picture.Kind = TReportItem::TKind::Picture;
    picture.Rect = QRectF(80, 0, 10, 10);
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QBuffer buffer(&picture.Picture);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    title.Items << text << line << box << picture;
    TReportRenderer renderer(doc);
    renderer.SetVariable(QStringLiteral("u_Company"), QStringLiteral("中庆公司"));
    const QList<TReportPage> pages = renderer.Render();
    QCOMPARE(pages.size(), 1);
    using TKind = TReportPrimitive::TKind;
    QList<TKind> kinds;
    for (const TReportPrimitive& p : pages[0].Primitives)
        kinds << p.Kind;
    // the fill under the text, the text, its two frame sides, then the other items in their order
    QCOMPARE(kinds, QList<TKind>({TKind::Rectangle, TKind::Text, TKind::Line, TKind::Line, TKind::Line,
                                  TKind::Rectangle, TKind::Picture}));
    const QList<TReportPrimitive>& p = pages[0].Primitives;
    // The text at (5,0) in the band becomes (20,20) on the page. The fill is a rectangle with no
    // pen.
    QCOMPARE(p[0].Rect, QRectF(20, 20, 40, 10));
    QCOMPARE(p[0].Fill, QColor(Qt::yellow));
    QCOMPARE(p[0].PenWidth, 0.0);
    QCOMPARE(p[1].Text, QStringLiteral("中庆公司"));
    // An item with no font size set prints at 10 points.
    QCOMPARE(p[1].Font.pointSizeF(), 10.0);
    QCOMPARE(p[2].Rect, QRectF(QPointF(20, 20), QPointF(20, 30))); // left side
    QCOMPARE(p[3].Rect, QRectF(QPointF(20, 30), QPointF(60, 30))); // bottom side
    QCOMPARE(p[3].PenWidth, 0.3);
    // The line item at band y 11 lands at page y 31 and spans 100 mm from the left margin.
    QCOMPARE(p[4].Rect, QRectF(QPointF(15, 31), QPointF(115, 31)));
    // The box moves by the same offsets: (50,1) becomes (65,21).
    QCOMPARE(p[5].Rect, QRectF(65, 21, 20, 5));
    QCOMPARE(p[6].Rect, QRectF(95, 20, 10, 10));
    // The picture keeps its own 8×4 pixels and is not resampled to its 10×10 mm box.
    QCOMPARE(p[6].Image.size(), QSize(8, 4));
}

// Three resolutions check that the scale is derived from the dpi rather than fixed.
void TestReport::painterMapsMillimetres_data() {
    QTest::addColumn<int>("dpi");
    QTest::newRow("screen") << 96;
    QTest::newRow("preview zoomed out") << 50;
    QTest::newRow("printer") << 300;
}

void TestReport::painterMapsMillimetres() {
    QFETCH(int, dpi);
    TReportPage page;
    page.Size = QSizeF(60, 40);
    TReportPrimitive box;
    box.Kind = TReportPrimitive::TKind::Rectangle;
    box.Rect = QRectF(10, 10, 20, 10);
    box.Fill = Qt::black;
    page.Primitives << box;
    // a picture twice as wide as high in a square: kept in ratio it fills the middle half, stretched
    // it fills the square
    QImage red(20, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    for (bool keep : {true, false}) {
        TReportPrimitive picture;
        picture.Kind = TReportPrimitive::TKind::Picture;
        // Each picture gets its own 16 mm square: the kept-ratio one from 2 mm down, the stretched
        // one from 22 mm.
        picture.Rect = QRectF(35, keep ? 2 : 22, 16, 16);
        picture.Image = red;
        picture.KeepRatio = keep;
        page.Primitives << picture;
    }
    const QImage image = TReportExporter::PageImage(page, dpi);
    // At 96 dpi that is 3.78 px/mm, so the 60×40 mm page becomes 227×151 pixels after rounding.
    const double perMm = dpi / 25.4;
    QCOMPARE(image.size(), QSize(qRound(60 * perMm), qRound(40 * perMm)));
    auto gray = [&](double xMm, double yMm) {
        return qGray(image.pixel(int(xMm * perMm), int(yMm * perMm)));
    };
    // The box covers 10 to 30 mm across and 10 to 20 mm down. Points inside are black, and points
    // 2 mm outside each edge are white.
    QCOMPARE(gray(20, 15), 0);
    QCOMPARE(gray(11, 11), 0);
    QCOMPARE(gray(29, 19), 0);
    QCOMPARE(gray(8, 15), 255);
    QCOMPARE(gray(32, 15), 255);
    QCOMPARE(gray(20, 22), 255);
    QCOMPARE(gray(20, 8), 255);
    auto isRed = [&](double xMm, double yMm) {
        return image.pixel(int(xMm * perMm), int(yMm * perMm)) == QColor(Qt::red).rgb();
    };
    // The 20×10 image kept in ratio in a 16 mm square is 16×8 mm, centred at 6 to 14 mm down. So
    // 10 mm is red and 4 mm is not.
    QVERIFY(isRed(43, 10));
    QVERIFY(!isRed(43, 4)); // above the kept-in-ratio picture
    QVERIFY(isRed(43, 24)); // the stretched one reaches its top
    // Stretched, the image fills its square from 22 to 38 mm, reaching near its lower left corner.
    QVERIFY(isRed(36, 37));

    // The same page through a painter with an offset, as a preview draws it inside its margin.
    QImage framed(image.width() + 20, image.height() + 20, QImage::Format_RGB32);
    framed.fill(Qt::white);
    QPainter painter(&framed);
    // Paint takes pixels per millimetre and an offset in pixels, so a preview can draw the page
    // inside a frame.
    TReportPainter::Paint(painter, page, perMm, QPointF(20, 20));
    painter.end();
    QCOMPARE(qGray(framed.pixel(20 + int(20 * perMm), 20 + int(15 * perMm))), 0);
    // Without the 20 px offset added, this point lands above the box and must stay white.
    QCOMPARE(qGray(framed.pixel(int(20 * perMm), int(15 * perMm) - int(6 * perMm))), 255);
}

void TestReport::oversizedBandsStillEnd_data() {
    QTest::addColumn<double>("headerHeight");
    QTest::addColumn<double>("detailHeight");
    // A header or a record taller than the printable height is the only band on each page, so the
    // render ends after one page per record.
    QTest::newRow("record taller than the page") << 10.0 << 400.0;
    QTest::newRow("header taller than the page") << 400.0 << 10.0;
}

// Bands that cannot fit anywhere print one to a page instead of breaking pages without end.
void TestReport::oversizedBandsStillEnd() {
    QFETCH(double, headerHeight);
    QFETCH(double, detailHeight);
    TReportDocument doc;
    TReportBand& header = doc.AddBand(TReportBand::TType::PageHeader, headerHeight);
    header.Items << Text(0, 50, 5, QStringLiteral("页眉"));
    TReportBand& detail = doc.AddBand(TReportBand::TType::Detail, detailHeight, QStringLiteral("d0"));
    detail.Items << Text(0, 50, 5, QStringLiteral("[d0.Name]"));
    TReportRenderer renderer(doc);
    renderer.SetDataSet(QStringLiteral("d0"), FSet.get());
    const QList<TReportPage> pages = renderer.Render();
    QCOMPARE(pages.size(), FSet->RecordCount());
    for (qsizetype i = 0; i < pages.size(); ++i)
        QCOMPARE(pages[i].Texts(),
                 QStringList({QStringLiteral("页眉"), FSet->ValueAt(int(i), 2).toString()}));
}

void TestReport::renderingLeavesTheCursor() {
    // The renderer must restore the cursor it moves over the records.
    FSet->SetRecNo(3);
    const TReportDocument doc = TReportAutoLayout::Build(*FSet, QStringLiteral("工资表"));
    TReportRenderer renderer(doc);
    renderer.SetDataSet(QStringLiteral("d0"), FSet.get());
    QVERIFY(!renderer.Render().isEmpty());
    QCOMPARE(FSet->RecNo(), 3);
}

void TestReport::missingDataSetPrintsNoDetails() {
    TReportDocument doc = SmallPage(100);
    TReportBand& summary = doc.AddBand(TReportBand::TType::Summary, 10);
    summary.Items << Text(0, 80, 10, QStringLiteral("[SUM([d0.Amount])]"));
    TReportRenderer renderer(doc);
    // No data set is registered. The band tied to d0 prints nothing, and the summary's aggregate
    // stays literal text.
    const QList<TReportPage> pages = renderer.Render();
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages[0].Texts(), QStringList({QStringLiteral("工资表"), QStringLiteral("[SUM([d0.Amount])]"),
                                            QStringLiteral("第 1 页 共 1 页")}));
}

void TestReport::xmlRoundTrip() {
    // The title holds XML special characters, which must be escaped on write and restored on read.
    TReportDocument doc = TReportAutoLayout::Build(*FSet, QStringLiteral("二〇一三年一月工资表 <&\">"));
    doc.Page.Landscape = true;
    doc.Page.LeftMargin = 12.5;
    doc.Page.BottomMargin = 7.25;
    TReportBand& group = doc.AddBand(TReportBand::TType::GroupHeader, 9.5, QStringLiteral("d1"));
    group.Name = QStringLiteral("部门头");
    group.GroupKey = QStringLiteral("[d1.Dept]");
    group.KeepTogether = true;
    group.StartNewPage = true;
    TReportItem text =
        Text(1.25, 33.3, 4, QStringLiteral("多行\n文字 [d1.Dept]"), QStringLiteral("#,##0.00"));
    text.Name = QStringLiteral("t1");
    text.FontFamily = QStringLiteral("KaiTi");
    text.FontSize = 10.5;
    text.Bold = text.Italic = text.Underline = text.WordWrap = true;
    text.Alignment = Qt::AlignRight | Qt::AlignBottom;
    text.Frame = TReportItem::FrameLeft | TReportItem::FrameBottom;
    text.Color = QColor(10, 20, 30);
    text.Fill = QColor(200, 210, 220, 128);
    group.Items << text;
    TReportItem line;
    line.Kind = TReportItem::TKind::Line;
    line.Rect = QRectF(0, 9, 100, 0);
    line.FrameWidth = 0.5;
    TReportItem rect;
    rect.Kind = TReportItem::TKind::Rectangle;
    rect.Rect = QRectF(0.1, 0.2, 0.3, 0.4);
    TReportItem picture;
    picture.Kind = TReportItem::TKind::Picture;
    picture.Rect = QRectF(50, 0, 20, 9);
    picture.KeepRatio = false;
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QBuffer buffer(&picture.Picture);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    group.Items << line << rect << picture;
    const QString key = group.GroupKey;
    TReportBand& footer = doc.AddBand(TReportBand::TType::GroupFooter, 5, QStringLiteral("d1"));
    footer.GroupKey = key;
    footer.CanGrow = true;
    TReportBand& strip = doc.AddBand(TReportBand::TType::Detail, 7, QStringLiteral("d1"));
    strip.RepeatColumnHeader = strip.CutLine = strip.PrintOnEveryPage = true;
    strip.CutGap = 3.5;
    strip.Master = QStringLiteral("d0");
    strip.MasterKey = QStringLiteral("Id");
    strip.DetailKey = QStringLiteral("PersonId");
    // A band of zero height must survive the round trip too.
    doc.AddBand(TReportBand::TType::PageHeader, 0);

    const QByteArray xml = doc.ToXml();
    // A band under a master needs this version; older programs print it after its master.
    QCOMPARE(TReportXml::RequiredVersion(doc), 3);
    TReportDocument loaded;
    loaded.LoadXml(xml);
    QVERIFY(loaded.Warnings().isEmpty());
    QCOMPARE(loaded.Bands.size(), doc.Bands.size());
    // Comparing band by band first gives the index of the first band that differs.
    for (qsizetype i = 0; i < doc.Bands.size(); ++i)
        QVERIFY2(loaded.Bands[i] == doc.Bands[i], qPrintable(QString::number(i)));
    QVERIFY(loaded.Page == doc.Page);
    QCOMPARE(loaded.Title, doc.Title);
    QVERIFY(loaded == doc);
    // Writing the loaded document again gives the same bytes, so the output depends only on the
    // document.
    QCOMPARE(loaded.ToXml(), xml);
}

void TestReport::newerElementsAreSkipped() {
    const TReportDocument doc = SmallPage(100);
    QByteArray xml = doc.ToXml();
    // A version above the current one marks the file as coming from a newer program, whose unknown
    // parts are skipped with a warning.
    xml.replace("version=\"1\"", QStringLiteral("version=\"%1\"").arg(TReportXml::Version + 1).toLatin1());
    xml.replace("<bands>", "<watermark><text>机密</text></watermark><bands>");
    xml.replace("<options ", "<script>x</script><options ");
    xml.replace("<rect ", "<shadow depth=\"2\"/><rect ");
    xml.replace("</bands>", "<band type=\"sidebar\" height=\"5\"><items/></band></bands>");
    TReportDocument loaded;
    // Warnings are logged with a "report: " prefix. This expects one of them.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^report: ")));
    loaded.LoadXml(xml);
    // Once the unknown elements and the unknown band type are dropped, the rest loads exactly as
    // written.
    QVERIFY(loaded == doc);
    QVERIFY(loaded.Warnings().size() >= 5);
    QVERIFY(loaded.Warnings().join(u'\n').contains(QStringLiteral("band")));
    QVERIFY(loaded.Warnings().join(u'\n').contains(QStringLiteral("watermark")));
}

void TestReport::corruptDocument_data() {
    QTest::addColumn<QByteArray>("xml");
    // Every bad row except the first few is the good XML of SmallPage with one attribute or
    // element spoiled.
    const QByteArray good = SmallPage(100).ToXml();
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not xml") << QByteArray("this is not a report");
    QTest::newRow("cut short") << good.left(good.size() / 2);
    // A well-formed file with a different root element is rejected just like non-XML.
    QTest::newRow("another root") << QByteArray("<?xml version=\"1.0\"?><report version=\"1\"/>");
    QTest::newRow("no version") << QByteArray("<zqreport><bands/></zqreport>");
    QTest::newRow("bad number") << QByteArray(good).replace("height=\"10\"", "height=\"ten\"");
    QTest::newRow("negative height") << QByteArray(good).replace("height=\"10\"", "height=\"-3\"");
    QTest::newRow("unknown band type") << QByteArray(good).replace("type=\"detail\"", "type=\"sidebar\"");
    QTest::newRow("bad boolean") << QByteArray(good).replace("canGrow=\"false\"", "canGrow=\"maybe\"");
    QTest::newRow("bad alignment") << QByteArray(good).replace("<align>left center", "<align>middle");
    QTest::newRow("bad frame") << QByteArray(good).replace("<frame></frame>", "<frame>x</frame>");
    QTest::newRow("bad colour") << QByteArray(good).replace("color=\"#ff000000\"", "color=\"greenish\"");
    // A left margin of 200 mm does not fit 150 mm paper, so the document is refused rather than
    // clamped.
    QTest::newRow("margins larger than the paper")
        << QByteArray(good).replace("left=\"10\" top=\"10\"", "left=\"200\" top=\"10\"");
    // A second root element after a complete document counts as corrupt.
    QTest::newRow("trailing junk") << good + "<zqreport version=\"1\"/>";
}

void TestReport::corruptDocument() {
    QFETCH(QByteArray, xml);
    // The document starts non-empty, so the checks after the failure show that LoadXml cleared it.
    TReportDocument doc = SmallPage(100);
    QVERIFY(!doc.IsEmpty());
    try {
        doc.LoadXml(xml);
        QFAIL("a corrupt document was accepted");
    } catch (const EAppError& error) {
        // Every kind of corruption raises EAppError with the same message prefix.
        QVERIFY2(error.Message().startsWith(QStringLiteral("报表格式文件已损坏")), error.what());
    }
    // After a failed load the document equals a default one. It renders a single blank page
    // instead of half of the bad file.
    QVERIFY(doc.IsEmpty());
    QVERIFY(doc == TReportDocument());
    TReportRenderer renderer(doc);
    const QList<TReportPage> pages = renderer.Render();
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages[0].Primitives.isEmpty());
}

void TestReport::autoLayout() {
    const TReportDocument doc = TReportAutoLayout::Build(*FSet, QStringLiteral("工资表"));
    QCOMPARE(doc.Title, QStringLiteral("工资表"));
    const TReportBand* header = doc.FindBand(TReportBand::TType::ColumnHeader, QStringLiteral("d0"));
    const TReportBand* detail = doc.FindBand(TReportBand::TType::Detail, QStringLiteral("d0"));
    const TReportBand* summary = doc.FindBand(TReportBand::TType::Summary);
    QVERIFY(header && detail && summary && doc.FindBand(TReportBand::TType::ReportTitle) &&
            doc.FindBand(TReportBand::TType::PageFooter));
    // Id is not visible, so five of the six fields get a column each: one caption, one value, and
    // a summary cell that sums only the numeric fields.
    const QList<TField*> visible = FSet->VisibleFields();
    QCOMPARE(header->Items.size(), visible.size());
    for (qsizetype i = 0; i < visible.size(); ++i) {
        QCOMPARE(header->Items[i].Text, visible[i]->DisplayLabel());
        QCOMPARE(detail->Items[i].Text, QStringLiteral("[d0.%1]").arg(visible[i]->FieldName()));
        QCOMPARE(header->Items[i].Rect.left(), detail->Items[i].Rect.left());
        QCOMPARE(summary->Items[i].Text.startsWith(QStringLiteral("[SUM(")), visible[i]->IsNumeric());
    }
    // The page footer mentions Pages, so the renderer has to know the page count before printing.
    QVERIFY(doc.Mentions(QStringLiteral("Pages")));

    TReportRenderer renderer(doc);
    renderer.SetDataSet(QStringLiteral("d0"), FSet.get());
    renderer.SetVariable(QStringLiteral("u_Company"), QStringLiteral("中庆公司"));
    const QList<TReportPage> pages = renderer.Render();
    QCOMPARE(pages.size(), 1);
    const QStringList texts = pages[0].Texts();
    QCOMPARE(texts.mid(0, 2), QStringList({QStringLiteral("中庆公司"), QStringLiteral("工资表")}));
    // No text "1" on the page shows that the hidden Id column is not printed.
    QVERIFY(!texts.contains(QStringLiteral("1"))); // the hidden Id
    QVERIFY(texts.contains(QStringLiteral("1,237.48")));
    // The summary sums the integer days: 22 + 21 + 20 + 22 + 19 = 104.
    QVERIFY(texts.contains(QStringLiteral("104"))); // days: 22+21+20+22+19
    QCOMPARE(texts.last(), QStringLiteral("第 1 页 共 1 页"));
    // every primitive stays on the printable part of the paper
    for (const TReportPrimitive& p : pages[0].Primitives) {
        QVERIFY(p.Rect.left() >= doc.Page.LeftMargin - 1e-9);
        QVERIFY(p.Rect.right() <= doc.Page.PageWidth() - doc.Page.RightMargin + 1e-9);
    }
}

void TestReport::autoLayoutTurnsWideListsSideways() {
    TDataSet wide;
    for (int i = 1; i <= 30; ++i)
        wide.AddField(QStringLiteral("F%1").arg(i), TFieldType::Float, QStringLiteral("应发项目%1").arg(i));
    wide.CreateDataSet();
    const TReportDocument doc = TReportAutoLayout::Build(wide, QStringLiteral("工资表"));
    QVERIFY(doc.Page.Landscape);
    const TReportBand* detail = doc.FindBand(TReportBand::TType::Detail);
    QCOMPARE(detail->Items.size(), 30);
    // Even the last column ends within the printable width, with its font below 10 points.
    QVERIFY(detail->Items.last().Rect.right() <= doc.Page.PrintableWidth() + 1e-9);
    QVERIFY(detail->Items.last().FontSize < 10);

    TDataSet narrow;
    narrow.AddField(QStringLiteral("Name"), TFieldType::Text, QStringLiteral("姓名"), true, 10);
    narrow.CreateDataSet();
    // A single narrow text field stays portrait.
    QVERIFY(!TReportAutoLayout::Build(narrow, QStringLiteral("名单")).Page.Landscape);
}

namespace {

// Account sets and their items as the account window prints them: the table name of each account is
// an internal name, the items name their account by AcountId.
struct TAccounts {
    // Both sets are created with the struct, so Accounts can add fields to them at once.
    std::unique_ptr<TDataSet> Accounts = std::make_unique<TDataSet>();
    std::unique_ptr<TDataSet> Items = std::make_unique<TDataSet>();
};

TAccounts Accounts(bool linked) {
    TAccounts a;
    a.Accounts->AddField(QStringLiteral("Id"), TFieldType::Integer, {}, false);
    a.Accounts->AddField(QStringLiteral("AcountName"), TFieldType::Text, QStringLiteral("账套名称"), true, 50);
    a.Accounts->AddField(QStringLiteral("Acountable"), TFieldType::Text, QStringLiteral("账套表名"), true, 50);
    a.Accounts->CreateDataSet();
    a.Accounts->AppendRecord({1, QStringLiteral("管理人员"), QStringLiteral("gz_accoutable1")});
    a.Accounts->AppendRecord({2, QStringLiteral("生产人员"), QStringLiteral("gz_accoutable2")});
    a.Items->AddField(QStringLiteral("Id"), TFieldType::Integer, {}, false);
    // Only when `linked` is the owner column named AcountId, which the automatic layout recognises
    // as a link to the accounts.
    a.Items->AddField(linked ? QStringLiteral("AcountId") : QStringLiteral("Owner"), TFieldType::Integer, {}, false);
    a.Items->AddField(QStringLiteral("FieldLabel"), TFieldType::Text, QStringLiteral("项目名称"), true, 50);
    a.Items->AddField(QStringLiteral("FieldIndex"), TFieldType::Integer, QStringLiteral("计算顺序"));
    a.Items->CreateDataSet();
    // Item 1 belongs to account 2 and items 2 and 3 to account 1. This is why the linked order
    // below differs from the record order.
    a.Items->AppendRecord({1, 2, QStringLiteral("计件工资"), 1});
    a.Items->AppendRecord({2, 1, QStringLiteral("基本工资"), 1});
    a.Items->AppendRecord({3, 1, QStringLiteral("岗位工资"), 2});
    return a;
}

} // namespace

void TestReport::autoLayoutOfTwoSets_data() {
    QTest::addColumn<bool>("linked");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("items under their account")
        << true
        << QStringList{"账套名称", "管理人员", "项目名称", "计算顺序", "基本工资", "1", "岗位工资", "2",
                       "生产人员", "项目名称", "计算顺序", "计件工资", "1"};
    QTest::newRow("without a link, after the accounts")
        << false
        << QStringList{"账套名称", "管理人员", "生产人员", "项目名称", "计算顺序", "计件工资", "1", "基本工资", "1",
                       "岗位工资", "2"};
}

// The print command of the account window hands over the accounts and the items; both are printed,
// and nothing is summed when there is nothing to sum.
void TestReport::autoLayoutOfTwoSets() {
    QFETCH(bool, linked);
    QFETCH(QStringList, expected);
    const TAccounts a = Accounts(linked);
    const TReportDocument doc = TReportAutoLayout::Build(
        {{QStringLiteral("d0"), a.Accounts.get()}, {QStringLiteral("d1"), a.Items.get()}}, QStringLiteral("工资账套"));
    const TReportBand* items = doc.FindBand(TReportBand::TType::Detail, QStringLiteral("d1"));
    QVERIFY(items && doc.FindBand(TReportBand::TType::ColumnHeader, QStringLiteral("d1")));
    // Linking names d0 as master, with AcountId on the item side as the key.
    QCOMPARE(items->Master, linked ? QStringLiteral("d0") : QString());
    QCOMPARE(items->DetailKey, linked ? QStringLiteral("AcountId") : QString());
    // No summary band: neither set has a numeric column worth summing, as the account set's only
    // printed field is text.
    QVERIFY(!doc.FindBand(TReportBand::TType::Summary));
    TReportRenderer renderer(doc);
    renderer.SetDataSet(QStringLiteral("d0"), a.Accounts.get());
    renderer.SetDataSet(QStringLiteral("d1"), a.Items.get());
    renderer.SetVariable(QStringLiteral("u_Company"), QStringLiteral("瑞禾软件公司"));
    const QList<TReportPage> pages = renderer.Render();
    QCOMPARE(pages.size(), 1);
    const QStringList texts = pages[0].Texts();
    // The company and the title come first and the page footer last. Only the texts between them
    // are compared.
    QCOMPARE(texts.mid(2, texts.size() - 3), expected); // between the title and the page number
    for (const TReportPrimitive& p : pages[0].Primitives)
        QVERIFY(p.Rect.right() <= doc.Page.PageWidth() - doc.Page.RightMargin + 1e-9);
}

void TestReport::linkBetweenSets_data() {
    QTest::addColumn<QStringList>("master");
    QTest::addColumn<QStringList>("detail");
    QTest::addColumn<QString>("masterKey");
    QTest::addColumn<QString>("detailKey");
    // A key field both sets have is matched regardless of case.
    QTest::newRow("a key both have") << QStringList{"Id", "DeptId", "Name"} << QStringList{"Id", "deptid", "Pay"}
                                     << "DeptId"
                                     << "deptid";
    // The detail's only key field, AcountId, has a stem the master also has in AcountName, so it
    // links to the master's Id.
    QTest::newRow("the one key naming the master") << QStringList{"Id", "AcountName"}
                                                   << QStringList{"Id", "AcountId", "FieldLabel"} << "Id"
                                                   << "AcountId";
    // Of two key fields, the one whose stem the master has (AcountId, via AcountName) wins.
    QTest::newRow("the key whose stem the master has") << QStringList{"Id", "AcountName"}
                                                       << QStringList{"Id", "DeptId", "AcountId"} << "Id"
                                                       << "AcountId";
    // Neither DeptId nor PostId has a stem the master shares, so there is no link.
    QTest::newRow("two keys, neither the master's") << QStringList{"Id", "Name"}
                                                    << QStringList{"DeptId", "PostId"} << ""
                                                    << "";
    QTest::newRow("no key") << QStringList{"Id", "Name"} << QStringList{"Item"} << ""
                            << "";
    // Without an Id in the master there is nothing to link to, even though the detail's key stem
    // fits.
    QTest::newRow("a master without Id") << QStringList{"Name"} << QStringList{"AcountId"} << ""
                                         << "";
}

void TestReport::linkBetweenSets() {
    QFETCH(QStringList, master);
    QFETCH(QStringList, detail);
    QFETCH(QString, masterKey);
    QFETCH(QString, detailKey);
    TDataSet masterSet;
    TDataSet detailSet;
    for (const QString& name : master)
        masterSet.AddField(name, name.endsWith(QStringLiteral("Id")) ? TFieldType::Integer : TFieldType::Text);
    for (const QString& name : detail)
        detailSet.AddField(name, name.endsWith(QStringLiteral("id"), Qt::CaseInsensitive) ? TFieldType::Integer
                                                                                           : TFieldType::Text);
    const QPair<QString, QString> link = TReportAutoLayout::Link(masterSet, detailSet);
    QCOMPARE(link.first, masterKey);
    QCOMPARE(link.second, detailKey);
}

void TestReport::autoLayoutLeavesOutWhatMeansNothing() {
    const TAccounts a = Accounts(true);
    const QList<TField*> printed = TReportAutoLayout::PrintedFields(*a.Accounts);
    // Every account's Acountable value looks like an internal table name, so that column is left
    // out.
    QCOMPARE(printed.size(), 1); // the table name of each account is an internal name
    QCOMPARE(printed.first()->FieldName(), QStringLiteral("AcountName"));
    // A name a person might give is kept, also when some look like internal names.
    a.Accounts->AppendRecord({3, QStringLiteral("临时"), QStringLiteral("临时表")});
    // One value that a person might have typed is enough to keep the column.
    QCOMPARE(TReportAutoLayout::PrintedFields(*a.Accounts).size(), 2);

    // List sets give every field 75 characters; the column stays as wide as its type needs.
    TDataSet list;
    TField* code = list.AddField(QStringLiteral("Code"), TFieldType::Text, QStringLiteral("编号"), true, 10);
    code->SetDisplayWidth(75);
    // A display width of 75 does not widen the column past 20 mm for this 10-character text field.
    QCOMPARE(TReportAutoLayout::ColumnWidth(*code), 20.0);
    code->SetDisplayWidth(4);
    // A display width of 4 narrows the column to 9.6 mm, still wide enough for its two-character
    // caption.
    QCOMPARE(TReportAutoLayout::ColumnWidth(*code), 9.6); // narrower, yet wide enough for 编号
}

void TestReport::amountsTooWideForTheirColumnPrintSmallerNotCut() {
    // A designed cell too narrow for its amount: the amount is set smaller and complete.
    {
        TReportDocument doc;
        TReportBand band;
        band.Type = TReportBand::TType::ReportTitle;
        band.Height = 10;
        TReportItem cell;
        cell.Rect = QRectF(0, 0, 10, 6);
        // A literal amount in a 10 mm cell. It is shrunk below 10 points to fit but never below 3,
        // and it is printed whole.
        cell.Text = QStringLiteral("1,234,567.89");
        band.Items.append(cell);
        doc.Bands.append(band);
        const QList<TReportPage> pages = TReportRenderer(doc).Render();
        QCOMPARE(pages.size(), 1);
        const TReportPrimitive& text = pages.first().Primitives.first();
        QCOMPARE(text.Text, QStringLiteral("1,234,567.89"));
        QVERIFY(text.Font.pointSizeF() < 10 && text.Font.pointSizeF() >= 3);
    }

    // 40 amount columns squeezed onto the paper sideways, one of them empty on every row.
    TDataSet sheet;
    for (int i = 1; i <= 40; ++i)
        sheet.AddField(QStringLiteral("F%1").arg(i), TFieldType::Float, QStringLiteral("项目%1").arg(i));
    // A column with no value on any row is left out of the printed fields, and its caption must
    // appear nowhere.
    sheet.AddField(QStringLiteral("Empty"), TFieldType::Float, QStringLiteral("未用项目"));
    sheet.CreateDataSet();
    QVariantList row;
    for (int i = 1; i <= 40; ++i)
        row << 12345678.91 * i;
    row << QVariant();
    sheet.AppendRecord(row);

    const TReportDocument doc = TReportAutoLayout::Build(sheet, QStringLiteral("工资表"));
    QCOMPARE(TReportAutoLayout::PrintedFields(sheet).size(), 40);
    TReportRenderer renderer(doc);
    renderer.SetDataSet(QStringLiteral("d0"), &sheet);
    const QList<TReportPage> pages = renderer.Render();
    QImage device(1, 1, QImage::Format_ARGB32);
    // The dots per metre are set so that measuring on this 1×1 image gives the same widths as the
    // renderer's MeasureDpi.
    device.setDotsPerMeterX(qRound(TReportRenderer::MeasureDpi / 0.0254));
    device.setDotsPerMeterY(qRound(TReportRenderer::MeasureDpi / 0.0254));
    int amounts = 0;
    for (const TReportPage& page : pages)
        for (const TReportPrimitive& p : page.Primitives) {
            QVERIFY(!p.Text.contains(QStringLiteral("未用项目")));
            // Only text primitives carrying a value are amounts. Captions and the title are
            // skipped.
            if (p.Kind != TReportPrimitive::TKind::Text || !p.Value.isValid())
                continue;
            ++amounts;
            // Width in millimetres is the pixel advance × 25.4 / MeasureDpi. It must not exceed
            // the cell.
            const double needed = QFontMetricsF(p.Font, &device).horizontalAdvance(p.Text) * 25.4 / TReportRenderer::MeasureDpi;
            QVERIFY2(needed <= p.Rect.width() + 1e-6,
                     qPrintable(QStringLiteral("%1 needs %2 mm in %3 mm").arg(p.Text).arg(needed).arg(p.Rect.width())));
            // Folded over several lines the amounts keep a readable size.
            QVERIFY2(p.Font.pointSizeF() >= 6, qPrintable(QString::number(p.Font.pointSizeF())));
        }
    // At least the forty amounts of the single row. The summary sums add more.
    QVERIFY(amounts >= 40); // the row and the sums
    // The detail band is more than twice as tall as one cell, so the columns were folded over
    // several lines rather than shrunk below 6 points.
    QVERIFY(doc.FindBand(TReportBand::TType::Detail)->Height > 2 * doc.FindBand(TReportBand::TType::Detail)->Items.first().Rect.height());
}

void TestReport::pdfTextReadsBack() {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    QVERIFY2(!pdftotext.isEmpty(), "pdftotext (poppler-utils) is not installed");
    // The layout keeps its items' family (SimSun); the text must come out in the print face, whose
    // glyphs read back as one character each (the Noto CJK faces read 页 back as the radical ⻚).
    TReportDocument doc = TReportAutoLayout::Build(*FSet, QStringLiteral("二〇一三年一月工资表"));
    TReportRenderer renderer(doc);
    renderer.SetDataSet(QStringLiteral("d0"), FSet.get());
    renderer.SetVariable(QStringLiteral("u_Company"), QStringLiteral("瑞禾软件公司"));
    const QList<TReportPage> pages = renderer.Render();
    QCOMPARE(pages.size(), 1);
    int texts = 0;
    for (const TReportPrimitive& p : pages.first().Primitives)
        if (p.Kind == TReportPrimitive::TKind::Text) {
            ++texts;
            // Every text primitive must resolve to the print face, whatever family the layout's
            // items name.
            QCOMPARE(QFontInfo(p.Font).family(), TReportFonts::PrintFace);
        }
    QVERIFY(texts > 0);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("工资表.pdf"));
    TReportExporter::ToPdf(pages, file, doc.Title);
    // A path in a directory that does not exist must raise EAppError rather than fail silently.
    QVERIFY_THROWS_EXCEPTION(
        EAppError, TReportExporter::ToPdf(pages, QStringLiteral("/nonexistent/dir/x.pdf"), doc.Title));
    QProcess process;
    // "-layout" keeps the columns, and "-" sends the text to standard output.
    process.start(pdftotext, {QStringLiteral("-layout"), file, QStringLiteral("-")});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    // All whitespace is removed, so the expected texts are compared with their spaces stripped as
    // well.
    const QString text =
        QString::fromUtf8(process.readAllStandardOutput()).remove(QRegularExpression(QStringLiteral("\\s")));
    // CJK radicals (U+2E80 to U+2FDF) never occur in the report; one in the text layer is a shared glyph
    const QRegularExpressionMatch radical =
        QRegularExpression(QStringLiteral("[\\x{2E80}-\\x{2FDF}]")).match(text);
    QVERIFY2(!radical.hasMatch(), qPrintable(radical.captured() + QStringLiteral(" read back in:\n") + text));
    for (const QString& expected :
         {QStringLiteral("瑞禾软件公司"), QStringLiteral("二〇一三年一月工资表"), QStringLiteral("实发工资"),
          QStringLiteral("人事部"), QStringLiteral("张三"), QStringLiteral("钱七"),
          QStringLiteral("1,234.50"), QStringLiteral("2.68"), QStringLiteral("1990-12-31"),
          QStringLiteral("合计"), QStringLiteral("1,237.48"), QStringLiteral("第 1 页 共 1 页")})
        QVERIFY2(text.contains(QString(expected).remove(u' ')),
                 qPrintable(expected + QStringLiteral(" missing from:\n") + text));
}

void TestReport::imagesOnePerPage() {
    TDataSet set;
    set.AddField(QStringLiteral("Name"), TFieldType::Text);
    set.AddField(QStringLiteral("Amount"), TFieldType::Float);
    set.CreateDataSet();
    for (int i = 1; i <= 12; ++i)
        set.AppendRecord({QStringLiteral("员工%1").arg(i), i * 1.5});
    TReportRenderer renderer(SmallPage(100));
    renderer.SetDataSet(QStringLiteral("d0"), &set);
    const QList<TReportPage> pages = renderer.Render();
    QTemporaryDir dir;
    for (const QString& suffix : {QStringLiteral("png"), QStringLiteral("jpg")}) {
        const QStringList files =
            TReportExporter::ToImages(pages, dir.filePath(QStringLiteral("页.") + suffix), 100);
        QCOMPARE(files.size(), pages.size());
        for (qsizetype i = 0; i < files.size(); ++i) {
            QCOMPARE(QFileInfo(files[i]).fileName(), QStringLiteral("页_%1.%2").arg(i + 1).arg(suffix));
            const QImage image(files[i]);
            // 150 × 100 mm at 100 dpi is 591 × 394 pixels after rounding.
            QCOMPARE(image.size(), QSize(qRound(150 / 25.4 * 100), qRound(100 / 25.4 * 100)));
            // something was drawn in the body, and the margin stayed white
            int dark = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qGray(image.pixel(x, y)) < 128) {
                        ++dark;
                        // The 10 mm margin is about 39 pixels. The 2 px of slack lets antialiased
                        // edges touch it.
                        QVERIFY(x >= 10 / 25.4 * 100 - 2 && y >= 10 / 25.4 * 100 - 2);
                    }
            QVERIFY(dark > 100);
        }
    }
    QVERIFY_THROWS_EXCEPTION(EAppError,
                             TReportExporter::ToImages(pages, QStringLiteral("/nonexistent/dir/x.png"), 50));
}

// A barcode in a detail band over one employee, the only thing on its page.
QList<TReportPage> TestReport::RenderBarcode(TReportItem::TBarcodeType type, const QString& expression,
                                             QSizeF size, bool showText) {
    TReportDocument doc;
    // The page is 20 mm larger than the symbol both ways, so with the 10 mm margins the item sits
    // at (10,10) mm on the paper.
    doc.Page.Width = size.width() + 20;
    doc.Page.Height = size.height() + 20;
    // The detail band is exactly the symbol's height. The single employee therefore gives exactly
    // one page.
    TReportBand& detail = doc.AddBand(TReportBand::TType::Detail, size.height(), QStringLiteral("d0"));
    TReportItem code;
    code.Kind = TReportItem::TKind::Barcode;
    code.BarcodeType = type;
    code.Text = expression;
    code.ShowText = showText;
    code.Rect = QRectF(QPointF(0, 0), size);
    detail.Items << code;
    const auto employee = OneEmployee();
    TReportRenderer renderer(doc);
    renderer.SetDataSet(QStringLiteral("d0"), employee.get());
    return renderer.Render();
}

void TestReport::code128BarsFollowTheLibrarysModules_data() {
    QTest::addColumn<bool>("showText");
    QTest::newRow("with its text") << true;
    QTest::newRow("bars only") << false;
}

// Each bar and space the page shows is as many modules wide as libzint's own encoding says, in order.
void TestReport::code128BarsFollowTheLibrarysModules() {
    QFETCH(bool, showText);
    const QList<TReportPage> pages =
        RenderBarcode(TReportItem::TBarcodeType::Code128, QStringLiteral("[d0.Code]"), QSizeF(60, 20), showText);
    QCOMPARE(pages.size(), 1);
    // The barcode item becomes one primitive, and its text, if shown, is part of it rather than a
    // separate text primitive.
    QCOMPARE(pages[0].Primitives.size(), 1);
    const TReportPrimitive& p = pages[0].Primitives.first();
    QCOMPARE(p.Kind, TReportPrimitive::TKind::Barcode);
    QCOMPARE(p.Barcode.Data(), QStringLiteral("ZQ-0042"));
    QCOMPARE(p.Text, showText ? QStringLiteral("ZQ-0042") : QString());

    const QImage image = TReportExporter::PageImage(pages[0], 300);
    // 300 dpi is about 11.8 px/mm, well above the 3 px per module the comparison needs.
    const double perMm = 300 / 25.4;
    // The row scanned is 12 mm down the page, 2 mm into the symbol, where only bars are drawn.
    const QList<int> bars = Runs(PixelRow(image, int((10 + 2) * perMm)));
    const QList<QList<bool>> modules = LibraryModules(BARCODE_CODE128, QStringLiteral("ZQ-0042"));
    QCOMPARE(modules.size(), 1);
    const QList<int> expected = Runs(modules.first());
    QCOMPARE(bars.size(), expected.size());
    // Pixels per module is the summed width of all runs divided by the library's module count for
    // the row.
    const double modulePixels = double(std::accumulate(bars.cbegin(), bars.cend(), 0)) / modules.first().size();
    QVERIFY(modulePixels > 3); // the scan below could not tell one module from two otherwise
    for (qsizetype i = 0; i < bars.size(); ++i)
        QVERIFY2(qAbs(bars[i] - expected[i] * modulePixels) <= 1.0,
                 qPrintable(QStringLiteral("run %1: %2 px for %3 modules").arg(i).arg(bars[i]).arg(expected[i])));
    // The quiet zone of ten modules stays clear on both sides, inside the item.
    const QList<bool> row = PixelRow(image, int((10 + 2) * perMm));
    // The first dark pixel lies at least ten modules right of the item's left edge at 10 mm. One
    // pixel is allowed for rounding.
    QVERIFY(row.indexOf(true) >= int((10 * perMm) + 10 * modulePixels) - 1);
    // Under the bars: their text, or the bars themselves down to the item's bottom.
    const QList<int> foot = Runs(PixelRow(image, int((10 + 17.75) * perMm)));
    QCOMPARE(foot == bars, !showText);
    QCOMPARE(foot.isEmpty(), false);
}

void TestReport::qrCodeHasItsFinderPatterns() {
    const QList<TReportPage> pages =
        RenderBarcode(TReportItem::TBarcodeType::QrCode, QStringLiteral("[d0.Name]"), QSizeF(30, 30), false);
    QCOMPARE(pages[0].Primitives.size(), 1);
    QVERIFY(pages[0].Primitives.first().Barcode.IsMatrix());
    const QImage image = TReportExporter::PageImage(pages[0], 300);
    VerifyQrCode(image, QStringLiteral("张三丰"));
    // Square modules, centred in the box with the quiet zone around them.
    const QRect bounds = DarkBounds(image);
    QVERIFY(qAbs(bounds.width() - bounds.height()) <= 1);
    // The centre check is horizontal only, within 2 px.
    QVERIFY(qAbs(bounds.center().x() - image.width() / 2) <= 2);
}

// The printer's path: the symbol in the PDF, read back through poppler, is the one libzint encodes.
void TestReport::pdfCarriesTheBarcode() {
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    QVERIFY2(!pdftoppm.isEmpty(), "pdftoppm (poppler-utils) is not installed");
    const QList<TReportPage> pages =
        RenderBarcode(TReportItem::TBarcodeType::QrCode, QStringLiteral("[d0.Code]"), QSizeF(30, 30), false);
    QTemporaryDir dir;
    TReportExporter::ToPdf(pages, dir.filePath(QStringLiteral("code.pdf")));
    QProcess process;
    // -singlefile makes pdftoppm write code.png with no page number in the name, at 300 dpi like
    // the other image checks.
    process.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                             QStringLiteral("-singlefile"), dir.filePath(QStringLiteral("code.pdf")),
                             dir.filePath(QStringLiteral("code"))});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    const QImage image(dir.filePath(QStringLiteral("code.png")));
    QVERIFY(!image.isNull());
    VerifyQrCode(image, QStringLiteral("ZQ-0042"));
}

void TestReport::invalidBarcodeDataShowsWhy_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("reason");
    using TType = TReportItem::TBarcodeType;
    QTest::newRow("Code 128 of Chinese") << int(TType::Code128) << QStringLiteral("工号张三")
                                         << QStringLiteral("不能表示的字符");
    QTest::newRow("Code 39 of lower case punctuation")
        << int(TType::Code39) << QStringLiteral("a_b") << QStringLiteral("不能表示的字符");
    QTest::newRow("EAN-13 too short") << int(TType::Ean13) << QStringLiteral("12345") << QStringLiteral("12或13位");
    QTest::newRow("EAN-13 wrong check digit")
        << int(TType::Ean13) << QStringLiteral("6901234567891") << QStringLiteral("校验位");
    // 8000 digits exceed the largest QR symbol's numeric capacity of 7089 digits.
    QTest::newRow("QR code too long") << int(TType::QrCode) << QString(8000, u'9') << QStringLiteral("太长");
}

// The page shows a red box with the reason where the symbol would be, never a wrong symbol.
void TestReport::invalidBarcodeDataShowsWhy() {
    QFETCH(int, type);
    QFETCH(QString, data);
    QFETCH(QString, reason);
    const QList<TReportPage> pages =
        RenderBarcode(TReportItem::TBarcodeType(type), data, QSizeF(60, 20));
    QCOMPARE(pages[0].Primitives.size(), 1);
    const TReportBarcode& code = pages[0].Primitives.first().Barcode;
    QVERIFY(!code.IsValid());
    QVERIFY2(code.Error().contains(reason), qPrintable(code.Error()));
    const QImage image = TReportExporter::PageImage(pages[0], 150);
    int red = 0;
    int black = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            red += pixel.red() > 150 && pixel.green() < 100 && pixel.blue() < 100;
            // No dark pixel may appear: nothing that could be scanned as a symbol is drawn, only
            // the red box with the reason.
            black += qGray(pixel.rgb()) < 60 && pixel.red() < 60;
        }
    QVERIFY(red > 100);
    QCOMPARE(black, 0);
    // An empty value prints nothing at all, as an empty text does.
    QVERIFY(RenderBarcode(TReportItem::TBarcodeType(type), QString(), QSizeF(60, 20))[0].Primitives.isEmpty());
}

void TestReport::barcodeXmlRoundTrip() {
    TReportDocument doc = SmallPage(100);
    // A document without barcodes or master links is written as version 1.
    QCOMPARE(TReportXml::RequiredVersion(doc), 1);
    QVERIFY(doc.ToXml().contains("version=\"1\""));
    // The bands of SmallPage are page header, column header, detail and page footer, so index 2 is
    // the detail band.
    TReportBand& detail = doc.Bands[2];
    for (const TReportBarcode::TTypeName& type : TReportBarcode::Types()) {
        TReportItem code;
        code.Kind = TReportItem::TKind::Barcode;
        code.Name = type.Name;
        code.BarcodeType = type.Type;
        code.Text = QStringLiteral("[d0.Id]");
        // Each barcode is shifted 1 mm further right per item already in the band, so no two items
        // are equal.
        code.Rect = QRectF(80 + detail.Items.size(), 0.5, 40, 9.5);
        // A QR symbol is given no text line. Every other symbology shows its text.
        code.ShowText = type.Type != TReportItem::TBarcodeType::QrCode;
        code.Format = QStringLiteral("000000");
        code.FontSize = 7.5;
        code.Color = QColor(0, 0, 128);
        code.Frame = TReportItem::FrameAll;
        detail.Items << code;
    }
    const QByteArray xml = doc.ToXml();
    // Any barcode raises the required version to 2.
    QVERIFY(xml.contains("version=\"2\""));
    TReportDocument loaded;
    loaded.LoadXml(xml);
    QVERIFY(loaded.Warnings().isEmpty());
    QVERIFY(loaded == doc);
    QCOMPARE(loaded.ToXml(), xml);

    // A symbology this version does not know: a fault in a file of this version, in a newer one a
    // warning and the default symbology.
    QByteArray unknown = xml;
    unknown.replace("<symbology>qr</symbology>", "<symbology>aztec</symbology>");
    // An unknown symbology in a file of the current version is corruption and throws.
    QVERIFY_THROWS_EXCEPTION(EAppError, loaded.LoadXml(unknown));
    unknown.replace("version=\"2\"", QStringLiteral("version=\"%1\"").arg(TReportXml::Version + 1).toLatin1());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^report: ")));
    // Two warnings are expected: one for the newer version and one naming the unknown symbology.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^report: .*aztec")));
    loaded.LoadXml(unknown);
    // The last item keeps DataMatrix. The QR item just before it, whose symbology became unknown,
    // falls back to Code128.
    QCOMPARE(loaded.Bands[2].Items.last().BarcodeType, TReportItem::TBarcodeType::DataMatrix);
    QCOMPARE(loaded.Bands[2].Items.at(loaded.Bands[2].Items.size() - 2).BarcodeType,
             TReportItem::TBarcodeType::Code128);
}

QTEST_MAIN(TestReport)
#include "tst_report.moc"

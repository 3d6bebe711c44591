/*
 * Tests TReportPreview and the export of rendered pages: page navigation, zoom modes, printing,
 * export to PDF, images and xlsx through file dialogs, the export right, and what an xlsx sheet
 * holds for grouped, strip and formatted layouts. Helpers build sample data sets, render them
 * either through TReportAutoLayout or through hand-built TReportDocument layouts, and read a
 * written workbook back as text lines. init creates a TPrompterScope over a TScriptedPrompter that
 * the tests read and feed, and installs the operator-based right check while keeping the check
 * that SetRightCheck hands back. cleanup reinstalls that saved check, so a test that removes the
 * check does not affect the next one.
 */
#include "data/DataSet.h"
#include "data/ScriptedPrompter.h"
#include "data/WorkbookReader.h"
#include "report/ReportAutoLayout.h"
#include "report/designer/ReportPreview.h"
#include "report/ReportRenderer.h"
#include "report/ReportXlsxExporter.h"
#include "operators/CurrentOperator.h"
#include "support/ReportFixtures.h"
#include <QAccessible>
#include <QAction>
#include <QPrinter>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

namespace {

// Builds a data set with the given number of rows: pay rises by one from 1000.25, birth dates lie
// a day apart, and the Hidden text column is added with false as its fourth argument.
std::unique_ptr<TDataSet> Wages(int rows) {
    auto set = std::make_unique<TDataSet>();
    set->AddField(QStringLiteral("Name"), TFieldType::Text, QStringLiteral("姓名"));
    set->AddField(QStringLiteral("Pay"), TFieldType::Float, QStringLiteral("实发"));
    set->AddField(QStringLiteral("Hidden"), TFieldType::Text, QStringLiteral("隐藏"), false);
    set->AddField(QStringLiteral("Born"), TFieldType::Date, QStringLiteral("出生日期"));
    set->CreateDataSet();
    for (int i = 0; i < rows; ++i)
        set->AppendRecord({QStringLiteral("员工%1").arg(i + 1), 1000.25 + i, QStringLiteral("x"),
                           QDate(1980, 1, 1).addDays(i)});
    return set;
}

// Renders through the automatic layout titled 工资单; that layout refers to its data set as d0, so
// the set is registered under that name before Render.
QList<TReportPage> Pages(const TDataSet& set) {
    TReportRenderer renderer(TReportAutoLayout::Build(set, QStringLiteral("工资单")));
    renderer.SetDataSet(QStringLiteral("d0"), &set);
    return renderer.Render();
}

// Four employees of two departments; 800.125 prints as 800.13, rounded half away from zero.
std::unique_ptr<TDataSet> Staff() {
    auto set = std::make_unique<TDataSet>();
    set->AddField(QStringLiteral("Dept"), TFieldType::Text, QStringLiteral("部门"));
    set->AddField(QStringLiteral("Name"), TFieldType::Text, QStringLiteral("姓名"));
    set->AddField(QStringLiteral("Pay"), TFieldType::Float, QStringLiteral("实发"));
    set->AddField(QStringLiteral("Days"), TFieldType::Integer, QStringLiteral("天数"));
    set->CreateDataSet();
    set->AppendRecord({QStringLiteral("财务"), QStringLiteral("张三"), 1234.5, 22});
    set->AppendRecord({QStringLiteral("财务"), QStringLiteral("李四"), 800.125, 21});
    set->AppendRecord({QStringLiteral("销售"), QStringLiteral("王五"), 2000.0, 20});
    set->AppendRecord({QStringLiteral("销售"), QStringLiteral("赵六"), 0.5, 19});
    return set;
}

// A cell 40 wide and 6 high at the band's top; left positions 0, 40 and 80 place up to three
// columns side by side.
TReportItem Cell(double left, const QString& text, const QString& format = {}) {
    TReportItem item;
    item.Rect = QRectF(left, 0, 40, 6);
    item.Text = text;
    item.Format = format;
    return item;
}

// Adds a band 7 high bound to d0 and returns it by reference, so the caller can set GroupKey or
// other fields on the band just added.
TReportBand& Band(TReportDocument& document, TReportBand::TType type, const QList<TReportItem>& items) {
    TReportBand& band = document.AddBand(type, 7, QStringLiteral("d0"));
    band.Items = items;
    return band;
}

const QString kMoney = QStringLiteral("#,##0.00");

// Title, column headers, a group per department with its subtotal, detail rows, and a grand total
// with a count. With Staff the subtotals are 1234.5 + 800.125 = 2034.625, printed 2034.63, and
// 2000 + 0.5 = 2000.5; the total 4035.125 prints as 4035.13.
TReportDocument GroupedLayout() {
    using TType = TReportBand::TType;
    TReportDocument document;
    TReportItem title = Cell(0, QStringLiteral("工资表"));
    title.Rect.setWidth(120);
    title.Alignment = Qt::AlignCenter;
    // The title is 120 wide and centred; its data set name is cleared so the band is not tied to
    // d0.
    Band(document, TType::ReportTitle, {title}).DataSet.clear();
    Band(document, TType::ColumnHeader,
         {Cell(0, QStringLiteral("姓名")), Cell(40, QStringLiteral("实发")), Cell(80, QStringLiteral("天数"))});
    // Header and footer carry the same key, so each department opens with its name and closes with
    // its subtotal.
    Band(document, TType::GroupHeader, {Cell(0, QStringLiteral("部门: [d0.Dept]"))}).GroupKey =
        QStringLiteral("[d0.Dept]");
    Band(document, TType::Detail,
         {Cell(0, QStringLiteral("[d0.Name]")), Cell(40, QStringLiteral("[d0.Pay]"), kMoney),
          Cell(80, QStringLiteral("[d0.Days]"))});
    Band(document, TType::GroupFooter,
         {Cell(0, QStringLiteral("小计")), Cell(40, QStringLiteral("[SUM(d0.Pay)]"), kMoney)})
        .GroupKey = QStringLiteral("[d0.Dept]");
    Band(document, TType::Summary,
         {Cell(0, QStringLiteral("合计")), Cell(40, QStringLiteral("[SUM(d0.Pay)]"), kMoney),
          Cell(80, QStringLiteral("[COUNT(d0.Name)]"))});
    return document;
}

// Two strips a page: each is its header and its record with a cut line below; the second page has
// room for the sum under its two strips (43 mm of body: 2 × (7 + 7 + 4) + 7).
TReportDocument StripLayout() {
    using TType = TReportBand::TType;
    TReportDocument document;
    document.Page.Height = 63;
    Band(document, TType::ColumnHeader, {Cell(0, QStringLiteral("姓名")), Cell(40, QStringLiteral("实发"))});
    TReportBand& detail =
        Band(document, TType::Detail, {Cell(0, QStringLiteral("[d0.Name]")), Cell(40, QStringLiteral("[d0.Pay]"), kMoney)});
    // These two flags make each record a strip: the column header repeats above every record, and
    // a cut line follows it.
    detail.RepeatColumnHeader = true;
    detail.CutLine = true;
    Band(document, TType::Summary,
         {Cell(0, QStringLiteral("合计")), Cell(40, QStringLiteral("[SUM(d0.Pay)]"), kMoney)});
    return document;
}

// One title band 40 high with no data set name: literal text mixed with bracketed fields, formats
// applied to variables, and one item turned into a barcode.
TReportDocument FormatsLayout() {
    using TType = TReportBand::TType;
    TReportDocument document;
    TReportBand& band = document.AddBand(TType::ReportTitle, 40);
    band.Items = {Cell(0, QStringLiteral("格式")), Cell(0, QStringLiteral("[Rate]"), QStringLiteral("0.0%")),
                  Cell(40, QStringLiteral("[Amount]"), QStringLiteral("¥#,##0.00元")),
                  Cell(80, QStringLiteral("共[COUNT(d0.Name)]人")), Cell(0, QStringLiteral("ABC-123")),
                  Cell(40, QStringLiteral("第[Page]页"))};
    // Item 0 stays at the top; items 1 to 3 move down to 8 and items 4 and 5 to 16, giving the
    // three rows of the expected sheet.
    for (int i = 1; i < band.Items.size(); ++i)
        band.Items[i].Rect.moveTop(i < 4 ? 8 : 16);
    // Item 4, ABC-123, becomes a barcode 15 high; the sheet is expected to give its data as text.
    band.Items[4].Kind = TReportItem::TKind::Barcode;
    band.Items[4].Rect.setHeight(15);
    return document;
}

// The sheet as lines of cells joined by '|', numbers marked with '#'. The reader takes the first row
// for column names and names an empty one F1, F2, …
QStringList SheetLines(const QString& file) {
    TWorkbookReader reader(file);
    const TSqlRows rows = reader.ReadSheet(reader.SheetNames().first());
    const auto line = [](const QVariantList& cells) {
        QStringList texts;
        for (const QVariant& cell : cells)
            texts << (cell.typeId() == QMetaType::Double ? u'#' + QString::number(cell.toDouble(), 'g', 15)
                                                          : cell.toString());
        // Trailing empty cells are dropped, so a short row compares the same whatever the width of
        // the sheet.
        while (!texts.isEmpty() && texts.last().isEmpty())
            texts.removeLast();
        return texts.join(u'|');
    };
    // Column names of the form F1, F2 that the reader invents for empty header cells are blanked,
    // so the first sheet row reads as written.
    static const QRegularExpression unnamed(QStringLiteral("^F\\d+$"));
    QVariantList header;
    for (const QString& name : rows.Columns)
        header << (unnamed.match(name).hasMatch() ? QString() : name);
    // The reader returned the first sheet row as column names, so it leads the lines like any
    // other row.
    QStringList lines{line(header)};
    for (const QVariantList& row : rows.Rows)
        lines << line(row);
    return lines;
}

} // namespace

class TestReportPreview : public QObject {
    Q_OBJECT
    TScriptedPrompter FPrompts;
    // Created in init and reset in cleanup; while it lives, the tests read prompts from and queue
    // answers into FPrompts.
    std::unique_ptr<TPrompterScope> FScope;
    // The check that was in force before init installed its own; cleanup reinstalls it.
    std::function<bool(int)> FProgramRightCheck;

private slots:
    void init() {
        // Clears the prompts recorded and the answers queued by the previous test.
        FPrompts.Clear();
        FScope = std::make_unique<TPrompterScope>(FPrompts);
        CurrentOperator() = TOperator();
        CurrentOperator().LoginId = QStringLiteral("sa");
        // As the program does at start-up.
        FProgramRightCheck =
            TReportPreview::SetRightCheck([](int right) { return CurrentOperator().HasRight(right); });
    }
    void cleanup() {
        // This also undoes a test's SetRightCheck(nullptr), since it reinstalls the check saved in
        // init.
        TReportPreview::SetRightCheck(std::move(FProgramRightCheck));
        CurrentOperator() = TOperator();
        FScope.reset();
    }

    // Assistive tools see a window named after its report, with a tool bar; F1 shows its help.
    void isAWindowNamedAfterItsReport() {
        const std::unique_ptr<TDataSet> set = Wages(3);
        TReportPreview preview(Pages(*set), QStringLiteral("工资单"));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&preview);
        QCOMPARE(accessible->role(), QAccessible::Window);
        // The accessible name is "预览 - " followed by the title given to the constructor.
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("预览 - 工资单"));
        QCOMPARE(QAccessible::queryAccessibleInterface(preview.findChild<QToolBar*>())->role(), QAccessible::ToolBar);
    }

    // Positive expectations count from the first page and negative ones from the last: -1 is the
    // last page, -2 the one before. Prior on the first page and next on the last stay put, and
    // goto99 lands on the last page.
    void navigation_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("expected"); // 1-based page
        QTest::newRow("starts on the first") << QStringList{} << 1;
        QTest::newRow("next") << QStringList{QStringLiteral("next")} << 2;
        QTest::newRow("last") << QStringList{QStringLiteral("last")} << -1;
        QTest::newRow("last then prior")
            << QStringList{QStringLiteral("last"), QStringLiteral("prior")} << -2;
        QTest::newRow("prior stops at the first") << QStringList{QStringLiteral("prior")} << 1;
        QTest::newRow("next stops at the last")
            << QStringList{QStringLiteral("last"), QStringLiteral("next")} << -1;
        QTest::newRow("goto 2 then first")
            << QStringList{QStringLiteral("goto2"), QStringLiteral("first")} << 1;
        QTest::newRow("goto past the end") << QStringList{QStringLiteral("goto99")} << -1;
    }
    void navigation() {
        QFETCH(QStringList, steps);
        QFETCH(int, expected);
        // 150 rows give at least three pages, so first, last and next-to-last are distinct.
        auto set = Wages(150);
        const QList<TReportPage> pages = Pages(*set);
        QVERIFY(pages.size() >= 3);
        TReportPreview preview(pages, QStringLiteral("工资单"));
        for (const QString& step : steps) {
            if (step == u"next")
                preview.NextPage();
            else if (step == u"prior")
                preview.PriorPage();
            else if (step == u"first")
                preview.FirstPage();
            else if (step == u"last")
                preview.LastPage();
            else
                preview.GotoPage(step.mid(4).toInt());
        }
        // With 5 pages, for example, -2 gives 5 + 1 - 2 = 4.
        const int page = expected > 0 ? expected : pages.size() + 1 + expected;
        QCOMPARE(preview.PageIndex() + 1, page);
        // The page spin box must show the same page, counted from 1.
        QCOMPARE(preview.findChild<QSpinBox*>(QStringLiteral("edtPage"))->value(), page);
    }

    void zoom_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("percent");
        QTest::newRow("fit width") << int(TReportPreview::TZoomMode::FitWidth) << 0;
        QTest::newRow("fit page") << int(TReportPreview::TZoomMode::FitPage) << 0;
        QTest::newRow("50%") << int(TReportPreview::TZoomMode::Percent) << 50;
        QTest::newRow("200%") << int(TReportPreview::TZoomMode::Percent) << 200;
    }
    void zoom() {
        QFETCH(int, mode);
        QFETCH(int, percent);
        auto set = Wages(3);
        const QList<TReportPage> pages = Pages(*set);
        TReportPreview preview(pages, QString());
        preview.resize(800, 600);
        preview.show();
        // The fit modes depend on real widget sizes, so the window is shown and exposed first.
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        preview.SetZoomMode(TReportPreview::TZoomMode(mode), percent);
        const double scale = preview.PixelsPerMm();
        const QSizeF paper = pages.first().Size;
        const QSize room = preview.findChild<QWidget*>(QStringLiteral("PageScroll"))->size();
        const QSize canvas = preview.findChild<QWidget*>(QStringLiteral("PageCanvas"))->size();
        // The canvas is the paper size in mm times pixels per mm, rounded: a paper 100 mm wide at
        // 3.78 px/mm gives 378 px.
        QCOMPARE(canvas, QSize(qRound(paper.width() * scale), qRound(paper.height() * scale)));
        switch (TReportPreview::TZoomMode(mode)) {
        case TReportPreview::TZoomMode::FitWidth:
            // Fit width uses more than half the room's width without going over it, and with these
            // pages the canvas is then taller than the scroll area.
            QVERIFY(canvas.width() <= room.width() && canvas.width() > room.width() / 2);
            QVERIFY(canvas.height() > room.height());
            break;
        case TReportPreview::TZoomMode::FitPage:
            // Fit page keeps the whole page inside the scroll area.
            QVERIFY(canvas.width() <= room.width() && canvas.height() <= room.height());
            break;
        case TReportPreview::TZoomMode::Percent:
            // Percent mode scales from the logical DPI: 96 dpi / 25.4 mm per inch at 200% is about
            // 7.56 px/mm.
            QCOMPARE(scale, preview.logicalDpiX() / 25.4 * percent / 100.0);
            break;
        }
    }

    void opensFittingThePageToTheWindow() {
        auto set = Wages(3);
        TReportPreview preview(Pages(*set), QString());
        preview.resize(800, 600);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        // Lets pending layout and resize events run so the sizes read are final.
        QCoreApplication::processEvents();
        const QWidget* viewport = preview.findChild<QScrollArea*>(QStringLiteral("PageScroll"))->viewport();
        const QSize canvas = preview.findChild<QWidget*>(QStringLiteral("PageCanvas"))->size();
        // The preview opens fitting the page width: over 90% of the viewport width without
        // exceeding it.
        QVERIFY2(canvas.width() <= viewport->width() && canvas.width() > viewport->width() * 0.9,
                 qPrintable(QStringLiteral("%1 in %2").arg(canvas.width()).arg(viewport->width())));
        // And it follows the window when that is made wider.
        preview.resize(1000, 600);
        QCoreApplication::processEvents();
        QVERIFY(preview.findChild<QWidget*>(QStringLiteral("PageCanvas"))->width() > canvas.width());
    }

    void printDrawsEveryPage_data() {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("printed") << true;
        QTest::newRow("cancelled") << false;
    }
    void printDrawsEveryPage() {
        QFETCH(bool, accepted);
        QTemporaryDir folder;
        const QString out = folder.filePath(QStringLiteral("printed.pdf"));
        auto set = Wages(150);
        const QList<TReportPage> pages = Pages(*set);
        TReportPreview preview(pages, QStringLiteral("工资单"));
        // The hook replaces the print dialog: it sends output to a PDF file and returns whether
        // printing goes ahead, so a cancelled run leaves no file.
        preview.RunPrintDialog = [&](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(out);
            return accepted;
        };
        QCOMPARE(preview.Print(), accepted);
        QCOMPARE(QFile::exists(out), accepted);
        if (accepted)
            QCOMPARE(PdfPageCount(out), pages.size());
    }

    void exportsThroughTheFileDialog_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("pdf") << QStringLiteral("pdf") << QStringLiteral("a.pdf")
                             << QStringList{QStringLiteral("a.pdf")};
        // Images write one file per page, the chosen name with _1, _2 before the suffix; an empty
        // answer cancels the dialog and nothing is written.
        QTest::newRow("png") << QStringLiteral("images") << QStringLiteral("a.png")
                             << QStringList{QStringLiteral("a_1.png"), QStringLiteral("a_2.png")};
        QTest::newRow("jpeg") << QStringLiteral("images") << QStringLiteral("b.jpg")
                              << QStringList{QStringLiteral("b_1.jpg"), QStringLiteral("b_2.jpg")};
        QTest::newRow("xlsx") << QStringLiteral("xlsx") << QStringLiteral("c.xlsx")
                              << QStringList{QStringLiteral("c.xlsx")};
        QTest::newRow("cancelled") << QStringLiteral("pdf") << QString() << QStringList{};
    }
    void exportsThroughTheFileDialog() {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        QFETCH(QStringList, written);
        QTemporaryDir folder;
        auto set = Wages(45);
        const QList<TReportPage> pages = Pages(*set);
        // 45 rows render to exactly two pages, so image export yields two files.
        QCOMPARE(pages.size(), 2);
        TReportPreview preview(pages, QStringLiteral("工资单"));
        // The save dialog's answer: a path in the temporary folder, or an empty string to cancel.
        FPrompts.FileAnswers.enqueue(file.isEmpty() ? QString() : folder.filePath(file));
        bool done = false;
        if (kind == u"pdf")
            done = preview.ExportPdf();
        else if (kind == u"images")
            done = preview.ExportImages();
        else
            done = preview.ExportXlsx();
        QCOMPARE(done, !written.isEmpty());
        QCOMPARE(FPrompts.Files.size(), 1);
        // Each export asks exactly once, with a save-file request, even when the dialog is then
        // cancelled.
        QCOMPARE(FPrompts.Files.first().Mode, TFileRequest::SaveFile);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files, QDir::Name), written);
    }

    // Without the right to export data, every export of the preview refuses as the grids' exports do,
    // before any file dialog.
    void exportsNeedTheExportRight_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("rights"); // "-" installs no check at all
        QTest::addColumn<bool>("refused");
        // The four export actions are found by object name; each is run without right 10004, with
        // no check installed, and with 10004.
        for (const char* action : {"actPdf", "actImages", "actXlsx", "actRtf"}) {
            const QString name = QString::fromLatin1(action);
            // The list holds other rights but not 10004.
            QTest::addRow("%s without the right", action) << name << QStringLiteral(",10002,,10006,") << true;
            QTest::addRow("%s, no check installed", action) << name << QStringLiteral("-") << true;
            QTest::addRow("%s with the right", action) << name << QStringLiteral(",10004,") << false;
        }
    }
    void exportsNeedTheExportRight() {
        QFETCH(QString, action);
        QFETCH(QString, rights);
        QFETCH(bool, refused);
        CurrentOperator().LoginId = QStringLiteral("clerk");
        // With no check installed nothing grants the right, so this row is refused as well.
        if (rights == u"-")
            TReportPreview::SetRightCheck(nullptr);
        else
            CurrentOperator().Rights = rights;
        QTemporaryDir folder;
        auto set = Wages(3);
        TReportPreview preview(Pages(*set), QStringLiteral("工资单"));
        // A file answer is queued even where a refusal is expected, so a dialog that did run would
        // leave a file in the folder.
        FPrompts.FileAnswers.enqueue(folder.filePath(QStringLiteral("out.file")));
        preview.findChild<QAction*>(action)->trigger();
        if (refused) {
            QCOMPARE(FPrompts.Texts(),
                     QStringList{QStringLiteral("\r\n对不起,您没有该功能的操作权限,请与管理员联系(10004).\t")});
            QVERIFY(FPrompts.Files.isEmpty());
            QVERIFY(QDir(folder.path()).isEmpty());
        } else {
            QVERIFY2(FPrompts.Texts().isEmpty(), qPrintable(FPrompts.Texts().join(u'|')));
            QCOMPARE(FPrompts.Files.size(), 1);
            QVERIFY(!QDir(folder.path()).isEmpty());
        }
    }

    // The sheet holds what the report shows, band by band in the order printed: group headers,
    // footers and sums, the payslip's header above every record, page after page. Numbers are numbers
    // as the page rounds them (shown here with a leading #), barcodes give their data.
    void xlsxShowsEveryBand_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QStringList>("lines");
        // Values are as printed, not as stored: 800.125 appears as 800.13 and the sums as 2034.63
        // and 4035.13; the count of four names ends the total line.
        QTest::newRow("groups with their sums")
            << QStringLiteral("groups")
            << QStringList{QStringLiteral("工资表"),
                           QStringLiteral("姓名|实发|天数"),
                           QStringLiteral("部门: 财务"),
                           QStringLiteral("张三|#1234.5|#22"),
                           QStringLiteral("李四|#800.13|#21"),
                           QStringLiteral("小计|#2034.63"),
                           QStringLiteral("部门: 销售"),
                           QStringLiteral("王五|#2000|#20"),
                           QStringLiteral("赵六|#0.5|#19"),
                           QStringLiteral("小计|#2000.5"),
                           QStringLiteral("合计|#4035.13|#4")};
        // StripLayout's page, 63 high, holds two strips, so the four records span two pages and
        // the sum follows the last strip.
        QTest::newRow("payslip strips over two pages")
            << QStringLiteral("strips")
            << QStringList{QStringLiteral("姓名|实发"), QStringLiteral("张三|#1234.5"),
                           QStringLiteral("姓名|实发"), QStringLiteral("李四|#800.13"),
                           QStringLiteral("姓名|实发"), QStringLiteral("王五|#2000"),
                           QStringLiteral("姓名|实发"), QStringLiteral("赵六|#0.5"),
                           QStringLiteral("合计|#4035.13")};
        // Rate 0.1256 under "0.0%" prints as 12.6% and comes out as the number 0.126; Amount
        // 1234.567 under the currency format becomes 1234.57; the count stays inside its text; the
        // barcode gives ABC-123 and the page item 第1页.
        QTest::newRow("formats, mixed text and a barcode")
            << QStringLiteral("formats")
            << QStringList{QStringLiteral("格式"), QStringLiteral("#0.126|#1234.57|共4人"),
                           QStringLiteral("ABC-123|第1页")};
    }
    void xlsxShowsEveryBand() {
        QFETCH(QString, layout);
        QFETCH(QStringList, lines);
        const auto wages = Staff();
        const TReportDocument document = layout == u"groups"   ? GroupedLayout()
                                         : layout == u"strips" ? StripLayout()
                                                               : FormatsLayout();
        TReportRenderer renderer(document);
        renderer.SetDataSet(QStringLiteral("d0"), wages.get());
        // No item of the grouped or strip layouts refers to these variables; only FormatsLayout
        // uses them.
        renderer.SetVariable(QStringLiteral("Rate"), 0.1256);
        renderer.SetVariable(QStringLiteral("Amount"), 1234.567);
        const QList<TReportPage> pages = renderer.Render();
        // Only the strip layout runs onto a second page.
        QCOMPARE(pages.size(), layout == u"strips" ? 2 : 1);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("report.xlsx"));
        // The exporter is given the pages and a sheet name; SheetLines reads whichever sheet comes
        // first.
        TReportXlsxExporter::ToXlsx(pages, file, QStringLiteral("工资[1]"));
        QCOMPARE(SheetLines(file), lines);
    }
};


QTEST_MAIN(TestReportPreview)
#include "tst_reportpreview.moc"

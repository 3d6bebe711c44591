#include "data/DataSet.h"
#include "data/ScriptedPrompter.h"
#include "data/WorkbookReader.h"
#include "report/ReportAutoLayout.h"
#include "report/designer/ReportPreview.h"
#include "report/ReportRenderer.h"
#include "report/ReportXlsxExporter.h"
#include <QPrinter>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

namespace {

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

QList<TReportPage> Pages(const TDataSet& set) {
    TReportRenderer renderer(TReportAutoLayout::Build(set, QStringLiteral("工资单")));
    renderer.SetDataSet(QStringLiteral("d0"), &set);
    return renderer.Render();
}

int PdfPageCount(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    return int(bytes.count("/Type /Page\n") + bytes.count("/Type /Page ") + bytes.count("/Type /Page>") +
               bytes.count("/Type /Page/"));
}

} // namespace

class TestReportPreview : public QObject {
    Q_OBJECT
    TScriptedPrompter FPrompts;
    std::unique_ptr<TPrompterScope> FScope;

private slots:
    void init() {
        FPrompts.Clear();
        FScope = std::make_unique<TPrompterScope>(FPrompts);
    }
    void cleanup() { FScope.reset(); }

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
        auto set = Wages(150);
        const QList<TReportPage> pages = Pages(*set);
        QVERIFY(pages.size() >= 3);
        TReportPreview preview(pages, set.get(), QStringLiteral("工资单"));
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
        const int page = expected > 0 ? expected : pages.size() + 1 + expected;
        QCOMPARE(preview.PageIndex() + 1, page);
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
        TReportPreview preview(pages, set.get(), QString());
        preview.resize(800, 600);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        preview.SetZoomMode(TReportPreview::TZoomMode(mode), percent);
        const double scale = preview.PixelsPerMm();
        const QSizeF paper = pages.first().Size;
        const QSize room = preview.findChild<QWidget*>(QStringLiteral("PageScroll"))->size();
        const QSize canvas = preview.findChild<QWidget*>(QStringLiteral("PageCanvas"))->size();
        QCOMPARE(canvas, QSize(qRound(paper.width() * scale), qRound(paper.height() * scale)));
        switch (TReportPreview::TZoomMode(mode)) {
        case TReportPreview::TZoomMode::FitWidth:
            QVERIFY(canvas.width() <= room.width() && canvas.width() > room.width() / 2);
            QVERIFY(canvas.height() > room.height());
            break;
        case TReportPreview::TZoomMode::FitPage:
            QVERIFY(canvas.width() <= room.width() && canvas.height() <= room.height());
            break;
        case TReportPreview::TZoomMode::Percent:
            QCOMPARE(scale, preview.logicalDpiX() / 25.4 * percent / 100.0);
            break;
        }
    }

    void opensFittingThePageToTheWindow() {
        auto set = Wages(3);
        TReportPreview preview(Pages(*set), set.get(), QString());
        preview.resize(800, 600);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QCoreApplication::processEvents();
        const QWidget* viewport = preview.findChild<QScrollArea*>(QStringLiteral("PageScroll"))->viewport();
        const QSize canvas = preview.findChild<QWidget*>(QStringLiteral("PageCanvas"))->size();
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
        TReportPreview preview(pages, set.get(), QStringLiteral("工资单"));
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
        QCOMPARE(pages.size(), 2);
        TReportPreview preview(pages, set.get(), QStringLiteral("工资单"));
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
        QCOMPARE(FPrompts.Files.first().Mode, TFileRequest::SaveFile);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files, QDir::Name), written);
    }

    void exportOutlivesTheDataSet() {
        QTemporaryDir folder;
        auto set = Wages(5);
        const QList<TReportPage> pages = Pages(*set);
        TReportPreview preview(pages, set.get(), QStringLiteral("工资单"));
        set.reset();
        FPrompts.FileAnswers.enqueue(folder.filePath(QStringLiteral("late.xlsx")));
        QVERIFY(preview.ExportXlsx());
        TWorkbookReader reader(folder.filePath(QStringLiteral("late.xlsx")));
        const TSqlRows rows = reader.ReadSheet(reader.SheetNames().first());
        QCOMPARE(rows.Count(), 5);
        QCOMPARE(rows.Value(4, 0).toString(), QStringLiteral("员工5"));
    }

    void xlsxHoldsOneRowPerRecord() {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("wages.xlsx"));
        auto set = Wages(3);
        set->SetValueAt(1, 1, QVariant()); // a NULL amount stays an empty cell
        TReportXlsxExporter::ToXlsx(*set, file, QStringLiteral("工资[1]"));
        TWorkbookReader reader(file);
        QCOMPARE(reader.SheetNames().size(), 1);
        const TSqlRows rows = reader.ReadSheet(reader.SheetNames().first());
        QCOMPARE(rows.Columns,
                 (QStringList{QStringLiteral("姓名"), QStringLiteral("实发"), QStringLiteral("出生日期")}));
        QCOMPARE(rows.Count(), 3);
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(rows.Value(row, 0).toString(), set->ValueAt(row, 0).toString());
            if (row == 1)
                QVERIFY(rows.Value(row, 1).toString().isEmpty());
            else
                QCOMPARE(rows.Value(row, 1).toDouble(), set->ValueAt(row, 1).toDouble());
        }
    }
};

QTEST_MAIN(TestReportPreview)
#include "tst_reportpreview.moc"

// Lays out a 5,000-row, 30-column wage sheet from the automatic layout and exports it to PDF; prints,
// one line each, the seconds to lay out the pages, the pages made, the seconds to write the PDF, its
// size, the same for RTF, and the memory the process holds. The rows live in memory only; no database is
// involved.
#include "data/DataSet.h"
#include "report/ReportAutoLayout.h"
#include "report/ReportExporter.h"
#include "report/ReportRenderer.h"
#include "report/ReportRtfExporter.h"
#include "support/BenchFigures.h"
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// 5,000 rows of 30 columns gives the renderer 150,000 cell values to lay out.
constexpr int kRows = 5000;
constexpr int kTexts = 4;
constexpr int kFloats = 24;
constexpr int kIntegers = 2; // 30 columns in all

// The fields are declared as texts, then floats, then integers, and the same names go into
// rows.Columns in the same order, so each value list below lines up with its column by position
// alone.
void Fill(TDataSet& set) {
    const QStringList texts = {QStringLiteral("部门"), QStringLiteral("工号"), QStringLiteral("姓名"),
                               QStringLiteral("职务")};
    TSqlRows rows;
    for (int i = 0; i < kTexts; ++i) {
        set.AddField(QStringLiteral("S%1").arg(i), TFieldType::Text, texts[i], true, 8);
        rows.Columns << QStringLiteral("S%1").arg(i);
    }
    for (int i = 0; i < kFloats; ++i) {
        set.AddField(QStringLiteral("F%1").arg(i), TFieldType::Float, QStringLiteral("项目%1").arg(i + 1));
        rows.Columns << QStringLiteral("F%1").arg(i);
    }
    for (int i = 0; i < kIntegers; ++i) {
        set.AddField(QStringLiteral("I%1").arg(i), TFieldType::Integer, QStringLiteral("天数%1").arg(i + 1));
        rows.Columns << QStringLiteral("I%1").arg(i);
    }
    rows.Rows.reserve(kRows);
    for (int r = 0; r < kRows; ++r) {
        QVariantList values;
        // The department changes every 200 rows, so r / 200 gives 25 departments, 0 to 24. The
        // employee number is r + 1 zero-padded to six digits, so row 41 gives 000042.
        values << QStringLiteral("部门%1").arg(r / 200)
               << QStringLiteral("%1").arg(r + 1, 6, 10, QLatin1Char('0')) << QStringLiteral("员工%1").arg(r)
               << QStringLiteral("职员");
        for (int i = 0; i < kFloats; ++i)
            values << (r % 1000) * 3.17 + i * 10.05;
        for (int i = 0; i < kIntegers; ++i)
            values << 18 + (r + i) % 5;
        rows.Rows << values;
    }
    set.Load(rows);
}

} // namespace

int main(int argc, char** argv) {
    // This is set before QGuiApplication is built, because the platform plugin is chosen when the
    // application is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Resident memory is sampled before the rows exist, so the later difference covers the data
    // set, the document and the pages.
    const long startKb = ProcessStatusKb("VmRSS:");
    TDataSet set;
    Fill(set);
    const TReportDocument doc = TReportAutoLayout::Build(set, QStringLiteral("二〇一三年一月工资表"));

    QElapsedTimer timer;
    // The timer starts after Build, so the render figure covers the renderer's construction, its
    // bindings and Render, but not the automatic layout.
    timer.start();
    TReportRenderer renderer(doc);
    renderer.SetDataSet(QStringLiteral("d0"), &set);
    renderer.SetVariable(QStringLiteral("u_Company"), QStringLiteral("中庆软件公司"));
    const QList<TReportPage> pages = renderer.Render();
    std::printf("render %d rows x %d columns: %.3f s\n", kRows, set.FieldCount(), LapSeconds(timer));
    qsizetype primitives = 0;
    for (const TReportPage& page : pages)
        primitives += page.Primitives.size();
    std::printf("pages: %lld\n", static_cast<long long>(pages.size()));
    std::printf("primitives: %lld\n", static_cast<long long>(primitives));
    // VmRSS is read twice here, so the total and the difference come from two separate samples.
    std::printf("memory after render: %ld kB (%ld kB more than at start)\n", ProcessStatusKb("VmRSS:"),
                ProcessStatusKb("VmRSS:") - startKb);

    // QTemporaryDir deletes its contents when main returns, so both file sizes are read right
    // after each export.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("wages.pdf"));
    timer.restart();
    TReportExporter::ToPdf(pages, file, doc.Title);
    std::printf("pdf export: %.3f s\n", LapSeconds(timer));
    std::printf("pdf size: %lld kB\n", static_cast<long long>(QFileInfo(file).size() / 1024));
    const QString rtf = dir.filePath(QStringLiteral("wages.rtf"));
    timer.restart();
    TReportRtfExporter::ToRtf(pages, rtf, doc.Title);
    std::printf("rtf export: %.3f s\n", LapSeconds(timer));
    std::printf("rtf size: %lld kB\n", static_cast<long long>(QFileInfo(rtf).size() / 1024));
    // VmHWM is the highest resident size over the whole run, so it covers rendering and both
    // exports.
    std::printf("peak memory: %ld kB\n", ProcessStatusKb("VmHWM:"));
    return 0;
}

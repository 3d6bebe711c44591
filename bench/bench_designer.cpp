// Opens the designer on the automatic layout of a 30-column wage sheet and makes 200 edits, each of
// which rebuilds the design surface; prints the seconds to open, the milliseconds an edit takes, an
// undo of all of them, and the memory the process holds.
#include "data/DataSet.h"
#include "report/ReportAutoLayout.h"
#include "report/designer/ReportDesigner.h"
#include "support/BenchFigures.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QUndoStack>
#include <cstdio>

namespace {
constexpr int kEdits = 200;

void AddColumns(TDataSet& set) {
    for (int i = 0; i < 4; ++i)
        set.AddField(QStringLiteral("S%1").arg(i), TFieldType::Text, QStringLiteral("文字%1").arg(i + 1),
                     true, 8);
    for (int i = 0; i < 26; ++i)
        set.AddField(QStringLiteral("F%1").arg(i), TFieldType::Float, QStringLiteral("项目%1").arg(i + 1));
    set.CreateDataSet();
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const long startKb = ProcessStatusKb("VmRSS:");
    TDataSet set;
    AddColumns(set);
    const TReportDocument doc = TReportAutoLayout::Build(set, QStringLiteral("工资表"));
    qsizetype items = 0;
    for (const TReportBand& band : doc.Bands)
        items += band.Items.size();

    QElapsedTimer timer;
    timer.start();
    TReportDesigner designer(doc, QStringLiteral("工资表"));
    designer.SetSources({{QStringLiteral("d0"), &set}}, {QStringLiteral("u_Company")});
    designer.show();
    QCoreApplication::processEvents();
    std::printf("open designer on %lld items: %.3f s\n", static_cast<long long>(items), LapSeconds(timer));

    int detail = 0;
    for (int b = 0; b < doc.Bands.size(); ++b)
        if (doc.Bands.at(b).Type == TReportBand::TType::Detail)
            detail = b;
    designer.SelectItems({{detail, 0}});
    timer.restart();
    for (int i = 0; i < kEdits; ++i) {
        designer.NudgeSelection(QPointF(i % 2 == 0 ? 1 : -1, 0));
        designer.grab(); // paint the surface as a user would see it
    }
    std::printf("edit with repaint: %.2f ms each\n", LapSeconds(timer) * 1000 / kEdits);
    timer.restart();
    while (designer.UndoStack()->canUndo())
        designer.UndoStack()->undo();
    std::printf("undo %d edits: %.3f s\n", kEdits, LapSeconds(timer));
    std::printf("memory: %ld kB (%ld kB more than at start)\n", ProcessStatusKb("VmRSS:"),
                ProcessStatusKb("VmRSS:") - startKb);
    std::printf("peak memory: %ld kB\n", ProcessStatusKb("VmHWM:"));
    return 0;
}

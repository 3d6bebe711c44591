// Shows a 50,000 × 40 list in the grid on the offscreen platform and prints, one line each, the
// seconds to show it, to apply a quick filter, to clear it and to sort, and the memory the
// process holds. The rows live in memory only; no database is involved.
#include "data/DataSet.h"
#include "data/ScriptedPrompter.h"
#include "operators/CurrentOperator.h"
#include "support/BenchFigures.h"
#include "ui/DBGrid.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <cstdio>

namespace {

constexpr int kRows = 50000;
constexpr int kTexts = 14;
constexpr int kFloats = 13;
constexpr int kIntegers = 13; // 40 columns in all

// Fields and TSqlRows columns are added in the same order, texts then floats then integers, and
// each row's values follow that order, so value k belongs to column k.
void Fill(TDataSet& set) {
    TSqlRows rows;
    for (int i = 1; i <= kTexts; ++i) {
        set.AddField(QStringLiteral("S%1").arg(i), TFieldType::Text, QStringLiteral("文字%1").arg(i), true,
                     40)
            ->SetDisplayWidth(90);
        rows.Columns << QStringLiteral("S%1").arg(i);
    }
    for (int i = 1; i <= kFloats; ++i) {
        set.AddField(QStringLiteral("F%1").arg(i), TFieldType::Float, QStringLiteral("金额%1").arg(i))
            ->SetDisplayWidth(70);
        rows.Columns << QStringLiteral("F%1").arg(i);
    }
    for (int i = 1; i <= kIntegers; ++i) {
        set.AddField(QStringLiteral("I%1").arg(i), TFieldType::Integer, QStringLiteral("整数%1").arg(i))
            ->SetDisplayWidth(50);
        rows.Columns << QStringLiteral("I%1").arg(i);
    }
    rows.Rows.reserve(kRows);
    for (int r = 0; r < kRows; ++r) {
        QVariantList values;
        values.reserve(kTexts + kFloats + kIntegers);
        for (int i = 0; i < kTexts; ++i)
            values << QStringLiteral("员工%1-%2").arg((r * 7919 + i) % kRows, 5, 10, QLatin1Char('0')).arg(i);
        for (int i = 0; i < kFloats; ++i)
            values << (r % 1000) * 1.25 + i;
        for (int i = 0; i < kIntegers; ++i)
            values << (r * 31 + i) % 997;
        rows.Rows << values;
    }
    set.Load(rows);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TScriptedPrompter prompts;
    TPrompterScope scope(prompts);
    CurrentOperator().LoginId = QStringLiteral("sa");

    const long startKb = ProcessStatusKb("VmRSS:");
    TDataSet set;
    Fill(set);
    // Taken between loading and showing, it splits the memory in two. This minus startKb is the
    // rows alone; endKb minus this is what the grid adds.
    const long rowsKb = ProcessStatusKb("VmRSS:");

    QWidget window;
    window.resize(1280, 800);
    QElapsedTimer timer;
    timer.start();
    auto* grid = new TDBGrid(&window);
    grid->SetDataSet(&set);
    grid->SetLayout(QString()); // the layout id of a list without a database row
    grid->AddSumFooter(set.FieldByName(QStringLiteral("F1")));
    window.show();
    // Events are processed and the view repainted, so each timing includes painting what is shown.
    QApplication::processEvents();
    grid->View()->repaint();
    std::printf("grid-show rows=%d cols=%d seconds=%.3f\n", grid->RowCount(), grid->ColumnCount(),
                LapSeconds(timer));

    grid->QuickFilter(QStringLiteral("员工0012"));
    QApplication::processEvents();
    grid->View()->repaint();
    std::printf("grid-quickfilter shown=%d seconds=%.3f\n", grid->RowCount(), LapSeconds(timer));

    // An empty filter is applied to bring back the unfiltered list.
    grid->QuickFilter(QString());
    QApplication::processEvents();
    grid->View()->repaint();
    std::printf("grid-quickfilter-clear shown=%d seconds=%.3f\n", grid->RowCount(), LapSeconds(timer));

    // Two sort keys, text descending then float ascending; the sort after it times a single
    // integer key.
    set.SetSort(QStringLiteral("S3 DESC,F2 ASC"));
    QApplication::processEvents();
    grid->View()->repaint();
    std::printf("grid-sort text+float seconds=%.3f\n", LapSeconds(timer));

    set.SetSort(QStringLiteral("I5 ASC"));
    QApplication::processEvents();
    grid->View()->repaint();
    std::printf("grid-sort integer seconds=%.3f\n", LapSeconds(timer));

    const long endKb = ProcessStatusKb("VmRSS:");
    // Kilobytes over 1024 give megabytes; VmHWM is the process's peak resident size.
    std::printf("grid-memory rows-mb=%.1f grid-mb=%.1f process-mb=%.1f peak-mb=%.1f\n",
                (rowsKb - startKb) / 1024.0, (endKb - rowsKb) / 1024.0, endKb / 1024.0,
                ProcessStatusKb("VmHWM:") / 1024.0);
    return 0;
}

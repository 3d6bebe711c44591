// The wage sheet window at 2,000 employees and 40 items, 20 of them formulas: opening the window on
// the sheet, typing a value into a cell and moving on (its row recomputed, the footer sums after it),
// and saving through the window. Runs on the offscreen platform; prints both engines side by side.
#include "config/Options.h"
#include "data/DataSet.h"
#include "data/Database.h"
#include "data/ScriptedPrompter.h"
#include "operators/CurrentOperator.h"
#include "payroll/gzAccountable.h"
#include "payroll/gzAccountableSet.h"
#include "payroll/gzSheetGrid.h"
#include "support/BenchFigures.h"
#include "support/RandomSheet.h"
#include "support/TestDatabase.h"
#include "support/WageSheetFixtures.h"
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kEmployees = 2000;
constexpr int kItems = 40;
constexpr int kFormulas = 20;
// The window is opened three times and the median is kept. Only the last window survives, for the
// edits and the save.
constexpr int kOpens = 3;
constexpr int kEdits = 50;

// Open and Save are in seconds and TypeMs is in milliseconds, matching the units printed in main.
struct RFigures {
    double Open = 0;
    double TypeMs = 0;
    double Save = 0;
};

RFigures Measure(const char* engine) {
    TScriptedPrompter prompts;
    TPrompterScope scope(prompts);
    // The engine variable is set before the fresh database is made and connected, so every step
    // after it runs on the engine being measured.
    qputenv("ZQHRM_TEST_ENGINE", engine);
    TFreshDatabase fresh;
    if (!Db().Connect(fresh.ConnectionString()))
        throw std::runtime_error("the bench database did not connect");
    LoadOptions();
    CurrentOperator().LoginId = QStringLiteral("sa");
    FillRandomSheet(kEmployees, kItems, kFormulas);

    RFigures f;
    QList<double> opens;
    QElapsedTimer timer;
    // Each open is timed from construction through show and one pass of the event loop.
    for (int i = 0; i < kOpens; ++i) {
        timer.start();
        auto* window = new TgzAccountableFrm;
        window->show();
        QApplication::processEvents();
        opens << timer.nsecsElapsed() / 1e9;
        if (i + 1 < kOpens) {
            window->hide();
            delete window;
        }
    }
    f.Open = Median(opens);

    TgzAccountableFrm* window = nullptr;
    // The window is found again among the top-level widgets, since only the last one built was
    // kept.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<TgzAccountableFrm*>(w))
            window = found;
    TgzSheetGrid* grid = window->CurrentGrid();
    TgzAccountableSet& sheet = grid->Sheet();
    // The first input number item's column.
    int column = -1;
    // The search stops at the first column whose field exists, is not read-only for the sheet and
    // holds floats. ColumnField can return null, which the check allows for.
    for (int c = 0; c < grid->ColumnCount() && column < 0; ++c) {
        TField* field = grid->ColumnField(c);
        if (field && !sheet.IsReadOnlyField(field) && field->DataType() == TFieldType::Float)
            column = c;
    }
    if (column < 0)
        throw std::runtime_error("the sheet has no input number column");
    QTableView* view = grid->View();
    QList<double> edits;
    for (int i = 0; i < kEdits; ++i) {
        // The stride of 37 gives rows 0, 37, 74 and so on up to 49 * 37 = 1813, so each of the 50
        // edits lands on a different row.
        const QModelIndex index = view->model()->index(i * 37 % kEmployees, column);
        view->setCurrentIndex(index);
        if (!view->indexWidget(index))
            view->edit(index);
        auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(index));
        if (!editor)
            throw std::runtime_error("the cell took no editor");
        editor->selectAll();
        QTest::keyClicks(editor, QString::number(1000 + i));
        // Typing happens before the timer starts, so the figure is only Return, which commits and
        // moves on, plus fetching the footer text for that column.
        timer.start();
        QTest::keyClick(editor, Qt::Key_Return);
        grid->FooterText(grid->ColumnField(column));
        edits << timer.nsecsElapsed() / 1e6;
    }
    f.TypeMs = Median(edits);
    // If nothing was recorded as changed, the save below would measure nothing, so the run stops
    // here.
    if (window->State() != TgzAccountableFrm::Modified)
        throw std::runtime_error("typing left the page unmodified");

    // Rows whose formulas divide by zero are saved with their stored values.
    prompts.ButtonAnswers.enqueue(TPromptButton::Ok);
    timer.start();
    window->Save();
    f.Save = timer.nsecsElapsed() / 1e9;
    if (window->State() != TgzAccountableFrm::Browsing || sheet.DataSet().IsEmpty())
        throw std::runtime_error("the sheet was not saved");
    window->hide();
    delete window;
    ResetOptions();
    // Disconnecting lets the next engine's Measure connect to its own fresh database.
    Db().SetConnected(false);
    return f;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        // SQLite runs before PostgreSQL. An exception from either one skips every printed figure
        // and exits with 1.
        const RFigures lite = Measure("sqlite");
        const RFigures pg = Measure("postgres");
        std::printf("sheetwin %d employees x %d items (%d formulas)    %12s %12s\n", kEmployees, kItems, kFormulas,
                    "sqlite", "postgres");
        std::printf("  open the window on the sheet, seconds          %12.3f %12.3f\n", lite.Open, pg.Open);
        std::printf("  type a value and move on, milliseconds        %12.3f %12.3f\n", lite.TypeMs, pg.TypeMs);
        std::printf("  save through the window, seconds               %12.3f %12.3f\n", lite.Save, pg.Save);
        // The peak is for the whole process, across both engines, so it gets a single column.
        std::printf("  peak memory of the process, MB                 %12.1f\n", ProcessStatusKb("VmHWM:") / 1024.0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_sheetwin: %s\n", e.what());
        return 1;
    }
    return 0;
}

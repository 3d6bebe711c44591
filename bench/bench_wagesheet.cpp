// The wage sheet at 2,000 employees and 40 items, 20 of them formulas chained over earlier items:
// load and compute, compute alone, recompute one edited row, save; and the same sheet computed the
// old way, one "select (…)" per formula and row on the engine, as the reference. Prints the
// figures of both engines side by side, the peak memory, and how many values differ from the
// reference (PostgreSQL's arithmetic is the one our evaluator follows; SQLite's is binary floating
// point and whole-number division, so there the reference is for timing only).
// ZQHRM_BENCH_LOAD_ONLY or ZQHRM_BENCH_SAVE_ONLY stop after that figure, for profiling.
#include "config/Options.h"
#include "data/DataSet.h"
#include "data/Database.h"
#include "data/ScriptedPrompter.h"
#include "operators/CurrentOperator.h"
#include "payroll/gzAccountableSet.h"
#include "support/BenchFigures.h"
#include "support/RandomSheet.h"
#include "support/SheetReference.h"
#include "support/TestDatabase.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kEmployees = 2000;
constexpr int kItems = 40;
constexpr int kFormulas = 20;
constexpr int kLoads = 5;
constexpr int kEdits = 200;
constexpr int kSaves = 3;

struct RFigures {
    double Load = 0;
    double Compute = 0;
    double RecomputeMs = 0;
    double Save = 0;
    double Reference = 0;
    int Compared = 0;
    int Differ = 0;
};


void CompareWithReference(TgzAccountableSet& set, const QList<RItemSpec>& items, const QList<int>& ids, RFigures& f) {
    TDataSet& data = set.DataSet();
    QElapsedTimer timer;
    qint64 elapsed = 0;
    for (data.First(); !data.Eof(); data.Next()) {
        const RReferenceRow row = ReferenceRowOf(set, ids);
        timer.start();
        const QList<RReferenceValue> expected = ReferenceRow(Db(), items, row);
        elapsed += timer.nsecsElapsed();
        for (int k = 0; k < items.size(); ++k) {
            if (items[k].Formula.isEmpty())
                continue;
            ++f.Compared;
            const QVariant mine = set.ShownField(ids[k])->Value();
            const bool failed = set.FailedItemsFld->AsString().contains(QStringLiteral(",%1,").arg(ids[k]));
            if (failed != expected[k].Failed || ValueText(mine) != ValueText(expected[k].Value))
                ++f.Differ;
        }
    }
    f.Reference = elapsed / 1e9;
}

RFigures Measure(const char* engine) {
    TScriptedPrompter prompts;
    TPrompterScope scope(prompts);
    qputenv("ZQHRM_TEST_ENGINE", engine);
    TFreshDatabase fresh;
    if (!Db().Connect(fresh.ConnectionString()))
        throw std::runtime_error("the bench database did not connect");
    LoadOptions();
    CurrentOperator().LoginId = QStringLiteral("sa");
    const RRandomSheet fixture = FillRandomSheet(kEmployees, kItems, kFormulas);
    const QList<RItemSpec>& items = fixture.Items;
    const QList<int>& ids = fixture.Ids;
    const RgzAccount& account = fixture.Account;
    const RGzMonth& month = fixture.Month;

    RFigures f;
    TgzAccountableSet set(account);
    QList<double> loads, computes;
    QElapsedTimer timer;
    for (int i = 0; i < kLoads; ++i) {
        timer.start();
        set.LoadSheet(month);
        loads << timer.nsecsElapsed() / 1e9;
        computes << set.LostTime();
    }
    f.Load = Median(loads);
    f.Compute = Median(computes);
    if (qEnvironmentVariableIsSet("ZQHRM_BENCH_LOAD_ONLY")) {
        std::printf("%s load %.3f compute %.1f ms\n", engine, f.Load, f.Compute * 1000);
        std::fflush(stdout);
        std::_Exit(0);
    }

    TField* typed = nullptr;
    for (int k = 0; k < items.size() && !typed; ++k)
        if (items[k].Formula.isEmpty() && items[k].Type == 0)
            typed = set.StoredField(ids[k]);
    QList<double> edits;
    for (int i = 0; i < kEdits; ++i) {
        set.DataSet().SetRecNo(1 + i % kEmployees);
        timer.start();
        set.DataSet().Edit();
        typed->SetValue(1000 + i);
        set.DataSet().Post();
        edits << timer.nsecsElapsed() / 1e6;
    }
    f.RecomputeMs = Median(edits);

    QList<double> saves;
    for (int i = 0; i < kSaves; ++i) {
        // Rows whose formulas divide by zero are saved with their stored values.
        prompts.ButtonAnswers.enqueue(TPromptButton::Ok);
        timer.start();
        if (!set.SaveSheet())
            throw std::runtime_error("the sheet was not saved");
        saves << timer.nsecsElapsed() / 1e9;
    }
    f.Save = Median(saves);
    if (qEnvironmentVariableIsSet("ZQHRM_BENCH_SAVE_ONLY")) {
        std::printf("%s save %.3f\n", engine, f.Save);
        std::fflush(stdout);
        Db().SetConnected(false);
        return f;
    }

    CompareWithReference(set, items, ids, f);
    ResetOptions();
    Db().SetConnected(false);
    return f;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    try {
        // ZQHRM_BENCH_ENGINE=postgres (or sqlite) measures one engine alone, for profiling.
        const QByteArray only = qgetenv("ZQHRM_BENCH_ENGINE");
        const RFigures lite = only.isEmpty() || only == "sqlite" ? Measure("sqlite") : RFigures{};
        const RFigures pg = only.isEmpty() || only == "postgres" ? Measure("postgres") : RFigures{};
        std::printf("wagesheet %d employees x %d items (%d formulas)   %12s %12s\n", kEmployees, kItems, kFormulas,
                    "sqlite", "postgres");
        std::printf("  load + compute, seconds                        %12.3f %12.3f\n", lite.Load, pg.Load);
        std::printf("  compute alone, milliseconds                    %12.1f %12.1f\n", lite.Compute * 1000, pg.Compute * 1000);
        std::printf("  recompute one edited row, milliseconds         %12.3f %12.3f\n", lite.RecomputeMs, pg.RecomputeMs);
        std::printf("  save, seconds                                  %12.3f %12.3f\n", lite.Save, pg.Save);
        std::printf("  reference, one select per formula, seconds     %12.3f %12.3f\n", lite.Reference, pg.Reference);
        std::printf("  reference / compute alone                      %12.0fx %11.0fx\n", lite.Reference / lite.Compute,
                    pg.Reference / pg.Compute);
        std::printf("  values differing from the reference            %6d/%-5d %6d/%-5d\n", lite.Differ, lite.Compared,
                    pg.Differ, pg.Compared);
        std::printf("  peak memory of the process, MB                 %12.1f\n", ProcessStatusKb("VmHWM:") / 1024.0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_wagesheet: %s\n", e.what());
        return 1;
    }
    return 0;
}

// Loads a wage-sheet-sized table (100,000 rows x 30 columns) from each engine into a record set
// and prints the seconds it took and the memory the rows hold.
#include "data/DataSet.h"
#include "data/Database.h"
#include "data/QuerySet.h"
#include "data/ScriptedPrompter.h"
#include "support/BenchFigures.h"
#include "support/TestDatabase.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <cstdio>

namespace {

constexpr int kRows = 100000;
constexpr int kPerType = 10;

// Id plus ten each of integer, float and 40-character text columns: 31 columns. The float type is
// named per engine.
QString CreateSql(bool server) {
    QStringList columns{QStringLiteral("Id integer primary key")};
    for (int i = 1; i <= kPerType; ++i)
        columns << QStringLiteral("I%1 integer").arg(i) << QStringLiteral("F%1 %2").arg(i).arg(server ? "double precision" : "float")
                << QStringLiteral("S%1 varchar(40)").arg(i);
    return QStringLiteral("create table bench (%1)").arg(columns.join(u','));
}

// Id is i, In is i·n, and Fn is i·n.25, so i = 2, n = 3 gives 6 and 6.5. Sn is a text built from i
// and n.
QString FillSql(bool server) {
    QStringList names{QStringLiteral("Id")}, values{QStringLiteral("i")};
    for (int i = 1; i <= kPerType; ++i) {
        names << QStringLiteral("I%1").arg(i) << QStringLiteral("F%1").arg(i) << QStringLiteral("S%1").arg(i);
        values << QStringLiteral("i*%1").arg(i) << QStringLiteral("i*%1.25").arg(i)
               << (server ? QStringLiteral("'员工' || i || '-%1'").arg(i) : QStringLiteral("'员工' || i || '-%1'").arg(i));
    }
    if (server)
        return QStringLiteral("insert into bench (%1) select %2 from generate_series(1, %3) as g(i)")
            .arg(names.join(u','), values.join(u','))
            .arg(kRows);
    // arg() with two strings fills %1 and %2; the next arg(kRows) fills the lowest remaining
    // marker, %3. The recursive common table expression stands before the insert.
    return QStringLiteral("with recursive s(i) as (select 1 union all select i+1 from s where i < %3) "
                          "insert into bench (%1) select %2 from s")
        .arg(names.join(u','), values.join(u','))
        .arg(kRows);
}

// Fields in the table's column order: Id first, then integer, float and text for each of 1 to 10.
class TBenchSet : public TQuerySet {
public:
    TBenchSet() {
        AddField(TFieldType::Integer, QStringLiteral("Id"), QString(), false);
        for (int i = 1; i <= kPerType; ++i) {
            AddField(TFieldType::Integer, QStringLiteral("I%1").arg(i), QStringLiteral("整数%1").arg(i), true);
            AddField(TFieldType::Float, QStringLiteral("F%1").arg(i), QStringLiteral("金额%1").arg(i), true);
            AddField(TFieldType::Text, QStringLiteral("S%1").arg(i), QStringLiteral("文字%1").arg(i), true, 40);
        }
    }
};

void Measure(const char* engine) {
    qputenv("ZQHRM_TEST_ENGINE", engine);
    TFreshDatabase fresh;
    TDatabase& db = Db();
    db.Open(fresh.ConnectionString());
    db.Execute(CreateSql(db.IsServer()));
    db.Execute(FillSql(db.IsServer()));

    // Resident size before and after the open; the difference is the memory the loaded rows take.
    const long before = ProcessStatusKb("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    TBenchSet set;
    // order by Id gives both engines the same row order.
    const int count = set.Open(QStringLiteral("select * from bench order by Id"));
    const double seconds = timer.nsecsElapsed() / 1e9;
    const long after = ProcessStatusKb("VmRSS:");
    std::printf("recordset-load %-8s rows=%d cols=31 seconds=%.3f rows-memory-mb=%.1f process-peak-mb=%.1f\n", engine,
                count, seconds, (after - before) / 1024.0, ProcessStatusKb("VmHWM:") / 1024.0);
    std::fflush(stdout);
    db.SetConnected(false);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // Without an argument the program runs itself once per engine. It stops at the first child
    // that does not return 0.
    if (args.size() < 2) {
        // One process per engine, so that each memory figure starts from a fresh heap.
        for (const char* engine : {"sqlite", "postgres"})
            if (QProcess::execute(QCoreApplication::applicationFilePath(), {QString::fromLatin1(engine)}) != 0)
                return 1;
        return 0;
    }
    TScriptedPrompter prompts;
    TPrompterScope scope(prompts);
    try {
        // With an argument, that engine is measured in this process.
        Measure(qPrintable(args[1]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_recordset: %s\n", e.what());
        return 1;
    }
    return 0;
}

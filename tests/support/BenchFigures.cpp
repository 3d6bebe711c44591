/*
 * Helpers the benchmarks share. They read a memory figure from the process status file, time laps,
 * take a median, and run one measurement per engine under a scripted prompter. RunOnBothEngines
 * turns any std::exception into exit code 1.
 */
#include "support/BenchFigures.h"
#include "data/ScriptedPrompter.h"
#include <algorithm>
#include <cstdio>
#include <exception>
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>

long ProcessStatusKb(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // Each status line puts the number after the key, as in "VmRSS:     1234 kB". Trimming and
    // taking the first space-separated token gives 1234.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLong();
    return -1;
}

double LapSeconds(QElapsedTimer& timer) {
    const double seconds = timer.nsecsElapsed() / 1e9;
    timer.restart();
    return seconds;
}

double Median(QList<double> values) {
    std::sort(values.begin(), values.end());
    // With an even count this takes the upper of the two middle values. Four sorted values give
    // index 2.
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

int RunOnBothEngines(int argc, char* argv[], const char* name, const std::function<void(const char* engine)>& measure) {
    QCoreApplication app(argc, argv);
    TScriptedPrompter prompts;
    TPrompterScope scope(prompts);
    try {
        for (const char* engine : {"sqlite", "postgres"})
            measure(engine);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", name, e.what());
        return 1;
    }
    return 0;
}

#pragma once
#include <QElapsedTimer>
#include <QList>
#include <functional>

// The figures the benchmarks print.

// A figure from /proc/self/status in kilobytes ("VmRSS:" now, "VmHWM:" the peak), or -1 when it
// cannot be read.
long ProcessStatusKb(const char* key);
// Seconds since the timer last started, and starts it again for the next figure.
double LapSeconds(QElapsedTimer& timer);
// The middle one of the measurements (0 when there are none).
double Median(QList<double> values);
// The whole program of a benchmark without windows: measure runs for SQLite, then PostgreSQL, with
// prompts answered by a script; a failure is printed under the benchmark's name and ends it with 1.
int RunOnBothEngines(int argc, char* argv[], const char* name, const std::function<void(const char* engine)>& measure);

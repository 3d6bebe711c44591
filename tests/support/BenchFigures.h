#pragma once
#include <QElapsedTimer>
#include <QList>

// The figures the benchmarks print.

// A figure from /proc/self/status in kilobytes ("VmRSS:" now, "VmHWM:" the peak), or -1 when it
// cannot be read.
long ProcessStatusKb(const char* key);
// Seconds since the timer last started, and starts it again for the next figure.
double LapSeconds(QElapsedTimer& timer);
// The middle one of the measurements (0 when there are none).
double Median(QList<double> values);

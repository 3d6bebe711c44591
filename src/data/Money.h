#pragma once
#include <QList>

// Rounding of amounts on their decimal text (15 significant digits, half away from zero), so that
// 2.675 rounds to 2.68 as a clerk expects, not to 2.67 as scaling the binary double would.
class TMoney {
public:
    static double Round(double value, int decimals);
    // The value as its 15 significant digits say it (0.1 + 0.2 becomes 0.3).
    static double Normalize(double value);
    // Added with extended precision and rounded once, at the end.
    static double Sum(const QList<double>& values);
};

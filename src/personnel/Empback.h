#pragma once
#include "personnel/Empjout.h"

// A departure with the return from it (empback, keyed by the departure). The profile uses the
// departure part only.
struct REmpback : REmpjout {
    QDate BackDate;
    std::optional<int> BackDeptId;
    QString BackDuty;
    QString Backman;
    QString Backmarks;
};

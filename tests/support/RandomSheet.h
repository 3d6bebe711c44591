#pragma once
#include "payroll/gzMonth.h"
#include "support/WageSheetFixtures.h"
#include <QList>
#include <QRandomGenerator>
#include <QString>

// A wage sheet made up from a seed, for comparing the engine with the reference computation and
// for the benchmark: items whose formulas chain over earlier items (arithmetic, %, case when,
// round, greatest, the bracketed row values, text results), and rows with values, NULLs and zeros.
// Labels never contain one another, so the reference's text replacement is sound.
QList<RItemSpec> RandomSheetItems(QRandomGenerator& random, int itemCount, int formulaCount);

// One row's month record ("EmpDuty=…;Joindate=…;Jijian=…") and item values ("f12=…;…") for
// SeedSheetRow, the item Ids given in item order.
struct RRandomRow {
    QString Monthemp;
    QString Values;
};
RRandomRow RandomSheetRow(QRandomGenerator& random, const QList<RItemSpec>& items, const QList<int>& ids);

// The benchmarks' sheet: the employees 1 to `employees` in department 01, an account set of random
// items, and the sheet of June 2012 with a random row for every employee.
struct RRandomSheet {
    QList<RItemSpec> Items;
    RgzAccount Account;
    QList<int> Ids;
    RGzMonth Month;
};
RRandomSheet FillRandomSheet(int employees, int items, int formulas);

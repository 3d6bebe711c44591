#pragma once
#include "payroll/gzAccount.h"
#include <QList>
#include <QString>

// Account sets, items, months and sheet rows written straight into the tables, for tests of the
// wage engine and its benchmark. Items go in without the formula check, so a test can store the
// formulas the check would refuse (a stored formula may predate the check).
struct RItemSpec {
    QString Label;
    QString Formula;
    int Type = 0; // 0 number, 1 text
    int Xiaoshu = 2;
    bool IsTotal = false;
};

RgzAccount NewWageAccount(const QString& name);
// Appends the items to the set in the order given; returns their Ids (their columns are fId).
QList<int> AddWageItems(const RgzAccount& account, const QList<RItemSpec>& items);
int SeedWageMonth(int year, int month, bool locked = false, const QString& checkman = {});
// One employee on the sheet: his month record (columns "EmpDuty=经理;Joindate=2005-03-01;...", EmpId
// set from empId) and his wage row (item values "f12=3000;f13=abc;"). Values are bound as texts,
// an empty value is NULL. Returns the wage row's Id.
int SeedSheetRow(const RgzAccount& account, int monthId, int empId, const QString& monthemp = {},
                 const QString& values = {});

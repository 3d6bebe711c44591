#pragma once
#include <QMap>
#include <QString>
#include <QStringList>

class TDatabase;

// Employees written straight into the tables, for tests that need many kinds of them.
//
// The text lists column=value pairs separated by ';'. Bare names are employee columns (Id included),
// "j." ones go to his empjoin row, "t." ones to his emptrials row and "d." ones to a departure
// (empjout) that becomes his current one. Values are bound as texts; an empty value is NULL.
//   SeedEmployee("Id=3;Name=王五;Birthday=1980-03-15;j.Code=A01;j.DutyDeptId=2;d.DisDate=2020-05-01")
void SeedEmployee(const QString& values);
// Departments written as "code" or "code=name", their Ids following the list order from 1.
void SeedDepartments(const QStringList& rows);
// One row of texts bound by column name; an empty text is NULL.
void InsertRow(const QString& table, const QMap<QString, QString>& columns);
// The Ids a select's first column holds, in the order it returns them.
QList<int> Ids(TDatabase& db, const QString& sql);

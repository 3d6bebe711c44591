#pragma once
#include "data/SchemaModel.h"

// The system's tables, version by version. A new module appends a step; steps are never edited
// once released, since databases in the field record which of them they have.
const QList<TSchemaStep>& SystemSchemaSteps();
int LatestSchemaVersion();
// The table as the newest schema describes it (created by one step, widened by later ones).
TTableDef SystemTable(const QString& name);

// The pick lists every new database starts with, at positions 0 to 28: label and lines.
struct TSeedPickList {
    QString Label;
    QStringList Lines;
};
const QList<TSeedPickList>& SeedPickLists();

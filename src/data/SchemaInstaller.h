#pragma once
#include "data/SchemaModel.h"

class TDatabase;

// Brings a database to the newest schema on connect: an empty database receives every table and
// the seed rows, an older one the later steps, a current one is only read. Every change happens in
// one transaction (under an advisory lock on PostgreSQL, so two first starts do not race).
class TSchemaInstaller {
public:
    static void Ensure(TDatabase& db);
    static void Ensure(TDatabase& db, const QList<TSchemaStep>& steps);
    // The version recorded in the database; 0 when it has no schema_version table.
    static int RecordedVersion(TDatabase& db);

private:
    static void Upgrade(TDatabase& db, const QList<TSchemaStep>& steps);
};

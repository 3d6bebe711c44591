/*
 * Compares the recorded schema version with the last step's and, when older, applies the missing
 * steps in order inside one transaction. Each step creates its tables and indexes, adds columns,
 * seeds rows and then records its version.
 */
#include "data/SchemaInstaller.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "data/Errors.h"
#include "data/SchemaDdl.h"
#include "data/SystemSchema.h"
#include "data/Transaction.h"

namespace {

const QString kVersionTable = QStringLiteral("schema_version");

// Checks every table of every step, not only those of the first step.
bool HasAnyTableOf(TDatabase& db, const QList<TSchemaStep>& steps) {
    for (const auto& step : steps)
        for (const auto& table : step.NewTables)
            if (db.TableExists(table.Name))
                return true;
    return false;
}

} // namespace

int TSchemaInstaller::RecordedVersion(TDatabase& db) {
    if (!db.TableExists(kVersionTable))
        return 0;
    return VarToInt(db.SelectValue(QStringLiteral("select max(Version) from schema_version")));
}

void TSchemaInstaller::Ensure(TDatabase& db) { Ensure(db, SystemSchemaSteps()); }

void TSchemaInstaller::Ensure(TDatabase& db, const QList<TSchemaStep>& steps) {
    // Steps are expected in ascending version order, the last being the newest. Example: recorded
    // 3 with latest 5 runs steps 4 and 5; recorded 6 throws.
    const int latest = steps.isEmpty() ? 0 : steps.last().Version;
    const int recorded = RecordedVersion(db);
    if (recorded == latest)
        return;
    if (recorded > latest)
        throw EAppError(QStringLiteral("数据库的结构版本(%1)比本程序(%2)新,请使用新版本的程序.").arg(recorded).arg(latest));
    TTransaction transaction(db);
    Upgrade(db, steps);
    transaction.Commit();
}

void TSchemaInstaller::Upgrade(TDatabase& db, const QList<TSchemaStep>& steps) {
    if (db.IsServer())
        db.Select(QStringLiteral("select pg_advisory_xact_lock(23121, 0)"));
    // Read again under the lock: another workstation may have finished the work meanwhile.
    int version = 0;
    if (db.TableExists(kVersionTable)) {
        version = RecordedVersion(db);
    } else {
        // Tables of the system without a version table are refused rather than overwritten or
        // guessed at.
        if (HasAnyTableOf(db, steps))
            throw EAppError(QStringLiteral("数据库中已有本系统的表,但没有结构版本记录,不能自动建立数据库结构."));
        db.Execute(QStringLiteral("create table schema_version (Version integer not null)"));
        db.Execute(QStringLiteral("insert into schema_version (Version) values (0)"));
    }

    const TSchemaDdl ddl(db.Engine());
    for (const auto& step : steps) {
        if (step.Version <= version)
            continue;
        for (const auto& table : step.NewTables)
            for (const auto& statement : ddl.CreateTable(table))
                db.Execute(statement);
        for (const auto& added : step.NewColumns)
            db.Execute(ddl.AddColumn(added.first, added.second));
        if (step.Seed)
            step.Seed(db);
        // The single row is updated after each step, so the recorded version follows the steps
        // applied.
        db.Execute(QStringLiteral("update schema_version set Version = :Version"),
                   {MakeParam(QStringLiteral("Version"), step.Version)});
    }
}

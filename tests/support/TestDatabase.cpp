/*
 * Gives each test its own empty database on the engine chosen by ZQHRM_TEST_ENGINE. On SQLite that
 * is an empty file in a temporary folder. On PostgreSQL it is a uniquely named database, created
 * and later dropped through a separate connection to the server's postgres database. TDbFixture
 * connects the process-wide Db() to it with a scripted prompter in place. Its members are built
 * before its constructor body runs, so the database exists and prompts are captured by the time
 * Connect is called, and its destructor disconnects before the member destructors drop the
 * database.
 */
#include "support/TestDatabase.h"
#include "data/ConnectionString.h"
#include "data/Database.h"
#include "data/Errors.h"
#include "data/ScriptedPrompter.h"
#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>

namespace {

// Counts the databases made in this process and is joined with the process id in the name, so
// neither two fixtures nor two test processes running at once share a database.
QAtomicInt gDatabaseCounter;

QString RequiredEnv(const char* name) {
    const QString value = qEnvironmentVariable(name);
    if (value.isEmpty())
        throw std::runtime_error(std::string(name) +
                                 " is not set: run the tests through 'make test', which starts the PostgreSQL test server");
    return value;
}

// Runs one statement on a short-lived connection to the postgres database, because the database
// being created or dropped is not the one this connection uses.
void OnMaintenanceDatabase(const QString& sql) {
    TDatabase admin;
    admin.Open(TFreshDatabase::ServerConnectionString(QStringLiteral("postgres")));
    admin.Execute(sql);
}

} // namespace

TEngine TFreshDatabase::EngineUnderTest() {
    return qEnvironmentVariable("ZQHRM_TEST_ENGINE") == u"postgres" ? TEngine::PostgreSQL : TEngine::SQLite;
}

QString TFreshDatabase::EngineName() {
    return EngineUnderTest() == TEngine::PostgreSQL ? QStringLiteral("postgres") : QStringLiteral("sqlite");
}

QString TFreshDatabase::ServerConnectionString(const QString& database) {
    return TConnectionString::ForPostgres(RequiredEnv("ZQHRM_PG_HOST"), RequiredEnv("ZQHRM_PG_PORT").toInt(), database,
                                          RequiredEnv("ZQHRM_PG_USER"), QString());
}

TFreshDatabase::TFreshDatabase() : FEngine(EngineUnderTest()) {
    if (FEngine == TEngine::SQLite) {
        // An empty file is an empty database to SQLite; the program itself creates no file but
        // the default database.
        const QString file = FFolder.filePath(QStringLiteral("test.db"));
        QFile created(file);
        if (!created.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot create " + file.toStdString());
        FConnectionString = TConnectionString::ForSqlite(file);
        return;
    }
    // fetchAndAddRelaxed returns the value before the add, so with pid 4321 the first fixture gets
    // zqt_4321_1 and the second gets zqt_4321_2.
    FDatabaseName = QStringLiteral("zqt_%1_%2").arg(QCoreApplication::applicationPid()).arg(gDatabaseCounter.fetchAndAddRelaxed(1) + 1);
    // Clears a leftover of the same name, such as one from an earlier run whose process had the
    // same id; with (force) ends any sessions still on it.
    OnMaintenanceDatabase(QStringLiteral("drop database if exists %1 with (force)").arg(FDatabaseName));
    OnMaintenanceDatabase(QStringLiteral("create database %1 encoding 'UTF8' template template0").arg(FDatabaseName));
    FConnectionString = ServerConnectionString(FDatabaseName);
}

// Only PostgreSQL has a name to drop, since the SQLite file goes with the temporary folder. A
// failed drop is only logged, because a destructor must not throw.
TFreshDatabase::~TFreshDatabase() {
    if (FDatabaseName.isEmpty())
        return;
    try {
        OnMaintenanceDatabase(QStringLiteral("drop database if exists %1 with (force)").arg(FDatabaseName));
    } catch (const std::exception& e) {
        qWarning("could not drop %s: %s", qPrintable(FDatabaseName), e.what());
    }
}

TDbFixture::TDbFixture() {
    // A failed connect leaves its reason with the scripted prompter, so the exception carries the
    // last text the prompter was shown.
    if (!Db().Connect(FDatabase.ConnectionString()))
        throw std::runtime_error("the fresh test database did not connect: " + FPrompts.LastText().toStdString());
    // Clears whatever connecting showed, so each test starts with an empty prompt record.
    FPrompts.Clear();
}

// Ends any open transaction and disconnects before FDatabase's destructor, which runs after this
// body, drops the database.
TDbFixture::~TDbFixture() {
    Db().RollbackTrans();
    Db().SetConnected(false);
}

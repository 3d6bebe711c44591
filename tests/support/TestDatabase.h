#pragma once
#include "data/ScriptedPrompter.h"
#include "data/SqlDialect.h"
#include <memory>
#include <QString>
#include <QTemporaryDir>

// A fresh, empty database on the engine under test (ZQHRM_TEST_ENGINE=sqlite|postgres), dropped
// when the object goes (on SQLite an empty file in a temporary folder). PostgreSQL tests reach the throwaway server that the test command starts
// (ZQHRM_PG_HOST, ZQHRM_PG_PORT, ZQHRM_PG_USER); without it they fail rather than pass unseen.
class TFreshDatabase {
public:
    TFreshDatabase();
    ~TFreshDatabase();
    TFreshDatabase(const TFreshDatabase&) = delete;
    TFreshDatabase& operator=(const TFreshDatabase&) = delete;

    QString ConnectionString() const { return FConnectionString; }
    TEngine Engine() const { return FEngine; }

    static TEngine EngineUnderTest();
    static QString EngineName();
    // A connection string to the test server's database of that name.
    static QString ServerConnectionString(const QString& database);

private:
    TEngine FEngine;
    QTemporaryDir FFolder;
    QString FDatabaseName;
    QString FConnectionString;
};

// Connects the process-wide Db() to a fresh database (schema and seed rows included) with a
// scripted prompter installed; undone at the end of the scope. Data tests create one in init().
class TDbFixture {
public:
    TDbFixture();
    ~TDbFixture();
    TFreshDatabase& Database() { return FDatabase; }
    TScriptedPrompter& Prompts() { return FPrompts; }

private:
    TFreshDatabase FDatabase;
    TScriptedPrompter FPrompts;
    TPrompterScope FScope{FPrompts};
};

#pragma once
#include "data/DBParameter.h"
#include "data/SqlDialect.h"
#include "data/SqlRows.h"
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <functional>
#include <memory>

class TCommand;

// The one connection of the process (and, in tests, any number of extra ones). Every statement
// goes through ExecSQL, Execute or Select with named parameters; errors are EDatabaseError whose
// text is the engine's message, CR LF and the SQL text as the caller wrote it.
class TDatabase {
public:
    static constexpr int CommandTimeoutSeconds = 300;
    static constexpr int ConnectTimeoutSeconds = 120;

    TDatabase();
    ~TDatabase();
    TDatabase(const TDatabase&) = delete;
    TDatabase& operator=(const TDatabase&) = delete;

    // Opens the database and brings its schema up to date; on failure shows
    // "连接时失败,提示如下:" with the reason and returns false, leaving the connection closed.
    // An SQLite file must exist and pass SQLite's quick check; only the default database of the
    // home folder is created when it is missing (the first start).
    bool Connect(const QString& connectionString);
    // Opens without the schema check and without a message, and never creates a file; throws
    // EDatabaseError.
    void Open(const QString& connectionString);
    bool IsConnected() const;
    void SetConnected(bool connected);
    QString ConnectionString() const { return FConnectionString; }
    QString ConnectionValue(const QString& key) const;

    std::unique_ptr<TCommand> CreateCommand(const QString& sql);
    int ExecSQL(const QString& sql, const TDBParameters& params = {}, const TxDBParameters& blobs = {});
    void Execute(const QString& sql, const TDBParameters& params = {}, const TxDBParameters& blobs = {});
    TSqlRows Select(const QString& sql, const TDBParameters& params = {});
    // Hands the rows over one at a time as they are read.
    void Select(const QString& sql, const TDBParameters& params, TRowReceiver& receiver);
    QVariant SelectValue(const QString& sql, const TDBParameters& params = {});

    // The primitives TTransaction is built on; writes hold their transaction through a TTransaction.
    // One level only: BeginTrans inside a transaction throws.
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    bool InTransaction() const { return FInTransaction; }

    // max(key)+1, read inside the current write transaction. On PostgreSQL the transaction first
    // takes an advisory lock named after the table, so two workstations never draw the same key.
    int NewKey(const QString& table, const QString& keyColumn = QStringLiteral("Id"));

    TEngine Engine() const { return FDialect.Engine(); }
    const TSqlDialect& Dialect() const { return FDialect; }
    bool IsServer() const { return FDialect.IsServer(); }
    QString DateLiteral(const QDate& date) const { return FDialect.DateLiteral(date); }
    QString NowFunction() const { return FDialect.NowFunction(); }
    QString YearsSinceExpr(const QString& expr) const { return FDialect.YearsSinceExpr(expr); }
    QString DaysBetweenExpr(const QString& from, const QString& to) const { return FDialect.DaysBetweenExpr(from, to); }
    QString RowLimitClause(int rows) const { return FDialect.RowLimitClause(rows); }
    QDateTime ServerNow();

    bool TableExists(const QString& table);

    // Used by TCommand: runs one statement; returns rows affected, or hands its rows to the receiver.
    int Run(const QString& sql, const TDBParameters& params, const TxDBParameters& blobs, TRowReceiver* rows);

private:
    friend class TTransaction;

    QSqlDatabase Handle() const;
    void OpenConnection(const QString& connectionString, bool mayCreateDefault);
    void Close();
    void EnsureOpen(const QString& sql);
    void ConfigureSession();
    void UseWriteAheadLog();
    void ExecRaw(const QString& sql);
    QVariant ToDriverValue(const QVariant& value) const;
    [[noreturn]] void FailStatement(const QSqlQuery& query, const QString& sql, const TDBParameters& params);
    void ReleaseFailedStatements();

    QString FName;
    QString FConnectionString;
    TSqlDialect FDialect;
    bool FInTransaction = false;
    // Kept for TTransaction: the transaction was begun by a scope (so others may join it), a joined
    // scope was abandoned, and what runs after the commit.
    bool FScoped = false;
    bool FDoomed = false;
    QList<std::function<void()>> FAfterCommit;
    // Statements that failed inside a PostgreSQL transaction. Their server side is freed when the
    // query goes, and the server takes no command but the rollback in a failed transaction, so they
    // are kept until the transaction is over.
    QList<QSqlQuery> FFailedStatements;
};

// The process-wide connection every set and window uses.
TDatabase& Db();

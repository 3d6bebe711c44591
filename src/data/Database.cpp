/*
 * Wraps one named Qt SQL connection to SQLite or PostgreSQL, chosen by the Provider key of the
 * connection string. Opening sets the driver up from that string, checks an SQLite file and
 * configures the session. Every statement then passes through Run, which reopens a lost
 * connection, lets the dialect prepare the text, checks and binds the named parameters by
 * position, and either streams rows to a receiver or returns a row count. Transactions are a
 * single level of flags over begin, commit and rollback, and NewKey needs one open. Failures are
 * thrown as EDatabaseError carrying the engine text, the caller's SQL and the engine's error code.
 */
#include "data/Database.h"
#include "data/Command.h"
#include "data/ConnectionString.h"
#include "data/DbValue.h"
#include "data/Errors.h"
#include "data/EngineText.h"
#include "data/Prompts.h"
#include "data/SchemaInstaller.h"
#include "data/SqliteFile.h"
#include "data/SqliteLike.h"
#include <QHash>
#include <QSet>
#include <QAtomicInt>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

namespace {

// Gives each TDatabase its own connection name, so several instances can coexist in one process.
QAtomicInt gConnectionCounter;

const QString kCrLf = QStringLiteral("\r\n");

QString EngineMessage(const QSqlError& error) { return EngineText(error); }

[[noreturn]] void Fail(const QString& message, const QString& sql) { throw EDatabaseError(message, sql); }
// Keeps the engine's native error code so callers such as TDbErrorKind can classify the failure.
[[noreturn]] void Fail(const QSqlError& error, const QString& sql) {
    throw EDatabaseError(EngineMessage(error), sql, error.nativeErrorCode());
}

// Below U+0020 only tab, CR and LF belong in a text. The rest (NUL above all) is refused: SQLite
// would store it, PostgreSQL fails on it, and no control shows it.
void RefuseControlCharacters(const TDBParameters& params, const QString& sql) {
    // Only text parameters are scanned; blobs and other types pass unchecked.
    for (const TDBParameter& p : params) {
        if (p.Value.typeId() != QMetaType::QString)
            continue;
        for (const QChar c : p.Value.toString())
            if (c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n')
                Fail(QStringLiteral("参数 %1 的文字中含有不能保存的控制字符(U+%2),请删除后再试.")
                         .arg(p.Name, QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0')),
                     sql);
    }
}

bool IsIdentifier(const QString& name) {
    // A letter or underscore followed by letters, digits or underscores, with an optional leading
    // and trailing bracket; the name is later pasted into SQL text, so nothing else may pass.
    static const QRegularExpression re(QStringLiteral("^\\[?[A-Za-z_][A-Za-z0-9_]*\\]?$"));
    return re.match(name).hasMatch();
}

// A stable number for a table name, the same on every workstation (qHash is seeded per process).
qint32 TableLockKey(const QString& table) {
    quint32 hash = 2166136261u;
    // Brackets are removed and the name lowercased first, so "[Staff]" and "staff" get the same
    // key; each UTF-8 byte is xored in and then multiplied.
    for (char c : table.toLower().remove(u'[').remove(u']').toUtf8()) {
        hash ^= static_cast<quint8>(c);
        hash *= 16777619u;
    }
    // Returned as signed 32-bit, the width pg_advisory_xact_lock takes for each of its two keys.
    return static_cast<qint32>(hash);
}

// Data-changing statements report a row count; anything else (DDL, pragmas) reports 0, since
// SQLite would otherwise repeat the count of the previous change.
bool ReportsRowCount(const QString& sql) {
    // Leading whitespace is allowed and case ignored; any other statement start, a with clause
    // included, reports 0.
    static const QRegularExpression re(QStringLiteral("^\\s*(insert|update|delete|replace)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

constexpr int kLockSpace = 0x5A51; // advisory-lock space of this program

} // namespace

// The counter starts at 0 and is incremented before use, so the first connection's name ends in 1.
TDatabase::TDatabase() : FName(QStringLiteral("zqhrmw-%1").arg(gConnectionCounter.fetchAndAddRelaxed(1) + 1)) {}

TDatabase::~TDatabase() {
    // Closing is skipped once no application object exists, as for the static in Db() destroyed
    // after main returns.
    if (QCoreApplication::instance())
        Close();
}

QSqlDatabase TDatabase::Handle() const { return QSqlDatabase::database(FName, false); }

bool TDatabase::Connect(const QString& connectionString) {
    try {
        // Only this path may create the default SQLite file; any EAppError from opening or from
        // the schema installer leaves the connection closed and is shown instead of thrown.
        OpenConnection(connectionString, true);
        TSchemaInstaller::Ensure(*this);
        return true;
    } catch (const EAppError& e) {
        Close();
        ShowInfo(QStringLiteral("连接时失败,提示如下:\r\n%1").arg(e.Message()));
        return false;
    }
}

void TDatabase::Open(const QString& connectionString) { OpenConnection(connectionString, false); }

void TDatabase::OpenConnection(const QString& connectionString, bool mayCreateDefault) {
    // Any earlier connection under this name is closed and removed first, since addDatabase reuses
    // the name.
    Close();
    FConnectionString = connectionString;
    const TConnectionString cs = TConnectionString::Parse(connectionString);
    const QString provider = cs.Value(QStringLiteral("Provider"));
    if (provider == u"QSQLITE")
        FDialect = TSqlDialect(TEngine::SQLite);
    else if (provider == u"QPSQL")
        FDialect = TSqlDialect(TEngine::PostgreSQL);
    else
        throw EDatabaseError(QStringLiteral("不支持的数据库类型: %1").arg(provider));

    QSqlDatabase db = QSqlDatabase::addDatabase(provider, FName);
    if (!db.isValid())
        throw EDatabaseError(QStringLiteral("数据库驱动 %1 没有安装").arg(provider));
    if (IsServer()) {
        db.setHostName(cs.Value(QStringLiteral("Data Source")));
        const QString port = cs.Value(QStringLiteral("Port"));
        // An empty Port falls back to PostgreSQL's usual 5432; connect_timeout is in seconds, here
        // 120.
        db.setPort(port.isEmpty() ? 5432 : port.toInt());
        db.setDatabaseName(cs.Value(QStringLiteral("Initial Catalog")));
        db.setUserName(cs.Value(QStringLiteral("User ID")));
        db.setPassword(cs.Value(QStringLiteral("Password")));
        db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(ConnectTimeoutSeconds));
    } else {
        const QString file = cs.Value(QStringLiteral("Data Source"));
        if (file.isEmpty())
            throw EDatabaseError(QStringLiteral("没有指定数据库文件"));
        try {
            db.setDatabaseName(TSqliteFile::OpenName(file, mayCreateDefault));
        } catch (const EDatabaseError&) {
            // The local handle is dropped before Close so removeDatabase finds no copy of the
            // connection still in use.
            db = QSqlDatabase();
            Close();
            throw;
        }
        // The busy timeout is in milliseconds: 120 seconds become 120000.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1;QSQLITE_OPEN_URI").arg(ConnectTimeoutSeconds * 1000));
    }
    if (!db.open()) {
        const QString message = EngineMessage(db.lastError());
        db = QSqlDatabase();
        Close();
        throw EDatabaseError(message);
    }
    try {
        // Before the session writes anything: switching to the write-ahead log writes the file.
        if (!IsServer())
            TSqliteFile::CheckIntact(db, cs.Value(QStringLiteral("Data Source")));
        ConfigureSession();
    } catch (const EDatabaseError&) {
        db = QSqlDatabase();
        Close();
        throw;
    }
}

void TDatabase::ConfigureSession() {
    if (IsServer()) {
        // statement_timeout takes milliseconds: 300 seconds become 300000.
        ExecRaw(QStringLiteral("set statement_timeout = %1").arg(CommandTimeoutSeconds * 1000));
        ExecRaw(QStringLiteral("set client_min_messages = warning"));
        // Whatever the server's default, a backslash in a quoted text is a plain character.
        ExecRaw(QStringLiteral("set standard_conforming_strings = on"));
    } else {
        ExecRaw(QStringLiteral("PRAGMA busy_timeout = %1").arg(ConnectTimeoutSeconds * 1000));
        ExecRaw(QStringLiteral("PRAGMA foreign_keys = ON"));
        // Installed on every new SQLite connection, before any statement relies on it.
        TSqliteLike::Install(Handle());
        UseWriteAheadLog();
    }
}

// The journal mode is kept in the file, so only the first connection to a new file changes it.
// That change needs the file to itself and SQLite does not wait for it, so while another workstation
// is busy with the file the change is tried again for a while; without it the file still works.
void TDatabase::UseWriteAheadLog() {
    const QString mode = QStringLiteral("PRAGMA journal_mode");
    // At most 100 attempts with a 50 ms pause after each refusal, about 5 seconds of waiting;
    // after that the file keeps its current journal mode and no error is raised.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (VarToText(SelectValue(mode)).compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
            return;
        try {
            ExecRaw(QStringLiteral("PRAGMA journal_mode = WAL"));
        } catch (const EDatabaseError&) {
            QThread::msleep(50);
        }
    }
}

void TDatabase::Close() {
    // An open transaction is rolled back while the connection still exists.
    RollbackTrans();
    if (!QSqlDatabase::contains(FName))
        return;
    {
        QSqlDatabase db = Handle();
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(FName);
}

bool TDatabase::IsConnected() const { return QSqlDatabase::contains(FName) && Handle().isOpen(); }

void TDatabase::SetConnected(bool connected) {
    // Reconnecting goes through Open, so it neither creates a file nor checks the schema.
    if (connected == IsConnected())
        return;
    if (connected)
        Open(FConnectionString);
    else
        Close();
}

QString TDatabase::ConnectionValue(const QString& key) const {
    return TConnectionString::Parse(FConnectionString).Value(key);
}

void TDatabase::EnsureOpen(const QString& sql) {
    if (IsConnected())
        return;
    if (FConnectionString.isEmpty())
        Fail(QStringLiteral("数据库没有连接"), sql);
    try {
        Open(FConnectionString);
    } catch (const EDatabaseError& e) {
        // The reopen failure is rethrown with the statement that needed the connection as its SQL
        // text.
        Fail(e.EngineMessage(), sql);
    }
}

void TDatabase::ExecRaw(const QString& sql) {
    QSqlQuery query(Handle());
    if (!query.exec(sql))
        Fail(query.lastError(), sql);
    while (query.next()) {
    }
    query.finish();
}

QVariant TDatabase::ToDriverValue(const QVariant& value) const {
    // An empty text is a text, never NULL: callers that mean NULL pass an invalid QVariant.
    if (value.typeId() == QMetaType::QString)
        return value.toString().isNull() ? QVariant(QStringLiteral("")) : value;
    // Any other NULL or invalid value goes to the driver as NULL.
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (value.typeId()) {
    case QMetaType::QDate:
        // Dates and times go as text in the program's own formats, so both engines store the same
        // strings.
        return DateToText(value.toDate());
    case QMetaType::QDateTime:
        return DateTimeToText(value.toDateTime());
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Bool:
        // SQLite has no boolean type, so true and false become 1 and 0; PostgreSQL gets the bool
        // itself.
        return IsServer() ? value : QVariant(value.toBool() ? 1 : 0);
    default:
        return value;
    }
}

int TDatabase::Run(const QString& sql, const TDBParameters& params, const TxDBParameters& blobs, TRowReceiver* rows) {
    EnsureOpen(sql);
    const TPreparedSql prepared = FDialect.Prepare(sql);

    // Runs before any lookup or binding, so a refused text never reaches the engine.
    RefuseControlCharacters(params, sql);

    // Sheets write hundreds of rows per statement, thousands of parameters: look names up by hash.
    QHash<QString, qsizetype> paramAt;
    paramAt.reserve(params.size());
    for (qsizetype i = 0; i < params.size(); ++i)
        paramAt.insert(params[i].Name.toLower(), i);
    QHash<QString, qsizetype> blobAt;
    for (qsizetype i = 0; i < blobs.size(); ++i)
        blobAt.insert(blobs[i].Name.toLower(), i);
    QSet<QString> named;
    named.reserve(prepared.ParameterNames.size());
    for (const QString& name : prepared.ParameterNames)
        named.insert(name.toLower());
    // Every supplied value must be used by the statement, and every placeholder needs a value.
    for (const auto& p : params)
        if (!named.contains(p.Name.toLower()))
            Fail(QStringLiteral("参数 %1 没有在语句中出现").arg(p.Name), sql);
    for (const auto& b : blobs)
        if (!named.contains(b.Name.toLower()))
            Fail(QStringLiteral("参数 %1 没有在语句中出现").arg(b.Name), sql);

    QSqlQuery query(Handle());
    query.setForwardOnly(true);
    bool ok = false;
    // A statement without placeholders is executed directly, skipping prepare.
    if (prepared.ParameterNames.isEmpty()) {
        ok = query.exec(prepared.Text);
    } else {
        if (!query.prepare(prepared.Text))
            Fail(query.lastError(), sql);
        // One value is bound per entry of ParameterNames, in order; a text parameter wins over a
        // blob of the same name.
        for (const QString& name : prepared.ParameterNames) {
            const QString key = name.toLower();
            if (const auto param = paramAt.constFind(key); param != paramAt.constEnd()) {
                query.addBindValue(ToDriverValue(params[*param].Value));
                continue;
            }
            const auto blob = blobAt.constFind(key);
            if (blob == blobAt.constEnd())
                Fail(QStringLiteral("参数 %1 没有赋值").arg(name), sql);
            // Blobs are bound as binary input rather than converted like the other values.
            query.addBindValue(blobs[*blob].Data, QSql::In | QSql::Binary);
        }
        ok = query.exec();
    }
    if (!ok)
        FailStatement(query, sql, params);

    int affected = 0;
    if (rows) {
        const QSqlRecord record = query.record();
        QStringList columns;
        for (int i = 0; i < record.count(); ++i)
            columns << record.fieldName(i);
        rows->SetColumns(columns);
        // One buffer for every row, unless the receiver keeps the rows it is handed.
        QVariantList row;
        while (query.next()) {
            row.clear();
            row.reserve(record.count());
            for (int i = 0; i < record.count(); ++i)
                row << query.value(i);
            rows->AddRow(std::move(row));
        }
        // An error met while stepping through the rows fails the statement like an execution
        // error.
        if (query.lastError().isValid())
            FailStatement(query, sql, params);
    } else {
        // PostgreSQL counts every statement; numRowsAffected can be -1, clamped to 0.
        affected = (IsServer() || ReportsRowCount(sql)) ? std::max(0, query.numRowsAffected()) : 0;
    }
    query.finish();
    return affected;
}

void TDatabase::FailStatement(const QSqlQuery& query, const QString& sql, const TDBParameters& params) {
    // On PostgreSQL with parameters the message is built without the values, keeping parameter
    // contents out of the error text.
    const QString message = IsServer() && !params.isEmpty() ? EngineTextWithoutValues(query.lastError(), params)
                                                            : EngineMessage(query.lastError());
    if (IsServer() && FInTransaction)
        FFailedStatements.append(query);
    throw EDatabaseError(message, sql, query.lastError().nativeErrorCode());
}

void TDatabase::ReleaseFailedStatements() { FFailedStatements.clear(); }

std::unique_ptr<TCommand> TDatabase::CreateCommand(const QString& sql) { return std::make_unique<TCommand>(*this, sql); }

int TDatabase::ExecSQL(const QString& sql, const TDBParameters& params, const TxDBParameters& blobs) {
    return Run(sql, params, blobs, nullptr);
}

void TDatabase::Execute(const QString& sql, const TDBParameters& params, const TxDBParameters& blobs) {
    Run(sql, params, blobs, nullptr);
}

TSqlRows TDatabase::Select(const QString& sql, const TDBParameters& params) {
    TSqlRows rows;
    Run(sql, params, {}, &rows);
    return rows;
}

void TDatabase::Select(const QString& sql, const TDBParameters& params, TRowReceiver& receiver) {
    Run(sql, params, {}, &receiver);
}

QVariant TDatabase::SelectValue(const QString& sql, const TDBParameters& params) { return Select(sql, params).Scalar(); }

void TDatabase::BeginTrans() {
    if (FInTransaction)
        throw EAppError(QStringLiteral("事务已经开始,不能再次开始"));
    // SQLite's immediate mode takes the write lock at begin rather than at the first write.
    const QString sql = IsServer() ? QStringLiteral("begin") : QStringLiteral("begin immediate");
    EnsureOpen(sql);
    // SQLite takes the write lock at once, so a key read inside the transaction stays valid
    // until the commit, as the advisory lock does on PostgreSQL.
    ExecRaw(sql);
    FInTransaction = true;
    // A transaction begun here directly is not marked as begun by a scope.
    FScoped = false;
}

void TDatabase::CommitTrans() {
    if (!FInTransaction)
        throw EAppError(QStringLiteral("没有开始的事务,不能提交"));
    try {
        ExecRaw(QStringLiteral("commit"));
    } catch (...) {
        // A failed commit still ends the transaction: it is rolled back and the error rethrown.
        RollbackTrans();
        throw;
    }
    FInTransaction = false;
    ReleaseFailedStatements();
}

void TDatabase::RollbackTrans() {
    if (!FInTransaction)
        return;
    // The flag is cleared first, so a failing or closed connection cannot leave the transaction
    // marked open; errors from rollback itself are ignored.
    FInTransaction = false;
    if (IsConnected()) {
        QSqlQuery query(Handle());
        query.exec(QStringLiteral("rollback"));
        query.finish();
    }
    ReleaseFailedStatements();
}

int TDatabase::NewKey(const QString& table, const QString& keyColumn) {
    // Both names are checked before they are pasted into the SQL text.
    if (!IsIdentifier(table) || !IsIdentifier(keyColumn))
        throw EAppError(QStringLiteral("无效的表名或列名: %1.%2").arg(table, keyColumn));
    const QString sql = QStringLiteral("select max(%1) from %2").arg(keyColumn, table);
    if (!FInTransaction)
        throw EAppError(QStringLiteral("新编号必须在写事务中取得") + kCrLf + sql);
    // The transaction-scoped advisory lock is held until commit or rollback, so another
    // workstation's NewKey on the same table waits for it.
    if (IsServer())
        Select(QStringLiteral("select pg_advisory_xact_lock(%1, %2)").arg(kLockSpace).arg(TableLockKey(table)));
    // Keys 1, 2 and 7 in the table give 8.
    return VarToInt(SelectValue(sql)) + 1;
}

QDateTime TDatabase::ServerNow() { return VarToDateTime(SelectValue(FDialect.ServerNowQuery())); }

bool TDatabase::TableExists(const QString& table) {
    // PostgreSQL folds unquoted names to lower case, so the lowercased name is looked up in the
    // current schema.
    if (IsServer())
        return VarToInt(SelectValue(QStringLiteral("select count(*) from information_schema.tables where "
                                                   "table_schema = current_schema() and table_name = :Name"),
                                    {MakeParam(QStringLiteral("Name"), table.toLower())})) > 0;
    // SQLite keeps names as written, so both sides are lowercased.
    return VarToInt(SelectValue(QStringLiteral("select count(*) from sqlite_master where type = 'table' and "
                                               "lower(name) = :Name"),
                                {MakeParam(QStringLiteral("Name"), table.toLower())})) > 0;
}

TDatabase& Db() {
    // Created on first use and shared by the whole process.
    static TDatabase database;
    return database;
}

/*
 * Runs TDatabase, its commands and TTransaction against whichever engine the fixture picks, SQLite
 * or PostgreSQL. init builds a fresh fixture and the table t1 before each test, and cleanup drops
 * the fixture, so every test starts on an empty t1. The tests cover rows-affected counts, error
 * messages that end with the statement as written and never show bound values, parameter checks,
 * value and blob round trips, one-level transactions and nested scopes, and the engine's SQL
 * helpers. They also cover case-blind like, reopening, key allocation across threads, refusal of
 * control characters, and release of prepared statements after failed statements.
 */
#include "data/Command.h"
#include "data/ConnectionString.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "data/Errors.h"
#include "data/SchemaDdl.h"
#include "data/Transaction.h"
#include "support/TestDatabase.h"
#include <QTcpServer>
#include <QtTest>
#include <thread>

// The connection and its statements, on the engine under test.
class TestDatabase : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void rowsAffected_data();
    void rowsAffected();
    void errorsEndWithTheSqlAsWritten_data();
    void errorsEndWithTheSqlAsWritten();
    void parametersMustMatchTheText_data();
    void parametersMustMatchTheText();
    void valuesRoundTrip();
    void binaryRoundTrip();
    void transactions();
    void scopeRollsBackUnlessCommitted();
    void nestedScopes_data();
    void nestedScopes();
    void scopeDoesNotJoinABareTransaction();
    void providerHelpersOnTheEngine();
    void likeIgnoresCaseAndTakesEscapedCharactersAsTheyAre_data();
    void likeIgnoresCaseAndTakesEscapedCharactersAsTheyAre();
    void connectFailureShowsOneMessage();
    void statementsReopenAClosedConnection();
    void backslashesArePlainWhateverTheServerDefault();
    void newKeyIsMaxPlusOneInsideATransaction();
    void concurrentNewKeysNeverCollide();
    void errorsNeverShowBoundValues_data();
    void errorsNeverShowBoundValues();
    void controlCharactersAreRefused_data();
    void controlCharactersAreRefused();
    void failedStatementsInATransactionLeaveNothingPrepared();

private:
    static void CreateTable();
    static int Count(const QString& where = {});
    static void Insert(int id, const QString& name);
    // Owned per test: made in init and reset in cleanup, so no table or row outlives a test.
    std::unique_ptr<TDbFixture> FFixture;
};

void TestDatabase::init() {
    // The fixture must exist before CreateTable, because CreateTable runs its statements through
    // Db().
    FFixture = std::make_unique<TDbFixture>();
    CreateTable();
}

void TestDatabase::cleanup() { FFixture.reset(); }

void TestDatabase::CreateTable() {
    TTableDef table(QStringLiteral("t1"));
    // The table has one column of each type that the value tests use. Id is the key, so a second
    // insert of the same Id fails, which several tests rely on.
    table.Int(QStringLiteral("Id"), true)
        .Text(QStringLiteral("Name"), 40)
        .Float(QStringLiteral("Amount"))
        .Date(QStringLiteral("Born"))
        .DateTime(QStringLiteral("Stamp"))
        .Bool(QStringLiteral("Active"))
        .Blob(QStringLiteral("Data"))
        .Memo(QStringLiteral("Note"))
        .Key({QStringLiteral("Id")});
    // CreateTable returns a list of statements for the engine, and they run in order.
    for (const QString& sql : TSchemaDdl(Db().Engine()).CreateTable(table))
        Db().Execute(sql);
}

int TestDatabase::Count(const QString& where) {
    // The clause is appended after a trailing space, so callers pass text that starts with
    // "where". An empty clause counts every row.
    return VarToInt(Db().SelectValue(QStringLiteral("select count(*) from t1 ") + where));
}

void TestDatabase::Insert(int id, const QString& name) {
    // A failed QCOMPARE here records the failure and returns only from Insert, not from the
    // calling test.
    QCOMPARE(Db().ExecSQL(QStringLiteral("insert into t1(Id, Name) values (:Id, :Name)"),
                          {MakeParam(QStringLiteral("Id"), id), MakeParam(QStringLiteral("Name"), name)}),
             1);
}

void TestDatabase::rowsAffected_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("expected");
    // Each row runs after Ids 1 to 3 are inserted. For example, "Id>=2" deletes Ids 2 and 3 and
    // gives 2.
    QTest::newRow("update none") << "update t1 set Name='x' where Id=99" << 0;
    QTest::newRow("update one") << "update t1 set Name='x' where Id=2" << 1;
    QTest::newRow("update all") << "update t1 set Name='x'" << 3;
    QTest::newRow("delete some") << "delete from t1 where Id>=2" << 2;
    QTest::newRow("insert one") << "insert into t1(Id) values (10)" << 1;
    // A DDL statement touches no rows and reports 0.
    QTest::newRow("ddl reports none") << "create table t2 (Id integer)" << 0;
}

void TestDatabase::rowsAffected() {
    QFETCH(QString, sql);
    QFETCH(int, expected);
    for (int id = 1; id <= 3; ++id)
        Insert(id, QStringLiteral("n%1").arg(id));
    QCOMPARE(Db().ExecSQL(sql), expected);
}

void TestDatabase::errorsEndWithTheSqlAsWritten_data() {
    // The path number picks which entry point runs the failing statement. All four must give the
    // same message shape.
    QTest::addColumn<int>("path");
    QTest::newRow("ExecSQL") << 0;
    QTest::newRow("Execute") << 1;
    QTest::newRow("Select") << 2;
    QTest::newRow("command") << 3;
}

void TestDatabase::errorsEndWithTheSqlAsWritten() {
    QFETCH(int, path);
    // The table nosuch does not exist, so the engine rejects the statement. The bracketed column
    // name must appear in the message exactly as written here.
    const QString sql = QStringLiteral("update nosuch set [Note]=:Note where Id=:Id");
    const TDBParameters params{MakeParam(QStringLiteral("Note"), QStringLiteral("a")),
                               MakeParam(QStringLiteral("Id"), 1)};
    try {
        switch (path) {
        case 0:
            Db().ExecSQL(sql, params);
            break;
        case 1:
            Db().Execute(sql, params);
            break;
        case 2:
            Db().Select(sql, params);
            break;
        case 3: {
            auto command = Db().CreateCommand(sql);
            command->SetParam(QStringLiteral("Note"), QStringLiteral("a"));
            command->SetParam(QStringLiteral("Id"), 1);
            command->Execute();
            break;
        }
        }
        QFAIL("the statement should have failed");
    } catch (const EDatabaseError& e) {
        QVERIFY2(e.Message().endsWith(QStringLiteral("\r\n") + sql), qPrintable(e.Message()));
        // chopped drops the statement and its "\r\n" separator, sql.size() + 2 characters, which
        // leaves the engine's own text. That text must name the missing table.
        const QString engineText = e.Message().chopped(sql.size() + 2);
        QVERIFY2(engineText.contains(QStringLiteral("nosuch"), Qt::CaseInsensitive), qPrintable(engineText));
    }
}

void TestDatabase::parametersMustMatchTheText_data() {
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QString>("named");
    // "Nmae" is bound but never appears in the text; in the other row, Name appears in the text
    // but is not bound. Either way, the message must name the offending parameter.
    QTest::newRow("extra parameter") << QStringList{"Id", "Name", "Nmae"} << "Nmae";
    QTest::newRow("missing value") << QStringList{"Id"} << "Name";
}

void TestDatabase::parametersMustMatchTheText() {
    QFETCH(QStringList, given);
    QFETCH(QString, named);
    const QString sql = QStringLiteral("insert into t1(Id, Name) values (:Id, :Name)");
    TDBParameters params;
    for (const QString& name : given)
        params << MakeParam(name, name == u"Id" ? QVariant(1) : QVariant(QStringLiteral("x")));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, Db().ExecSQL(sql, params));
    // The statement runs a second time to inspect the message, because QVERIFY_THROWS_EXCEPTION
    // gives no access to the exception.
    try {
        Db().ExecSQL(sql, params);
    } catch (const EDatabaseError& e) {
        QVERIFY(e.Message().contains(named));
        QVERIFY(e.Message().endsWith(QStringLiteral("\r\n") + sql));
    }
    // No row exists, so neither failing call inserted anything.
    QCOMPARE(Count(), 0);
}

void TestDatabase::valuesRoundTrip() {
    const QDate born(2013, 1, 5);
    const QDateTime stamp(QDate(2013, 1, 15), QTime(8, 30, 5));
    // The name holds a quote, Chinese characters and text shaped like an SQL injection. It must
    // come back as it was sent, so values are bound and never spliced into the SQL.
    const QString name = QStringLiteral("O'Brien 张三 ' or 1=1 --");
    QCOMPARE(Db().ExecSQL(QStringLiteral("insert into t1(Id, Name, Amount, Born, Stamp, Active, [Note]) "
                                         "values (:Id, :Name, :Amount, :Born, :Stamp, :Active, :Note)"),
                          {MakeParam(QStringLiteral("Id"), 1), MakeParam(QStringLiteral("Name"), name),
                           MakeParam(QStringLiteral("Amount"), 1234.56), MakeParam(QStringLiteral("Born"), born),
                           MakeParam(QStringLiteral("Stamp"), stamp), MakeParam(QStringLiteral("Active"), true),
                           MakeParam(QStringLiteral("Note"), QString())}),
             1);
    // Row 2 binds a null QVariant and a null QDate. Both must be stored as SQL null, as the count
    // with "is null" below shows.
    Db().ExecSQL(QStringLiteral("insert into t1(Id, Name, Born, Active) values (:Id, :Name, :Born, :Active)"),
                 {MakeParam(QStringLiteral("Id"), 2), MakeParam(QStringLiteral("Name"), QVariant()),
                  MakeParam(QStringLiteral("Born"), QDate()), MakeParam(QStringLiteral("Active"), false)});

    const TSqlRows rows = Db().Select(QStringLiteral("select * from t1 where Id=:Id"), {MakeParam(QStringLiteral("Id"), 1)});
    QCOMPARE(rows.Count(), 1);
    // Columns are looked up in other letter cases than the table defines them.
    QCOMPARE(rows.Value(0, QStringLiteral("NAME")).toString(), name);
    QCOMPARE(VarToDouble(rows.Value(0, QStringLiteral("amount"))), 1234.56);
    QCOMPARE(VarToDate(rows.Value(0, QStringLiteral("Born"))), born);
    QCOMPARE(VarToDateTime(rows.Value(0, QStringLiteral("Stamp"))), stamp);
    QCOMPARE(VarToBool(rows.Value(0, QStringLiteral("Active"))), true);
    QVERIFY(!rows.Value(0, QStringLiteral("Note")).isNull()); // an empty text stays a text
    // The empty Note compares equal to '', so it was stored as an empty text and not as null.
    QCOMPARE(Count(QStringLiteral("where [Note] = ''")), 1);

    QCOMPARE(Count(QStringLiteral("where Name is null and Born is null")), 1);
    // Binding false and a QDate in a where clause must match the stored values: row 2 for Active
    // and row 1 for Born.
    QCOMPARE(VarToInt(Db().SelectValue(QStringLiteral("select count(*) from t1 where Active = :A"),
                                       {MakeParam(QStringLiteral("A"), false)})),
             1);
    QCOMPARE(VarToInt(Db().SelectValue(QStringLiteral("select count(*) from t1 where Born = :B"),
                                       {MakeParam(QStringLiteral("B"), born)})),
             1);
}

void TestDatabase::binaryRoundTrip() {
    QByteArray data;
    // The 100000 bytes cycle through all 256 values, embedded zero bytes included.
    for (int i = 0; i < 100000; ++i)
        data.append(char(i % 256));
    Db().ExecSQL(QStringLiteral("insert into t1(Id, Data) values (:Id, :Data)"), {MakeParam(QStringLiteral("Id"), 1)},
                 {MakeBlobParam(QStringLiteral("Data"), data)});
    QBuffer stream;
    // The explicit length of 9 keeps the leading zero byte from cutting the array short.
    stream.setData(QByteArray("\0\x01layout\xff", 9));
    stream.open(QIODevice::ReadOnly);
    stream.read(3); // the whole stream travels, wherever it was read to
    auto command = Db().CreateCommand(QStringLiteral("insert into t1(Id, Data) values (:Id, :Data)"));
    command->SetParam(QStringLiteral("Id"), 2);
    command->SetBlob(QStringLiteral("Data"), MakeBlobParam(QStringLiteral("Data"), stream).Data);
    QCOMPARE(command->Execute(), 1);

    const TSqlRows rows = Db().Select(QStringLiteral("select Data from t1 order by Id"));
    QCOMPARE(rows.Value(0, 0).toByteArray(), data);
    // All 9 bytes come back, so the 3 bytes read before binding were still stored.
    QCOMPARE(rows.Value(1, 0).toByteArray(), QByteArray("\0\x01layout\xff", 9));
}

void TestDatabase::transactions() {
    Db().BeginTrans();
    Insert(1, QStringLiteral("rolled back"));
    // The rollback discards the row, so the count is 0.
    Db().RollbackTrans();
    QCOMPARE(Count(), 0);

    Db().BeginTrans();
    Insert(1, QStringLiteral("kept"));
    Insert(2, QStringLiteral("kept"));
    QVERIFY_THROWS_EXCEPTION(EAppError, Db().BeginTrans()); // one level only
    Db().CommitTrans();
    QCOMPARE(Count(), 2);
    QVERIFY(!Db().InTransaction());
    // Committing with no transaction open also throws EAppError.
    QVERIFY_THROWS_EXCEPTION(EAppError, Db().CommitTrans());

    // A failing statement inside a transaction: the caller rolls back and nothing of it stays.
    Db().BeginTrans();
    Insert(3, QStringLiteral("lost"));
    // Id 1 exists already, so this fails. The transaction stays open until the caller's rollback,
    // which also discards Id 3.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, Db().ExecSQL(QStringLiteral("insert into t1(Id) values (1)")));
    Db().RollbackTrans();
    QCOMPARE(Count(), 2);
    // Id 3 can be inserted again, so the failed transaction left nothing behind.
    Insert(3, QStringLiteral("after"));
    QCOMPARE(Count(), 3);
}

void TestDatabase::scopeRollsBackUnlessCommitted() {
    {
        // The scope opens a transaction when it is constructed. After its Commit, a second Commit
        // throws EAppError.
        TTransaction transaction;
        Insert(1, QStringLiteral("kept"));
        transaction.Commit();
        QVERIFY_THROWS_EXCEPTION(EAppError, transaction.Commit());
    }
    QVERIFY(!Db().InTransaction());
    try {
        TTransaction transaction;
        Insert(2, QStringLiteral("lost"));
        // The duplicate Id 1 throws before Commit. The scope ends during unwinding, rolls back,
        // and takes Id 2 with it.
        Db().ExecSQL(QStringLiteral("insert into t1(Id) values (1)"));
        transaction.Commit();
        QFAIL("a duplicate key was inserted");
    } catch (const EDatabaseError&) {
    }
    QVERIFY(!Db().InTransaction());
    QCOMPARE(Count(), 1);
    Insert(2, QStringLiteral("after"));
    QCOMPARE(Count(), 2);

    // What runs after the commit is skipped when its owner is gone by then.
    auto owner = std::make_unique<QObject>();
    bool ran = false;
    TTransaction transaction;
    // AfterCommit ties the callback to an owner QObject. Once the owner is deleted before the
    // commit, the callback does not run.
    transaction.AfterCommit(owner.get(), [&] { ran = true; });
    owner.reset();
    transaction.Commit();
    QVERIFY(!ran);
}

void TestDatabase::nestedScopes_data() {
    QTest::addColumn<bool>("innerCommits");
    QTest::addColumn<bool>("outerCommits");
    QTest::addColumn<bool>("outerThrows");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("mirrored"); // what the inner scope left for after the commit ran
    QTest::newRow("both commit") << true << true << false << 2 << true;
    QTest::newRow("outer abandoned") << true << false << false << 0 << false;
    // An inner scope that ends without Commit makes the outer Commit throw EAppError, and all rows
    // are rolled back.
    QTest::newRow("inner abandoned dooms the outer") << false << true << true << 0 << false;
    QTest::newRow("both abandoned") << false << false << false << 0 << false;
}

void TestDatabase::nestedScopes() {
    QFETCH(bool, innerCommits);
    QFETCH(bool, outerCommits);
    QFETCH(bool, outerThrows);
    QObject listOwner;
    bool mirrored = false;
    {
        TTransaction outer;
        Insert(1, QStringLiteral("outer"));
        {
            TTransaction inner;
            // Joined is true because an outer scope is already open.
            QVERIFY(inner.Joined());
            Insert(2, QStringLiteral("inner"));
            // The callback is registered on the inner scope but may run only once the outermost
            // transaction commits. listOwner outlives both scopes.
            inner.AfterCommit(&listOwner, [&] { mirrored = true; });
            if (innerCommits)
                inner.Commit();
            QVERIFY(Db().InTransaction()); // a joined scope commits nothing itself
        }
        // Even after the inner Commit, the callback has not run while the outer scope is still
        // open.
        QVERIFY(!mirrored);
        if (outerCommits) {
            if (outerThrows)
                QVERIFY_THROWS_EXCEPTION(EAppError, outer.Commit());
            else
                outer.Commit();
        }
    }
    QVERIFY(!Db().InTransaction());
    // QTEST compares with the named column of the current data row.
    QTEST(Count(), "rows");
    QTEST(mirrored, "mirrored");

    // Nothing of a doomed transaction reaches the next one.
    TTransaction next;
    // The next scope starts a transaction of its own, so the doomed state was cleared when the
    // outer scope ended.
    QVERIFY(!next.Joined());
    Insert(9, QStringLiteral("next"));
    next.Commit();
    QCOMPARE(Count(QStringLiteral("where Id=9")), 1);
}

void TestDatabase::scopeDoesNotJoinABareTransaction() {
    Db().BeginTrans();
    Insert(1, QStringLiteral("bare"));
    // A transaction opened with BeginTrans is not joined: constructing a scope throws, and the
    // bare transaction stays open for its own commit.
    QVERIFY_THROWS_EXCEPTION(EAppError, TTransaction());
    QVERIFY(Db().InTransaction());
    Db().CommitTrans();
    QCOMPARE(Count(), 1);
}

void TestDatabase::providerHelpersOnTheEngine() {
    const QDate born(2013, 1, 5);
    Db().ExecSQL(QStringLiteral("insert into t1(Id, Born, Stamp) values (1, :Born, :Stamp)"),
                 {MakeParam(QStringLiteral("Born"), born),
                  MakeParam(QStringLiteral("Stamp"), QDateTime(QDate(2000, 1, 1), QTime(0, 0)))});
    Insert(2, QStringLiteral("second"));
    Insert(3, QStringLiteral("third"));

    // Only row 1 has Born set. It matches the literal for its own date, is less than the next day,
    // and nothing is greater than it.
    QCOMPARE(Count(QStringLiteral("where Born=") + Db().DateLiteral(born)), 1);
    QCOMPARE(Count(QStringLiteral("where Born<") + Db().DateLiteral(QDate(2013, 1, 6))), 1);
    QCOMPARE(Count(QStringLiteral("where Born>") + Db().DateLiteral(born)), 0);
    // Only row 1 has a Stamp, set in the past. Rows 2 and 3 hold null, and a comparison with null
    // counts no row.
    QCOMPARE(Count(QStringLiteral("where Stamp<") + Db().NowFunction()), 1);
    QCOMPARE(Count(QStringLiteral("where Born<") + Db().NowFunction()), 1);
    QCOMPARE(VarToInt(Db().SelectValue(QStringLiteral("select") + Db().YearsSinceExpr(QStringLiteral("Born")) +
                                       QStringLiteral("from t1 where Id=1"))),
             QDate::currentDate().year() - 2013);
    // Worked example: the 26 days left in the birth month, plus 4 days into the next month, give
    // 30.
    QCOMPARE(VarToInt(Db().SelectValue(QStringLiteral("select") +
                                       Db().DaysBetweenExpr(QStringLiteral("Born"), Db().DateLiteral(QDate(2013, 2, 4))) +
                                       QStringLiteral("from t1 where Id=1"))),
             30);
    // Sorting by Id descending and limiting to one row keeps the highest Id, 3.
    const TSqlRows top = Db().Select(QStringLiteral("select Id from t1 order by Id desc") + Db().RowLimitClause(1));
    QCOMPARE(top.Count(), 1);
    QCOMPARE(VarToInt(top.Scalar()), 3);

    const QDateTime now = Db().ServerNow();
    // The server clock must be within two minutes of the local clock.
    QVERIFY2(qAbs(now.secsTo(QDateTime::currentDateTime())) < 120, qPrintable(now.toString()));
    // IsServer is expected to be true exactly when the engine under test is PostgreSQL.
    QCOMPARE(Db().IsServer(), TFreshDatabase::EngineUnderTest() == TEngine::PostgreSQL);
    QCOMPARE(Db().ConnectionValue(QStringLiteral("Provider")),
             Db().IsServer() ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"));

    const TSqlDialect& sql = Db().Dialect();
    const TSqlRows parts = Db().Select(QStringLiteral("select %1, %2, %3 from t1 where Id=1")
                                           .arg(sql.YearOfExpr(QStringLiteral("Born")), sql.MonthOfExpr(QStringLiteral("Born")),
                                                sql.DayOfExpr(QStringLiteral("Born"))));
    QCOMPARE(VarToInt(parts.Value(0, 0)), 2013);
    QCOMPARE(VarToInt(parts.Value(0, 1)), 1);
    QCOMPARE(VarToInt(parts.Value(0, 2)), 5);
    // YearOfExpr also applies to the NowFunction expression and gives the current year.
    QCOMPARE(VarToInt(Db().SelectValue(QStringLiteral("select %1").arg(sql.YearOfExpr(Db().NowFunction())))),
             QDate::currentDate().year());
}

void TestDatabase::likeIgnoresCaseAndTakesEscapedCharactersAsTheyAre_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("matches");
    QTest::newRow("ascii case") << "Wang" << "wANG" << true;
    QTest::newRow("latin letters beyond ascii") << "Ärger" << "ä%" << true;
    QTest::newRow("greek") << "ΣΟΦΙΑ" << "σοφια" << true;
    QTest::newRow("full-width letters") << "ＡＢ型" << "ａｂ%" << true;
    QTest::newRow("chinese anywhere") << "张三丰" << "%三%" << true;
    // '_' stands for exactly one character, even one beyond the BMP that QString stores as two
    // UTF-16 units.
    QTest::newRow("underscore is one character") << "张三" << "张_" << true;
    QTest::newRow("underscore is one character beyond the bmp") << "𠀋三" << "_三" << true;
    QTest::newRow("underscore is not two") << "张三丰" << "张_" << false;
    QTest::newRow("escaped percent") << "50%" << "50\\%" << true;
    QTest::newRow("escaped percent is no wildcard") << "500" << "50\\%" << false;
    QTest::newRow("escaped underscore is no wildcard") << "a-b" << "a\\_b" << false;
    QTest::newRow("escaped backslash") << "a\\b" << "a\\\\b" << true;
    // The pattern "%ab_" fails at the first "ab" of "abcabd", so '%' must backtrack to the second
    // "ab" followed by 'd'.
    QTest::newRow("percent backtracks") << "abcabd" << "%ab_" << true;
    QTest::newRow("different text") << "abc" << "abd" << false;
    // An empty pattern matches only an empty text, so "x" gives no row.
    QTest::newRow("empty pattern") << "x" << "" << false;
}

// The same answer on both engines: SQLite's own like would fold only ASCII letters.
void TestDatabase::likeIgnoresCaseAndTakesEscapedCharactersAsTheyAre() {
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(bool, matches);
    // The text and the pattern are both bound, and the backslash is declared as the escape
    // character. Nothing relies on the engine's default escape.
    const TSqlRows rows = Db().Select(QStringLiteral("select 1 where :Text like :Pattern escape '\\'"),
                                      {MakeParam(QStringLiteral("Text"), text), MakeParam(QStringLiteral("Pattern"), pattern)});
    QCOMPARE(rows.Count(), matches ? 1 : 0);
}

void TestDatabase::connectFailureShowsOneMessage() {
    QString unreachable;
    if (TFreshDatabase::EngineUnderTest() == TEngine::PostgreSQL) {
        QTcpServer probe; // a port that was free a moment ago: nothing listens there now
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const int port = probe.serverPort();
        probe.close();
        unreachable = TConnectionString::ForPostgres(QStringLiteral("127.0.0.1"), port, QStringLiteral("x"),
                                                     QStringLiteral("u"), QStringLiteral("p"));
    } else {
        // The file lies under a folder that does not exist, so opening it fails.
        unreachable = TConnectionString::ForSqlite(QStringLiteral("/nonexistent-folder/sub/zq.db"));
    }
    TScriptedPrompter& prompts = FFixture->Prompts();
    TDatabase other;
    // Connect reports failure by returning false, not by throwing. It shows exactly one message
    // through the fixture's scripted prompter, and that message starts with the expected prefix.
    QVERIFY(!other.Connect(unreachable));
    QCOMPARE(prompts.Messages.size(), 1);
    QVERIFY2(prompts.LastText().startsWith(QStringLiteral("\r\n连接时失败,提示如下:\r\n")), qPrintable(prompts.LastText()));
    QVERIFY(!other.IsConnected());

    // The same object then connects with the fixture's connection string and adds no message.
    QVERIFY(other.Connect(FFixture->Database().ConnectionString()));
    QVERIFY(other.IsConnected());
    QCOMPARE(prompts.Messages.size(), 1);
    // Reading a row through this second connection shows that it reaches the fixture's database.
    QCOMPARE(VarToText(other.SelectValue(QStringLiteral("select LoginId from [operator]"))), QStringLiteral("sa"));
}

// A server (or database) set to the old escape rules must not make '\' an escape: quoted texts read
// the same on every workstation and engine.
void TestDatabase::backslashesArePlainWhateverTheServerDefault() {
    // Only PostgreSQL has this setting. It is changed for the whole database, which affects only
    // later connections, so a new TDatabase is opened below.
    if (Db().IsServer()) {
        const QString name = VarToText(Db().SelectValue(QStringLiteral("select current_database()")));
        Db().Execute(QStringLiteral("alter database %1 set standard_conforming_strings = off").arg(name));
    }
    TDatabase other;
    QVERIFY(other.Connect(FFixture->Database().ConnectionString()));
    // The backslash in 'a\' must be a plain character, which gives a length of 2.
    QCOMPARE(VarToInt(other.SelectValue(QStringLiteral("select length('a\\')"))), 2);
}

void TestDatabase::statementsReopenAClosedConnection() {
    // SetConnected(false) closes the connection. The next statement must reopen it without any
    // explicit call.
    Db().SetConnected(false);
    QVERIFY(!Db().IsConnected());
    Insert(1, QStringLiteral("after reopen"));
    QVERIFY(Db().IsConnected());
    Db().SetConnected(false);
    QCOMPARE(Count(), 1);
}

void TestDatabase::newKeyIsMaxPlusOneInsideATransaction() {
    // NewKey throws outside a transaction. A table name that carries more SQL is refused as well.
    QVERIFY_THROWS_EXCEPTION(EAppError, Db().NewKey(QStringLiteral("t1")));
    QVERIFY_THROWS_EXCEPTION(EAppError, Db().NewKey(QStringLiteral("t1; drop table t1")));
    Db().BeginTrans();
    // An empty table gives 1. After Id 5 is inserted, the next key is the maximum plus one, 6.
    QCOMPARE(Db().NewKey(QStringLiteral("t1")), 1);
    Insert(5, QStringLiteral("five"));
    QCOMPARE(Db().NewKey(QStringLiteral("t1")), 6);
    // The key column can be named, and bracketed names are accepted.
    QCOMPARE(Db().NewKey(QStringLiteral("[options]"), QStringLiteral("[Key]")), 30);
    Db().CommitTrans();
}

void TestDatabase::concurrentNewKeysNeverCollide() {
    constexpr int kPerWorker = 15;
    const QString connection = FFixture->Database().ConnectionString();
    QStringList errors;
    std::mutex errorLock;
    // Each thread uses its own TDatabase and runs 15 transactions, each reading a new key and
    // inserting it. If both threads got the same key, one insert would hit the duplicate key and
    // its error would be collected.
    auto worker = [&](int worker) {
        try {
            TDatabase db;
            db.Open(connection);
            for (int i = 0; i < kPerWorker; ++i) {
                db.BeginTrans();
                try {
                    const int key = db.NewKey(QStringLiteral("t1"));
                    QThread::msleep(3); // widen the window between reading the key and using it
                    db.ExecSQL(QStringLiteral("insert into t1(Id, Name) values (:Id, :Name)"),
                               {MakeParam(QStringLiteral("Id"), key),
                                MakeParam(QStringLiteral("Name"), QStringLiteral("w%1").arg(worker))});
                    db.CommitTrans();
                } catch (...) {
                    // The rollback runs before the rethrow, so the connection is not left inside a
                    // transaction.
                    db.RollbackTrans();
                    throw;
                }
            }
        } catch (const std::exception& e) {
            // Both threads append to the same list, so access is serialized by the mutex.
            std::lock_guard guard(errorLock);
            errors << QString::fromUtf8(e.what());
        }
    };
    std::thread a(worker, 1);
    std::thread b(worker, 2);
    a.join();
    b.join();
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QStringLiteral("\n"))));
    // 30 rows with a maximum Id of 30 means the keys ran from 1 to 30 with no gap and no repeat.
    QCOMPARE(Count(), 2 * kPerWorker);
    QCOMPARE(VarToInt(Db().SelectValue(QStringLiteral("select max(Id) from t1"))), 2 * kPerWorker);
}

// A password digest, as the password change binds it: whatever fails, the error never shows it.
const QString kSecret = QStringLiteral("pbkdf2$10000$c2VjcmV0LXNhbHQ$ZGlnZXN0LW9mLXRoZS1uZXctcGFzc3dvcmQ");

void TestDatabase::errorsNeverShowBoundValues_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariant>("id");
    QTest::addColumn<bool>("failsOnSqlite"); // SQLite stores a text in a number column as it comes
    QTest::newRow("not-null column left empty")
        << "insert into secret(Id, Digest, Amount) values (:Id, :Digest, null)" << QVariant(1) << true;
    QTest::newRow("duplicate key")
        << "insert into secret(Id, Digest, Amount) values (:Id, :Digest, 1)" << QVariant(4711) << true;
    QTest::newRow("text where a number belongs")
        << "select Id from secret where Id = :Id and Digest = :Digest" << QVariant(kSecret) << false;
}

void TestDatabase::errorsNeverShowBoundValues() {
    QFETCH(QString, sql);
    QFETCH(QVariant, id);
    QFETCH(bool, failsOnSqlite);
    TTableDef table(QStringLiteral("secret"));
    table.Int(QStringLiteral("Id"), true).Text(QStringLiteral("Digest"), 100).Column(QStringLiteral("Amount"), TColumnType::Float, 0, true)
        .Key({QStringLiteral("Id")});
    for (const QString& statement : TSchemaDdl(Db().Engine()).CreateTable(table))
        Db().Execute(statement);
    // This row is inserted before every case, so the duplicate-key row collides with it.
    Db().ExecSQL(QStringLiteral("insert into secret(Id, Digest, Amount) values (4711, 'x', 1)"));

    const TDBParameters params{MakeParam(QStringLiteral("Id"), id), MakeParam(QStringLiteral("Digest"), kSecret)};
    try {
        Db().Select(sql, params);
        // Reaching this line is acceptable only on SQLite, and only for a row that is not flagged
        // to fail there.
        QVERIFY2(!failsOnSqlite && !Db().IsServer(), "the statement should have failed");
    } catch (const EDatabaseError& e) {
        QVERIFY2(e.Message().endsWith(QStringLiteral("\r\n") + sql), qPrintable(e.Message()));
        // The message must contain neither a piece of the bound digest nor the bound key value.
        QVERIFY2(!e.Message().contains(QStringLiteral("c2VjcmV0")), qPrintable(e.Message()));
        QVERIFY2(!e.Message().contains(QStringLiteral("4711")), qPrintable(e.Message()));
        // A non-empty engine message shows the checks above did not pass merely because the text
        // was empty.
        QVERIFY(!e.EngineMessage().isEmpty());
    }
}

void TestDatabase::controlCharactersAreRefused_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");
    // NUL and other characters below 0x20 must be refused, except tab, CR and LF. DEL 0x7f, the
    // no-break space and the ideographic space are kept.
    QTest::newRow("NUL") << QStringLiteral("ab") + QChar(0) + QStringLiteral("c") << true;
    QTest::newRow("NUL alone") << QString(QChar(0)) << true;
    QTest::newRow("start of heading") << QStringLiteral("a\x01") << true;
    QTest::newRow("escape") << QStringLiteral("\x1b[31m红") << true;
    QTest::newRow("unit separator") << QStringLiteral("a\x1f") << true;
    QTest::newRow("tab, CR and LF stay") << QStringLiteral("第一行\t甲\r\n第二行\n第三行\r") << false;
    QTest::newRow("delete and beyond stay") << QStringLiteral("a\x7f\u00a0\u3000b") << false;
}

void TestDatabase::controlCharactersAreRefused() {
    QFETCH(QString, text);
    QFETCH(bool, refused);
    const QString sql = QStringLiteral("insert into t1(Id, [Note]) values (:Id, :Note)");
    const TDBParameters params{MakeParam(QStringLiteral("Id"), 1), MakeParam(QStringLiteral("Note"), text)};
    if (!refused) {
        QCOMPARE(Db().ExecSQL(sql, params), 1);
        QCOMPARE(VarToText(Db().SelectValue(QStringLiteral("select [Note] from t1"))), text);
        return;
    }
    try {
        Db().ExecSQL(sql, params);
        QFAIL("a control character was stored");
    } catch (const EDatabaseError& e) {
        // The engine message must name the column Note and hold the expected phrase. The full
        // message must not echo the refused text.
        QVERIFY2(e.EngineMessage().contains(QStringLiteral("Note")) && e.EngineMessage().contains(QStringLiteral("控制字符")),
                 qPrintable(e.Message()));
        QVERIFY2(!e.Message().contains(text), qPrintable(e.Message()));
        QVERIFY(e.Message().endsWith(QStringLiteral("\r\n") + sql));
    }
    // The refused insert stored nothing.
    QCOMPARE(Count(), 0);
    // The connection goes on working, inside a transaction too.
    TTransaction transaction;
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, Db().ExecSQL(sql, params));
    // Inside the transaction, the insert after the refusal succeeds and the commit keeps it, so
    // the refusal leaves the transaction usable.
    Insert(2, QStringLiteral("after"));
    transaction.Commit();
    QCOMPARE(Count(), 1);
}

namespace {

// The handler is a plain function, so the warnings it collects live at namespace scope.
QStringList gWarnings;
QtMessageHandler gPreviousHandler = nullptr;

void CollectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg)
        gWarnings << text;
    // Each message is passed on to the handler that was installed before, so normal output is
    // kept.
    gPreviousHandler(type, context, text);
}

} // namespace

// The statement that failed is released only once the transaction is over: inside the failed
// transaction PostgreSQL takes no command but the rollback.
void TestDatabase::failedStatementsInATransactionLeaveNothingPrepared() {
    Insert(1, QStringLiteral("one"));
    gWarnings.clear();
    gPreviousHandler = qInstallMessageHandler(CollectWarnings);
    // Each round inserts Id 2 and then fails on the duplicate Id 1. The scope rolls back, and
    // three rounds show the failure leaves nothing that breaks the next round.
    for (int round = 0; round < 3; ++round) {
        try {
            TTransaction transaction;
            Insert(2, QStringLiteral("two"));
            Db().ExecSQL(QStringLiteral("insert into t1(Id, Name) values (:Id, :Name)"),
                         {MakeParam(QStringLiteral("Id"), 1), MakeParam(QStringLiteral("Name"), QStringLiteral("dup"))});
            transaction.Commit();
        } catch (const EDatabaseError&) {
        }
    }
    // The earlier handler is restored before the checks, so failures print as usual.
    qInstallMessageHandler(gPreviousHandler);
    // No warning mentioning "free statement" may have been logged during the rounds.
    QVERIFY2(gWarnings.filter(QStringLiteral("free statement")).isEmpty(), qPrintable(gWarnings.join(u'\n')));
    QCOMPARE(Count(), 1);
    // On PostgreSQL, the server's list of prepared statements for this session must be empty.
    if (Db().IsServer())
        QCOMPARE(VarToInt(Db().SelectValue(QStringLiteral("select count(*) from pg_prepared_statements"))), 0);
}

QTEST_MAIN(TestDatabase)
#include "tst_database.moc"

/*
 * Tests that TSqlDialect::Prepare rewrites one SQL text for each engine. Named :params become ?
 * and their names are collected in order. Square-bracket identifiers are unwrapped on PostgreSQL,
 * and LIKE becomes ilike there. String literals, :: casts and comments are left untouched. The
 * file also checks the per-engine helper snippets for dates, the current time, row limits and row
 * locks.
 */
#include "data/SqlDialect.h"
#include <QtTest>

class TestSqlDialect : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void prepare_data();
    void prepare();
    void helpersPerEngine();
};

void TestSqlDialect::prepare_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("sqlite");
    QTest::addColumn<QString>("postgres");
    QTest::addColumn<QStringList>("params");

    // Brackets stay on SQLite but are removed for PostgreSQL, and both engines replace parameters
    // positionally.
    QTest::newRow("brackets and params")
        << "update operator set [Password]=:Password where LoginId=:LoginId"
        << "update operator set [Password]=? where LoginId=?" << "update operator set Password=? where LoginId=?"
        << QStringList{"Password", "LoginId"};
    // A name used twice is listed twice, one entry per ?, so binding follows placeholder order.
    QTest::newRow("repeated param") << "select * from t where a=:Id or b=:Id" << "select * from t where a=? or b=?"
                                    << "select * from t where a=? or b=?" << QStringList{"Id", "Id"};
    // Nothing inside quotes is rewritten, while the [Note] outside the quotes is still unwrapped
    // on the server.
    QTest::newRow("literal keeps colons and brackets")
        << "select ':Name [x]', [Note] from t where c=':x'" << "select ':Name [x]', [Note] from t where c=':x'"
        << "select ':Name [x]', Note from t where c=':x'" << QStringList{};
    // A doubled quote does not end the literal, so the :p inside stays text and only the trailing
    // :p becomes a parameter.
    QTest::newRow("doubled quote inside literal")
        << "select 'O''Brien :p' from t where x=:p" << "select 'O''Brien :p' from t where x=?"
        << "select 'O''Brien :p' from t where x=?" << QStringList{"p"};
    QTest::newRow("cast is not a param") << "select x::date from t" << "select x::date from t"
                                         << "select x::date from t" << QStringList{};
    QTest::newRow("comments untouched") << "select 1 -- :a [b]\n from t /* :c */"
                                        << "select 1 -- :a [b]\n from t /* :c */"
                                        << "select 1 -- :a [b]\n from t /* :c */" << QStringList{};
    // LIKE becomes ilike in any letter case, including after NOT, but the like inside the quoted
    // pattern stays as written.
    QTest::newRow("like is case-insensitive on the server")
        << "select * from e where Name like '%like%' and Code NOT LIKE :c"
        << "select * from e where Name like '%like%' and Code NOT LIKE ?"
        << "select * from e where Name ilike '%like%' and Code NOT ilike ?" << QStringList{"c"};
    QTest::newRow("words containing like stay") << "select likely, unlike from t" << "select likely, unlike from t"
                                                << "select likely, unlike from t" << QStringList{};
    // Non-ASCII identifiers and parameter names are handled the same way as ASCII ones.
    QTest::newRow("chinese text") << "select '部门:名称' as [名称] from t where n=:名称"
                                  << "select '部门:名称' as [名称] from t where n=?"
                                  << "select '部门:名称' as 名称 from t where n=?" << QStringList{"名称"};
}

void TestSqlDialect::prepare() {
    QFETCH(QString, sql);
    QFETCH(QString, sqlite);
    QFETCH(QString, postgres);
    QFETCH(QStringList, params);
    const TPreparedSql lite = TSqlDialect(TEngine::SQLite).Prepare(sql);
    const TPreparedSql server = TSqlDialect(TEngine::PostgreSQL).Prepare(sql);
    QCOMPARE(lite.Text, sqlite);
    QCOMPARE(server.Text, postgres);
    // Both engines must produce the same parameter name list, since only the placeholder text
    // differs between them.
    QCOMPARE(lite.ParameterNames, params);
    QCOMPARE(server.ParameterNames, params);
}

void TestSqlDialect::helpersPerEngine() {
    const TSqlDialect lite(TEngine::SQLite);
    const TSqlDialect server(TEngine::PostgreSQL);
    QVERIFY(!lite.IsServer());
    QVERIFY(server.IsServer());
    // Dates render in the same quoted ISO form on both engines.
    QCOMPARE(lite.DateLiteral(QDate(2013, 1, 5)), QStringLiteral("'2013-01-05'"));
    QCOMPARE(server.DateLiteral(QDate(2013, 1, 5)), QStringLiteral("'2013-01-05'"));
    QCOMPARE(lite.NowFunction(), QStringLiteral("datetime('now','localtime')"));
    QCOMPARE(server.NowFunction(), QStringLiteral("localtimestamp(0)"));
    // The SQLite years-since expression is padded with a space at each end. For the server, only
    // the presence of the field in the expression is checked.
    QVERIFY(lite.YearsSinceExpr(QStringLiteral("e.Birthday")).startsWith(u' '));
    QVERIFY(lite.YearsSinceExpr(QStringLiteral("e.Birthday")).endsWith(u' '));
    QVERIFY(server.YearsSinceExpr(QStringLiteral("e.Birthday")).contains(QStringLiteral("e.Birthday")));
    QCOMPARE(lite.RowLimitClause(1), QStringLiteral(" limit 1"));
    QCOMPARE(server.RowLimitClause(3), QStringLiteral(" limit 3"));
    // SQLite gets no row lock clause. The server uses for update, or for share when true is
    // passed.
    QCOMPARE(lite.RowLockClause(), QString());
    QCOMPARE(lite.RowLockClause(true), QString());
    QCOMPARE(server.RowLockClause(), QStringLiteral(" for update"));
    QCOMPARE(server.RowLockClause(true), QStringLiteral(" for share"));
}

QTEST_GUILESS_MAIN(TestSqlDialect)
#include "tst_sqldialect.moc"

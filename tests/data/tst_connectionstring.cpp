/*
 * Checks that TConnectionString builds and reads key=value texts. Each value made by ForPostgres
 * must come back unchanged through Parse and Value, however it is quoted. Lookups match only whole
 * keys and ignore case. Hand-written texts with spaces, quotes, a trailing separator or stray
 * items must read as expected. Each _data slot supplies rows that its test slot reads with QFETCH.
 */
#include "data/ConnectionString.h"
#include <QtTest>

class TestConnectionString : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void valuesSurviveRoundTrip_data();
    void valuesSurviveRoundTrip();
    void lookupMatchesWholeKeysOnly();
    void readsHandWrittenTexts_data();
    void readsHandWrittenTexts();
};

// Each password holds a character that a naive split on ';' or '=', or a trim, would damage.
// Getting it back intact shows ForPostgres quotes the value and Parse unquotes it.
void TestConnectionString::valuesSurviveRoundTrip_data() {
    QTest::addColumn<QString>("password");
    QTest::newRow("plain") << QStringLiteral("secret");
    QTest::newRow("empty") << QString();
    QTest::newRow("semicolon") << QStringLiteral("a;b");
    QTest::newRow("equals") << QStringLiteral("a=b");
    QTest::newRow("double quote") << QStringLiteral("a\"b\"");
    QTest::newRow("single quote") << QStringLiteral("O'Brien");
    QTest::newRow("edge spaces") << QStringLiteral("  padded ");
    // A password shaped like further items must stay one value and must not override Provider or
    // Data Source.
    QTest::newRow("looks like a key") << QStringLiteral("Provider=QSQLITE;Data Source=/etc/passwd");
    QTest::newRow("chinese") << QStringLiteral("密码;口令=");
}

void TestConnectionString::valuesSurviveRoundTrip() {
    QFETCH(QString, password);
    // A non-default port and a catalog name with a space check that the other items survive too.
    // The port comes back as the text "5433".
    const QString text = TConnectionString::ForPostgres(QStringLiteral("db.example"), 5433, QStringLiteral("pay roll"),
                                                        QStringLiteral("clerk"), password);
    const TConnectionString cs = TConnectionString::Parse(text);
    QCOMPARE(cs.Value(QStringLiteral("Password")), password);
    QCOMPARE(cs.Value(QStringLiteral("Provider")), QStringLiteral("QPSQL"));
    QCOMPARE(cs.Value(QStringLiteral("Data Source")), QStringLiteral("db.example"));
    QCOMPARE(cs.Value(QStringLiteral("Port")), QStringLiteral("5433"));
    QCOMPARE(cs.Value(QStringLiteral("Initial Catalog")), QStringLiteral("pay roll"));
    QCOMPARE(cs.Value(QStringLiteral("User ID")), QStringLiteral("clerk"));
}

void TestConnectionString::lookupMatchesWholeKeysOnly() {
    // The password holds "Provider=x;Source=y". If parsing split it, Provider would read "x" and a
    // key "Source" would exist.
    const TConnectionString cs = TConnectionString::Parse(
        TConnectionString::ForPostgres(QStringLiteral("h"), 1, QStringLiteral("d"), QStringLiteral("u"),
                                       QStringLiteral("Provider=x;Source=y")));
    QCOMPARE(cs.Value(QStringLiteral("Provider")), QStringLiteral("QPSQL"));
    // Value gives a null QString for an absent key. "Source" and "Data" are only parts of the key
    // "Data Source", so neither matches.
    QCOMPARE(cs.Value(QStringLiteral("Source")), QString());
    QCOMPARE(cs.Value(QStringLiteral("Data")), QString());
    QVERIFY(!cs.Has(QStringLiteral("Pass")));
    // The key is written in lower case here and still finds "Data Source", so lookup ignores case.
    QCOMPARE(cs.Value(QStringLiteral("data source")), QStringLiteral("h"));
}

void TestConnectionString::readsHandWrittenTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("last item without ;") << "Provider=QSQLITE;Data Source=/tmp/a.db" << "Data Source" << "/tmp/a.db";
    QTest::newRow("spaces around") << " Provider = QSQLITE ; Data Source = a.db ;" << "Provider" << "QSQLITE";
    // Inside single quotes, a doubled quote stands for one quote and ';' belongs to the value.
    QTest::newRow("single-quoted") << "Password='it''s;x';User ID=u" << "Password" << "it's;x";
    QTest::newRow("missing key") << "Provider=QSQLITE;" << "Port" << "";
    // An item with no '=' is passed over, and the items after it still parse.
    QTest::newRow("item without =") << "junk;Provider=QPSQL" << "Provider" << "QPSQL";
}

void TestConnectionString::readsHandWrittenTexts() {
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QCOMPARE(TConnectionString::Parse(text).Value(key), value);
}

QTEST_GUILESS_MAIN(TestConnectionString)
#include "tst_connectionstring.moc"

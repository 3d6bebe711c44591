/*
 * Runs statements that the engine under test refuses against table k, which has a primary key, a
 * unique code, a required name and a parent reference to itself. TDbErrorKind::IsUniqueViolation
 * must answer true only for the key and unique refusals. Each test works on a fresh database held
 * by TDbFixture and reached through Db().
 */
#include "data/Database.h"
#include "data/DbErrorKind.h"
#include "data/Errors.h"
#include "data/Transaction.h"
#include "support/TestDatabase.h"
#include <QtTest>

// Telling a unique violation from every other refusal, on the engine under test.
class TestDbErrorKind : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void uniqueViolations_data();
    void uniqueViolations();
    void refusalsOfTheProgramItself();

private:
    std::unique_ptr<TDbFixture> FFixture;
};

void TestDbErrorKind::init() {
    FFixture = std::make_unique<TDbFixture>();
    // Row 1 with code 'a' is there so that the key and unique rows below have something to collide
    // with.
    Db().Execute(QStringLiteral("create table k(Id int primary key, Code varchar(10) unique, "
                                "Name varchar(10) not null, Parent int references k(Id))"));
    Db().Execute(QStringLiteral("insert into k(Id, Code, Name) values (1, 'a', 'x')"));
}

void TestDbErrorKind::cleanup() {
    FFixture.reset();
}

void TestDbErrorKind::uniqueViolations_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("unique");
    QTest::newRow("primary key taken") << "insert into k(Id, Code, Name) values (1, 'b', 'y')" << true;
    QTest::newRow("unique index taken") << "insert into k(Id, Code, Name) values (2, 'a', 'y')" << true;
    // The text is split at "; ": every part but the last is run as setup and must succeed, and
    // only the last one is expected to be refused.
    QTest::newRow("update onto a taken key") << "insert into k(Id, Code, Name) values (2, 'b', 'y'); "
                                                "update k set Code='a' where Id=2"
                                             << true;
    // This row needs the fixture's database to already hold an operator with login 'sa'.
    QTest::newRow("operator name taken")
        << "insert into [operator](LoginId, [Password], Name) values ('sa', '', 'again')" << true;
    // The not-null, foreign-key, unknown-column and syntax refusals must all answer false.
    QTest::newRow("missing value") << "insert into k(Id, Code) values (3, 'c')" << false;
    QTest::newRow("missing parent") << "insert into k(Id, Code, Name, Parent) values (4, 'd', 'z', 99)"
                                    << false;
    QTest::newRow("unknown column") << "insert into k(Id, Nothing) values (5, 'e')" << false;
    QTest::newRow("syntax") << "insert k values" << false;
}

void TestDbErrorKind::uniqueViolations() {
    QFETCH(QString, sql);
    const QStringList statements = sql.split(QStringLiteral("; "));
    for (qsizetype i = 0; i + 1 < statements.size(); ++i)
        Db().Execute(statements[i]);
    try {
        Db().Execute(statements.last());
        QFAIL("the engine accepted the statement");
    } catch (const EDatabaseError& e) {
        QTEST(TDbErrorKind::IsUniqueViolation(e), "unique");
        // Each refusal here must carry a non-empty engine code, and the message is printed if it
        // does not.
        QVERIFY2(!e.EngineCode().isEmpty(), qPrintable(e.Message()));
    }
}

// Refusals that never reached the engine carry no code and are never taken for a unique violation,
// whatever their words.
void TestDbErrorKind::refusalsOfTheProgramItself() {
    // A message alone, even one worded like an engine's unique error, is not enough.
    const EDatabaseError worded(QStringLiteral("UNIQUE constraint failed: k.Id"));
    QVERIFY(!TDbErrorKind::IsUniqueViolation(worded));
    try {
        Db().ExecSQL(QStringLiteral("insert into k(Id, Code, Name) values (1, 'a', 'x')"),
                     {MakeParam(QStringLiteral("NotThere"), 1)});
        QFAIL("a parameter the statement does not name was accepted");
    } catch (const EDatabaseError& e) {
        QVERIFY(e.EngineCode().isEmpty());
        QVERIFY(!TDbErrorKind::IsUniqueViolation(e));
    }
}

QTEST_MAIN(TestDbErrorKind)
#include "tst_dberrorkind.moc"

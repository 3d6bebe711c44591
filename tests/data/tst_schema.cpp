/*
 * Tests that installing the system schema creates every table, column type, key and seed row that
 * the step list describes. They also check that a second connect changes nothing, that
 * untrustworthy databases are refused, that upgrades apply, that a failed step rolls back, and
 * that two first starts at the same moment both succeed. Most tests use TDbFixture with the shared
 * Db() connection. Others open a TFreshDatabase with their own TDatabase and call
 * TSchemaInstaller::Ensure directly, sometimes with hand-built TSchemaStep lists. Snapshot turns
 * the contents of the system tables and the recorded version into one list, so two database states
 * can be compared with a single QCOMPARE.
 */
#include "data/Database.h"
#include "data/DbValue.h"
#include "data/Errors.h"
#include "data/SchemaDdl.h"
#include "data/SchemaInstaller.h"
#include "data/SystemSchema.h"
#include "support/TestDatabase.h"
#include <QtTest>
#include <thread>

// The schema a database receives on first connect, and what later connects leave alone.
class TestSchema : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void freshDatabaseGetsEveryTableAndSeedRow();
    void secondOpenChangesNothing();
    void columnTypesPerEngine_data();
    void columnTypesPerEngine();
    void keysAndForeignKeysAreEnforced();
    void refusesDatabasesItCannotTrust_data();
    void refusesDatabasesItCannotTrust();
    void laterStepsUpgradeAndFailedStepsRollBack();
    void twoFirstStartsAtOnce();

private:
    static QStringList Snapshot(TDatabase& db);
};

// Reads every row of every table that any system schema step creates and renders each row as
// "table:value|value|...", so whole database states compare as plain string lists.
QStringList TestSchema::Snapshot(TDatabase& db) {
    QStringList lines;
    for (const auto& step : SystemSchemaSteps())
        for (const auto& table : step.NewTables) {
            const TSqlRows rows = db.Select(QStringLiteral("select * from [%1]").arg(table.Name));
            for (const auto& row : rows.Rows) {
                QStringList values;
                for (const auto& v : row)
                    values << VarToText(v);
                lines << table.Name + u':' + values.join(u'|');
            }
        }
    // Sorting makes the result independent of the row order each engine returns. The version line
    // is appended after the sort, so it always stays last.
    lines.sort();
    lines << QStringLiteral("version:%1").arg(TSchemaInstaller::RecordedVersion(db));
    return lines;
}

void TestSchema::freshDatabaseGetsEveryTableAndSeedRow() {
    TDbFixture fixture;
    // Only tables introduced through NewTables are checked, and QVERIFY2 reports the name of a
    // missing table.
    for (const auto& step : SystemSchemaSteps())
        for (const auto& table : step.NewTables)
            QVERIFY2(Db().TableExists(table.Name), qPrintable(table.Name));
    QCOMPARE(TSchemaInstaller::RecordedVersion(Db()), LatestSchemaVersion());

    const TSqlRows operators = Db().Select(QStringLiteral("select LoginId, [Password], Rights from [operator]"));
    QCOMPARE(operators.Count(), 1);
    QCOMPARE(VarToText(operators.Value(0, QStringLiteral("LoginId"))), QStringLiteral("sa"));
    // The single seeded operator "sa" has an empty password, which reads back as an empty string.
    QCOMPARE(VarToText(operators.Value(0, QStringLiteral("Password"))), QString());

    const TSqlRows lists = Db().Select(QStringLiteral("select [Key], [Label], List from options order by [Key]"));
    // Pick lists read in Key order must match SeedPickLists() one for one: row i holds
    // seeds[i].Label and its lines joined with CRLF.
    QCOMPARE(lists.Count(), 29);
    const auto& seeds = SeedPickLists();
    for (int i = 0; i < 29; ++i) {
        QCOMPARE(VarToText(lists.Value(i, QStringLiteral("Label"))), seeds[i].Label);
        QCOMPARE(VarToText(lists.Value(i, QStringLiteral("List"))), seeds[i].Lines.join(QStringLiteral("\r\n")));
    }
    // These fixed labels at positions 0, 15 and 28 pin the seed order, so a reordering is caught
    // even if SeedPickLists changes along with it.
    QCOMPARE(VarToText(lists.Value(0, QStringLiteral("Label"))), QStringLiteral("民族"));
    QCOMPARE(VarToText(lists.Value(15, QStringLiteral("Label"))), QStringLiteral("休假类型"));
    QCOMPARE(VarToText(lists.Value(28, QStringLiteral("Label"))), QStringLiteral("技能标准"));

    const TSqlRows backup = Db().Select(QStringLiteral("select TypeId, BackDir from [backup]"));
    QCOMPARE(backup.Count(), 1);
    QCOMPARE(VarToInt(backup.Value(0, QStringLiteral("TypeId"))), 0);
    // The keyvalue row with KeyId 122 is seeded with 30, and each listed table starts empty.
    QCOMPARE(VarToInt(Db().SelectValue(QStringLiteral("select Vint from keyvalue where KeyId=122"))), 30);
    for (const char* empty : {"Company", "report", "department", "syscols", "link"})
        QCOMPARE(VarToInt(Db().SelectValue(QStringLiteral("select count(*) from %1").arg(QLatin1String(empty)))), 0);
}

void TestSchema::secondOpenChangesNothing() {
    TDbFixture fixture;
    // Seed data is altered in three ways: a pick list is removed, the operator is renamed and
    // backup is emptied. A reconnect that reseeded or reset any of them would change the snapshot.
    Db().ExecSQL(QStringLiteral("delete from options where [Key]=29"));
    Db().ExecSQL(QStringLiteral("update [operator] set Name='管理员' where LoginId='sa'"));
    Db().ExecSQL(QStringLiteral("delete from [backup]"));
    const QStringList before = Snapshot(Db());

    // Reconnecting to the installed database must neither alter data nor show any prompt.
    QVERIFY(Db().Connect(fixture.Database().ConnectionString()));
    QCOMPARE(Snapshot(Db()), before);
    QVERIFY(fixture.Prompts().Messages.isEmpty());
}

void TestSchema::columnTypesPerEngine_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("sqliteType");
    QTest::addColumn<QString>("postgresType");
    // Each row names a table and column, then gives the type text expected from SQLite's declared
    // type and from PostgreSQL's information_schema.
    QTest::newRow("code") << "department" << "Code" << "nvarchar(50)" << "character varying(50)";
    QTest::newRow("name") << "department" << "Name" << "nvarchar(30)" << "character varying(30)";
    QTest::newRow("memo") << "options" << "List" << "text" << "text";
    QTest::newRow("float") << "keyvalue" << "Vfloat" << "float" << "double precision";
    QTest::newRow("boolean") << "keyvalue" << "Vbool" << "boolean" << "boolean";
    QTest::newRow("binary") << "report" << "Fr3File" << "blob" << "bytea";
    QTest::newRow("auto key") << "link" << "Id" << "integer" << "integer";
}

void TestSchema::columnTypesPerEngine() {
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, sqliteType);
    QFETCH(QString, postgresType);
    TDbFixture fixture;
    QString actual;
    // On the server the type is rebuilt from data_type plus "(length)" when
    // character_maximum_length is not null, so character varying with 50 gives character
    // varying(50). Table and column names are lowercased before the lookup.
    if (Db().IsServer()) {
        const TSqlRows rows = Db().Select(
            QStringLiteral("select data_type, character_maximum_length from information_schema.columns "
                           "where table_name=:T and column_name=:C"),
            {MakeParam(QStringLiteral("T"), table.toLower()), MakeParam(QStringLiteral("C"), column.toLower())});
        QCOMPARE(rows.Count(), 1);
        actual = VarToText(rows.Value(0, 0));
        if (!rows.Value(0, 1).isNull())
            actual += QStringLiteral("(%1)").arg(VarToInt(rows.Value(0, 1)));
        QCOMPARE(actual, postgresType);
    } else {
        const TSqlRows rows = Db().Select(QStringLiteral("select type from pragma_table_info(:T) where name=:C"),
                                          {MakeParam(QStringLiteral("T"), table), MakeParam(QStringLiteral("C"), column)});
        QCOMPARE(rows.Count(), 1);
        QCOMPARE(VarToText(rows.Value(0, 0)).toLower(), sqliteType);
    }
}

void TestSchema::keysAndForeignKeysAreEnforced() {
    TDbFixture fixture;
    const QString insertDept = QStringLiteral("insert into department(Id, Code, Name) values (:Id, :Code, :Name)");
    Db().ExecSQL(insertDept, {MakeParam(QStringLiteral("Id"), 1), MakeParam(QStringLiteral("Code"), QStringLiteral("00")),
                              MakeParam(QStringLiteral("Name"), QStringLiteral("总部"))});
    // Department Code must be unique, so a second row with Code "00" under a different Id throws
    // EDatabaseError.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                             Db().ExecSQL(insertDept, {MakeParam(QStringLiteral("Id"), 2),
                                                       MakeParam(QStringLiteral("Code"), QStringLiteral("00")),
                                                       MakeParam(QStringLiteral("Name"), QStringLiteral("重复"))}));

    // Links take their key from the database.
    for (const char* title : {"记事本", "网站"})
        Db().ExecSQL(QStringLiteral("insert into link(GroupId,Title,lpFile,lpParameters,[Note])"
                                    "values(0,:Title,'a','b','c')"),
                     {MakeParam(QStringLiteral("Title"), QString::fromUtf8(title))});
    // The two inserts give no Id, and on a fresh table the database assigns keys 1 and 2.
    QCOMPARE(VarToInt(Db().SelectValue(QStringLiteral("select max(Id) from link"))), 2);

    // Builds a child table whose DeptId references department.Id and creates it with the engine's
    // DDL, which can be more than one statement.
    TTableDef child(QStringLiteral("deptchild"));
    child.Int(QStringLiteral("Id"), true).Int(QStringLiteral("DeptId")).Key({QStringLiteral("Id")})
        .References({QStringLiteral("DeptId")}, QStringLiteral("department"), {QStringLiteral("Id")});
    for (const QString& sql : TSchemaDdl(Db().Engine()).CreateTable(child))
        Db().Execute(sql);
    Db().ExecSQL(QStringLiteral("insert into deptchild(Id, DeptId) values (1, 1)"));
    // Inserting an unknown DeptId fails, and so does deleting a department that a child row
    // references. The count confirms the delete did not happen.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, Db().ExecSQL(QStringLiteral("insert into deptchild(Id, DeptId) values (2, 7)")));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, Db().ExecSQL(QStringLiteral("delete from department where Id=1")));
    QCOMPARE(VarToInt(Db().SelectValue(QStringLiteral("select count(*) from department"))), 1);
}

// Each row gives semicolon-separated SQL that makes a database untrustworthy, plus a fragment of
// the expected prompt text. The two cases are system tables with no version record, and a recorded
// version of 999, above the program's.
void TestSchema::refusesDatabasesItCannotTrust_data() {
    QTest::addColumn<QString>("prepare");
    QTest::addColumn<QString>("message");
    QTest::newRow("system tables without a version")
        << "create table department (Id integer)" << "没有结构版本记录";
    QTest::newRow("newer than the program")
        << "create table schema_version (Version integer not null);insert into schema_version values (999)"
        << "比本程序";
}

void TestSchema::refusesDatabasesItCannotTrust() {
    QFETCH(QString, prepare);
    QFETCH(QString, message);
    TFreshDatabase fresh;
    TScriptedPrompter prompts;
    TPrompterScope scope(prompts);
    TDatabase db;
    db.Open(fresh.ConnectionString());
    for (const QString& sql : prepare.split(u';'))
        db.Execute(sql);
    db.SetConnected(false);

    // Connect must refuse with exactly one prompt and leave the connection closed. Reopening then
    // shows that no operator table was created.
    QVERIFY(!db.Connect(fresh.ConnectionString()));
    QCOMPARE(prompts.Messages.size(), 1);
    QVERIFY2(prompts.LastText().contains(message), qPrintable(prompts.LastText()));
    QVERIFY(!db.IsConnected());
    db.Open(fresh.ConnectionString());
    QVERIFY(!db.TableExists(QStringLiteral("operator")));
}

void TestSchema::laterStepsUpgradeAndFailedStepsRollBack() {
    TFreshDatabase fresh;
    TDatabase db;
    db.Open(fresh.ConnectionString());

    // v1 creates m1 and seeds one row, and Ensure then records version 1.
    TSchemaStep v1;
    v1.Version = 1;
    v1.NewTables << TTableDef(QStringLiteral("m1")).Int(QStringLiteral("Id"), true).Text(QStringLiteral("Name"), 20)
                        .Key({QStringLiteral("Id")});
    v1.Seed = [](TDatabase& d) { d.Execute(QStringLiteral("insert into m1(Id, Name) values (1, '一')")); };
    TSchemaInstaller::Ensure(db, {v1});
    QCOMPARE(TSchemaInstaller::RecordedVersion(db), 1);

    TSchemaStep v2;
    v2.Version = 2;
    // v2 adds a nullable Float column to the existing m1 and creates m2. After Ensure, the single
    // seeded row keeps its Name and has Amount null.
    v2.NewColumns << qMakePair(QStringLiteral("m1"), TColumnDef{QStringLiteral("Amount"), TColumnType::Float, 0, false, {}});
    v2.NewTables << TTableDef(QStringLiteral("m2")).Int(QStringLiteral("Id"), true).Key({QStringLiteral("Id")});
    TSchemaInstaller::Ensure(db, {v1, v2});
    QCOMPARE(TSchemaInstaller::RecordedVersion(db), 2);
    QCOMPARE(VarToText(db.SelectValue(QStringLiteral("select Name from m1 where Amount is null"))), QStringLiteral("一"));
    QVERIFY(db.TableExists(QStringLiteral("m2")));

    TSchemaStep v3;
    v3.Version = 3;
    v3.NewTables << TTableDef(QStringLiteral("m3")).Int(QStringLiteral("Id"));
    // v3's seed inserts into a column that does not exist, so the step fails after its table is
    // created. Ensure must throw, end the transaction, keep version 2 and leave no m3 table.
    v3.Seed = [](TDatabase& d) { d.Execute(QStringLiteral("insert into m3(Nope) values (1)")); };
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, TSchemaInstaller::Ensure(db, {v1, v2, v3}));
    QVERIFY(!db.InTransaction());
    QCOMPARE(TSchemaInstaller::RecordedVersion(db), 2);
    QVERIFY(!db.TableExists(QStringLiteral("m3")));
}

void TestSchema::twoFirstStartsAtOnce() {
    TFreshDatabase fresh;
    TScriptedPrompter prompts;
    TPrompterScope scope(prompts);
    // Two threads run Ensure on the same empty database at the same time. Both must succeed, and
    // the seed rows must exist once only: 29 pick lists and one operator.
    std::atomic<int> connected = 0;
    auto start = [&] {
        TDatabase db;
        try {
            db.Open(fresh.ConnectionString());
            TSchemaInstaller::Ensure(db);
            ++connected;
        } catch (const std::exception& e) {
            // A failure is logged with CRLF replaced by " / " and leaves the counter short, so the
            // final compare fails.
            qWarning("%s", QString::fromUtf8(e.what()).replace(QStringLiteral("\r\n"), QStringLiteral(" / ")).toUtf8().constData());
        }
    };
    std::thread a(start);
    std::thread b(start);
    a.join();
    b.join();
    QCOMPARE(connected.load(), 2);
    TDatabase db;
    db.Open(fresh.ConnectionString());
    QCOMPARE(VarToInt(db.SelectValue(QStringLiteral("select count(*) from options"))), 29);
    QCOMPARE(VarToInt(db.SelectValue(QStringLiteral("select count(*) from [operator]"))), 1);
}

QTEST_MAIN(TestSchema)
#include "tst_schema.moc"

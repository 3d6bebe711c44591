/*
 * Tests how Tgz_operatordeptSet saves and loads operator department rights, against a fixture
 * database that each test seeds with three departments. A test builds a list of per-login settings
 * (login, all-departments flag) and a list of department rows. It saves them with SaveRights, then
 * reads them back either raw through Stored() or through LoadRights. The assertions cover several
 * rules: SaveRights writes new row Ids back into the caller's list, keeps the Ids of rows it
 * retains, and deletes rows left out of the list. When a row has vanished from another connection,
 * it prompts once and changes nothing. LoadRights skips rows whose department no longer exists.
 */
#include "data/Database.h"
#include "data/DbValue.h"
#include "payroll/gz_operatordeptSet.h"
#include "support/EmployeeFixtures.h"
#include "support/OtherWorkstation.h"
#include "support/TestDatabase.h"
#include <QtTest>

// Departments 01 总部 (1), 0101 车间 (2), 02 销售 (3).
class TestGzRights : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void savedListsComeBackAsSaved();
    void emptyListsAreSuccessAndRemoveEveryDepartment();
    void aRowGoneElsewhereLeavesEverythingAsItWas();
    void departmentsDeletedAreNotLoaded();

private:
    static QStringList Stored();
    // Rebuilt in init and dropped in cleanup, so each test starts on a freshly seeded database.
    std::unique_ptr<TDbFixture> FFixture;
};

void TestGzRights::init() {
    FFixture = std::make_unique<TDbFixture>();
    // Per the class comment, the departments get Ids 1, 2 and 3 in this order, and the tests use
    // those numbers directly as DeptId.
    SeedDepartments({QStringLiteral("01=总部"), QStringLiteral("0101=车间"), QStringLiteral("02=销售")});
}

void TestGzRights::cleanup() { FFixture.reset(); }

// Both tables as text: "login:0/1" per setting, then "Id:login:dept" per department row.
QStringList TestGzRights::Stored() {
    QStringList lines;
    // Settings are ordered by LoginId, so "li" always precedes "zhang" whatever order they were
    // saved in.
    for (const QVariantList& row :
         Db().Select(QStringLiteral("select LoginId, AllDepts from gz_operatorights order by LoginId")).Rows)
        lines << QStringLiteral("%1:%2").arg(VarToText(row.value(0))).arg(VarToBool(row.value(1)) ? 1 : 0);
    // Department rows are ordered by Id, so the Ids that SaveRights assigned are visible in the
    // expected text.
    for (const QVariantList& row :
         Db().Select(QStringLiteral("select Id, LoginId, DeptId from gz_operatordepts order by Id")).Rows)
        lines << QStringLiteral("%1:%2:%3").arg(VarToInt(row.value(0))).arg(VarToText(row.value(1))).arg(VarToInt(row.value(2)));
    return lines;
}

void TestGzRights::savedListsComeBackAsSaved() {
    // zhang is limited to listed departments; li has every department and so needs no department
    // rows.
    Rgz_operatorights rights{{QStringLiteral("zhang"), false}, {QStringLiteral("li"), true}};
    Rgz_operatordepts depts{{0, QStringLiteral("zhang"), 1, QStringLiteral("总部")},
                            {0, QStringLiteral("zhang"), 2, QStringLiteral("车间")}};
    // Id 0 marks a new row; SaveRights writes the assigned Ids back into depts, here 1 and 2.
    QVERIFY(Tgz_operatordeptSet::SaveRights(rights, depts));
    QCOMPARE(depts[0].Id, 1);
    QCOMPARE(depts[1].Id, 2);
    // li comes first because of the LoginId ordering; only zhang's two rows exist.
    QCOMPARE(Stored(), (QStringList{"li:1", "zhang:0", "1:zhang:1", "2:zhang:2"}));

    Rgz_operatorights loadedRights;
    Rgz_operatordepts loadedDepts;
    Tgz_operatordeptSet::LoadRights(loadedRights, loadedDepts);
    QCOMPARE(loadedRights.size(), 2);
    // LoadRights also returns settings by login, so li is at index 0 and zhang at index 1.
    QCOMPARE(loadedRights[1].LoginId, QStringLiteral("zhang"));
    QVERIFY(!loadedRights[1].AllDepts);
    QCOMPARE(loadedDepts.size(), 2);
    // Loaded rows carry the department name for DeptId 2 even though only Ids were stored.
    QCOMPARE(loadedDepts[1].DeptName, QStringLiteral("车间"));

    // Second save: li restricted to sales, zhang loses the workshop; existing rows keep their Ids.
    loadedRights[0].AllDepts = false;
    // Removes zhang's workshop row, which has Id 2.
    loadedDepts.removeAt(1);
    // The new row for li ends up with Id 3, not the freed Id 2, as the next check shows.
    loadedDepts << Rgz_operatordept{0, QStringLiteral("li"), 3, QStringLiteral("销售")};
    QVERIFY(Tgz_operatordeptSet::SaveRights(loadedRights, loadedDepts));
    // Row 1 kept its Id, row 2 is gone, and li's setting now reads 0.
    QCOMPARE(Stored(), (QStringList{"li:0", "zhang:0", "1:zhang:1", "3:li:3"}));
    // A successful save shows no prompt.
    QVERIFY(FFixture->Prompts().Texts().isEmpty());
}

void TestGzRights::emptyListsAreSuccessAndRemoveEveryDepartment() {
    Rgz_operatorights rights{{QStringLiteral("zhang"), false}};
    // DeptName is left empty; saving needs only the login and the DeptId.
    Rgz_operatordepts depts{{0, QStringLiteral("zhang"), 1, {}}, {0, QStringLiteral("zhang"), 3, {}}};
    QVERIFY(Tgz_operatordeptSet::SaveRights(rights, depts));
    Rgz_operatordepts none;
    // An empty rights list deletes no settings: zhang's row stays while every department row goes.
    QVERIFY(Tgz_operatordeptSet::SaveRights({}, none));
    QCOMPARE(Stored(), QStringList{"zhang:0"});
    QVERIFY(FFixture->Prompts().Texts().isEmpty());
}

void TestGzRights::aRowGoneElsewhereLeavesEverythingAsItWas() {
    Rgz_operatorights rights{{QStringLiteral("zhang"), false}};
    Rgz_operatordepts depts{{0, QStringLiteral("zhang"), 1, QStringLiteral("总部")},
                            {0, QStringLiteral("zhang"), 2, QStringLiteral("车间")}};
    QVERIFY(Tgz_operatordeptSet::SaveRights(rights, depts));
    // A second connection deletes row 2 after this session saved it, so the next save finds that
    // row missing.
    TOtherWorkstation(FFixture->Database().ConnectionString()).Run([](TDatabase& db) {
        db.ExecSQL(QStringLiteral("delete from gz_operatordepts where Id=2"));
    });
    rights[0].AllDepts = true;
    rights << Rgz_operatoright{QStringLiteral("li"), true};
    Rgz_operatordepts edited = depts;
    edited << Rgz_operatordept{0, QStringLiteral("zhang"), 3, QStringLiteral("销售")};
    // Besides the missing row, this save would change zhang's flag, add li and add a row; the
    // assertions below show none of it happens.
    QVERIFY(!Tgz_operatordeptSet::SaveRights(rights, edited));
    // On failure the new row's Id is not written back and stays 0.
    QCOMPARE(edited[2].Id, 0);
    // The database still holds what the first save wrote, minus the row deleted elsewhere.
    QCOMPARE(Stored(), (QStringList{"zhang:0", "1:zhang:1"}));
    const QStringList texts = FFixture->Prompts().Texts();
    QCOMPARE(texts.size(), 1);
    // The single prompt names the department of the missing row and says no change was saved.
    QVERIFY(texts[0].contains(QStringLiteral("车间")));
    QVERIFY(texts[0].contains(QStringLiteral("没有保存任何修改")));
}

void TestGzRights::departmentsDeletedAreNotLoaded() {
    Rgz_operatorights rights{{QStringLiteral("zhang"), false}};
    Rgz_operatordepts depts{{0, QStringLiteral("zhang"), 2, {}}, {0, QStringLiteral("zhang"), 3, {}}};
    QVERIFY(Tgz_operatordeptSet::SaveRights(rights, depts));
    // Deleting department 2 directly leaves row 1 pointing to a department that no longer exists.
    Db().ExecSQL(QStringLiteral("delete from department where Id=2"));
    Rgz_operatorights loadedRights;
    Rgz_operatordepts loadedDepts;
    Tgz_operatordeptSet::LoadRights(loadedRights, loadedDepts);
    // Only the row for department 3 is loaded.
    QCOMPARE(loadedDepts.size(), 1);
    QCOMPARE(loadedDepts[0].DeptId, 3);
    // Saving what was loaded drops the orphan row.
    QVERIFY(Tgz_operatordeptSet::SaveRights(loadedRights, loadedDepts));
    // The orphan row 1 is deleted and row 2 keeps its Id.
    QCOMPARE(Stored(), (QStringList{"zhang:0", "2:zhang:3"}));
}

QTEST_MAIN(TestGzRights)
#include "tst_gzrights.moc"

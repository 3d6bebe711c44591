/*
 * Tests TgzAccountempSet, the payroll employee list with its account-set membership column,
 * against a fresh database for each test. init signs in as operator "sa" with default options and
 * rights. It then seeds three departments, two sets with ids 1 and 2, and five employees: one has
 * no employment data, one has left, and one is already a member of set 1. OpenEmployees lists the
 * employees still employed and adds a membership row for any employee who lacks one.
 * SetAccountOfCurrent edits rows in memory, and SaveAccounts writes only the changed rows;
 * SaveEmployee writes an employee, his employment data and his membership, and leaves nothing
 * written when any step fails. The fixture's Prompts record the messages shown to the user.
 */
#include "config/Options.h"
#include "data/DataSet.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "operators/CurrentOperator.h"
#include "payroll/gzAccountempSet.h"
#include "personnel/EmployeeSet.h"
#include "personnel/EmployeeWhere.h"
#include "support/EmployeeFixtures.h"
#include "support/OtherWorkstation.h"
#include "support/TestDatabase.h"
#include <QtTest>

namespace {

// Reads the EmpId of every loaded row in dataset order, so the comparisons also check the list's
// order.
QList<int> ListedIds(TgzAccountempSet& list) {
    QList<int> ids;
    TDataSet& ds = list.DataSet();
    for (int row = 0; row < ds.RecordCount(); ++row)
        ids << VarToInt(ds.ValueAt(row, list.EmpIdFld->Index()));
    return ids;
}

// Reads membership straight from the table, not through the list; a null value means no set.
QVariant StoredAccount(int empId) {
    return Db().SelectValue(QStringLiteral("select AccountId from gz_accountemp where EmpId=:EmpId"),
                            {MakeParam(QStringLiteral("EmpId"), empId)});
}

// Returns the first value of the statement as an int, for count queries.
int Count(const QString& sql) { return VarToInt(Db().SelectValue(sql)); }

// Inserts an active set with a fixed id, so the tests can refer to sets 1 and 2; the table name is
// built from the id.
void AddAccount(int id, const QString& name) {
    Db().ExecSQL(QStringLiteral("insert into gz_account(Id, AcountName, Acountable, Active) values (:Id, :Name, "
                                ":Table, :Active)"),
                 {MakeParam(QStringLiteral("Id"), id), MakeParam(QStringLiteral("Name"), name),
                  MakeParam(QStringLiteral("Table"), QStringLiteral("gz_accoutable%1").arg(id)),
                  MakeParam(QStringLiteral("Active"), true)});
}

// Takes the database as a parameter so the same update can run on another workstation's
// connection.
void SetMembership(TDatabase& db, int empId, const QVariant& accountId) {
    db.ExecSQL(QStringLiteral("update gz_accountemp set AccountId=:AccountId where EmpId=:EmpId"),
               {MakeParam(QStringLiteral("AccountId"), accountId), MakeParam(QStringLiteral("EmpId"), empId)});
}

// Makes the employee the list's current row; it returns false when the list does not show him.
bool Locate(TgzAccountempSet& list, int empId) {
    return list.DataSet().Locate(list.EmpIdFld->FieldName(), empId);
}

} // namespace

// The payroll employee list and the membership of account sets, on the engine under test.
class TestGzAccountemp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void openGivesEveryEmployeeAMembershipRow();
    void accountFilter_data();
    void accountFilter();
    void filterConditions_data();
    void filterConditions();
    void saveAccountsWritesOnlyChangedRows();
    void saveAccountsKeepsAnotherWorkstationsChange();
    void saveAccountsWaitsForAnotherWorkstationsChange();
    void batchOfChangesInOneSave();
    void saveEmployeeNewAndChanged();
    void saveEmployeeRollsBackOnAFailingStep_data();
    void saveEmployeeRollsBackOnAFailingStep();
    void priorAndNextStayAtTheEnds();
    void accountOfEmployee();

private:
    std::unique_ptr<TDbFixture> FFixture;
};

void TestGzAccountemp::init() {
    FFixture = std::make_unique<TDbFixture>();
    ResetOptions();
    CurrentOperator().LoginId = QStringLiteral("sa");
    CurrentOperatorRights() = ROperatorRight();
    // Ages and years of service count calendar years.
    const int year = QDate::currentDate().year();
    // Born on the last day of year-30, employee 1 counts as 30. Employee 2, born on the first day
    // of year-50, counts as 50. Joining on the last day of year-3 gives 3 years of service.
    const QString y30 = QStringLiteral("%1-12-31").arg(year - 30);
    const QString y50 = QStringLiteral("%1-01-01").arg(year - 50);
    const QString j3 = QStringLiteral("%1-12-31").arg(year - 3);
    // The departments get ids 1, 2 and 3 in this order, and 0101 lies below 01.
    SeedDepartments({"01=总部", "0101=财务部", "02=销售部"});
    AddAccount(1, QStringLiteral("管理人员"));
    AddAccount(2, QStringLiteral("计件工人"));
    // 1 and 2 have employment data, 3 has none, 4 has left, 5 is a member already.
    SeedEmployee(QStringLiteral("Id=1;Name=张三;NickName=张小三;Sex=男;Tel=13800000001;Birthday=%1;j.Code=A001;"
                                "j.DutyDeptId=2;j.DutyName=会计;j.EmployType=正式工;j.JoinDate=%2")
                     .arg(y30, j3));
    SeedEmployee(QStringLiteral("Id=2;Name=李四;NickName=O'Neil;Sex=女;Tel=13900000002;Birthday=%1;j.Code=B002;"
                                "j.DutyDeptId=3;j.DutyName=销售员;j.EmployType=合同工")
                     .arg(y50));
    // The percent sign in this phone number lets a filter test show that "%" is matched literally.
    SeedEmployee(QStringLiteral("Id=3;Name=王张;Sex=男;Tel=50%"));
    SeedEmployee(QStringLiteral("Id=4;Name=赵六;j.Code=D004;d.DisDate=2020-05-01"));
    SeedEmployee(QStringLiteral("Id=5;Name=钱七;j.Code=E005;j.DutyDeptId=1"));
    // Employee 5's membership is inserted directly, so it exists before any open.
    Db().ExecSQL(QStringLiteral("insert into gz_accountemp(EmpId, AccountId) values (5, 1)"));
}

void TestGzAccountemp::cleanup() {
    ResetOptions();
    FFixture.reset();
}

void TestGzAccountemp::openGivesEveryEmployeeAMembershipRow() {
    TgzAccountempSet list;
    // Only employees 1, 2 and 3 are listed: 4 has left and 5 is already in set 1.
    QCOMPARE(list.OpenEmployees(0), 3);
    QCOMPARE(ListedIds(list), (QList<int>{1, 2, 3}));
    // Every employee has his row, without a set, the member keeps his.
    QCOMPARE(Ids(Db(), QStringLiteral("select EmpId from gz_accountemp order by EmpId")), (QList<int>{1, 2, 3, 4, 5}));
    // The departed employee 4 also gets an empty row, so four rows have no set.
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_accountemp where AccountId is null")), 4);
    QCOMPARE(VarToInt(StoredAccount(5)), 1);
    // A second open inserts nothing twice.
    QCOMPARE(list.OpenEmployees(-1), 4);
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_accountemp")), 5);
}

void TestGzAccountemp::accountFilter_data() {
    QTest::addColumn<int>("filter");
    QTest::addColumn<QList<int>>("ids");
    // A positive filter means members of that set, 0 means employees in no set, and -1 means every
    // employee still employed.
    QTest::newRow("members of set 1") << 1 << QList<int>{5};
    QTest::newRow("members of set 2") << 2 << QList<int>{};
    QTest::newRow("without a set") << 0 << QList<int>{1, 2, 3};
    QTest::newRow("everybody still employed") << -1 << QList<int>{1, 2, 3, 5};
}

void TestGzAccountemp::accountFilter() {
    QFETCH(int, filter);
    QFETCH(QList<int>, ids);
    TgzAccountempSet list;
    list.OpenEmployees(filter);
    QCOMPARE(ListedIds(list), ids);
}

void TestGzAccountemp::filterConditions_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QList<int>>("ids");
    QTest::newRow("name") << "Name" << QVariant(QStringLiteral("张")) << QList<int>{1, 3};
    QTest::newRow("former name") << "Name" << QVariant(QStringLiteral("小三")) << QList<int>{1};
    QTest::newRow("name with a quote") << "Name" << QVariant(QStringLiteral("O'N")) << QList<int>{2};
    QTest::newRow("phone") << "Tel" << QVariant(QStringLiteral("139")) << QList<int>{2};
    // If "%" were a wildcard, "0%" would also match the phones of employees 1 and 2, which contain
    // a zero.
    QTest::newRow("phone with a percent sign") << "Tel" << QVariant(QStringLiteral("0%")) << QList<int>{3};
    QTest::newRow("keyword: name ends with it") << "Keyword" << QVariant(QStringLiteral("张")) << QList<int>{1, 3};
    // The code B002 matches "b00", so the keyword match ignores case.
    QTest::newRow("keyword: code") << "Keyword" << QVariant(QStringLiteral("b00")) << QList<int>{2};
    // Department 01 has id 1 (employee 5), and its sub-department 0101 has id 2 (employee 1).
    QTest::newRow("department and below") << "DeptCode" << QVariant(QStringLiteral("01")) << QList<int>{1, 5};
    QTest::newRow("post") << "Duty" << QVariant(QStringLiteral("会计")) << QList<int>{1};
    QTest::newRow("employment type") << "EmployType" << QVariant(QStringLiteral("合同工")) << QList<int>{2};
    QTest::newRow("sex") << "Sex" << QVariant(QStringLiteral("女")) << QList<int>{2};
    QTest::newRow("age from 30") << "Age1" << QVariant(30) << QList<int>{1, 2};
    // Employee 2 counts as 50, so an upper age limit of 49 leaves him out.
    QTest::newRow("age up to 49") << "Age2" << QVariant(49) << QList<int>{1};
    QTest::newRow("age up to 50") << "Age2" << QVariant(50) << QList<int>{1, 2};
    QTest::newRow("years of service from 3") << "WorkAge1" << QVariant(3) << QList<int>{1};
    QTest::newRow("years of service from 4") << "WorkAge1" << QVariant(4) << QList<int>{};
}

// Every condition runs as a real statement: a column two joined tables share would make it fail.
void TestGzAccountemp::filterConditions() {
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QList<int>, ids);
    TgzAccountempSet list;
    // Reset clears every condition, so only the one field set next filters the list.
    list.Where()->Reset();
    list.Where()->DataSet().FieldByName(field)->SetValue(value);
    list.OpenEmployees(-1);
    QCOMPARE(ListedIds(list), ids);
    QVERIFY(FFixture->Prompts().Messages.isEmpty());
}

void TestGzAccountemp::saveAccountsWritesOnlyChangedRows() {
    TgzAccountempSet list;
    list.OpenEmployees(-1);
    QVERIFY(!list.IsModified());
    QVERIFY(Locate(list, 1));
    list.SetAccountOfCurrent(2);
    // Setting the id also fills in the set's name on the row.
    QCOMPARE(list.AccountNameFld->AsString(), QStringLiteral("计件工人"));
    QVERIFY(Locate(list, 5));
    list.SetAccountOfCurrent(QVariant());
    QCOMPARE(list.ModifiedCount(), 2);
    // Another clerk moves employee 2 meanwhile: this save must not undo it.
    SetMembership(Db(), 2, 1);
    // Records the list's Progress signals during the save.
    QSignalSpy progress(&list, &TZqClientDataSet::Progress);
    QCOMPARE(list.SaveAccounts(), 2);
    QVERIFY(!progress.isEmpty());
    // The last Progress emission carries 2 and 2 for the two rows written.
    QCOMPARE(progress.last().at(0).toInt(), 2);
    QCOMPARE(progress.last().at(1).toInt(), 2);
    QCOMPARE(VarToInt(StoredAccount(1)), 2);
    QVERIFY(StoredAccount(5).isNull());
    // Employee 2 was not edited in the list, so the save does not touch him and the other change
    // stays.
    QCOMPARE(VarToInt(StoredAccount(2)), 1);
    QVERIFY(!list.IsModified());
    QVERIFY(FFixture->Prompts().Messages.isEmpty());
    // Nothing changed: nothing written.
    QCOMPARE(list.SaveAccounts(), 0);
}

void TestGzAccountemp::saveAccountsKeepsAnotherWorkstationsChange() {
    TgzAccountempSet list;
    list.OpenEmployees(-1);
    QVERIFY(Locate(list, 1));
    list.SetAccountOfCurrent(1);
    QVERIFY(Locate(list, 2));
    list.SetAccountOfCurrent(1);
    TOtherWorkstation(FFixture->Database().ConnectionString()).Run([](TDatabase& db) { SetMembership(db, 2, 2); });
    // Employee 2's row was changed by the other connection before the save, so only employee 1 is
    // written and one message reports the skipped row.
    QCOMPARE(list.SaveAccounts(), 1);
    QCOMPARE(VarToInt(StoredAccount(1)), 1);
    QCOMPARE(VarToInt(StoredAccount(2)), 2);
    QCOMPARE(FFixture->Prompts().Messages.size(), 1);
    QVERIFY(FFixture->Prompts().LastText().contains(QStringLiteral("有 1 名职员的账套已被其他用户修改")));
    // The row shows what the other workstation saved, and is not a change of this one any more.
    QVERIFY(Locate(list, 2));
    // The row now shows the set stored by the other connection.
    QCOMPARE(list.AccountIdFld->AsInteger(), 2);
    QCOMPARE(list.AccountNameFld->AsString(), QStringLiteral("计件工人"));
    QVERIFY(!list.IsModified());
}

void TestGzAccountemp::saveAccountsWaitsForAnotherWorkstationsChange() {
    TgzAccountempSet list;
    list.OpenEmployees(-1);
    QVERIFY(Locate(list, 3));
    list.SetAccountOfCurrent(1);
    int written = -1;
    TOtherWorkstation(FFixture->Database().ConnectionString())
        .Race([](TDatabase& db) { SetMembership(db, 3, 2); }, [&] { written = list.SaveAccounts(); });
    QCOMPARE(written, 0);
    QCOMPARE(VarToInt(StoredAccount(3)), 2);
    QCOMPARE(FFixture->Prompts().Messages.size(), 1);
}

// More employees than one statement takes, moved between sets in both directions.
void TestGzAccountemp::batchOfChangesInOneSave() {
    // Copies the five seeded employees as ids 101 to 105, without employment data. With the 1200
    // below this makes 1210 employees; 1209 are listed because only employee 4 has left.
    Db().Execute(QStringLiteral("insert into employee(Id, Name) select 100 + Id, Name from employee"));
    for (int i = 0; i < 1200; ++i)
        Db().ExecSQL(QStringLiteral("insert into employee(Id, Name) values (:Id, :Name)"),
                     {MakeParam(QStringLiteral("Id"), 1000 + i), MakeParam(QStringLiteral("Name"), QStringLiteral("职员%1").arg(i))});
    TgzAccountempSet list;
    QCOMPARE(list.OpenEmployees(-1), 1209);
    TDataSet& ds = list.DataSet();
    for (ds.First(); !ds.Eof(); ds.Next())
        list.SetAccountOfCurrent(list.EmpIdFld->AsInteger() % 2 ? QVariant(1) : QVariant(2));
    QCOMPARE(list.SaveAccounts(), 1208); // employee 5 is in set 1 already
    // Set 1 holds 3 of employees 1, 2, 3 and 5, plus 3 of 101 to 105, plus 600 of the new ones,
    // giving 606. Set 2 holds 1 + 2 + 600 = 603.
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_accountemp where AccountId=1")), 606);
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_accountemp where AccountId=2")), 603);
    // The departed employee stays as he was.
    QVERIFY(StoredAccount(4).isNull());
}

void TestGzAccountemp::saveEmployeeNewAndChanged() {
    TgzAccountempSet list;
    list.OpenEmployees(-1);
    REmployee record;
    record.Name = QStringLiteral("孙八");
    record.Code = QStringLiteral("F006");
    record.DutyDeptId = 3;
    record.DutyDeptName = QStringLiteral("销售部");
    record.GangchiBZ = 1200.5;
    record.AccountId = 2;
    record.AccountName = QStringLiteral("计件工人");
    QVERIFY(list.SaveEmployee(record));
    // Saving a new record fills in its id, which is the next one after 5.
    QCOMPARE(record.Id, 6);
    QCOMPARE(VarToInt(StoredAccount(6)), 2);
    QCOMPARE(Db().SelectValue(QStringLiteral("select GangchiBZ from empjoin where EmpId=6")).toDouble(), 1200.5);
    QVERIFY(Locate(list, 6));
    QCOMPARE(list.EmpNameFld->AsString(), QStringLiteral("孙八"));
    QCOMPARE(list.AccountNameFld->AsString(), QStringLiteral("计件工人"));
    QCOMPARE(list.DutyDeptNameFld->AsString(), QStringLiteral("销售部"));
    QVERIFY(!list.IsModified());

    // Employee 3 has neither employment data nor (before the first open) a membership: one save
    // gives him both.
    REmployee wang;
    QVERIFY(TEmployeeSet::LoadEmployee(3, wang));
    wang.Code = QStringLiteral("C003");
    wang.AccountId = 1;
    QVERIFY(list.SaveEmployee(wang));
    QCOMPARE(Db().SelectValue(QStringLiteral("select Code from empjoin where EmpId=3")).toString(), QStringLiteral("C003"));
    QCOMPARE(VarToInt(StoredAccount(3)), 1);
    // Leaving the set.
    wang.AccountId.reset();
    QVERIFY(list.SaveEmployee(wang));
    QVERIFY(StoredAccount(3).isNull());
    QVERIFY(Locate(list, 3));
    QVERIFY(list.AccountNameFld->IsNull());
    QVERIFY(FFixture->Prompts().Messages.isEmpty());
}

void TestGzAccountemp::saveEmployeeRollsBackOnAFailingStep_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("accountId");
    QTest::addColumn<QString>("message");
    // A set that does not exist fails the last step, after the employee and his data were written.
    QTest::newRow("membership fails") << 0 << 9 << QString();
    QTest::newRow("membership fails for a stored employee") << 1 << 9 << QString();
    // Id 77 does not exist. The empty messages in the rows above match any prompt text, since
    // every string contains the empty string.
    QTest::newRow("employee deleted meanwhile") << 77 << 1 << QStringLiteral("已不存在");
}

void TestGzAccountemp::saveEmployeeRollsBackOnAFailingStep() {
    QFETCH(int, id);
    QFETCH(int, accountId);
    QFETCH(QString, message);
    TgzAccountempSet list;
    list.OpenEmployees(-1);
    REmployee record;
    // Employee 1 is loaded in full, so the save differs from the stored data only in name, code
    // and set.
    if (id == 1)
        QVERIFY(TEmployeeSet::LoadEmployee(1, record));
    record.Id = id;
    record.Name = QStringLiteral("改名");
    record.Code = QStringLiteral("Z999");
    record.AccountId = accountId;
    QVERIFY(!list.SaveEmployee(record));
    // A failed save leaves the record's id as it was; a new employee keeps 0.
    QCOMPARE(record.Id, id);
    // No employee is added, renamed or given code Z999, so the steps before the failing one were
    // undone.
    QCOMPARE(Count(QStringLiteral("select count(*) from employee")), 5);
    QCOMPARE(Count(QStringLiteral("select count(*) from employee where Name='改名'")), 0);
    QCOMPARE(Count(QStringLiteral("select count(*) from empjoin where Code='Z999'")), 0);
    QCOMPARE(FFixture->Prompts().Messages.size(), 1);
    QVERIFY(FFixture->Prompts().LastText().contains(message));
    // The list still shows its old rows and names.
    QCOMPARE(ListedIds(list), (QList<int>{1, 2, 3, 5}));
    QVERIFY(Locate(list, 1));
    QCOMPARE(list.EmpNameFld->AsString(), QStringLiteral("张三"));
}

void TestGzAccountemp::priorAndNextStayAtTheEnds() {
    TgzAccountempSet list;
    list.OpenEmployees(-1);
    REmployee record;
    // NextEmployee fills the record from the listed row after the given id.
    QVERIFY(list.NextEmployee(1, record));
    QCOMPARE(record.Id, 2);
    QCOMPARE(record.Name, QStringLiteral("李四"));
    QVERIFY(list.PriorEmployee(1, record));
    QCOMPARE(record.Id, 1);
    // Employee 5 is the last row, so the next one is employee 5 again and the call still returns
    // true.
    QVERIFY(list.NextEmployee(5, record));
    QCOMPARE(record.Id, 5);
    QCOMPARE(record.AccountId, std::optional<int>(1));
    QCOMPARE(record.AccountName, QStringLiteral("管理人员"));
    QVERIFY(list.PriorEmployee(5, record));
    // The employee before 5 is 3, because employee 4 has left and is not listed.
    QCOMPARE(record.Id, 3);
    // Somebody the list does not show.
    record = REmployee();
    QVERIFY(!list.NextEmployee(4, record));
    // A failed call leaves the record untouched.
    QCOMPARE(record.Id, 0);
}

void TestGzAccountemp::accountOfEmployee() {
    QVariant account;
    QVERIFY(TgzAccountempSet::AccountOfEmployee(5, account));
    QCOMPARE(account, QVariant(1));
    // Before any open, employee 1 has no membership row, so the call returns false.
    QVERIFY(!TgzAccountempSet::AccountOfEmployee(1, account));
    TgzAccountempSet list;
    list.OpenEmployees(0);
    // Opening added employee 1's row with no set, so the call succeeds and returns a null account.
    QVERIFY(TgzAccountempSet::AccountOfEmployee(1, account));
    QVERIFY(account.isNull());
}

QTEST_MAIN(TestGzAccountemp)
#include "tst_gzaccountemp.moc"

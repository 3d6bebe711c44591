/*
 * Exercises the monthly wage sheets against a seeded database. It covers making a sheet from a
 * department's employed members, the employment data and keys it stores, period limits, copying
 * the previous month, deleting, locking and checking, visibility by operator rights, races with a
 * second workstation, and a schema upgrade. init gives each test a fresh fixture with four
 * departments, two account sets and seven employees, logged in as sa; cleanup drops the fixture
 * and clears the login. Sheets are made through MakeSheet, and stored state is read back with
 * plain SQL through Count, SheetEmpIds and Ids.
 */
#include "data/Database.h"
#include "data/DbValue.h"
#include "data/Errors.h"
#include "operators/CurrentOperator.h"
#include "payroll/gzAccountSet.h"
#include "payroll/gzAccountfieldsSet.h"
#include "payroll/gzMonthSet.h"
#include "data/SchemaInstaller.h"
#include "data/SystemSchema.h"
#include "support/EmployeeFixtures.h"
#include "support/OtherWorkstation.h"
#include "support/TestDatabase.h"
#include <QtTest>

// Departments 01 总部 (1), 0101 车间 (2), 010101 班组 (3), 02 销售 (4); account sets 甲 (1, items
// f1 基本工资 and f2 奖金) and 乙 (2, not in use, item f3).
class TestGzMonth : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void newSheetTakesTheDepartmentsEmployedMembers_data();
    void newSheetTakesTheDepartmentsEmployedMembers();
    void newSheetFreezesTheEmploymentData();
    void keysOfASecondSheetFollowTheFirst();
    void periodsOutOfRangeAreRefused_data();
    void periodsOutOfRangeAreRefused();
    void previousPeriod_data();
    void previousPeriod();
    void januaryCopiesDecemberIntoTheNewSheetOnly();
    void deleteRemovesRowsFromEveryWageTable();
    void deleteRefusesALockedSheet();
    void visibility_data();
    void visibility();
    void navigationFollowsVisibleSheetNumbers();
    void deleteAllAsARestrictedOperatorLeavesOtherDepartments();
    void lockAndCheckRules();
    void aCheckFromAStaleRecordIsTold();
    void twoWorkstationsLockingAtOnce();
    void deletingASetWhileASheetWritesItsRowsLosesNothing();
    void aSheetMadeWhileItsSetIsDeletedLeavesNothingHalfMade();
    void anOlderDatabaseGetsTheRightsTablesAndIndexes();

private:
    void SeedWorld();
    RGzMonth MakeSheet(int year, int month, const QString& deptCode = {}, const QVariant& deptId = {});
    static int Count(const QString& sql, const TDBParameters& params = {});
    static QList<int> SheetEmpIds(int monthId);
    static QList<int> VisibleIds(TgzMonthSet& set);
    // Opens another connection to the fixture's database, used as a second workstation in the race
    // tests.
    TOtherWorkstation Other() { return TOtherWorkstation(FFixture->Database().ConnectionString()); }
    std::unique_ptr<TDbFixture> FFixture;
};

void TestGzMonth::init() {
    FFixture = std::make_unique<TDbFixture>();
    CurrentOperator().LoginId = QStringLiteral("sa");
    SeedWorld();
}

void TestGzMonth::cleanup() {
    FFixture.reset();
    CurrentOperator().LoginId.clear();
}

// 甲 is saved first, so it gets Id 1 and the items 基本工资 and 奖金, while 乙 gets 补贴. Only 甲 is active.
void TestGzMonth::SeedWorld() {
    SeedDepartments({QStringLiteral("01=总部"), QStringLiteral("0101=车间"), QStringLiteral("010101=班组"),
                     QStringLiteral("02=销售")});
    TgzAccountSet sets;
    sets.Open();
    TgzAccountfieldsSet items;
    for (const QString& name : {QStringLiteral("甲"), QStringLiteral("乙")}) {
        RgzAccount a;
        a.AcountName = name;
        a.Active = name == QStringLiteral("甲");
        QVERIFY(sets.SaveRecord(a));
        items.OpenItems(a.Id);
        const QStringList labels = a.Id == 1 ? QStringList{QStringLiteral("基本工资"), QStringLiteral("奖金")}
                                             : QStringList{QStringLiteral("补贴")};
        for (const QString& label : labels) {
            RgzAccountfield f;
            f.AcountId = a.Id;
            f.TableName = a.Acountable;
            f.FieldLabel = label;
            f.Xiaoshu = 2;
            QVERIFY(items.SaveRecord(f));
        }
    }
    // Id, department, set (empty: none), and whether he has left.
    SeedEmployee(QStringLiteral("Id=1;Name=张一;j.DutyDeptId=1;j.DutyName=经理;j.EmployType=正式工;"
                                "j.JoinDate=2001-02-03;j.Gangchi=一岗;j.GangchiBZ=500;j.Jineng=技师;j.JinengBZ=300"));
    SeedEmployee(QStringLiteral("Id=2;Name=李二;j.DutyDeptId=2;j.DutyName=工人"));
    SeedEmployee(QStringLiteral("Id=3;Name=王三;j.DutyDeptId=3;j.DutyName=工人"));
    SeedEmployee(QStringLiteral("Id=4;Name=赵四;j.DutyDeptId=4;j.DutyName=业务员"));
    SeedEmployee(QStringLiteral("Id=5;Name=钱五;j.DutyDeptId=2"));
    SeedEmployee(QStringLiteral("Id=6;Name=孙六;j.DutyDeptId=2;d.DisDate=2011-05-01"));
    SeedEmployee(QStringLiteral("Id=7;Name=周七;j.DutyDeptId=2"));
    // Employee 2 belongs to set 2. Employees 1, 3, 4 and 6 belong to set 1, and 5 has a row with
    // no set.
    const QList<QPair<int, QVariant>> members{{1, 1}, {2, 2}, {3, 1}, {4, 1}, {5, QVariant()}, {6, 1}};
    for (const auto& [emp, account] : members)
        Db().ExecSQL(QStringLiteral("insert into gz_accountemp(EmpId, AccountId) values (:EmpId, :AccountId)"),
                     {MakeParam(QStringLiteral("EmpId"), emp), MakeParam(QStringLiteral("AccountId"), account)});
}

// qFatal aborts the whole run, not just the current test, when the sheet is not made.
RGzMonth TestGzMonth::MakeSheet(int year, int month, const QString& deptCode, const QVariant& deptId) {
    RGzMonth r;
    r.YearX = year;
    r.MonthX = month;
    r.DeptCode = deptCode;
    r.DeptId = deptId;
    r.Title = QStringLiteral("%1年%2月工资表").arg(year).arg(month);
    if (!TgzMonthSet::NewMonthFromEmployees(r))
        qFatal("sheet not made");
    return r;
}

// Runs a single-value query and reads its result as an int.
int TestGzMonth::Count(const QString& sql, const TDBParameters& params) {
    return VarToInt(Db().SelectValue(sql, params));
}

QList<int> TestGzMonth::SheetEmpIds(int monthId) {
    return Ids(Db(), QStringLiteral("select EmpId from gz_monthemp where MonthId=%1 order by EmpId").arg(monthId));
}

// Walks the open dataset from first to last, so the ids keep the order OpenMonths gave.
QList<int> TestGzMonth::VisibleIds(TgzMonthSet& set) {
    QList<int> ids;
    for (set.DataSet().First(); !set.DataSet().Eof(); set.DataSet().Next())
        ids << set.IdFld->AsInteger();
    return ids;
}

void TestGzMonth::newSheetTakesTheDepartmentsEmployedMembers_data() {
    QTest::addColumn<QString>("deptCode");
    QTest::addColumn<QVariant>("deptId");
    QTest::addColumn<QList<int>>("empIds");
    // 5 has no set, 6 has left, 7 has no membership row: none of them is ever on a sheet.
    QTest::newRow("whole company") << QString() << QVariant() << QList<int>{1, 2, 3, 4};
    QTest::newRow("workshop and below") << QStringLiteral("0101") << QVariant(2) << QList<int>{2, 3};
    QTest::newRow("head office and below") << QStringLiteral("01") << QVariant(1) << QList<int>{1, 2, 3};
    // Only the id is given, and the expected members show the department is still resolved from
    // it.
    QTest::newRow("code looked up from the id") << QString() << QVariant(4) << QList<int>{4};
}

void TestGzMonth::newSheetTakesTheDepartmentsEmployedMembers() {
    QFETCH(QString, deptCode);
    QFETCH(QVariant, deptId);
    QFETCH(QList<int>, empIds);
    const RGzMonth r = MakeSheet(2012, 3, deptCode, deptId);
    // Each test starts from a fresh fixture, so the first sheet is always Id 1.
    QCOMPARE(r.Id, 1);
    // Billman is the current login, set to sa in init.
    QCOMPARE(r.Billman, QStringLiteral("sa"));
    QVERIFY(r.BillTime.isValid());
    QVERIFY(!r.Locked);
    QCOMPARE(SheetEmpIds(r.Id), empIds);
    // One wage row per employee, in the table of his own set (乙 holds 李二).
    const QString perTable = QStringLiteral("select me.EmpId from %1 tb, gz_monthemp me where tb.MonthempId=me.Id "
                                            "order by me.EmpId");
    // The expected ids are split by set to compare each wage table on its own.
    QList<int> inFirst, inSecond;
    for (int id : empIds)
        (id == 2 ? inSecond : inFirst) << id;
    QCOMPARE(Ids(Db(), perTable.arg(QStringLiteral("gz_accoutable1"))), inFirst);
    QCOMPARE(Ids(Db(), perTable.arg(QStringLiteral("gz_accoutable2"))), inSecond);
    RGzMonth stored;
    QVERIFY(TgzMonthSet::LoadMonth(r.Id, stored));
    // DeptId is stored as given, null for the whole company.
    QCOMPARE(stored.DeptId, deptId);
    QCOMPARE(stored.Title, r.Title);
    QVERIFY(!stored.CheckTime.isValid());
}

void TestGzMonth::newSheetFreezesTheEmploymentData() {
    const RGzMonth r = MakeSheet(2012, 3);
    // Employee 1's employment row changes after the sheet is made. The sheet row must still hold
    // the values seeded before.
    Db().ExecSQL(QStringLiteral("update empjoin set DutyName='总监', GangchiBZ=900, DutyDeptId=4 where EmpId=1"));
    const TSqlRows rows = Db().Select(QStringLiteral(
        "select EmpDeptId, EmpDuty, EmployType, Joindate, Gangchi, GangchiBZ, Jineng, JinengBZ, Jijian, MonthTotal "
        "from gz_monthemp where EmpId=1"));
    QCOMPARE(rows.Count(), 1);
    QCOMPARE(VarToInt(rows.Value(0, 0)), 1);
    QCOMPARE(VarToText(rows.Value(0, 1)), QStringLiteral("经理"));
    QCOMPARE(VarToText(rows.Value(0, 2)), QStringLiteral("正式工"));
    QCOMPARE(VarToDate(rows.Value(0, 3)), QDate(2001, 2, 3));
    QCOMPARE(VarToText(rows.Value(0, 4)), QStringLiteral("一岗"));
    QCOMPARE(VarToDouble(rows.Value(0, 5)), 500.0);
    QCOMPARE(VarToText(rows.Value(0, 6)), QStringLiteral("技师"));
    QCOMPARE(VarToDouble(rows.Value(0, 7)), 300.0);
    // Jijian and MonthTotal start empty on a new sheet.
    QVERIFY(rows.Value(0, 8).isNull());
    QVERIFY(rows.Value(0, 9).isNull());
    // Missing employment data stays missing, not empty text.
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_monthemp where EmpId=2 and Gangchi is null")), 1);
}

// The second sheet covers employees 2 and 3, so it adds month-employee rows 5 and 6. Employee 3's
// wage row becomes 4 in gz_accoutable1, and employee 2's row in gz_accoutable2 points at 5.
void TestGzMonth::keysOfASecondSheetFollowTheFirst() {
    const RGzMonth first = MakeSheet(2012, 3);
    const RGzMonth second = MakeSheet(2012, 3, QStringLiteral("0101"), 2);
    QCOMPARE(second.Id, first.Id + 1);
    QCOMPARE(Ids(Db(), QStringLiteral("select Id from gz_monthemp order by Id")), (QList<int>{1, 2, 3, 4, 5, 6}));
    QCOMPARE(Ids(Db(), QStringLiteral("select Id from gz_accoutable1 order by Id")), (QList<int>{1, 2, 3, 4}));
    QCOMPARE(Ids(Db(), QStringLiteral("select MonthempId from gz_accoutable2 order by Id")), (QList<int>{2, 5}));
}

// Messages are compared whole, with the line break before and the tab after that the prompt text
// carries.
void TestGzMonth::periodsOutOfRangeAreRefused_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("message");
    const QString badYear = QStringLiteral("\r\n年份必须在1990到2100之间\t");
    const QString badMonth = QStringLiteral("\r\n月份必须在1到12之间\t");
    QTest::newRow("month 0") << 2012 << 0 << badMonth;
    QTest::newRow("month 13") << 2012 << 13 << badMonth;
    QTest::newRow("year 1989") << 1989 << 5 << badYear;
    QTest::newRow("year 2101") << 2101 << 5 << badYear;
    QTest::newRow("year 12") << 12 << 5 << badYear;
    // The bounds themselves are accepted.
    QTest::newRow("first month") << 1990 << 1 << QString();
    QTest::newRow("last month") << 2100 << 12 << QString();
}

// Without a department, an accepted period makes one sheet of the four members. A refused one
// writes nothing and shows exactly one prompt.
void TestGzMonth::periodsOutOfRangeAreRefused() {
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QString, message);
    RGzMonth r;
    r.YearX = year;
    r.MonthX = month;
    QCOMPARE(TgzMonthSet::NewMonthFromEmployees(r), message.isEmpty());
    QCOMPARE(FFixture->Prompts().Texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_month")), message.isEmpty() ? 1 : 0);
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_monthemp")), message.isEmpty() ? 4 : 0);
}

void TestGzMonth::previousPeriod_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("previousYear");
    QTest::addColumn<int>("previousMonth");
    QTest::newRow("january") << 2012 << 1 << 2011 << 12;
    QTest::newRow("february") << 2012 << 2 << 2012 << 1;
    QTest::newRow("december") << 2012 << 12 << 2012 << 11;
}

void TestGzMonth::previousPeriod() {
    QFETCH(int, year);
    QFETCH(int, month);
    RGzMonth r;
    r.Id = 7;
    r.YearX = year;
    r.MonthX = month;
    r.Title = QStringLiteral("标题");
    // Only the period steps back, January to December of the year before. Id and Title are carried
    // over unchanged.
    const RGzMonth p = TgzMonthSet::PreviousPeriod(r);
    QTEST(p.YearX, "previousYear");
    QTEST(p.MonthX, "previousMonth");
    QCOMPARE(p.Id, 7);
    QCOMPARE(p.Title, r.Title);
}

void TestGzMonth::januaryCopiesDecemberIntoTheNewSheetOnly() {
    const RGzMonth december = MakeSheet(2011, 12);
    // There is no November 2011 sheet, and MonthExists goes by the period.
    QVERIFY(!TgzMonthSet::MonthExists(TgzMonthSet::PreviousPeriod(december)));
    QVERIFY(TgzMonthSet::MonthExists(december));
    // December's values: 张一 100/10, 王三 300 and no bonus, 李二 (set 乙) 20; and the totals.
    Db().ExecSQL(QStringLiteral("update gz_accoutable1 set f1=100, f2=10 where MonthempId in (select Id from "
                                "gz_monthemp where EmpId=1)"));
    Db().ExecSQL(QStringLiteral("update gz_accoutable1 set f1=300 where MonthempId in (select Id from gz_monthemp "
                                "where EmpId=3)"));
    // The totals are set on every sheet row so far. The final check shows they are not copied.
    Db().ExecSQL(QStringLiteral("update gz_monthemp set Jijian=5, MonthTotal=110, MonthPayment=100"));
    // A later December sheet of the workshop has 王三 again: its values win.
    const RGzMonth workshop = MakeSheet(2011, 12, QStringLiteral("0101"), 2);
    Db().ExecSQL(QStringLiteral("update gz_accoutable1 set f1=333 where MonthempId in (select Id from gz_monthemp "
                                "where EmpId=3 and MonthId=:MonthId)"),
                 {MakeParam(QStringLiteral("MonthId"), workshop.Id)});
    Db().ExecSQL(QStringLiteral("update gz_accoutable2 set f3=20"));
    // A January sheet of the head office exists already and is locked.
    RGzMonth locked = MakeSheet(2012, 1, QStringLiteral("01"), 1);
    QVERIFY(TgzMonthSet::SetLocked(locked, true));
    RGzMonth january = MakeSheet(2012, 1);
    // The copy goes from December 2011 into the unlocked January sheet only.
    QVERIFY(TgzMonthSet::CopyFromMonth(TgzMonthSet::PreviousPeriod(january), january));

    const QString values = QStringLiteral("select me.EmpId, tb.f1, tb.f2 from gz_accoutable1 tb, gz_monthemp me "
                                          "where tb.MonthempId=me.Id and me.MonthId=:MonthId order by me.EmpId");
    const TSqlRows copied = Db().Select(values, {MakeParam(QStringLiteral("MonthId"), january.Id)});
    // Three rows in set 1, for employees 1, 3 and 4 in that order.
    QCOMPARE(copied.Count(), 3);
    QCOMPARE(VarToDouble(copied.Value(0, 1)), 100.0);
    QCOMPARE(VarToDouble(copied.Value(0, 2)), 10.0);
    // Employee 3 takes 333 from the later workshop sheet, and his empty bonus stays null.
    QCOMPARE(VarToDouble(copied.Value(1, 1)), 333.0);
    QVERIFY(copied.Value(1, 2).isNull());
    QVERIFY(copied.Value(2, 1).isNull()); // 赵四 had no December values
    // Employee 2's set-2 value of 20 is copied too.
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_accoutable2 tb, gz_monthemp me where tb.MonthempId=me.Id "
                                  "and me.MonthId=:MonthId and tb.f3=20"),
                   {MakeParam(QStringLiteral("MonthId"), january.Id)}),
             1);
    // Neither the locked sheet of the same month nor the totals of the new one received anything.
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_accoutable1 tb, gz_monthemp me where tb.MonthempId=me.Id "
                                  "and me.MonthId=:MonthId and (tb.f1 is not null or tb.f2 is not null)"),
                   {MakeParam(QStringLiteral("MonthId"), locked.Id)}),
             0);
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_monthemp where MonthId=:MonthId and (Jijian is not null "
                                  "or MonthTotal is not null or MonthPayment is not null)"),
                   {MakeParam(QStringLiteral("MonthId"), january.Id)}),
             0);
}

void TestGzMonth::deleteRemovesRowsFromEveryWageTable() {
    const RGzMonth kept = MakeSheet(2012, 2);
    const RGzMonth gone = MakeSheet(2012, 3);
    // February's rows stay: 3 in set 1 and 1 in set 2. No wage row is left without its
    // month-employee row.
    QVERIFY(TgzMonthSet::DeleteMonth(gone, true));
    QCOMPARE(Ids(Db(), QStringLiteral("select Id from gz_month")), QList<int>{kept.Id});
    QCOMPARE(Ids(Db(), QStringLiteral("select distinct MonthId from gz_monthemp")), QList<int>{kept.Id});
    // 乙 is not in use; its rows go too.
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_accoutable1")), 3);
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_accoutable2")), 1);
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_accoutable1 tb left join gz_monthemp me on "
                                  "me.Id=tb.MonthempId where me.Id is null")),
             0);
}

void TestGzMonth::deleteRefusesALockedSheet() {
    RGzMonth r = MakeSheet(2012, 3);
    QVERIFY(TgzMonthSet::SetLocked(r, true));
    // A locked sheet is refused when the second argument is true. The prompt names the period.
    QVERIFY(!TgzMonthSet::DeleteMonth(r, true));
    QCOMPARE(FFixture->Prompts().Texts(), QStringList{QStringLiteral("\r\n对不起, 2012年3月工资数据已锁定.\t")});
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_accoutable1")), 3);
    // A sheet deleted meanwhile elsewhere is told as such.
    RGzMonth other = MakeSheet(2012, 4);
    // The April sheet is removed directly, children before parents, so DeleteMonth finds nothing.
    Db().ExecSQL(QStringLiteral("delete from gz_accoutable1"));
    Db().ExecSQL(QStringLiteral("delete from gz_accoutable2"));
    Db().ExecSQL(QStringLiteral("delete from gz_monthemp where MonthId=:Id"), {MakeParam(QStringLiteral("Id"), other.Id)});
    Db().ExecSQL(QStringLiteral("delete from gz_month where Id=:Id"), {MakeParam(QStringLiteral("Id"), other.Id)});
    FFixture->Prompts().Clear();
    QVERIFY(!TgzMonthSet::DeleteMonth(other, true));
    QVERIFY(FFixture->Prompts().Texts().value(0).contains(QStringLiteral("已经不存在")));
    // The data initialisation clears locked sheets too.
    QVERIFY(TgzMonthSet::DeleteMonth(r, false));
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_month")), 0);
}

void TestGzMonth::visibility_data() {
    QTest::addColumn<QString>("login");
    QTest::addColumn<QVariant>("allDepts"); // null: no gz_operatorights row
    QTest::addColumn<QList<int>>("depts");
    QTest::addColumn<QList<int>>("visible"); // by period, newest first
    QTest::addColumn<int>("latest");
    // Sheets: 1 head office (dept 1), 2 workshop (dept 2, below 1), 3 no department, 4 sales (4).
    QTest::newRow("sa") << QStringLiteral("sa") << QVariant() << QList<int>{} << QList<int>{4, 3, 2, 1} << 4;
    QTest::newRow("all departments") << QStringLiteral("zhao") << QVariant(true) << QList<int>{}
                                     << QList<int>{4, 3, 2, 1} << 4;
    // Without all departments, listed departments count only for themselves: department 1 shows
    // sheet 1, but not the sheet of its sub-department 2, nor the sheet without a department.
    QTest::newRow("parent only") << QStringLiteral("zhang") << QVariant(false) << QList<int>{1} << QList<int>{1} << 1;
    // A null AllDepts means no rights row at all. Listing departments 1 and 2 shows both of their
    // sheets.
    QTest::newRow("parent and sub") << QStringLiteral("li") << QVariant() << QList<int>{1, 2} << QList<int>{2, 1} << 2;
    QTest::newRow("sub only") << QStringLiteral("wu") << QVariant(false) << QList<int>{2} << QList<int>{2} << 2;
    // An empty list sees nothing, so LatestMonth finds no sheet and the id stays 0.
    QTest::newRow("restricted with no list") << QStringLiteral("wang") << QVariant(false) << QList<int>{}
                                             << QList<int>{} << 0;
    QTest::newRow("no row at all") << QStringLiteral("zhou") << QVariant() << QList<int>{} << QList<int>{} << 0;
    // A login containing quotes is matched as plain text and sees nothing.
    QTest::newRow("quote in the login") << QStringLiteral("x' or '1'='1") << QVariant() << QList<int>{}
                                        << QList<int>{} << 0;
}

void TestGzMonth::visibility() {
    QFETCH(QString, login);
    QFETCH(QVariant, allDepts);
    QFETCH(QList<int>, depts);
    QFETCH(QList<int>, visible);
    QFETCH(int, latest);
    MakeSheet(2012, 1, QStringLiteral("01"), 1);
    MakeSheet(2012, 2, QStringLiteral("0101"), 2);
    MakeSheet(2012, 3);
    MakeSheet(2012, 4, QStringLiteral("02"), 4);
    // Another operator's list never widens this one's view.
    Db().ExecSQL(QStringLiteral("insert into gz_operatordepts(Id, LoginId, DeptId) values (100, 'other', 4)"));
    if (!allDepts.isNull())
        Db().ExecSQL(QStringLiteral("insert into gz_operatorights(LoginId, AllDepts) values (:LoginId, :AllDepts)"),
                     {MakeParam(QStringLiteral("LoginId"), login), MakeParam(QStringLiteral("AllDepts"), allDepts.toBool())});
    for (int i = 0; i < depts.size(); ++i)
        Db().ExecSQL(QStringLiteral("insert into gz_operatordepts(Id, LoginId, DeptId) values (:Id, :LoginId, :DeptId)"),
                     {MakeParam(QStringLiteral("Id"), i + 1), MakeParam(QStringLiteral("LoginId"), login),
                      MakeParam(QStringLiteral("DeptId"), depts[i])});
    CurrentOperator().LoginId = login;
    // SeesAllDepts holds exactly when all four sheets are visible.
    QCOMPARE(TgzMonthSet::SeesAllDepts(), visible.size() == 4);
    TgzMonthSet set;
    set.OpenMonths(-1);
    QCOMPARE(VisibleIds(set), visible);
    RGzMonth r;
    QCOMPARE(TgzMonthSet::LatestMonth(r), latest > 0);
    QCOMPARE(r.Id, latest);
    if (latest > 0) {
        // A sheet id opens that sheet alone, and LocateMonth finds the record LatestMonth
        // returned.
        set.OpenMonths(latest);
        QCOMPARE(VisibleIds(set), QList<int>{latest});
        QVERIFY(set.LocateMonth(r));
        QCOMPARE(set.GetRecord().Id, latest);
        QCOMPARE(set.GetRecord().DeptId, r.DeptId);
        // The listed record comes back with an empty DeptCode, though a code was given when the
        // sheet was made.
        QVERIFY(set.GetRecord().DeptCode.isEmpty());
    }
    // Opening a sheet by id still keeps to the visibility rules.
    set.OpenMonths(3);
    QCOMPARE(set.DataSet().RecordCount(), visible.contains(3) ? 1 : 0);
}

void TestGzMonth::navigationFollowsVisibleSheetNumbers() {
    // Numbers follow creation, not periods: sheet 2 is for an earlier month than sheet 1.
    MakeSheet(2012, 5, QStringLiteral("01"), 1);
    MakeSheet(2012, 1, QStringLiteral("01"), 1);
    MakeSheet(2012, 3, QStringLiteral("02"), 4);
    MakeSheet(2012, 4, QStringLiteral("01"), 1);
    Db().ExecSQL(QStringLiteral("insert into gz_operatordepts(Id, LoginId, DeptId) values (1, 'zhang', 1)"));
    CurrentOperator().LoginId = QStringLiteral("zhang");
    RGzMonth r;
    // NextMonth and PriorMonth step by sheet id and skip sheets the operator cannot see.
    QVERIFY(TgzMonthSet::NextMonth(2, r));
    QCOMPARE(r.Id, 4); // 3 belongs to sales
    // Back from 4 lands on 2, whose record is loaded with its period and department name.
    QVERIFY(TgzMonthSet::PriorMonth(4, r));
    QCOMPARE(r.Id, 2);
    QCOMPARE(r.MonthX, 1);
    QCOMPARE(r.DeptName, QStringLiteral("总部"));
    // No visible sheet lies before 1 or after 4, so both calls fail.
    QVERIFY(!TgzMonthSet::PriorMonth(1, r));
    QVERIFY(!TgzMonthSet::NextMonth(4, r));
    // From 0, the next sheet is the first one.
    QVERIFY(TgzMonthSet::NextMonth(0, r));
    QCOMPARE(r.Id, 1);
    CurrentOperator().LoginId = QStringLiteral("sa");
    // sa sees the sales sheet, so 3 follows 2.
    QVERIFY(TgzMonthSet::NextMonth(2, r));
    QCOMPARE(r.Id, 3);
}

void TestGzMonth::deleteAllAsARestrictedOperatorLeavesOtherDepartments() {
    MakeSheet(2012, 1, QStringLiteral("01"), 1);
    MakeSheet(2012, 2, QStringLiteral("0101"), 2);
    MakeSheet(2012, 3);
    MakeSheet(2012, 4, QStringLiteral("01"), 1);
    Db().ExecSQL(QStringLiteral("insert into gz_operatordepts(Id, LoginId, DeptId) values (1, 'zhang', 1)"));
    CurrentOperator().LoginId = QStringLiteral("zhang");
    // zhang's list holds department 1 only. Sheets 1 and 4 go, while 2 (workshop, department 2)
    // and 3 (no department) stay. Set 1 keeps 1 row of sheet 2 and 3 rows of sheet 3.
    QVERIFY(TgzMonthSet::DeleteAllMonths());
    QCOMPARE(Ids(Db(), QStringLiteral("select Id from gz_month order by Id")), (QList<int>{2, 3}));
    QCOMPARE(Ids(Db(), QStringLiteral("select distinct MonthId from gz_monthemp order by MonthId")), (QList<int>{2, 3}));
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_accoutable1")), 1 + 3);
}

void TestGzMonth::lockAndCheckRules() {
    RGzMonth r = MakeSheet(2012, 3);
    auto& prompts = FFixture->Prompts();
    // Checking needs a locked sheet.
    QVERIFY(!TgzMonthSet::ToggleCheck(r));
    QVERIFY(prompts.Texts().value(0).contains(QStringLiteral("没有锁定")));
    QVERIFY(!TgzMonthSet::IsLocked(r));
    QVERIFY(TgzMonthSet::SetLocked(r, true));
    QVERIFY(r.Locked);
    QVERIFY(TgzMonthSet::IsLocked(r));
    prompts.Clear();
    // Locking an already locked sheet is refused, with a message naming the period.
    QVERIFY(!TgzMonthSet::SetLocked(r, true));
    QCOMPARE(prompts.Texts(),
             QStringList{QStringLiteral("\r\n2012年3月工资表已经锁定(可能是其他工作站刚刚操作的), 不能锁定.\t")});
    CurrentOperator().LoginId = QStringLiteral("li");
    // A check records the current login and a time, both in r and in the stored row.
    QVERIFY(TgzMonthSet::ToggleCheck(r));
    QCOMPARE(r.Checkman, QStringLiteral("li"));
    QVERIFY(r.CheckTime.isValid());
    RGzMonth stored;
    QVERIFY(TgzMonthSet::LoadMonth(r.Id, stored));
    QCOMPARE(stored.Checkman, QStringLiteral("li"));
    QVERIFY(stored.CheckTime.isValid());
    // A checked sheet is neither unlocked nor unchecked by anybody but its checker.
    prompts.Clear();
    QVERIFY(!TgzMonthSet::SetLocked(r, false));
    QVERIFY(prompts.Texts().value(0).contains(QStringLiteral("已经由li审核")));
    CurrentOperator().LoginId = QStringLiteral("sa");
    prompts.Clear();
    QVERIFY(!TgzMonthSet::ToggleCheck(r));
    QCOMPARE(prompts.Texts(), QStringList{QStringLiteral("\r\n您不是表格审核人,不能取消审核该表格\t")});
    CurrentOperator().LoginId = QStringLiteral("li");
    // Only the checker can uncheck, and the sheet stays locked afterwards.
    QVERIFY(TgzMonthSet::ToggleCheck(r));
    QVERIFY(r.Checkman.isEmpty());
    QVERIFY(!r.CheckTime.isValid());
    QVERIFY(TgzMonthSet::LoadMonth(r.Id, stored));
    QVERIFY(!stored.Checked());
    QVERIFY(stored.Locked);
    // Once unchecked, the sheet can be unlocked. Unlocking it again is refused as not locked.
    QVERIFY(TgzMonthSet::SetLocked(r, false));
    QVERIFY(!TgzMonthSet::IsLocked(r));
    prompts.Clear();
    QVERIFY(!TgzMonthSet::SetLocked(r, false));
    QVERIFY(prompts.Texts().value(0).contains(QStringLiteral("没有锁定")));
}

void TestGzMonth::aCheckFromAStaleRecordIsTold() {
    RGzMonth mine = MakeSheet(2012, 3);
    QVERIFY(TgzMonthSet::SetLocked(mine, true));
    // theirs is a copy of the same record. After li checks through it, mine still shows no check,
    // and wang's toggle must notice the stored check instead of overwriting it.
    RGzMonth theirs = mine;
    CurrentOperator().LoginId = QStringLiteral("li");
    QVERIFY(TgzMonthSet::ToggleCheck(theirs));
    CurrentOperator().LoginId = QStringLiteral("wang");
    QVERIFY(!TgzMonthSet::ToggleCheck(mine));
    QVERIFY(FFixture->Prompts().Texts().value(0).contains(QStringLiteral("已经由li审核")));
    RGzMonth stored;
    QVERIFY(TgzMonthSet::LoadMonth(mine.Id, stored));
    QCOMPARE(stored.Checkman, QStringLiteral("li"));
    // The header of a sheet deleted elsewhere is not saved either.
    RGzMonth bare;
    bare.YearX = 2012;
    bare.MonthX = 4;
    // NewMonth stores a header alone and sets bare.Id.
    QVERIFY(TgzMonthSet::NewMonth(bare));
    Db().ExecSQL(QStringLiteral("delete from gz_month where Id=:Id"), {MakeParam(QStringLiteral("Id"), bare.Id)});
    FFixture->Prompts().Clear();
    bare.Title = QStringLiteral("新标题");
    QVERIFY(!TgzMonthSet::UpdateHeader(bare));
    QVERIFY(FFixture->Prompts().Texts().value(0).contains(QStringLiteral("已经不存在")));
}

void TestGzMonth::twoWorkstationsLockingAtOnce() {
    RGzMonth r = MakeSheet(2012, 3);
    int theirs = 0;
    bool mine = true;
    // The expectations require the other connection's lock to win: it changes one row, SetLocked
    // here is refused, r.Locked stays false, and the stored sheet is locked.
    Other().Race([&](TDatabase& db) { theirs = TgzMonthSet::WriteLocked(db, r.Id, true); },
                 [&] { mine = TgzMonthSet::SetLocked(r, true); });
    QCOMPARE(theirs, 1);
    QVERIFY(!mine);
    QVERIFY(!r.Locked);
    QVERIFY(TgzMonthSet::IsLocked(r));
    QVERIFY(FFixture->Prompts().Texts().value(0).contains(QStringLiteral("已经锁定")));
}

// The other workstation puts a sheet's row into the wage table while this one deletes the set:
// the delete must see the row and refuse, not drop the table under it.
void TestGzMonth::deletingASetWhileASheetWritesItsRowsLosesNothing() {
    TgzAccountSet sets;
    sets.Open();
    // Set 2 is the one whose wage table the other workstation writes into.
    QVERIFY(sets.DataSet().Locate(QStringLiteral("Id"), 2));
    const RgzAccount second = sets.GetRecord();
    QString refusal;
    Other().Race(
        [](TDatabase& db) {
            db.ExecSQL(QStringLiteral("insert into gz_month(Id, YearX, MonthX, Locked) values (1, 2012, 3, :Locked)"),
                       {MakeParam(QStringLiteral("Locked"), false)});
            db.ExecSQL(QStringLiteral("insert into gz_monthemp(Id, MonthId, EmpId) values (1, 1, 2)"));
            db.ExecSQL(QStringLiteral("insert into gz_accoutable2(Id, MonthempId) values (1, 1)"));
        },
        [&] {
            try {
                sets.DeleteAccount(second);
            } catch (const EAppError& e) {
                refusal = e.Message();
            }
        });
    // The refusal is the set's standard message, and both the wage row and the set remain.
    QCOMPARE(refusal, TgzAccountSet::DeleteRefusal(QStringLiteral("乙")));
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_accoutable2")), 1);
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_account")), 2);
}

// The other way round: the set goes (its table dropped) while this workstation makes a sheet.
// PostgreSQL lets the sheet wait for the drop and fail as a whole; SQLite makes it wait for the
// whole delete, after which the employee of the deleted set has no set and stays off the sheet.
void TestGzMonth::aSheetMadeWhileItsSetIsDeletedLeavesNothingHalfMade() {
    QString failure;
    RGzMonth r;
    r.YearX = 2012;
    r.MonthX = 3;
    bool made = false;
    Other().Race(
        [](TDatabase& db) {
            // On the server, the exclusive lock holds the sheet back until the drop commits.
            if (db.IsServer())
                db.Execute(QStringLiteral("lock table gz_accoutable2 in access exclusive mode"));
            // Employee 2 loses his set before the table goes, so a sheet made afterwards leaves
            // him out.
            db.ExecSQL(QStringLiteral("update gz_accountemp set AccountId=null where AccountId=2"));
            db.Execute(QStringLiteral("drop table gz_accoutable2"));
            db.ExecSQL(QStringLiteral("delete from gz_accountfields where AcountId=2"));
            db.ExecSQL(QStringLiteral("delete from gz_account where Id=2"));
        },
        [&] {
            try {
                made = TgzMonthSet::NewMonthFromEmployees(r);
            } catch (const EAppError& e) {
                failure = e.Message();
            }
        });
    // Either the sheet is made without employee 2, or the message names the dropped table and no
    // sheet, month-employee row or wage row remains.
    if (made) {
        QVERIFY(failure.isEmpty());
        QCOMPARE(SheetEmpIds(r.Id), (QList<int>{1, 3, 4}));
    } else {
        QVERIFY(failure.contains(QStringLiteral("gz_accoutable2")));
        QCOMPARE(Count(QStringLiteral("select count(*) from gz_month")), 0);
        QCOMPARE(Count(QStringLiteral("select count(*) from gz_monthemp")), 0);
        QCOMPARE(Count(QStringLiteral("select count(*) from gz_accoutable1")), 0);
    }
    // The engine alone decides which branch is taken.
    QCOMPARE(made, FFixture->Database().Engine() == TEngine::SQLite);
}

// A database made before the sheet rights existed, with its wage tables: the upgrade adds the
// rights tables and the indexes the sheet lists and deletes use, also on the wage tables it has.
void TestGzMonth::anOlderDatabaseGetsTheRightsTablesAndIndexes() {
    // PostgreSQL keeps unquoted index names in lower case, so the name is lowered before looking
    // in pg_indexes. SQLite keeps names as written.
    const auto hasIndex = [](const QString& name) {
        const QString sql = Db().IsServer()
                                ? QStringLiteral("select count(*) from pg_indexes where indexname=:Name")
                                : QStringLiteral("select count(*) from sqlite_master where type='index' and name=:Name");
        return Count(sql, {MakeParam(QStringLiteral("Name"), Db().IsServer() ? name.toLower() : name)}) == 1;
    };
    QVERIFY(hasIndex(QStringLiteral("ix_gz_accoutable1_MonthempId")));
    QVERIFY(hasIndex(QStringLiteral("ix_gz_month_DeptId")));
    // These tables and indexes are removed here and expected back after the upgrade.
    Db().Execute(QStringLiteral("drop table gz_operatordepts"));
    Db().Execute(QStringLiteral("drop table gz_operatorights"));
    Db().Execute(QStringLiteral("drop index ix_gz_month_DeptId"));
    Db().Execute(QStringLiteral("drop index ix_gz_accoutable1_MonthempId"));
    Db().Execute(QStringLiteral("drop index ix_gz_accoutable2_MonthempId"));
    // With version 3 recorded, Ensure brings the database up to 4 again.
    Db().Execute(QStringLiteral("update schema_version set Version=3"));
    // The steps up to this one: later ones have their tables in place already.
    QList<TSchemaStep> steps;
    // Only steps up to version 4 are passed.
    for (const TSchemaStep& step : SystemSchemaSteps())
        if (step.Version <= 4)
            steps << step;
    TSchemaInstaller::Ensure(Db(), steps);
    QCOMPARE(TSchemaInstaller::RecordedVersion(Db()), 4);
    QVERIFY(hasIndex(QStringLiteral("ix_gz_accoutable1_MonthempId")));
    QVERIFY(hasIndex(QStringLiteral("ix_gz_accoutable2_MonthempId")));
    QVERIFY(hasIndex(QStringLiteral("ix_gz_month_DeptId")));
    QVERIFY(hasIndex(QStringLiteral("ix_gz_operatordepts_LoginId_DeptId")));
    // The rights table is back and holds no rows.
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_operatorights")), 0);
}

QTEST_MAIN(TestGzMonth)
#include "tst_gzmonth.moc"

/*
 * Tests the employee finder's filter conditions against an SQL database seeded with six employees
 * whose columns differ from one another. Each data row sets fields on the filter's dataset by
 * name, opens the list, and compares the employee ids it returns, in order. A second data-driven
 * test checks the operator's department rights, which apply on top of any filter condition. Two
 * further tests read the composed where clause and its bound parameters directly, and check that
 * Assign carries every field across. Each test builds a fresh database fixture in init and drops
 * it in cleanup, so seeded rows never reach the next test.
 */
#include "config/Options.h"
#include "data/DataSet.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "data/WhereBuilder.h"
#include "operators/CurrentOperator.h"
#include "personnel/EmployeeSet.h"
#include "personnel/EmployeeWhere.h"
#include "support/EmployeeFixtures.h"
#include "support/TestDatabase.h"
#include <QtTest>

namespace {

// Formats a date as year-month-day, so a date computed relative to today can be placed inside a
// seed string.
QString Day(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

// Walks the whole list from its first record and collects each Id in the list's own order, so the
// comparison also checks the sort order.
QList<int> ListedIds(TEmployeeSet& list) {
    QList<int> ids;
    for (list.DataSet().First(); !list.DataSet().Eof(); list.DataSet().Next())
        ids << list.IdFld->AsInteger();
    return ids;
}

// Six employees who differ in every column a finder condition reads.
void SeedFinderEmployees() {
    // Every date-sensitive row is seeded relative to today, so the expectations hold on any run
    // date; the same today is read again in finderConditions_data.
    const QDate today = QDate::currentDate();
    const QString year = QString::number(today.year());
    // The month is padded to two digits, so March becomes "03" and the seeded date stays a valid
    // yyyy-MM-dd string.
    const QString month = QStringLiteral("%1").arg(today.month(), 2, 10, QChar(u'0'));
    SeedDepartments({"01=总部", "0101=财务部", "0300=仓库", "030001=原料库", "02=销售部"});
    SeedEmployee(QStringLiteral(
        "Id=1;Name=张三;Sex=男;Birthday=1980-03-15;Folk=汉族;Diploma=本科;Degree=学士;Party=中共党员;JobTitle=中级;"
        "Native=江苏南京;IdCode=320101198003150011;Tel=13800000001;School=南京大学;IsMry=已婚;Status=在职;"
        "Milivice=退役;Stature=175;Bloodtype=AB;Religion=佛教;GraduateDate=2002-07-01;j.Code=A001;"
        "j.JoinDate=2005-03-01;j.DutyName=经理;j.EmployType=正式工;j.ComeFrom=校园招聘;j.BankId=6222001;"
        "j.YangBaoId=YB001;j.YiBaoId=YI001;j.DutyDeptId=2"));
    // Employee 2 joins on January 10 of this year and ends probation on the 15th of this month, so
    // both years of service up to 1 and the probation-month rows select only this employee.
    SeedEmployee(QStringLiteral(
                     "Id=2;Name=李四;NickName=李小四;Sex=女;Birthday=1995-12-01;Folk=回族;Diploma=大专;Degree=无;"
                     "Party=群众;JobTitle=初级;Native=上海;IdCode=31010119951201002X;Tel=13900000002;School=上海大学;"
                     "IsMry=未婚;Status=试用;Milivice=未服兵役;Stature=160;Bloodtype=O;GraduateDate=2016-07-01;"
                     "j.Code=B002;j.JoinDate=%1-01-10;j.DutyName=出纳;j.EmployType=合同工;j.ComeFrom=社会招聘;"
                     "j.BankId=6222002;j.DutyDeptId=3;t.TryDate1=%1-01-10;t.TryDate2=%1-%2-15")
                     .arg(year, month));
    // The quote, the non-ASCII capital, the lower-case blood type, and the % and _ in the
    // telephone and code all test that matching escapes wildcards and ignores case.
    SeedEmployee(QStringLiteral("Id=3;Name=O'Brien;NickName=Ärger;Sex=男;Bloodtype=ab;Tel=50%;j.Code=C_1;"
                                "j.DutyDeptId=5;d.DisDate=2020-05-01;d.DisType=辞职;d.Disman=王;d.Dismarks=个人原因"));
    // The name "王五%" and the telephone 5000 are the near misses: "50%" would match 5000 if % were
    // a wildcard, and "C_1" would match C11 if _ were a wildcard.
    SeedEmployee(QStringLiteral("Id=4;Name=王五%;Sex=男;Tel=5000;Bloodtype=A;j.Code=C11"));
    // The departure date of employee 5 is 400 days ahead, so this employee is still counted as not
    // departed today and falls after 2021 for the departed-from row.
    SeedEmployee(QStringLiteral("Id=5;Name=赵六;Sex=女;d.DisDate=%1;d.DisType=合同到期").arg(Day(today.addDays(400))));
    // Employee 6 departs on the first of this month, which is always on or before today; that
    // makes this the only row matched by DisMonth and one of the departed-by-today rows.
    SeedEmployee(QStringLiteral("Id=6;Name=钱七;Sex=男;d.DisDate=%1-%2-01;d.DisType=辞退").arg(year, month));
    // The reminders run 30 days (the options of a new database).
    Db().ExecSQL(QStringLiteral("insert into contracts(ContractId, EmpId, Invalidate) values (1, 1, :A), (2, 2, :B)"),
                 {MakeParam(QStringLiteral("A"), today.addDays(10)), MakeParam(QStringLiteral("B"), today.addDays(-1))});
    // Employee 4's certificate runs out in 5 days, inside the 30-day reminder, while employee 3's
    // runs out in 100 days; so only employee 4 passes CertHint. In the same way, only contract 1
    // (10 days ahead) passes ContractHint, since contract 2 ran out yesterday.
    Db().ExecSQL(QStringLiteral("insert into certificates(Id, EmpId, ValidateTo) values (1, 4, :A), (2, 3, :B)"),
                 {MakeParam(QStringLiteral("A"), today.addDays(5)), MakeParam(QStringLiteral("B"), today.addDays(100))});
}

} // namespace

// The employee finder's conditions and the operator's department restriction, on the engine under
// test: which employees each condition lets through, and what the statement binds.
class TestEmployeeWhere : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void finderConditions_data();
    void finderConditions();
    void departmentRestriction_data();
    void departmentRestriction();
    void nameAndKeywordConditions();
    void assignCopiesEveryCondition();

private:
    // Each test owns its own database fixture, created in init and released in cleanup; its
    // Prompts record is how the tests check that no message box was raised.
    std::unique_ptr<TDbFixture> FFixture;
};

void TestEmployeeWhere::init() {
    FFixture = std::make_unique<TDbFixture>();
    ResetOptions();
    // Each test runs as the "sa" operator with default rights, so the department restriction stays
    // off unless a test changes these rights itself.
    CurrentOperator().LoginId = QStringLiteral("sa");
    CurrentOperatorRights() = ROperatorRight();
}

void TestEmployeeWhere::cleanup() {
    // Options are reset before the fixture goes, so changed settings cannot leak into the next
    // test.
    ResetOptions();
    FFixture.reset();
}

void TestEmployeeWhere::finderConditions_data() {
    QTest::addColumn<QVariantMap>("conditions");
    QTest::addColumn<QList<int>>("found");
    const QDate today = QDate::currentDate();
    const int year = today.year();
    using L = QList<int>;
    auto row = [](const char* name, const QVariantMap& conditions, const L& found) {
        QTest::newRow(name) << conditions << found;
    };
    row("nothing", {}, {1, 2, 3, 4, 5, 6});
    // Age bounds are computed from this year: in 2025, Age1 is 35, so employee 1 (born 1980, age
    // 45) passes and employee 2 (born 1995, age 30) does not. Employees without a birthday match
    // neither bound.
    row("age from", {{"Age1", year - 1990}}, {1});
    row("age to", {{"Age2", year - 1990}}, {2});
    row("birth month", {{"BirthMonth", 3}}, {1});
    row("birthday", {{"BirthDay", 1}}, {2});
    row("department and below", {{"DeptCode", "01"}}, {1});
    row("department 0300", {{"DeptCode", "0300"}}, {2});
    // An underscore in the department code is taken literally, so "0_" matches no department, not
    // 01 or 02.
    row("a wildcard is no department", {{"DeptCode", "0_"}}, {});
    row("employee", {{"EmpId", 2}}, {2});
    row("employee 0 is nobody", {{"EmpId", 0}}, {});
    row("code ignores case", {{"Code", "a0"}}, {1});
    row("underscore in the code is a character", {{"Code", "C_1"}}, {3});
    row("name or former name", {{"Name", "小四"}}, {2});
    row("quote in the name", {{"Name", "o'b"}}, {3});
    row("case beyond ascii", {{"Name", "ärger"}}, {3});
    row("percent in the name is a character", {{"Name", "%"}}, {4});
    // In 2025 the bound is 20 years; employee 1 joined in 2005, and employee 2 joined this year,
    // with 0 years of service.
    row("years of service from", {{"WorkAge1", year - 2005}}, {1});
    row("years of service to", {{"WorkAge2", 1}}, {2});
    row("post", {{"Duty", "经理"}}, {1});
    row("diploma", {{"Diploma", "本科"}}, {1});
    row("sex", {{"Sex", "女"}}, {2, 5});
    row("folk", {{"Folk", "回族"}}, {2});
    row("percent in the telephone is a character", {{"Tel", "50%"}}, {3});
    row("native place", {{"Native", "南京"}}, {1});
    row("school", {{"School", "大学"}}, {1, 2});
    row("identity card ignores case", {{"IdCode", "02x"}}, {2});
    row("marital status", {{"Marry", "已婚"}}, {1});
    row("origin as the joining record holds it", {{"ComeFrom", "社会招聘"}}, {2});
    row("employment type", {{"EmployType", "正式工"}}, {1});
    row("party", {{"Party", "群众"}}, {2});
    row("degree", {{"Degree", "学士"}}, {1});
    row("status", {{"Status", "在职"}}, {1});
    row("military service", {{"Milivice", "退役"}}, {1});
    row("stature from", {{"Stature1", 170}}, {1});
    row("stature to", {{"Stature2", 165}}, {2});
    row("blood type ignores case", {{"Bloodtype", "AB"}}, {1, 3});
    row("religion", {{"Religion", "佛教"}}, {1});
    row("graduated from", {{"GraduateDate1", QDate(2010, 1, 1)}}, {2});
    row("graduated until", {{"GraduateDate2", QDate(2010, 1, 1)}}, {1});
    row("job title", {{"JobTitle", "初级"}}, {2});
    row("joined from", {{"Joindate1", QDate(2010, 1, 1)}}, {2});
    row("joined until", {{"Joindate2", QDate(2010, 1, 1)}}, {1});
    row("wage account", {{"BankId", "002"}}, {2});
    row("pension account", {{"YangBaoId", "yb"}}, {1});
    row("medical account", {{"YiBaoId", "YI0"}}, {1});
    row("keyword: the name ends with it", {{"Keyword", "三"}}, {1});
    row("keyword: the name does not begin with it", {{"Keyword", "张"}}, {});
    row("keyword in the telephone", {{"Keyword", "1380"}}, {1});
    row("keyword: underscore is a character", {{"Keyword", "c_1"}}, {3});
    // Disyes false keeps employees with no departure date or with one after today, so employee 5,
    // due to leave in 400 days, is still listed.
    row("not departed by today", {{"Disyes", false}}, {1, 2, 4, 5});
    row("departed by today", {{"Disyes", true}}, {3, 6});
    row("departed this month", {{"DisMonth", today.month()}}, {6});
    row("on probation", {{"Trying", true}}, {2});
    row("probation ends this month", {{"TryMonth", today.month()}}, {2});
    row("contract ends soon", {{"ContractHint", true}}, {1});
    row("certificate ends soon", {{"CertHint", true}}, {4});
    row("departure reason", {{"DisType", "辞职"}}, {3});
    row("departed from", {{"DisDate1", QDate(2021, 1, 1)}}, {5, 6});
    row("departed until", {{"DisDate2", QDate(2021, 1, 1)}}, {3});
    row("departure remarks", {{"Dismarks", "原因"}}, {3});
    row("departure approved by", {{"Disman", "王"}}, {3});
    // Conditions are combined with and: employee 1 is the only man with a 本科 diploma, and the join
    // bound keeps it.
    row("three conditions", {{"Sex", "男"}, {"Diploma", "本科"}, {"Joindate1", QDate(2000, 1, 1)}}, {1});
}

void TestEmployeeWhere::finderConditions() {
    QFETCH(QVariantMap, conditions);
    QFETCH(QList<int>, found);
    SeedFinderEmployees();
    TEmployeeSet list;
    // Each condition is set through the field named in the map key, so a key with no matching
    // filter field would fail here and not pass silently.
    for (auto it = conditions.begin(); it != conditions.end(); ++it)
        list.Where()->DataSet().FieldByName(it.key())->SetValue(it.value());
    // OpenWhere returns the number of rows it fetched, so it must equal the expected count before
    // the ids are compared.
    QCOMPARE(list.OpenWhere(), found.size());
    QCOMPARE(ListedIds(list), found);
    // A condition that raises a prompt fails here, even if the rows are right.
    QVERIFY(FFixture->Prompts().Messages.isEmpty());
}

void TestEmployeeWhere::departmentRestriction_data() {
    QTest::addColumn<QStringList>("departments");
    QTest::addColumn<bool>("viewAll");
    QTest::addColumn<QList<int>>("found");
    // With the codes 01 and 0300, the allowed codes are 01, 0100 and 0101 (employees 1 to 3) and
    // 0300 and 030001 (employees 5 and 6); 0301 and 03 do not begin with 0300, and employee 9 has
    // no department.
    QTest::newRow("01 and 0300") << QStringList{"01", "0300"} << false << QList<int>{1, 2, 3, 5, 6};
    QTest::newRow("0300 alone") << QStringList{"0300"} << false << QList<int>{5, 6};
    // EmpViewAll lifts the restriction whatever department entries the operator has, so even
    // employee 9, who has no department, is listed.
    QTest::newRow("every department allowed") << QStringList{"01"} << true << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9};
    // An operator with no department entries is not restricted at all.
    QTest::newRow("no department entries") << QStringList{} << false << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9};
}

// The duty department's code begins with one of the operator's codes; nothing else is let through,
// not even an employee without a department.
void TestEmployeeWhere::departmentRestriction() {
    QFETCH(QStringList, departments);
    QFETCH(bool, viewAll);
    QFETCH(QList<int>, found);
    const QStringList codes{"01", "0100", "0101", "02", "0300", "030001", "0301", "03"};
    SeedDepartments(codes);
    for (int i = 1; i <= codes.size(); ++i)
        SeedEmployee(QStringLiteral("Id=%1;Name=职员%1;j.DutyDeptId=%1").arg(i));
    SeedEmployee(QStringLiteral("Id=9;Name=无部门"));
    CurrentOperatorRights().EmpViewAll = viewAll;
    for (const QString& code : departments)
        CurrentOperatorRights().EmpDepts << RShortDept{code, QString()};

    TEmployeeSet list;
    list.OpenWhere();
    QCOMPARE(ListedIds(list), found);
    // The restriction stands beside the filter's own conditions.
    list.Where()->NameFld->SetValue(QStringLiteral("职员"));
    list.OpenWhere();
    QList<int> named = found;
    // Employee 9 is named 无部门, so the name condition 职员 removes it whether or not the restriction
    // let it through.
    named.removeAll(9);
    QCOMPARE(ListedIds(list), named);
}

void TestEmployeeWhere::nameAndKeywordConditions() {
    TEmployeeWhere where;
    where.NameFld->SetValue(QStringLiteral("张"));
    TWhereBuilder built = where.Compose();
    // The name matches either the name or the nickname, each with its own numbered parameter and a
    // backslash escape, so a % or _ typed by the user is matched as itself.
    QCOMPARE(built.Where(), QStringLiteral(" where (e.Name like :w1 escape '\\' or e.NickName like :w2 escape '\\')"));
    QCOMPARE(built.Params().size(), 2);
    QCOMPARE(built.Params()[0].Value.toString(), QStringLiteral("%张%"));
    QCOMPARE(built.Params()[1].Value.toString(), QStringLiteral("%张%"));

    where.Reset();
    where.KeywordFld->SetValue(QStringLiteral("5%"));
    built = where.Compose();
    // The keyword searches nine columns, starting with the code and then the name.
    QVERIFY(built.Where().startsWith(QStringLiteral(" where (j.Code like :w1 escape '\\' or e.Name like :w2")));
    QCOMPARE(built.Params().size(), 9);
    // The typed % becomes \%, then is wrapped as a contains pattern: "5%" is bound as %5\%%.
    QCOMPARE(built.Params()[0].Value.toString(), QStringLiteral("%5\\%%"));
    // For the name only, the pattern has no trailing %, so it matches names that end with the
    // keyword; this is why the keyword 张 does not find 张三.
    QCOMPARE(built.Params()[1].Value.toString(), QStringLiteral("%5\\%")); // names that end with it
    for (int i = 2; i < 9; ++i)
        QCOMPARE(built.Params()[i].Value.toString(), QStringLiteral("%5\\%%"));
}

// The target starts with a condition, Sex, that the source leaves unset, so the field comparison
// also checks that Assign clears it rather than keeping it.
void TestEmployeeWhere::assignCopiesEveryCondition() {
    TEmployeeWhere from;
    from.NameFld->SetValue(QStringLiteral("张"));
    from.Age1Fld->SetValue(30);
    from.Joindate2Fld->SetValue(QDate(2010, 1, 1));
    from.DisyesFld->SetValue(false);
    TEmployeeWhere to;
    to.SexFld->SetValue(QStringLiteral("女"));
    to.Assign(from);
    for (int i = 0; i < from.DataSet().FieldCount(); ++i)
        QCOMPARE(to.DataSet().Field(i)->Value(), from.DataSet().Field(i)->Value());
    // Equal field values must give identical where clauses, because Compose reads nothing but
    // these fields.
    QCOMPARE(to.Compose().Where(), from.Compose().Where());
}

// The tests only drive datasets and SQL, so the application object is created without a GUI.
QTEST_GUILESS_MAIN(TestEmployeeWhere)
#include "tst_employeewhere.moc"

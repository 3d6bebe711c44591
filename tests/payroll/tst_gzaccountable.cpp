/*
 * Tests the wage sheet set against a test database, through loading, formula computation, editing,
 * saving, adding and removing employees, the Jijian import, the spreadsheet import and the load
 * filters. Each test seeds departments, employees, wage items and a month with Build and the
 * fixture helpers. It then drives a TgzAccountableSet through LoadSheet and edits on its DataSet.
 * Results are checked in two places: the set's shown and stored fields, and the database rows read
 * back with Stored or raw SQL. Concurrency cases run a second connection through
 * TOtherWorkstation::Race. Prompts come from a scripted prompter, whose queued button answers
 * decide SaveSheet's outcome when rows have failed.
 */
#include "data/DataSet.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "data/Errors.h"
#include "payroll/gzAccountableSet.h"
#include "personnel/Employee.h"
#include "support/EmployeeFixtures.h"
#include "support/OtherWorkstation.h"
#include "support/SheetReference.h"
#include "support/TestDatabase.h"
#include "support/WageSheetFixtures.h"
#include "support/WorkbookFixtures.h"
#include <QtTest>

// QFETCH in calculation reads a QList<RItemSpec> column, and that needs the type registered with
// the meta-type system.
Q_DECLARE_METATYPE(QList<RItemSpec>)

class TestGzAccountable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A fresh TDbFixture per test function, so no test sees another's rows, prompts or queued
    // answers.
    void init();
    // Drops the fixture after each test so its database and prompter go away before the next init.
    void cleanup();
    void calculation_data();
    void calculation();
    void noComputeShowsTheStoredValues();
    void failedFormulaIsReportedOnceAndHoldsTheSave();
    void editingARowRecomputesThatRow();
    void itemFieldsAreFixedWhenTheSetIsCreated();
    void saveWritesValuesTotalAndPayment();
    void saveWithoutTotalItemWritesZero();
    void saveLeavesNothingWhenARowIsGoneMidSheet();
    void saveIsRefusedOnALockedOrCheckedSheet_data();
    void saveIsRefusedOnALockedOrCheckedSheet();
    void addEmployeeFreezesHisDataAndRefusesDuplicates();
    void saveMeetsALockTakenMeanwhile();
    void saveRefusesRowsAnotherWorkstationChanged();
    void twoWorkstationsAddingTheSameEmployee();
    void removeRowTakesBothRows();
    void importJijianReplacesTheMonthsAmounts();
    void importExcelAssignsOnlyEditableValues();
    void importExcelWithoutNameColumnChangesNothing();
    void filtersAreBoundValues();

private:
    // Account set 工资 with the items; employee 1 张三 (post 经理, joined 2005-03-01) in department 01.
    void Build(const QList<RItemSpec>& items, int year = 2012, int month = 5);
    // "基本工资=3000;津贴=" with item labels in place of their columns.
    QString Values(const QString& byLabel) const;
    // Item columns of the account's sheet table are named "f" plus the item id, e.g. id 7 gives
    // f7. A label missing from FIds gives id 0.
    QString Column(const QString& label) const { return QStringLiteral("f%1").arg(FIds.value(label)); }
    // The shown field holds the computed value of a formula item and the stored value otherwise,
    // so tests read results through it.
    QVariant Shown(TgzAccountableSet& set, const QString& label) const {
        return set.ShownField(FIds.value(label))->Value();
    }
    // Rebuilt on each call from the id, year and month recorded by Build, so tests that need a
    // second month copy it and change only Id.
    RGzMonth Month() const;
    // Reads the column straight from the database, bypassing the set, to tell what was saved apart
    // from what is only in the DataSet.
    QVariant Stored(int rowId, const QString& label) const;
    TScriptedPrompter& Prompts() { return FFixture->Prompts(); }
    // A separate connection on the same database, standing in for another workstation in the race
    // tests.
    TOtherWorkstation Other() { return TOtherWorkstation(FFixture->Database().ConnectionString()); }
    std::unique_ptr<TDbFixture> FFixture;
    RgzAccount FAccount;
    // Item label to wage item id, filled by Build in the order the items were given; cleared first
    // so a second Build doesn't keep old labels.
    QHash<QString, int> FIds;
    // Id of the seeded wage month row that sheet rows and Month() refer to.
    int FMonthId = 0;
    int FYear = 0;
    int FMonth = 0;
};

void TestGzAccountable::init() { FFixture = std::make_unique<TDbFixture>(); }
void TestGzAccountable::cleanup() { FFixture.reset(); }

// Departments 01, 0101 and 02 are seeded in that order. Later tests rely on employee department
// ids 1 to 3 following that order, e.g. id 2 shown as the 0101 name.
void TestGzAccountable::Build(const QList<RItemSpec>& items, int year, int month) {
    SeedDepartments({QStringLiteral("01=生产部"), QStringLiteral("0101=一车间"), QStringLiteral("02=财务部")});
    SeedEmployee(QStringLiteral("Id=1;Name=张三;j.Code=A01;j.DutyDeptId=1;j.DutyName=经理;j.BankId=6222"));
    FAccount = NewWageAccount(QStringLiteral("工资"));
    // AddWageItems returns one id per spec in the same order, which the loop below relies on to
    // pair labels with ids.
    const QList<int> ids = AddWageItems(FAccount, items);
    FIds.clear();
    for (int i = 0; i < items.size(); ++i)
        FIds.insert(items[i].Label, ids[i]);
    FYear = year;
    FMonth = month;
    // The month is seeded last, after the account and items exist.
    FMonthId = SeedWageMonth(year, month);
}

QString TestGzAccountable::Values(const QString& byLabel) const {
    QStringList pairs;
    // Each "label=value" pair becomes "f<id>=value"; section(1) keeps everything after the first
    // '=', and an empty value stays empty, e.g. "津贴=" gives "f<id>=".
    for (const QString& pair : byLabel.split(u';', Qt::SkipEmptyParts))
        pairs << Column(pair.section(u'=', 0, 0)) + u'=' + pair.section(u'=', 1);
    return pairs.join(u';');
}

RGzMonth TestGzAccountable::Month() const {
    RGzMonth month;
    month.Id = FMonthId;
    month.YearX = FYear;
    month.MonthX = FMonth;
    return month;
}

QVariant TestGzAccountable::Stored(int rowId, const QString& label) const {
    return Db().SelectValue(QStringLiteral("select %1 from %2 where Id=:Id").arg(Column(label), FAccount.Acountable),
                            {MakeParam(QStringLiteral("Id"), rowId)});
}

// Each row gives the items to create, the gz_monthemp fields of employee 1, the item values by
// label, the item to read, its expected display text ("<null>" for empty), and whether the row
// should fail.
void TestGzAccountable::calculation_data() {
    QTest::addColumn<QList<RItemSpec>>("items");
    QTest::addColumn<QString>("monthemp");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("fails");
    using L = QList<RItemSpec>;
    // RItemSpec fields as used here: label, formula (empty for an entered item), 1 in the third
    // field for the text items of this file, decimal places, and a flag for the item written to
    // MonthTotal.
    const RItemSpec base{QStringLiteral("基本工资"), {}, 0, 2};
    const RItemSpec post{QStringLiteral("岗位工资"), {}, 0, 2};
    // Item values are exact decimals: 3005 * 10% is 300.5, not the 300 of whole-number division.
    QTest::newRow("percent") << L{base, {QStringLiteral("提成"), QStringLiteral("基本工资*10%"), 0, 2}} << QString()
                             << QStringLiteral("基本工资=3005") << QStringLiteral("提成") << QStringLiteral("300.5") << false;
    // Joined 2005-03-01 and computed for 2012-05: 160/20 gives an age of work of 8. The 2010 join
    // date in addEmployee gives 60/20 = 3; both fit the year difference plus one.
    QTest::newRow("age of work") << L{{QStringLiteral("工龄工资"), QStringLiteral("[AgeOfWork]*20"), 0, 0}}
                                 << QStringLiteral("Joindate=2005-03-01") << QString() << QStringLiteral("工龄工资")
                                 << QStringLiteral("160") << false;
    // With no join date the term counts as 0, so 0*20+1 gives 1 rather than an empty or failed
    // value.
    QTest::newRow("no join date") << L{{QStringLiteral("工龄工资"), QStringLiteral("[AgeOfWork]*20+1"), 0, 0}}
                                  << QString() << QString() << QStringLiteral("工龄工资") << QStringLiteral("1") << false;
    // The apostrophe in the post must survive being put into the formula, both here and in the
    // filter test.
    QTest::newRow("quoted post") << L{{QStringLiteral("岗位"), QStringLiteral("[Duty]"), 1, 0}}
                                 << QStringLiteral("EmpDuty=O'Neil") << QString() << QStringLiteral("岗位")
                                 << QStringLiteral("O'Neil") << false;
    QTest::newRow("post decides") << L{{QStringLiteral("津贴"), QStringLiteral("case when [Duty]='经理' then 800 else 500 end"), 0, 0}}
                                  << QStringLiteral("EmpDuty=经理") << QString() << QStringLiteral("津贴")
                                  << QStringLiteral("800") << false;
    // Two decimals, half rounded away from zero: 2.125 becomes 2.13.
    QTest::newRow("2.125 to 2.13") << L{{QStringLiteral("甲"), QStringLiteral("2.125"), 0, 2}} << QString() << QString()
                                   << QStringLiteral("甲") << QStringLiteral("2.13") << false;
    // Zero decimals, half away from zero on the negative side: -2.5 becomes -3, not -2.
    QTest::newRow("-2.5 to -3") << L{{QStringLiteral("甲"), QStringLiteral("-2.5"), 0, 0}} << QString() << QString()
                                << QStringLiteral("甲") << QStringLiteral("-3") << false;
    // 1.005 has no exact binary double, so reaching 1.01 shows the value is rounded as a decimal.
    QTest::newRow("1.005 to 1.01") << L{base, {QStringLiteral("甲"), QStringLiteral("基本工资+0"), 0, 2}} << QString()
                                   << QStringLiteral("基本工资=1.005") << QStringLiteral("甲") << QStringLiteral("1.01") << false;
    // A zero result of a zero-decimal item is shown empty, while the two-decimal row below keeps
    // 0.
    QTest::newRow("whole zero empty") << L{base, {QStringLiteral("扣款"), QStringLiteral("基本工资-基本工资"), 0, 0}}
                                      << QString() << QStringLiteral("基本工资=3000") << QStringLiteral("扣款")
                                      << QStringLiteral("<null>") << false;
    QTest::newRow("decimal zero kept") << L{base, {QStringLiteral("扣款"), QStringLiteral("基本工资-基本工资"), 0, 2}}
                                       << QString() << QStringLiteral("基本工资=3000") << QStringLiteral("扣款")
                                       << QStringLiteral("0") << false;
    // The empty 扣款 from the row above counts as 0 in a later formula: 0+5 gives 5.
    QTest::newRow("empty counts 0") << L{base, {QStringLiteral("扣款"), QStringLiteral("基本工资-基本工资"), 0, 0},
                                         {QStringLiteral("合计"), QStringLiteral("扣款+5"), 0, 0}}
                                    << QString() << QStringLiteral("基本工资=3000") << QStringLiteral("合计")
                                    << QStringLiteral("5") << false;
    // A text item whose result is the string '0' is also shown empty.
    QTest::newRow("text zero empty") << L{{QStringLiteral("备注"), QStringLiteral("'0'"), 1, 0}} << QString() << QString()
                                     << QStringLiteral("备注") << QStringLiteral("<null>") << false;
    QTest::newRow("piece work") << L{{QStringLiteral("计件"), QStringLiteral("[Jijian]*2"), 0, 2}}
                                << QStringLiteral("Jijian=150.25") << QString() << QStringLiteral("计件")
                                << QStringLiteral("300.5") << false;
    // With no Jijian on the month record, the zero-decimal result of [Jijian]*2 is shown empty.
    QTest::newRow("no piece work") << L{{QStringLiteral("计件"), QStringLiteral("[Jijian]*2"), 0, 0}} << QString()
                                   << QString() << QStringLiteral("计件") << QStringLiteral("<null>") << false;
    // Year and month come from the loaded month: 2012*100+5 gives 201205.
    QTest::newRow("year and month") << L{{QStringLiteral("期间"), QStringLiteral("[YearX]*100+[MonthX]"), 0, 0}}
                                    << QString() << QString() << QStringLiteral("期间") << QStringLiteral("201205") << false;
    // Items are computed in their given order. A sum placed after its terms sees them (3000+500.5
    // = 3500.5); the next row puts it before them and expects a failure.
    QTest::newRow("sum placed after") << L{base, post, {QStringLiteral("应发合计"), QStringLiteral("基本工资+岗位工资"), 0, 2}}
                                      << QString() << QStringLiteral("基本工资=3000;岗位工资=500.5")
                                      << QStringLiteral("应发合计") << QStringLiteral("3500.5") << false;
    QTest::newRow("sum placed before") << L{{QStringLiteral("应发合计"), QStringLiteral("基本工资+岗位工资"), 0, 2}, base, post}
                                       << QString() << QStringLiteral("基本工资=3000;岗位工资=500")
                                       << QStringLiteral("应发合计") << QStringLiteral("<null>") << true;
    // 100/0 must fail the row, not give a value.
    QTest::newRow("division by zero") << L{base, {QStringLiteral("比例"), QStringLiteral("100/基本工资"), 0, 2}}
                                      << QString() << QStringLiteral("基本工资=0") << QStringLiteral("比例")
                                      << QStringLiteral("<null>") << true;
    // The replace makes a 70-character string (10 times 7), which this row expects to fail.
    QTest::newRow("text too long") << L{{QStringLiteral("备注"), QStringLiteral("replace('xxxxxxxxxx', 'x', '1234567')"), 1, 0}}
                                   << QString() << QString() << QStringLiteral("备注") << QStringLiteral("<null>") << true;
}

void TestGzAccountable::calculation() {
    QFETCH(QList<RItemSpec>, items);
    QFETCH(QString, monthemp);
    QFETCH(QString, values);
    QFETCH(QString, item);
    QFETCH(QString, expected);
    QFETCH(bool, fails);
    Build(items);
    // Sheet row for employee 1 in the built month, with the row's monthemp fields and item values.
    SeedSheetRow(FAccount, FMonthId, 1, monthemp, Values(values));
    TgzAccountableSet set(FAccount);
    // LoadSheet returns the count of rows loaded; one employee, one row.
    QCOMPARE(set.LoadSheet(Month()), 1);
    QCOMPARE(ValueText(Shown(set, item)), expected);
    QCOMPARE(set.FailedRowCount(), fails ? 1 : 0);
    // A failing row gives exactly one prompt, which must name both the item and the employee.
    QCOMPARE(Prompts().Messages.size(), fails ? 1 : 0);
    if (fails)
        QVERIFY2(Prompts().LastText().contains(item) && Prompts().LastText().contains(QStringLiteral("张三")),
                 qPrintable(Prompts().LastText()));
}

void TestGzAccountable::noComputeShowsTheStoredValues() {
    // 应发 is 基本工资*2, but the stored 123.45 doesn't match, so showing it proves nothing was
    // computed.
    Build({{QStringLiteral("基本工资"), {}, 0, 2}, {QStringLiteral("应发"), QStringLiteral("基本工资*2"), 0, 2}});
    SeedSheetRow(FAccount, FMonthId, 1, {}, Values(QStringLiteral("基本工资=100;应发=123.45")));
    TgzAccountableSet set(FAccount);
    // The third argument true loads without computing; the shown field then carries the stored
    // value.
    set.LoadSheet(Month(), {}, true);
    QCOMPARE(ValueText(Shown(set, QStringLiteral("应发"))), QStringLiteral("123.45"));
    set.DataSet().Edit();
    set.StoredField(FIds.value(QStringLiteral("基本工资")))->SetValue(1000);
    // Posting an edit in no-compute mode doesn't recompute either, so 应发 stays 123.45.
    set.DataSet().Post();
    QCOMPARE(ValueText(Shown(set, QStringLiteral("应发"))), QStringLiteral("123.45"));
    // A normal reload reads the base from the database, still 100 since nothing was saved, and
    // computes 100*2 = 200.
    set.LoadSheet(Month());
    QCOMPARE(ValueText(Shown(set, QStringLiteral("应发"))), QStringLiteral("200"));
}

void TestGzAccountable::failedFormulaIsReportedOnceAndHoldsTheSave() {
    // 1000/人数 fails for 人数 0. It also fails for an empty 人数, which counts as 0, so two of the
    // three rows fail.
    Build({{QStringLiteral("人数"), {}, 0, 0}, {QStringLiteral("人均"), QStringLiteral("1000/人数"), 0, 2}});
    SeedEmployee(QStringLiteral("Id=2;Name=李四"));
    SeedEmployee(QStringLiteral("Id=3;Name=王五"));
    const int row1 = SeedSheetRow(FAccount, FMonthId, 1, {}, Values(QStringLiteral("人数=4;人均=1")));
    const int row2 = SeedSheetRow(FAccount, FMonthId, 2, {}, Values(QStringLiteral("人数=0;人均=7")));
    SeedSheetRow(FAccount, FMonthId, 3, {}, Values(QStringLiteral("人数=;人均=9")));
    TgzAccountableSet set(FAccount);
    set.LoadSheet(Month());
    // Both failures come in one prompt that names 人均 once, not once per row.
    QCOMPARE(Prompts().Messages.size(), 1);
    QCOMPARE(Prompts().LastText().count(QStringLiteral("人均")), 1);
    QCOMPARE(set.FailedRowCount(), 2);

    // Cancel: nothing written.
    Prompts().ButtonAnswers.enqueue(TPromptButton::Cancel);
    // With failed rows SaveSheet asks first. Cancel returns false and leaves row 1's stored 1 in
    // place, though it computes to 250.
    QVERIFY(!set.SaveSheet());
    QCOMPARE(Stored(row1, QStringLiteral("人均")).toDouble(), 1.0);

    // Editing a failing row so that it fails again tells nothing new; fixing it clears the row.
    Prompts().Clear();
    // Row 2 with 人数 5 now computes 1000/5 = 200; only row 3 still fails.
    QVERIFY(set.DataSet().Locate(QStringLiteral("Id"), row2));
    set.DataSet().Edit();
    set.StoredField(FIds.value(QStringLiteral("人数")))->SetValue(5);
    set.DataSet().Post();
    // ReportFailures prompts only for failures not already reported, so the still-failing row 3
    // brings no new message.
    set.ReportFailures();
    QCOMPARE(Prompts().Messages.size(), 0);
    QCOMPARE(set.FailedRowCount(), 1);
    QCOMPARE(ValueText(Shown(set, QStringLiteral("人均"))), QStringLiteral("200"));

    // OK: the failed item of the failing row keeps its stored value, the rest is computed.
    Prompts().ButtonAnswers.enqueue(TPromptButton::Ok);
    QVERIFY(set.SaveSheet());
    // OK saves the computed values: 1000/4 = 250 for row 1 and 200 for row 2.
    QCOMPARE(Stored(row1, QStringLiteral("人均")).toDouble(), 250.0);
    QCOMPARE(Stored(row2, QStringLiteral("人均")).toDouble(), 200.0);
    // Row 3 keeps its stored 9 for the failed item. Its id is taken as row2 + 1, relying on
    // consecutive seeded ids.
    QCOMPARE(Stored(row2 + 1, QStringLiteral("人均")).toDouble(), 9.0);
}

void TestGzAccountable::editingARowRecomputesThatRow() {
    // A chain of two formulas, so an edit must pass through both: 实得 depends on 应发, which depends
    // on 基本工资.
    Build({{QStringLiteral("基本工资"), {}, 0, 2}, {QStringLiteral("应发"), QStringLiteral("基本工资*2"), 0, 2},
           {QStringLiteral("实得"), QStringLiteral("应发-100"), 0, 2}});
    SeedEmployee(QStringLiteral("Id=2;Name=李四"));
    SeedSheetRow(FAccount, FMonthId, 1, {}, Values(QStringLiteral("基本工资=1000")));
    const int other = SeedSheetRow(FAccount, FMonthId, 2, {}, Values(QStringLiteral("基本工资=2000")));
    TgzAccountableSet set(FAccount);
    set.LoadSheet(Month());
    set.DataSet().First();
    set.DataSet().Edit();
    set.StoredField(FIds.value(QStringLiteral("基本工资")))->SetValue(1500);
    set.DataSet().Post();
    // 1500*2 = 3000, then 3000-100 = 2900 on the edited row.
    QCOMPARE(ValueText(Shown(set, QStringLiteral("实得"))), QStringLiteral("2900"));
    QVERIFY(set.DataSet().Locate(QStringLiteral("Id"), other));
    // The other row keeps its values as loaded: 2000*2-100 = 3900.
    QCOMPARE(ValueText(Shown(set, QStringLiteral("实得"))), QStringLiteral("3900"));
    QCOMPARE(Prompts().Messages.size(), 0);
}

void TestGzAccountable::itemFieldsAreFixedWhenTheSetIsCreated() {
    Build({{QStringLiteral("基本工资"), {}, 0, 2}, {QStringLiteral("应发"), QStringLiteral("基本工资*2"), 0, 2}});
    SeedSheetRow(FAccount, FMonthId, 1, {}, Values(QStringLiteral("基本工资=10")));
    // Created before the new item exists, so its fields come from the items at construction time,
    // not at LoadSheet time.
    TgzAccountableSet before(FAccount);
    const QList<int> added = AddWageItems(FAccount, {{QStringLiteral("奖金"), {}, 0, 2}});
    TgzAccountableSet after(FAccount);
    before.LoadSheet(Month());
    after.LoadSheet(Month());
    // Both sets loaded after the item was added; only the set built after it has the f<id> field.
    QVERIFY(!before.DataSet().FindField(QStringLiteral("f%1").arg(added.first())));
    QVERIFY(after.DataSet().FindField(QStringLiteral("f%1").arg(added.first())));
    // The formula item: stored value hidden, computed value shown and read-only.
    const TField* stored = after.StoredField(FIds.value(QStringLiteral("应发")));
    const TField* shown = after.ShownField(FIds.value(QStringLiteral("应发")));
    QVERIFY(!stored->Visible() && shown->Visible());
    QCOMPARE(stored->DisplayLabel(), QStringLiteral("应发物理"));
    QVERIFY(after.IsReadOnlyField(shown) && !after.IsReadOnlyField(stored));
    // Fields copied from the employee or the Jijian import are read-only in the sheet; the payment
    // field below stays editable.
    for (const TField* field : {after.BankIdFld, after.YiBaoIdFld, after.YangBaoIdFld, after.EmpNameFld, after.JijianFld})
        QVERIFY2(after.IsReadOnlyField(field), qPrintable(field->FieldName()));
    QVERIFY(!after.IsReadOnlyField(after.MonthPaymentFld));
    // The bank id comes from the employee seeded by Build (j.BankId=6222).
    QCOMPARE(after.BankIdFld->AsString(), QStringLiteral("6222"));
}

void TestGzAccountable::saveWritesValuesTotalAndPayment() {
    // The true in the fifth field makes 应发合计 the item whose value is saved as MonthTotal.
    Build({{QStringLiteral("基本工资"), {}, 0, 2}, {QStringLiteral("应发合计"), QStringLiteral("基本工资*1.1"), 0, 2, true},
           {QStringLiteral("岗位"), QStringLiteral("[Duty]"), 1, 0}});
    const int row = SeedSheetRow(FAccount, FMonthId, 1, QStringLiteral("EmpDuty=经理"), Values(QStringLiteral("基本工资=1000")));
    TgzAccountableSet set(FAccount);
    QList<int> progress;
    // Records each (count, position) pair the set emits while saving.
    connect(&set, &TgzAccountableSet::Progress, this, [&](int count, int position) { progress << count << position; });
    set.LoadSheet(Month());
    set.DataSet().Edit();
    set.StoredField(FIds.value(QStringLiteral("基本工资")))->SetValue(1234.567);
    set.MonthPaymentFld->SetValue(1300);
    set.DataSet().Post();
    QVERIFY(set.SaveSheet());
    // The stored base is rounded to two decimals on save: 1234.567 becomes 1234.57.
    QCOMPARE(Stored(row, QStringLiteral("基本工资")).toDouble(), 1234.57);
    // The formula saw the unrounded 1234.567; the rounded 1234.57*1.1 = 1358.027 would have given
    // 1358.03.
    QCOMPARE(Stored(row, QStringLiteral("应发合计")).toDouble(), 1358.02); // 1234.567 * 1.1 = 1358.0237
    QCOMPARE(Stored(row, QStringLiteral("岗位")).toString(), QStringLiteral("经理"));
    const TSqlRows totals = Db().Select(QStringLiteral("select MonthTotal, MonthPayment from gz_monthemp"));
    // MonthTotal takes the flagged item's value, and MonthPayment the edited 1300.
    QCOMPARE(VarToDouble(totals.Rows[0][0]), 1358.02);
    QCOMPARE(VarToDouble(totals.Rows[0][1]), 1300.0);
    // One row saved gives a single progress signal of count 1 at position 1.
    QCOMPARE(progress, (QList<int>{1, 1}));
}

void TestGzAccountable::saveWithoutTotalItemWritesZero() {
    Build({{QStringLiteral("基本工资"), {}, 0, 2}});
    SeedEmployee(QStringLiteral("Id=2;Name=李四"));
    // Seeded totals of 55 and 66 show that a save with no flagged item overwrites MonthTotal with
    // 0 instead of leaving it.
    SeedSheetRow(FAccount, FMonthId, 1, QStringLiteral("MonthTotal=55"), Values(QStringLiteral("基本工资=1")));
    SeedSheetRow(FAccount, FMonthId, 2, QStringLiteral("MonthTotal=66"), Values(QStringLiteral("基本工资=2")));
    TgzAccountableSet set(FAccount);
    set.LoadSheet(Month());
    QVERIFY(set.SaveSheet());
    QCOMPARE(Ids(Db(), QStringLiteral("select MonthTotal from gz_monthemp order by Id")), (QList<int>{0, 0}));
}

void TestGzAccountable::saveLeavesNothingWhenARowIsGoneMidSheet() {
    // More rows than one statement writes, so the first statements have run when a later one fails.
    Build({{QStringLiteral("基本工资"), {}, 0, 2}, {QStringLiteral("应发"), QStringLiteral("基本工资+1"), 0, 2, true}});
    // 450 rows with one item flagged as the total, so both item columns and MonthTotal are written
    // in several statements.
    constexpr int kRows = 450;
    for (int i = 2; i <= kRows; ++i)
        SeedEmployee(QStringLiteral("Id=%1;Name=职员%1").arg(i));
    QList<int> rows;
    for (int i = 1; i <= kRows; ++i)
        rows << SeedSheetRow(FAccount, FMonthId, i, {}, Values(QStringLiteral("基本工资=%1").arg(i)));
    TgzAccountableSet set(FAccount);
    set.LoadSheet(Month());
    QCOMPARE(set.DataSet().RecordCount(), kRows);
    // Another workstation takes the last employee off the sheet.
    Db().ExecSQL(QStringLiteral("delete from %1 where Id=:Id").arg(FAccount.Acountable), {MakeParam(QStringLiteral("Id"), rows.last())});
    // The missing row must throw EAppError rather than be skipped.
    QVERIFY_THROWS_EXCEPTION(EAppError, set.SaveSheet());
    // Nothing is left: no computed column and no MonthTotal written for any row, even those whose
    // statements ran first.
    QCOMPARE(Db().SelectValue(QStringLiteral("select count(*) from %1 where %2 is not null")
                                  .arg(FAccount.Acountable, Column(QStringLiteral("应发")))).toInt(), 0);
    QCOMPARE(Db().SelectValue(QStringLiteral("select count(*) from gz_monthemp where MonthTotal is not null")).toInt(), 0);
    // The transaction is closed and the loaded rows remain, so the user can retry from the same
    // data.
    QVERIFY(!Db().InTransaction());
    QCOMPARE(set.DataSet().RecordCount(), kRows);
}

void TestGzAccountable::saveIsRefusedOnALockedOrCheckedSheet_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("said");
    QTest::newRow("locked") << QStringLiteral("update gz_month set Locked=:V") << QStringLiteral("锁定");
    QTest::newRow("checked") << QStringLiteral("update gz_month set Checkman=:V") << QStringLiteral("审核");
    // "deleted" removes every month whose Id differs from -1, that is all of them; the test body
    // first clears the sheet rows and month records for it.
    QTest::newRow("deleted") << QStringLiteral("delete from gz_month where Id<>:V") << QStringLiteral("不存在");
}

void TestGzAccountable::saveIsRefusedOnALockedOrCheckedSheet() {
    QFETCH(QString, change);
    QFETCH(QString, said);
    Build({{QStringLiteral("基本工资"), {}, 0, 2}});
    const int row = SeedSheetRow(FAccount, FMonthId, 1, {}, Values(QStringLiteral("基本工资=1")));
    TgzAccountableSet set(FAccount);
    set.LoadSheet(Month());
    set.DataSet().Edit();
    set.StoredField(FIds.value(QStringLiteral("基本工资")))->SetValue(2);
    set.DataSet().Post();
    if (said == QStringLiteral("不存在")) {
        Db().ExecSQL(QStringLiteral("delete from %1").arg(FAccount.Acountable));
        Db().ExecSQL(QStringLiteral("delete from gz_monthemp"));
        Db().ExecSQL(change, {MakeParam(QStringLiteral("V"), -1)});
    } else {
        // Locked is set to true, or Checkman to a user name, on every month row; :V is bound to
        // the value for each case.
        Db().ExecSQL(change, {MakeParam(QStringLiteral("V"), said == QStringLiteral("锁定") ? QVariant(true) : QVariant(QStringLiteral("sa")))});
    }
    try {
        set.SaveSheet();
        QFAIL("saved");
    } catch (const EAppError& e) {
        // The refusal is an EAppError whose message contains the row's word.
        QVERIFY2(e.Message().contains(said), qPrintable(e.Message()));
    }
    // Except for the deleted case, where the row is gone, the edited value 2 was never written.
    if (said != QStringLiteral("不存在"))
        QCOMPARE(Stored(row, QStringLiteral("基本工资")).toDouble(), 1.0);
}

void TestGzAccountable::addEmployeeFreezesHisDataAndRefusesDuplicates() {
    Build({{QStringLiteral("基本工资"), {}, 0, 2}, {QStringLiteral("工龄工资"), QStringLiteral("[AgeOfWork]*20"), 0, 0}});
    // Employee 2 has job fields (post, type, 岗级 and 技能 values with amounts) that AddEmployee must
    // copy into the month record.
    SeedEmployee(QStringLiteral("Id=2;Name=李四;j.Code=B02;j.DutyDeptId=2;j.DutyName=车工;j.EmployType=合同工;"
                                "j.JoinDate=2010-07-01;j.Gangchi=二岗;j.GangchiBZ=800;j.Jineng=高级工;j.JinengBZ=300.5"));
    // Employee 1's row makes the sheet non-empty before the add.
    SeedSheetRow(FAccount, FMonthId, 1);
    TgzAccountableSet set(FAccount);
    set.LoadSheet(Month());
    REmployee li;
    li.Id = 2;
    li.Name = QStringLiteral("李四");
    QVERIFY(set.AddEmployee(Month(), li));
    QCOMPARE(set.DataSet().RecordCount(), 2);
    QVERIFY(set.DataSet().Locate(QStringLiteral("EmpId"), 2));
    // The new row has a real database id, not a placeholder.
    QVERIFY(set.IdFld->AsInteger() > 0);
    // DutyDeptId 2 is the second seeded department, 0101, so its name 一车间 is shown.
    QCOMPARE(set.EmpDeptNameFld->AsString(), QStringLiteral("一车间"));
    // The added row is computed at once: joined 2010-07-01, 60/20 = 3 years of work for 2012.
    QCOMPARE(ValueText(Shown(set, QStringLiteral("工龄工资"))), QStringLiteral("60"));
    // The employee's job data is copied into gz_monthemp when added, so later changes to the
    // employee don't alter this month.
    const TSqlRows frozen = Db().Select(QStringLiteral("select EmpDeptId, EmpDuty, EmployType, Gangchi, GangchiBZ, Jineng, "
                                                       "JinengBZ, MonthId from gz_monthemp where EmpId=2"));
    QCOMPARE(frozen.Rows.size(), 1);
    QCOMPARE(VarToInt(frozen.Rows[0][0]), 2);
    QCOMPARE(VarToText(frozen.Rows[0][1]), QStringLiteral("车工"));
    QCOMPARE(VarToText(frozen.Rows[0][2]), QStringLiteral("合同工"));
    QCOMPARE(VarToText(frozen.Rows[0][3]), QStringLiteral("二岗"));
    QCOMPARE(VarToDouble(frozen.Rows[0][4]), 800.0);
    QCOMPARE(VarToText(frozen.Rows[0][5]), QStringLiteral("高级工"));
    QCOMPARE(VarToDouble(frozen.Rows[0][6]), 300.5);
    QCOMPARE(VarToInt(frozen.Rows[0][7]), FMonthId);
    // Both sheet rows, the seeded one and the added one, are linked to a month record.
    QCOMPARE(Db().SelectValue(QStringLiteral("select count(*) from %1 where MonthempId is not null").arg(FAccount.Acountable)).toInt(), 2);

    // Another sheet of another set in the same month refuses him.
    const RgzAccount other = NewWageAccount(QStringLiteral("临时工"));
    RGzMonth second = Month();
    // A second month record for the same year and month, used by another account's set.
    second.Id = SeedWageMonth(FYear, FMonth);
    TgzAccountableSet otherSet(other);
    otherSet.LoadSheet(second);
    // An employee may have one wage record per calendar month across all sets. The refusal is
    // prompted, not thrown, and adds nothing.
    QVERIFY(!otherSet.AddEmployee(second, li));
    QCOMPARE(Prompts().LastText(), QStringLiteral("\r\n李四在2012年5月份的工资记录已存在,不允许重复添加\t"));
    QCOMPARE(otherSet.DataSet().RecordCount(), 0);
    QCOMPARE(Db().SelectValue(QStringLiteral("select count(*) from gz_monthemp")).toInt(), 2);
}

// Another workstation locks the sheet while this one saves: the save waits for the lock's commit
// and then refuses, so nothing is written into a locked sheet.
void TestGzAccountable::saveMeetsALockTakenMeanwhile() {
    // Only the base item, one row, one edit to 2, so the refused save must leave the stored 1.
    Build({{QStringLiteral("基本工资"), {}, 0, 2}});
    const int row = SeedSheetRow(FAccount, FMonthId, 1, {}, Values(QStringLiteral("基本工资=1")));
    TgzAccountableSet set(FAccount);
    set.LoadSheet(Month());
    set.DataSet().Edit();
    set.StoredField(FIds.value(QStringLiteral("基本工资")))->SetValue(2);
    set.DataSet().Post();
    QString refusal;
    // The first lambda runs on the other connection and sets Locked on this month; the second runs
    // the local save.
    Other().Race(
        [&](TDatabase& db) {
            db.ExecSQL(QStringLiteral("update gz_month set Locked=:L where Id=:Id"),
                       {MakeParam(QStringLiteral("L"), true), MakeParam(QStringLiteral("Id"), FMonthId)});
        },
        [&] {
            try {
                set.SaveSheet();
            } catch (const EAppError& e) {
                refusal = e.Message();
            }
        });
    QVERIFY2(refusal.contains(QStringLiteral("锁定")), qPrintable(refusal));
    QCOMPARE(Stored(row, QStringLiteral("基本工资")).toDouble(), 1.0);
}

// Two workstations on one sheet: a save never overwrites what the other saved after this one read
// the sheet; it is refused whole, naming those employees.
void TestGzAccountable::saveRefusesRowsAnotherWorkstationChanged() {
    Build({{QStringLiteral("基本工资"), {}, 0, 2}, {QStringLiteral("应发"), QStringLiteral("基本工资*2"), 0, 2, true}});
    SeedEmployee(QStringLiteral("Id=2;Name=李四"));
    const int zhang = SeedSheetRow(FAccount, FMonthId, 1, {}, Values(QStringLiteral("基本工资=100")));
    const int li = SeedSheetRow(FAccount, FMonthId, 2, {}, Values(QStringLiteral("基本工资=200")));
    TgzAccountableSet mine(FAccount);
    TgzAccountableSet theirs(FAccount);
    mine.LoadSheet(Month());
    theirs.LoadSheet(Month());
    TField* base = mine.StoredField(FIds.value(QStringLiteral("基本工资")));
    // Locates a row by sheet id, sets its base and posts, all in the DataSet only.
    auto type = [&](TgzAccountableSet& set, int row, const QVariant& value) {
        QVERIFY(set.DataSet().Locate(QStringLiteral("Id"), row));
        set.DataSet().Edit();
        set.StoredField(FIds.value(QStringLiteral("基本工资")))->SetValue(value);
        set.DataSet().Post();
    };
    // Returns the EAppError message of a refused save, or an empty string when the save went
    // through or returned without throwing.
    auto refusal = [](TgzAccountableSet& set) {
        try {
            set.SaveSheet();
        } catch (const EAppError& e) {
            return e.Message();
        }
        return QString();
    };

    // My own saves follow one another, a value rounded on its way in included.
    type(mine, zhang, 150.456);
    // A second save from the same set right after its own must not count its first write as
    // another workstation's change.
    QVERIFY(mine.SaveSheet());
    QVERIFY(mine.SaveSheet());
    // 150.456 is stored as 150.46; the next save still matches this rounded value.
    QCOMPARE(Stored(zhang, QStringLiteral("基本工资")).toDouble(), 150.46);
    QVERIFY(base);

    // Theirs was read before my save: refused whole, naming 张三 only.
    type(theirs, li, 250);
    // theirs loaded before mine saved employee 1's row, so its save is refused whole. It names
    // only the row changed by the other side, not the row theirs edited.
    const QString said = refusal(theirs);
    QVERIFY2(said.contains(QStringLiteral("张三")) && !said.contains(QStringLiteral("李四")), qPrintable(said));
    // Refused whole: employee 2 keeps 200, and employee 1 keeps the 150.46 that mine saved.
    QCOMPARE(Stored(li, QStringLiteral("基本工资")).toDouble(), 200.0);
    QCOMPARE(Stored(zhang, QStringLiteral("基本工资")).toDouble(), 150.46);
    // Read again, it saves.
    theirs.RefreshAt(theirs.IdFld);
    type(theirs, li, 250);
    QVERIFY(theirs.SaveSheet());

    // A save under way on another workstation (its hold on the sheet taken, 实发 of 张三 written):
    // mine waits for it, then refuses.
    mine.RefreshAt(mine.IdFld);
    type(mine, li, 260);
    QString raced;
    Other().Race(
        [&](TDatabase& db) {
            // The other connection locks this month's gz_month row with the dialect's row-lock
            // clause, then changes employee 1's MonthPayment.
            db.Select(QStringLiteral("select Id from gz_month where Id=:Id") + db.Dialect().RowLockClause(),
                      {MakeParam(QStringLiteral("Id"), FMonthId)});
            db.ExecSQL(QStringLiteral("update gz_monthemp set MonthPayment=1 where EmpId=1"));
        },
        [&] { raced = refusal(mine); });
    // The change to employee 1's monthemp row counts as a change by another workstation, so mine
    // is refused naming employee 1 only.
    QVERIFY2(raced.contains(QStringLiteral("张三")) && !raced.contains(QStringLiteral("李四")), qPrintable(raced));
    // Mine's 260 for employee 2 was not written; the 250 from theirs stays.
    QCOMPARE(Stored(li, QStringLiteral("基本工资")).toDouble(), 250.0);
}

// Both take the key lock of the month records before looking for a duplicate: the second sees the
// first one's row and refuses.
void TestGzAccountable::twoWorkstationsAddingTheSameEmployee() {
    Build({{QStringLiteral("基本工资"), {}, 0, 2}});
    SeedEmployee(QStringLiteral("Id=2;Name=李四"));
    TgzAccountableSet set(FAccount);
    set.LoadSheet(Month());
    // A second month record of the same year and month, which the other connection uses for its
    // insert.
    const int second = SeedWageMonth(FYear, FMonth);
    bool added = true;
    REmployee li;
    li.Id = 2;
    li.Name = QStringLiteral("李四");
    Other().Race(
        [&](TDatabase& db) {
            // The other connection inserts a month record for employee 2 directly, racing the
            // local AddEmployee.
            const int id = db.NewKey(QStringLiteral("gz_monthemp"));
            db.ExecSQL(QStringLiteral("insert into gz_monthemp(Id, MonthId, EmpId) values (:Id, :M, 2)"),
                       {MakeParam(QStringLiteral("Id"), id), MakeParam(QStringLiteral("M"), second)});
        },
        [&] { added = set.AddEmployee(Month(), li); });
    // The local add sees the other's row and refuses, so exactly one record exists and the local
    // sheet stays empty.
    QVERIFY(!added);
    QCOMPARE(Db().SelectValue(QStringLiteral("select count(*) from gz_monthemp where EmpId=2")).toInt(), 1);
    QCOMPARE(set.DataSet().RecordCount(), 0);
}

void TestGzAccountable::removeRowTakesBothRows() {
    Build({{QStringLiteral("基本工资"), {}, 0, 2}});
    SeedEmployee(QStringLiteral("Id=2;Name=李四"));
    const int row = SeedSheetRow(FAccount, FMonthId, 1);
    SeedSheetRow(FAccount, FMonthId, 2);
    TgzAccountableSet set(FAccount);
    set.LoadSheet(Month());
    // Removing a sheet row also deletes its gz_monthemp record, and the DataSet moves to the
    // remaining row of employee 2.
    QVERIFY(set.RemoveRow(row));
    QCOMPARE(set.DataSet().RecordCount(), 1);
    QCOMPARE(set.EmpIdFld->AsInteger(), 2);
    QCOMPARE(Ids(Db(), QStringLiteral("select EmpId from gz_monthemp")), QList<int>{2});
    QCOMPARE(Db().SelectValue(QStringLiteral("select count(*) from %1").arg(FAccount.Acountable)).toInt(), 1);
    // The row is already gone, so a second removal returns false.
    QVERIFY(!set.RemoveRow(row));
}

void TestGzAccountable::importJijianReplacesTheMonthsAmounts() {
    // December 2012, so the boundary records below fall on the first and last day, the day before
    // and the day after.
    Build({{QStringLiteral("计件"), QStringLiteral("[Jijian]+1"), 0, 2}}, 2012, 12);
    SeedEmployee(QStringLiteral("Id=2;Name=李四"));
    SeedSheetRow(FAccount, FMonthId, 1, QStringLiteral("Jijian=999"));
    SeedSheetRow(FAccount, FMonthId, 2, QStringLiteral("Jijian=5"));
    // Employee id, date, quantity and price per record. Employee 1: 10*2.5 + 4*10 = 65 on 12-01
    // and 12-31. Records dated 2013-01-01 and 2012-11-30 are outside the month; employee 3 has no
    // sheet row.
    const char* records[][4] = {{"1", "2012-12-01", "10", "2.5"}, {"1", "2012-12-31", "4", "10"},
                                {"1", "2013-01-01", "100", "1"},  {"1", "2012-11-30", "100", "1"},
                                {"3", "2012-12-10", "7", "7"}};
    int id = 0;
    for (const auto& r : records)
        Db().ExecSQL(QStringLiteral("insert into gz_jijians(Id, EmpId, BizDate, BizQty, Price) values (:Id, :E, :D, :Q, :P)"),
                     {MakeParam(QStringLiteral("Id"), ++id), MakeParam(QStringLiteral("E"), QString::fromLatin1(r[0]).toInt()),
                      MakeParam(QStringLiteral("D"), QDate::fromString(QString::fromLatin1(r[1]), Qt::ISODate)),
                      MakeParam(QStringLiteral("Q"), QString::fromLatin1(r[2]).toInt()),
                      MakeParam(QStringLiteral("P"), QString::fromLatin1(r[3]).toDouble())});
    TgzAccountableSet set(FAccount);
    set.LoadSheet(Month());
    // Importing twice gives the same result, so the import replaces the month's amount instead of
    // adding to it.
    for (int run = 0; run < 2; ++run) {
        set.ImportJijian();
        QVERIFY(set.DataSet().Locate(QStringLiteral("EmpId"), 1));
        // The seeded 999 is replaced by 65, and the formula gives 65+1 = 66.
        QCOMPARE(set.JijianFld->AsFloat(), 65.0);
        QCOMPARE(ValueText(Shown(set, QStringLiteral("计件"))), QStringLiteral("66"));
        QVERIFY(set.DataSet().Locate(QStringLiteral("EmpId"), 2));
        // Employee 2 has no record in the month, so its seeded 5 becomes 0 rather than being kept.
        QCOMPARE(set.JijianFld->AsFloat(), 0.0);
        const TSqlRows stored = Db().Select(QStringLiteral("select EmpId, Jijian from gz_monthemp order by EmpId"));
        // The amounts are written to gz_monthemp right away, unlike the spreadsheet import's
        // values.
        QCOMPARE(VarToDouble(stored.Rows[0][1]), 65.0);
        QCOMPARE(VarToDouble(stored.Rows[1][1]), 0.0);
    }
}

void TestGzAccountable::importExcelAssignsOnlyEditableValues() {
    Build({{QStringLiteral("基本工资"), {}, 0, 2}, {QStringLiteral("应发"), QStringLiteral("基本工资*2"), 0, 2},
           {QStringLiteral("备注"), {}, 1, 0}});
    SeedEmployee(QStringLiteral("Id=2;Name=李四"));
    // Two employees share the second name, so a row with that name can't be matched to one sheet
    // row.
    SeedEmployee(QStringLiteral("Id=3;Name=李四"));
    const int zhang = SeedSheetRow(FAccount, FMonthId, 1, {}, Values(QStringLiteral("基本工资=1")));
    SeedSheetRow(FAccount, FMonthId, 2);
    SeedSheetRow(FAccount, FMonthId, 3);
    // Header row: a name column, two items, a 实发 column, an Id column and a text item.
    const QString header = QStringLiteral("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>姓名</t></is></c>"
                                          "<c r=\"B1\" t=\"inlineStr\"><is><t>基本工资</t></is></c>"
                                          "<c r=\"C1\" t=\"inlineStr\"><is><t>应发</t></is></c>"
                                          "<c r=\"D1\" t=\"inlineStr\"><is><t>实发</t></is></c>"
                                          "<c r=\"E1\" t=\"inlineStr\"><is><t>Id</t></is></c>"
                                          "<c r=\"F1\" t=\"inlineStr\"><is><t>备注</t></is></c></row>");
    // Each data row carries a name, a base value, 77 for the formula item, 4321.5 for 实发, 999 for
    // Id and a text value.
    auto row = [](int r, const QString& name, const QString& base) {
        return QStringLiteral("<row r=\"%1\"><c r=\"A%1\" t=\"inlineStr\"><is><t>%2</t></is></c>"
                              "<c r=\"B%1\" t=\"inlineStr\"><is><t>%3</t></is></c><c r=\"C%1\"><v>77</v></c>"
                              "<c r=\"D%1\"><v>4321.5</v></c><c r=\"E%1\"><v>999</v></c>"
                              "<c r=\"F%1\" t=\"inlineStr\"><is><t>导入</t></is></c></row>")
            .arg(r)
            .arg(name, base);
    };
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("工资.xlsx"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // The file holds rows for employee 1, the ambiguous name, and a name with no sheet row.
    out.write(ZipBytes(SheetPackage(header + row(2, QStringLiteral("张三"), QStringLiteral("3000")) +
                                    row(3, QStringLiteral("李四"), QStringLiteral("10")) +
                                    row(4, QStringLiteral("赵六"), QStringLiteral("20")))));
    out.close();

    TgzAccountableSet set(FAccount);
    set.LoadSheet(Month());
    // Only employee 1's row is matched, so one row is imported.
    QCOMPARE(set.ImportExcel(file), 1);
    QVERIFY(set.DataSet().Locate(QStringLiteral("Id"), zhang));
    QCOMPARE(ValueText(set.StoredField(FIds.value(QStringLiteral("基本工资")))->Value()), QStringLiteral("3000"));
    // The formula column is not assigned; the 77 is ignored and 3000*2 = 6000 is computed.
    QCOMPARE(ValueText(Shown(set, QStringLiteral("应发"))), QStringLiteral("6000"));
    // The 实发 column is assigned to the month payment field.
    QCOMPARE(set.MonthPaymentFld->AsFloat(), 4321.5);
    // The Id column is not assigned; the row keeps its own id instead of 999.
    QCOMPARE(set.IdFld->AsInteger(), zhang);
    QCOMPARE(set.StoredField(FIds.value(QStringLiteral("备注")))->AsString(), QStringLiteral("导入"));
    // The prompt names both unmatched names and the formula item that was not assigned.
    const QString said = Prompts().LastText();
    QVERIFY2(said.contains(QStringLiteral("赵六")) && said.contains(QStringLiteral("李四")) && said.contains(QStringLiteral("应发")),
             qPrintable(said));
    // Imported values stay in the sheet until it is saved.
    QCOMPARE(Stored(zhang, QStringLiteral("基本工资")).toDouble(), 1.0);
}

void TestGzAccountable::importExcelWithoutNameColumnChangesNothing() {
    Build({{QStringLiteral("基本工资"), {}, 0, 2}});
    SeedSheetRow(FAccount, FMonthId, 1, {}, Values(QStringLiteral("基本工资=1")));
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("工资.xlsx"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // The header uses 名字, not 姓名, so the file has no name column to match rows by.
    out.write(ZipBytes(SheetPackage(QStringLiteral(
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>名字</t></is></c><c r=\"B1\" t=\"inlineStr\"><is><t>基本工资</t></is></c></row>"
        "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>张三</t></is></c><c r=\"B2\"><v>5</v></c></row>"))));
    out.close();
    TgzAccountableSet set(FAccount);
    set.LoadSheet(Month());
    // Nothing is imported, the prompt names the 姓名 column it needs, and the base keeps 1.
    QCOMPARE(set.ImportExcel(file), 0);
    QVERIFY(Prompts().LastText().contains(QStringLiteral("姓名")));
    QCOMPARE(ValueText(set.StoredField(FIds.value(QStringLiteral("基本工资")))->Value()), QStringLiteral("1"));
}

void TestGzAccountable::filtersAreBoundValues() {
    Build({{QStringLiteral("基本工资"), {}, 0, 2}});
    // Department ids 2 and 3 are 0101 and 02, while employee 1 is in department 1, which is 01.
    SeedEmployee(QStringLiteral("Id=2;Name=李四;j.DutyDeptId=2"));
    SeedEmployee(QStringLiteral("Id=3;Name=王五;j.DutyDeptId=3"));
    SeedSheetRow(FAccount, FMonthId, 1, QStringLiteral("EmpDuty=经理;EmployType=正式工"));
    SeedSheetRow(FAccount, FMonthId, 2, QStringLiteral("EmpDuty=O'Neil;EmployType=合同工"));
    SeedSheetRow(FAccount, FMonthId, 3, QStringLiteral("EmpDuty=经理;EmployType=合同工"));
    const int otherMonth = SeedWageMonth(2012, 6);
    // A row of employee 1 in June, which no load of May may include.
    SeedSheetRow(FAccount, otherMonth, 1);
    TgzAccountableSet set(FAccount);
    // Collects the EmpId of every loaded row, sorted, so the checks don't depend on row order.
    auto emps = [&] {
        QList<int> ids;
        for (int row = 0; row < set.DataSet().RecordCount(); ++row)
            ids << set.DataSet().ValueAt(row, set.EmpIdFld->Index()).toInt();
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    set.LoadSheet(Month());
    QCOMPARE(emps(), (QList<int>{1, 2, 3}));
    // The department code "01" matches 01 and its sub-department 0101, giving employees 1 and 2
    // but not 3 in 02.
    set.LoadSheet(Month(), QStringLiteral("01"));
    QCOMPARE(emps(), (QList<int>{1, 2}));
    // The post filter matches O'Neil as a whole value, apostrophe included.
    set.LoadSheet(Month(), {}, false, 0, QStringLiteral("O'Neil"));
    QCOMPARE(emps(), (QList<int>{2}));
    set.LoadSheet(Month(), {}, false, 0, {}, QStringLiteral("合同工"));
    QCOMPARE(emps(), (QList<int>{2, 3}));
    // The fourth argument 3 keeps only employee 3's row.
    set.LoadSheet(Month(), {}, false, 3);
    QCOMPARE(emps(), (QList<int>{3}));
    // "0%" matches no row, so the % is not used as a wildcard that would reach 01 or 02.
    set.LoadSheet(Month(), QStringLiteral("0%"));
    QCOMPARE(emps(), (QList<int>{}));
}

// QTEST_MAIN builds the test application and runs each private slot, the _data ones feeding their
// tests.
QTEST_MAIN(TestGzAccountable)
#include "tst_gzaccountable.moc"

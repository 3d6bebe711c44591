/*
 * Qt Test suite that drives the payroll new-sheet dialog, the open dialog and the rights window
 * through their widgets, each test against a fresh database. init builds that database, logs in as
 * sa and seeds departments, one account set, two employees in the set and the operators zhang and
 * li; cleanup drops it all and clears the login. Tests make sheets with Sheet, build a dialog
 * around a callback lambda that records what it is handed, click OK, then check result(), the
 * captured prompts and the database rows. The dialogs are never exec'd, so result() stays Rejected
 * unless the OK path accepts.
 */
#include "data/Database.h"
#include "data/DbValue.h"
#include "operators/CurrentOperator.h"
#include "org/DeptPickEdit.h"
#include "payroll/gzAccountSet.h"
#include "payroll/gzMonthNew.h"
#include "payroll/gzMonthOpen.h"
#include "payroll/gzMonthSet.h"
#include "payroll/gzRights.h"
#include "support/EmployeeFixtures.h"
#include "support/TestDatabase.h"
#include "ui/DBGrid.h"
#include "ui/zqEdit.h"
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// The new-sheet and open dialogs and the rights window, driven through their controls.
// Departments 01 总部 (1), 0101 车间 (2), 02 销售 (3); set 甲 with 张一 (总部) and 李二 (车间).
class TestGzMonthWin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void newSheetTitleFollowsPeriodAndDepartment();
    void newSheetChecks_data();
    void newSheetChecks();
    void newSheetMakesTheSheetThroughTheCallback();
    void openListsTheVisibleSheetsOnTheCurrentOne();
    void openWithNothingToOpenStays();
    void rightsOkAtOnceWritesTheFirstOperatorOnly();
    void rightsDepartmentAddedAndRemovedIsNotSaved();

private:
    static RGzMonth Sheet(int year, int month, const QVariant& deptId = {});
    // Runs a scalar query such as count(*) and converts the value to int.
    static int Count(const QString& sql) { return VarToInt(Db().SelectValue(sql)); }
    // Owns the test database; made anew in init and reset in cleanup so no test sees another's
    // rows.
    std::unique_ptr<TDbFixture> FFixture;
};

void TestGzMonthWin::init() {
    FFixture = std::make_unique<TDbFixture>();
    // Set before any seeding; later tests expect sa as the Billman of new sheets.
    CurrentOperator().LoginId = QStringLiteral("sa");
    SeedDepartments({QStringLiteral("01=总部"), QStringLiteral("0101=车间"), QStringLiteral("02=销售")});
    TgzAccountSet sets;
    sets.Open();
    RgzAccount a;
    a.AcountName = QStringLiteral("甲");
    // The gz_accountemp insert below hardcodes AccountId 1, which relies on this being the first
    // saved set.
    QVERIFY(sets.SaveRecord(a));
    SeedEmployee(QStringLiteral("Id=1;Name=张一;j.DutyDeptId=1"));
    SeedEmployee(QStringLiteral("Id=2;Name=李二;j.DutyDeptId=2"));
    // Links every seeded employee to set 1, so new sheets hold both of them.
    Db().ExecSQL(QStringLiteral("insert into gz_accountemp(EmpId, AccountId) select Id, 1 from employee"));
    // Each operator gets a Name equal to its LoginId; the one parameter fills both placeholders.
    for (const char* login : {"zhang", "li"})
        Db().ExecSQL(QStringLiteral("insert into [operator](LoginId, Name) values (:LoginId, :LoginId)"),
                     {MakeParam(QStringLiteral("LoginId"), QString::fromLatin1(login))});
}

void TestGzMonthWin::cleanup() {
    FFixture.reset();
    CurrentOperator().LoginId.clear();
}

// Makes a sheet for the period and optional department from the set's employees and returns the
// record as NewMonthFromEmployees left it, since tests read its Id. It returns a value and cannot
// use QVERIFY, so a failure aborts the whole run through qFatal.
RGzMonth TestGzMonthWin::Sheet(int year, int month, const QVariant& deptId) {
    RGzMonth r;
    r.YearX = year;
    r.MonthX = month;
    r.DeptId = deptId;
    if (!TgzMonthSet::NewMonthFromEmployees(r))
        qFatal("sheet not made");
    return r;
}

void TestGzMonthWin::newSheetTitleFollowsPeriodAndDepartment() {
    RGzMonth period;
    period.YearX = 2012;
    period.MonthX = 1;
    // Arguments are the starting period, the initial copy flag and an empty callback.
    TgzMonthNewFrm dialog(period, true, {});
    QCOMPARE(dialog.YearEdit()->text(), QStringLiteral("2012"));
    QCOMPARE(dialog.MonthEdit()->text(), QStringLiteral("1"));
    // The title is built as year年month月工资表, with no prefix while no department is picked.
    QCOMPARE(dialog.TitleEdit()->text(), QStringLiteral("2012年1月工资表"));
    QVERIFY(dialog.DeptEdit()->IsEmpty());
    QVERIFY(dialog.CopyCheck()->isChecked());
    // Picking a department puts its name in front of the title.
    dialog.DeptEdit()->SetDepartment(2, QStringLiteral("0101"), QStringLiteral("车间"));
    QCOMPARE(dialog.TitleEdit()->text(), QStringLiteral("车间2012年1月工资表"));
    dialog.MonthEdit()->clear();
    // Typed keys emit the edit's change signals, so the title is rebuilt from the new month 11.
    QTest::keyClicks(dialog.MonthEdit(), QStringLiteral("11"));
    QCOMPARE(dialog.TitleEdit()->text(), QStringLiteral("车间2012年11月工资表"));
    // Without a period the dialog starts on today's.
    TgzMonthNewFrm today(RGzMonth(), false, {});
    QCOMPARE(today.YearEdit()->text(), QString::number(QDate::currentDate().year()));
    QCOMPARE(today.MonthEdit()->text(), QString::number(QDate::currentDate().month()));
    QVERIFY(!today.CopyCheck()->isChecked());
}

// Each row gives year and month text, the copy flag, the single prompt expected (framed by \r\n
// and \t) and the objectName of the widget that should hold focus afterwards.
void TestGzMonthWin::newSheetChecks_data() {
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<bool>("copy");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("no year") << "" << "3" << false << "\r\n年份必须填写\t" << "edtYear";
    QTest::newRow("no month") << "2012" << "" << false << "\r\n月份必须填写\t" << "edtMonth";
    QTest::newRow("month 13") << "2012" << "13" << false << "\r\n月份必须在1到12之间\t" << "edtMonth";
    QTest::newRow("month 0") << "2012" << "0" << false << "\r\n月份必须在1到12之间\t" << "edtMonth";
    QTest::newRow("year 212") << "212" << "3" << false << "\r\n年份必须在1990到2100之间\t" << "edtYear";
    // Only February 2012 exists: March may copy, January may not (it looks for December 2011).
    QTest::newRow("nothing to copy") << "2012" << "1" << true << "\r\n上月工资数据不存在,不能复制.\t" << "chkCopy";
    QTest::newRow("copy from february") << "2012" << "3" << true << "" << "";
}

void TestGzMonthWin::newSheetChecks() {
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(bool, copy);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    // A February 2012 sheet with no department is the only one, so the copy rows depend on it.
    Sheet(2012, 2);
    int calls = 0;
    // The callback counts calls and always agrees, so any input that passes the checks is
    // accepted.
    TgzMonthNewFrm dialog(RGzMonth(), copy, [&](RGzMonth&, bool) { return ++calls > 0; });
    dialog.show();
    // Focus only moves within a shown window, so the focus check needs it exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.YearEdit()->setText(year);
    dialog.MonthEdit()->setText(month);
    dialog.OkButton()->click();
    QCOMPARE(FFixture->Prompts().Texts(), message.isEmpty() ? QStringList() : QStringList{message});
    // The callback is reached only when every check passes, exactly once.
    QCOMPARE(calls, message.isEmpty() ? 1 : 0);
    QCOMPARE(dialog.result(), message.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
    if (!focus.isEmpty())
        QCOMPARE(dialog.focusWidget()->objectName(), focus);
}

void TestGzMonthWin::newSheetMakesTheSheetThroughTheCallback() {
    const RGzMonth february = Sheet(2012, 2);
    // Adds column f9 to the set's data table and registers it as field 9 of set 1, so February
    // holds a value of 1000 for the copy to carry.
    Db().ExecSQL(QStringLiteral("alter table gz_accoutable1 add f9 float"));
    Db().ExecSQL(QStringLiteral("insert into gz_accountfields(Id, AcountId, FieldIndex, FieldLabel) values (9, 1, 1, '基本工资')"));
    Db().ExecSQL(QStringLiteral("update gz_accoutable1 set f9=1000"));
    RGzMonth period;
    period.YearX = 2012;
    period.MonthX = 3;
    RGzMonth handed;
    bool handedCopy = false;
    TgzMonthNewFrm dialog(period, true, [&](RGzMonth& record, bool copy) {
        handed = record;
        handedCopy = copy;
        // Makes the sheet for real, so the result and database checks follow from it.
        return TgzMonthSet::NewMonthWithCopy(record, copy);
    });
    dialog.DeptEdit()->SetDepartment(1, QStringLiteral("01"), QStringLiteral("总部"));
    dialog.OkButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(handedCopy);
    QCOMPARE(handed.DeptId, QVariant(1));
    QCOMPARE(handed.DeptCode, QStringLiteral("01"));
    QCOMPARE(handed.DeptName, QStringLiteral("总部"));
    QCOMPARE(handed.Title, QStringLiteral("总部2012年3月工资表"));
    // The new sheet takes the next Id after February, and its Billman comes from the sa login.
    QCOMPARE(dialog.Record().Id, february.Id + 1);
    QCOMPARE(dialog.Record().Billman, QStringLiteral("sa"));
    // The March sheet, MonthId 2, has two rows with f9 copied as 1000.
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_accoutable1 tb, gz_monthemp me where tb.MonthempId=me.Id "
                                  "and me.MonthId=2 and tb.f9=1000")),
             2);
}

void TestGzMonthWin::openListsTheVisibleSheetsOnTheCurrentOne() {
    // Sheets in departments 1, 2 and 3; zhang is granted 1 and 2 only, so two rows are listed.
    Sheet(2012, 1, 1);
    const RGzMonth second = Sheet(2012, 2, 2);
    Sheet(2012, 3, 3);
    Db().ExecSQL(QStringLiteral("insert into gz_operatordepts(Id, LoginId, DeptId) values (1, 'zhang', 1), (2, 'zhang', 2)"));
    CurrentOperator().LoginId = QStringLiteral("zhang");
    QList<int> handed;
    TgzMonthOpenFrm dialog(second, [&](const RGzMonth& r) {
        handed << r.Id;
        return true;
    });
    QCOMPARE(dialog.Grid()->Tag(), 29);
    QCOMPARE(dialog.Grid()->RowCount(), 2);
    // The grid starts on the sheet passed to the constructor.
    QCOMPARE(dialog.Months()->GetRecord().Id, second.Id);
    dialog.OkButton()->click();
    QCOMPARE(handed, QList<int>{second.Id});
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.Record().Id, second.Id);
    QCOMPARE(dialog.Record().DeptName, QStringLiteral("车间"));
}

// zhang has no rights rows or departments here, so the grid is empty.
void TestGzMonthWin::openWithNothingToOpenStays() {
    Sheet(2012, 1, 3);
    CurrentOperator().LoginId = QStringLiteral("zhang");
    int calls = 0;
    TgzMonthOpenFrm dialog(RGzMonth(), [&](const RGzMonth&) { return ++calls > 0; });
    QCOMPARE(dialog.Grid()->RowCount(), 0);
    // With no row to open, OK neither calls back nor accepts.
    dialog.OkButton()->click();
    QCOMPARE(calls, 0);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // A callback that refuses keeps the dialog open too.
    CurrentOperator().LoginId = QStringLiteral("sa");
    // sa sees the sheet, but the callback returns false, so nothing is accepted.
    TgzMonthOpenFrm refusing(RGzMonth(), [&](const RGzMonth&) { return ++calls < 0; });
    refusing.OkButton()->click();
    QCOMPARE(calls, 1);
    QCOMPARE(refusing.result(), int(QDialog::Rejected));
}

void TestGzMonthWin::rightsOkAtOnceWritesTheFirstOperatorOnly() {
    // Lists every operator but sa and starts on li, the first row.
    TgzRightsFrm window;
    QCOMPARE(window.OperatorList()->count(), 2); // sa is never listed
    QCOMPARE(window.OperatorList()->currentItem()->text(), QStringLiteral("li"));
    QCOMPARE(window.Heading()->text(), QStringLiteral("为操作员 li 指定工资表的查看范围"));
    QVERIFY(window.AllRadio()->isChecked());
    QVERIFY(!window.AddButton()->isEnabled());
    QVERIFY(!window.RemoveButton()->isEnabled());
    // OK without visiting zhang writes only li's row, with all departments allowed.
    window.OkButton()->click();
    QCOMPARE(window.result(), int(QDialog::Accepted));
    const TSqlRows rows = Db().Select(QStringLiteral("select LoginId, AllDepts from gz_operatorights"));
    QCOMPARE(rows.Count(), 1);
    QCOMPARE(VarToText(rows.Value(0, 0)), QStringLiteral("li"));
    QVERIFY(VarToBool(rows.Value(0, 1)));
}

void TestGzMonthWin::rightsDepartmentAddedAndRemovedIsNotSaved() {
    TgzRightsFrm window;
    QString pick = QStringLiteral("0101");
    // Replaces running the picker dialog: the lambda selects a code, picks it and returns its
    // result. pick is captured by reference, so changing it alters the next add.
    window.SetRunner([&](TDeptPickFrm& picker) {
        picker.SelectCode(pick);
        picker.Pick();
        return picker.result();
    });
    // Row 1 is zhang.
    window.OperatorList()->setCurrentRow(1);
    QCOMPARE(window.Heading()->text(), QStringLiteral("为操作员 zhang 指定工资表的查看范围"));
    window.ListedRadio()->click();
    QVERIFY(!window.AllRadio()->isChecked());
    QVERIFY(window.AddButton()->isEnabled());
    window.AddButton()->click();
    QCOMPARE(window.DeptList()->count(), 1);
    QCOMPARE(window.DeptList()->item(0)->text(), QStringLiteral("车间"));
    window.DeptList()->setCurrentRow(0);
    window.RemoveButton()->click();
    QCOMPARE(window.DeptList()->count(), 0);
    // The second add picks 销售, department 3.
    pick = QStringLiteral("02");
    window.AddButton()->click();
    // Back to li and again to zhang: his list is kept in the window.
    window.OperatorList()->setCurrentRow(0);
    // li's list is empty; switching rows shows each operator's own list.
    QCOMPARE(window.DeptList()->count(), 0);
    window.OperatorList()->setCurrentRow(1);
    QCOMPARE(window.DeptList()->count(), 1);
    QVERIFY(window.ListedRadio()->isChecked());
    window.OkButton()->click();
    QCOMPARE(window.result(), int(QDialog::Accepted));
    // 车间 was removed, so only department 3 is saved; both operators were visited, giving two
    // rights rows.
    QCOMPARE(Ids(Db(), QStringLiteral("select DeptId from gz_operatordepts")), QList<int>{3});
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_operatorights")), 2);
    CurrentOperator().LoginId = QStringLiteral("zhang");
    // zhang is now limited to his listed departments.
    QVERIFY(!TgzMonthSet::SeesAllDepts());
}

// Generates main, which makes the application object; the moc include is needed because the
// Q_OBJECT class sits in this .cpp.
QTEST_MAIN(TestGzMonthWin)
#include "tst_gzmonthwin.moc"

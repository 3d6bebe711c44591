/*
 * Drives TgzAccountableFrm, the wage sheet window, against a fixture database. init seeds two
 * departments and three employees, plus one wage account with two typed items (基本工资, 奖金) and the
 * formula item 应发 = 基本工资+奖金; only employees 1 and 2 belong to that account. Tests switch the
 * current operator with LogIn, seed a 2012-4 sheet with SeedSheet, type into grid cells with Type,
 * and compare what the grid shows (Shown) with what the database holds (Stored). Dialogs are
 * answered by runners installed on the window. Message boxes take the answers queued on the
 * fixture's scripted prompter, whose recorded texts the tests check.
 */
#include "app/Facade.h"
#include "app/main2.h"
#include "config/Options.h"
#include "data/CommandGuard.h"
#include "data/DataSet.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "data/Transaction.h"
#include "operators/CurrentOperator.h"
#include "payroll/gzAccountable.h"
#include "payroll/gzAccountableSet.h"
#include "payroll/gzMonthNew.h"
#include "payroll/gzMonthOpen.h"
#include "payroll/gzSheetGrid.h"
#include "personnel/EmpPick.h"
#include "org/DeptPickEdit.h"
#include "report/designer/ReportPreview.h"
#include "report/store/ProjRep.h"
#include "report/store/Reporter.h"
#include "support/EmployeeFixtures.h"
#include "support/OtherWorkstation.h"
#include "support/ReportFixtures.h"
#include "support/TestDatabase.h"
#include "support/TopLevelWindows.h"
#include "support/WageSheetFixtures.h"
#include "ui/BatchUpdate.h"
#include "ui/DBGrid.h"
#include "ui/zqEdit.h"
#include "ui/zqGridModel.h"
#include "ui/zqPopupMenu.h"
#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

namespace {

// Runs the query and gives its single value as an int.
int Count(const QString& sql) { return VarToInt(Db().SelectValue(sql)); }

// Rights 46, 47, 48 and 51, each wrapped in commas; commandsRefusedWithoutTheirRight withholds one
// by removing its ",n,". Its data table shows which command needs which right.
const QString kAllRights = QStringLiteral(",46,,47,,48,,51,");

} // namespace

// The wage sheet window driven as a clerk drives it: new sheet, employees, typed values, save,
// lock and check, and every way out of a page with unsaved values.
class TestGzSheetWin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void workflowFromNewSheetToCheck();
    void checkedSheetOnlyItsCheckerUnchecksOnlyItsCreatorUnlocks();
    void anotherOperatorSeesTheSheetReadOnly();
    void waysOutAskAndCancelKeepsTheEdits_data();
    void waysOutAskAndCancelKeepsTheEdits();
    void answeringYesSavesEveryEditedPageNoDropsThem();
    void loggingInAgainOrClosingTheProgramAsksFirst();
    void saveWritesTheCurrentPageOnly();
    void cancelReadsAgainAndDeleteClosesTheSheet();
    void longSaveAndImportShowProgress();
    void saveRefusedWhenAnotherWorkstationChangedTheRow();
    void batchUpdateTypesIntoTheRow();
    void enterGoesAlongTheInputCellsAndWraps();
    void addByConditionsOrPickerAndImportAWorkbook();
    void moduleCommandOpensTheWindow();
    void commandsRefusedWithoutTheirRight_data();
    void commandsRefusedWithoutTheirRight();
    void withoutActivePageThePageCommandsAreOff();
    void printHandsRowsAndHeader();
    void printPayslipStripsToPdf();

private:
    // Operator "li" who sees every sheet, with the rights given.
    void LogIn(const QString& loginId, const QString& rights = kAllRights);
    // Types the text into the cell of the employee's row in the item's column and presses Enter.
    void Type(TgzAccountableFrm& window, const QString& employee, const QString& label, const QString& text);
    // The value the grid holds for the employee's row in the item's column, or the text "<no row>"
    // when no row has that name.
    QVariant Shown(TgzAccountableFrm& window, const QString& employee, const QString& label);
    // The value saved in the account's table for the employee and item, read straight from the
    // database.
    QVariant Stored(const QString& employee, const QString& label);
    // Seeds a 2012-4 sheet with rows for employees 1 and 2 (3000 and 200) and a stored 应发, and
    // returns its Id.
    int SeedSheet(bool locked = false, const QString& checkman = {}, const QString& totalStored = QStringLiteral("1"));
    TScriptedPrompter& Prompts() { return FFixture->Prompts(); }
    // The window's dialogs: the new-sheet dialog makes 2012-5, the open dialog takes its current row.
    static bool Drive(QDialog& dialog);

    // Rebuilt for each test in init and dropped last in cleanup, after the windows and options are
    // cleared.
    std::unique_ptr<TDbFixture> FFixture;
    // The account made in init; its Acountable names the table that holds the sheet values.
    RgzAccount FAccount;
    // Maps item labels to item Ids; sheet columns are named "f" plus the Id.
    QHash<QString, int> FItems;
};

void TestGzSheetWin::init() {
    FFixture = std::make_unique<TDbFixture>();
    // Options are reset here and again in cleanup, so no test sees another's settings.
    ResetOptions();
    // sa starts with an empty rights string; LogIn gives sa no gz_operatorights row.
    LogIn(QStringLiteral("sa"), {});
    SeedDepartments({QStringLiteral("01=总部"), QStringLiteral("02=车间")});
    // 张三 belongs to department 1; 李四 and 王五 to department 2.
    SeedEmployee(QStringLiteral("Id=1;Name=张三;j.Code=A01;j.DutyDeptId=1"));
    SeedEmployee(QStringLiteral("Id=2;Name=李四;j.Code=A02;j.DutyDeptId=2"));
    SeedEmployee(QStringLiteral("Id=3;Name=王五;j.Code=A03;j.DutyDeptId=2"));
    FAccount = NewWageAccount(QStringLiteral("工资"));
    const QList<int> ids = AddWageItems(FAccount, {{QStringLiteral("基本工资"), {}, 0, 2},
                                                   {QStringLiteral("奖金"), {}, 0, 2},
                                                   {QStringLiteral("应发"), QStringLiteral("基本工资+奖金"), 0, 2, true}});
    // Looked up by Type, Shown and Stored to turn a label into its column.
    FItems = {{QStringLiteral("基本工资"), ids[0]}, {QStringLiteral("奖金"), ids[1]}, {QStringLiteral("应发"), ids[2]}};
    // 王五 is paid through no set: he comes onto a sheet only through 添加.
    Db().ExecSQL(QStringLiteral("insert into gz_accountemp(EmpId, AccountId) values (1, :A)"),
                 {MakeParam(QStringLiteral("A"), FAccount.Id)});
    Db().ExecSQL(QStringLiteral("insert into gz_accountemp(EmpId, AccountId) values (2, :A)"),
                 {MakeParam(QStringLiteral("A"), FAccount.Id)});
}

void TestGzSheetWin::cleanup() {
    DeleteTopLevelWindows();
    ResetOptions();
    FFixture.reset();
}

// Changes the operator in place while windows stay open, which is how tests switch users mid-test.
void TestGzSheetWin::LogIn(const QString& loginId, const QString& rights) {
    CurrentOperator().LoginId = loginId;
    CurrentOperator().Rights = rights;
    // Clears the operator's rights record so it is not kept from the previous login.
    CurrentOperatorRights() = ROperatorRight();
    // Every login but sa gets an all-departments setting unless it already has one, so those
    // operators can see every department.
    if (loginId != u"sa" && Count(QStringLiteral("select count(*) from gz_operatorights where LoginId='%1'").arg(loginId)) == 0)
        Db().ExecSQL(QStringLiteral("insert into gz_operatorights(LoginId, AllDepts) values (:L, :A)"),
                     {MakeParam(QStringLiteral("L"), loginId), MakeParam(QStringLiteral("A"), true)});
}

int TestGzSheetWin::SeedSheet(bool locked, const QString& checkman, const QString& totalStored) {
    // 2012-4, optionally locked and with a checker; the creator is the operator logged in, sa
    // unless a test changes it.
    const int id = SeedWageMonth(2012, 4, locked, checkman);
    // A checked sheet also needs a CheckTime; commandsRefusedWithoutTheirRight relies on an
    // unchecked sheet having none.
    if (!checkman.isEmpty())
        Db().ExecSQL(QStringLiteral("update gz_month set CheckTime=:T where Id=:Id"),
                     {MakeParam(QStringLiteral("T"), QDateTime(QDate(2012, 5, 3), QTime(9, 0))),
                      MakeParam(QStringLiteral("Id"), id)});
    // The stored 应发 defaults to "1", not 3200, so a test can tell a stored total from one the
    // formula computes.
    for (int emp : {1, 2})
        SeedSheetRow(FAccount, id, emp, {},
                     QStringLiteral("f%1=3000;f%2=200;f%3=%4")
                         .arg(FItems[QStringLiteral("基本工资")])
                         .arg(FItems[QStringLiteral("奖金")])
                         .arg(FItems[QStringLiteral("应发")])
                         .arg(totalStored));
    return id;
}

bool TestGzSheetWin::Drive(QDialog& dialog) {
    // The dialog is recognised by its type: the new-sheet dialog, the open dialog, or an import
    // dialog, which is itself a TgzAccountableFrm.
    if (auto* made = qobject_cast<TgzMonthNewFrm*>(&dialog)) {
        made->YearEdit()->setText(QStringLiteral("2012"));
        made->MonthEdit()->setText(QStringLiteral("5"));
        made->OkButton()->click();
    } else if (auto* open = qobject_cast<TgzMonthOpenFrm*>(&dialog)) {
        open->OkButton()->click();
    } else if (auto* import = qobject_cast<TgzAccountableFrm*>(&dialog)) {
        import->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
    }
    // Read after the click, so it reports how the dialog ended.
    return dialog.result() == QDialog::Accepted;
}

void TestGzSheetWin::Type(TgzAccountableFrm& window, const QString& employee, const QString& label,
                          const QString& text) {
    TgzSheetGrid* grid = window.CurrentGrid();
    TgzAccountableSet& sheet = grid->Sheet();
    // Locate makes the employee's row current; the test fails here if no row has that name.
    QVERIFY(sheet.DataSet().Locate(sheet.EmpNameFld->FieldName(), employee));
    // RecNo counts from 1, the model's rows from 0.
    const int row = sheet.DataSet().RecNo() - 1;
    const int column = grid->ColumnOfField(sheet.ShownField(FItems[label]));
    QTableView* view = grid->View();
    const QModelIndex index = view->model()->index(row, column);
    // Moving onto an input cell opens its editor, as for a clerk stepping there.
    view->setCurrentIndex(index);
    // Only opens an editor when stepping onto the cell did not.
    if (!view->indexWidget(index))
        view->edit(index);
    auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(index));
    QVERIFY2(editor, "the cell takes no editor");
    // Selecting everything first makes the typed text replace the old value instead of adding to
    // it.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    // Return commits the edit, which is what makes the formula and footer update.
    QTest::keyClick(editor, Qt::Key_Return);
}

QVariant TestGzSheetWin::Shown(TgzAccountableFrm& window, const QString& employee, const QString& label) {
    TgzAccountableSet& sheet = window.CurrentGrid()->Sheet();
    TDataSet& ds = sheet.DataSet();
    // Scans every row by name through ValueAt rather than calling Locate.
    for (int row = 0; row < ds.RecordCount(); ++row)
        if (ds.ValueAt(row, sheet.EmpNameFld->Index()).toString() == employee)
            return ds.ValueAt(row, sheet.ShownField(FItems[label])->Index());
    return QStringLiteral("<no row>");
}

QVariant TestGzSheetWin::Stored(const QString& employee, const QString& label) {
    // Joins the account's table to gz_monthemp and employee by name, so it assumes the employee
    // has one row in that table.
    return Db().SelectValue(QStringLiteral("select d.f%1 from %2 d, gz_monthemp me, employee e where d.MonthempId=me.Id "
                                           "and me.EmpId=e.Id and e.Name=:N")
                                .arg(FItems[label])
                                .arg(FAccount.Acountable),
                            {MakeParam(QStringLiteral("N"), employee)});
}

void TestGzSheetWin::workflowFromNewSheetToCheck() {
    TgzAccountableFrm window;
    window.SetDialogRunner(&TestGzSheetWin::Drive);
    window.show();
    // One page per active account; there is only 工资 here.
    QCOMPARE(window.PageCount(), 1);
    QCOMPARE(window.Pages()->tabText(0), QStringLiteral("工资"));
    // No sheet exists yet, so the window starts closed with no number.
    QCOMPARE(window.State(), TgzAccountableFrm::Closed);
    QCOMPARE(window.HintLabel()->text(), QStringLiteral("已关闭"));
    QCOMPARE(window.NumberLabel()->text(), QStringLiteral("No."));

    // The grid: only input items take the focus; numbers have footer sums; the menu starts with 去除.
    TgzSheetGrid* grid = window.CurrentGrid();
    TgzAccountableSet& sheet = grid->Sheet();
    // The grid's tag is 20000 plus the account Id; printHandsRowsAndHeader expects the same number
    // as the report group.
    QCOMPARE(grid->Tag(), 20000 + FAccount.Id);
    // Focus goes only to typed items, checked here for 基本工资, the formula 应发 and the name column.
    QVERIFY(grid->GridModel()->ColumnFocusing(grid->ColumnOfField(sheet.ShownField(FItems[QStringLiteral("基本工资")]))));
    QVERIFY(!grid->GridModel()->ColumnFocusing(grid->ColumnOfField(sheet.ShownField(FItems[QStringLiteral("应发")]))));
    QVERIFY(!grid->GridModel()->ColumnFocusing(grid->ColumnOfField(sheet.EmpNameFld)));
    QCOMPARE(grid->PopupMenuZq()->Captions().mid(0, 2), (QStringList{"去除", "-"}));
    QCOMPARE(grid->PopupMenuZq()->Captions().last(), QStringLiteral("-"));

    // Drive fills the new-sheet dialog with 2012 and 5.
    window.Action(QStringLiteral("actNew"))->trigger();
    QCOMPARE(window.Month().YearX, 2012);
    QCOMPARE(window.Month().MonthX, 5);
    QCOMPARE(window.State(), TgzAccountableFrm::Browsing);
    QCOMPARE(window.NumberLabel()->text(), QStringLiteral("No.%1").arg(window.Month().Id));
    // The new sheet gets the two employees linked through gz_accountemp; 王五 is not among them.
    QCOMPARE(sheet.DataSet().RecordCount(), 2);
    QVERIFY(!grid->ReadOnly());

    // 添加 with no condition finds all three; the two on the sheet are refused, 王五 comes on.
    Prompts().Clear();
    // Answers the count question with Ok.
    Prompts().ButtonAnswers.enqueue(TPromptButton::Ok);
    window.Action(QStringLiteral("actAdd"))->trigger();
    QCOMPARE(Prompts().Texts().first(), QStringLiteral("\r\n共查询到 3 条职员记录, 确定要导入吗?\t"));
    // Three messages in all: the count question, then one for each of the two employees already on
    // the sheet.
    QCOMPARE(Prompts().Messages.size(), 3);
    QCOMPARE(sheet.DataSet().RecordCount(), 3);

    // A typed value: the formula follows at once, the footer sum too, and the page is modified.
    Type(window, QStringLiteral("王五"), QStringLiteral("基本工资"), QStringLiteral("2500"));
    Type(window, QStringLiteral("王五"), QStringLiteral("奖金"), QStringLiteral("100"));
    // 2500 + 100 = 2600.
    QCOMPARE(Shown(window, QStringLiteral("王五"), QStringLiteral("应发")).toDouble(), 2600.0);
    // The other two rows are new and hold no values, so the footer sum of 应发 is 王五's 2600 alone.
    QCOMPARE(grid->FooterText(sheet.ShownField(FItems[QStringLiteral("应发")])), QStringLiteral("2600"));
    QCOMPARE(window.State(), TgzAccountableFrm::Modified);
    QVERIFY(window.HintLabel()->text().startsWith(QStringLiteral("已修改")));
    QVERIFY(window.Action(QStringLiteral("actSave"))->isEnabled());
    // Locking is off while the page has unsaved values.
    QVERIFY(!window.Action(QStringLiteral("actLock"))->isEnabled());

    window.TitleEdit()->setText(QStringLiteral("五月工资"));
    // Choosing a department is part of the header that Save writes.
    window.DeptEdit()->SetDepartment(2, QStringLiteral("02"), QStringLiteral("车间"));
    window.Action(QStringLiteral("actSave"))->trigger();
    QCOMPARE(VarToInt(Db().SelectValue(QStringLiteral("select DeptId from gz_month"))), 2);
    QCOMPARE(window.DeptEdit()->text(), QStringLiteral("车间"));
    QCOMPARE(window.State(), TgzAccountableFrm::Browsing);
    QCOMPARE(Stored(QStringLiteral("王五"), QStringLiteral("应发")).toDouble(), 2600.0);
    // Saving also writes the row's 应发 into gz_monthemp.MonthTotal.
    QCOMPARE(VarToDouble(Db().SelectValue(QStringLiteral("select MonthTotal from gz_monthemp where EmpId=3"))), 2600.0);
    QCOMPARE(VarToText(Db().SelectValue(QStringLiteral("select Title from gz_month"))), QStringLiteral("五月工资"));
    // Nothing is left to save.
    QVERIFY(!window.Action(QStringLiteral("actSave"))->isEnabled());

    // Lock: no more typing; 审核 offered.
    Prompts().Clear();
    window.Action(QStringLiteral("actLock"))->trigger();
    // The lock message names the sheet, 2012-5.
    QCOMPARE(Prompts().LastText(), QStringLiteral("\r\n2012年5月工资表已锁定,数据将不允许再修改.\t"));
    QCOMPARE(window.State(), TgzAccountableFrm::Locked);
    QCOMPARE(window.StatusLabel()->text(), QStringLiteral("已锁定"));
    QCOMPARE(window.Action(QStringLiteral("actLock"))->text(), QStringLiteral("解锁"));
    QVERIFY(grid->ReadOnly());
    QVERIFY(window.Action(QStringLiteral("actCheck"))->isEnabled());
    // A locked sheet cannot be deleted.
    QVERIFY(!window.Action(QStringLiteral("actDelete"))->isEnabled());

    window.Action(QStringLiteral("actCheck"))->trigger();
    QCOMPARE(window.State(), TgzAccountableFrm::Checked);
    QCOMPARE(window.StatusLabel()->text(), QStringLiteral("已审核"));
    // The checker is stored as the login that ran 审核.
    QCOMPARE(VarToText(Db().SelectValue(QStringLiteral("select Checkman from gz_month"))), QStringLiteral("sa"));
}

void TestGzSheetWin::checkedSheetOnlyItsCheckerUnchecksOnlyItsCreatorUnlocks() {
    // Made by sa, checked by wang; the stored 应发 (1) is what a locked sheet shows.
    SeedSheet(true, QStringLiteral("wang"));
    LogIn(QStringLiteral("li"));
    TgzAccountableFrm window;
    // The window opens on the seeded sheet, which is locked and has a checker.
    QCOMPARE(window.State(), TgzAccountableFrm::Checked);
    // A locked sheet shows the stored 应发 of 1, not the 3200 the formula would give.
    QCOMPARE(Shown(window, QStringLiteral("张三"), QStringLiteral("应发")).toDouble(), 1.0);
    // Only 反审 among the workflow commands.
    QCOMPARE(window.Action(QStringLiteral("actCheck"))->text(), QStringLiteral("反审"));
    for (const char* name : {"actCheck", "actRefresh", "actPrint"})
        QVERIFY2(window.Action(QString::fromLatin1(name))->isEnabled(), name);
    // Every command that changes data is off, and so is 锁定: a checked sheet must first be
    // unchecked.
    for (const char* name : {"actLock", "actSave", "actCancel", "actDelete", "actRemove", "actAdd", "actImportJijian"})
        QVERIFY2(!window.Action(QString::fromLatin1(name))->isEnabled(), name);
    // The grid takes no typing.
    QVERIFY(window.CurrentGrid()->ReadOnly());

    window.Action(QStringLiteral("actCheck"))->trigger();
    // li is not the checker, so the uncheck is refused and the state stays.
    QCOMPARE(Prompts().LastText(), QStringLiteral("\r\n您不是表格审核人,不能取消审核该表格\t"));
    QCOMPARE(window.State(), TgzAccountableFrm::Checked);

    LogIn(QStringLiteral("wang"));
    // wang is the checker, so the uncheck goes through, leaving the sheet locked.
    window.Action(QStringLiteral("actCheck"))->trigger();
    QCOMPARE(window.State(), TgzAccountableFrm::Locked);
    // The command is on for wang, but the next step shows that only the creator may use it.
    QVERIFY(window.Action(QStringLiteral("actLock"))->isEnabled());

    window.Action(QStringLiteral("actLock"))->trigger();
    QCOMPARE(Prompts().LastText(), QStringLiteral("\r\n您不是制表人sa, 不能解锁\t"));
    QCOMPARE(window.State(), TgzAccountableFrm::Locked);

    // The creator unlocks: the pages are read again and the formulas give the values now.
    LogIn(QStringLiteral("sa"), {});
    // sa created the sheet, so the unlock goes through.
    window.Action(QStringLiteral("actLock"))->trigger();
    QCOMPARE(Prompts().LastText(), QStringLiteral("\r\n警告: 2012年4月工资表已解锁,数据以当前公式计算.\t"));
    QCOMPARE(window.State(), TgzAccountableFrm::Browsing);
    // Unlocked, the formula gives 3000 + 200 = 3200 in place of the stored 1.
    QCOMPARE(Shown(window, QStringLiteral("张三"), QStringLiteral("应发")).toDouble(), 3200.0);
}

void TestGzSheetWin::anotherOperatorSeesTheSheetReadOnly() {
    // Created by sa and not locked.
    SeedSheet();
    LogIn(QStringLiteral("li"));
    TgzAccountableFrm window;
    // li is not the creator, so the whole window is read-only, including the header.
    QCOMPARE(window.State(), TgzAccountableFrm::ReadOnly);
    QCOMPARE(window.HintLabel()->text(), QStringLiteral("只读"));
    QVERIFY(window.CurrentGrid()->ReadOnly());
    QVERIFY(!window.Action(QStringLiteral("actLock"))->isEnabled());
    QVERIFY(!window.Action(QStringLiteral("actDelete"))->isEnabled());
    QVERIFY(window.Action(QStringLiteral("actRefresh"))->isEnabled());
    QVERIFY(window.Action(QStringLiteral("actPrint"))->isEnabled());
    QVERIFY(window.TitleEdit()->isReadOnly());
    // Even called directly, locking is refused to him.
    window.Lock();
    QCOMPARE(Prompts().LastText(), QStringLiteral("\r\n您不是制表人sa, 不能锁定该工资表\t"));
    // The refusal left the sheet unlocked in the database.
    QVERIFY(!VarToBool(Db().SelectValue(QStringLiteral("select Locked from gz_month"))));
}

void TestGzSheetWin::waysOutAskAndCancelKeepsTheEdits_data() {
    QTest::addColumn<QString>("way");
    // Every way of leaving the page: the four navigation commands, closing the window, and
    // locking.
    for (const char* way : {"actOpen", "actNew", "actPrior", "actNext", "close", "lock"})
        QTest::newRow(way) << QString::fromLatin1(way);
}

void TestGzSheetWin::waysOutAskAndCancelKeepsTheEdits() {
    QFETCH(QString, way);
    // Months 3 and 6 around month 4 give actPrior and actNext somewhere to go.
    SeedWageMonth(2012, 3);
    const int id = SeedSheet();
    SeedWageMonth(2012, 6);
    TgzAccountableFrm window;
    window.SetDialogRunner(&TestGzSheetWin::Drive);
    window.show();
    // Only the Id is set; ShowMonth finds the rest.
    window.ShowMonth([&] {
        RGzMonth m;
        m.Id = id;
        return m;
    }());
    Type(window, QStringLiteral("张三"), QStringLiteral("奖金"), QStringLiteral("999"));
    QCOMPARE(window.State(), TgzAccountableFrm::Modified);
    // Taken before the attempt, so a sheet made by actNew would show up in the count.
    const int months = Count(QStringLiteral("select count(*) from gz_month"));

    Prompts().Clear();
    // Cancel is the answer to the save question, so the page must be left as it was.
    Prompts().ButtonAnswers.enqueue(TPromptButton::Cancel);
    if (way == u"close")
        QVERIFY(!window.close());
    else if (way == u"lock")
        window.Lock();
    else
        window.Action(way)->trigger();
    // Exactly one question, naming the sheet, and nothing after it.
    QCOMPARE(Prompts().Texts(), QStringList{QStringLiteral("\r\n2012年4月工资表已修改, 是否保存?\t\t")});
    QCOMPARE(window.Month().Id, id);
    QCOMPARE(window.State(), TgzAccountableFrm::Modified);
    QCOMPARE(Shown(window, QStringLiteral("张三"), QStringLiteral("奖金")).toDouble(), 999.0);
    // The formula still reflects the edit: 3000 + 999 = 3999.
    QCOMPARE(Shown(window, QStringLiteral("张三"), QStringLiteral("应发")).toDouble(), 3999.0);
    // The database keeps the seeded 200.
    QCOMPARE(Stored(QStringLiteral("张三"), QStringLiteral("奖金")).toDouble(), 200.0);
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_month")), months);
    // The lock way did not lock the sheet either.
    QVERIFY(!VarToBool(Db().SelectValue(QStringLiteral("select Locked from gz_month where Id=%1").arg(id))));
}

void TestGzSheetWin::loggingInAgainOrClosingTheProgramAsksFirst() {
    const int id = SeedSheet();
    Tmall facade;
    Tmain2Frm main(facade);
    main.show();
    // The sheet window is a child of the main window, so the main window's login and close reach
    // it.
    auto* window = new TgzAccountableFrm(&main);
    // Becomes null once the window is deleted, which the last step checks.
    const QPointer<TgzAccountableFrm> watch(window);
    window->SetDialogRunner(&TestGzSheetWin::Drive);
    window->show();
    window->ShowMonth([&] {
        RGzMonth m;
        m.Id = id;
        return m;
    }());
    Type(*window, QStringLiteral("张三"), QStringLiteral("奖金"), QStringLiteral("999"));
    int logins = 0;
    bool accept = false;
    // Stands in for the login dialog: counts the calls and returns whatever accept holds.
    main.RunLogin = [&] {
        ++logins;
        return accept;
    };
    const QStringList question{QStringLiteral("\r\n2012年4月工资表已修改, 是否保存?\t\t")};
    const auto keptAsItWas = [&] {
        QVERIFY(watch && watch->isVisible());
        QCOMPARE(window->State(), TgzAccountableFrm::Modified);
        QCOMPARE(Shown(*window, QStringLiteral("张三"), QStringLiteral("奖金")).toDouble(), 999.0);
        QCOMPARE(Stored(QStringLiteral("张三"), QStringLiteral("奖金")).toDouble(), 200.0);
    };

    // Cancel: the login dialog does not even come up.
    Prompts().Clear();
    Prompts().ButtonAnswers.enqueue(TPromptButton::Cancel);
    QVERIFY(!main.Login());
    QCOMPARE(Prompts().Texts(), question);
    // Cancel stops the process before the login dialog runs.
    QCOMPARE(logins, 0);
    keptAsItWas();

    // "No", then the login is cancelled: the values the clerk typed are still there.
    Prompts().Clear();
    Prompts().ButtonAnswers.enqueue(TPromptButton::No);
    // No skips saving but goes on to the login, which accept = false cancels.
    QVERIFY(!main.Login());
    // This time the login dialog did run.
    QCOMPARE(logins, 1);
    keptAsItWas();

    // Closing the program, cancelled: it keeps running with the window and its edits.
    Prompts().Clear();
    Prompts().ButtonAnswers.enqueue(TPromptButton::Cancel);
    QVERIFY(!main.close());
    QCOMPARE(Prompts().Texts(), question);
    QVERIFY(main.isVisible());
    // The cancelled close left the database connected.
    QVERIFY(Db().IsConnected());
    keptAsItWas();

    // "Yes" and a new login: saved once, not asked again, and the window goes.
    Prompts().Clear();
    Prompts().ButtonAnswers.enqueue(TPromptButton::Yes);
    accept = true;
    // Yes saves the page, then the accepted login goes on.
    QVERIFY(main.Login());
    // The question came only once.
    QCOMPARE(Prompts().Texts(), question);
    QCOMPARE(Stored(QStringLiteral("张三"), QStringLiteral("奖金")).toDouble(), 999.0);
    // Runs the pending deferred deletes so the window's deletion becomes visible.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The window was deleted after the new login.
    QVERIFY(!watch);
    main.hide();
}

void TestGzSheetWin::answeringYesSavesEveryEditedPageNoDropsThem() {
    const int id = SeedSheet();
    // Month 6 holds no rows; it is only a place for actNext to go.
    const int next = SeedWageMonth(2012, 6);
    TgzAccountableFrm window;
    window.show();
    window.ShowMonth([&] {
        RGzMonth m;
        m.Id = id;
        return m;
    }());
    Type(window, QStringLiteral("张三"), QStringLiteral("奖金"), QStringLiteral("999"));
    // Yes saves the page before moving on.
    Prompts().ButtonAnswers.enqueue(TPromptButton::Yes);
    window.Action(QStringLiteral("actNext"))->trigger();
    QCOMPARE(window.Month().Id, next);
    QCOMPARE(Stored(QStringLiteral("张三"), QStringLiteral("奖金")).toDouble(), 999.0);

    window.Action(QStringLiteral("actPrior"))->trigger();
    QCOMPARE(window.Month().Id, id);
    Type(window, QStringLiteral("张三"), QStringLiteral("奖金"), QStringLiteral("5"));
    // No moves on without saving: the 5 is dropped and the 999 saved earlier stays.
    Prompts().ButtonAnswers.enqueue(TPromptButton::No);
    window.Action(QStringLiteral("actNext"))->trigger();
    QCOMPARE(window.Month().Id, next);
    QCOMPARE(Stored(QStringLiteral("张三"), QStringLiteral("奖金")).toDouble(), 999.0);

    // Locking asks too, and a saved page is locked with the values typed.
    window.Action(QStringLiteral("actPrior"))->trigger();
    // 李四's 奖金 changes from 200 to 7 before the lock.
    Type(window, QStringLiteral("李四"), QStringLiteral("奖金"), QStringLiteral("7"));
    Prompts().ButtonAnswers.enqueue(TPromptButton::Yes);
    // The save question is answered Yes first, so the sheet is saved and then locked.
    window.Lock();
    QCOMPARE(window.State(), TgzAccountableFrm::Locked);
    QCOMPARE(Stored(QStringLiteral("李四"), QStringLiteral("奖金")).toDouble(), 7.0);
}

void TestGzSheetWin::saveWritesTheCurrentPageOnly() {
    const int id = SeedSheet();
    // A second account whose single typed item 计件额 has a row only for employee 3, 王五.
    const RgzAccount piece = NewWageAccount(QStringLiteral("计件"));
    const int amount = AddWageItems(piece, {{QStringLiteral("计件额"), {}, 0, 2}}).first();
    SeedSheetRow(piece, id, 3, {}, QStringLiteral("f%1=10").arg(amount));
    TgzAccountableFrm window;
    window.show();
    // Both accounts are active, so there is one page for each.
    QCOMPARE(window.PageCount(), 2);
    QCOMPARE(window.Pages()->tabText(1), QStringLiteral("计件"));
    Type(window, QStringLiteral("张三"), QStringLiteral("奖金"), QStringLiteral("1"));

    window.Pages()->setCurrentIndex(1);
    // Each page keeps its own state: the edit on page 0 does not mark page 1 as modified.
    QCOMPARE(window.State(), TgzAccountableFrm::Browsing);
    QVERIFY(!window.Action(QStringLiteral("actSave"))->isEnabled());
    // Registers the new item so Type can find its column.
    FItems.insert(QStringLiteral("计件额"), amount);
    Type(window, QStringLiteral("王五"), QStringLiteral("计件额"), QStringLiteral("20"));
    QCOMPARE(window.State(), TgzAccountableFrm::Modified);
    window.Action(QStringLiteral("actSave"))->trigger();
    QCOMPARE(window.State(), TgzAccountableFrm::Browsing);
    // The piece account's table has a single row, so no filter is needed.
    QCOMPARE(VarToDouble(Db().SelectValue(QStringLiteral("select f%1 from %2").arg(amount).arg(piece.Acountable))), 20.0);

    // The first page still holds its edit, unsaved.
    window.Pages()->setCurrentIndex(0);
    // Saving page 1 did not touch page 0's unsaved edit.
    QCOMPARE(window.State(), TgzAccountableFrm::Modified);
    QVERIFY(window.Action(QStringLiteral("actSave"))->isEnabled());
    QCOMPARE(Shown(window, QStringLiteral("张三"), QStringLiteral("奖金")).toDouble(), 1.0);
    QCOMPARE(Stored(QStringLiteral("张三"), QStringLiteral("奖金")).toDouble(), 200.0);
}

void TestGzSheetWin::cancelReadsAgainAndDeleteClosesTheSheet() {
    const int first = SeedWageMonth(2012, 3);
    const int id = SeedSheet();
    const int last = SeedWageMonth(2012, 6);
    TgzAccountableFrm window;
    window.show();
    // The window opens on month 6 here, so one actPrior reaches the seeded month 4.
    window.Action(QStringLiteral("actPrior"))->trigger();
    QCOMPARE(window.Month().Id, id);

    Type(window, QStringLiteral("张三"), QStringLiteral("奖金"), QStringLiteral("1"));
    window.TitleEdit()->setText(QStringLiteral("改过的"));
    // Ok confirms the cancel.
    Prompts().ButtonAnswers.enqueue(TPromptButton::Ok);
    window.Action(QStringLiteral("actCancel"))->trigger();
    QCOMPARE(Prompts().LastText(), QStringLiteral("\r\n确定要取消所做的修改吗?\t\t"));
    QCOMPARE(window.State(), TgzAccountableFrm::Browsing);
    // Cancel reads the page again from the database, bringing back 200.
    QCOMPARE(Shown(window, QStringLiteral("张三"), QStringLiteral("奖金")).toDouble(), 200.0);
    // The header is read again too, so the title returns to the stored one.
    QCOMPARE(window.TitleEdit()->text(), QStringLiteral("工资表"));

    // A sheet locked meanwhile (another workstation) is not deleted.
    Db().ExecSQL(QStringLiteral("update gz_month set Locked=:L where Id=%1").arg(id), {MakeParam(QStringLiteral("L"), true)});
    window.Action(QStringLiteral("actDelete"))->trigger();
    QCOMPARE(Prompts().LastText(), QStringLiteral("\r\n对不起, 2012年4月工资数据已锁定.\t\t"));
    // The sheet is still there.
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_month where Id=%1").arg(id)), 1);
    // Unlocks so the next delete can go through.
    Db().ExecSQL(QStringLiteral("update gz_month set Locked=:L where Id=%1").arg(id), {MakeParam(QStringLiteral("L"), false)});

    Prompts().ButtonAnswers.enqueue(TPromptButton::Ok);
    window.Action(QStringLiteral("actDelete"))->trigger();
    // The confirmation names the sheet before it is deleted.
    QCOMPARE(Prompts().LastText(), QStringLiteral("\r\n确定要删除2012年4月工资数据吗?\t\t"));
    QCOMPARE(window.State(), TgzAccountableFrm::Closed);
    QCOMPARE(window.NumberLabel()->text(), QStringLiteral("No."));
    // Deleting the sheet also removed its employee rows.
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_monthemp")), 0);
    // The page's data is closed along with the sheet.
    QCOMPARE(window.CurrentSheet()->DataSet().Active(), false);
    // The steps go on from the deleted sheet's number.
    window.Action(QStringLiteral("actNext"))->trigger();
    // From the deleted month 4, actNext finds 6 and actPrior finds 3.
    QCOMPARE(window.Month().Id, last);
    window.Action(QStringLiteral("actPrior"))->trigger();
    QCOMPARE(window.Month().Id, first);
}

void TestGzSheetWin::longSaveAndImportShowProgress() {
    const int id = SeedWageMonth(2012, 4);
    // 300 rows in one transaction, enough for the save to report progress in several steps.
    TTransaction seeding;
    for (int emp = 1; emp <= 300; ++emp)
        SeedSheetRow(FAccount, id, emp, {}, QStringLiteral("f%1=1").arg(FItems[QStringLiteral("基本工资")]));
    seeding.Commit();
    TgzAccountableFrm window;
    window.show();
    QProgressBar* bar = window.ProgressBar();
    QList<QPair<int, bool>> seen;
    // Records each reported position together with whether the bar was visible at that moment.
    connect(window.CurrentSheet(), &TZqClientDataSet::Progress, this,
            [&](int, int position) { seen << qMakePair(position, bar->isVisible()); });
    Type(window, QStringLiteral("张三"), QStringLiteral("奖金"), QStringLiteral("1"));
    window.Action(QStringLiteral("actSave"))->trigger();
    QVERIFY2(seen.size() >= 2, "the save reported no steps");
    // The bar's maximum is the number of rows saved.
    QCOMPARE(bar->maximum(), 300);
    QVERIFY(seen.first().second);
    // The last report is at 300, by which time the bar is hidden again.
    QCOMPARE(seen.last(), qMakePair(300, false));
    QVERIFY(!bar->isVisible());

    seen.clear();
    // A piece-work record for employee 1 in April 2012, quantity 2 at price 3.
    Db().ExecSQL(QStringLiteral("insert into gz_jijians(Id, EmpId, BizDate, BizQty, Price) values (1, 1, :D, 2, 3)"),
                 {MakeParam(QStringLiteral("D"), QDate(2012, 4, 9))});
    window.Action(QStringLiteral("actImportJijian"))->trigger();
    QVERIFY(seen.size() >= 2);
    QVERIFY(seen.first().second);
    QVERIFY(!bar->isVisible());
    // The imported values are left in the page unsaved.
    QCOMPARE(window.State(), TgzAccountableFrm::Modified);
}

void TestGzSheetWin::saveRefusedWhenAnotherWorkstationChangedTheRow() {
    SeedSheet();
    TgzAccountableFrm window;
    window.show();
    // Another connection sets 李四's 奖金 to 5 after the window has loaded the row.
    TOtherWorkstation(FFixture->Database().ConnectionString()).Run([&](TDatabase& db) {
        db.ExecSQL(QStringLiteral("update %1 set f%2=5 where MonthempId in (select Id from gz_monthemp where EmpId=2)")
                       .arg(FAccount.Acountable)
                       .arg(FItems[QStringLiteral("奖金")]));
    });
    Type(window, QStringLiteral("李四"), QStringLiteral("奖金"), QStringLiteral("300"));
    window.Action(QStringLiteral("actSave"))->trigger();
    // The refusal names the employee whose row was changed elsewhere.
    QVERIFY2(Prompts().LastText().contains(QStringLiteral("李四")), qPrintable(Prompts().LastText()));
    // The page keeps its unsaved edit, and the database keeps the other workstation's value.
    QCOMPARE(window.State(), TgzAccountableFrm::Modified);
    QCOMPARE(Stored(QStringLiteral("李四"), QStringLiteral("奖金")).toDouble(), 5.0);
    QCOMPARE(Shown(window, QStringLiteral("李四"), QStringLiteral("奖金")).toDouble(), 300.0);
}

void TestGzSheetWin::batchUpdateTypesIntoTheRow() {
    SeedSheet();
    TgzAccountableFrm window;
    window.show();
    TgzSheetGrid* grid = window.CurrentGrid();
    QStringList offered;
    // Stands in for the batch dialog: walks every entry to record the field names offered, then
    // picks 奖金's field and sets 50.
    grid->RunDialog = [&](QDialog& dialog) {
        auto& batch = static_cast<TBatchUpdateFrm&>(dialog);
        for (int i = 0; i < batch.EntryCount(); ++i) {
            batch.SetItemIndex(i);
            offered << batch.FieldName();
        }
        // The field is named "f" plus the item Id.
        batch.SetItemIndex(int(offered.indexOf(QStringLiteral("f%1").arg(FItems[QStringLiteral("奖金")]))));
        batch.SetValue(QStringLiteral("50"));
        return true;
    };
    grid->BatchUpdateClick();
    // Only the typed items are offered; the formula follows, the page is modified.
    QVERIFY(!offered.contains(QStringLiteral("f%1c").arg(FItems[QStringLiteral("应发")])));
    QVERIFY(!offered.contains(QStringLiteral("EmpName")));
    // 张三's 应发 follows the batch value: 3000 + 50 = 3050.
    QCOMPARE(Shown(window, QStringLiteral("张三"), QStringLiteral("应发")).toDouble(), 3050.0);
    QCOMPARE(window.State(), TgzAccountableFrm::Modified);
    // A batch update only changes the page; nothing is saved.
    QCOMPARE(Stored(QStringLiteral("张三"), QStringLiteral("奖金")).toDouble(), 200.0);

    // A locked sheet takes no batch update.
    window.Action(QStringLiteral("actSave"))->trigger();
    window.Action(QStringLiteral("actLock"))->trigger();
    QCOMPARE(window.State(), TgzAccountableFrm::Locked);
    grid->BatchUpdateClick();
    QVERIFY(Prompts().Texts().contains(QStringLiteral("\r\n工资表现在不允许修改.\t")));
    // The refused update left the saved 50 in place.
    QCOMPARE(Shown(window, QStringLiteral("张三"), QStringLiteral("奖金")).toDouble(), 50.0);
    QCOMPARE(window.State(), TgzAccountableFrm::Locked);
}

void TestGzSheetWin::enterGoesAlongTheInputCellsAndWraps() {
    SeedSheet();
    TgzAccountableFrm window;
    window.show();
    TgzSheetGrid* grid = window.CurrentGrid();
    TgzAccountableSet& sheet = grid->Sheet();
    QTableView* view = grid->View();
    const int base = grid->ColumnOfField(sheet.ShownField(FItems[QStringLiteral("基本工资")]));
    const int bonus = grid->ColumnOfField(sheet.ShownField(FItems[QStringLiteral("奖金")]));
    // 实发 is the paid-amount field.
    const int paid = grid->ColumnOfField(sheet.MonthPaymentFld);
    // 应发 (a formula) lies between 奖金 and 实发 and is passed over.
    const QList<QPair<int, int>> steps{{0, bonus}, {0, paid}, {1, base}};
    // The window opens on the first input cell.
    QCOMPARE(view->currentIndex(), view->model()->index(0, base));
    // Opens the editor on the starting cell, as a clerk stepping there would.
    view->edit(view->currentIndex());
    for (const auto& [row, column] : steps) {
        auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(view->currentIndex()));
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(view->currentIndex().row(), row);
        QCOMPARE(view->currentIndex().column(), column);
    }
    // Tab goes the same way.
    auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(view->currentIndex()));
    QVERIFY(editor);
    // From row 1's 基本工资, Tab goes to 奖金, as Return did.
    QTest::keyClick(editor, Qt::Key_Tab);
    QCOMPARE(view->currentIndex().column(), bonus);
}

void TestGzSheetWin::addByConditionsOrPickerAndImportAWorkbook() {
    SeedSheet();
    TgzAccountableFrm window;
    window.show();
    // 车间 holds 李四 (on the sheet already) and 王五.
    QString title;
    bool combosEmpty = false;
    // Stands in for the import dialog: records its title and whether the post and employment-type
    // combos start empty, then asks for department 车间.
    window.SetDialogRunner([&](QDialog& dialog) {
        auto& import = static_cast<TgzAccountableFrm&>(dialog);
        title = import.windowTitle();
        combosEmpty = import.PostCombo()->currentText().isEmpty() && import.EmployTypeCombo()->currentText().isEmpty();
        import.DeptEdit()->SetDepartment(2, QStringLiteral("02"), QStringLiteral("车间"));
        import.findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
        return import.result() == QDialog::Accepted;
    });
    window.Action(QStringLiteral("actAdd"))->trigger();
    QCOMPARE(title, QStringLiteral("导入..."));
    QVERIFY(combosEmpty);
    // Two employees are found in 车间.
    QCOMPARE(Prompts().Texts().first(), QStringLiteral("\r\n共查询到 2 条职员记录, 确定要导入吗?\t"));
    // The second message names 李四, who is already on the sheet.
    QVERIFY(Prompts().Texts().at(1).contains(QStringLiteral("李四")));
    // Only 王五 was added, making three rows.
    QCOMPARE(window.CurrentSheet()->DataSet().RecordCount(), 3);

    // Nobody found: said so, the dialog stays.
    Prompts().Clear();
    window.SetDialogRunner([](QDialog& dialog) {
        auto& import = static_cast<TgzAccountableFrm&>(dialog);
        import.PostCombo()->setCurrentText(QStringLiteral("没有的岗位"));
        import.findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
        return import.result() == QDialog::Accepted;
    });
    window.Action(QStringLiteral("actAdd"))->trigger();
    // Exactly one message, and nothing was added.
    QCOMPARE(Prompts().Texts(), QStringList{QStringLiteral("\r\n找不到符合条件的任何记录, 请重新查询\t")});

    // 选择: the picked employee goes onto the sheet.
    Db().ExecSQL(QStringLiteral("delete from %1 where MonthempId in (select Id from gz_monthemp where EmpId=3)")
                     .arg(FAccount.Acountable));
    Db().ExecSQL(QStringLiteral("delete from gz_monthemp where EmpId=3"));
    // Reads the page again so it has only two rows.
    window.Action(QStringLiteral("actRefresh"))->trigger();
    QCOMPARE(window.CurrentSheet()->DataSet().RecordCount(), 2);
    // The picker selects employee 3, 王五, and accepts.
    window.SetPickerRunner([](TEmpPickFrm& picker) {
        picker.Locate(3);
        picker.OkButton()->click();
        return picker.result() == QDialog::Accepted;
    });
    window.SetDialogRunner([](QDialog& dialog) {
        // Pressing 选择 opens the picker, whose pick goes onto the sheet even though this runner
        // returns false.
        dialog.findChild<QPushButton*>(QStringLiteral("btnPick"))->click();
        return false;
    });
    window.Action(QStringLiteral("actAdd"))->trigger();
    QCOMPARE(window.CurrentSheet()->DataSet().RecordCount(), 3);
    QVERIFY(window.CurrentSheet()->DataSet().Locate(QStringLiteral("EmpName"), QStringLiteral("王五")));

    // A workbook's values land in the page, unsaved.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("工资.csv"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // A header row with 姓名 and 基本工资, then 张三 with 4000.
    out.write(QStringLiteral("姓名,基本工资\r\n张三,4000\r\n").toUtf8());
    out.close();
    Prompts().FileAnswers.enqueue(file);
    window.Action(QStringLiteral("actImportExcel"))->trigger();
    // 4000 + 200 = 4200 in the page.
    QCOMPARE(Shown(window, QStringLiteral("张三"), QStringLiteral("应发")).toDouble(), 4200.0);
    // The import is not saved; the database still holds 3000.
    QCOMPARE(Stored(QStringLiteral("张三"), QStringLiteral("基本工资")).toDouble(), 3000.0);
    QCOMPARE(window.State(), TgzAccountableFrm::Modified);
}

void TestGzSheetWin::moduleCommandOpensTheWindow() {
    SeedSheet();
    // li holds only right 51, enough to open the window, and sees sa's sheet read-only.
    LogIn(QStringLiteral("li"), QStringLiteral(",51,"));
    ShowWageSheets(nullptr);
    TgzAccountableFrm* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<TgzAccountableFrm*>(w))
            window = found;
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->State(), TgzAccountableFrm::ReadOnly);

    // Without any account set the user is told and no window stays.
    delete window;
    // Deletes the item fields, the account memberships and then the accounts, leaving no wage
    // account.
    Db().ExecSQL(QStringLiteral("delete from gz_accountfields"));
    Db().ExecSQL(QStringLiteral("delete from gz_accountemp"));
    Db().ExecSQL(QStringLiteral("delete from gz_account"));
    ShowWageSheets(nullptr);
    QCOMPARE(Prompts().LastText(), QStringLiteral("\r\n请先至少设置一个工资账套再打开."));
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<TgzAccountableFrm*>(w));
}

void TestGzSheetWin::commandsRefusedWithoutTheirRight_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("right");
    // Each command with the right it needs; for example 删除 needs 47 and 审核 needs 48.
    QTest::newRow("新建") << "new" << 46;
    QTest::newRow("保存") << "save" << 46;
    QTest::newRow("删除") << "delete" << 47;
    QTest::newRow("锁定") << "lock" << 46;
    QTest::newRow("审核") << "check" << 48;
    QTest::newRow("去除") << "remove" << 46;
    QTest::newRow("添加") << "add" << 46;
    QTest::newRow("导入计件工资") << "jijian" << 46;
    QTest::newRow("从Excel导入工资") << "excel" << 46;
    QTest::newRow("工资表") << "window" << 51;
}

void TestGzSheetWin::commandsRefusedWithoutTheirRight() {
    QFETCH(QString, command);
    QFETCH(int, right);
    const int id = SeedSheet();
    // Only 审核 runs on a locked sheet, so that sheet is locked first.
    if (command == u"check")
        Db().ExecSQL(QStringLiteral("update gz_month set Locked=:L"), {MakeParam(QStringLiteral("L"), true)});
    // Billman li holds every right but the one.
    Db().ExecSQL(QStringLiteral("update gz_month set Billman='li'"));
    QString rights = kAllRights;
    // For example, withholding 47 leaves ",46,,48,,51,".
    rights.remove(QStringLiteral(",%1,").arg(right));
    LogIn(QStringLiteral("li"), rights);
    // The refusal text carries the number of the missing right.
    const QString refusal = QStringLiteral("\r\n对不起,您没有该功能的操作权限,请与管理员联系(%1).\t").arg(right);

    if (command == u"window") {
        // The count of top-level windows before and after shows that no window was opened.
        const int before = QApplication::topLevelWidgets().size();
        ShowWageSheets(nullptr);
        QCOMPARE(Prompts().LastText(), refusal);
        QCOMPARE(QApplication::topLevelWidgets().size(), before);
        return;
    }
    TgzAccountableFrm window;
    // Any dialog opening is a failure: the refusal must come before it.
    window.SetDialogRunner([](QDialog&) {
        qFatal("a dialog opened without the right");
        return false;
    });
    QCOMPARE(window.Month().Id, id);
    Prompts().Clear();
    // Calls the command through RunCommand, as the window's own actions do.
    const auto run = [&window](void (TgzAccountableFrm::*method)()) { RunCommand([&] { (window.*method)(); }); };
    const QHash<QString, void (TgzAccountableFrm::*)()> methods{
        {"new", &TgzAccountableFrm::NewSheet},        {"save", &TgzAccountableFrm::Save},
        {"delete", &TgzAccountableFrm::DeleteSheet},  {"lock", &TgzAccountableFrm::Lock},
        {"check", &TgzAccountableFrm::ToggleCheck},   {"remove", &TgzAccountableFrm::RemoveEmployee},
        {"add", &TgzAccountableFrm::AddEmployees},    {"jijian", &TgzAccountableFrm::ImportJijian},
        {"excel", &TgzAccountableFrm::ImportExcel}};
    run(methods.value(command));
    // The refusal is the only message.
    QCOMPARE(Prompts().Texts(), QStringList{refusal});
    // Nothing changed: one sheet, two rows, no CheckTime.
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_month")), 1);
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_monthemp")), 2);
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_month where CheckTime is null")), 1);
    // The sheet is locked only in the 审核 case, where the test itself locked it.
    QCOMPARE(VarToBool(Db().SelectValue(QStringLiteral("select Locked from gz_month"))), command == u"check");
}

void TestGzSheetWin::withoutActivePageThePageCommandsAreOff() {
    SeedSheet();
    // Every account is inactive, so the window has no pages.
    Db().ExecSQL(QStringLiteral("update gz_account set Active=:A"), {MakeParam(QStringLiteral("A"), false)});
    TgzAccountableFrm window;
    QCOMPARE(window.PageCount(), 0);
    // The state is Browsing even with no page.
    QCOMPARE(window.State(), TgzAccountableFrm::Browsing);
    // Commands that act on a page's rows or print are off.
    for (const char* name : {"actRefresh", "actPrint", "actRemove", "actAdd", "actImportJijian", "actImportExcel"})
        QVERIFY2(!window.Action(QString::fromLatin1(name))->isEnabled(), name);
    // Commands that act on the sheet itself stay on.
    for (const char* name : {"actOpen", "actNew", "actPrior", "actNext", "actLock", "actDelete", "actExit"})
        QVERIFY2(window.Action(QString::fromLatin1(name))->isEnabled(), name);
    // Called anyway, they do nothing and say nothing.
    window.RemoveEmployee();
    window.Print();
    // The scripted prompter recorded no message.
    QVERIFY(Prompts().Messages.isEmpty());
    // The header can still be saved; choosing a department enables saving as typing a title does.
    QVERIFY(!window.Action(QStringLiteral("actSave"))->isEnabled());
    window.DeptEdit()->SetDepartment(1, QStringLiteral("01"), QStringLiteral("总部"));
    QVERIFY(window.Action(QStringLiteral("actSave"))->isEnabled());
    QVERIFY(window.Action(QStringLiteral("actCancel"))->isEnabled());
    QCOMPARE(window.State(), TgzAccountableFrm::Browsing);
    window.TitleEdit()->setText(QStringLiteral("四月"));
    // setText does not emit textEdited, so the signal is sent by hand to act like typing.
    Q_EMIT window.TitleEdit()->textEdited(QStringLiteral("四月"));
    window.Action(QStringLiteral("actSave"))->trigger();
    QCOMPARE(VarToText(Db().SelectValue(QStringLiteral("select Title from gz_month"))), QStringLiteral("四月"));
}

void TestGzSheetWin::printHandsRowsAndHeader() {
    const int id = SeedSheet();
    TgzAccountableFrm window;
    int group = 0;
    // Keeps the global reporter runner so it can be put back after the print.
    const auto runner = RunReporterWindow;
    // Records the reporter's group instead of showing the reporter window.
    RunReporterWindow = [&](TReporterFrm& reporter) { group = reporter.Group(); };
    window.Action(QStringLiteral("actPrint"))->trigger();
    RunReporterWindow = runner;
    // The report group equals the grid's tag, 20000 plus the account Id.
    QCOMPARE(group, 20000 + FAccount.Id);
    // Printing leaves the window on the same sheet.
    QCOMPARE(window.Month().Id, id);
}

// The clerk's way to payslips: 打印, 新建工资条, 预览, PDF. The strips are the sheet's own columns.
void TestGzSheetWin::printPayslipStripsToPdf() {
    SeedSheet();
    // Makes the preview's export check use the current operator's rights, and keeps the previous
    // check so it can be restored after the export.
    const auto exportCheck = TReportPreview::SetRightCheck([](int right) { return CurrentOperator().HasRight(right); });
    TgzAccountableFrm window;
    const auto runner = RunReporterWindow;
    RunReporterWindow = [&](TReporterFrm& reporter) {
        // Queued before the trigger, so the input prompt for the new strips report takes the name
        // 工资条.
        Prompts().InputAnswers.enqueue(QStringLiteral("工资条"));
        reporter.NewStripsAction()->trigger();
        reporter.PreviewButton()->click();
    };
    window.Action(QStringLiteral("actPrint"))->trigger();
    RunReporterWindow = runner;
    // Any recorded message is joined into the failure text.
    QVERIFY2(Prompts().Messages.isEmpty(), qPrintable(Prompts().Texts().join(u'|')));

    // The new report is stored in the account's group.
    const TSqlRows rows = Db().Select(QStringLiteral("select Id,Title from report where GrpId=:G"),
                                      {MakeParam(QStringLiteral("G"), 20000 + FAccount.Id)});
    QCOMPARE(rows.Count(), 1);
    QCOMPARE(VarToText(rows.Value(0, 1)), QStringLiteral("工资条"));
    TProjRep stored;
    stored.LoadLayout(VarToInt(rows.Value(0, 0)));
    QVERIFY(stored.IsDesigned());
    // The detail band "d0" must exist and carry a cut line between strips.
    const TReportBand* detail = stored.Document().FindBand(TReportBand::TType::Detail, QStringLiteral("d0"));
    QVERIFY(detail && detail->CutLine);
    QStringList captions;
    // Collects the text of every item in the detail band.
    for (const TReportItem& item : detail->Items)
        captions << item.Text;
    for (const QString& caption : {QStringLiteral("姓名"), QStringLiteral("基本工资"), QStringLiteral("奖金"), QStringLiteral("应发")})
        QVERIFY2(captions.contains(caption), qPrintable(captions.join(u',')));
    // The sheet has more columns than a page is wide: the paper lies on its side.
    QVERIFY(stored.Document().Page.Landscape);

    // Previewing left exactly one preview window as a child of the sheet window.
    const QList<TReportPreview*> previews = window.findChildren<TReportPreview*>();
    QCOMPARE(previews.size(), 1);
    TReportPreview& preview = *previews.first();
    QCOMPARE(preview.windowTitle(), QStringLiteral("预览 - 工资条"));
    QCOMPARE(preview.PageCount(), 1); // two strips
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("工资条.pdf"));
    // The file dialog's answer is the path in the temporary folder.
    Prompts().FileAnswers.enqueue(pdf);
    QVERIFY(preview.ExportPdf());
    // Restores the previous export check once the export has run.
    TReportPreview::SetRightCheck(exportCheck);
    QVERIFY(QFileInfo(pdf).size() > 0);
    // The PDF has the single page that the preview showed.
    QCOMPARE(PdfPageCount(pdf), 1);
}

QTEST_MAIN(TestGzSheetWin)
#include "tst_gzsheetwin.moc"

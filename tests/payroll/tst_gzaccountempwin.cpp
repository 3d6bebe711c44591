/*
 * Drives three payroll windows as a clerk would, and checks what they show against what ends up in
 * the database. The windows are the membership window that assigns employees to a wage set, the
 * payroll employee list, and the employee editor opened from that list. init builds a fresh
 * database fixture for every test and seeds three departments, two active sets and four employees;
 * only employee 4 starts in a set. cleanup closes any top-level windows left over, resets options
 * and drops the fixture, so no state carries from one test to the next. The helpers in the
 * anonymous namespace read gz_accountemp directly and list the ids a window currently holds.
 * Prompt answers are queued on the fixture before the action that raises them.
 */
#include "config/Options.h"
#include "data/DataSet.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "operators/CurrentOperator.h"
#include "org/DeptPickEdit.h"
#include "payroll/gzAccountemp.h"
#include "payroll/gzAccountempFilter.h"
#include "payroll/gzAccountempSet.h"
#include "payroll/gzEmpEdit.h"
#include "payroll/gzEmpList.h"
#include "report/store/Reporter.h"
#include "support/EmployeeFixtures.h"
#include "support/TestDatabase.h"
#include "support/TopLevelWindows.h"
#include "ui/BatchUpdate.h"
#include "ui/DBGrid.h"
#include "ui/EditGrid.h"
#include "ui/zqComboBox.h"
#include "ui/zqEdit.h"
#include "ui/zqGridModel.h"
#include <QAbstractItemDelegate>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QPointer>
#include <QProgressBar>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

// Returns the stored AccountId for one employee. Employee 2 has no gz_accountemp row at first and
// the tests expect isNull() for him, so a null result here means the employee has no set.
QVariant StoredAccount(int empId) {
    return Db().SelectValue(QStringLiteral("select AccountId from gz_accountemp where EmpId=:EmpId"),
                            {MakeParam(QStringLiteral("EmpId"), empId)});
}

// Runs a single-value query, in practice a count(*), and converts the result to int so it can go
// straight into QCOMPARE.
int Count(const QString& sql) { return VarToInt(Db().SelectValue(sql)); }

// Reads the EmpId column of every record from row 0 to RecordCount()-1, by column index. Comparing
// the result with a literal list therefore checks the order of the rows as well as which employees
// are listed.
QList<int> ListedIds(TgzAccountempSet& list) {
    QList<int> ids;
    TDataSet& ds = list.DataSet();
    for (int row = 0; row < ds.RecordCount(); ++row)
        ids << VarToInt(ds.ValueAt(row, list.EmpIdFld->Index()));
    return ids;
}

// Inserts an active set whose per-set table name is built from its id. For example, id 2 gives
// gz_accoutable2. init calls it for ids 1 and 2, and the tests later refer to 管理人员 as set 1 and
// 计件工人 as set 2.
void AddAccount(int id, const QString& name) {
    Db().ExecSQL(QStringLiteral("insert into gz_account(Id, AcountName, Acountable, Active) values (:Id, :Name, "
                                ":Table, :Active)"),
                 {MakeParam(QStringLiteral("Id"), id), MakeParam(QStringLiteral("Name"), name),
                  MakeParam(QStringLiteral("Table"), QStringLiteral("gz_accoutable%1").arg(id)),
                  MakeParam(QStringLiteral("Active"), true)});
}

// Picks the set in the 适用账套 cell of the row, in the cell's own editor; the cell stays open.
void ChooseInCell(TgzAccountempFrm& window, int row, const QString& name) {
    // Row numbers are positions in the grid, not employee ids. In the window as it opens, row 1 is
    // employee 2, because the list starts as 1, 2, 3.
    QTableView* view = window.Grid()->View();
    const int column = window.Grid()->ColumnOfField(window.Employees().AccountNameFld);
    const QModelIndex index = view->model()->index(row, column);
    view->setCurrentIndex(index);
    // Calling edit() on the current index creates the cell's editor widget. Without it,
    // indexWidget would return null and the QVERIFY below would fail.
    view->edit(index);
    auto* combo = qobject_cast<QComboBox*>(view->indexWidget(index));
    // A failing QVERIFY inside this void helper returns only from the helper. The failure is still
    // recorded, but the calling test carries on from there.
    QVERIFY(combo);
    // findText with an empty name finds the blank entry, which is how a test puts an employee back
    // to no set. A name that is not in the list fails the check instead.
    const int item = combo->findText(name);
    QVERIFY(item >= 0);
    combo->setCurrentIndex(item);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to stand for a
    // user's pick. The callers then see AccountNameFld carrying the chosen name.
    Q_EMIT combo->activated(item);
}

} // namespace

// The membership window, the payroll employee list and the payroll employee editor, driven as a
// clerk drives them.
class TestGzAccountempWin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init before each of the slots below and cleanup after it, so each slot starts
    // from the seeded data.
    void init();
    void cleanup();
    void membershipWindowEditsOnlyTheSet();
    void membershipCellChangeAndSave();
    void membershipBatchUpdateOfTheSelection();
    void membershipCancelAndClose();
    void membershipFind();
    void editorChecksInOrder();
    void editorSaveKeepsFieldsItDoesNotShow();
    void editorClosePrompt();
    void editorStepsAndDeletes();
    void listWindowFindsAndOpens();

private:
    // Owns the per-test database. It is created in init and released in cleanup.
    std::unique_ptr<TDbFixture> FFixture;
};

void TestGzAccountempWin::init() {
    FFixture = std::make_unique<TDbFixture>();
    // Options are reset at both ends of a test, so settings stored by one window cannot affect the
    // next test.
    ResetOptions();
    // Logs in as sa with default-constructed rights before any window is built.
    CurrentOperator().LoginId = QStringLiteral("sa");
    CurrentOperatorRights() = ROperatorRight();
    // Departments are stored in the order given. The tests treat 销售部 as department id 3, through
    // SetDepartment(3, "02", …) and DutyDeptId=3, so 01, 0101 and 02 become ids 1, 2 and 3.
    SeedDepartments({"01=总部", "0101=财务部", "02=销售部"});
    AddAccount(1, QStringLiteral("管理人员"));
    AddAccount(2, QStringLiteral("计件工人"));
    // Employee 1 alone has a YiBaoId. No editor control shows that field, and
    // editorSaveKeepsFieldsItDoesNotShow checks that it survives a save.
    SeedEmployee(QStringLiteral("Id=1;Name=张三;Sex=男;j.Code=A001;j.DutyDeptId=2;j.DutyName=会计;j.YiBaoId=YI01"));
    SeedEmployee(QStringLiteral("Id=2;Name=李四;Sex=女;j.Code=B002;j.DutyDeptId=3"));
    SeedEmployee(QStringLiteral("Id=3;Name=王五;Sex=男;j.Code=C003;j.DutyDeptId=3"));
    SeedEmployee(QStringLiteral("Id=4;Name=钱七;j.Code=E005;j.DutyDeptId=1"));
    // Only employee 4 gets a set, set 1. That is why the membership window opens on 1, 2, 3 and
    // the first 账套 menu entry lists only 4.
    Db().ExecSQL(QStringLiteral("insert into gz_accountemp(EmpId, AccountId) values (4, 1)"));
}

void TestGzAccountempWin::cleanup() {
    DeleteTopLevelWindows();
    ResetOptions();
    FFixture.reset();
}

void TestGzAccountempWin::membershipWindowEditsOnlyTheSet() {
    TgzAccountempFrm window;
    // Opens on the employees without a set.
    QCOMPARE(ListedIds(window.Employees()), (QList<int>{1, 2, 3}));
    TzqGridModel* model = window.Grid()->GridModel();
    QVERIFY(!window.Grid()->ReadOnly());
    // Checks every column: the grid is editable, but only the set column reports ColumnFocusing
    // true.
    for (int column = 0; column < window.Grid()->ColumnCount(); ++column)
        QCOMPARE(model->ColumnFocusing(column),
                 window.Grid()->ColumnField(column) == window.Employees().AccountNameFld);
    // There is one menu entry per seeded set, in id order: entry 1 is 计件工人 (set 2), and entry 0
    // lists set 1's member.
    QCOMPARE(window.AccountMenu()->actions().size(), 2);
    QCOMPARE(window.AccountMenu()->actions().at(1)->text(), QStringLiteral("计件工人"));
    // Nothing has been modified yet, so save and cancel start disabled while refresh is available.
    QVERIFY(!window.SaveAction()->isEnabled());
    QVERIFY(!window.CancelAction()->isEnabled());
    QVERIFY(window.RefreshAction()->isEnabled());
    // The 账套 menu lists a set's members.
    window.AccountMenu()->actions().at(0)->trigger();
    QCOMPARE(ListedIds(window.Employees()), (QList<int>{4}));
}

void TestGzAccountempWin::membershipCellChangeAndSave() {
    TgzAccountempFrm window;
    // Row 1 is employee 2, so the pick applies to him.
    ChooseInCell(window, 1, QStringLiteral("计件工人"));
    QCOMPARE(window.Employees().AccountNameFld->AsString(), QStringLiteral("计件工人"));
    QVERIFY(window.SaveAction()->isEnabled());
    QVERIFY(window.CancelAction()->isEnabled());
    // Refresh is disabled while an edit is pending, and save and cancel become available.
    QVERIFY(!window.RefreshAction()->isEnabled());
    // Until save, the pick lives only in the window's data set.
    QVERIFY(StoredAccount(2).isNull());
    window.SaveAction()->trigger();
    QCOMPARE(VarToInt(StoredAccount(2)), 2);
    // Employee 1 was never edited, so saving writes no row for him.
    QVERIFY(StoredAccount(1).isNull());
    QVERIFY(!window.SaveAction()->isEnabled());
    QVERIFY(window.RefreshAction()->isEnabled());
    // Once the save has finished, the progress bar is hidden again.
    QVERIFY(!window.ProgressBar()->isVisible());
    // Back to no set.
    ChooseInCell(window, 1, QString());
    window.SaveAction()->trigger();
    QVERIFY(StoredAccount(2).isNull());
    QVERIFY(FFixture->Prompts().Messages.isEmpty());
}

void TestGzAccountempWin::membershipBatchUpdateOfTheSelection() {
    TgzAccountempFrm window;
    QTableView* view = window.Grid()->View();
    const int column = window.Grid()->ColumnOfField(window.Employees().AccountNameFld);
    // Selects the set cell in rows 0 and 2, which are employees 1 and 3. Batch update applies to
    // the selection, so employee 2 stays out of it.
    view->selectionModel()->select(view->model()->index(0, column), QItemSelectionModel::Select);
    view->selectionModel()->select(view->model()->index(2, column), QItemSelectionModel::Select);
    QStringList entries;
    QString typed = QStringLiteral("管理人员");
    // RunDialog stands in for running the dialog modally. The lambda returns false for anything
    // that is not the batch dialog. For the batch dialog it records the fields offered, enters the
    // typed value and reports whether OK was accepted.
    window.Grid()->RunDialog = [&](QDialog& dialog) {
        auto* batch = qobject_cast<TBatchUpdateFrm*>(&dialog);
        if (!batch)
            return false;
        // Collects the entry texts before choosing entry 0, so the test can show that only the set
        // field is offered.
        for (int i = 0; i < batch->EntryCount(); ++i)
            entries << batch->ItemBox()->itemText(i);
        batch->SetItemIndex(0);
        // typed is captured by reference, so reassigning it before the second BatchUpdateClick
        // changes what that run enters.
        batch->SetValue(typed);
        batch->OkButton()->click();
        return dialog.result() == QDialog::Accepted;
    };
    window.Grid()->BatchUpdateClick();
    // Only the set is offered.
    QCOMPARE(entries, QStringList{QStringLiteral("适用账套")});
    // The completion message counts 2 records, the two selected rows, and ModifiedCount agrees.
    QCOMPARE(FFixture->Prompts().LastText(), QStringLiteral("\r\n批量修改完成, 共修改 2 条记录.\t"));
    QCOMPARE(window.Employees().ModifiedCount(), 2);
    QVERIFY(window.SaveAction()->isEnabled());
    // A name no set has changes nothing.
    typed = QStringLiteral("没有的账套");
    // The second run enters a name no set has. It is reported, and ModifiedCount stays at the 2
    // left by the first run.
    window.Grid()->BatchUpdateClick();
    QVERIFY(FFixture->Prompts().Texts().join(u'|').contains(QStringLiteral("没有名为\"没有的账套\"的账套")));
    QCOMPARE(window.Employees().ModifiedCount(), 2);
    window.SaveAction()->trigger();
    // After save, employees 1 and 3 are in set 1 and employee 2, who was not selected, has none.
    QCOMPARE(VarToInt(StoredAccount(1)), 1);
    QVERIFY(StoredAccount(2).isNull());
    QCOMPARE(VarToInt(StoredAccount(3)), 1);
}

void TestGzAccountempWin::membershipCancelAndClose() {
    // Heap-allocated and watched by a QPointer, so the test can see whether a close destroyed it.
    // If the window is left open, cleanup's DeleteTopLevelWindows removes it.
    auto* window = new TgzAccountempFrm;
    QPointer<TgzAccountempFrm> alive(window);
    ChooseInCell(*window, 0, QStringLiteral("管理人员"));
    // 取消, answered Cancel: the change stays.
    FFixture->Prompts().ButtonAnswers.enqueue(TPromptButton::Cancel);
    // The queued Cancel answers the discard question, so the pending edit stays.
    window->CancelAction()->trigger();
    QCOMPARE(FFixture->Prompts().LastText(), QStringLiteral("\r\n确定要放弃所做的修改吗?"));
    QCOMPARE(window->Employees().ModifiedCount(), 1);
    // Closing asks; Cancel keeps the window.
    window->show();
    FFixture->Prompts().ButtonAnswers.enqueue(TPromptButton::Cancel);
    QVERIFY(!window->close());
    QVERIFY(alive);
    // 取消, answered OK: read again.
    FFixture->Prompts().ButtonAnswers.enqueue(TPromptButton::Ok);
    // This time OK accepts the discard: the data is read again, nothing is modified and save is
    // disabled.
    window->CancelAction()->trigger();
    QCOMPARE(window->Employees().ModifiedCount(), 0);
    QVERIFY(!window->SaveAction()->isEnabled());
    // The discarded pick was never written, so employee 1 still has no set.
    QVERIFY(StoredAccount(1).isNull());
    // Changed again and closed with Yes: saved.
    ChooseInCell(*window, 0, QStringLiteral("计件工人"));
    // Yes to the close question saves before closing, so employee 1 ends up in set 2.
    FFixture->Prompts().ButtonAnswers.enqueue(TPromptButton::Yes);
    QVERIFY(window->close());
    QCOMPARE(VarToInt(StoredAccount(1)), 2);
}

void TestGzAccountempWin::membershipFind() {
    TgzAccountempFrm window;
    // The keyword matches 钱七 by name. He is found even though he already belongs to a set.
    window.Filter()->Keyword()->setText(QStringLiteral("钱七"));
    window.Filter()->FindButton()->click();
    QCOMPARE(ListedIds(window.Employees()), (QList<int>{4}));
    // NoAccount limits the search to employees without a set. 钱七 has one, so the result is empty.
    window.Filter()->NoAccount()->setChecked(true);
    window.Filter()->FindButton()->click();
    QCOMPARE(ListedIds(window.Employees()), QList<int>{});
    // Reset clears the keyword, as checked below, so the department search that follows is not
    // narrowed by it.
    window.Filter()->ResetButton()->click();
    QVERIFY(window.Filter()->Keyword()->text().isEmpty());
    // Department 3 is 销售部, which holds employees 2 and 3.
    window.Filter()->Dept()->SetDepartment(3, QStringLiteral("02"), QStringLiteral("销售部"));
    window.Filter()->FindButton()->click();
    QCOMPARE(ListedIds(window.Employees()), (QList<int>{2, 3}));
    // 高级: the finder's conditions, whatever the set.
    window.SetFinderRunner([](TEmpFindFrm& finder) {
        finder.findChild<TzqEdit*>(QStringLiteral("edtName"))->setText(QStringLiteral("钱"));
        finder.OkButton()->click();
        return finder.result() == QDialog::Accepted;
    });
    window.Filter()->AdvancedButton()->click();
    // Only 钱七 matches 钱. The advanced search ignores set membership.
    QCOMPARE(ListedIds(window.Employees()), (QList<int>{4}));
    // No edit is pending at this point, so this find raises no question and needs no queued
    // answer.
    window.Filter()->FindButton()->click();
    // With unsaved changes a search asks first.
    ChooseInCell(window, 0, QStringLiteral("管理人员"));
    FFixture->Prompts().ButtonAnswers.enqueue(TPromptButton::Cancel);
    window.Filter()->FindButton()->click();
    QCOMPARE(window.Employees().ModifiedCount(), 1);
}

// New employee: the checks come in their order, each moving the focus to its control.
void TestGzAccountempWin::editorChecksInOrder() {
    // Left for cleanup to delete along with the editor it opens.
    auto* list = new TgzEmplistFrm;
    TgzEmpEditFrm* editor = list->NewEmployee();
    // The focus checks below only work once the editor is the active window.
    QVERIFY(QTest::qWaitForWindowActive(editor));
    QCOMPARE(editor->windowTitle(), QStringLiteral("新建"));
    // A new record can be saved, but it cannot be deleted or stepped through yet.
    QVERIFY(editor->SaveButton()->isEnabled());
    QVERIFY(!editor->DeleteAction()->isEnabled());
    QVERIFY(!editor->NextAction()->isEnabled());

    // Each step fills in what the previous message asked for. It then expects exactly the next
    // message and the control that should receive the focus.
    struct TStep {
        std::function<void()> fill;
        QString message;
        QWidget* focus;
    };
    const QList<TStep> steps{
        {[] {}, QStringLiteral("\r姓名必须填写\t"), editor->NameEdit()},
        {[&] { editor->NameEdit()->setText(QStringLiteral("孙八")); }, QStringLiteral("\r档案号必须填写\t"),
         editor->CodeEdit()},
        {[&] { editor->CodeEdit()->setText(QStringLiteral("F006")); }, QStringLiteral("\r所在部门必须填写\t"),
         editor->DeptEdit()},
        {[&] {
             editor->DeptEdit()->SetDepartment(3, QStringLiteral("02"), QStringLiteral("销售部"));
             // All required fields are filled by now. The refusal comes from 一千 not being a
             // number, and the focus goes to that combo box.
             editor->GangchiBZBox()->setEditText(QStringLiteral("一千"));
         },
         QStringLiteral("\r岗次标准必须是数字, \"一千\"不是数字, 没有保存.\t"), editor->GangchiBZBox()},
    };
    for (const TStep& step : steps) {
        step.fill();
        // Prompts are cleared before each click, so Texts holds only this save's message.
        FFixture->Prompts().Clear();
        editor->SaveButton()->click();
        QCOMPARE(FFixture->Prompts().Texts(), QStringList{step.message});
        // QTRY_VERIFY waits for the focus to arrive. A compound control such as the department
        // picker passes when one of its children has the focus.
        QTRY_VERIFY(step.focus->hasFocus() || step.focus->isAncestorOf(QApplication::focusWidget()));
        QVERIFY(editor->SaveButton()->isEnabled());
        // Still 4 employees: a refused save writes nothing.
        QCOMPARE(Count(QStringLiteral("select count(*) from employee")), 4);
    }
    // A value with a fraction, 1200.5, passes the number check and is stored unchanged in empjoin.
    editor->GangchiBZBox()->setEditText(QStringLiteral("1200.5"));
    editor->AccountBox()->setCurrentIndex(editor->AccountBox()->findText(QStringLiteral("计件工人")));
    FFixture->Prompts().Clear();
    editor->SaveButton()->click();
    QVERIFY(FFixture->Prompts().Messages.isEmpty());
    // The new employee gets id 5, after the four seeded ones, and the title changes from 新建 to his
    // name.
    QCOMPARE(editor->Record().Id, 5);
    QCOMPARE(editor->windowTitle(), QStringLiteral("孙八"));
    QVERIFY(!editor->SaveButton()->isEnabled());
    QVERIFY(editor->DeleteAction()->isEnabled());
    // 计件工人 chosen in AccountBox is stored as set 2 in gz_accountemp.
    QCOMPARE(VarToInt(StoredAccount(5)), 2);
    QCOMPARE(Db().SelectValue(QStringLiteral("select GangchiBZ from empjoin where EmpId=5")).toDouble(), 1200.5);
    // The list shows him.
    QVERIFY(list->Employees().DataSet().Locate(QStringLiteral("EmpId"), 5));
    QCOMPARE(list->Employees().AccountNameFld->AsString(), QStringLiteral("计件工人"));
}

void TestGzAccountempWin::editorSaveKeepsFieldsItDoesNotShow() {
    auto* list = new TgzEmplistFrm;
    // OpenEmployee opens the list's current record, so Locate has to come first.
    QVERIFY(list->Employees().DataSet().Locate(QStringLiteral("EmpId"), 1));
    TgzEmpEditFrm* editor = list->OpenEmployee();
    QVERIFY(editor);
    QCOMPARE(editor->NameEdit()->text(), QStringLiteral("张三"));
    // A freshly loaded record starts with save disabled. Changing any control, here the phone
    // number, enables it.
    QVERIFY(!editor->SaveButton()->isEnabled());
    editor->TelEdit()->setText(QStringLiteral("13812345678"));
    QVERIFY(editor->SaveButton()->isEnabled());
    // Employee 1 is first in the list, so there is no prior record.
    QVERIFY(!editor->PriorAction()->isEnabled());
    editor->SaveButton()->click();
    QVERIFY(!editor->SaveButton()->isEnabled());
    QCOMPARE(Db().SelectValue(QStringLiteral("select Tel from employee where Id=1")).toString(),
             QStringLiteral("13812345678"));
    // YiBaoId has no control in the editor. Saving the phone number must leave it as seeded.
    QCOMPARE(Db().SelectValue(QStringLiteral("select YiBaoId from empjoin where EmpId=1")).toString(),
             QStringLiteral("YI01"));
    // Deleted elsewhere meanwhile: the save says so and the editor keeps the change.
    Db().ExecSQL(QStringLiteral("delete from empjoin where EmpId=1"));
    Db().ExecSQL(QStringLiteral("delete from employee where Id=1"));
    editor->TelEdit()->setText(QStringLiteral("1"));
    editor->SaveButton()->click();
    QVERIFY(FFixture->Prompts().LastText().contains(QStringLiteral("已不存在")));
    // Save stays enabled, so the refused change can still be saved again or discarded.
    QVERIFY(editor->SaveButton()->isEnabled());
    // The refused save did not write the deleted rows back.
    QCOMPARE(Count(QStringLiteral("select count(*) from empjoin where EmpId=1")), 0);
}

void TestGzAccountempWin::editorClosePrompt() {
    auto* list = new TgzEmplistFrm;
    // Without a Locate, OpenEmployee uses the list's current record, employee 1.
    TgzEmpEditFrm* editor = list->OpenEmployee();
    QPointer<TgzEmpEditFrm> alive(editor);
    editor->NameEdit()->setText(QStringLiteral("张三丰"));
    // Closing the list asks through the editor.
    list->show();
    // Closing the list puts the question through the open editor. Cancel keeps both windows open.
    FFixture->Prompts().ButtonAnswers.enqueue(TPromptButton::Cancel);
    QVERIFY(!list->close());
    QVERIFY(alive);
    FFixture->Prompts().ButtonAnswers.enqueue(TPromptButton::Cancel);
    QVERIFY(!editor->close());
    // The question names the edited name, 张三丰, not the stored one.
    QCOMPARE(FFixture->Prompts().LastText(), QStringLiteral("\r职员张三丰信息已修改, 是否保存?\t\t"));
    // Three answers are offered: Yes saves, No discards and Cancel keeps the window.
    QCOMPARE(FFixture->Prompts().Messages.last().Buttons,
             (QList<TPromptButton>{TPromptButton::Yes, TPromptButton::No, TPromptButton::Cancel}));
    // Yes with a failing check: the window stays.
    editor->CodeEdit()->clear();
    FFixture->Prompts().ButtonAnswers.enqueue(TPromptButton::Yes);
    QVERIFY(!editor->close());
    QVERIFY(FFixture->Prompts().Texts().contains(QStringLiteral("\r档案号必须填写\t")));
    // No: closes without saving.
    FFixture->Prompts().ButtonAnswers.enqueue(TPromptButton::No);
    QVERIFY(editor->close());
    // Waits until the closed editor has been destroyed, which the QPointer reports as null.
    QTRY_VERIFY(!alive);
    // No discarded the rename, so the stored name is still 张三.
    QCOMPARE(Db().SelectValue(QStringLiteral("select Name from employee where Id=1")).toString(), QStringLiteral("张三"));
}

void TestGzAccountempWin::editorStepsAndDeletes() {
    auto* list = new TgzEmplistFrm;
    TgzEmpEditFrm* editor = list->OpenEmployee();
    QCOMPARE(editor->Record().Id, 1);
    // 打印: the employee's layouts, and the list's.
    int group = 0;
    // The real reporter runner is kept here and put back after the two print calls. Meanwhile a
    // recorder takes its place and notes the group each window asks for.
    const auto runner = RunReporterWindow;
    RunReporterWindow = [&group](TReporterFrm& window) { group = window.Group(); };
    editor->PrintAction()->trigger();
    // The editor and the list ask for different report groups, 17 and 35, and neither prints a
    // message.
    QCOMPARE(group, 17);
    list->Print();
    QCOMPARE(group, 35);
    RunReporterWindow = runner;
    QVERIFY(FFixture->Prompts().Messages.isEmpty());
    // At the first employee, Prior leaves the record where it is.
    editor->PriorAction()->trigger();
    QCOMPARE(editor->Record().Id, 1);
    editor->NextAction()->trigger();
    QCOMPARE(editor->Record().Id, 2);
    // Employee 2 belongs to department 3, which the editor shows as 销售部.
    QCOMPARE(editor->DeptEdit()->text(), QStringLiteral("销售部"));
    // Deleting shows the next employee.
    FFixture->Prompts().ButtonAnswers.enqueue(TPromptButton::Ok);
    // The queued Ok confirms the delete. The question names the employee, 李四.
    editor->DeleteAction()->trigger();
    QVERIFY(FFixture->Prompts().Texts().contains(QStringLiteral("\r\n您确定要删除李四的所有信息吗?\t")));
    QCOMPARE(Count(QStringLiteral("select count(*) from employee where Id=2")), 0);
    // After the delete the editor moves to the next employee, 3, and the list no longer holds 2.
    QCOMPARE(editor->Record().Id, 3);
    QCOMPARE(ListedIds(list->Employees()), (QList<int>{1, 3, 4}));
    // The last one: the one before.
    editor->NextAction()->trigger();
    // Employee 4's set is shown by name, 管理人员, taken from set 1.
    QCOMPARE(editor->Record().Id, 4);
    QCOMPARE(editor->AccountBox()->currentText(), QStringLiteral("管理人员"));
    FFixture->Prompts().ButtonAnswers.enqueue(TPromptButton::Ok);
    editor->DeleteAction()->trigger();
    // Employee 4 was last, so deleting him moves the editor back to 3.
    QCOMPARE(editor->Record().Id, 3);
}

void TestGzAccountempWin::listWindowFindsAndOpens() {
    auto* list = new TgzEmplistFrm;
    // Unlike the membership window, the list shows every employee, with or without a set, and its
    // grid is read-only.
    QCOMPARE(ListedIds(list->Employees()), (QList<int>{1, 2, 3, 4}));
    QVERIFY(list->Grid()->ReadOnly());
    QCOMPARE(list->Grid()->Tag(), 48);
    TzqComboBox* accounts = list->Filter()->Accounts();
    // Filtering by set 1 leaves only employee 4.
    accounts->setCurrentIndex(accounts->findText(QStringLiteral("管理人员")));
    list->Filter()->FindButton()->click();
    QCOMPARE(ListedIds(list->Employees()), (QList<int>{4}));
    list->Filter()->ResetButton()->click();
    // Reset clears the set choice back to no selection, index -1.
    QCOMPARE(accounts->currentIndex(), -1);
    list->Filter()->FindButton()->click();
    QCOMPARE(ListedIds(list->Employees()), (QList<int>{1, 2, 3, 4}));
    // NoAccount leaves out employee 4, the only one with a set.
    list->Filter()->NoAccount()->setChecked(true);
    list->Filter()->FindButton()->click();
    QCOMPARE(ListedIds(list->Employees()), (QList<int>{1, 2, 3}));
    // 删除 from the grid's menu, after the warning.
    QVERIFY(list->Employees().DataSet().Locate(QStringLiteral("EmpId"), 3));
    FFixture->Prompts().ButtonAnswers.enqueue(TPromptButton::Cancel);
    list->DeleteEmployee();
    // Cancel on the warning leaves the employee stored.
    QCOMPARE(FFixture->Prompts().LastText(), QStringLiteral("\r\n确定要删除职员记录吗?\t"));
    QCOMPARE(Count(QStringLiteral("select count(*) from employee where Id=3")), 1);
    FFixture->Prompts().ButtonAnswers.enqueue(TPromptButton::Ok);
    list->DeleteEmployee();
    QCOMPARE(Count(QStringLiteral("select count(*) from employee where Id=3")), 0);
    // Once the delete is confirmed, neither the employee row nor any membership row for employee 3
    // is left.
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_accountemp where EmpId=3")), 0);
    // The list keeps the NoAccount filter after the delete, so only 1 and 2 remain.
    QCOMPARE(ListedIds(list->Employees()), (QList<int>{1, 2}));
}

// QTEST_MAIN builds main, which creates the application and runs every private slot. The moc
// include supplies the meta-object for a QObject declared in a .cpp file.
QTEST_MAIN(TestGzAccountempWin)
#include "tst_gzaccountempwin.moc"

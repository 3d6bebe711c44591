/*
 * Drives the wage-set window together with its set editor and item editor. It checks the tree, the
 * validation messages, the stored rows and the prompts. The window sorts sets under two roots, one
 * for active sets and one for history. It keeps a current set with its items and remembers the
 * last set in an option. Dialogs never run modally here: each test assigns RunAccountEditor,
 * RunFieldEditor or RunReporterWindow a lambda that fills the dialog, presses OK and reports
 * acceptance, and prompt answers are queued on the fixture beforehand. Seed saves sets through
 * TgzAccountSet, and the tests count on the first one getting id 1.
 */
#include "data/Database.h"
#include "data/DbValue.h"
#include "payroll/gzAccountEdit.h"
#include "payroll/gzAccountFieldEdit.h"
#include "payroll/gzAccountList.h"
#include "payroll/gzAccountSet.h"
#include "payroll/gzAccountfieldsSet.h"
#include "operators/CurrentOperator.h"
#include "report/store/Reporter.h"
#include "config/KeyValue2.h"
#include "operators/Operator.h"
#include "config/Options.h"
#include "support/OtherWorkstation.h"
#include "support/TestDatabase.h"
#include "ui/zqComboBox.h"
#include "ui/zqEdit.h"
#include "ui/zqMemo.h"
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QtTest>

class TestGzAccountWin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void treeSplitsByActiveAndSelectsTheRememberedSet();
    void editMovesTheNodeWhenActiveChanges_data();
    void editMovesTheNodeWhenActiveChanges();
    void newSetLandsUnderItsRoot();
    void deleteIsRefusedWhileWageRowsExist();
    void deleteAfterConfirmationEmptiesTheWindow();
    void itemDialogChecks_data();
    void itemDialogChecks();
    void itemDialogHelpToggles();
    void itemDialogTriesAndRefusesFormulas_data();
    void itemDialogTriesAndRefusesFormulas();
    void formulaBoxTakesNoMoreThanTheLimit();
    void moveKeepsTheItemSelected();
    void savingWhatWasDeletedElsewhereSaysSo_data();
    void savingWhatWasDeletedElsewhereSaysSo();
    void commandNeedsRight44_data();
    void commandNeedsRight44();
    void printOffersGroup34();
    void openingListsFormulasThatNoLongerCompile();

private:
    // Saves a set with a fixed creator and creation time, so the status line can be compared word
    // for word. The returned record carries the id given on save, which callers pass to
    // SelectAccount. A failed save aborts the run.
    static RgzAccount Seed(const QString& name, bool active);
    // Looks an action up by object name and aborts the run if it is not found. A renamed action
    // therefore stops the tests instead of dereferencing null.
    static QAction* Action(QWidget& window, const char* name);
    std::unique_ptr<TDbFixture> FFixture;
};

void TestGzAccountWin::init() {
    FFixture = std::make_unique<TDbFixture>();
    ResetOptions();
    CurrentOperator().LoginId = QStringLiteral("sa");
    // Each test starts as sa with an empty rights string. commandNeedsRight44 and
    // printOffersGroup34 replace both to test restricted operators.
    CurrentOperator().Rights.clear();
}

void TestGzAccountWin::cleanup() {
    ResetOptions();
    FFixture.reset();
}

RgzAccount TestGzAccountWin::Seed(const QString& name, bool active) {
    TgzAccountSet set;
    set.Open();
    RgzAccount r;
    r.AcountName = name;
    r.Active = active;
    r.Architect = QStringLiteral("sa");
    r.Architime = QDateTime(QDate(2012, 3, 1), QTime(9, 30));
    // qFatal stops the whole run, because every caller needs a stored set to go on.
    if (!set.SaveRecord(r))
        qFatal("not saved");
    return r;
}

QAction* TestGzAccountWin::Action(QWidget& window, const char* name) {
    auto* action = window.findChild<QAction*>(QString::fromLatin1(name));
    if (!action)
        qFatal("no action %s", name);
    return action;
}

void TestGzAccountWin::treeSplitsByActiveAndSelectsTheRememberedSet() {
    Seed(QStringLiteral("管理"), true);
    const RgzAccount old = Seed(QStringLiteral("旧"), false);
    // The remembered id points at the inactive set, so the window opens on 旧 under the history
    // root rather than on the first active set.
    Options().SetInt(TgzAccountListFrm::LastAccountOption, old.Id);
    {
        TgzAccountListFrm window;
        QCOMPARE(window.ActiveRoot()->childCount(), 1);
        QCOMPARE(window.HistoryRoot()->childCount(), 1);
        QCOMPARE(window.ActiveRoot()->child(0)->text(0), QStringLiteral("管理"));
        QCOMPARE(window.Current().Id, old.Id);
        QCOMPARE(window.HeaderLabel()->text(), QStringLiteral("旧"));
        // The left status line is a path built from the root name and the set name.
        QCOMPARE(window.StatusLeft()->text(), QStringLiteral("  \\历史帐套\\旧"));
        // The right status line is built from the creator and creation time given in Seed, with
        // the date written as year, month and day.
        QCOMPARE(window.StatusRight()->text(), QStringLiteral("创建人: sa  创建时间: 2012年03月01日  "));
        // With a set current, item and print actions are enabled.
        QVERIFY(Action(window, "actAddItem")->isEnabled());
        QVERIFY(Action(window, "actPrint")->isEnabled());
        // Changing the tree's current item changes Current to that set.
        window.Tree()->setCurrentItem(window.ActiveRoot()->child(0));
        QCOMPARE(window.Current().AcountName, QStringLiteral("管理"));
        window.close();
    }
    // After the window is closed and gone, the option holds 1, the id of 管理, the first seeded and
    // last selected set.
    QCOMPARE(Options().GetInt(TgzAccountListFrm::LastAccountOption), 1);
}

void TestGzAccountWin::editMovesTheNodeWhenActiveChanges_data() {
    // active is the set's state before the edit; the editor lambda flips it.
    QTest::addColumn<bool>("active");
    QTest::newRow("to history") << true;
    QTest::newRow("back in use") << false;
}

void TestGzAccountWin::editMovesTheNodeWhenActiveChanges() {
    QFETCH(bool, active);
    const RgzAccount r = Seed(QStringLiteral("车间"), active);
    TgzAccountListFrm window;
    QVERIFY(window.SelectAccount(r.Id));
    window.RunAccountEditor = [](TgzAccountEditFrm& dialog) {
        dialog.NameEdit()->setText(QStringLiteral("一车间"));
        // Renames the set and toggles its active flag in the same dialog run.
        dialog.ActiveCheck()->setChecked(!dialog.ActiveCheck()->isChecked());
        dialog.OkButton()->click();
        return dialog.result() == QDialog::Accepted;
    };
    Action(window, "actEdit")->trigger();
    // The node has to leave its old root and appear under the other one, renamed and still
    // current.
    QTreeWidgetItem* from = active ? window.ActiveRoot() : window.HistoryRoot();
    QTreeWidgetItem* to = active ? window.HistoryRoot() : window.ActiveRoot();
    QCOMPARE(from->childCount(), 0);
    QCOMPARE(to->childCount(), 1);
    QCOMPARE(window.Tree()->currentItem(), to->child(0));
    QCOMPARE(to->child(0)->text(0), QStringLiteral("一车间"));
    QCOMPARE(window.Current().Active, !active);
    // The status path follows the root the node now sits under.
    QCOMPARE(window.StatusLeft()->text(), QStringLiteral("  \\%1\\一车间").arg(to->text(0)));
    // The only seeded set has id 1, and its stored Active flag matches the flipped state.
    QCOMPARE(VarToBool(Db().SelectValue(QStringLiteral("select Active from gz_account where Id=1"))),
             !active);
}

void TestGzAccountWin::newSetLandsUnderItsRoot() {
    TgzAccountListFrm window;
    // With no sets there is no current set, so edit is disabled and the header says none is open.
    QVERIFY(!Action(window, "actEdit")->isEnabled());
    QCOMPARE(window.HeaderLabel()->text(), QStringLiteral("没有打开的账套"));
    int shown = 0;
    window.RunAccountEditor = [&](TgzAccountEditFrm& dialog) {
        ++shown;
        dialog.OkButton()->click(); // empty name first
        // A refused OK leaves the same dialog open, so the lambda fills it again within the same
        // run. shown staying at 1 proves that no second dialog was opened.
        if (dialog.result() == QDialog::Accepted)
            return true;
        dialog.NameEdit()->setText(QStringLiteral("销售"));
        dialog.ActiveCheck()->setChecked(false);
        dialog.OkButton()->click();
        return dialog.result() == QDialog::Accepted;
    };
    Action(window, "actNew")->trigger();
    QCOMPARE(shown, 1);
    QVERIFY(FFixture->Prompts().Texts().contains(QStringLiteral("\r\n账套名称必须填写\t")));
    // The set was saved inactive, so it lands under the history root and becomes current.
    QCOMPARE(window.HistoryRoot()->childCount(), 1);
    QCOMPARE(window.Tree()->currentItem(), window.HistoryRoot()->child(0));
    // The per-set table name comes from the new id, so id 1 gives gz_accoutable1, and that table
    // is created along with the set.
    QCOMPARE(window.Current().Acountable, QStringLiteral("gz_accoutable1"));
    QVERIFY(Db().TableExists(QStringLiteral("gz_accoutable1")));
}

void TestGzAccountWin::deleteIsRefusedWhileWageRowsExist() {
    const RgzAccount r = Seed(QStringLiteral("在用"), true);
    // A single row in the set's table counts as wage data and blocks the delete.
    Db().Execute(QStringLiteral("insert into gz_accoutable1(Id, MonthempId) values (1, null)"));
    TgzAccountListFrm window;
    QVERIFY(window.SelectAccount(r.Id));
    FFixture->Prompts().Clear();
    Action(window, "actDelete")->trigger();
    QCOMPARE(FFixture->Prompts().Texts(),
             QStringList{
                 QStringLiteral("\r\n系统不允许删除\"在用\", 因为此账套存在工资数据, 除非先删除工资数据.")});
    // The refusal is the only prompt. The node and the table both remain.
    QCOMPARE(window.ActiveRoot()->childCount(), 1);
    QVERIFY(Db().TableExists(QStringLiteral("gz_accoutable1")));
}

void TestGzAccountWin::deleteAfterConfirmationEmptiesTheWindow() {
    const RgzAccount r = Seed(QStringLiteral("空"), true);
    TgzAccountListFrm window;
    QVERIFY(window.SelectAccount(r.Id));
    FFixture->Prompts().Clear();
    FFixture->Prompts().ButtonAnswers.enqueue(TPromptButton::Ok);
    Action(window, "actDelete")->trigger();
    // The single prompt is the confirmation, and the queued Ok answers it.
    QCOMPARE(FFixture->Prompts().Texts(), QStringList{QStringLiteral("\r\n确定要删除\"空\"吗?")});
    QCOMPARE(window.ActiveRoot()->childCount(), 0);
    QCOMPARE(window.Current().Id, 0);
    QCOMPARE(window.HeaderLabel()->text(), QStringLiteral("没有打开的账套"));
    // Once no set is current, every set-level action is disabled and the item data set is closed.
    for (QAction* action : window.SetActions())
        QVERIFY(!action->isEnabled());
    QVERIFY(!window.Items().DataSet().Active());
    // Deleting the set also drops its table.
    QVERIFY(!Db().TableExists(QStringLiteral("gz_accoutable1")));
}

void TestGzAccountWin::itemDialogChecks_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("message"); // empty when the item is saved
    // type is a combo index, and -1 leaves no type chosen. A label made only of spaces counts as
    // missing.
    QTest::newRow("no name") << "  " << 0 << "\r\n项目名称必须填写\t";
    QTest::newRow("no type") << "奖金" << -1 << "\r\n项目类型必须填写\t";
    // An empty message means the save must succeed; here type index 1 is chosen.
    QTest::newRow("text item") << "岗位名称" << 1 << "";
}

void TestGzAccountWin::itemDialogChecks() {
    QFETCH(QString, label);
    QFETCH(int, type);
    QFETCH(QString, message);
    const RgzAccount r = Seed(QStringLiteral("甲"), true);
    TgzAccountListFrm window;
    QVERIFY(window.SelectAccount(r.Id));
    FFixture->Prompts().Clear();
    bool accepted = false;
    bool typeOpen = false;
    window.RunFieldEditor = [&](TgzAccountFieldEditFrm& dialog) {
        // Records whether the type can be chosen; for a new item it must be open.
        typeOpen = dialog.TypeCombo()->isEnabled();
        dialog.LabelEdit()->setText(label);
        dialog.TypeCombo()->setCurrentIndex(type);
        dialog.DecimalsSpin()->setValue(2);
        dialog.TotalCheck()->setChecked(true);
        dialog.OkButton()->click();
        accepted = dialog.result() == QDialog::Accepted;
        return accepted;
    };
    Action(window, "actAddItem")->trigger();
    QVERIFY(typeOpen);
    QCOMPARE(accepted, message.isEmpty());
    QCOMPARE(FFixture->Prompts().Texts(), message.isEmpty() ? QStringList() : QStringList{message});
    // A refused item is not stored, so the set keeps 0 items.
    QCOMPARE(window.Items().DataSet().RecordCount(), message.isEmpty() ? 1 : 0);
    if (!message.isEmpty())
        return;
    const RgzAccountfield saved = window.Items().GetRecord();
    // FieldType stores the combo index chosen, and the decimals and total flag are kept as
    // entered.
    QCOMPARE(saved.FieldType, 1);
    QCOMPARE(saved.Xiaoshu, 2);
    QVERIFY(saved.IsTotal);
    // Reopens the saved item. The type combo is now disabled, and Cancel leaves the item as it is.
    window.RunFieldEditor = [&](TgzAccountFieldEditFrm& dialog) {
        typeOpen = dialog.TypeCombo()->isEnabled();
        dialog.CancelButton()->click();
        return false;
    };
    Action(window, "actEditItem")->trigger();
    QVERIFY(!typeOpen);
}

void TestGzAccountWin::itemDialogTriesAndRefusesFormulas_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("trial");   // a fragment of the line under the formula
    QTest::addColumn<QString>("refusal"); // a fragment of the message on OK; empty: saved
    // The trial gives the items before this one the value 0. So 基本工资*10%+1 works out as 0*0.1+1 =
    // 1.00, shown with the 2 decimals set in the dialog.
    QTest::newRow("sum") << "应发合计" << "基本工资*10%+1" << "试算结果(前面的项目都取 0 时): 1.00" << "";
    QTest::newRow("text search query") << "扣款" << "length(ts_stat('select 1'))" << "不认识的函数" << "ts_stat";
    QTest::newRow("look-alike brackets") << "扣款" << "基本工资+（ｓｅｌｅｃｔ　1）" << "不认识的字符"
                                         << "基本工资+→（ｓｅｌｅｃｔ";
    QTest::newRow("huge blob") << "扣款" << "length(randomblob(900000000))" << "不认识的函数" << "randomblob";
    // 1990 opening brackets around a single 1 are refused both in the trial line and on OK as
    // nested too deep.
    QTest::newRow("deep brackets") << "扣款" << QString(1990, u'(') + u'1' + QString(1990, u')') << "嵌套太深"
                                   << "嵌套太深";
    // The formula is empty, so the empty trial fragment matches any label text. The refusal comes
    // from the single quote in the item name.
    QTest::newRow("quote in the name") << "O'Neil补贴" << "" << "" << "单引号";
}

// What the clerk sees: the trial under the formula while typing, and a refusal on OK that leaves
// the dialog open and nothing stored; "save anyway" is never offered.
void TestGzAccountWin::itemDialogTriesAndRefusesFormulas() {
    QFETCH(QString, label);
    QFETCH(QString, formula);
    QFETCH(QString, trial);
    QFETCH(QString, refusal);
    const RgzAccount r = Seed(QStringLiteral("甲"), true);
    TgzAccountListFrm window;
    QVERIFY(window.SelectAccount(r.Id));
    window.RunFieldEditor = [&](TgzAccountFieldEditFrm& dialog) {
        // First adds 基本工资 as item one, so formulas have an earlier item to refer to. It also
        // explains why one record is present before the tested item.
        dialog.LabelEdit()->setText(QStringLiteral("基本工资"));
        dialog.TypeCombo()->setCurrentIndex(0);
        dialog.OkButton()->click();
        return dialog.result() == QDialog::Accepted;
    };
    Action(window, "actAddItem")->trigger();
    FFixture->Prompts().Clear();
    // A Yes is queued in case the refusal asks a question. The last check shows that its buttons
    // never include Yes.
    FFixture->Prompts().ButtonAnswers.enqueue(TPromptButton::Yes);
    QString shownTrial;
    bool accepted = false;
    window.RunFieldEditor = [&](TgzAccountFieldEditFrm& dialog) {
        dialog.LabelEdit()->setText(label);
        dialog.TypeCombo()->setCurrentIndex(0);
        dialog.DecimalsSpin()->setValue(2);
        dialog.FormulaMemo()->setPlainText(formula);
        // The trial line is read after the formula is set and before OK, which is what the clerk
        // sees while typing.
        shownTrial = dialog.TrialLabel()->text();
        dialog.OkButton()->click();
        accepted = dialog.result() == QDialog::Accepted;
        return accepted;
    };
    Action(window, "actAddItem")->trigger();
    QVERIFY2(shownTrial.contains(trial), qPrintable(shownTrial));
    QCOMPARE(accepted, refusal.isEmpty());
    // Two items when the formula is saved, otherwise only the first.
    QCOMPARE(window.Items().DataSet().RecordCount(), refusal.isEmpty() ? 2 : 1);
    if (refusal.isEmpty())
        return;
    QCOMPARE(FFixture->Prompts().Messages.size(), 1);
    QVERIFY2(FFixture->Prompts().LastText().contains(refusal), qPrintable(FFixture->Prompts().LastText()));
    QVERIFY(!FFixture->Prompts().Messages.front().Buttons.contains(TPromptButton::Yes));
}

// Pasting a megabyte into the formula box takes in only what a formula may hold, at once.
void TestGzAccountWin::formulaBoxTakesNoMoreThanTheLimit() {
    TgzAccountFieldEditFrm dialog;
    // The limit is read from the memo instead of being fixed in the test, so the test follows any
    // change to it.
    const int limit = dialog.FormulaMemo()->MaxLength();
    QVERIFY(limit > 0);
    // 1 << 20 is 1048576 characters, far above the limit.
    QGuiApplication::clipboard()->setText(QString(1 << 20, u'1'));
    dialog.FormulaMemo()->setPlainText(QStringLiteral("12"));
    dialog.FormulaMemo()->moveCursor(QTextCursor::End);
    dialog.FormulaMemo()->paste();
    // The box starts with 12 and the cursor at the end. The paste is cut so that the total is
    // exactly limit, which adds limit minus 2 characters, and one prompt names the limit.
    QCOMPARE(dialog.FormulaMemo()->toPlainText().size(), limit);
    QCOMPARE(FFixture->Prompts().Messages.size(), 1);
    QVERIFY(FFixture->Prompts().LastText().contains(QString::number(limit)));
    // Typing at the limit adds nothing.
    dialog.show();
    QTest::keyClicks(dialog.FormulaMemo(), QStringLiteral("9"));
    QCOMPARE(dialog.FormulaMemo()->toPlainText().size(), limit);
}

void TestGzAccountWin::itemDialogHelpToggles() {
    TgzAccountFieldEditFrm dialog;
    // The dialog opens collapsed. Each click on the help button switches between the two heights
    // and flips the arrow in the button's text.
    QCOMPARE(dialog.height(), TgzAccountFieldEditFrm::CollapsedHeight);
    QVERIFY(!dialog.HelpShown());
    QCOMPARE(dialog.HelpButton()->text(), QStringLiteral("帮助 ▼"));
    dialog.HelpButton()->click();
    QCOMPARE(dialog.height(), TgzAccountFieldEditFrm::ExpandedHeight);
    QVERIFY(dialog.HelpShown());
    QCOMPARE(dialog.HelpButton()->text(), QStringLiteral("帮助 ▲"));
    dialog.HelpButton()->click();
    QCOMPARE(dialog.height(), TgzAccountFieldEditFrm::CollapsedHeight);
}

void TestGzAccountWin::moveKeepsTheItemSelected() {
    const RgzAccount r = Seed(QStringLiteral("甲"), true);
    TgzAccountfieldsSet items;
    // Saved in this order through TgzAccountfieldsSet, so the window lists them as 一, 二, 三.
    for (const QString& label : {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")}) {
        RgzAccountfield f;
        f.AcountId = r.Id;
        f.FieldLabel = label;
        items.SaveRecord(f);
    }
    TgzAccountListFrm window;
    QVERIFY(window.SelectAccount(r.Id));
    window.Items().DataSet().Last();
    // 三 is at record 3 and moves up one place. Its FieldIndex becomes 2, and the cursor stays on
    // it at RecNo 2.
    Action(window, "actUp")->trigger();
    QCOMPARE(window.Items().FieldLabelFld->AsString(), QStringLiteral("三"));
    QCOMPARE(window.Items().FieldIndexFld->AsInteger(), 2);
    QCOMPARE(window.Items().DataSet().RecNo(), 2);
}

void TestGzAccountWin::savingWhatWasDeletedElsewhereSaysSo_data() {
    QTest::addColumn<bool>("item"); // otherwise the account set
    QTest::addColumn<QString>("told");
    // The message names the kind of record and its name, and says it was not saved.
    QTest::newRow("account set") << false << "\r\n对不起, 没有保存: 账套\"甲\"已经不存在(可能已被其他工作站删除).\t";
    QTest::newRow("wage item") << true << "\r\n对不起, 没有保存: 项目\"一\"已经不存在(可能已被其他工作站删除).\t";
}

// Another workstation deletes what the open dialog shows: OK tells so and the dialog stays open.
void TestGzAccountWin::savingWhatWasDeletedElsewhereSaysSo() {
    QFETCH(bool, item);
    QFETCH(QString, told);
    const RgzAccount r = Seed(QStringLiteral("甲"), true);
    RgzAccountfield f;
    f.AcountId = r.Id;
    f.FieldLabel = QStringLiteral("一");
    TgzAccountfieldsSet().SaveRecord(f);
    TgzAccountListFrm window;
    QVERIFY(window.SelectAccount(r.Id));
    FFixture->Prompts().Clear();
    // TOtherWorkstation runs both deletes through its own connection to the same database, while
    // the window still shows the rows it loaded.
    TOtherWorkstation other(FFixture->Database().ConnectionString());
    other.Run([](TDatabase& db) {
        db.ExecSQL(QStringLiteral("delete from gz_accountfields"));
        db.ExecSQL(QStringLiteral("delete from gz_account"));
    });
    int shown = 0;
    bool accepted = true;
    // A generic lambda, so one body serves both editor types. It presses OK once and records
    // whether the dialog accepted.
    auto okThenCancel = [&](auto& dialog) {
        ++shown;
        dialog.OkButton()->click();
        accepted = dialog.result() == QDialog::Accepted;
        return accepted;
    };
    window.RunAccountEditor = okThenCancel;
    window.RunFieldEditor = okThenCancel;
    Action(window, item ? "actEditItem" : "actEdit")->trigger();
    // The editor was opened once, OK was refused, and the only prompt says the record is gone.
    QCOMPARE(shown, 1);
    QVERIFY(!accepted);
    QCOMPARE(FFixture->Prompts().Texts(), QStringList{told});
}

void TestGzAccountWin::commandNeedsRight44_data() {
    QTest::addColumn<QString>("rights");
    QTest::addColumn<bool>("opened");
    // Rights are a comma-separated list. Holding 4 and 441 must not count as holding 44, so the
    // right has to match a whole entry.
    QTest::newRow("holds 44") << ",9,44," << true;
    QTest::newRow("holds 4 and 441 only") << ",4,441," << false;
}

void TestGzAccountWin::commandNeedsRight44() {
    QFETCH(QString, rights);
    QFETCH(bool, opened);
    CurrentOperator().LoginId = QStringLiteral("li");
    CurrentOperator().Rights = rights;
    FFixture->Prompts().Clear();
    QWidget owner;
    // ShowAccountSets opens the window as a child of owner only when the operator holds 44.
    // Otherwise no window appears and one message is shown.
    ShowAccountSets(&owner);
    auto* window = owner.findChild<TgzAccountListFrm*>();
    QCOMPARE(window != nullptr, opened);
    QCOMPARE(FFixture->Prompts().Messages.isEmpty(), opened);
    if (window) {
        // When opened, the window is visible, not modal, and deleted on close.
        QVERIFY(window->isVisible());
        QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(!window->isModal());
    }
}

// QTEST_MAIN only defines main. Member functions defined after it still belong to the class and
// run as test slots.
QTEST_MAIN(TestGzAccountWin)

void TestGzAccountWin::openingListsFormulasThatNoLongerCompile() {
    const RgzAccount r = Seed(QStringLiteral("甲"), true);
    TgzAccountfieldsSet items;
    RgzAccountfield f;
    f.AcountId = r.Id;
    f.FieldLabel = QStringLiteral("扣款");
    f.FieldFormula = QStringLiteral("1");
    QVERIFY(items.SaveRecord(f));
    // Stored before the check existed.
    Db().ExecSQL(QStringLiteral("update gz_accountfields set FieldFormula='1; drop table employee'"));
    FFixture->Prompts().Clear();
    QWidget parent;
    // Opening the window checks each stored formula. It reports this one once, as set / item and
    // then the reason, and the window still opens.
    ShowAccountSets(&parent);
    QVERIFY(parent.findChild<TgzAccountListFrm*>());
    QCOMPARE(FFixture->Prompts().Messages.size(), 1);
    QVERIFY2(FFixture->Prompts().LastText().contains(QStringLiteral("甲 / 扣款: 计算公式中不能含有 \";\"")),
             qPrintable(FFixture->Prompts().LastText()));
}

void TestGzAccountWin::printOffersGroup34() {
    const RgzAccount r = Seed(QStringLiteral("管理人员"), true);
    TgzAccountListFrm window;
    QVERIFY(window.SelectAccount(r.Id));
    int group = 0;
    const auto shown = RunReporterWindow;
    // A recorder stands in for the reporter and notes the group the window asks for.
    RunReporterWindow = [&group](TReporterFrm& reporter) { group = reporter.Group(); };
    Action(window, "actPrint")->trigger();
    QCOMPARE(group, 34);

    group = 0;
    // An operator holding only right 44 may use the window but not print. The refusal message
    // appears and no reporter is asked for.
    CurrentOperator().LoginId = QStringLiteral("会计");
    CurrentOperator().Rights = QStringLiteral(",44,");
    Action(window, "actPrint")->trigger();
    QCOMPARE(group, 0);
    QCOMPARE(FFixture->Prompts().LastText(), QStringLiteral("\r\n对不起,您没有该功能的操作权限,请与管理员联系(10002).\t"));
    RunReporterWindow = shown;
}
#include "tst_gzaccountwin.moc"

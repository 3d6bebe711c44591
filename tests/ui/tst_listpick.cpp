/*
 * Drives the picker window TListPickFrm and PickFromList the way a user would, with clicks, typing
 * and menu actions. The tests check the data set's filter and rows, the calls the list records,
 * and the prompts the scripted prompter captures. init gives each test a fresh database fixture,
 * so Db() and the prompter are in place, plus a five-row in-memory data set and a recording list
 * over that set. cleanup tears these down in reverse order, the list first, since it holds a
 * reference to the set.
 */
#include "data/DataSet.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "support/TestDatabase.h"
#include "ui/DBGrid.h"
#include "ui/ListPick.h"
#include "ui/ViewList.h"
#include "ui/zqComboBox.h"
#include "ui/zqEdit.h"
#include "ui/zqPopupMenu.h"
#include <QAction>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

// Used as the tag of each picker's grid; only gridShowsTheSetUnderItsLayout stores a layout row
// under it.
constexpr int LayoutId = 52;

// A list over the test data set that records what the picker asked of it; deleting removes the
// current row, accepting hands the current name over and answers as told.
class TRecordingList : public IViewList {
public:
    // Keeps a reference to the data set, so the set must outlive the list.
    explicit TRecordingList(TDataSet& dataSet) : FDataSet(dataSet) {}

    void Add() override { Calls << QStringLiteral("Add"); }
    void Edit() override { Calls << QStringLiteral("Edit:") + Current(); }
    // Records the current name, then returns AcceptAnswer, which okAsksTheList sets in order to
    // try both answers.
    bool Accept() override {
        Calls << QStringLiteral("Accept:") + Current();
        return AcceptAnswer;
    }

    QStringList Calls;
    bool AcceptAnswer = true;

protected:
    // Reached through the picker's delete action after the confirmation; it removes the current
    // record and always reports success.
    bool DeleteCurrent() override {
        Calls << QStringLiteral("Delete:") + Current();
        FDataSet.Delete();
        return true;
    }

private:
    QString Current() const { return FDataSet.FieldByName(QStringLiteral("Name"))->AsString(); }

    TDataSet& FDataSet;
};

// The exact confirmation text, including its leading line break and trailing tabs.
const QString kConfirm = QStringLiteral("\r\n确定要删除记录吗?\t\t");

// A widget sees a double click as press, release, double click, release.
void DoubleClick(QWidget* widget, const QPoint& pos) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
}

// Finds an action of the grid's popup menu by object name, and returns null when no action has
// that name.
QAction* MenuItem(TListPickFrm& window, const char* name) {
    return window.Grid()->PopupMenuZq()->findChild<QAction*>(QString::fromLatin1(name));
}

} // namespace

// The generic picker "选择" over a list and its data set, driven as a clerk drives it.
class TestListPick : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void gridShowsTheSetUnderItsLayout();
    void menuWrapsTheGridsItemsWithTheListsOperations();
    void searchItemsAreTheStoredTextFields();
    void searchFilters_data();
    void searchFilters();
    void typingBeforeChoosingAnItemDoesNotFilter();
    void choosingAnItemEmptiesTheValueAndFocusesIt();
    void closingGivesTheSetItsFilterBack();
    void okAsksTheList_data();
    void okAsksTheList();
    void doubleClickActsAsOk();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void withoutAListOkClosesAndTheOperationsAreOff();

private:
    QStringList Names() const;

    std::unique_ptr<TDbFixture> FFixture;
    std::unique_ptr<TDataSet> FSet;
    std::unique_ptr<TRecordingList> FList;
};

// The texts are chosen for the search: a quote, a percent sign and digits that the filter must
// treat as plain characters. Shown is calculated, so the loaded rows give no value for it.
void TestListPick::init() {
    FFixture = std::make_unique<TDbFixture>();
    FSet = std::make_unique<TDataSet>();
    FSet->AddField(QStringLiteral("Id"), TFieldType::Integer, {}, false);
    FSet->AddField(QStringLiteral("Name"), TFieldType::Text, QStringLiteral("项目名称"), true, 20);
    FSet->AddField(QStringLiteral("Code"), TFieldType::Text, QStringLiteral("编号"), true, 10);
    FSet->AddField(QStringLiteral("Amount"), TFieldType::Float, QStringLiteral("金额"));
    FSet->AddField(QStringLiteral("Note"), TFieldType::Memo, QStringLiteral("备注"));
    FSet->AddField(QStringLiteral("Shown"), TFieldType::Text, QStringLiteral("显示"))->SetCalculated(true);
    TSqlRows rows;
    rows.Columns = {"Id", "Name", "Code", "Amount", "Note"};
    rows.Rows << QVariantList{1, QStringLiteral("交通补贴"), "01", 100.0, QStringLiteral("ab")}
              << QVariantList{2, QStringLiteral("Abc 午餐"), "02", 50.0, QString()}
              << QVariantList{3, QStringLiteral("O'Brien 奖"), "03", 10.0, QString()}
              << QVariantList{4, QStringLiteral("降温费 50%"), "04", 5.0, QString()}
              << QVariantList{5, QStringLiteral("取暖费 5000"), "05", 8.0, QString()};
    FSet->Load(rows);
    FList = std::make_unique<TRecordingList>(*FSet);
}

void TestListPick::cleanup() {
    FList.reset();
    FSet.reset();
    FFixture.reset();
}

// Reads the Name column of each record the set currently shows, so the result reflects any filter.
QStringList TestListPick::Names() const {
    QStringList names;
    for (int row = 0; row < FSet->RecordCount(); ++row)
        names << FSet->ValueAt(row, 1).toString();
    return names;
}

void TestListPick::gridShowsTheSetUnderItsLayout() {
    // The grid's layout only has to start with the stored one, because more may follow it.
    Db().ExecSQL(QStringLiteral("insert into syscols(F02, F06) values (:Id, :Layout)"),
                 {MakeParam(QStringLiteral("Id"), LayoutId),
                  MakeParam(QStringLiteral("Layout"), QStringLiteral("Code=True40\r\nName=True90\r\n"))});
    TListPickFrm window(FList.get(), *FSet, LayoutId, nullptr);
    QCOMPARE(window.windowTitle(), QStringLiteral("选择"));
    QCOMPARE(window.Grid()->Tag(), LayoutId);
    QCOMPARE(window.Grid()->DataSet(), FSet.get());
    QCOMPARE(window.Grid()->RowCount(), 5);
    QVERIFY(window.Grid()->Layout().startsWith(QStringLiteral("Code=True40\r\nName=True90\r\n")));
}

void TestListPick::menuWrapsTheGridsItemsWithTheListsOperations() {
    TListPickFrm window(FList.get(), *FSet, LayoutId, nullptr);
    const QStringList captions = window.Grid()->PopupMenuZq()->Captions();
    // The list's own items open and close the menu, and the grid's items stay between them.
    QCOMPARE(captions.mid(0, 3), (QStringList{"新建", "修改", "-"}));
    QCOMPARE(captions.mid(captions.size() - 2), (QStringList{"-", "删除"}));
    QVERIFY(captions.contains(QStringLiteral("列选择"))); // the grid's own items stay between

    // Record numbers count from 1 here: record 2 is Abc 午餐, as the expected Edit call confirms.
    FSet->SetRecNo(2);
    MenuItem(window, "actNew")->trigger();
    MenuItem(window, "actEdit")->trigger();
    window.AddButton()->click(); // 新添
    QCOMPARE(FList->Calls, (QStringList{"Add", "Edit:Abc 午餐", "Add"}));
    QCOMPARE(window.SettingButton()->text(), QStringLiteral("设置 ▼"));
}

void TestListPick::searchItemsAreTheStoredTextFields() {
    TListPickFrm window(FList.get(), *FSet, LayoutId, nullptr);
    TzqComboBox* items = window.SearchField();
    QStringList labels, names;
    for (int i = 0; i < items->count(); ++i) {
        labels << items->itemText(i);
        names << items->itemData(i).toString();
    }
    // Neither the memo nor the computed field, nor a number.
    QCOMPARE(labels, (QStringList{"项目名称", "编号"}));
    QCOMPARE(names, (QStringList{"Name", "Code"}));
    // No item is chosen at first, which is why typing before choosing an item does not filter.
    QCOMPARE(items->currentIndex(), -1);
    QVERIFY(window.SearchValue()->text().isEmpty());
}

// item is the search field's index (0 for Name, 1 for Code). A quote in the typed text is doubled,
// while a percent sign or underscore is escaped with a backslash, and the escape clause is added
// only then. "ab" finds Abc 午餐, so matching ignores case, but not 交通补贴, whose Note "ab" is not
// searched. "0%" finds 降温费 50% but not 取暖费 5000, and no name holds an underscore.
void TestListPick::searchFilters_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("ab over the name") << 0 << "ab" << "Name like '%ab%'" << QStringList{"Abc 午餐"};
    QTest::newRow("over the code") << 1 << "3" << "Code like '%3%'" << QStringList{"O'Brien 奖"};
    QTest::newRow("a quote is a character") << 0 << "O'B" << "Name like '%O''B%'" << QStringList{"O'Brien 奖"};
    QTest::newRow("a percent is a character")
        << 0 << "0%" << "Name like '%0\\%%' escape '\\'" << QStringList{"降温费 50%"};
    QTest::newRow("an underscore is a character") << 0 << "_" << "Name like '%\\_%' escape '\\'" << QStringList{};
}

void TestListPick::searchFilters() {
    QFETCH(int, item);
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QStringList, shown);
    TListPickFrm window(FList.get(), *FSet, LayoutId, nullptr);
    window.SearchField()->setCurrentIndex(item);
    QTest::keyClicks(window.SearchValue(), typed);
    QVERIFY(FSet->Filtered());
    QCOMPARE(FSet->Filter(), filter);
    QCOMPARE(Names(), shown);
    QCOMPARE(window.Grid()->RowCount(), shown.size());

    // Clearing the value lifts the filter, and no step above asks the user anything.
    window.SearchValue()->clear(); // an empty value shows every row again
    QVERIFY(!FSet->Filtered());
    QCOMPARE(FSet->RecordCount(), 5);
    QVERIFY(FFixture->Prompts().Messages.isEmpty());
}

void TestListPick::typingBeforeChoosingAnItemDoesNotFilter() {
    TListPickFrm window(FList.get(), *FSet, LayoutId, nullptr);
    QTest::keyClicks(window.SearchValue(), QStringLiteral("ab"));
    QVERIFY(!FSet->Filtered());
    QCOMPARE(FSet->RecordCount(), 5);
}

void TestListPick::choosingAnItemEmptiesTheValueAndFocusesIt() {
    TListPickFrm window(FList.get(), *FSet, LayoutId, nullptr);
    window.SearchField()->setCurrentIndex(0);
    QTest::keyClicks(window.SearchValue(), QStringLiteral("ab"));
    QVERIFY(FSet->Filtered());
    // Focus is taken away first, so the check below shows that choosing an item moves focus back
    // into the value.
    window.SearchValue()->clearFocus();
    window.SearchField()->setCurrentIndex(1);
    QVERIFY(window.SearchValue()->text().isEmpty());
    QVERIFY(!FSet->Filtered());
    QCOMPARE(window.focusWidget(), static_cast<QWidget*>(window.SearchValue()));
}

// Amount >= 10 leaves 交通补贴, Abc 午餐 and O'Brien 奖. Searching 5 in Code replaces that filter rather
// than narrowing it, since it shows 取暖费 5000, whose amount is 8. Once the window is gone at the
// end of the block, the set's own filter is back.
void TestListPick::closingGivesTheSetItsFilterBack() {
    FSet->SetFilter(QStringLiteral("Amount >= 10"));
    FSet->SetFiltered(true);
    {
        TListPickFrm window(FList.get(), *FSet, LayoutId, nullptr);
        window.SearchField()->setCurrentIndex(1);
        QTest::keyClicks(window.SearchValue(), QStringLiteral("5"));
        QCOMPARE(Names(), QStringList{"取暖费 5000"});
    }
    QCOMPARE(FSet->Filter(), QStringLiteral("Amount >= 10"));
    QCOMPARE(Names(), (QStringList{"交通补贴", "Abc 午餐", "O'Brien 奖"}));
}

void TestListPick::okAsksTheList_data() {
    QTest::addColumn<bool>("accepts");
    QTest::newRow("list accepts") << true;
    QTest::newRow("list refuses") << false;
}

// Record 3 is O'Brien 奖. PickFromList hands the window to the callback, which clicks OK and
// reports whether the window closed as accepted. The pick follows the list's answer, and a refusal
// leaves the window not accepted.
void TestListPick::okAsksTheList() {
    QFETCH(bool, accepts);
    FList->AcceptAnswer = accepts;
    FSet->SetRecNo(3);
    bool closedWithOk = false;
    const bool picked = PickFromList(FList.get(), *FSet, LayoutId, nullptr, [&](TListPickFrm& window) {
        window.OkButton()->click();
        closedWithOk = window.result() == QDialog::Accepted;
        return closedWithOk;
    });
    QCOMPARE(picked, accepts);
    QCOMPARE(closedWithOk, accepts);
    QCOMPARE(FList->Calls, QStringList{"Accept:O'Brien 奖"});
}

void TestListPick::doubleClickActsAsOk() {
    TListPickFrm window(FList.get(), *FSet, LayoutId, nullptr);
    window.show();
    // Mouse positions need a shown, laid-out view, so the test waits until the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTableView* view = window.Grid()->View();
    // Model row 1 counts from 0, so it is the second record, Abc 午餐.
    const QPoint at = view->visualRect(view->model()->index(1, 0)).center();
    DoubleClick(view->viewport(), at);
    QCOMPARE(FList->Calls, QStringList{"Accept:Abc 午餐"});
    QCOMPARE(window.result(), int(QDialog::Accepted));
    QVERIFY(!window.isVisible());
}

// The queued answer is what the scripted prompter returns to the confirmation: OK deletes O'Brien
// 奖 and leaves 4 rows, while Cancel makes no list call and keeps 5.
void TestListPick::deleteAsksFirst_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<int>("rows");
    QTest::newRow("OK deletes") << int(TPromptButton::Ok) << QStringList{"Delete:O'Brien 奖"} << 4;
    QTest::newRow("Cancel keeps the record") << int(TPromptButton::Cancel) << QStringList{} << 5;
}

void TestListPick::deleteAsksFirst() {
    QFETCH(int, answer);
    QFETCH(QStringList, calls);
    QFETCH(int, rows);
    TListPickFrm window(FList.get(), *FSet, LayoutId, nullptr);
    FSet->SetRecNo(3);
    FFixture->Prompts().ButtonAnswers.enqueue(TPromptButton(answer));
    MenuItem(window, "actDelete")->trigger();
    // Exactly one prompt is asked, a warning with OK and Cancel, before any list call.
    QCOMPARE(FFixture->Prompts().Texts(), QStringList{kConfirm});
    const TMessageRequest& asked = FFixture->Prompts().Messages.first();
    QCOMPARE(asked.Icon, TPromptIcon::Warning);
    QCOMPARE(asked.Buttons, (QList<TPromptButton>{TPromptButton::Ok, TPromptButton::Cancel}));
    QCOMPARE(FList->Calls, calls);
    QCOMPARE(window.Grid()->RowCount(), rows);
}

void TestListPick::withoutAListOkClosesAndTheOperationsAreOff() {
    // Without a list, adding and the three menu operations are disabled and deleting asks nothing,
    // yet OK still closes the window as accepted.
    TListPickFrm window(nullptr, *FSet, LayoutId, nullptr);
    QVERIFY(!window.AddButton()->isEnabled());
    for (const char* name : {"actNew", "actEdit", "actDelete"})
        QVERIFY2(!MenuItem(window, name)->isEnabled(), name);
    window.DeleteRecord();
    QVERIFY(FFixture->Prompts().Messages.isEmpty());
    window.OkButton()->click();
    QCOMPARE(window.result(), int(QDialog::Accepted));
}

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class is declared
// in this source.
QTEST_MAIN(TestListPick)
#include "tst_listpick.moc"

/*
 * Tests the employee picker window 职员查找 and the edit box that opens it, driving them through
 * buttons, key presses and mouse clicks. PickEmployee opens the window on a given employee and
 * hands control to a runner lambda, which plays the clerk and returns whether the dialog was
 * accepted. Pressing OK passes the current employee to a callback, whose answer decides whether
 * the window closes. A finder runner stands in for the advanced-search dialog. init seeds four
 * employees, one of them departed and one whose code holds an underscore, and the fixture records
 * every prompt for checking afterwards.
 */
#include "config/Options.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "operators/CurrentOperator.h"
#include "personnel/EmpPick.h"
#include "personnel/EmpPickEdit.h"
#include "personnel/EmployeeList.h"
#include "support/EmployeeFixtures.h"
#include "support/TestDatabase.h"
#include "ui/DBGrid.h"
#include "ui/zqEdit.h"
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

// The exact text, with its line break and tabs, of the information prompt raised when the finder
// finds nobody.
const QString kNothingFound = QStringLiteral("\r\n没有找到相关记录.\t\t");

// Reads the Name column of every row by index rather than by moving the cursor, so listing the
// names leaves the picker's current employee as it was.
QStringList ListedNames(const TEmpPickFrm& window) {
    QStringList names;
    TDataSet& rows = window.List().DataSet();
    for (int row = 0; row < rows.RecordCount(); ++row)
        names << rows.ValueAt(row, rows.FieldByName(QStringLiteral("Name"))->Index()).toString();
    return names;
}

// The grid layout is a CRLF-separated list of column entries; the entries that contain "=True" are
// the visible columns, each with its width.
QStringList ShownColumns(const TEmpPickFrm& window) {
    QStringList shown;
    for (const QString& line : window.Grid()->Layout().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        if (line.contains(QLatin1String("=True")))
            shown << line;
    return shown;
}

int CurrentId(const TEmpPickFrm& window) { return window.List().IdFld->AsInteger(); }

// A widget sees a double click as press, release, double click, release.
void DoubleClick(QWidget* widget, const QPoint& pos) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
}

// Types the name into the finder's name box and presses 确定; true when the finder closed.
bool FinderOkWithName(TEmpFindFrm& finder, const QString& name) {
    // The finder's name box is found by its object name edtName, so renaming that widget breaks
    // every test that uses the finder.
    auto* box = finder.findChild<TzqEdit*>(QStringLiteral("edtName"));
    box->setText(name);
    finder.OkButton()->click();
    // Reports whether 确定 actually accepted the finder; it stays open when nothing matches.
    return finder.result() == QDialog::Accepted;
}

} // namespace

// The employee picker "职员查找" and its edit box, driven as a clerk drives them.
class TestEmpPick : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void opensOnTheGivenEmployee_data();
    void opensOnTheGivenEmployee();
    void okHandsTheCurrentEmployeeToTheCallback_data();
    void okHandsTheCurrentEmployeeToTheCallback();
    void okNeedsACallbackAndAnEmployee();
    void doubleClickActsAsOk();
    void findSearchesTheKeywordAlone();
    void advancedKeepsTheFinderOpenUntilSomebodyIsFound();
    void pickingIntoARecord();
    void editBoxStoredValues_data();
    void editBoxStoredValues();
    void editBoxPicksOnItsEmployee_data();
    void editBoxPicksOnItsEmployee();

private:
    // A fresh database fixture for each test; its Prompts record shows which message boxes were
    // raised.
    std::unique_ptr<TDbFixture> FFixture;
};

void TestEmpPick::init() {
    FFixture = std::make_unique<TDbFixture>();
    ResetOptions();
    CurrentOperator().LoginId = QStringLiteral("sa");
    CurrentOperatorRights() = ROperatorRight();
    // Employee 3 has departed, and employee 4's code D_04 holds an underscore, for the wildcard
    // checks.
    SeedDepartments({"01=总部", "02=销售部"});
    SeedEmployee(QStringLiteral("Id=1;Name=张三;Tel=13800000001;j.Code=A001;j.DutyDeptId=1"));
    SeedEmployee(QStringLiteral("Id=2;Name=李四;Tel=13900000002;j.Code=B002;j.DutyDeptId=2"));
    SeedEmployee(QStringLiteral("Id=3;Name=王三;j.Code=C003;d.DisDate=2020-05-01"));
    SeedEmployee(QStringLiteral("Id=4;Name=赵六;j.Code=D_04;j.DutyDeptId=2"));
}

void TestEmpPick::cleanup() {
    ResetOptions();
    FFixture.reset();
}

void TestEmpPick::opensOnTheGivenEmployee_data() {
    QTest::addColumn<int>("given");
    QTest::addColumn<int>("current");
    QTest::newRow("a listed employee") << 2 << 2;
    // An id the list lacks, or no id at all, leaves the first row current, which is employee 1.
    QTest::newRow("one the list lacks: the first row") << 99 << 1;
    QTest::newRow("none") << 0 << 1;
}

void TestEmpPick::opensOnTheGivenEmployee() {
    QFETCH(int, given);
    QFETCH(int, current);
    int shownRow = -1;
    // The checks sit in a lambda that is called at once, because QCOMPARE returns from its
    // enclosing function and the runner must return a bool. The runner returns false, so the
    // picker is closed as cancelled.
    PickEmployee(given, [](const REmployee&) { return true; }, nullptr, [&](TEmpPickFrm& window) {
        // Everybody, the departed too, in Id order, under the picker's own layout.
        [&] {
            QCOMPARE(window.windowTitle(), QStringLiteral("职员查找"));
            QCOMPARE(window.Grid()->Tag(), 2);
            // Until a layout is saved for it: what a clerk looks a person up by.
            QCOMPARE(ShownColumns(window), (QStringList{"Code=True80", "Name=True80", "Sex=True40", "DutyDeptName=True100", "DutyName=True80",
                                                  "EmployType=True80", "Tel=True110", "Joindate=True80", "IdCode=True150"}));
            QCOMPARE(ListedNames(window), (QStringList{"张三", "李四", "王三", "赵六"}));
            QCOMPARE(CurrentId(window), current);
        }();
        // The rows are in Id order with Ids 1 to 4, so the grid row shown is the current Id minus
        // one.
        shownRow = window.Grid()->View()->currentIndex().row();
        return false;
    });
    QCOMPARE(shownRow, current - 1);
    QVERIFY(FFixture->Prompts().Messages.isEmpty());
}

void TestEmpPick::okHandsTheCurrentEmployeeToTheCallback_data() {
    QTest::addColumn<bool>("answer");
    QTest::newRow("the callback takes him: the picker closes") << true;
    QTest::newRow("the callback refuses: the picker stays open") << false;
}

void TestEmpPick::okHandsTheCurrentEmployeeToTheCallback() {
    QFETCH(bool, answer);
    QList<REmployee> handed;
    bool stillOpen = false;
    const bool picked = PickEmployee(
        4, [&](const REmployee& employee) { handed << employee; return answer; }, nullptr,
        [&](TEmpPickFrm& window) {
            window.show();
            window.OkButton()->click();
            // Visibility is read right after the click, because the callback's answer alone
            // decides whether OK closes the window.
            stillOpen = window.isVisible();
            return window.result() == QDialog::Accepted;
        });
    QCOMPARE(picked, answer);
    QCOMPARE(stillOpen, !answer);
    // Whatever the answer, the callback is called exactly once, with the whole record of the
    // current employee, including the name of the duty department.
    QCOMPARE(handed.size(), 1);
    QCOMPARE(handed.first().Id, 4);
    QCOMPARE(handed.first().Name, QStringLiteral("赵六"));
    QCOMPARE(handed.first().Code, QStringLiteral("D_04"));
    QCOMPARE(handed.first().DutyDeptName, QStringLiteral("销售部"));
}

void TestEmpPick::okNeedsACallbackAndAnEmployee() {
    TEmpPickFrm window;
    // With no callback set, the OK button stays disabled.
    QVERIFY(!window.OkButton()->isEnabled()); // nobody to hand the choice to

    int calls = 0;
    window.SetCallback([&](const REmployee&) { ++calls; return true; });
    QVERIFY(window.OkButton()->isEnabled());
    window.show();
    window.SearchEdit()->setText(QStringLiteral("没有这个人"));
    window.Find();
    QCOMPARE(window.Grid()->RowCount(), 0);
    // OK over an empty list calls nothing and does not close the window; a result of 0 means the
    // dialog was never accepted.
    window.OkButton()->click(); // over an empty list: nothing happens
    QCOMPARE(calls, 0);
    QVERIFY(window.isVisible());
    QCOMPARE(window.result(), 0);
}

void TestEmpPick::doubleClickActsAsOk() {
    QList<int> handed;
    TEmpPickFrm window;
    window.SetCallback([&](const REmployee& employee) { handed << employee.Id; return true; });
    window.show();
    // The window must be exposed before visualRect gives real coordinates for the click to land on
    // row 1.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTableView* view = window.Grid()->View();
    // Grid row 1 is employee 2, because rows are in Id order.
    DoubleClick(view->viewport(), view->visualRect(view->model()->index(1, 0)).center());
    QCOMPARE(handed, QList<int>{2});
    QCOMPARE(window.result(), int(QDialog::Accepted));
}

void TestEmpPick::findSearchesTheKeywordAlone() {
    TEmpPickFrm window;
    window.SetCallback([](const REmployee&) { return true; });
    window.SetFinderRunner([](TEmpFindFrm& finder) { return FinderOkWithName(finder, QStringLiteral("李")); });
    window.show();
    // Advanced runs the finder through the runner set above; its name condition 李 leaves only 李四.
    window.Advanced();
    QCOMPARE(ListedNames(window), QStringList{"李四"});

    // The finder's conditions go; the keyword is the only one. Return searches without closing.
    window.SearchEdit()->setText(QStringLiteral("三"));
    // Return in the search box searches without closing the picker, and the finder's conditions
    // are dropped. The keyword 三 therefore finds 王三 even though he has departed.
    QTest::keyClick(window.SearchEdit(), Qt::Key_Return);
    QVERIFY(window.isVisible());
    QCOMPARE(ListedNames(window), (QStringList{"张三", "王三"}));

    // Typed wildcards are plain characters.
    window.SearchEdit()->setText(QStringLiteral("D_"));
    // The keyword D_ matches only the code D_04, because the underscore is taken literally.
    window.FindButton()->click();
    QCOMPARE(ListedNames(window), QStringList{"赵六"});
    window.SearchEdit()->setText(QStringLiteral("%"));
    window.FindButton()->click();
    QCOMPARE(ListedNames(window), QStringList{});

    // An empty keyword lists all four employees again.
    window.SearchEdit()->clear();
    window.FindButton()->click();
    QCOMPARE(ListedNames(window).size(), 4);
    QVERIFY(FFixture->Prompts().Messages.isEmpty());
}

void TestEmpPick::advancedKeepsTheFinderOpenUntilSomebodyIsFound() {
    TEmpPickFrm window;
    QList<bool> closed;
    window.SetFinderRunner([&](TEmpFindFrm& finder) {
        closed << FinderOkWithName(finder, QStringLiteral("没有这个人"));
        closed << FinderOkWithName(finder, QStringLiteral("三"));
        return closed.last();
    });
    // The button runs the finder: the first attempt finds nobody, so the finder stays open and
    // raises one information prompt; the second attempt, 三, closes it.
    window.AdvancedButton()->click();
    QCOMPARE(closed, (QList<bool>{false, true}));
    QCOMPARE(FFixture->Prompts().Texts(), QStringList{kNothingFound});
    QCOMPARE(FFixture->Prompts().Messages.first().Icon, TPromptIcon::Information);
    // The finder leaves out the departed unless asked for them.
    QCOMPARE(ListedNames(window), QStringList{"张三"});
}

void TestEmpPick::pickingIntoARecord() {
    REmployee record;
    record.Name = QStringLiteral("原来的");
    const auto pick = [&](bool confirm) {
        return PickEmployee(1, record, nullptr, [&](TEmpPickFrm& window) {
            // Locate moves the current row to employee 4 before the runner decides, so only that
            // employee can be copied into the record.
            window.Locate(4);
            if (confirm)
                window.OkButton()->click();
            return window.result() == QDialog::Accepted;
        });
    };
    QVERIFY(!pick(false));
    QCOMPARE(record.Name, QStringLiteral("原来的")); // cancelled: untouched
    QVERIFY(pick(true));
    QCOMPARE(record.Id, 4);
    QCOMPARE(record.Name, QStringLiteral("赵六"));
}

void TestEmpPick::editBoxStoredValues_data() {
    QTest::addColumn<QVariant>("id");
    QTest::addColumn<bool>("empty");
    QTest::newRow("an employee") << QVariant(2) << false;
    QTest::newRow("Null leaves the box empty") << QVariant() << true;
}

void TestEmpPick::editBoxStoredValues() {
    QFETCH(QVariant, id);
    QFETCH(bool, empty);
    TEmpPickEdit box;
    // Setting a new employee replaces everything the box held before, so nothing from 赵六 survives.
    box.SetEmployee(4, QStringLiteral("赵六")); // whatever it held goes first
    box.SetEmployee(id, QStringLiteral("李四"));
    QCOMPARE(box.IsEmpty(), empty);
    QCOMPARE(box.Value(), empty ? QVariant() : id);
    QCOMPARE(box.text(), empty ? QString() : QStringLiteral("李四"));
    // Tag holds the employee id, 2 here, or 0 when the box is empty.
    QCOMPARE(box.Tag(), empty ? 0 : 2);
    box.Clear();
    // Clear leaves no record behind, together with a null value, empty text and a Tag of 0.
    QVERIFY(!box.Record());
    QVERIFY(box.Value().isNull());
    QVERIFY(box.text().isEmpty());
    QCOMPARE(box.Tag(), 0);
}

void TestEmpPick::editBoxPicksOnItsEmployee_data() {
    QTest::addColumn<QVariant>("held");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("openedOn");
    QTest::addColumn<QVariant>("value");
    // An empty box opens the picker on the first row, employee 1; a box that holds an employee
    // opens on that employee.
    QTest::newRow("empty box, pick") << QVariant() << true << 1 << QVariant(4);
    QTest::newRow("held employee, pick") << QVariant(2) << true << 2 << QVariant(4);
    QTest::newRow("held employee, cancel") << QVariant(2) << false << 2 << QVariant(2);
}

void TestEmpPick::editBoxPicksOnItsEmployee() {
    QFETCH(QVariant, held);
    QFETCH(bool, confirm);
    QFETCH(int, openedOn);
    QFETCH(QVariant, value);
    TEmpPickEdit box;
    box.SetEmployee(held, QStringLiteral("李四"));
    int current = 0;
    box.SetRunner([&](TEmpPickFrm& window) {
        current = CurrentId(window);
        window.Locate(4);
        if (confirm)
            window.OkButton()->click();
        return window.result() == QDialog::Accepted;
    });
    // RecordChanged is counted from here on, so the earlier SetEmployee call is not counted; a
    // cancelled pick leaves the value and the text as they were and emits nothing.
    QSignalSpy changed(&box, &TzqPickEdit::RecordChanged);
    QCOMPARE(box.Pick(), confirm);
    QCOMPARE(current, openedOn);
    QCOMPARE(box.Value(), value);
    QCOMPARE(box.text(), confirm ? QStringLiteral("赵六") : QStringLiteral("李四"));
    QCOMPARE(changed.count(), confirm ? 1 : 0);
}

// The picker is a widget window, so the test needs a full application object, unlike the finder
// test.
QTEST_MAIN(TestEmpPick)
#include "tst_emppick.moc"

/*
 * Drives the department window TDeptPickFrm through its widgets, the way a clerk would, against a
 * seeded test database. It covers both maintenance mode and picker mode. The window builds a tree
 * from codes of two digits per level and shows a detail panel for the current node. Adding and
 * editing put it into an editing state, which the save and cancel buttons end. Picker mode comes
 * from handing over a callback; PickDepartment and PickDepartments also take a hook that receives
 * the open window and acts on it. Messages and answers to questions go through the fixture's
 * prompt log and queued button answers, and access rights come from the global CurrentOperator,
 * which init resets.
 */
#include "data/Database.h"
#include "data/DataSet.h"
#include "data/DbValue.h"
#include "org/DepartmentSet.h"
#include "org/DeptPick.h"
#include "operators/CurrentOperator.h"
#include "support/TestDatabase.h"
#include "ui/zqEdit.h"
#include "ui/zqMemo.h"
#include <QAction>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextCursor>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Every row is meant as code=name; a row without '=' gets an empty name, since there is no default
// here.
void Seed(const QStringList& rows) {
    for (int i = 0; i < rows.size(); ++i)
        Db().ExecSQL(QStringLiteral("insert into department(Id, Code, Name) values (:Id, :Code, :Name)"),
                     {MakeParam(QStringLiteral("Id"), i + 1),
                      MakeParam(QStringLiteral("Code"), rows[i].section(u'=', 0, 0)),
                      MakeParam(QStringLiteral("Name"), rows[i].section(u'=', 1))});
}

// Ids follow this order: 01 = 1, 0100 = 2, 010000 = 3, 0101 = 4, 02 = 5. Later tests rely on 0100
// being Id 2 and 010000 being Id 3.
const QStringList kOrganisation{"01=总部", "0100=财务部", "010000=出纳组", "0101=人事部", "02=销售部"};

QStringList StoredCodes() {
    const TSqlRows rows = Db().Select(QStringLiteral("select Code from department order by Code"));
    QStringList codes;
    for (qsizetype i = 0; i < rows.Count(); ++i)
        codes << VarToText(rows.Value(i, 0));
    return codes;
}

// The tree as "name(child,child)" text, so a whole shape compares at once.
QString Shape(const QTreeWidgetItem* node) {
    QStringList children;
    for (int i = 0; i < node->childCount(); ++i)
        children << Shape(node->child(i));
    // A leaf prints only its text. For example, 总部 with children 财务部 and 人事部 gives 总部(财务部,人事部).
    return node->text(0) + (children.isEmpty() ? QString() : u'(' + children.join(u',') + u')');
}

QString Shape(const QTreeWidget* tree) {
    QStringList top;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        top << Shape(tree->topLevelItem(i));
    // Top-level nodes are separated by spaces; an empty tree gives an empty string.
    return top.join(u' ');
}

QPushButton* Button(const QWidget& window, const char* name) {
    // Looks the button up by object name, so a renamed button makes the test fail on a null
    // pointer.
    return window.findChild<QPushButton*>(QString::fromLatin1(name));
}

QString DetailCode(const TDeptPickFrm& window) {
    // edtCode1 shows the current department's code in the detail panel.
    return window.findChild<TzqEdit*>(QStringLiteral("edtCode1"))->text();
}

// Ends an add or an edit the way a clerk does: type the name, then press the editing panel's save
// button.
void Type(TDeptPickFrm& window, const QString& name) {
    window.NameEdit()->setText(name);
    Button(window, "btnSave2")->click();
}

} // namespace

// The department window in both its modes, driven as the clerk drives it.
class TestDeptPick : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void treeFollowsTheCodes_data();
    void treeFollowsTheCodes();
    void pickButtonsOnlyInPickerMode_data();
    void pickButtonsOnlyInPickerMode();
    void pickerHandsOverTheRecord_data();
    void pickerHandsOverTheRecord();
    void doubleClickPicksLeavesOnly_data();
    void doubleClickPicksLeavesOnly();
    void editAndDeleteNeedRight11_data();
    void editAndDeleteNeedRight11();
    void clerkBuildsThreeLevelsAndPicksTheNewest();
    void emptyNameIsRefused();
    void renameUpdatesNodeAndFullNamesBelow();
    void deleteAsksAndRemovesTheBranch_data();
    void deleteAsksAndRemovesTheBranch();
    void deleteOfADepartmentInUseSaysWhy();
    void editBoxesHoldNoMoreThanTheColumns();

private:
    std::unique_ptr<TDbFixture> FFixture;
};

void TestDeptPick::init() {
    FFixture = std::make_unique<TDbFixture>();
    // The operator is global and outlives each window, so every test starts again from login sa
    // with an empty rights list.
    CurrentOperator().LoginId = QStringLiteral("sa");
    CurrentOperator().Rights.clear();
}

void TestDeptPick::cleanup() {
    FFixture.reset();
}

void TestDeptPick::treeFollowsTheCodes_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QString>("firstCode");

    // An empty organisation gives an empty shape and no current code.
    QTest::newRow("empty") << QStringList() << ""
                           << "";
    QTest::newRow("three levels") << kOrganisation << "总部(财务部(出纳组),人事部) 销售部"
                                  << "01";
    // The parent 03 is missing: its child stands alone instead of joining the department before it.
    QTest::newRow("father row missing")
        << QStringList{"01=总部", "0100=财务部", "0300=仓库", "04=车间"} << "总部(财务部) 仓库 车间"
        << "01";
}

void TestDeptPick::treeFollowsTheCodes() {
    QFETCH(QStringList, rows);
    QFETCH(QString, shape);
    QFETCH(QString, firstCode);
    Seed(rows);
    TDeptPickFrm window;
    QCOMPARE(Shape(window.Tree()), shape);
    QCOMPARE(window.Current().Code, firstCode);
    const bool any = !rows.isEmpty();
    // The detail panel's parent is the stacked widget that swaps between the detail and empty
    // panels.
    auto* panels = window.findChild<QWidget*>(QStringLiteral("pnlDetail1"))->parentWidget();
    QCOMPARE(qobject_cast<QStackedWidget*>(panels)->currentWidget()->objectName(),
             any ? QStringLiteral("pnlDetail1") : QStringLiteral("pnlEmpty1"));
    // Add child and edit need a current node. Add sibling stays enabled even in an empty tree, so
    // the first department can still be created.
    QCOMPARE(window.findChild<QAction*>(QStringLiteral("actAddChild1"))->isEnabled(), any);
    QCOMPARE(Button(window, "btnEdit1")->isEnabled(), any);
    QVERIFY(window.findChild<QAction*>(QStringLiteral("actAddSibling1"))->isEnabled());
    if (any) {
        // The first top-level node is expanded, and the action texts name the current department,
        // the first row.
        QVERIFY(window.Tree()->topLevelItem(0)->isExpanded());
        QCOMPARE(window.findChild<QAction*>(QStringLiteral("actAddChild1"))->text(),
                 QStringLiteral("添加 \"总部\" 的子项..."));
        QCOMPARE(window.findChild<QAction*>(QStringLiteral("actAddSibling1"))->text(),
                 QStringLiteral("添加 \"总部\" 的同级项目..."));
    }
}

void TestDeptPick::pickButtonsOnlyInPickerMode_data() {
    QTest::addColumn<bool>("picker");
    QTest::newRow("maintenance") << false;
    QTest::newRow("picker") << true;
}

void TestDeptPick::pickButtonsOnlyInPickerMode() {
    QFETCH(bool, picker);
    Seed(kOrganisation);
    QList<bool> visible; // 选定, 不选, 关闭
    const auto callback =
        picker ? TDeptPickFrm::TPickCallback([](const RDepartment&) { return 1; }) : nullptr;
    // The hook only inspects the buttons, then returns 0.
    PickDepartment({}, callback, nullptr, [&](TDeptPickFrm& window) {
        for (const char* name : {"btnPick1", "btnNone1", "btnClose1"})
            visible << !Button(window, name)->isHidden();
        return 0;
    });
    // Close shows in both modes; pick and none show only when a callback was given.
    QCOMPARE(visible, (QList<bool>{picker, picker, true}));
}

void TestDeptPick::pickerHandsOverTheRecord_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("fatherCode");
    QTest::addColumn<QString>("fatherPath");
    QTest::addColumn<QString>("path");

    // Picking 0100 hands over Id 2, father 01, and the full paths of both the father and the
    // department.
    QTest::newRow("选定") << "btnPick1"
                          << "0100" << 2 << "01"
                          << "总部"
                          << "总部财务部";
    // The none button still counts as a pick: the callback runs once, with an empty record.
    QTest::newRow("不选") << "btnNone1"
                          << "" << 0 << ""
                          << ""
                          << "";
}

void TestDeptPick::pickerHandsOverTheRecord() {
    QFETCH(QString, button);
    QFETCH(QString, code);
    QFETCH(int, id);
    QFETCH(QString, fatherCode);
    QFETCH(QString, fatherPath);
    QFETCH(QString, path);
    Seed(kOrganisation);
    QList<RDepartment> picked;
    // The first argument preselects 0100 before the hook presses a button.
    const int result = PickDepartment(
        QStringLiteral("0100"),
        [&](const RDepartment& r) {
            picked << r;
            return 1;
        },
        nullptr,
        [&](TDeptPickFrm& window) {
            window.findChild<QPushButton*>(button)->click();
            return window.result();
        });
    QCOMPARE(result, 1);
    QCOMPARE(picked.size(), 1);
    QCOMPARE(picked[0].Code, code);
    QCOMPARE(picked[0].Id, id);
    QCOMPARE(picked[0].FatherCode, fatherCode);
    QCOMPARE(picked[0].FatherPath, fatherPath);
    QCOMPARE(picked[0].Path, path);

    // PickDepartments gets no starting code, so the hook selects 0100 itself. The none button
    // yields an empty list.
    const QList<RShortDept> shortList = PickDepartments(nullptr, [&](TDeptPickFrm& window) {
        window.SelectCode(QStringLiteral("0100"));
        window.findChild<QPushButton*>(button)->click();
        return window.result();
    });
    QCOMPARE(shortList.size(), id ? 1 : 0);
    if (id)
        QCOMPARE(shortList[0].Name, QStringLiteral("财务部"));
}

void TestDeptPick::doubleClickPicksLeavesOnly_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("picked");
    QTest::newRow("leaf") << "010000" << true;
    QTest::newRow("with children") << "0100" << false;
}

void TestDeptPick::doubleClickPicksLeavesOnly() {
    QFETCH(QString, code);
    QFETCH(bool, picked);
    Seed(kOrganisation);
    TDeptPickFrm window;
    QString handed;
    window.SetPickCallback([&](const RDepartment& r) {
        handed = r.Code;
        return 1;
    });
    // The tree is expanded so the leaf has a visible rectangle to click.
    window.Tree()->expandAll();
    window.show();
    // Waiting for exposure lets the mouse events reach a shown viewport.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTreeWidgetItem* node = window.FindNode(code);
    window.Tree()->setCurrentItem(node);
    // A widget sees a double click as press, release, double click, release.
    const QPoint at = window.Tree()->visualItemRect(node).center();
    QTest::mouseClick(window.Tree()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(window.Tree()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(window.Tree()->viewport(), Qt::LeftButton, {}, at);
    // Only a leaf is handed over and closes the window with result 1. 0100 has 010000 below it, so
    // the callback never runs and the result stays 0.
    QCOMPARE(handed, picked ? code : QString());
    QCOMPARE(window.result(), picked ? 1 : 0);
}

void TestDeptPick::editAndDeleteNeedRight11_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("rights");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("edit without 11") << "btnEdit1"
                                     << ",9,,110," << false;
    QTest::newRow("delete without 11") << "btnDelete1"
                                       << ",9,,110," << false;
    QTest::newRow("edit with 11") << "btnEdit1"
                                  << ",9,,11," << true;
    QTest::newRow("delete with 11") << "btnDelete1"
                                    << ",11," << true;
}

void TestDeptPick::editAndDeleteNeedRight11() {
    QFETCH(QString, action);
    QFETCH(QString, rights);
    QFETCH(bool, allowed);
    Seed(kOrganisation);
    CurrentOperator().LoginId = QStringLiteral("li");
    CurrentOperator().Rights = rights;
    TDeptPickFrm window;
    // 02 is a leaf, so a permitted delete would ask about this one department only.
    window.SelectCode(QStringLiteral("02"));
    FFixture->Prompts().ButtonAnswers.enqueue(TPromptButton::Cancel); // a delete asks first
    window.findChild<QPushButton*>(action)->click();

    // A refusal is the one message; an allowed delete asks, an allowed edit says nothing.
    const bool edit = action == u"btnEdit1";
    const QStringList texts = FFixture->Prompts().Texts();
    QCOMPARE(texts.size(), allowed && edit ? 0 : 1);
    if (!texts.isEmpty())
        QCOMPARE(texts[0].contains(QStringLiteral("(11)")), !allowed);
    // Only a permitted edit enters the editing state.
    QCOMPARE(window.Editing(), allowed && edit);
    // The cancelled delete and every refusal leave all five rows in place.
    QCOMPARE(StoredCodes().size(), kOrganisation.size());
    if (!allowed)
        QCOMPARE(window.Current().Code, QStringLiteral("02"));
}

void TestDeptPick::clerkBuildsThreeLevelsAndPicksTheNewest() {
    TDeptPickFrm window;
    QList<RDepartment> picked;
    window.SetPickCallback([&](const RDepartment& r) {
        picked << r;
        return 0; // stay open
    });
    // On an empty tree, the first department is added as a sibling with no father, and it is saved
    // as 00.
    window.AddSibling();
    QVERIFY(window.Editing());
    QVERIFY(window.FatherEdit()->text().isEmpty());
    Type(window, QStringLiteral("总部"));
    // Under 00 the child becomes 0000; the father box shows its father's full name.
    window.AddChild();
    QCOMPARE(window.FatherEdit()->text(), QStringLiteral("总部"));
    Type(window, QStringLiteral("财务部"));
    // Manager and note are typed before saving, so they are stored with 000000.
    window.AddChild();
    window.ManagerEdit()->setText(QStringLiteral("李会计"));
    window.NoteEdit()->setPlainText(QStringLiteral("每月五日发薪"));
    Type(window, QStringLiteral("出纳组"));
    // A sibling of 000000 keeps father 0000 and is saved as 000001.
    window.AddSibling();
    QCOMPARE(window.FatherEdit()->text(), QStringLiteral("总部财务部"));
    Type(window, QStringLiteral("核算组"));
    // A sibling of 00 is drawn at top level, giving 01.
    window.SelectCode(QStringLiteral("00"));
    window.AddSibling();
    Type(window, QStringLiteral("销售部"));

    QVERIFY(!window.Editing());
    QVERIFY(FFixture->Prompts().Messages.isEmpty());
    QCOMPARE(StoredCodes(), (QStringList{"00", "0000", "000000", "000001", "01"}));
    QCOMPARE(Shape(window.Tree()), QStringLiteral("总部(财务部(出纳组,核算组)) 销售部"));
    // After the last save, the detail panel shows the department just saved.
    QCOMPARE(DetailCode(window), QStringLiteral("01"));

    window.SelectCode(QStringLiteral("000000"));
    // 000000 was the third insert, so its Id is 3: 00 = 1, 0000 = 2, 000000 = 3, 000001 = 4, 01 =
    // 5.
    Button(window, "btnPick1")->click();
    QCOMPARE(picked.size(), 1);
    QCOMPARE(picked[0].Id, 3);
    QCOMPARE(picked[0].Manager, QStringLiteral("李会计"));
    QCOMPARE(picked[0].Note, QStringLiteral("每月五日发薪"));
    QCOMPARE(picked[0].Path, QStringLiteral("总部财务部出纳组"));
    QCOMPARE(picked[0].FatherCode, QStringLiteral("0000"));
    // The shared store returned by Departments() already holds all five rows.
    QCOMPARE(Departments().DataSet().RecordCount(), 5);
}

void TestDeptPick::emptyNameIsRefused() {
    Seed(kOrganisation);
    TDeptPickFrm window;
    window.AddChild();
    // A name of only spaces counts as empty: the single refusal appears and editing stays open.
    Type(window, QStringLiteral("   "));
    QCOMPARE(FFixture->Prompts().Texts(), QStringList{QStringLiteral("\r对不起, 名称必须填写.\t")});
    QVERIFY(window.Editing());
    QCOMPARE(StoredCodes().size(), kOrganisation.size());
    // Cancel ends editing without writing a row.
    Button(window, "btnCancel2")->click();
    QVERIFY(!window.Editing());
    QCOMPARE(StoredCodes().size(), kOrganisation.size());
}

void TestDeptPick::renameUpdatesNodeAndFullNamesBelow() {
    Seed(kOrganisation);
    TDeptPickFrm window;
    window.SelectCode(QStringLiteral("0100"));
    // EditCurrent fills the father box with the father's full name and the name box with the
    // current name.
    window.EditCurrent();
    QCOMPARE(window.FatherEdit()->text(), QStringLiteral("总部"));
    QCOMPARE(window.NameEdit()->text(), QStringLiteral("财务部"));
    window.TelEdit()->setText(QStringLiteral("8888"));
    Type(window, QStringLiteral("财务中心"));

    // The code is unchanged, and the phone number typed alongside the rename was saved.
    QCOMPARE(window.Current().Code, QStringLiteral("0100"));
    QCOMPARE(window.Current().Tel, QStringLiteral("8888"));
    QCOMPARE(window.Tree()->currentItem()->text(0), QStringLiteral("财务中心"));
    // Nodes below get their Path rebuilt with the new name.
    QCOMPARE(TDeptPickFrm::NodeRecord(window.FindNode(QStringLiteral("010000"))).Path,
             QStringLiteral("总部财务中心出纳组"));
    QCOMPARE(VarToText(Db().SelectValue(QStringLiteral("select Name from department where Code='0100'"))),
             QStringLiteral("财务中心"));
}

void TestDeptPick::deleteAsksAndRemovesTheBranch_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("selected");
    // OK deletes 0100 together with 010000 and moves the selection to 0101. Cancel keeps every row
    // and leaves 0100 current.
    QTest::newRow("ok") << int(TPromptButton::Ok) << QStringList{"01", "0101", "02"} << "0101";
    QTest::newRow("cancel") << int(TPromptButton::Cancel) << QStringList{"01", "0100", "010000", "0101", "02"}
                            << "0100";
}

void TestDeptPick::deleteAsksAndRemovesTheBranch() {
    QFETCH(int, answer);
    QFETCH(QStringList, codes);
    QFETCH(QString, selected);
    Seed(kOrganisation);
    TDeptPickFrm window;
    window.SelectCode(QStringLiteral("0100"));
    FFixture->Prompts().ButtonAnswers.enqueue(TPromptButton(answer));
    Button(window, "btnDelete1")->click();
    // The question names the department before anything is deleted.
    QCOMPARE(FFixture->Prompts().Texts(), QStringList{QStringLiteral("\r您确定要删除 财务部 吗?\t")});
    QCOMPARE(StoredCodes(), codes);
    QCOMPARE(window.Current().Code, selected);
    QCOMPARE(window.FindNode(QStringLiteral("010000")) != nullptr, codes.contains(QStringLiteral("010000")));
}

void TestDeptPick::deleteOfADepartmentInUseSaysWhy() {
    Seed(kOrganisation);
    // Id 3 is 010000, below 0100, so deleting that branch fails in the database.
    Db().Execute(QStringLiteral("create table deptuse(Id integer primary key, DeptId integer not null "
                                "references department(Id))"));
    Db().Execute(QStringLiteral("insert into deptuse(Id, DeptId) values (1, 3)"));
    TDeptPickFrm window;
    window.SelectCode(QStringLiteral("0100"));
    Button(window, "btnDelete1")->click();
    const QStringList texts = FFixture->Prompts().Texts();
    // No answer is queued, yet the delete is attempted, so the question is followed by the failure
    // message.
    QCOMPARE(texts.size(), 2);
    QVERIFY(texts[1].startsWith(QStringLiteral("\r\n删除类别失败，可能的原因是该类别下已有资料")));
    QCOMPARE(StoredCodes().size(), kOrganisation.size());
    // After the failure, the tree, the rows and the selection are all unchanged.
    QCOMPARE(Shape(window.Tree()), QStringLiteral("总部(财务部(出纳组),人事部) 销售部"));
    QCOMPARE(window.Current().Code, QStringLiteral("0100"));
}

void TestDeptPick::editBoxesHoldNoMoreThanTheColumns() {
    TDeptPickFrm window;
    const TDepartmentSet& store = Departments();
    // Each edit box's maximum length equals its store field's size, so typing cannot overflow the
    // column.
    QCOMPARE(window.NameEdit()->maxLength(), store.NameFld->Size());
    QCOMPARE(window.ManagerEdit()->maxLength(), store.ManagerFld->Size());
    QCOMPARE(window.TelEdit()->maxLength(), store.TelFld->Size());
    QCOMPARE(window.FaxEdit()->maxLength(), store.FaxFld->Size());
    QCOMPARE(window.AddressEdit()->maxLength(), store.AddressFld->Size());
    // A paste beyond the column loses its own excess, not the text after the cursor.
    window.AddSibling();
    window.NoteEdit()->setPlainText(QStringLiteral("首尾"));
    QTextCursor cursor = window.NoteEdit()->textCursor();
    // The cursor sits between the two characters, so the paste lands in the middle of the note.
    cursor.setPosition(1);
    window.NoteEdit()->setTextCursor(cursor);
    // The paste is five characters longer than the note column allows.
    window.NoteEdit()->insertPlainText(QString(store.NoteFld->Size() + 5, u'记'));
    const QString note = window.NoteEdit()->toPlainText();
    // The note keeps exactly the column's size: the excess is dropped from the pasted text, and
    // both original characters survive.
    QCOMPARE(note.size(), store.NoteFld->Size());
    QVERIFY(note.startsWith(u'首') && note.endsWith(u'尾'));
}

QTEST_MAIN(TestDeptPick)
#include "tst_deptpick.moc"

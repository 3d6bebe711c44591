/*
 * Drives the operator list window, the operator editor and the user-rights window against a fresh
 * test database, checking both what the windows show and what ends up in the tables. init seeds
 * two operators, li and zhang, and two departments, and cleanup drops the fixture, so every test
 * starts from the same rows. The list window reaches the editor through its RunEditor hook, which
 * the tests point at a TEditorScript that fills the boxes step by step. Prompts and their button
 * answers go through the fixture's recorded prompts, and Stored reads columns straight from the
 * operator table, so the tests see what was saved and not the window's copy.
 */
#include "data/Database.h"
#include "data/DbValue.h"
#include "operators/Operator.h"
#include "operators/OperatorEditor.h"
#include "operators/OperatorList.h"
#include "operators/OperatorRightSet.h"
#include "operators/OperatorSet.h"
#include "operators/PasswordHash.h"
#include "operators/UserRights.h"
#include "support/TestDatabase.h"
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// Plays the operator at the editor: each time the window would show it, the next step fills the
// boxes and answers whether to press OK; OK goes through the editor's own checks.
class TEditorScript {
public:
    // One step per showing of the editor, in order; a step returns false to leave the editor
    // without pressing OK.
    QList<std::function<bool(TOperatorEditorFrm&)>> Steps;
    // Counts the showings that found a step, so tests can tell how many times the editor came up.
    int Shown = 0;

    // Returns whether the editor ended accepted. Once the steps run out it answers false without
    // touching the editor, so a window that keeps reopening the editor is stopped.
    bool operator()(TOperatorEditorFrm& editor) {
        if (Shown >= Steps.size())
            return false;
        // Reset first, so an accepted earlier showing cannot make a refused OK look accepted.
        editor.setResult(QDialog::Rejected);
        if (!Steps[Shown++](editor))
            return false;
        // OK is clicked rather than accepting directly, so the editor's own checks decide the
        // result and a refusal leaves it Rejected.
        editor.OkButton()->click();
        return editor.result() == QDialog::Accepted;
    }
};

// Sets only the three login boxes; name, note, contact and rights keep whatever the caller or the
// editor put there.
void Fill(TOperatorEditorFrm& editor, const QString& loginId, const QString& password, const QString& again) {
    editor.LoginIdEdit()->setText(loginId);
    editor.PasswordEdit()->setText(password);
    editor.PasswordAgainEdit()->setText(again);
}

// Row texts in display order, so whole lists can be compared in one QCOMPARE.
QStringList Items(QListWidget* list) {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

// First row whose text matches exactly, or nullptr when none does.
QListWidgetItem* Find(QListWidget* list, const QString& text) {
    const auto found = list->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

// A widget sees a double click as press, release, double click, release.
void DoubleClick(QWidget* widget, const QPoint& pos) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
}

// Reads one column of the row with that login id as text; the column name is pasted into the SQL,
// so callers bracket a name such as Password themselves.
QString Stored(const QString& column, const QString& loginId) {
    return VarToText(
        Db().SelectValue(QStringLiteral("select %1 from [operator] where LoginId=:LoginId").arg(column),
                         {MakeParam(QStringLiteral("LoginId"), loginId)}));
}

// Writes raw XRights text for one operator past the rights window, so a test can start from chosen
// stored rights.
void SetXRights(const QString& loginId, const QString& text) {
    Db().ExecSQL(QStringLiteral("update [operator] set XRights=:XRights where LoginId=:LoginId"),
                 {MakeParam(QStringLiteral("XRights"), text), MakeParam(QStringLiteral("LoginId"), loginId)});
}

} // namespace

// The operator windows, driven as the operator would drive them.
class TestOperatorsFrm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void editorRightsRoundTrip_data();
    void editorRightsRoundTrip();
    void editorDoubleClickTogglesARight();
    void editorRefusesOk_data();
    void editorRefusesOk();
    void addingBringsARefusedOperatorBack();
    void addingCancelledAddsNothing();
    void editingKeepsAnUntouchedPassword();
    void editingAnOperatorDeletedElsewhereSaysSo();
    void deletingAsksFirst();
    void userRightsEditAndSave();
    void userRightsCancelOrFailedSaveKeepTheStoredRights_data();
    void userRightsCancelOrFailedSaveKeepTheStoredRights();

private:
    // Built in init and dropped in cleanup, so each test function and each data row gets its own
    // rows and prompt record.
    std::unique_ptr<TDbFixture> FFixture;
};

// li gets no password and right 9; zhang gets password pz, rights 44 and 45, and the note, contact
// and name the editor test checks later. They are added li first, the order the list windows are
// expected to show.
void TestOperatorsFrm::init() {
    FFixture = std::make_unique<TDbFixture>();
    TOperatorSet operators;
    operators.AddOperator(QStringLiteral("li"), QString(), QStringLiteral(",9,"), {}, {},
                          QStringLiteral("李四"));
    operators.AddOperator(QStringLiteral("zhang"), QStringLiteral("pz"), QStringLiteral(",44,,45,"),
                          QStringLiteral("出纳"), QStringLiteral("1380"), QStringLiteral("张三"));
    // Codes 01 and 02 are the ones the XRights texts in the user-rights tests name.
    Db().ExecSQL(QStringLiteral(
        "insert into department(Id, Code, Name) values (1, '01', '财务部'), (2, '02', '销售部')"));
}

void TestOperatorsFrm::cleanup() {
    FFixture.reset();
}

// rights is the stored comma-wrapped id text, expected is what the editor gives back in its list
// order, and checked is how many rows carry a mark.
void TestOperatorsFrm::editorRightsRoundTrip_data() {
    QTest::addColumn<QString>("rights");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("checked");
    QTest::newRow("in list order") << ",44,,45,,51,"
                                   << ",44,,45,,51," << 3;
    QTest::newRow("reordered to the list") << ",51,,45,,44,"
                                           << ",44,,45,,51," << 3;
    // Ids match whole: the text ,144, contains 44 and 14, yet neither row may be checked, and
    // nothing comes back.
    QTest::newRow("144 checks neither 14 nor 44") << ",144,"
                                                  << "" << 0;
    QTest::newRow("nothing") << ""
                             << "" << 0;
    // Both 0 and 100001 have rows and come back in list order, 0 first, whatever order they were
    // stored in.
    QTest::newRow("right 0 and the six-digit one") << ",100001,,0,"
                                                   << ",0,,100001," << 2;
    QTest::newRow("welfare rights") << ",58,,55,"
                                    << ",55,,58," << 2;
}

// Loads rights through ShowOperator, counts checked rows, reads them back as text, then Clear must
// leave no right checked.
void TestOperatorsFrm::editorRightsRoundTrip() {
    QFETCH(QString, rights);
    QFETCH(QString, expected);
    QFETCH(int, checked);
    TOperatorEditorFrm editor;
    // Only the login id and the rights text are given; the other boxes stay empty.
    editor.ShowOperator(QStringLiteral("zhang"), {}, {}, {}, rights);
    int count = 0;
    for (int row = 0; row < editor.RightsList()->count(); ++row)
        count += editor.RightsList()->item(row)->checkState() == Qt::Checked;
    QCOMPARE(count, checked);
    QCOMPARE(editor.RightsText(), expected);
    editor.Clear();
    QCOMPARE(editor.RightsText(), QString());
}

void TestOperatorsFrm::editorDoubleClickTogglesARight() {
    TOperatorEditorFrm editor;
    editor.Clear();
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QListWidget* list = editor.RightsList();
    // Pins the row height, so a change in the list's layout shows up here rather than as a click
    // landing on the wrong spot.
    QCOMPARE(list->visualItemRect(list->item(2)).height(), 20);
    // Away from the check box, so only the double click itself can change the mark.
    const QRect rect = list->visualItemRect(list->item(2));
    const QPoint text(rect.right() - 10, rect.center().y());
    DoubleClick(list->viewport(), text);
    // Row 2 is right 11: one double click checks it and a second unchecks it.
    QCOMPARE(editor.RightsText(), QStringLiteral(",11,"));
    DoubleClick(list->viewport(), text);
    QCOMPARE(editor.RightsText(), QString());
}

// message is the prompt the editor must raise, empty when OK is accepted; focus is the box that
// must hold focus after a refusal; passwordAfter is the password box text afterwards.
void TestOperatorsFrm::editorRefusesOk_data() {
    QTest::addColumn<QString>("loginId");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("again");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("passwordAfter");
    // With the login id missing, both passwords stay as typed.
    QTest::newRow("no name") << ""
                             << "a"
                             << "a"
                             << "必须填写登陆名."
                             << "edtLoginId1"
                             << "a";
    // A login id of only spaces is refused like an empty one.
    QTest::newRow("only spaces") << "  "
                                 << ""
                                 << ""
                                 << "必须填写登陆名."
                                 << "edtLoginId1"
                                 << "";
    // Passwords are compared case by case; on a mismatch both password boxes are emptied and focus
    // goes to the first one.
    QTest::newRow("passwords differ") << "wang"
                                      << "a"
                                      << "A"
                                      << "两次输入的密码不一样,请重新输入."
                                      << "edtPassword1"
                                      << "";
    QTest::newRow("accepted") << "wang"
                              << "a"
                              << "a"
                              << ""
                              << ""
                              << "a";
}

void TestOperatorsFrm::editorRefusesOk() {
    QFETCH(QString, loginId);
    QFETCH(QString, password);
    QFETCH(QString, again);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(QString, passwordAfter);
    TOperatorEditorFrm editor;
    editor.Clear();
    // Focus starts in the name box, so the focus check proves a refusal moved it.
    editor.NameEdit()->setFocus();
    Fill(editor, loginId, password, again);
    editor.OkButton()->click();
    QCOMPARE(editor.result() == QDialog::Accepted, message.isEmpty());
    // An accepted OK records no prompt; a refusal records exactly one, its message between \r\n
    // and a tab.
    QCOMPARE(FFixture->Prompts().Texts(),
             message.isEmpty() ? QStringList() : QStringList{QStringLiteral("\r\n") + message + u'\t'});
    QCOMPARE(editor.PasswordEdit()->text(), passwordAfter);
    // When OK is accepted the repeat box keeps what was typed.
    QCOMPARE(editor.PasswordAgainEdit()->text(), message.isEmpty() ? again : passwordAfter);
    if (!focus.isEmpty())
        QCOMPARE(editor.focusWidget()->objectName(), focus);
}

void TestOperatorsFrm::addingBringsARefusedOperatorBack() {
    TOperatorsFrm frm;
    QCOMPARE(Items(frm.UserList()), (QStringList{QStringLiteral("li"), QStringLiteral("zhang")}));
    TEditorScript script;
    // First showing: zhang already exists, so the save is refused and the editor has to come up
    // again.
    script.Steps << [](TOperatorEditorFrm& editor) {
        Fill(editor, QStringLiteral("zhang"), QStringLiteral("pw"), QStringLiteral("pw"));
        editor.NameEdit()->setText(QStringLiteral("王五"));
        // Row 0 is right 9, which the second step expects to read back as ,9,.
        editor.RightsList()->item(0)->setCheckState(Qt::Checked);
        return true;
    };
    script.Steps << [](TOperatorEditorFrm& editor) {
        // Everything typed is still there; only the name has to change.
        if (editor.NameEdit()->text() != u"王五" || editor.RightsText() != u",9," ||
            editor.Password() != u"pw")
            return false;
        editor.LoginIdEdit()->setText(QStringLiteral("wang"));
        return true;
    };
    frm.RunEditor = std::ref(script);
    frm.findChild<QPushButton*>(QStringLiteral("btnAdd1"))->click();

    // Two showings and one prompt naming zhang: the duplicate was refused once, and the second
    // attempt saved wang after the existing rows.
    QCOMPARE(script.Shown, 2);
    QCOMPARE(FFixture->Prompts().Texts().size(), 1);
    QVERIFY(FFixture->Prompts().LastText().contains(QStringLiteral("zhang")));
    QCOMPARE(Items(frm.UserList()),
             (QStringList{QStringLiteral("li"), QStringLiteral("zhang"), QStringLiteral("wang")}));
    QCOMPARE(Stored(QStringLiteral("Name"), QStringLiteral("wang")), QStringLiteral("王五"));
    QCOMPARE(Stored(QStringLiteral("Rights"), QStringLiteral("wang")), QStringLiteral(",9,"));
    // The password is stored hashed, so it is checked through Verify and not compared as text.
    QVERIFY(TPasswordHash::Verify(QStringLiteral("pw"),
                                  Stored(QStringLiteral("[Password]"), QStringLiteral("wang"))));
}

void TestOperatorsFrm::addingCancelledAddsNothing() {
    TOperatorsFrm frm;
    TEditorScript script;
    script.Steps << [](TOperatorEditorFrm& editor) {
        Fill(editor, QStringLiteral("wang"), {}, {});
        // Returning false leaves the editor without OK, and AddOperator must then add nothing and
        // raise no prompt.
        return false;
    };
    frm.RunEditor = std::ref(script);
    frm.AddOperator();
    QCOMPARE(script.Shown, 1);
    QCOMPARE(frm.UserList()->count(), 2);
    QVERIFY(FFixture->Prompts().Messages.isEmpty());
    TOperator op;
    QVERIFY(!op.LoadOperator(QStringLiteral("wang")));
}

void TestOperatorsFrm::editingKeepsAnUntouchedPassword() {
    TOperatorsFrm frm;
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    auto* edit = frm.findChild<QPushButton*>(QStringLiteral("btnEdit1"));
    // Edit stays disabled until a row is current.
    QVERIFY(!edit->isEnabled());
    frm.UserList()->setCurrentItem(Find(frm.UserList(), QStringLiteral("zhang")));
    QVERIFY(edit->isEnabled());
    // Kept to prove that saving with empty password boxes leaves the stored hash as it was.
    const QString password = Stored(QStringLiteral("[Password]"), QStringLiteral("zhang"));

    TEditorScript script;
    // Checks what the editor shows for zhang: login id locked and painted in the window colour,
    // both password boxes empty, everything else filled from the stored row.
    script.Steps << [](TOperatorEditorFrm& editor) {
        const QPalette& p = editor.LoginIdEdit()->palette();
        const bool shown = editor.LoginId() == u"zhang" && !editor.LoginIdEdit()->isEnabled() &&
                           p.color(QPalette::Base) == editor.palette().color(QPalette::Window) &&
                           editor.Password().isEmpty() && editor.PasswordAgainEdit()->text().isEmpty() &&
                           editor.Name() == u"张三" && editor.Note() == u"出纳" &&
                           editor.Contact() == u"1380" && editor.RightsText() == u",44,,45,";
        editor.NameEdit()->setText(QStringLiteral("张三丰"));
        editor.SetRightsText(QStringLiteral(",51,"));
        // The edits are made either way, but a wrong display returns false, leaves the editor
        // without OK and makes the stored-name check below fail.
        return shown;
    };
    script.Steps << [](TOperatorEditorFrm& editor) {
        Fill(editor, editor.LoginId(), QStringLiteral("neu"), QStringLiteral("neu"));
        return true;
    };
    frm.RunEditor = std::ref(script);
    // The click uses only the first step; the second waits for the double click below.
    edit->click();
    QCOMPARE(script.Shown, 1);
    QCOMPARE(Stored(QStringLiteral("Name"), QStringLiteral("zhang")), QStringLiteral("张三丰"));
    QCOMPARE(Stored(QStringLiteral("Rights"), QStringLiteral("zhang")), QStringLiteral(",51,"));
    QCOMPARE(Stored(QStringLiteral("[Password]"), QStringLiteral("zhang")), password);

    // A double click opens the same editor; a typed password replaces the old one.
    const QRect rect = frm.UserList()->visualItemRect(Find(frm.UserList(), QStringLiteral("zhang")));
    DoubleClick(frm.UserList()->viewport(), rect.center());
    QCOMPARE(script.Shown, 2);
    QVERIFY(TPasswordHash::Verify(QStringLiteral("neu"),
                                  Stored(QStringLiteral("[Password]"), QStringLiteral("zhang"))));
    QVERIFY(FFixture->Prompts().Messages.isEmpty());
}

// zhang is selected while the window still lists it, then its row is deleted behind the window's
// back.
void TestOperatorsFrm::editingAnOperatorDeletedElsewhereSaysSo() {
    TOperatorsFrm frm;
    frm.UserList()->setCurrentItem(Find(frm.UserList(), QStringLiteral("zhang")));
    Db().ExecSQL(QStringLiteral("delete from [operator] where LoginId='zhang'"));
    TEditorScript script;
    // The first showing presses OK; the save fails with a prompt naming zhang, and the editor
    // comes up again to the second step, which leaves it.
    script.Steps << [](TOperatorEditorFrm&) { return true; };
    script.Steps << [](TOperatorEditorFrm&) { return false; };
    frm.RunEditor = std::ref(script);
    frm.EditOperator();
    QCOMPARE(script.Shown, 2);
    QCOMPARE(FFixture->Prompts().Texts().size(), 1);
    QVERIFY(FFixture->Prompts().LastText().contains(QStringLiteral("zhang")));
    TOperator op;
    // The failed save did not recreate the row.
    QVERIFY(!op.LoadOperator(QStringLiteral("zhang")));
}

void TestOperatorsFrm::deletingAsksFirst() {
    TOperatorsFrm frm;
    auto* del = frm.findChild<QPushButton*>(QStringLiteral("btnDelete1"));
    QVERIFY(!del->isEnabled());
    frm.UserList()->setCurrentItem(Find(frm.UserList(), QStringLiteral("li")));
    QVERIFY(del->isEnabled());

    // Answers are queued before the click; the confirmation takes the next one from the queue.
    FFixture->Prompts().ButtonAnswers.enqueue(TPromptButton::Cancel);
    del->click();
    // Cancel leaves the list and the table untouched.
    QCOMPARE(FFixture->Prompts().LastText(), QStringLiteral("\r您确定要删除 li 吗?\t\t"));
    QCOMPARE(Items(frm.UserList()), (QStringList{QStringLiteral("li"), QStringLiteral("zhang")}));

    FFixture->Prompts().ButtonAnswers.enqueue(TPromptButton::Ok);
    del->click();
    QCOMPARE(Items(frm.UserList()), QStringList{QStringLiteral("zhang")});
    TOperator op;
    QVERIFY(!op.LoadOperator(QStringLiteral("li")));
    QVERIFY(op.LoadOperator(QStringLiteral("zhang")));
}

void TestOperatorsFrm::userRightsEditAndSave() {
    // XRights is key=value text in lines: -1 means view all and 0 means view only the listed
    // departments, whose codes follow as EmpViewDept0 and on.
    SetXRights(QStringLiteral("li"),
               QStringLiteral("EmpViewAllDept=0\r\nEmpViewDept0=01\r\nGzViewAllDept=-1"));
    SetXRights(QStringLiteral("zhang"),
               QStringLiteral("EmpViewAllDept=-1\r\nGzViewAllDept=0\r\nGzViewDept0=02"));
    TUserRightsFrm frm;
    QCOMPARE(Items(frm.OperatorList()), (QStringList{QStringLiteral("li"), QStringLiteral("zhang")}));
    // The window opens on the first operator.
    QCOMPARE(frm.OperatorList()->currentRow(), 0);
    QCOMPARE(frm.Header()->text(), QStringLiteral("为操作员 li 指定高级权限"));
    QVERIFY(frm.ViewSomeButton()->isChecked());
    QCOMPARE(Items(frm.DepartmentList()), QStringList{QStringLiteral("财务部")});
    QVERIFY(frm.AddDeptButton()->isEnabled() && frm.DeleteDeptButton()->isEnabled());

    frm.OperatorList()->setCurrentRow(1);
    QCOMPARE(frm.Header()->text(), QStringLiteral("为操作员 zhang 指定高级权限"));
    QVERIFY(frm.ViewAllButton()->isChecked());
    // The department buttons are enabled only while view-some is chosen.
    QVERIFY(!frm.AddDeptButton()->isEnabled() && !frm.DeleteDeptButton()->isEnabled());

    frm.ViewSomeButton()->click();
    QVERIFY(frm.AddDeptButton()->isEnabled() && frm.DeleteDeptButton()->isEnabled());
    // The picker returns 02 twice, and both show in the list, so adding does not merge duplicates.
    frm.PickDepartments = [] {
        return QList<RShortDept>{{QStringLiteral("02"), QStringLiteral("销售部")},
                                 {QStringLiteral("01"), QStringLiteral("财务部")},
                                 {QStringLiteral("02"), QStringLiteral("销售部")}};
    };
    frm.AddDeptButton()->click();
    QCOMPARE(Items(frm.DepartmentList()),
             (QStringList{QStringLiteral("销售部"), QStringLiteral("财务部"), QStringLiteral("销售部")}));
    frm.DepartmentList()->setCurrentRow(0);
    // Deleting row 0 took out both 02 entries, leaving one row.
    frm.DeleteDeptButton()->click();
    QCOMPARE(Items(frm.DepartmentList()), QStringList{QStringLiteral("财务部")});

    frm.OkButton()->click();
    QCOMPARE(frm.result(), int(QDialog::Accepted));
    // li is read from index 0 and zhang from index 2 of the three entries.
    const QList<ROperatorRight> saved = TOperatorRightSet::LoadRights();
    QCOMPARE(saved.size(), 3);
    const ROperatorRight& li = saved[0];
    const ROperatorRight& zhang = saved[2];
    QCOMPARE(li.EmpViewAll, false);
    QCOMPARE(li.EmpDepts.size(), 1);
    QCOMPARE(li.GzViewAll, true);
    QCOMPARE(zhang.LoginId, QStringLiteral("zhang"));
    QCOMPARE(zhang.EmpViewAll, false);
    QCOMPARE(zhang.EmpDepts.size(), 1);
    QCOMPARE(zhang.EmpDepts[0].Code, QStringLiteral("01"));
    // The wage departments are not edited here and stay as they were.
    QCOMPARE(zhang.GzDepts.size(), 1);
    QCOMPARE(zhang.GzDepts[0].Code, QStringLiteral("02"));
}

void TestOperatorsFrm::userRightsCancelOrFailedSaveKeepTheStoredRights_data() {
    QTest::addColumn<bool>("deleteElsewhere");
    QTest::newRow("cancel") << false;
    QTest::newRow("operator deleted elsewhere") << true;
}

// The window starts on li, so the click below changes li's rights.
void TestOperatorsFrm::userRightsCancelOrFailedSaveKeepTheStoredRights() {
    QFETCH(bool, deleteElsewhere);
    TUserRightsFrm frm;
    frm.ViewAllButton()->click();
    // Rights() shows the change before anything is saved.
    QCOMPARE(frm.Rights().first().EmpViewAll, true);
    if (deleteElsewhere) {
        // The window changed zhang as well, so the save needs zhang's row and cannot go through.
        frm.OperatorList()->setCurrentRow(1);
        (frm.ViewAllButton()->isChecked() ? frm.ViewSomeButton() : frm.ViewAllButton())->click();
        Db().ExecSQL(QStringLiteral("delete from [operator] where LoginId='zhang'"));
        frm.OkButton()->click();
        QVERIFY(FFixture->Prompts().LastText().contains(QStringLiteral("zhang")));
    } else {
        frm.CancelButton()->click();
        QVERIFY(FFixture->Prompts().Messages.isEmpty());
    }
    // Whether cancelled or failed on zhang's missing row, the dialog ends rejected and li's stored
    // rights stay as seeded.
    QCOMPARE(frm.result(), int(QDialog::Rejected));
    const QList<ROperatorRight> stored = TOperatorRightSet::LoadRights(QStringLiteral("li"));
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.first().EmpViewAll, false);
}

QTEST_MAIN(TestOperatorsFrm)
#include "tst_operatorsfrm.moc"

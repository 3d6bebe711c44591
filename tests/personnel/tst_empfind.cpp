/*
 * Tests the employee finder dialog against a seeded database. FindEmployees receives two things: a
 * callback that gets the resulting TEmployeeWhere, and a runner that drives the open window. The
 * runner uses Fill to set named controls the way a user would, then clicks OK. Most cases check
 * which employee Ids the filter selects, or which fields of the filter are non-Null. Other cases
 * check the captions taken from the field labels, the items of each combo box, and when OK
 * actually closes the dialog. init builds a fresh TDbFixture and resets options and the current
 * operator for every test function.
 */
#include "config/EmployeeLabels.h"
#include "config/KeyValue2.h"
#include "config/Options.h"
#include "config/OptionsNotifier.h"
#include "config/PickListCombo.h"
#include "config/PickListSet.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "operators/CurrentOperator.h"
#include "org/DeptPickEdit.h"
#include "personnel/EmpFind.h"
#include "personnel/EmployeeSet.h"
#include "personnel/EmployeeWhere.h"
#include "support/EmployeeFixtures.h"
#include "support/TestDatabase.h"
#include "ui/zqComboBox.h"
#include "ui/zqDateTimePicker.h"
#include "ui/zqEdit.h"
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {

// Walks the list's data set from First to Eof and collects IdFld row by row. The cursor is left at
// Eof. Expectations are compared element by element, so the order the data set yields is part of
// each check.
QList<int> ListedIds(TEmployeeSet& list) {
    QList<int> ids;
    for (list.DataSet().First(); !list.DataSet().Eof(); list.DataSet().Next())
        ids << list.IdFld->AsInteger();
    return ids;
}

// Employees who differ in every column a control of the finder reads; 4 and 5 have left.
void SeedEmployees() {
    // Department Ids follow the order given: 01 gets 1, 0101 gets 2, 02 gets 3. Employee 1 sits in
    // 0101 and employee 3 in 01, which is why picking "01" expects {1, 3} and picking "0101"
    // expects {1}.
    SeedDepartments({"01=总部", "0101=财务部", "02=销售部"});
    // Employee 1 holds most of the values the single-control rows match. The religion value keeps
    // its trailing space, and the "religion" row must type that space to find it.
    SeedEmployee(QStringLiteral(
        "Id=1;Name=张三;Sex=男;Birthday=1980-03-15;Folk=汉族;Diploma=本科;Degree=学士;Party=中共党员;JobTitle=中级;"
        "Native=江苏南京;IdCode=320101198003150011;Tel=13800000001;School=南京大学;IsMry=已婚;Milivice=退役;"
        "Stature=175;Bloodtype=AB;Religion=天主教 ;GraduateDate=2002-07-01;j.Code=A001;j.JoinDate=2005-03-01;"
        "j.DutyName=经理;j.EmployType=正式工;j.ComeFrom=校园招聘;j.BankId=6222001;j.YiBaoId=YI001;j.DutyDeptId=2"));
    // Employee 2's Tel "5000" would match a pattern of "50" followed by a wildcard. Because the "%
    // typed in the telephone" row expects only employee 3, a typed % has to be matched as a plain
    // character.
    SeedEmployee(QStringLiteral(
        "Id=2;Name=李四;Sex=女;Birthday=1995-12-01;Folk=回族;Diploma=大专;Degree=无;Party=群众;JobTitle=初级;"
        "Native=上海;IdCode=31010119951201002X;Tel=5000;School=上海交大;IsMry=未婚;Milivice=未服兵役;Stature=160;"
        "Bloodtype=O;Religion=佛教;GraduateDate=2016-07-01;j.Code=B002;j.JoinDate=2018-06-01;j.DutyName=出纳;"
        "j.EmployType=合同工;j.ComeFrom=社会招聘;j.BankId=6222002;j.YangBaoId=YB002;j.DutyDeptId=3"));
    // Employee 3 carries a quote in the name and % in the code and telephone. Most other columns
    // are empty, so it drops out of rows filtered on those columns.
    SeedEmployee(QStringLiteral("Id=3;Name=O'Brien;Sex=男;Birthday=1970-03-01;Tel=50%;Stature=185;"
                                "GraduateDate=1990-07-01;j.Code=C%1;j.JoinDate=2001-01-01;j.DutyDeptId=1"));
    // Employees 4 and 5 have departure rows. They are listed only when chkDisyes is ticked;
    // employee 4 is in department 01 and is still absent from the "department and below" result.
    SeedEmployee(QStringLiteral("Id=4;Name=王五;Sex=男;j.DutyDeptId=1;d.DisDate=2020-05-01;d.DisType=辞职;"
                                "d.Dismarks=个人原因"));
    SeedEmployee(QStringLiteral("Id=5;Name=赵六;Sex=女;d.DisDate=2012-03-01;d.DisType=辞退;d.Dismarks=违纪"));
}

// Puts a value into the control as a clerk would: types it, chooses it from the list when the list
// holds it, picks the department through the "..." button, sets and so checks a date, ticks a box.
void Fill(TEmpFindFrm& window, const QString& name, const QVariant& value) {
    // Controls are found by object name. QVERIFY2 inside this helper ends only Fill; the calling
    // test goes on running after the failure is recorded.
    QWidget* control = window.findChild<QWidget*>(name);
    QVERIFY2(control, qPrintable(name));
    // The department is never typed. It is set by opening the picker through btnDept, and that
    // button must exist on the window.
    if (auto* dept = qobject_cast<TDeptPickEdit*>(control)) {
        // The runner takes value by reference. This holds because the picker is run synchronously
        // by the click below, while Fill is still on the stack. The runner selects the code,
        // presses btnPick1 and hands back the picker's dialog result.
        dept->SetRunner([&value](TDeptPickFrm& picker) {
            picker.SelectCode(value.toString());
            picker.findChild<QPushButton*>(QStringLiteral("btnPick1"))->click();
            return picker.result();
        });
        window.findChild<QPushButton*>(QStringLiteral("btnDept"))->click();
    } else if (auto* edit = qobject_cast<TzqEdit*>(control)) {
        edit->setText(value.toString());
    } else if (auto* combo = qobject_cast<TzqComboBox*>(control)) {
        // An item that matches exactly is chosen from the list. Otherwise the text is typed into
        // the edit part, which only an editable combo can show.
        const int index = combo->findText(value.toString(), Qt::MatchExactly);
        if (index >= 0)
            combo->setCurrentIndex(index);
        else
            combo->setEditText(value.toString());
        // Fails when the combo could not take the value, for example a non-editable combo given a
        // text it does not hold.
        QCOMPARE(combo->currentText(), value.toString());
    } else if (auto* date = qobject_cast<TzqDateTimePicker*>(control)) {
        date->SetAsDate(value);
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
        box->setChecked(value.toBool());
    } else {
        // Any other widget type is an error in the test data, not something Fill silently ignores.
        QFAIL(qPrintable(QStringLiteral("no way to fill %1").arg(name)));
    }
}

// Returns the label whose buddy is the named control. The result is nullptr when the control or
// its label is missing, and callers verify it before dereferencing.
QLabel* CaptionOf(const TEmpFindFrm& window, const char* name) {
    const QWidget* control = window.findChild<QWidget*>(QLatin1String(name));
    for (QLabel* label : window.findChildren<QLabel*>())
        if (control && label->buddy() == control)
            return label;
    return nullptr;
}

// Copies every item text in list order, including empty items. This lets the month and day lists
// be compared with their leading blank entry.
QStringList Items(const QComboBox& combo) {
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

} // namespace

// The employee finder "查找": what each control asks of the employee list, on the engine under test.
class TestEmpFind : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void controlsFindTheirEmployees_data();
    void controlsFindTheirEmployees();
    void untouchedFormAsksOnlyForThoseWhoStay_data();
    void untouchedFormAsksOnlyForThoseWhoStay();
    void captionsFollowTheFieldLabels_data();
    void captionsFollowTheFieldLabels();
    void listsOfTheCombos();
    void okClosesOnlyWhenTheCallbackAccepts_data();
    void okClosesOnlyWhenTheCallbackAccepts();

private:
    // Owns this test's database fixture, which is created anew in init and released in cleanup.
    // Prompts() on it records the messages the code under test showed.
    std::unique_ptr<TDbFixture> FFixture;
};

// Each test starts from a fresh database and reloaded options, logged in as "sa" with
// default-constructed operator rights. Department restrictions set by one test therefore do not
// reach the next.
void TestEmpFind::init() {
    FFixture = std::make_unique<TDbFixture>();
    LoadOptions();
    CurrentOperator().LoginId = QStringLiteral("sa");
    CurrentOperatorRights() = ROperatorRight();
}

// Undoes init in reverse order: options are reset first, then the fixture is dropped.
void TestEmpFind::cleanup() {
    ResetOptions();
    FFixture.reset();
}

void TestEmpFind::controlsFindTheirEmployees_data() {
    QTest::addColumn<QVariantMap>("controls");
    QTest::addColumn<QList<int>>("found");
    // Age and service rows are built from the current year so they keep matching as time passes.
    // For "age range" the bounds are year-1990 to year-1975. Employee 1, born 1980, falls inside;
    // employee 2 (1995) is too young and employee 3 (1970) too old.
    const int year = QDate::currentDate().year();
    using L = QList<int>;
    // Each row is a map from object name to value, plus the Ids expected in listing order.
    auto row = [](const char* name, const QVariantMap& controls, const L& found) {
        QTest::newRow(name) << controls << found;
    };
    // With nothing filled, departed employees 4 and 5 stay out.
    row("nothing filled", {}, {1, 2, 3});
    row("包括离职人员", {{"chkDisyes", true}}, {1, 2, 3, 4, 5});
    // "a00" finds A001, so the code is matched without regard to case and on part of the text.
    row("code ignores case", {{"edtCode", "a00"}}, {1});
    row("% typed in the code", {{"edtCode", "C%"}}, {3});
    row("' typed in the name", {{"edtName", "o'b"}}, {3});
    row("department and below", {{"edtDept", "01"}}, {1, 3});
    row("department without those below", {{"edtDept", "0101"}}, {1});
    row("sex", {{"cbbSex", "女"}}, {2});
    row("employment type", {{"cbbEmployType", "合同工"}}, {2});
    row("duty", {{"cbbDuty", "经理"}}, {1});
    row("origin", {{"cbbComeFrom", "社会招聘"}}, {2});
    row("% typed in the telephone", {{"edtTel", "50%"}}, {3});
    row("age range", {{"edtAge1", year - 1990}, {"edtAge2", year - 1975}}, {1});
    // From year-1985 up, with no upper bound: employees 1 (born 1980) and 3 (born 1970).
    row("age from", {{"edtAge1", year - 1985}}, {1, 3});
    row("joined between", {{"dtpJoindate1", QDate(2004, 1, 1)}, {"dtpJoindate2", QDate(2010, 12, 31)}}, {1});
    // Service counts the joining year, so it equals year - joinYear + 1. Employee 1 joined 2005
    // and has year-2004, inside the bounds. Employee 2 (2018) has year-2017, below them; employee
    // 3 (2001) has year-2000, above them.
    row("years of service range", {{"edtWorkAge1", year - 2010}, {"edtWorkAge2", year - 2002}}, {1});
    row("job title", {{"cbbJobTitle", "初级"}}, {2});
    row("marital status", {{"cbbMarry", "已婚"}}, {1});
    // Birth month 3 matches 1980-03-15 and 1970-03-01. The day value "1" in the next row matches
    // 1995-12-01 and 1970-03-01.
    row("birth month", {{"cbbBirthMonth", "3"}}, {1, 3});
    row("birthday", {{"cbbBirthDay", "1"}}, {2, 3});
    row("diploma", {{"cbbDiploma", "大专"}}, {2});
    row("degree", {{"cbbDegree", "学士"}}, {1});
    row("party", {{"cbbParty", "群众"}}, {2});
    // Lower-case "02x" finds the upper-case ...002X, so the ID number is also matched on part of
    // the text and without case.
    row("identity card", {{"edtIdCode", "02x"}}, {2});
    // Departure conditions take effect only together with chkDisyes. Employee 4 left 2020-05-01,
    // inside the range; employee 5 left in 2012.
    row("departed between", {{"chkDisyes", true}, {"dtpDisDate1", QDate(2019, 1, 1)}, {"dtpDisDate2", QDate(2021, 1, 1)}}, {4});
    row("departure reason", {{"chkDisyes", true}, {"cbbDisType", "辞退"}}, {5});
    // "原因" is part of employee 4's remarks "个人原因", so the remarks are matched on a fragment.
    row("departure remarks", {{"chkDisyes", true}, {"edtDismarks", "原因"}}, {4});
    row("military service", {{"cbbMilivice", "退役"}}, {1});
    row("religion as stored, space and all", {{"cbbReligion", "天主教 "}}, {1});
    row("blood type", {{"cbbBloodtype", "O"}}, {2});
    row("wage account", {{"edtBankId", "002"}}, {2});
    row("medical account", {{"edtYiBaoId", "yi"}}, {1});
    row("pension account", {{"edtYangBaoId", "YB"}}, {2});
    row("graduated between", {{"dtpGraduateDate1", QDate(2000, 1, 1)}, {"dtpGraduateDate2", QDate(2010, 1, 1)}}, {1});
    row("stature range", {{"edtStature1", 170}, {"edtStature2", 180}}, {1});
    row("school", {{"edtSchool", "南京"}}, {1});
    row("folk", {{"cbbFolk", "回族"}}, {2});
    row("native place", {{"edtNative", "上海"}}, {2});
    // Controls on different pages combine as AND. Male gives 1, 3 and 4; stature from 180 keeps
    // only employee 3 at 185. Employee 4 is departed anyway.
    row("two pages at once", {{"cbbSex", "男"}, {"edtStature1", 180}}, {3});
}

// The filter reaches the employee list the way a caller hands it over: copied, then opened.
void TestEmpFind::controlsFindTheirEmployees() {
    QFETCH(QVariantMap, controls);
    QFETCH(QList<int>, found);
    SeedEmployees();
    // Starts as {-1}, a value no row expects, so a search that never ran cannot pass.
    QList<int> listed{-1};
    // Returning true accepts the filter. The real work is the copy into a new list's Where
    // followed by OpenWhere, whose rows are then read back.
    const auto search = [&listed](TEmployeeWhere& where) {
        TEmployeeSet list;
        list.Where()->Assign(where);
        list.OpenWhere();
        listed = ListedIds(list);
        return true;
    };
    // QVariantMap iterates by key, so the controls are filled in key order, e.g. chkDisyes before
    // dtpDisDate1. The runner reports whether OK left the dialog accepted.
    const bool accepted = FindEmployees(search, nullptr, [&controls](TEmpFindFrm& window) {
        for (auto it = controls.begin(); it != controls.end(); ++it)
            Fill(window, it.key(), it.value());
        window.OkButton()->click();
        return window.result() == QDialog::Accepted;
    });
    QVERIFY(accepted);
    QCOMPARE(listed, found);
    // A case that passes must not have shown any prompt, such as a parse error.
    QCOMPARE(FFixture->Prompts().Texts(), QStringList());
}

void TestEmpFind::untouchedFormAsksOnlyForThoseWhoStay_data() {
    QTest::addColumn<bool>("withDeparted");
    QTest::addColumn<bool>("department");
    QTest::newRow("untouched") << false << false;
    QTest::newRow("包括离职人员 ticked") << true << false;
    QTest::newRow("a department") << false << true;
}

// Every condition left alone stays Null; the department box gives its Id beside its code.
void TestEmpFind::untouchedFormAsksOnlyForThoseWhoStay() {
    QFETCH(bool, withDeparted);
    QFETCH(bool, department);
    SeedDepartments({"01=总部", "0101=财务部"});
    QVariantMap values;
    // Collects every non-Null field of the filter under its field name. The expected map below
    // therefore lists exactly what the form set.
    const auto keep = [&values](TEmployeeWhere& where) {
        for (int i = 0; i < where.DataSet().FieldCount(); ++i) {
            const TField* field = where.DataSet().Field(i);
            if (!field->IsNull())
                values.insert(field->FieldName(), field->Value());
        }
        return true;
    };
    // The return value is ignored here; only what keep collected is checked.
    FindEmployees(keep, nullptr, [&](TEmpFindFrm& window) {
        Fill(window, QStringLiteral("chkDisyes"), withDeparted);
        if (department)
            Fill(window, QStringLiteral("edtDept"), QStringLiteral("0101"));
        window.OkButton()->click();
        return true;
    });
    QVariantMap expected;
    // Unticked, the box yields Disyes = false. Ticked, it leaves Disyes Null, so including the
    // departed puts no condition at all.
    if (!withDeparted)
        expected.insert(QStringLiteral("Disyes"), false);
    if (department) {
        // 0101 was seeded second and so has Id 2. The picker hands over both the Id and the code.
        expected.insert(QStringLiteral("DeptId"), 2);
        expected.insert(QStringLiteral("DeptCode"), QStringLiteral("0101"));
    }
    QCOMPARE(values, expected);
}

void TestEmpFind::captionsFollowTheFieldLabels_data() {
    QTest::addColumn<bool>("renamed");
    QTest::addColumn<QStringList>("captions"); // code, duty, employment type, party
    QTest::newRow("defaults") << false << QStringList{"档案号", "岗位", "用工形式", "政貌"};
    QTest::newRow("renamed") << true << QStringList{"工号", "职务", "用工类别", "政治面貌"};
}

void TestEmpFind::captionsFollowTheFieldLabels() {
    QFETCH(bool, renamed);
    QFETCH(QStringList, captions);
    if (renamed) {
        QVERIFY(Options().SetStr(125, captions[0]));
        QVERIFY(Options().SetStr(126, captions[1]));
        QVERIFY(Options().SetStr(128, captions[2]));
        QVERIFY(Options().SetStr(127, captions[3]));
        LoadOptions();
    }
    const char* controls[] = {"edtCode", "cbbDuty", "cbbEmployType", "cbbParty"};
    TEmpFindFrm window;
    // The window is created after the options are loaded, so its captions reflect the data row.
    for (int i = 0; i < 4; ++i) {
        QLabel* caption = CaptionOf(window, controls[i]);
        QVERIFY2(caption, controls[i]);
        QCOMPARE(caption->text(), captions[i]);
    }
    // A label saved while the finder is open shows at once.
    EmployeeLabels().PostLabel = QStringLiteral("岗位名称");
    // Only the signal tells the open window to refresh. Without it the caption would keep its
    // earlier text.
    Q_EMIT OptionsNotifier().LabelsChanged();
    QCOMPARE(CaptionOf(window, "cbbDuty")->text(), QStringLiteral("岗位名称"));
}

// Each pick-list box holds its own list (every list made different first) and opens empty for
// typing; the fixed boxes hold their items; month and day start on "not chosen".
void TestEmpFind::listsOfTheCombos() {
    // Pairs each pick-list combo with the list Id it should read from.
    const QList<QPair<const char*, int>> pickLists{
        {"cbbDuty", 2}, {"cbbDiploma", 1},     {"cbbDegree", 7}, {"cbbJobTitle", 3}, {"cbbMarry", 4},
        {"cbbEmployType", 8}, {"cbbComeFrom", 5}, {"cbbParty", 6}, {"cbbFolk", 0}, {"cbbDisType", 13}};
    // Every list gets two items, "列表<id>甲" and "列表<id>乙", separated by CRLF. A combo reading the
    // wrong list would therefore show a different Id in its items.
    for (const auto& [name, listId] : pickLists)
        PickLists().SetList(listId, QStringLiteral("列表%1甲\r\n列表%1乙").arg(listId), true);
    TEmpFindFrm window;
    for (const auto& [name, listId] : pickLists) {
        const auto* combo = window.findChild<TzqComboBox*>(QLatin1String(name));
        QVERIFY2(combo, name);
        // The items must equal the two set above, in that order, so both the split at CRLF and the
        // choice of list are checked.
        QCOMPARE(Items(*combo), (QStringList{QStringLiteral("列表%1甲").arg(listId), QStringLiteral("列表%1乙").arg(listId)}));
        QCOMPARE(PickListIdOf(combo), listId);
        // Pick-list combos open editable with no current text, so an untouched combo adds no
        // condition.
        QVERIFY(combo->isEditable());
        QVERIFY(combo->currentText().isEmpty());
    }
    const QList<QPair<const char*, QStringList>> fixed{
        {"cbbSex", {"男", "女"}},
        {"cbbMilivice", {"未服兵役", "现役", "退役"}},
        {"cbbBloodtype", {"A", "B", "AB", "O"}},
        {"cbbReligion", {"犹太教", "基督教", "天主教 ", "东正教", "摩门教", "佛教", "伊斯兰教", "印度教", "儒教", "道教"}}};
    for (const auto& [name, items] : fixed) {
        const auto* combo = window.findChild<TzqComboBox*>(QLatin1String(name));
        QCOMPARE(Items(*combo), items);
        QVERIFY(combo->currentText().isEmpty());
    }
    // Index 0 is the blank "not chosen" entry followed by 1 to 31. The month combo must hold the
    // first 13 entries: blank plus 1 to 12.
    QStringList days{QString()};
    for (int i = 1; i <= 31; ++i)
        days << QString::number(i);
    const auto* month = window.findChild<TzqComboBox*>(QStringLiteral("cbbBirthMonth"));
    const auto* day = window.findChild<TzqComboBox*>(QStringLiteral("cbbBirthDay"));
    QCOMPARE(Items(*month), days.mid(0, 13));
    QCOMPARE(Items(*day), days);
    QVERIFY(month->currentText().isEmpty() && day->currentText().isEmpty());
}

void TestEmpFind::okClosesOnlyWhenTheCallbackAccepts_data() {
    // "none" leaves the callback empty, which FindEmployees receives as a default-constructed
    // TCallback.
    QTest::addColumn<QString>("callback"); // "accepts", "refuses" or "none"
    QTest::addColumn<QString>("age");      // typed into 年龄 from
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("calls");
    QTest::addColumn<QString>("message");
    QTest::newRow("accepted") << "accepts" << "" << true << 1 << "";
    QTest::newRow("refused: stays open") << "refuses" << "" << false << 1 << "";
    QTest::newRow("no callback closes") << "none" << "" << true << 0 << "";
    // An age that is not an integer is reported with this message. The dialog stays open and the
    // callback is never called.
    QTest::newRow("not a number: said, stays open") << "accepts" << "3x" << false << 0 << "\"3x\" 不是有效的整数.";
}

void TestEmpFind::okClosesOnlyWhenTheCallbackAccepts() {
    QFETCH(QString, callback);
    QFETCH(QString, age);
    QFETCH(bool, closed);
    QFETCH(int, calls);
    QFETCH(QString, message);
    int called = 0;
    // Stays empty for "none". The lambda below counts its calls and accepts or refuses according
    // to the data row.
    TEmpFindFrm::TCallback answer;
    if (callback != QLatin1String("none"))
        answer = [&called, callback](TEmployeeWhere&) {
            ++called;
            return callback == QLatin1String("accepts");
        };
    bool visibleAfter = true;
    const bool accepted = FindEmployees(answer, nullptr, [&](TEmpFindFrm& window) {
        // The window is shown so that isVisible after the click tells whether OK closed it.
        window.show();
        window.findChild<TzqEdit*>(QStringLiteral("edtAge1"))->setText(age);
        window.OkButton()->click();
        // Read inside the runner, while the window still exists and before FindEmployees returns.
        visibleAfter = window.isVisible();
        return window.result() == QDialog::Accepted;
    });
    QCOMPARE(accepted, closed);
    QCOMPARE(visibleAfter, !closed);
    // The callback runs once per OK that gets past input checking, and not at all when none was
    // given.
    QCOMPARE(called, calls);
    if (message.isEmpty())
        QVERIFY(FFixture->Prompts().Messages.isEmpty());
    else
        QVERIFY2(FFixture->Prompts().LastText().contains(message), qPrintable(FFixture->Prompts().LastText()));
}

// QTEST_MAIN creates the application object the dialog widgets need.
QTEST_MAIN(TestEmpFind)
#include "tst_empfind.moc"

/*
 * Checks the department picker box against a freshly seeded department table: one test feeds
 * stored values into the box and reads them back, the other drives the real picker window through
 * an injected runner that stands in for showing it. Each data row gets its own fixture from init,
 * seeded with five departments whose ids follow their order in the list, and the fixture is
 * dropped in cleanup.
 */
#include "data/Database.h"
#include "data/DbValue.h"
#include "org/DeptPickEdit.h"
#include "support/TestDatabase.h"
#include <QPushButton>
#include <QTreeWidget>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Each entry is split at its first '=' into code and name, and the id is its 1-based position, so
// the fourth entry becomes id 4 with code 0101.
void Seed(const QStringList& rows) {
    for (int i = 0; i < rows.size(); ++i)
        Db().ExecSQL(QStringLiteral("insert into department(Id, Code, Name) values (:Id, :Code, :Name)"),
                     {MakeParam(QStringLiteral("Id"), i + 1),
                      MakeParam(QStringLiteral("Code"), rows[i].section(u'=', 0, 0)),
                      MakeParam(QStringLiteral("Name"), rows[i].section(u'=', 1))});
}

// Ids run 1 to 5 in this order; the expected values 2, 4 and 5 in the tests below rely on it.
const QStringList kOrganisation{"01=总部", "0100=财务部", "010000=出纳组", "0101=人事部", "02=销售部"};

} // namespace

// The department picker edit box over the real department window.
class TestDeptPickEdit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void storedValues_data();
    void storedValues();
    void pickerOpensOnTheBoxsCode_data();
    void pickerOpensOnTheBoxsCode();

private:
    // Rebuilt for every data row in init and released in cleanup, so each row starts from the same
    // seeded table; pickerOpensOnTheBoxsCode also reads the prompts it records.
    std::unique_ptr<TDbFixture> FFixture;
};

void TestDeptPickEdit::init() {
    FFixture = std::make_unique<TDbFixture>();
    Seed(kOrganisation);
}

void TestDeptPickEdit::cleanup() { FFixture.reset(); }

void TestDeptPickEdit::storedValues_data() {
    QTest::addColumn<QVariant>("id");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("empty");
    // Id 2 is 0100 in the seeded table, which the Record() checks below compare against.
    QTest::newRow("a department") << QVariant(2) << "0100" << "财务部" << false;
    // A null id must clear the box even though a code and a name are passed.
    QTest::newRow("Null id leaves the box empty") << QVariant() << "0100" << "财务部" << true;
}

void TestDeptPickEdit::storedValues() {
    QFETCH(QVariant, id);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(bool, empty);
    TDeptPickEdit box;
    box.SetDepartment(5, QStringLiteral("02"), QStringLiteral("销售部")); // whatever it held goes first
    box.SetDepartment(id, code, name);
    QCOMPARE(box.IsEmpty(), empty);
    // An empty box reports a null Value and empty text and hint; otherwise the stored id, name and
    // code come back.
    QCOMPARE(box.Value(), empty ? QVariant() : id);
    QCOMPARE(box.text(), empty ? QString() : name);
    QCOMPARE(box.Hint(), empty ? QString() : code);
    QCOMPARE(box.Code(), box.Hint());
    if (!empty) {
        QCOMPARE(box.Record()->Id, 2);
        QCOMPARE(box.Record()->Code, code);
        // Clear must drop the record together with the value, text and code.
        box.Clear();
        QVERIFY(!box.Record());
        QVERIFY(box.Value().isNull());
        QVERIFY(box.text().isEmpty());
        QVERIFY(box.Code().isEmpty());
    }
}

void TestDeptPickEdit::pickerOpensOnTheBoxsCode_data() {
    QTest::addColumn<QString>("held");   // the box's code before, "" for an empty box
    QTest::addColumn<QString>("select"); // the node the clerk selects, "" to leave it
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("picked");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    // Ids follow kOrganisation: 0101 is 4, 0100 is 2 and 02 is 5, which each row expects after its
    // button.
    QTest::newRow("empty box, department picked")
        << "" << "0101" << "btnPick1" << true << QVariant(4) << "人事部";
    QTest::newRow("preselected department kept")
        << "0100" << "" << "btnPick1" << true << QVariant(2) << "财务部";
    QTest::newRow("another department picked")
        << "0100" << "02" << "btnPick1" << true << QVariant(5) << "销售部";
    // btnNone1 still ends the picker as a pick and emits RecordChanged, but leaves the box empty.
    QTest::newRow("不选 empties the box") << "0100" << "" << "btnNone1" << true << QVariant() << "";
    // Closing makes Pick return false and keeps the held 0100 (id 2), even though 02 was selected.
    QTest::newRow("closing keeps the box") << "0100" << "02" << "btnClose1" << false << QVariant(2) << "财务部";
}

void TestDeptPickEdit::pickerOpensOnTheBoxsCode() {
    QFETCH(QString, held);
    QFETCH(QString, select);
    QFETCH(QString, button);
    QFETCH(bool, picked);
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QWidget window;
    // Parented to window, so it is destroyed with it.
    auto* box = new TDeptPickEdit(&window);
    if (!held.isEmpty())
        box->SetDepartment(2, held, QStringLiteral("财务部"));
    QString preselected;
    bool pickerMode = false;
    // The runner takes the place of showing the picker: it records the code the picker opened on
    // and whether its pick button is visible, optionally selects a node, presses the row's button
    // and returns the dialog result.
    box->SetRunner([&](TDeptPickFrm& picker) {
        preselected = picker.Current().Code;
        pickerMode = !picker.findChild<QPushButton*>(QStringLiteral("btnPick1"))->isHidden();
        if (!select.isEmpty())
            picker.SelectCode(select);
        picker.findChild<QPushButton*>(button)->click();
        return picker.result();
    });
    // Attached before Pick so every RecordChanged emitted during the pick is counted.
    QSignalSpy changed(box, &TzqPickEdit::RecordChanged);
    QCOMPARE(box->Pick(), picked);
    QVERIFY(pickerMode);
    QCOMPARE(preselected, held.isEmpty() ? QStringLiteral("01") : held); // the first node without a code
    QCOMPARE(box->Value(), value);
    QCOMPARE(box->text(), text);
    QCOMPARE(box->IsEmpty(), value.isNull());
    // RecordChanged must be emitted exactly in the rows where Pick reports a pick.
    QCOMPARE(changed.isEmpty(), !picked);
    // None of these flows may raise a prompt.
    QVERIFY(FFixture->Prompts().Messages.isEmpty());
}

QTEST_MAIN(TestDeptPickEdit)
#include "tst_deptpickedit.moc"

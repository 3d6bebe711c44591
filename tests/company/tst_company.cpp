/*
 * Tests the company record and its edit dialog against a fresh test database per test. SeedCompany
 * and StoredRows write and read the Company table directly, so a whole table can be compared as
 * one list of strings. A TDialogScript replaces each showing of the dialog: it runs the next
 * queued step, which fills the boxes and answers whether OK was pressed. Every test calls
 * LoadCompany before editing, because the dialog fills from the process-wide Company() record.
 * cleanup resets that record so one test's data is not seen by the next.
 */
#include "data/Database.h"
#include "data/DbValue.h"
#include "data/Errors.h"
#include "data/SystemSchema.h"
#include "company/Company.h"
#include "company/CompanyInfo.h"
#include "operators/CurrentOperator.h"
#include "support/TestDatabase.h"
#include "ui/zqEdit.h"
#include "ui/zqMemo.h"
#include <QPushButton>
#include <QtTest>

namespace {

// Tel is always "010-1234" and Updated is always true, which is why expected rows such as
// "1|…|010-1234|10|1" end that way.
void SeedCompany(int id, const QString& name, int useCount) {
    Db().ExecSQL(QStringLiteral("insert into Company(Id, CompanyName, Tel, UseCount, Updated) "
                                "values (:Id, :CompanyName, :Tel, :UseCount, :Updated)"),
                 {MakeParam(QStringLiteral("Id"), id), MakeParam(QStringLiteral("CompanyName"), name),
                  MakeParam(QStringLiteral("Tel"), QStringLiteral("010-1234")),
                  MakeParam(QStringLiteral("UseCount"), useCount),
                  MakeParam(QStringLiteral("Updated"), true)});
}

// Id, CompanyName, Tel, UseCount and Updated of every row, in Id order.
QStringList StoredRows() {
    // Each row becomes "Id|Name|Tel|UseCount|Updated", with Updated as 0 or 1. A saved row with an
    // empty Tel and a false Updated reads "0|name||0|0". Profile is left out; tests check it
    // separately.
    const TSqlRows rows = Db().Select(
        QStringLiteral("select Id, CompanyName, Tel, UseCount, Updated from Company order by Id"));
    QStringList texts;
    for (qsizetype i = 0; i < rows.Count(); ++i)
        texts << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(VarToInt(rows.Value(i, 0)))
                     .arg(VarToText(rows.Value(i, 1)), VarToText(rows.Value(i, 2)))
                     .arg(VarToInt(rows.Value(i, 3)))
                     .arg(int(VarToBool(rows.Value(i, 4))));
    return texts;
}

// Each time the dialog would be shown, the next step fills it and answers whether OK was pressed.
struct TDialogScript {
    // Steps run in the order they were appended. A test may append more steps after a first run,
    // and the next showing picks up at Shown.
    QList<std::function<bool(TCompanyInfoFrm&)>> Steps;
    int Shown = 0;
    // Shown counts only showings that found a step. With no step left, the call answers false, as
    // Cancel would, and Shown stays the same.
    bool operator()(TCompanyInfoFrm& dialog) { return Shown < Steps.size() ? Steps[Shown++](dialog) : false; }
};

} // namespace

// The company record and its dialog.
class TestCompany : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void columnsAreAsWideAsTheBoxes();
    void firstSaveInsertsIdZeroThenUpdates();
    void filledMeansMoreThanSevenGbBytes_data();
    void filledMeansMoreThanSevenGbBytes();
    void everyExitIsCounted();
    void cancelChangesNothing();
    void failedSaveComesBackWithWhatWasTyped();
    void offeredAfterLogin_data();
    void offeredAfterLogin();
    void commandNeedsRight10000_data();
    void commandNeedsRight10000();

private:
    std::unique_ptr<TDbFixture> FFixture;
};

// Each test gets a new fixture, with the login "sa" and an empty rights string.
void TestCompany::init() {
    FFixture = std::make_unique<TDbFixture>();
    CurrentOperator().LoginId = QStringLiteral("sa");
    CurrentOperator().Rights.clear();
}

void TestCompany::cleanup() {
    FFixture.reset();
    // Company() outlives the fixture, so it is set back to a default-constructed record here.
    Company() = TCompany();
}

void TestCompany::columnsAreAsWideAsTheBoxes() {
    const TTableDef table = SystemTable(QStringLiteral("Company"));
    TCompanyInfoFrm dialog;
    const QList<QPair<const char*, TzqEdit*>> boxes = {{"CompanyName", dialog.CompanyEdit()},
                                                       {"Manager", dialog.ManagerEdit()},
                                                       {"Tel", dialog.TelEdit()},
                                                       {"Fax", dialog.FaxEdit()},
                                                       {"Address", dialog.AddressEdit()},
                                                       {"Zip", dialog.ZipEdit()}};
    // Each box's maxLength must equal the declared Size of the schema column of the same name, so
    // nothing typed can be longer than the column.
    for (const auto& [column, box] : boxes)
        QCOMPARE(box->maxLength(), table.Find(QString::fromLatin1(column))->Size);
}

void TestCompany::firstSaveInsertsIdZeroThenUpdates() {
    LoadCompany();
    QCOMPARE(Company().Id, 0);
    TDialogScript script;
    QStringList shownNames;
    script.Steps << [&](TCompanyInfoFrm& d) {
        shownNames << d.CompanyEdit()->text();
        d.CompanyEdit()->setText(QStringLiteral("瑞禾科技有限公司"));
        d.ProfileMemo()->setPlainText(QStringLiteral("第一行\n第二行"));
        return true;
    };
    // std::ref hands over the script itself rather than a copy. The Shown count and any steps
    // appended later are then seen by the next call.
    QVERIFY(EditCompanyDialog(false, nullptr, std::ref(script)));
    // With no row, the saved row gets Id 0, an empty Tel, UseCount 0 and Updated 0.
    QCOMPARE(StoredRows(), QStringList{QStringLiteral("0|瑞禾科技有限公司||0|0")});

    // Updated travels back as it was read.
    Db().ExecSQL(QStringLiteral("update Company set Updated=:Updated"),
                 {MakeParam(QStringLiteral("Updated"), true)});
    LoadCompany();
    script.Steps << [&](TCompanyInfoFrm& d) {
        shownNames << d.CompanyEdit()->text();
        d.TelEdit()->setText(QStringLiteral("0571-8888"));
        return true;
    };
    QVERIFY(EditCompanyDialog(false, nullptr, std::ref(script)));
    // The first showing saw an empty name and the second saw the saved one. This shows the dialog
    // is filled from the record loaded just before.
    QCOMPARE(shownNames, (QStringList{QString(), QStringLiteral("瑞禾科技有限公司")}));
    // Updated was set to 1 in the table and reloaded, and the second save keeps it at 1.
    QCOMPARE(StoredRows(), QStringList{QStringLiteral("0|瑞禾科技有限公司|0571-8888|0|1")});
    QCOMPARE(Company().Tel, QStringLiteral("0571-8888"));
    QCOMPARE(VarToText(Db().SelectValue(QStringLiteral("select Profile from Company"))),
             QStringLiteral("第一行\n第二行"));
}

// Names are measured in GB bytes: two per Chinese character and one per letter. Filled means more
// than 7 bytes. For example, "AB公司名" is 2 + 3×2 = 8 bytes, so it is filled. Three Chinese
// characters are 6 bytes, so they are not.
void TestCompany::filledMeansMoreThanSevenGbBytes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("filled");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("three Chinese, 6 bytes") << "瑞禾司" << false;
    QTest::newRow("four Chinese, 8 bytes") << "瑞禾公司" << true;
    QTest::newRow("seven letters") << "Ruihe C" << false;
    QTest::newRow("eight letters") << "Ruihe Co" << true;
    QTest::newRow("mixed, 8 bytes") << "AB公司名" << true;
}

void TestCompany::filledMeansMoreThanSevenGbBytes() {
    QFETCH(QString, name);
    QFETCH(bool, filled);
    TCompany company;
    company.CompanyName = name;
    QCOMPARE(company.IsFilled(), filled);
}

void TestCompany::everyExitIsCounted() {
    // Without a row there is nothing to count, and the record does not pretend otherwise.
    LoadCompany();
    // When no row exists, SetUseCount reports failure. CountUse then neither raises the count nor
    // inserts a row.
    QVERIFY(!Company().SetUseCount(7));
    CountUse();
    QCOMPARE(Company().UseCount, 0);
    QVERIFY(StoredRows().isEmpty());

    SeedCompany(1, QStringLiteral("瑞禾公司"), 5);
    LoadCompany();
    for (int exit = 0; exit < 3; ++exit)
        CountUse();
    // Starting from 5, three exits give 8.
    QCOMPARE(Company().UseCount, 8);
    // Another workstation's exit in between is kept, not overwritten by this one's old count.
    Db().Execute(QStringLiteral("update Company set UseCount=UseCount+1"));
    CountUse();
    // The table held 9 after the other workstation's exit, so 10 shows CountUse adds one to the
    // stored value. Adding one to the record's 8 would have given 9.
    QCOMPARE(Company().UseCount, 10);
    QCOMPARE(StoredRows(), QStringList{QStringLiteral("1|瑞禾公司|010-1234|10|1")});
}

void TestCompany::cancelChangesNothing() {
    SeedCompany(1, QStringLiteral("瑞禾公司"), 2);
    LoadCompany();
    const QStringList before = StoredRows();
    TDialogScript script;
    script.Steps << [](TCompanyInfoFrm& d) {
        d.CompanyEdit()->setText(QStringLiteral("别的公司"));
        d.TelEdit()->setText(QStringLiteral("999"));
        d.ProfileMemo()->setPlainText(QStringLiteral("简介"));
        return false;
    };
    // When the dialog answers Cancel, both the table and the in-memory record keep the values from
    // before the dialog, including the empty Profile.
    QVERIFY(!EditCompanyDialog(false, nullptr, std::ref(script)));
    QCOMPARE(StoredRows(), before);
    QCOMPARE(Company().CompanyName, QStringLiteral("瑞禾公司"));
    QCOMPARE(Company().Tel, QStringLiteral("010-1234"));
    QVERIFY(Company().Profile.isEmpty());
}

void TestCompany::failedSaveComesBackWithWhatWasTyped() {
    SeedCompany(1, QStringLiteral("瑞禾公司"), 2);
    LoadCompany();
    TDialogScript script;
    QString typedSeenAgain, recordBetween;
    script.Steps << [](TCompanyInfoFrm& d) {
        d.CompanyEdit()->setText(QStringLiteral("瑞禾科技股份公司"));
        // With a transaction already open, the save fails. The dialog then reports it and is shown
        // again.
        Db().BeginTrans(); // the save cannot start its own transaction now
        return true;
    };
    script.Steps << [&](TCompanyInfoFrm& d) {
        // The transaction is rolled back here, so the second OK can save.
        Db().RollbackTrans();
        typedSeenAgain = d.CompanyEdit()->text();
        recordBetween = Company().CompanyName;
        return true;
    };
    QVERIFY(EditCompanyDialog(false, nullptr, std::ref(script)));
    // Two showings prove the dialog came back after the failed save.
    QCOMPARE(script.Shown, 2);
    QCOMPARE(FFixture->Prompts().Messages.size(), 1);
    QCOMPARE(typedSeenAgain, QStringLiteral("瑞禾科技股份公司"));
    // Between the two showings, the record still holds the old name. Only a successful save
    // changes it.
    QCOMPARE(recordBetween, QStringLiteral("瑞禾公司"));
    QCOMPARE(Company().CompanyName, QStringLiteral("瑞禾科技股份公司"));
    QCOMPARE(StoredRows(), QStringList{QStringLiteral("1|瑞禾科技股份公司|010-1234|2|1")});
}

void TestCompany::offeredAfterLogin_data() {
    QTest::addColumn<bool>("holdsRight");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("offered");
    // The dialog is offered only when the operator holds the right and the name is not filled.
    // Three Chinese characters are 6 bytes, so they are offered; four are 8 bytes, so they are
    // not. An empty name without the right is not offered.
    QTest::newRow("no right, no name") << false << "" << false;
    QTest::newRow("right, three characters") << true << "瑞禾司" << true;
    QTest::newRow("right, four characters") << true << "瑞禾公司" << false;
}

void TestCompany::offeredAfterLogin() {
    QFETCH(bool, holdsRight);
    QFETCH(QString, name);
    QFETCH(bool, offered);
    SeedCompany(1, name, 0);
    LoadCompany();
    bool shown = false, okEnabled = false;
    OfferCompanyAfterLogin(holdsRight, nullptr, [&](TCompanyInfoFrm& d) {
        shown = true;
        okEnabled = d.OkButton()->isEnabled();
        return false;
    });
    QCOMPARE(shown, offered);
    // okEnabled stays false when the dialog is never shown, so comparing it with offered holds in
    // both cases.
    QCOMPARE(okEnabled, offered);
}

void TestCompany::commandNeedsRight10000_data() {
    QTest::addColumn<QString>("rights");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("10000") << ",1,,10000," << true;
    // Rights are matched as whole comma-separated entries. "100001" contains "10000" as text but
    // is not the entry 10000.
    QTest::newRow("1000 and 100001 are not 10000") << ",1000,,100001," << false;
}

void TestCompany::commandNeedsRight10000() {
    QFETCH(QString, rights);
    QFETCH(bool, allowed);
    CurrentOperator().LoginId = QStringLiteral("li");
    CurrentOperator().Rights = rights;
    bool shown = false;
    const auto runner = [&](TCompanyInfoFrm&) {
        shown = true;
        return false;
    };
    if (allowed) {
        EditCompany(nullptr, runner);
    } else {
        // A refusal shows a prompt naming the right in parentheses and then throws EAbort, before
        // any dialog is shown.
        QVERIFY_THROWS_EXCEPTION(EAbort, EditCompany(nullptr, runner));
        QVERIFY(FFixture->Prompts().LastText().contains(QStringLiteral("(10000)")));
    }
    QCOMPARE(shown, allowed);
}

QTEST_MAIN(TestCompany)
#include "tst_company.moc"

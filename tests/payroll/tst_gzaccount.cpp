/*
 * Tests the wage account sets and their items against a real database, one fresh TDbFixture per
 * test function, built in init and destroyed in cleanup. Each test creates sets and items through
 * the same SaveRecord, DeleteAccount, MoveUp/MoveDown and TryFormula calls the application uses,
 * then checks the stored rows, tables and columns directly through Db() queries. Concurrent edits
 * are played by TOtherWorkstation, a second connection to the same database, either run to
 * completion or raced against this workstation's call. Prompts shown to the user are recorded by
 * the fixture, so tests count and read them after a save.
 */
#include "data/Database.h"
#include "data/DbValue.h"
#include "data/Errors.h"
#include "payroll/gzAccountSet.h"
#include "payroll/gzAccountfieldsSet.h"
#include "payroll/gzFormulaCheck.h"
#include "data/CommandGuard.h"
#include "support/OtherWorkstation.h"
#include "support/TestDatabase.h"
#include <QtTest>

// Qt Test runs every private slot as a test function; a slot whose name ends in _data fills the
// data table for the slot of the same name, which then runs once per row and reads its columns
// with QFETCH or QTEST.
class TestGzAccount : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test function and every data row, so no row sees the tables, Ids or
    // prompts left by another.
    void init();
    // Runs after every test function and data row; dropping the fixture closes its database before
    // the next init.
    void cleanup();
    void firstSetGetsIdOneAndItsTable();
    void deletingTheHighestSetFreesItsIdForAFreshTable();
    void savingAnExistingSetLeavesItsTableAlone();
    void deleteClearsMembersAndRemovesItems();
    void deleteIsRefusedWhileTheTableHasRows();
    void deleteRefusesAStoredNameThatIsNoWageTable();
    void itemIdsAreGlobalAndIndexesPerSet();
    void itemColumnHasTheEngineType_data();
    void itemColumnHasTheEngineType();
    void totalFlagMovesToTheSavedItem();
    void totalFlagsSurviveAFailedSave();
    void moves_data();
    void moves();
    void movesOfTwoWorkstationsKeepEveryPlace_data();
    void movesOfTwoWorkstationsKeepEveryPlace();
    void savingAnItemKeepsThePlaceAMoveGaveIt();
    void updatesOfRowsDeletedElsewhereSaySo_data();
    void updatesOfRowsDeletedElsewhereSaySo();
    void failedColumnLeavesNothingOfTheItem_data();
    void failedColumnLeavesNothingOfTheItem();
    void formulaCheck_data();
    void formulaCheck();
    void formulaTrial_data();
    void formulaTrial();
    void saveRecordRefusesFormulas_data();
    void saveRecordRefusesFormulas();
    void brokenStoredFormulasAreListed();
    void everyWriteOfAnItemIsChecked_data();
    void everyWriteOfAnItemIsChecked();

private:
    // Saves a new set and returns it as SaveRecord filled it in, with Id and table name set; a
    // failed save aborts the whole run because every later step depends on it.
    static RgzAccount NewAccount(TgzAccountSet& set, const QString& name);
    // Saves one item of the given set; SaveRecord fills in Id, FieldName and FieldIndex, which
    // several tests read back from the returned copy.
    static RgzAccountfield NewItem(TgzAccountfieldsSet& items, const RgzAccount& account,
                                   const QString& label, int type = 0, const QString& formula = {},
                                   bool total = false);
    // Account set 甲 with the item 基本工资, its items open and the prompts recorded so far cleared.
    RgzAccount AccountWithOneItem(TgzAccountSet& set, TgzAccountfieldsSet& items);
    // Runs a single-value query such as a count(*) and gives it as an int.
    static int Count(const QString& sql);
    // Lists the FieldIndex (place) of each item of a set in Id order, so entry i is the place of
    // the item with the i-th smallest Id: after item 2 moves up among three, the list is {2, 1,
    // 3}.
    static QList<int> Indexes(int accountId);
    // Account set 甲 with the items 一, 二 and 三 in that order (Ids 1 to 3), its items open.
    RgzAccount AccountWithThreeItems(TgzAccountSet& set, TgzAccountfieldsSet& items);
    // Each call gives a new second workstation on the fixture's own connection string, so its
    // writes commit through a connection of their own.
    TOtherWorkstation Other() { return TOtherWorkstation(FFixture->Database().ConnectionString()); }
    // Created in init and reset in cleanup; Prompts() on it records every message this workstation
    // shows.
    std::unique_ptr<TDbFixture> FFixture;
};

void TestGzAccount::init() {
    FFixture = std::make_unique<TDbFixture>();
}
void TestGzAccount::cleanup() {
    FFixture.reset();
}

// SaveRecord takes the record by reference, so r comes back carrying the Id and table name the
// save assigned; the creator and time are fixed values no test reads.
RgzAccount TestGzAccount::NewAccount(TgzAccountSet& set, const QString& name) {
    RgzAccount r;
    r.AcountName = name;
    r.Architect = QStringLiteral("sa");
    r.Architime = QDateTime(QDate(2012, 3, 1), QTime(9, 30));
    if (!set.SaveRecord(r))
        qFatal("account set not saved");
    return r;
}

// The set is named 甲 and, being the first in a fresh database, gets Id 1.
RgzAccount TestGzAccount::AccountWithOneItem(TgzAccountSet& set, TgzAccountfieldsSet& items) {
    set.Open();
    const RgzAccount a = NewAccount(set, QStringLiteral("甲"));
    // Opening the items before saving one lets the new item appear in items.DataSet(), which tests
    // then count.
    items.OpenItems(a.Id);
    NewItem(items, a, QStringLiteral("基本工资"));
    // Cleared after the helper's own saves, so a test's prompt count covers only what its own step
    // showed.
    FFixture->Prompts().Clear();
    return a;
}

// The item's table name is copied from the set, and two decimal places are fixed for every item
// made here.
RgzAccountfield TestGzAccount::NewItem(TgzAccountfieldsSet& items, const RgzAccount& account,
                                       const QString& label, int type, const QString& formula, bool total) {
    RgzAccountfield f;
    f.AcountId = account.Id;
    f.TableName = account.Acountable;
    f.FieldLabel = label;
    f.FieldType = type;
    f.FieldFormula = formula;
    f.IsTotal = total;
    f.Xiaoshu = 2;
    if (!items.SaveRecord(f))
        qFatal("item not saved");
    return f;
}

// In a fresh database the three items get Ids 1, 2, 3 and places 1, 2, 3, which the move tests
// rely on.
RgzAccount TestGzAccount::AccountWithThreeItems(TgzAccountSet& set, TgzAccountfieldsSet& items) {
    set.Open();
    const RgzAccount a = NewAccount(set, QStringLiteral("甲"));
    items.OpenItems(a.Id);
    for (const QString& label : {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")})
        NewItem(items, a, label);
    // Cleared so prompts counted later come only from the test's own step.
    FFixture->Prompts().Clear();
    return a;
}

int TestGzAccount::Count(const QString& sql) {
    return VarToInt(Db().SelectValue(sql));
}

// Bound as a parameter, so the set Id never becomes part of the SQL text.
QList<int> TestGzAccount::Indexes(int accountId) {
    const TSqlRows rows = Db().Select(QStringLiteral("select FieldIndex from gz_accountfields where "
                                                     "AcountId=:A order by Id"),
                                      {MakeParam(QStringLiteral("A"), accountId)});
    QList<int> result;
    for (qsizetype i = 0; i < rows.Count(); ++i)
        result << VarToInt(rows.Value(i, 0));
    return result;
}

// A set's table is named gz_accoutable followed by its Id, and the new table holds no wage rows
// yet.
void TestGzAccount::firstSetGetsIdOneAndItsTable() {
    TgzAccountSet set;
    set.Open();
    const RgzAccount r = NewAccount(set, QStringLiteral("管理人员"));
    QCOMPARE(r.Id, 1);
    QCOMPARE(r.Acountable, QStringLiteral("gz_accoutable1"));
    QVERIFY(Db().TableExists(QStringLiteral("gz_accoutable1")));
    QCOMPARE(VarToText(Db().SelectValue(QStringLiteral("select Acountable from gz_account where Id=1"))),
             QStringLiteral("gz_accoutable1"));
    QVERIFY(TgzAccountSet::HasNoWageData(r));
}

// With sets 1 and 2, deleting set 2 frees Id 2, so the next set gets 2 again and a table of that
// name.
void TestGzAccount::deletingTheHighestSetFreesItsIdForAFreshTable() {
    TgzAccountSet set;
    set.Open();
    NewAccount(set, QStringLiteral("一"));
    const RgzAccount second = NewAccount(set, QStringLiteral("二"));
    TgzAccountfieldsSet items;
    NewItem(items, second, QStringLiteral("基本工资"));
    QVERIFY(set.DeleteAccount(second));
    QVERIFY(!Db().TableExists(QStringLiteral("gz_accoutable2")));
    // The delete also drops the set from the open dataset, leaving only set 1.
    QCOMPARE(set.DataSet().RecordCount(), 1);

    const RgzAccount again = NewAccount(set, QStringLiteral("三"));
    QCOMPARE(again.Id, 2);
    QCOMPARE(again.Acountable, QStringLiteral("gz_accoutable2"));
    // Fresh: the old item column went with the old table.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, Db().Select(QStringLiteral("select f1 from gz_accoutable2")));
    // The recreated table still has its base columns; Select throws if either is missing.
    Db().Select(QStringLiteral("select Id, MonthempId from gz_accoutable2"));
}

// A row is put in the table first so that any drop and recreate of the table on save would show as
// a lost row.
void TestGzAccount::savingAnExistingSetLeavesItsTableAlone() {
    TgzAccountSet set;
    set.Open();
    RgzAccount r = NewAccount(set, QStringLiteral("车间"));
    Db().Execute(QStringLiteral("insert into gz_accoutable1(Id, MonthempId) values (1, null)"));
    r.AcountName = QStringLiteral("一车间");
    r.Active = false;
    // Set by the caller, but SaveRecord puts the stored table name back, as the next comparison
    // shows.
    r.Acountable = QStringLiteral("gz_accoutable9");
    QVERIFY(set.SaveRecord(r));
    QCOMPARE(r.Acountable, QStringLiteral("gz_accoutable1"));
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_accoutable1")), 1);
    QVERIFY(!Db().TableExists(QStringLiteral("gz_accoutable9")));
    const TSqlRows rows =
        Db().Select(QStringLiteral("select AcountName, Acountable, Active from gz_account"));
    QCOMPARE(rows.Count(), 1);
    QCOMPARE(VarToText(rows.Value(0, 0)), QStringLiteral("一车间"));
    QCOMPARE(VarToText(rows.Value(0, 1)), QStringLiteral("gz_accoutable1"));
    QCOMPARE(VarToBool(rows.Value(0, 2)), false);
}

// Sets 甲 (Id 1) and 乙 (Id 2) get items and members; only 甲 is deleted.
void TestGzAccount::deleteClearsMembersAndRemovesItems() {
    TgzAccountSet set;
    set.Open();
    const RgzAccount a = NewAccount(set, QStringLiteral("甲"));
    const RgzAccount b = NewAccount(set, QStringLiteral("乙"));
    TgzAccountfieldsSet items;
    NewItem(items, a, QStringLiteral("基本工资"));
    NewItem(items, a, QStringLiteral("奖金"));
    NewItem(items, b, QStringLiteral("基本工资"));
    for (const auto& [emp, account] : QList<QPair<int, int>>{{1, a.Id}, {2, a.Id}, {3, b.Id}})
        Db().ExecSQL(QStringLiteral("insert into gz_accountemp(EmpId, AccountId) values (:E, :A)"),
                     {MakeParam(QStringLiteral("E"), emp), MakeParam(QStringLiteral("A"), account)});

    QVERIFY(set.DeleteAccount(a));
    // Members of the deleted set are kept with their set cleared rather than removed: employees 1
    // and 2 were in 甲.
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_accountemp where AccountId is null")), 2);
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_accountemp where AccountId=2")), 1);
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_accountfields")), 1);
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_account")), 1);
    QVERIFY(!Db().TableExists(a.Acountable));
    QVERIFY(Db().TableExists(b.Acountable));
}

// A set whose table holds a row is refused, even with the member and item in place.
void TestGzAccount::deleteIsRefusedWhileTheTableHasRows() {
    TgzAccountSet set;
    set.Open();
    const RgzAccount r = NewAccount(set, QStringLiteral("在用"));
    TgzAccountfieldsSet items;
    NewItem(items, r, QStringLiteral("基本工资"));
    Db().ExecSQL(QStringLiteral("insert into gz_accountemp(EmpId, AccountId) values (1, 1)"));
    Db().Execute(QStringLiteral("insert into gz_accoutable1(Id, MonthempId) values (1, null)"));
    QVERIFY(!TgzAccountSet::HasNoWageData(r));
    try {
        set.DeleteAccount(r);
        QFAIL("a set with wage rows was deleted");
    } catch (const EAppError& e) {
        // The message names the set, so it is compared with what DeleteRefusal builds for that
        // name.
        QCOMPARE(e.Message(), TgzAccountSet::DeleteRefusal(QStringLiteral("在用")));
    }
    // The refusal leaves no transaction open, and the table, item, member and dataset row all
    // remain.
    QVERIFY(!Db().InTransaction());
    QVERIFY(Db().TableExists(r.Acountable));
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_accountfields")), 1);
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_accountemp where AccountId=1")), 1);
    QCOMPARE(set.DataSet().RecordCount(), 1);
}

// The stored table name is changed behind the set to an existing table that is no wage table.
void TestGzAccount::deleteRefusesAStoredNameThatIsNoWageTable() {
    TgzAccountSet set;
    set.Open();
    RgzAccount r = NewAccount(set, QStringLiteral("坏"));
    Db().Execute(QStringLiteral("update gz_account set Acountable='department' where Id=1"));
    QVERIFY_THROWS_EXCEPTION(EAppError, set.DeleteAccount(r));
    // Delete threw before anything was dropped, and the set row remains.
    QVERIFY(Db().TableExists(QStringLiteral("department")));
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_account")), 1);
    r.Acountable = QStringLiteral("department; drop table operator");
    // A name carrying more than a table name makes HasNoWageData throw as well, before any use of
    // it.
    QVERIFY_THROWS_EXCEPTION(EAppError, TgzAccountSet::HasNoWageData(r));
}

// Six items of 甲 take Ids 1 to 6 and places 1 to 6; the first item of 乙 then takes Id 7 but place
// 1.
void TestGzAccount::itemIdsAreGlobalAndIndexesPerSet() {
    TgzAccountSet set;
    set.Open();
    const RgzAccount a = NewAccount(set, QStringLiteral("甲"));
    const RgzAccount b = NewAccount(set, QStringLiteral("乙"));
    TgzAccountfieldsSet items;
    items.OpenItems(a.Id);
    for (int i = 1; i <= 6; ++i) {
        const RgzAccountfield f = NewItem(items, a, QStringLiteral("项目%1").arg(i));
        QCOMPARE(f.FieldIndex, i);
    }
    TgzAccountfieldsSet second;
    second.OpenItems(b.Id);
    const RgzAccountfield f = NewItem(second, b, QStringLiteral("基本工资"));
    QCOMPARE(f.Id, 7);
    // The column name follows the global Id (f7), not the place, and the column is added to 乙's
    // table, as the select below proves.
    QCOMPARE(f.FieldName, QStringLiteral("f7"));
    QCOMPARE(f.FieldIndex, 1);
    QCOMPARE(f.TableName, QStringLiteral("gz_accoutable2"));
    Db().Select(QStringLiteral("select f7 from gz_accoutable2"));
    // OpenItems returns how many items of that set it loaded, so each dataset holds only its own
    // set's items.
    QCOMPARE(items.OpenItems(a.Id), 6);
    QCOMPARE(second.OpenItems(b.Id), 1);
    QCOMPARE(second.TableNameFld->AsString(), QStringLiteral("gz_accoutable2"));
}

// Item type 0 is a number and 1 is text; each row gives the column type expected on each engine.
void TestGzAccount::itemColumnHasTheEngineType_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("sqliteType");
    QTest::addColumn<QString>("serverType");
    QTest::addColumn<int>("serverLength");
    QTest::newRow("number") << 0 << "float"
                            << "double precision" << 0;
    QTest::newRow("text") << 1 << "nvarchar(50)"
                          << "character varying" << 50;
}

void TestGzAccount::itemColumnHasTheEngineType() {
    QFETCH(int, type);
    TgzAccountSet set;
    set.Open();
    const RgzAccount a = NewAccount(set, QStringLiteral("甲"));
    TgzAccountfieldsSet items;
    NewItem(items, a, QStringLiteral("项目"), type);
    if (Db().IsServer()) {
        const TSqlRows rows = Db().Select(
            QStringLiteral("select data_type, character_maximum_length from information_schema.columns "
                           "where table_name='gz_accoutable1' and column_name='f1'"));
        QCOMPARE(rows.Count(), 1);
        QTEST(VarToText(rows.Value(0, 0)), "serverType");
        QTEST(VarToInt(rows.Value(0, 1)), "serverLength");
    } else {
        QTEST(VarToText(Db().SelectValue(
                  QStringLiteral("select type from pragma_table_info('gz_accoutable1') where name='f1'"))),
              "sqliteType");
    }
}

// Item 1 of 甲 and item 3 of 乙 are totals; making item 2 of 甲 the total must clear item 1 but leave
// 乙's alone.
void TestGzAccount::totalFlagMovesToTheSavedItem() {
    TgzAccountSet set;
    set.Open();
    const RgzAccount a = NewAccount(set, QStringLiteral("甲"));
    const RgzAccount b = NewAccount(set, QStringLiteral("乙"));
    TgzAccountfieldsSet items;
    items.OpenItems(a.Id);
    NewItem(items, a, QStringLiteral("基本工资"), 0, {}, true);
    RgzAccountfield second = NewItem(items, a, QStringLiteral("奖金"));
    NewItem(items, b, QStringLiteral("合计"), 0, {}, true);
    second.IsTotal = true;
    QVERIFY(items.SaveRecord(second));
    const TSqlRows rows =
        Db().Select(QStringLiteral("select Id from gz_accountfields where IsTotal=:T order by Id"),
                    {MakeParam(QStringLiteral("T"), true)});
    // Two totals remain, item 2 and item 3.
    QCOMPARE(rows.Count(), 2);
    QCOMPARE(VarToInt(rows.Value(0, 0)), second.Id);
    QCOMPARE(VarToInt(rows.Value(1, 0)), 3);
    // The open dataset shows the change too: item 1 no longer reads 是, item 2 does.
    items.DataSet().First();
    QCOMPARE(items.IsTotalTextFld->AsString(), QString());
    items.DataSet().Next();
    QCOMPARE(items.IsTotalTextFld->AsString(), QStringLiteral("是"));
}

// Item 2 is deleted behind the dataset, so saving it as a total fails; the flag of item 1 must not
// have been cleared by that failed save.
void TestGzAccount::totalFlagsSurviveAFailedSave() {
    TgzAccountSet set;
    set.Open();
    const RgzAccount a = NewAccount(set, QStringLiteral("甲"));
    TgzAccountfieldsSet items;
    items.OpenItems(a.Id);
    NewItem(items, a, QStringLiteral("合计"), 0, {}, true);
    RgzAccountfield gone = NewItem(items, a, QStringLiteral("奖金"));
    Db().Execute(QStringLiteral("delete from gz_accountfields where Id=2"));
    gone.IsTotal = true;
    QVERIFY(!items.SaveRecord(gone));
    QCOMPARE(
        VarToInt(Db().SelectValue(QStringLiteral("select count(*) from gz_accountfields where IsTotal=:T"),
                                  {MakeParam(QStringLiteral("T"), true)})),
        1);
}

// Indexes lists the places of items 1 to 3 after the move. A first item moved up or a last moved
// down has no neighbour, so only its own place changes (to 0 or 4); an item that does not exist
// moves nothing and reports false.
void TestGzAccount::moves_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("up");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<QList<int>>("indexes");
    QTest::newRow("second up") << 2 << true << true << QList<int>{2, 1, 3};
    QTest::newRow("second down") << 2 << false << true << QList<int>{1, 3, 2};
    QTest::newRow("first up has no bound") << 1 << true << true << QList<int>{0, 2, 3};
    QTest::newRow("last down has no bound") << 3 << false << true << QList<int>{1, 2, 4};
    QTest::newRow("missing item") << 9 << true << false << QList<int>{1, 2, 3};
}

// Set 乙 gets an item too, so the check at the end shows that moves stay inside 甲.
void TestGzAccount::moves() {
    QFETCH(int, item);
    QFETCH(bool, up);
    TgzAccountSet set;
    set.Open();
    const RgzAccount a = NewAccount(set, QStringLiteral("甲"));
    const RgzAccount b = NewAccount(set, QStringLiteral("乙"));
    TgzAccountfieldsSet items;
    for (const QString& label : {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")})
        NewItem(items, a, label);
    NewItem(items, b, QStringLiteral("别的"));
    // Only Id, set and place are filled in, as a dialog would pass them.
    RgzAccountfield target;
    target.Id = item;
    target.AcountId = a.Id;
    // A vanished item still carries a place, so its neighbour must not move without it.
    target.FieldIndex = item <= 3 ? item : 2;
    QTEST(up ? items.MoveUp(target) : items.MoveDown(target), "moved");
    QTEST(Indexes(a.Id), "indexes");
    // 乙's only item keeps place 1 in every row.
    QCOMPARE(Indexes(b.Id), QList<int>{1});
    // Every outcome, including a refused move, leaves no transaction open.
    QVERIFY(!Db().InTransaction());
}

// theirStep -1 moves up and +1 down. Same neighbour: their item 3 up gives places {1,3,2}, then my
// item 2 up swaps with item 3 at place 2, back to {1,2,3}. Opposite ends: their item 1 down gives
// {2,1,3}, then my item 3 up swaps with item 1 at place 2, giving {3,1,2}.
void TestGzAccount::movesOfTwoWorkstationsKeepEveryPlace_data() {
    QTest::addColumn<int>("theirs"); // the item the other workstation moves
    QTest::addColumn<int>("theirStep");
    QTest::addColumn<int>("mine"); // the item this workstation moves up
    QTest::addColumn<QList<int>>("indexes");
    QTest::newRow("the same neighbour") << 3 << -1 << 2 << QList<int>{1, 2, 3};
    QTest::newRow("the same item") << 2 << 1 << 2 << QList<int>{1, 2, 3};
    QTest::newRow("opposite ends") << 1 << 1 << 3 << QList<int>{3, 1, 2};
}

// Each workstation starts its move while the other's is not committed yet: the second move reads
// the places the first left, so no two items ever share a place and none is lost.
void TestGzAccount::movesOfTwoWorkstationsKeepEveryPlace() {
    QFETCH(int, theirs);
    QFETCH(int, theirStep);
    QFETCH(int, mine);
    TgzAccountSet set;
    TgzAccountfieldsSet items;
    const RgzAccount a = AccountWithThreeItems(set, items);
    RgzAccountfield target;
    target.Id = mine;
    bool moved = false;
    // The other workstation's move throws if it reports false, so a move that did not happen
    // cannot pass unnoticed.
    Other().Race(
        [&](TDatabase& db) {
            if (!TgzAccountfieldsSet::MoveItem(db, theirs, theirStep))
                throw EAppError(QStringLiteral("the other move did not happen"));
        },
        [&] { moved = items.MoveUp(target); });
    QVERIFY(moved);
    QTEST(Indexes(a.Id), "indexes");
}

// The dialog holds the place it read; a move since then keeps its result when the item is saved.
void TestGzAccount::savingAnItemKeepsThePlaceAMoveGaveIt() {
    TgzAccountSet set;
    TgzAccountfieldsSet items;
    const RgzAccount a = AccountWithThreeItems(set, items);
    QVERIFY(items.DataSet().Locate(QStringLiteral("Id"), 2));
    RgzAccountfield edited = items.GetRecord();
    QCOMPARE(edited.FieldIndex, 2);
    Other().Run([](TDatabase& db) {
        if (!TgzAccountfieldsSet::MoveItem(db, 2, -1))
            throw EAppError(QStringLiteral("the other move did not happen"));
    });
    edited.FieldLabel = QStringLiteral("岗位工资");
    // Saving the edited label must not write the stale place 2 back; the places stay {2, 1, 3}.
    QVERIFY(items.SaveRecord(edited));
    QCOMPARE(Indexes(a.Id), (QList<int>{2, 1, 3}));
    // The save refreshes the caller's copy and the dataset row with the place now stored.
    QCOMPARE(edited.FieldIndex, 1);
    QVERIFY(items.DataSet().Locate(QStringLiteral("Id"), 2));
    QCOMPARE(items.FieldIndexFld->AsInteger(), 1);
    QCOMPARE(items.FieldLabelFld->AsString(), QStringLiteral("岗位工资"));
}

// The message names the row that was to be saved, a set or an item.
void TestGzAccount::updatesOfRowsDeletedElsewhereSaySo_data() {
    QTest::addColumn<bool>("item"); // otherwise the account set itself
    QTest::addColumn<QString>("told");
    QTest::newRow("account set") << false << "对不起, 没有保存: 账套\"甲\"已经不存在(可能已被其他工作站删除).";
    QTest::newRow("wage item") << true << "对不起, 没有保存: 项目\"二\"已经不存在(可能已被其他工作站删除).";
}

// Another workstation deleted the row the dialog shows; saving it says so instead of failing mutely.
void TestGzAccount::updatesOfRowsDeletedElsewhereSaySo() {
    QFETCH(bool, item);
    QFETCH(QString, told);
    TgzAccountSet set;
    TgzAccountfieldsSet items;
    RgzAccount account = AccountWithThreeItems(set, items);
    QVERIFY(items.DataSet().Locate(QStringLiteral("Id"), 2));
    RgzAccountfield field = items.GetRecord();
    Other().Run([item](TDatabase& db) {
        db.ExecSQL(item ? QStringLiteral("delete from gz_accountfields where Id=2")
                        : QStringLiteral("delete from gz_accountfields where AcountId=1"));
        if (!item)
            db.ExecSQL(QStringLiteral("delete from gz_account where Id=1"));
    });
    account.AcountNotes = QStringLiteral("改过");
    field.FieldNote = QStringLiteral("改过");
    // The save reports false, shows exactly one message, leaves no transaction and writes nothing
    // back: one set and two items remain, or none of either.
    QVERIFY(item ? !items.SaveRecord(field) : !set.SaveRecord(account));
    QCOMPARE(FFixture->Prompts().Messages.size(), 1);
    QCOMPARE(FFixture->Prompts().LastText().trimmed(), told);
    QVERIFY(!Db().InTransaction());
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_account")), item ? 1 : 0);
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_accountfields")), item ? 2 : 0);
}

// After the set's table is dropped, the stored name is either left as the missing table or
// replaced by an existing table that is no wage table.
void TestGzAccount::failedColumnLeavesNothingOfTheItem_data() {
    QTest::addColumn<QString>("stored");
    QTest::newRow("table dropped") << "gz_accoutable1";
    QTest::newRow("not a wage table") << "department";
}

void TestGzAccount::failedColumnLeavesNothingOfTheItem() {
    QFETCH(QString, stored);
    TgzAccountSet set;
    set.Open();
    const RgzAccount a = NewAccount(set, QStringLiteral("甲"));
    TgzAccountfieldsSet items;
    NewItem(items, a, QStringLiteral("基本工资"));
    Db().Execute(QStringLiteral("drop table gz_accoutable1"));
    Db().ExecSQL(QStringLiteral("update gz_account set Acountable=:T"),
                 {MakeParam(QStringLiteral("T"), stored)});
    RgzAccountfield f;
    f.AcountId = a.Id;
    f.TableName = QStringLiteral("gz_accoutable1");
    f.FieldLabel = QStringLiteral("奖金");
    f.IsTotal = true;
    // The item needs a new column, which cannot be added, so SaveRecord throws.
    QVERIFY_THROWS_EXCEPTION(EAppError, items.SaveRecord(f));
    QVERIFY(!Db().InTransaction());
    // Neither the item row nor a dataset row remains, the caller's Id stays 0, and department
    // gained no column f2.
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_accountfields")), 1);
    QCOMPARE(items.DataSet().RecordCount(), 1);
    QCOMPARE(f.Id, 0);
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, Db().Select(QStringLiteral("select f2 from department")));
}

// said is a fragment of the message. Results ending in .00 and trial messages starting with 试算
// (such as a division by an item that is 0 in the trial) are no refusal; every other row is.
void TestGzAccount::formulaCheck_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("said"); // a fragment of the message; the formula is refused unless it starts with 试算
    QTest::newRow("sum of items") << "基本工资+岗位工资" << "试算结果(前面的项目都取 0 时): 0.00";
    QTest::newRow("percent") << "基本工资*10%+5" << "试算结果(前面的项目都取 0 时): 5.00";
    QTest::newRow("case on the post") << "case when [Duty]='经理' then 800 else 500 end" << "500.00";
    QTest::newRow("semicolon in a string") << "case when [Duty]='a;b' then 1 else 0 end" << "0.00";
    QTest::newRow("keywords and dashes in a string") << "length('select -- it''s /* fine')" << "22.00";
    QTest::newRow("function") << "round(基本工资*0.08, 2)" << "0.00";
    QTest::newRow("row values") << "[Jijian]*0.1+[AgeOfWork]*20" << "20.00";
    QTest::newRow("a division by a zero item is no refusal") << "基本工资/岗位工资" << "试算(前面的项目都取 0 时)不能得出结果: 除数为零";
    QTest::newRow("statement injected") << "1); drop table employee; --" << "\";\"";
    QTest::newRow("subquery") << "(select Password from operator)" << "不认识的名称 \"select\"";
    QTest::newRow("keyword glued to a number") << "0union 1" << "数字后面紧跟着文字";
    QTest::newRow("line comment") << "1 -- 2" << "\"--\"";
    QTest::newRow("block comment") << "1 /* 2 */" << "\"/*\"";
    QTest::newRow("server file reader") << "length(pg_read_file('/etc/passwd'))" << "不认识的函数 \"pg_read_file\"";
    QTest::newRow("text search runs queries") << "length(ts_rewrite('a', 'select 1'))" << "不认识的函数 \"ts_rewrite\"";
    QTest::newRow("text statistics") << "length(ts_stat('select 1'))" << "不认识的函数 \"ts_stat\".\r\n位置";
    QTest::newRow("the functions there are") << "length(ts_stat('select 1'))" << "可用的函数有 round、trunc";
    QTest::newRow("sessions ended") << "pg_terminate_backend(1)" << "不认识的函数";
    QTest::newRow("advisory lock") << "pg_advisory_lock(1)" << "不认识的函数";
    QTest::newRow("memory exhausted") << "length(randomblob(900000000))" << "不认识的函数 \"randomblob\"";
    QTest::newRow("series") << "generate_series(1,100000000)" << "不认识的函数";
    QTest::newRow("table form of a query") << "(table operator)" << "不认识的名称 \"table\"";
    QTest::newRow("escape string hides its end") << "E'x\\'') + (select 1) + ('" << "不认识的名称 \"E\"";
    QTest::newRow("quoted name hides a quote") << "\"x'\" + (select 1) + '" << "双引号";
    QTest::newRow("bracketed name hides a quote") << "[x'] + (select 1) + [']" << "不是可用的取值";
    QTest::newRow("dollar quote hides a quote") << "$$'$$ + (select 1) + '" << "不认识的字符 \"$\"";
    QTest::newRow("full-width look-alikes") << "基本工资+（ｓｅｌｅｃｔ　1）" << "不认识的字符 \"（\"";
    QTest::newRow("unterminated string") << "'abc" << "单引号";
    QTest::newRow("unbalanced close") << "1) + (2" << "此处不应出现 \")\"";
    QTest::newRow("unbalanced open") << "(1" << "缺少 \")\"";
    QTest::newRow("text result for a number item") << "'abc'" << "必须是数值";
    // 1990 opening brackets around one digit and 1990 closing ones, 3981 characters in all.
    QTest::newRow("deep nesting") << QString(1990, u'(') + u'1' + QString(1990, u')') << "嵌套太深";
    // 1 << 20 = 1048576 digits.
    QTest::newRow("a megabyte") << QString(1 << 20, u'1') << "计算公式太长";
}

// The check compiles the formula against the items before it and tries it on a sample row; a fault
// of the grammar is final, and the text shows where it is.
void TestGzAccount::formulaCheck() {
    // The trial item is new (Id 0) and follows 基本工资 and 岗位工资, so both may be used in its formula.
    QFETCH(QString, formula);
    QFETCH(QString, said);
    TgzAccountSet set;
    set.Open();
    const RgzAccount a = NewAccount(set, QStringLiteral("甲"));
    TgzAccountfieldsSet items;
    NewItem(items, a, QStringLiteral("基本工资"));
    NewItem(items, a, QStringLiteral("岗位工资"));
    RgzAccountfield f;
    f.AcountId = a.Id;
    f.FieldLabel = QStringLiteral("扣款");
    f.FieldFormula = formula;
    // Two decimal places are why results read 0.00, 5.00 or 500.00.
    f.Xiaoshu = 2;
    const RgzFormulaTrial trial = TgzAccountfieldsSet::TryFormula(f);
    // The expected refusal is derived from the fragment, as described in the data rows.
    QCOMPARE(trial.Refused, !said.startsWith(QStringLiteral("试算")) && !said.endsWith(QStringLiteral(".00")));
    QVERIFY2(trial.Message.contains(said), qPrintable(trial.Message));
    // Short refusals must mark their position with →; the long formulas, and type faults, which
    // have no place in the text, are exempt.
    if (trial.Refused && formula.size() < 100 && !said.contains(QStringLiteral("必须是数值")))
        QVERIFY2(trial.Message.contains(QStringLiteral("→")), qPrintable(trial.Message));
}

// itemId 1 is the saved 基本工资, so 岗位工资 comes after it and may not be used; 0 is a new item placed
// after both.
void TestGzAccount::formulaTrial_data() {
    QTest::addColumn<int>("itemId"); // 0: a new item
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QString>("named"); // a name the message must point at
    QTest::newRow("earlier items") << 0 << "应发合计"
                                   << "基本工资+岗位工资" << true << "";
    QTest::newRow("row values") << 0 << "工龄工资"
                                << "[AgeOfWork]*20+基本工资*10%" << true << "";
    QTest::newRow("broken expression") << 0 << "扣款"
                                       << "基本工资*" << false << "";
    QTest::newRow("itself") << 0 << "奖金"
                            << "奖金*2" << false << "\"奖金\"";
    QTest::newRow("later item") << 1 << "基本工资"
                                << "岗位工资+100" << false << "\"岗位工资\"";
}

void TestGzAccount::formulaTrial() {
    QFETCH(int, itemId);
    QFETCH(QString, label);
    QFETCH(QString, formula);
    QFETCH(bool, passes);
    QFETCH(QString, named);
    TgzAccountSet set;
    set.Open();
    const RgzAccount a = NewAccount(set, QStringLiteral("甲"));
    TgzAccountfieldsSet items;
    NewItem(items, a, QStringLiteral("基本工资"));
    NewItem(items, a, QStringLiteral("岗位工资"));
    RgzAccountfield f;
    f.Id = itemId;
    f.AcountId = a.Id;
    f.FieldLabel = label;
    f.FieldFormula = formula;
    // No decimal places are set here; only the refusal and the named item are checked.
    const RgzFormulaTrial trial = TgzAccountfieldsSet::TryFormula(f);
    QCOMPARE(!trial.Refused, passes);
    if (!named.isEmpty())
        QVERIFY2(trial.Message.contains(named), qPrintable(trial.Message));
    // The trial leaves no transaction open whether it passes or not.
    QVERIFY(!Db().InTransaction());
}

// A refused formula or label shows one message; a formula that merely divides by an item that is 0
// in the trial saves with no message.
void TestGzAccount::saveRecordRefusesFormulas_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("message"); // a fragment; empty: no message
    QTest::newRow("refused") << "扣款" << "1); drop table gz_account; --" << false << "计算公式有错误";
    QTest::newRow("grammar fault, no question") << "扣款" << "基本工资 基本工资" << false << "此处缺少运算符";
    QTest::newRow("evaluates") << "扣款" << "基本工资/2" << true << "";
    QTest::newRow("divides by a zero item") << "扣款" << "100/基本工资" << true << "";
    QTest::newRow("quote in the name") << "O'Neil补贴" << "" << false << "单引号";
    QTest::newRow("name that opens a string") << "length('" << "" << false << "单引号";
}

void TestGzAccount::saveRecordRefusesFormulas() {
    QFETCH(QString, label);
    QFETCH(QString, formula);
    QFETCH(bool, saved);
    QFETCH(QString, message);
    TgzAccountSet set;
    TgzAccountfieldsSet items;
    const RgzAccount a = AccountWithOneItem(set, items);
    auto& prompts = FFixture->Prompts();
    // A "save anyway" answer would be taken if anything asked for one.
    prompts.ButtonAnswers.enqueue(TPromptButton::Yes);
    RgzAccountfield f;
    f.AcountId = a.Id;
    f.FieldLabel = label;
    f.FieldFormula = formula;
    bool result = false;
    // The save is run inside RunCommand, as it would be from a dialog command.
    RunCommand([&] { result = items.SaveRecord(f); });
    QCOMPARE(result, saved);
    if (message.isEmpty()) {
        QVERIFY2(prompts.Messages.isEmpty(), qPrintable(prompts.Texts().join(u'|')));
    } else {
        QCOMPARE(prompts.Messages.size(), 1);
        QVERIFY2(prompts.LastText().contains(message), qPrintable(prompts.LastText()));
        QVERIFY(!prompts.Messages.front().Buttons.contains(TPromptButton::Yes));
    }
    // The helper's item is one row, so a saved item makes two, in the table and in the dataset.
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_accountfields")), saved ? 2 : 1);
    QCOMPARE(items.DataSet().RecordCount(), saved ? 2 : 1);
    // The statement text inside the refused formula ran nowhere.
    QVERIFY(Db().TableExists(QStringLiteral("gz_account")));
}

// The first check passes because 基本工资*2 compiles; both updates below go around SaveRecord.
void TestGzAccount::brokenStoredFormulasAreListed() {
    TgzAccountSet set;
    TgzAccountfieldsSet items;
    const RgzAccount a = AccountWithOneItem(set, items);
    NewItem(items, a, QStringLiteral("应发合计"), 0, QStringLiteral("基本工资*2"));
    QVERIFY(TgzAccountfieldsSet::BrokenFormulas().isEmpty());
    // Written before the check existed, or broken since by a move or a rename.
    Db().ExecSQL(QStringLiteral("update gz_accountfields set FieldFormula='length(ts_stat(''select 1''))' "
                                "where FieldLabel='应发合计'"));
    // The rename leaves the changed formula's fault unchanged, since that formula uses no item.
    Db().ExecSQL(QStringLiteral("update gz_accountfields set FieldLabel='基础工资' where FieldLabel='基本工资'"));
    // One line per broken item, as set / item: message, carrying only the first sentence of the
    // message, without the position part TryFormula adds.
    QCOMPARE(TgzAccountfieldsSet::BrokenFormulas(),
             QStringList{QStringLiteral("甲 / 应发合计: 不认识的函数 \"ts_stat\".")});
}

// Each entry runs three rows: a refused formula is answered with false and a message, a blank or
// 51-character label with an EAppError.
void TestGzAccount::everyWriteOfAnItemIsChecked_data() {
    QTest::addColumn<int>("entry"); // 0 SaveRecord, 1 WriteRecord, 2 WriteRecords, all through the base
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("throws");
    for (int entry = 0; entry < 3; ++entry) {
        QTest::addRow("entry %d, refused formula", entry) << entry << "1); drop table gz_account; --"
                                                          << "扣款" << false;
        QTest::addRow("entry %d, no label", entry) << entry << ""
                                                   << " " << true;
        QTest::addRow("entry %d, label too long", entry) << entry << "" << QString(51, u'长') << true;
    }
}

void TestGzAccount::everyWriteOfAnItemIsChecked() {
    QFETCH(int, entry);
    QFETCH(QString, formula);
    QFETCH(QString, label);
    QFETCH(bool, throws);
    TgzAccountSet set;
    TgzAccountfieldsSet items;
    const RgzAccount a = AccountWithOneItem(set, items);
    auto& prompts = FFixture->Prompts();
    QList<RgzAccountfield> records(1);
    records[0].AcountId = a.Id;
    records[0].FieldLabel = label;
    records[0].FieldFormula = formula;
    // Calls go through the base class, so each write entry must carry the item checks, not only
    // SaveRecord.
    TSetOf<RgzAccountfield>& base = items;
    auto write = [&] {
        if (entry == 2)
            return base.WriteRecords(records);
        return entry == 0 ? base.SaveRecord(records[0]) : base.WriteRecord(records[0]);
    };
    if (throws)
        QVERIFY_THROWS_EXCEPTION(EAppError, write());
    else
        QVERIFY(!write());
    // A throw shows no message, a refused formula exactly one.
    QCOMPARE(int(prompts.Messages.size()), throws ? 0 : 1);
    // Nothing of the item remains: no Id, no row, no column f2 in the set's table and no dataset
    // row.
    QCOMPARE(records[0].Id, 0);
    QCOMPARE(Count(QStringLiteral("select count(*) from gz_accountfields")), 1);
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, Db().Select(QStringLiteral("select f2 from gz_accoutable1")));
    QCOMPARE(items.DataSet().RecordCount(), 1);
}

QTEST_MAIN(TestGzAccount)
#include "tst_gzaccount.moc"

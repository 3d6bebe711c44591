/*
 * Exercises the key-value option store (TKeyValue2) and the ordered pick-list set (TPickListSet)
 * against the test database. Each test gets a new TDbFixture, with option state reset before and
 * after it. The option tests cover rows created on first read, typed reads after typed writes, a
 * row deleted and then written again, and writes made inside a caller's open transaction. The
 * pick-list tests cover key order, lookup by label, padding and per-list saving, with a second
 * connection (TOtherWorkstation) changing the table between this set's read and its save. The last
 * test runs the start and exit option loading through the global EmployeeLabels and PickLists.
 */
#include "data/Database.h"
#include "data/DbValue.h"
#include "data/Errors.h"
#include "data/Transaction.h"
#include "config/EmployeeLabels.h"
#include "config/KeyValue2.h"
#include "config/Options.h"
#include "config/PickListSet.h"
#include "support/OtherWorkstation.h"
#include "support/TestDatabase.h"
#include <QtTest>

// The option store and the pick lists, on the engine under test.
class TestOptions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void readingCreatesAMissingOptionOnce();
    void writeThenRead_data();
    void writeThenRead();
    void writeRecreatesARowDeletedElsewhere();
    void writeJoinsTheCallersTransaction_data();
    void writeJoinsTheCallersTransaction();
    void listsFollowKeyOrder();
    void saveAllKeepsEveryLabel();
    void listsByLabel();
    void newLabelInAnEmptyTableGetsKeyOne();
    void positionsAndCount();
    void paddingNeverTakesAnotherWorkstationsList_data();
    void paddingNeverTakesAnotherWorkstationsList();
    void saveAllWritesOnlyTheListsChangedHere();
    void aKeyDrawnAgainElsewhereIsNotWrittenOver();
    void startAndExitOptions();

private:
    static int Count(const QString& sql);
    static QStringList Labels(TPickListSet& lists);
    std::unique_ptr<TDbFixture> FFixture;
};

namespace {

// The list "其他" as another workstation adds it: its key drawn under the key lock.
void AddListElsewhere(TDatabase& db) {
    // Drawing the key through NewKey on options.[Key] is what
    // paddingNeverTakesAnotherWorkstationsList pits against this set's padding, which then checks
    // that every key in the table is distinct.
    const int key = db.NewKey(QStringLiteral("options"), QStringLiteral("[Key]"));
    db.ExecSQL(QStringLiteral("insert into options([Key], [Label], List) values (:Key, '其他', 'x')"),
               {MakeParam(QStringLiteral("Key"), key)});
}

} // namespace

void TestOptions::init() {
    FFixture = std::make_unique<TDbFixture>();
    // Resetting here as well as in cleanup means each test starts from the same option state,
    // whatever ran before it.
    ResetOptions();
}

void TestOptions::cleanup() {
    ResetOptions();
    FFixture.reset();
}

// Returns the first value of the query through VarToInt, so it serves for a stored key or Vint as
// well as for count(*).
int TestOptions::Count(const QString& sql) {
    return VarToInt(Db().SelectValue(sql));
}

// Collects labels by position 0..Count()-1, so equal lists mean the same labels in the same order.
QStringList TestOptions::Labels(TPickListSet& lists) {
    QStringList labels;
    for (int i = 0; i < lists.Count(); ++i)
        labels << lists.Label(i);
    return labels;
}

// Key 119 starts without a row. The first read inserts one, and later reads through this store or
// a second one find that row instead of adding another, so the table grows by exactly one. An
// empty row reads as empty text, 0 and false.
void TestOptions::readingCreatesAMissingOptionOnce() {
    const int before = Count(QStringLiteral("select count(*) from keyvalue"));
    TKeyValue2 options;
    QCOMPARE(options.GetStr(119), QString());
    QCOMPARE(Count(QStringLiteral("select count(*) from keyvalue where KeyId=119")), 1);
    QCOMPARE(options.GetStr(119), QString());
    QCOMPARE(options.GetInt(119), 0);
    QCOMPARE(options.GetBool(119), false);
    TKeyValue2 another;
    QCOMPARE(another.GetStr(119), QString());
    QCOMPARE(Count(QStringLiteral("select count(*) from keyvalue")), before + 1);
    // Seeded options read as seeded.
    QCOMPARE(another.GetInt(122), 30);
}

void TestOptions::writeThenRead_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("asInt");
    QTest::addColumn<bool>("asBool");
    QTest::addColumn<QString>("asStr");
    // Each row is written as text first, then with the typed setter. The expected columns show
    // that a typed write replaces the whole row: int 5 reads back as true with empty text, and a
    // bool over seeded 122 leaves its integer at 0.
    QTest::newRow("an integer is also on") << "int" << 124 << "5" << 5 << true << "";
    QTest::newRow("a flag off clears the rest") << "bool" << 1 << "0" << 0 << false << "";
    QTest::newRow("a text is also on") << "str" << 119 << "上次的值" << 0 << true << "上次的值";
    QTest::newRow("over a seeded integer") << "bool" << 122 << "1" << 0 << true << "";
}

void TestOptions::writeThenRead() {
    QFETCH(QString, kind);
    QFETCH(int, key);
    QFETCH(QString, value);
    QFETCH(int, asInt);
    QFETCH(bool, asBool);
    QFETCH(QString, asStr);
    TKeyValue2 options;
    // Writing text first makes each row prove that the later typed write clears the text column
    // instead of leaving 'before' behind.
    options.SetStr(key, QStringLiteral("before"));
    bool written = false;
    if (kind == u"int")
        written = options.SetInt(key, value.toInt());
    else if (kind == u"bool")
        written = options.SetBool(key, value.toInt() != 0);
    else
        written = options.SetStr(key, value);
    QVERIFY(written);
    TKeyValue2 reread;
    // Checking both the writing store and a fresh one shows that the values held in memory match
    // what was stored.
    for (TKeyValue2* set : {&options, &reread}) {
        QCOMPARE(set->GetInt(key), asInt);
        QCOMPARE(set->GetBool(key), asBool);
        QCOMPARE(set->GetStr(key), asStr);
    }
}

void TestOptions::writeRecreatesARowDeletedElsewhere() {
    TKeyValue2 options;
    // After the row for key 1 is deleted on the side, the second write must still return true and
    // leave exactly one row, which a new store reads as false and 0.
    QVERIFY(options.SetDailyTipPrompt(true));
    Db().ExecSQL(QStringLiteral("delete from keyvalue where KeyId=1"));
    QVERIFY(options.SetDailyTipPrompt(false));
    QCOMPARE(Count(QStringLiteral("select count(*) from keyvalue where KeyId=1")), 1);
    TKeyValue2 reread;
    QCOMPARE(reread.DailyTipPrompt(), false);
    QCOMPARE(reread.GetInt(1), 0);
}

void TestOptions::writeJoinsTheCallersTransaction_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("commit");
    QTest::newRow("seeded option, committed") << 122 << true;
    QTest::newRow("seeded option, rolled back") << 122 << false;
    QTest::newRow("option without a row, committed") << 119 << true;
    QTest::newRow("option without a row, rolled back") << 119 << false;
}

void TestOptions::writeJoinsTheCallersTransaction() {
    QFETCH(int, key);
    QFETCH(bool, commit);
    TKeyValue2 options;
    const QString storedInt = QStringLiteral("select Vint from keyvalue where KeyId=%1").arg(key);
    // Only 122 has a seeded value to fall back to. 119 has no row before the transaction, so its
    // expected value after a rollback is 0.
    const int before = key == 122 ? options.GetInt(key) : 0;
    {
        TTransaction outer;
        // An unrelated update in the same transaction shows that commit or rollback covers it and
        // the option write together.
        Db().ExecSQL(QStringLiteral("update [operator] set Name='外层' where LoginId='sa'"));
        QVERIFY(options.SetInt(key, 77));
        QCOMPARE(Count(storedInt), 77); // written inside the outer transaction
        // SetInt must neither commit nor end the caller's transaction.
        QVERIFY(Db().InTransaction());
        // Without Commit, leaving the scope ends the transaction, and the checks below expect both
        // writes undone.
        if (commit)
            outer.Commit();
    }
    QVERIFY(!Db().InTransaction());
    const int expected = commit ? 77 : before;
    QCOMPARE(Count(storedInt), expected);
    QCOMPARE(Count(QStringLiteral("select count(*) from [operator] where Name='外层'")), commit ? 1 : 0);
    TKeyValue2 reread;
    QCOMPARE(reread.GetInt(key), expected);
    QCOMPARE(options.GetInt(key), expected); // the store shows no value that was rolled back
}

void TestOptions::listsFollowKeyOrder() {
    // Written last, but its key is the smallest.
    Db().ExecSQL(QStringLiteral("insert into options([Key], [Label], List) values (0, '最先', 'a')"));
    TPickListSet lists;
    // The row with key 0 comes first although it was inserted last, which pushes the seeded list
    // 民族 to position 1.
    QCOMPARE(lists.GetList(0), QStringLiteral("a"));
    QCOMPARE(lists.Label(1), QStringLiteral("民族"));
    QVERIFY(lists.GetList(1).startsWith(QStringLiteral("汉族\r\n")));
}

void TestOptions::saveAllKeepsEveryLabel() {
    TPickListSet lists;
    const QStringList labels = Labels(lists);
    // 29 seeded lists, at positions 0 to 28.
    QCOMPARE(labels.size(), 29);
    lists.SetList(3, QStringLiteral("初级\r\n高级"));
    lists.SetList(28, QStringLiteral("一级"));
    TPickListSet other;
    // SetList changes only memory, so a second set still reads the seeded list at position 3 until
    // SaveAll.
    QCOMPARE(other.GetList(3), QStringLiteral("无\r\n初级\r\n中级\r\n副高级\r\n高级"));

    lists.SaveAll();
    QVERIFY(!Db().InTransaction());
    // Load(true) is used to reread the table. The row count staying at 29 shows that SaveAll
    // updated rows in place instead of adding rows.
    other.Load(true);
    QCOMPARE(Labels(other), labels);
    QCOMPARE(other.GetList(3), QStringLiteral("初级\r\n高级"));
    QCOMPARE(other.GetList(28), QStringLiteral("一级"));
    QCOMPARE(Count(QStringLiteral("select count(*) from options")), 29);
}

void TestOptions::listsByLabel() {
    TPickListSet lists;
    // An unknown label reads as empty text.
    QCOMPARE(lists.GetListByLabel(QStringLiteral("没有这个")), QString());

    // A new label is written at once, unlike a changed known label. It takes position 29 (Count
    // 30) and key 30, and a second set sees it before any SaveAll.
    lists.SetListByLabel(QStringLiteral("新列表"), QStringLiteral("甲\r\n乙"));
    QCOMPARE(lists.GetListByLabel(QStringLiteral("新列表")), QStringLiteral("甲\r\n乙"));
    QCOMPARE(lists.Count(), 30);
    QCOMPARE(Count(QStringLiteral("select [Key] from options where [Label]='新列表'")), 30);

    // A known label changes in memory until the lists are saved.
    lists.SetListByLabel(QStringLiteral("婚姻"), QStringLiteral("未婚\r\n已婚"));
    QCOMPARE(lists.GetListByLabel(QStringLiteral("婚姻")), QStringLiteral("未婚\r\n已婚"));
    TPickListSet other;
    QCOMPARE(other.GetListByLabel(QStringLiteral("婚姻")), QStringLiteral("未婚\r\n已婚\r\n离异\r\n丧偶"));
    QCOMPARE(other.GetListByLabel(QStringLiteral("新列表")), QStringLiteral("甲\r\n乙"));
    lists.SaveAll();
    other.Load(true);
    QCOMPARE(other.GetListByLabel(QStringLiteral("婚姻")), QStringLiteral("未婚\r\n已婚"));
}

void TestOptions::newLabelInAnEmptyTableGetsKeyOne() {
    Db().ExecSQL(QStringLiteral("delete from options"));
    TPickListSet lists;
    QCOMPARE(lists.Count(), 0);
    lists.SetListByLabel(QStringLiteral("民族"), QStringLiteral("汉族"));
    // With no rows in the table, the first new label gets key 1.
    QCOMPARE(Count(QStringLiteral("select [Key] from options where [Label]='民族'")), 1);
    QCOMPARE(lists.GetList(0), QStringLiteral("汉族"));
}

void TestOptions::positionsAndCount() {
    TPickListSet lists;
    // Position 29 is one past the last of 29 lists. Out-of-range positions throw EAppError on both
    // reads and writes.
    QVERIFY_THROWS_EXCEPTION(EAppError, lists.GetList(29));
    QVERIFY_THROWS_EXCEPTION(EAppError, lists.SetList(-1, QStringLiteral("x")));
    // SetCount pads with empty lists up to 31 and never shrinks, so asking for 5 leaves 31.
    lists.SetCount(31);
    QCOMPARE(lists.Count(), 31);
    QCOMPARE(lists.GetList(30), QString());
    lists.SetCount(5);
    QCOMPARE(lists.Count(), 31);

    // The padded lists are written at once, and so is a list written with saveNow.
    lists.SetList(30, QStringLiteral("新"), true);
    TPickListSet other;
    // A set opened now already sees 31 rows, so the padding reached the table before any SaveAll.
    QCOMPARE(other.Count(), 31);
    lists.SetListByLabel(QStringLiteral("再一个"), QStringLiteral("x"));
    lists.SaveAll();
    other.Load(true);
    // 32 = the 31 padded lists plus 再一个.
    QCOMPARE(other.Count(), 32);
    QCOMPARE(other.GetList(30), QStringLiteral("新"));
    QCOMPARE(other.GetListByLabel(QStringLiteral("再一个")), QStringLiteral("x"));
}

void TestOptions::paddingNeverTakesAnotherWorkstationsList_data() {
    QTest::addColumn<bool>("otherFirst"); // the other workstation adds its list before this one pads
    QTest::newRow("other adds, then this pads") << true;
    QTest::newRow("this pads, then other adds") << false;
}

// Both workstations add lists after this one read 29: each new list gets a key of its own, and
// what this one writes into its padded list never lands in the other's.
void TestOptions::paddingNeverTakesAnotherWorkstationsList() {
    QFETCH(bool, otherFirst);
    TPickListSet lists;
    QCOMPARE(lists.Count(), 29);
    // A second connection to the same database plays the other workstation. Depending on the data
    // row, its insert lands before or after SetCount.
    const TOtherWorkstation other(FFixture->Database().ConnectionString());
    auto otherAdds = [&] { other.Run(AddListElsewhere); };
    if (otherFirst)
        otherAdds();
    lists.SetCount(31);
    if (!otherFirst)
        otherAdds();
    // Position 29 is the first padded list and is written at once with saveNow. Position 30 waits
    // for SaveAll.
    lists.SetList(29, QStringLiteral("本机"), true);
    lists.SetList(30, QStringLiteral("本机二"));
    lists.SaveAll();

    // 29 seeded + 2 padded + 1 added elsewhere = 32 rows, all with distinct keys, and the other
    // workstation's list still holds 'x'.
    QCOMPARE(Count(QStringLiteral("select count(*) from options")), 32);
    QCOMPARE(Count(QStringLiteral("select count(distinct [Key]) from options")), 32);
    QCOMPARE(VarToText(Db().SelectValue(QStringLiteral("select List from options where [Label]='其他'"))),
             QStringLiteral("x"));
    QCOMPARE(Count(QStringLiteral("select count(*) from options where List='本机'")), 1);
    QCOMPARE(Count(QStringLiteral("select count(*) from options where List='本机二'")), 1);
    QCOMPARE(lists.GetList(29), QStringLiteral("本机"));
}

// A list this workstation left alone keeps what another workstation wrote after it was read.
void TestOptions::saveAllWritesOnlyTheListsChangedHere() {
    TPickListSet lists;
    QCOMPARE(lists.Count(), 29);
    TOtherWorkstation(FFixture->Database().ConnectionString()).Run([](TDatabase& db) {
        // Key 4 sits at position 3, because the seeded keys start at 1.
        db.ExecSQL(QStringLiteral("update options set List='他改' where [Key]=4"));
    });
    lists.SetList(5, QStringLiteral("本机改"));
    lists.SaveAll();
    TPickListSet reread;
    // Position 3 was never set here, so SaveAll left the other workstation's write in place.
    QCOMPARE(reread.GetList(3), QStringLiteral("他改"));
    QCOMPARE(reread.GetList(5), QStringLiteral("本机改"));

    // Once written, a list counts as read: saving again leaves the other's later change alone.
    TOtherWorkstation(FFixture->Database().ConnectionString()).Run([](TDatabase& db) {
        db.ExecSQL(QStringLiteral("update options set List='他又改' where [Key]=6"));
    });
    // Nothing has changed here since the last save, so this SaveAll leaves key 6 (position 5) with
    // the other workstation's value.
    lists.SaveAll();
    reread.Load(true);
    QCOMPARE(reread.GetList(5), QStringLiteral("他又改"));
}

// The last list was deleted elsewhere and its key drawn again for another list: writing the list
// this workstation read under that key is refused instead of overwriting the newcomer.
void TestOptions::aKeyDrawnAgainElsewhereIsNotWrittenOver() {
    TPickListSet lists;
    QCOMPARE(lists.Count(), 29);
    TOtherWorkstation(FFixture->Database().ConnectionString()).Run([](TDatabase& db) {
        // Key 29 holds the last list, at position 28. The other connection deletes it, and
        // AddListElsewhere then draws a key that the checks below expect to be 29 again.
        db.ExecSQL(QStringLiteral("delete from options where [Key]=29"));
        AddListElsewhere(db);
    });
    // Both the immediate write and the deferred write through SaveAll throw EAppError, and the
    // failed save leaves no transaction open.
    QVERIFY_THROWS_EXCEPTION(EAppError, lists.SetList(28, QStringLiteral("本机"), true));
    lists.SetList(28, QStringLiteral("本机"));
    QVERIFY_THROWS_EXCEPTION(EAppError, lists.SaveAll());
    QVERIFY(!Db().InTransaction());
    // The row under key 29 is still the one the other workstation added.
    const TSqlRows rows = Db().Select(QStringLiteral("select [Label], List from options where [Key]=29"));
    QCOMPARE(rows.Count(), 1);
    QCOMPARE(VarToText(rows.Value(0, 0)), QStringLiteral("其他"));
    QCOMPARE(VarToText(rows.Value(0, 1)), QStringLiteral("x"));
}

void TestOptions::startAndExitOptions() {
    // Values are written through a store before LoadOptions, so the global labels pick them up.
    TKeyValue2 setup;
    setup.SetStr(101, QStringLiteral("身份证号"));
    setup.SetStr(118, QStringLiteral("入党日期"));
    setup.SetStr(125, QStringLiteral("工号"));
    setup.SetStr(119, QStringLiteral("上次"));
    setup.SetInt(120, 7);

    LoadOptions();
    QCOMPARE(EmployeeLabels().S[0], QStringLiteral("身份证号"));
    QCOMPARE(EmployeeLabels().D[2], QStringLiteral("入党日期"));
    QCOMPARE(EmployeeLabels().CodeLabel, QStringLiteral("工号"));
    // The labels nobody named keep the names of a new installation.
    QCOMPARE(EmployeeLabels().PostCaption(), QStringLiteral("岗位"));
    QCOMPARE(EmployeeLabels().PoliticalCaption(), QStringLiteral("政貌"));
    QCOMPARE(EmployeeLabels().EmploymentCaption(), QStringLiteral("用工形式"));
    QCOMPARE(EmployeeLabels().Option119, QStringLiteral("上次"));
    QCOMPARE(EmployeeLabels().Option120, 7);
    QCOMPARE(PickLists().Count(), 29);

    // These changes go through another store after LoadOptions, while the global copy of 120
    // changes to 8 in memory.
    setup.SetStr(119, QStringLiteral("别处改过"));
    setup.SetStr(120, QStringLiteral("x"));
    EmployeeLabels().Option120 = 8;
    SaveExitOptions();
    TKeyValue2 reread;
    // SaveExitOptions wrote 119 back to the value loaded at start and 8 as an integer over the
    // text 'x' in 120, overwriting both changes made elsewhere.
    QCOMPARE(reread.GetStr(119), QStringLiteral("上次"));
    QCOMPARE(reread.GetInt(120), 8);
}

QTEST_MAIN(TestOptions)
#include "tst_options.moc"

/*
 * Runs TSetOf<RPerson> against a fresh database for each test; TSetOf loads query rows into a
 * TDataSet and writes records back. init creates person and personnote, where each note refers to
 * a person. TPersonSet pairs each field with an RPerson member, names person as its table with Id
 * as key, and adds hooks for running SQL at the insert and for accepting, declining or refusing
 * records. The tests show that keys are handed out, that checks run before the transaction, and
 * that a failed write leaves the database, the in-memory rows and the records' Ids as they were.
 * TPersonWhere turns filled search fields into a where clause with bound values.
 */
#include "data/CustomWhere.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "data/Errors.h"
#include "data/SaveSteps.h"
#include "data/SchemaDdl.h"
#include "data/SetOf.h"
#include "data/Transaction.h"
#include "support/TestDatabase.h"
#include <QtTest>

namespace {

// One person row as a plain value; Id 0 marks a record not yet written, which a save gives the
// next key.
struct RPerson {
    int Id = 0;
    QString Code;
    QString Name;
    double Amount = 0;
    QDate Born;
};

// A small set as every module writes one: fields with captions, its table, and the record.
class TPersonSet : public TSetOf<RPerson> {
public:
    TPersonSet() {
        IdFld = AddField(TFieldType::Integer, QStringLiteral("Id"), QString(), false);
        CodeFld = AddField(TFieldType::Text, QStringLiteral("Code"), QStringLiteral("编码"), true, 20);
        NameFld = AddField(TFieldType::Text, QStringLiteral("Name"), QStringLiteral("姓名"), true, 30);
        AmountFld = AddField(TFieldType::Float, QStringLiteral("Amount"), QStringLiteral("金额"), true);
        BornFld = AddField(TFieldType::Date, QStringLiteral("Born"), QStringLiteral("出生日期"), true);
        // The listed statements run with the key bound as :Id before the person row is deleted,
        // which is how DeleteById removes a person's notes.
        DeclareTable(QStringLiteral("person"), IdFld,
                     {QStringLiteral("delete from personnote where PersonId=:Id")});
        Bind(IdFld, &RPerson::Id);
        Bind(CodeFld, &RPerson::Code);
        Bind(NameFld, &RPerson::Name);
        Bind(AmountFld, &RPerson::Amount);
        Bind(BornFld, &RPerson::Born);
    }
    // Open returns the number of rows loaded.
    int OpenAll() { return Open(QStringLiteral("select * from person order by Id")); }

    // Hook run at each insert with the Id already assigned to the record.
    std::function<void(int)> OnBeforeInsert;
    // Whether any record was checked while a transaction was open: checks come before the write.
    bool CheckedInTransaction = false;
    TField *IdFld, *CodeFld, *NameFld, *AmountFld, *BornFld;

protected:
    void BeforeInsert(RPerson& record) override {
        if (OnBeforeInsert)
            OnBeforeInsert(record.Id);
    }
    // An empty name throws, which refuses the write, and the name 拒绝 returns false, which declines
    // it quietly; either one stops the whole write.
    bool Accept(const RPerson& record) override {
        CheckedInTransaction |= Db().InTransaction();
        if (record.Name.isEmpty())
            throw EAppError(QStringLiteral("姓名必须填写"));
        return record.Name != u"拒绝";
    }
};

// A search form's filter with the condition shapes the modules use.
class TPersonWhere : public TCustomWhere {
public:
    TPersonWhere() {
        NameFld = AddFieldDef(TFieldType::Text, QStringLiteral("Name"), QStringLiteral("姓名"), false, 30);
        CodeFld = AddFieldDef(TFieldType::Text, QStringLiteral("Code"), QStringLiteral("编码"), false, 20);
        MinAmountFld = AddFieldDef(TFieldType::Float, QStringLiteral("MinAmount"), QString(), false, 0);
        BornFromFld = AddFieldDef(TFieldType::Date, QStringLiteral("BornFrom"), QString(), false, 0);
        Reset();
    }
    TField *NameFld, *CodeFld, *MinAmountFld, *BornFromFld;

protected:
    // Each filled field adds one condition, and a zero amount or empty text counts as unfilled.
    // Text and prefix values are bound as w1, w2 in order, and the float is written into the text.
    void AddConditions(TWhereBuilder& where) const override {
        if (HasValue(NameFld))
            where.AddText(QStringLiteral("p.Name"), QStringLiteral("="), NameFld->AsString());
        if (HasValue(CodeFld))
            where.AddPrefix(QStringLiteral("p.Code"), CodeFld->AsString());
        if (HasValue(MinAmountFld))
            where.AddFloat(QStringLiteral("p.Amount"), QStringLiteral(">="), MinAmountFld->AsFloat());
        if (HasValue(BornFromFld))
            where.AddDate(QStringLiteral("p.Born"), QStringLiteral(">="), BornFromFld->AsDate());
    }
};

} // namespace

class TestRecordSet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void openMatchesColumnsWhateverTheirCase();
    void failedSelectShowsTheStatementAndEndsQuietly();
    void saveAssignsKeysFromOne();
    void saveRecordOfARowNotInMemoryWritesNothing();
    void saveRecordOfARowDeletedElsewhereFails();
    void failedInsertLeavesNothing();
    void writeRecordThenMirror();
    void writeRecordsGivesIdsWithoutTouchingTheList();
    void failedWriteGivesNoId_data();
    void failedWriteGivesNoId();
    void everyWriteAsksTheCheck_data();
    void everyWriteAsksTheCheck();
    void saveInsideTheCallersTransaction_data();
    void saveInsideTheCallersTransaction();
    void deleteByIdTakesDependentsInOneTransaction();
    void saveStepsStandOrFallTogether_data();
    void saveStepsStandOrFallTogether();
    void columnTextFieldSumAndRefreshAt();
    void filterComposition_data();
    void filterComposition();

private:
    // The three write entry points that the write tests repeat over: SaveRecord, WriteRecord and
    // WriteRecords.
    enum TEntry { SaveOne, WriteOne, WriteMany };
    static const std::pair<const char*, TEntry> kEntries[3];
    // Writes two records through one entry point (the first alone unless every record goes at once).
    static bool WriteThrough(TPersonSet& set, TEntry entry, QList<RPerson>& people);
    static void Seed(const QList<RPerson>& people);
    static int Count(const QString& table);
    std::unique_ptr<TDbFixture> FFixture;
};

void TestRecordSet::init() {
    FFixture = std::make_unique<TDbFixture>();
    // TSchemaDdl writes the create statements in the dialect of the engine under test, and one
    // table may need several of them.
    const TSchemaDdl ddl(Db().Engine());
    TTableDef person(QStringLiteral("person"));
    person.Int(QStringLiteral("Id"), true).Text(QStringLiteral("Code"), 20).Text(QStringLiteral("Name"), 30)
        .Float(QStringLiteral("Amount")).Date(QStringLiteral("Born")).Key({QStringLiteral("Id")});
    TTableDef note(QStringLiteral("personnote"));
    note.Int(QStringLiteral("Id"), true).Int(QStringLiteral("PersonId")).Text(QStringLiteral("Note"), 50)
        .Key({QStringLiteral("Id")}).References({QStringLiteral("PersonId")}, QStringLiteral("person"), {QStringLiteral("Id")});
    for (const auto& table : {person, note})
        for (const QString& sql : ddl.CreateTable(table))
            Db().Execute(sql);
}

void TestRecordSet::cleanup() { FFixture.reset(); }

// Writes rows straight through SQL, bypassing the set, so each test starts from known keys.
void TestRecordSet::Seed(const QList<RPerson>& people) {
    for (const RPerson& p : people)
        Db().ExecSQL(QStringLiteral("insert into person(Id, Code, Name, Amount, Born) values (:Id, :Code, :Name, :Amount, :Born)"),
                     {MakeParam(QStringLiteral("Id"), p.Id), MakeParam(QStringLiteral("Code"), p.Code),
                      MakeParam(QStringLiteral("Name"), p.Name), MakeParam(QStringLiteral("Amount"), p.Amount),
                      MakeParam(QStringLiteral("Born"), p.Born)});
}

int TestRecordSet::Count(const QString& table) {
    return VarToInt(Db().SelectValue(QStringLiteral("select count(*) from %1").arg(table)));
}

void TestRecordSet::openMatchesColumnsWhateverTheirCase() {
    // Columns come back in the database's own case and still fill the fields, and a NULL birth
    // reads as IsNull.
    Seed({{1, "01", "张三", 10.5, QDate(2013, 1, 5)}, {2, "02", "O'Brien", 0, {}}});
    TPersonSet set;
    QCOMPARE(set.OpenAll(), 2);
    set.DataSet().First();
    QCOMPARE(set.NameFld->AsString(), QStringLiteral("张三"));
    QCOMPARE(set.BornFld->AsDate(), QDate(2013, 1, 5));
    QCOMPARE(set.AmountFld->AsFloat(), 10.5);
    QCOMPARE(set.SqlText(), QStringLiteral("select * from person order by Id"));
    set.DataSet().Next();
    QVERIFY(set.BornFld->IsNull());
}

void TestRecordSet::failedSelectShowsTheStatementAndEndsQuietly() {
    TPersonSet set;
    const QString sql = QStringLiteral("select Nope from person");
    // Open shows the statement and the engine's text in one box, then throws EAbort, so callers
    // end without a second message.
    QVERIFY_THROWS_EXCEPTION(EAbort, set.Open(sql));
    const QString shown = FFixture->Prompts().LastText();
    QVERIFY2(shown.startsWith(QStringLiteral("\r\nSQL语句错误,原文如下:\r\n") + sql + QStringLiteral("\r\n\r\n错误提示:\r\n")),
             qPrintable(shown));
    QVERIFY(shown.contains(QStringLiteral("nope"), Qt::CaseInsensitive));
    QVERIFY(!set.DataSet().Active());
    QVERIFY_THROWS_EXCEPTION(EAppError, set.DataSet().RecordCount());
}

void TestRecordSet::saveAssignsKeysFromOne() {
    TPersonSet set;
    set.OpenAll();
    // The first save into an empty table gets key 1 and the next save gets 2, and each key is
    // written back into the record.
    RPerson first{0, "01", "张三", 1.5, QDate(1990, 1, 1)};
    QVERIFY(set.SaveRecord(first));
    QCOMPARE(first.Id, 1);
    RPerson second{0, "02", "李四", 2, {}};
    QVERIFY(set.SaveRecord(second));
    QCOMPARE(second.Id, 2);
    QCOMPARE(set.DataSet().RecordCount(), 2);

    // A record with a nonzero Id is updated in place, so both the table and the set still hold two
    // rows.
    first.Name = QStringLiteral("张三丰");
    QVERIFY(set.SaveRecord(first));
    QCOMPARE(first.Id, 1);
    QCOMPARE(VarToText(Db().SelectValue(QStringLiteral("select Name from person where Id=1"))), QStringLiteral("张三丰"));
    QCOMPARE(Count(QStringLiteral("person")), 2);
    set.Refresh();
    QCOMPARE(set.DataSet().RecordCount(), 2);
}

void TestRecordSet::saveRecordOfARowNotInMemoryWritesNothing() {
    TPersonSet set;
    set.OpenAll();
    RPerson ghost{7, "07", "无名", 0, {}};
    // Saving an Id the set does not hold returns false, shows the Id in a message and writes
    // nothing.
    QVERIFY(!set.SaveRecord(ghost));
    QCOMPARE(FFixture->Prompts().Texts(), QStringList{"\r\n没有定位到7\t"});
    QCOMPARE(Count(QStringLiteral("person")), 0);
    QCOMPARE(set.DataSet().State(), TDataSet::TState::Browse);
}

void TestRecordSet::saveRecordOfARowDeletedElsewhereFails() {
    Seed({{1, "01", "张三", 0, {}}});
    TPersonSet set;
    set.OpenAll();
    Db().ExecSQL(QStringLiteral("delete from person where Id=1")); // another workstation
    RPerson r = set.GetRecord();
    r.Name = QStringLiteral("改");
    // The update finds no row, so SaveRecord returns false and cancels the in-memory edit as well.
    QVERIFY(!set.SaveRecord(r));
    QCOMPARE(set.NameFld->AsString(), QStringLiteral("张三")); // the in-memory edit was cancelled
    QCOMPARE(set.DataSet().State(), TDataSet::TState::Browse);
}

void TestRecordSet::failedInsertLeavesNothing() {
    TPersonSet set;
    set.OpenAll();
    // The note refers to person 999, so the foreign key refuses it, and the whole transaction is
    // undone along with the person row.
    set.OnBeforeInsert = [](int id) {
        Db().ExecSQL(QStringLiteral("insert into personnote(Id, PersonId) values (:Id, 999)"), {MakeParam(QStringLiteral("Id"), id)});
    };
    RPerson r{0, "01", "张三", 0, {}};
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, set.SaveRecord(r)); // the note points at no person
    QVERIFY(!Db().InTransaction());
    QCOMPARE(Count(QStringLiteral("person")), 0);
    QCOMPARE(Count(QStringLiteral("personnote")), 0);
    QCOMPARE(set.DataSet().RecordCount(), 0);
    QCOMPARE(set.DataSet().State(), TDataSet::TState::Browse);
}

void TestRecordSet::writeRecordThenMirror() {
    Seed({{1, "01", "张三", 0, {}}});
    TPersonSet set;
    set.OpenAll();
    RPerson r{0, "02", "李四", 3, {}};
    // WriteRecord writes only to the database and assigns the Id; the set and its cursor stay
    // unchanged until Mirror copies the record in.
    QVERIFY(set.WriteRecord(r));
    QCOMPARE(r.Id, 2);
    QCOMPARE(set.DataSet().RecordCount(), 1);
    QCOMPARE(set.IdFld->AsInteger(), 1); // the cursor stayed where it was
    set.Mirror(r);
    QCOMPARE(set.DataSet().RecordCount(), 2);
    r.Amount = 4;
    QVERIFY(set.WriteRecord(r));
    // Mirroring an Id already in the set updates that row instead of adding one, and leaves the
    // cursor on it.
    set.Mirror(r);
    QCOMPARE(set.DataSet().RecordCount(), 2);
    QCOMPARE(set.AmountFld->AsFloat(), 4.0);
}

void TestRecordSet::writeRecordsGivesIdsWithoutTouchingTheList() {
    Seed({{1, "01", "张三", 0, {}}});
    TPersonSet set;
    set.OpenAll();
    QList<RPerson> people{
        {0, "02", "李四", 1, {}}, {0, "03", "王五", 2, QDate(1990, 5, 1)}, {1, "01", "张三丰", 0, {}}};
    QVERIFY(set.WriteRecords(people));
    QCOMPARE(people[0].Id, 2);
    QCOMPARE(people[1].Id, 3);
    QCOMPARE(people[2].Id, 1);
    QCOMPARE(set.DataSet().RecordCount(), 1);
    QCOMPARE(set.NameFld->AsString(), QStringLiteral("张三"));
    QCOMPARE(set.DataSet().State(), TDataSet::TState::Browse);
    QCOMPARE(Count(QStringLiteral("person")), 3);
    QCOMPARE(VarToText(Db().SelectValue(QStringLiteral("select Name from person where Id=1"))),
             QStringLiteral("张三丰"));
    QCOMPARE(VarToDate(Db().SelectValue(QStringLiteral("select Born from person where Id=3"))),
             QDate(1990, 5, 1));
    // A null QDate is stored as NULL.
    QVERIFY(Db().SelectValue(QStringLiteral("select Born from person where Id=2")).isNull());
}

const std::pair<const char*, TestRecordSet::TEntry> TestRecordSet::kEntries[] = {
    {"save", SaveOne}, {"write", WriteOne}, {"write many", WriteMany}};

bool TestRecordSet::WriteThrough(TPersonSet& set, TEntry entry, QList<RPerson>& people) {
    TSetOf<RPerson>& base = set;
    // WriteMany sends both records at once, and the other entries send only people[0].
    if (entry == WriteMany)
        return base.WriteRecords(people);
    return entry == SaveOne ? base.SaveRecord(people[0]) : base.WriteRecord(people[0]);
}

void TestRecordSet::failedWriteGivesNoId_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("atCommit"); // the engine refuses the work at the commit, not at a statement
    for (const auto& [name, entry] : kEntries) {
        QTest::addRow("%s, statement fails", name) << int(entry) << false;
        QTest::addRow("%s, commit fails", name) << int(entry) << true;
    }
}

void TestRecordSet::failedWriteGivesNoId() {
    QFETCH(int, entry);
    QFETCH(bool, atCommit);
    // Seeding Id 5 makes the new keys 6 and 7.
    Seed({{5, "05", "赵六", 0, {}}});
    // Checked only when the transaction commits, on both engines.
    Db().Execute(QStringLiteral("create table personlink (Id integer primary key, PersonId integer "
                                "references person(Id) deferrable initially deferred)"));
    TPersonSet set;
    set.OpenAll();
    // A single write sends only Id 6; when both go at once the failure waits for Id 7, so record 6
    // has already been written and must be undone too.
    const int failingId = entry == WriteMany ? 7 : 6;
    // With atCommit set, the bad row goes into personlink, which passes the statement and fails
    // the commit; otherwise it goes into personnote and fails at once.
    set.OnBeforeInsert = [&](int id) {
        if (id == failingId)
            Db().ExecSQL(QStringLiteral("insert into %1(Id, PersonId) values (1, 999)")
                             .arg(atCommit ? QStringLiteral("personlink") : QStringLiteral("personnote")));
    };
    QList<RPerson> people{{0, "06", "张三", 0, {}}, {0, "07", "李四", 0, {}}};
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, WriteThrough(set, TEntry(entry), people));
    QVERIFY(!Db().InTransaction());
    // Neither record keeps an Id, not even the one written before the failure.
    QCOMPARE(people[0].Id, 0);
    QCOMPARE(people[1].Id, 0);
    QCOMPARE(Count(QStringLiteral("person")), 1);
    QCOMPARE(set.DataSet().RecordCount(), 1);
    QCOMPARE(set.DataSet().State(), TDataSet::TState::Browse);
}

void TestRecordSet::everyWriteAsksTheCheck_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("name"); // of the doubtful record
    QTest::addColumn<bool>("throws");
    for (const auto& [label, entry] : kEntries) {
        QTest::addRow("%s, declined", label) << int(entry) << "拒绝" << false;
        QTest::addRow("%s, refused", label) << int(entry) << "" << true;
    }
}

// A record that goes alone is the doubtful one; with all at once the doubtful one comes second,
// after one that passes.
void TestRecordSet::everyWriteAsksTheCheck() {
    QFETCH(int, entry);
    QFETCH(QString, name);
    QFETCH(bool, throws);
    TPersonSet set;
    set.OpenAll();
    QList<RPerson> people{{0, "01", "张三", 0, {}}, {0, "02", name, 0, {}}};
    // A single entry writes people[0], so the doubtful record is swapped to the front.
    if (entry != WriteMany)
        people.swapItemsAt(0, 1);
    if (throws)
        QVERIFY_THROWS_EXCEPTION(EAppError, WriteThrough(set, TEntry(entry), people));
    else
        QVERIFY(!WriteThrough(set, TEntry(entry), people));
    // The checks run before any transaction opens, and one failed check stops the record that
    // passed as well.
    QVERIFY(!set.CheckedInTransaction);
    QVERIFY(!Db().InTransaction());
    QCOMPARE(Count(QStringLiteral("person")), 0);
    QCOMPARE(set.DataSet().RecordCount(), 0);
    QCOMPARE(people[0].Id, 0);
    QCOMPARE(people[1].Id, 0);
}

void TestRecordSet::saveInsideTheCallersTransaction_data() {
    QTest::addColumn<bool>("commit");
    QTest::newRow("committed") << true;
    QTest::newRow("rolled back") << false;
}

void TestRecordSet::saveInsideTheCallersTransaction() {
    QFETCH(bool, commit);
    TPersonSet set;
    set.OpenAll();
    RPerson r{0, "01", "张三", 0, {}};
    {
        // The save joins this open transaction instead of committing one of its own.
        TTransaction outer;
        QVERIFY(set.SaveRecord(r));
        QCOMPARE(r.Id, 1);                        // the caller's next statements may need it
        QCOMPARE(set.DataSet().RecordCount(), 0); // the list waits for the commit
        // Leaving the block without Commit rolls the save back with the rest, and the set never
        // shows the row.
        if (commit)
            outer.Commit();
    }
    QCOMPARE(Count(QStringLiteral("person")), commit ? 1 : 0);
    QCOMPARE(set.DataSet().RecordCount(), commit ? 1 : 0);
    if (commit)
        QCOMPARE(set.NameFld->AsString(), QStringLiteral("张三"));
}

void TestRecordSet::deleteByIdTakesDependentsInOneTransaction() {
    Seed({{1, "01", "张三", 0, {}}, {2, "02", "李四", 0, {}}});
    // Person 1 has two notes and person 2 one.
    Db().ExecSQL(QStringLiteral("insert into personnote(Id, PersonId, [Note]) values (1, 1, 'a'), (2, 1, 'b'), (3, 2, 'c')"));
    TPersonSet set;
    set.OpenAll();
    // The declared dependent delete removes person 1's two notes in the same transaction as the
    // person.
    QVERIFY(set.DeleteById(1));
    QCOMPARE(Count(QStringLiteral("person")), 1);
    QCOMPARE(Count(QStringLiteral("personnote")), 1);
    QCOMPARE(set.DataSet().RecordCount(), 1);
    // An unknown Id deletes nothing and returns false.
    QVERIFY(!set.DeleteById(42));
    QCOMPARE(set.DataSet().RecordCount(), 1);
}

void TestRecordSet::saveStepsStandOrFallTogether_data() {
    // 0 = no step fails, 2 = the second returns false, 3 = the third throws, 4 = the second aborts
    // quietly after its own message
    QTest::addColumn<int>("failAt");
    QTest::addColumn<int>("people");
    QTest::addColumn<QString>("message");
    QTest::newRow("all succeed") << 0 << 3 << "";
    QTest::newRow("a step returns false") << 2 << 0 << "\r\n保存失败, 没有返回有效标志\t";
    QTest::newRow("a step fails") << 3 << 0 << "duplicate";
    QTest::newRow("a step aborts quietly") << 4 << 0 << "\r\n已说明\t";
}

void TestRecordSet::saveStepsStandOrFallTogether() {
    QFETCH(int, failAt);
    QFETCH(int, people);
    QFETCH(QString, message);
    // A step succeeds when its insert reports one affected row.
    auto insert = [](int id) {
        return Db().ExecSQL(QStringLiteral("insert into person(Id, Name) values (:Id, 'x')"), {MakeParam(QStringLiteral("Id"), id)}) == 1;
    };
    // The steps run in order in one transaction; the result is true only when each step returns
    // true, and otherwise all are rolled back, including the third step's repeat of Id 1 that
    // breaks the key.
    const bool ok = RunSaveSteps({[&] { return insert(1); },
                                  [&] {
                                      if (failAt == 4) {
                                          ShowInfo(QStringLiteral("已说明"));
                                          Abort();
                                      }
                                      return failAt == 2 ? false : insert(2);
                                  },
                                  [&] { return insert(failAt == 3 ? 1 : 3); }});
    QCOMPARE(ok, failAt == 0);
    QCOMPARE(Count(QStringLiteral("person")), people);
    QVERIFY(!Db().InTransaction());
    // A false step gets the stock message and a quiet abort only its own; an engine error shows
    // one box whose text depends on the engine, so only the count is checked.
    if (message.isEmpty())
        QVERIFY(FFixture->Prompts().Messages.isEmpty());
    else if (failAt == 2 || failAt == 4)
        QCOMPARE(FFixture->Prompts().Texts(), QStringList{message});
    else
        QCOMPARE(FFixture->Prompts().Messages.size(), 1);
}

void TestRecordSet::columnTextFieldSumAndRefreshAt() {
    Seed({{1, "01", "张三", 0.1, {}}, {2, "02", "李四", 0.2, {}}, {3, "03", "王五", 0.1, {}}});
    TPersonSet set;
    set.OpenAll();
    // ColumnText joins each row's value in row order with the separator.
    QCOMPARE(set.ColumnText(set.NameFld, QStringLiteral("\r\n")), QStringLiteral("张三\r\n李四\r\n王五"));
    set.DataSet().SetRecNo(2);
    // FieldSum adds 0.1, 0.2 and 0.1 to 0.4 and puts the cursor back on row 2.
    QCOMPARE(set.FieldSum(set.AmountFld), 0.4);
    QCOMPARE(set.DataSet().RecNo(), 2);

    Db().ExecSQL(QStringLiteral("insert into person(Id, Code, Name) values (0, '00', '先')"));
    // Id 0 sorts first, so 李四 moves from row 2 to row 3; RefreshAt reloads and returns to the row
    // with the same Id.
    set.RefreshAt(set.IdFld);
    QCOMPARE(set.DataSet().RecordCount(), 4);
    QCOMPARE(set.NameFld->AsString(), QStringLiteral("李四"));

    TPersonSet closed;
    // A set that was never opened gives empty text rather than an error.
    QCOMPARE(closed.ColumnText(closed.NameFld, QStringLiteral(",")), QString());
}

void TestRecordSet::filterComposition_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::addColumn<double>("minAmount");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("no value, no where") << "" << "" << 0.0 << "" << QStringList{"张三", "O'Brien", "李四"};
    // Code 01 prefixes 0101 and 0102, and amount 5 passes every row; the code is bound as :w1
    // while the amount is written inline.
    QTest::newRow("two values") << "" << "01" << 5.0 << " where p.Code like :w1 escape '\\' and p.Amount>=5"
                                << QStringList{"张三", "O'Brien"};
    QTest::newRow("quote in the value") << "O'Brien" << "" << 0.0 << " where p.Name=:w1" << QStringList{"O'Brien"};
    // The value is bound, so its quote ends nothing, and no name equals it.
    QTest::newRow("injection is a value") << "' or 1=1 --" << "" << 0.0 << " where p.Name=:w1" << QStringList{};
    QTest::newRow("prefix with quote") << "" << "01' or '1'='1" << 0.0 << " where p.Code like :w1 escape '\\'"
                                       << QStringList{};
    // Typed wildcards are plain characters: "0_" is no prefix of 0101 or 0102.
    QTest::newRow("underscore in the prefix") << "" << "0_" << 0.0 << " where p.Code like :w1 escape '\\'"
                                              << QStringList{};
    QTest::newRow("percent in the prefix") << "" << "%" << 0.0 << " where p.Code like :w1 escape '\\'"
                                           << QStringList{};
}

void TestRecordSet::filterComposition() {
    QFETCH(QString, name);
    QFETCH(QString, code);
    QFETCH(double, minAmount);
    QFETCH(QString, where);
    QFETCH(QStringList, found);
    // The codes are 0101, 0102 and 02, with amounts 10, 20 and 30.
    Seed({{1, "0101", "张三", 10, {}}, {2, "0102", "O'Brien", 20, {}}, {3, "02", "李四", 30, {}}});
    TPersonWhere filter;
    filter.NameFld->SetValue(name);
    filter.CodeFld->SetValue(code);
    filter.MinAmountFld->SetValue(minAmount);
    const TWhereBuilder built = filter.Compose();
    QCOMPARE(built.Where(), where);

    TPersonSet set;
    // Params supplies the values for the :w placeholders named in Where.
    set.Open(QStringLiteral("select * from person p %1 order by p.Id").arg(built.Where()), built.Params());
    QStringList names;
    for (set.DataSet().First(); !set.DataSet().Eof(); set.DataSet().Next())
        names << set.NameFld->AsString();
    QCOMPARE(names, found);

    // The "where 1=1 %s" form takes the same conditions after an and.
    set.Open(QStringLiteral("select * from person p where 1=1 %1 order by p.Id").arg(built.AndText()), built.Params());
    // AndText gives the same conditions led by "and", with the same parameters, so the count
    // matches.
    QCOMPARE(set.DataSet().RecordCount(), found.size());

    filter.Reset();
    QVERIFY(filter.Compose().IsEmpty());
}

QTEST_MAIN(TestRecordSet)
#include "tst_recordset.moc"

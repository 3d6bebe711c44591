/*
 * Exercises TDataSet through one fixture that init rebuilds before every test function and data
 * row. The fixture has six fields, one of them calculated. Load fills it from four rows whose
 * column names differ in case from the fields and include one column that matches no field. Each
 * test drives the cursor, the edit states, the sort and filter texts, bookmarks or the change
 * signals. Rows are read back through the fields at the cursor or through ValueAt by row index.
 * The last two groups check TZqClientDataSet field sizes and TMoney rounding, which do not use the
 * fixture.
 */
#include "data/DataSet.h"
#include "data/Errors.h"
#include "data/Money.h"
#include "data/ZqClientDataSet.h"
#include <QSignalSpy>
#include <QtTest>

// The in-memory data set on its own: states, cursor, locate, sort, filter, computed fields, sizes.
class TestDataSet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void statesPostAndCancel();
    void valuesAreTypedAndChecked_data();
    void valuesAreTypedAndChecked();
    void cursorWalksTheRows();
    void locateMovesOnlyWhenFound();
    void calculatedFieldsFollowEveryChange();
    void sortText_data();
    void sortText();
    void filterText_data();
    void filterText();
    void badFilterKeepsThePreviousOne();
    void containsConditionKeepsTypedTextPlain_data();
    void containsConditionKeepsTypedTextPlain();
    void bookmarksSurviveSortAndFilter();
    void deleteMovesToTheNextRow();
    void disabledControlsHearOneReset();
    void fieldDefSizes_data();
    void fieldDefSizes();
    void moneyRounding_data();
    void moneyRounding();

private:
    // Replaced by init for each test, so every test and data row starts from the same four loaded
    // rows; init also reassigns the field pointers below, which point into this set.
    std::unique_ptr<TDataSet> FSet;
    TField* FId = nullptr;
    TField* FName = nullptr;
    TField* FCode = nullptr;
    TField* FAmount = nullptr;
    TField* FBorn = nullptr;
    TField* FLabel = nullptr;
    QStringList Names() const;
};

void TestDataSet::init() {
    FSet = std::make_unique<TDataSet>();
    // Only Id passes false as the fourth argument, which the model test shows keeps a field out of
    // the visible columns; Name allows 8 characters and Code 10, and the value checks below rely
    // on both.
    FId = FSet->AddField(QStringLiteral("Id"), TFieldType::Integer, {}, false);
    FName = FSet->AddField(QStringLiteral("Name"), TFieldType::Text, QStringLiteral("姓名"), true, 8);
    FCode = FSet->AddField(QStringLiteral("Code"), TFieldType::Text, QStringLiteral("编码"), true, 10);
    FAmount = FSet->AddField(QStringLiteral("Amount"), TFieldType::Float, QStringLiteral("金额"));
    FBorn = FSet->AddField(QStringLiteral("Born"), TFieldType::Date, QStringLiteral("出生日期"));
    FLabel = FSet->AddField(QStringLiteral("Label"), TFieldType::Text, QStringLiteral("显示"));
    FLabel->SetCalculated(true);
    TSqlRows rows;
    // Columns are matched to fields regardless of case ("ID" fills Id, "name" fills Name), and
    // NotAField, which matches no field, causes no error.
    rows.Columns = {"ID", "name", "Code", "Amount", "Born", "NotAField"};
    // Row 2 has a NULL birth date and row 4 a NULL amount; the sort and filter rows below show
    // where these NULLs land.
    rows.Rows = {{1, "张三", "0102", 10.5, "2013-01-05", "x"},
                 {2, "李四", "01", 2.0, QVariant(), "y"},
                 {3, "O'Brien", "0201", 100.0, "1990-12-31", "z"},
                 {4, "abc", "ABCD", QVariant(), "2000-02-29", "w"}};
    FSet->Load(rows);
}

// Reads Name by row index in the current sort and filter order; RecordCount counts only the rows
// the filter lets through.
QStringList TestDataSet::Names() const {
    QStringList names;
    for (int row = 0; row < FSet->RecordCount(); ++row)
        names << FSet->ValueAt(row, FName->Index()).toString();
    return names;
}

void TestDataSet::statesPostAndCancel() {
    QCOMPARE(FSet->State(), TDataSet::TState::Browse);
    QVERIFY_THROWS_EXCEPTION(EAppError, FName->SetValue(QStringLiteral("x"))); // not editing
    FSet->First();
    FSet->Edit();
    FName->SetValue(QStringLiteral("王五"));
    QCOMPARE(FSet->State(), TDataSet::TState::Edit);
    // Cancel drops the pending value and puts the row back as it was, so the original name is read
    // again.
    FSet->Cancel();
    QCOMPARE(FName->AsString(), QStringLiteral("张三"));

    FSet->Edit();
    FName->SetValue(QStringLiteral("王五"));
    FSet->Post();
    QCOMPARE(FSet->ValueAt(0, FName->Index()).toString(), QStringLiteral("王五"));

    // Append opens a blank row in Insert state with its fields NULL; after Post it sits last, so
    // with four loaded rows RecNo, counted from 1, is 5.
    FSet->Append();
    QCOMPARE(FSet->State(), TDataSet::TState::Insert);
    QVERIFY(FName->IsNull());
    FId->SetValue(5);
    FName->SetValue(QStringLiteral("新"));
    FSet->Post();
    QCOMPARE(FSet->RecordCount(), 5);
    QCOMPARE(FSet->RecNo(), 5);
    QCOMPARE(FId->AsInteger(), 5);

    FSet->Append();
    FSet->Cancel();
    QCOMPARE(FSet->RecordCount(), 5);

    // Once the set is closed, even RecordCount is refused with EAppError rather than answering 0.
    FSet->Close();
    QVERIFY_THROWS_EXCEPTION(EAppError, FSet->RecordCount());
}

void TestDataSet::valuesAreTypedAndChecked_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("refused");
    // Empty text put into a number or date field becomes NULL, but empty text put into a text
    // field stays an empty string, as the row "empty text stays text" shows.
    QTest::newRow("empty number is NULL") << "Amount" << QVariant("") << QVariant() << false;
    QTest::newRow("number text") << "Amount" << QVariant("12.5") << QVariant(12.5) << false;
    QTest::newRow("not a number") << "Amount" << QVariant("12a") << QVariant() << true;
    QTest::newRow("empty date is NULL") << "Born" << QVariant("") << QVariant() << false;
    QTest::newRow("date text") << "Born" << QVariant("2013-01-05") << QVariant(QDate(2013, 1, 5)) << false;
    QTest::newRow("bad date") << "Born" << QVariant("2013-02-30") << QVariant() << true;
    // Name has size 8, so eight characters pass and nine are refused; the size counts characters,
    // so eight Chinese characters, 24 bytes in UTF-8, still fit.
    QTest::newRow("text at its size") << "Name" << QVariant("12345678") << QVariant("12345678") << false;
    QTest::newRow("text too long") << "Name" << QVariant("123456789") << QVariant() << true;
    QTest::newRow("chinese counts characters") << "Name" << QVariant("一二三四五六七八") << QVariant("一二三四五六七八") << false;
    QTest::newRow("empty text stays text") << "Name" << QVariant("") << QVariant("") << false;
    QTest::newRow("integer from text") << "Id" << QVariant("42") << QVariant(42) << false;
    // An integer field takes digit text but refuses a value with a fraction instead of rounding
    // it.
    QTest::newRow("integer refuses fraction") << "Id" << QVariant(4.5) << QVariant() << true;
}

void TestDataSet::valuesAreTypedAndChecked() {
    QFETCH(QString, field);
    QFETCH(QVariant, input);
    QFETCH(QVariant, stored);
    QFETCH(bool, refused);
    TField* f = FSet->FieldByName(field);
    FSet->First();
    // The old value is kept to show that a refused assignment leaves the field unchanged while the
    // record is still in Edit state.
    const QVariant before = f->Value();
    FSet->Edit();
    if (refused) {
        QVERIFY_THROWS_EXCEPTION(EAppError, f->SetValue(input));
        QCOMPARE(f->Value(), before);
        return;
    }
    f->SetValue(input);
    FSet->Post();
    // Nullness is checked on its own, and the value is compared only when one is expected, because
    // the expected NULL rows carry an untyped QVariant.
    QCOMPARE(f->Value().isNull(), stored.isNull());
    if (!stored.isNull())
        QCOMPARE(f->Value(), stored);
}

void TestDataSet::cursorWalksTheRows() {
    QStringList seen;
    // Next on the last row sets Eof but leaves the cursor on that row, so after the walk RecNo is
    // 4, not 5.
    for (FSet->First(); !FSet->Eof(); FSet->Next())
        seen << FName->AsString();
    QCOMPARE(seen, QStringList({"张三", "李四", "O'Brien", "abc"}));
    QCOMPARE(FSet->RecNo(), 4);
    FSet->Prior();
    QCOMPARE(FSet->RecNo(), 3);
    QVERIFY(!FSet->Bof());
    // Prior on the first row cannot move and sets Bof instead, just as Last sets Eof while
    // standing on the last row.
    FSet->First();
    FSet->Prior();
    QVERIFY(FSet->Bof());
    FSet->Last();
    QVERIFY(FSet->Eof());
    QCOMPARE(FName->AsString(), QStringLiteral("abc"));

    // On an empty set First raises both Eof and Bof, RecNo reports 0 and the fields read NULL.
    FSet->EmptyDataSet();
    FSet->First();
    QVERIFY(FSet->Eof() && FSet->Bof());
    QCOMPARE(FSet->RecNo(), 0);
    QVERIFY(FName->IsNull());
}

void TestDataSet::locateMovesOnlyWhenFound() {
    // Locate returns whether a row matched and moves only on a match: after the failed search for
    // 99 the cursor is still on row 3.
    QVERIFY(FSet->Locate(QStringLiteral("Id"), 3));
    QCOMPARE(FName->AsString(), QStringLiteral("O'Brien"));
    QVERIFY(!FSet->Locate(QStringLiteral("Id"), 99));
    QCOMPARE(FSet->RecNo(), 3);
    // Text is matched exactly by default, so "abcd" misses "ABCD"; true as the third argument
    // ignores case and finds Id 4.
    QVERIFY(!FSet->Locate(QStringLiteral("Code"), QStringLiteral("abcd")));
    QVERIFY(FSet->Locate(QStringLiteral("Code"), QStringLiteral("abcd"), true));
    QCOMPARE(FId->AsInteger(), 4);
    QVERIFY(FSet->Locate(QStringLiteral("Born"), QDate(2000, 2, 29)));
    // An unknown field name is an error, not a failed search.
    QVERIFY_THROWS_EXCEPTION(EAppError, FSet->Locate(QStringLiteral("Nope"), 1));
}

void TestDataSet::calculatedFieldsFollowEveryChange() {
    TDataSet set;
    TField* name = set.AddField(QStringLiteral("Name"), TFieldType::Text);
    TField* code = set.AddField(QStringLiteral("Code"), TFieldType::Text);
    TField* label = set.AddField(QStringLiteral("Label"), TFieldType::Text);
    label->SetCalculated(true);
    // The data set calls this handler for each row during Load, so row 1 has its label though the
    // cursor never went there, and again after Post and AppendRecord.
    set.SetOnCalcFields([&](TDataSet&) { label->SetValue(code->AsString() + u' ' + name->AsString()); });
    TSqlRows rows;
    rows.Columns = {"Name", "Code"};
    rows.Rows = {{"财务部", "01"}, {"人事部", "02"}};
    set.Load(rows);
    QCOMPARE(set.ValueAt(1, label->Index()).toString(), QStringLiteral("02 人事部"));
    set.First();
    set.Edit();
    name->SetValue(QStringLiteral("总部"));
    set.Post();
    QCOMPARE(label->AsString(), QStringLiteral("01 总部"));
    // AppendRecord takes values in field order, Name then Code, and leaves the cursor on the new
    // row with its label already computed.
    set.AppendRecord({QStringLiteral("销售部"), QStringLiteral("03")});
    QCOMPARE(label->AsString(), QStringLiteral("03 销售部"));
}

void TestDataSet::sortText_data() {
    QTest::addColumn<QString>("sort");
    QTest::addColumn<QStringList>("names");
    // Amounts are 10.5, 2.0, 100 and NULL for abc: ascending puts the NULL first, and DESC
    // reverses the whole order, NULL included.
    QTest::newRow("number ascending") << "Amount" << QStringList{"abc", "李四", "张三", "O'Brien"};
    QTest::newRow("number descending") << "Amount DESC" << QStringList{"O'Brien", "张三", "李四", "abc"};
    // Codes are 0102, 01, 0201 and ABCD; a lower-case "asc" is accepted, and 01 sorts before its
    // extension 0102.
    QTest::newRow("text ignores case") << "Code asc" << QStringList{"李四", "张三", "O'Brien", "abc"};
    // Births descending are 2013, 2000 and 1990, then the NULL row last; Name would only break
    // ties.
    QTest::newRow("dates") << "Born DESC,Name" << QStringList{"张三", "abc", "O'Brien", "李四"};
    // The unknown field is skipped rather than refused and the space after the comma is allowed,
    // so Id DESC alone gives 4, 3, 2, 1.
    QTest::newRow("unknown field skipped") << "Nope DESC, Id DESC" << QStringList{"abc", "O'Brien", "李四", "张三"};
    QTest::newRow("empty keeps load order") << "" << QStringList{"张三", "李四", "O'Brien", "abc"};
}

void TestDataSet::sortText() {
    QFETCH(QString, sort);
    QFETCH(QStringList, names);
    FSet->SetSort(sort);
    QCOMPARE(Names(), names);
}

void TestDataSet::filterText_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("names");
    // Like ignores case: '%b%' takes O'Brien for its capital B, and abc for its name and its code
    // ABCD.
    QTest::newRow("quick filter over two fields") << "Name like '%b%' or Code like '%b%'" << QStringList{"O'Brien", "abc"};
    // A doubled quote inside a literal stands for one quote, so the pattern is %O'B%.
    QTest::newRow("escaped quote") << "Name like '%O''B%'" << QStringList{"O'Brien"};
    QTest::newRow("code prefix") << "Code like '01%'" << QStringList{"张三", "李四"};
    // Each underscore matches exactly one character, so the four-character 0102 matches and the
    // two-character 01 does not.
    QTest::newRow("underscore is one character") << "Code like '01__'" << QStringList{"张三"};
    // A NULL amount never satisfies the comparison, so abc drops out along with the 2.0 of row 2.
    QTest::newRow("comparison and null") << "Amount >= 10 and not Born is null" << QStringList{"张三", "O'Brien"};
    QTest::newRow("parentheses") << "(Id = 1 or Id = 4) and Name <> 'abc'" << QStringList{"张三"};
    // The quoted text is compared as a date; the NULL birth and 2000-02-29 both fail.
    QTest::newRow("date comparison") << "Born < '2000-01-01'" << QStringList{"O'Brien"};
    QTest::newRow("is null") << "Amount is null" << QStringList{"abc"};
    QTest::newRow("bracketed name, not like") << "[Name] not like '%李%'" << QStringList{"张三", "O'Brien", "abc"};
    // The whole quoted text, quote and dashes included, is one pattern value that no name
    // contains.
    QTest::newRow("injection text is a value") << "Name like '%'' or 1=1 --%'" << QStringList{};
}

void TestDataSet::filterText() {
    QFETCH(QString, filter);
    QFETCH(QStringList, names);
    // SetFiltered(true) narrows the rows to the stored filter, and switching it off brings all
    // four back.
    FSet->SetFilter(filter);
    FSet->SetFiltered(true);
    QCOMPARE(Names(), names);
    FSet->SetFiltered(false);
    QCOMPARE(FSet->RecordCount(), 4);
}

void TestDataSet::badFilterKeepsThePreviousOne() {
    FSet->SetFilter(QStringLiteral("Id = 1"));
    FSet->SetFiltered(true);
    // The bad texts cover an unknown field, an unclosed literal, a trailing word, an unclosed
    // parenthesis, a missing operator, and an escape that is two characters long or not a quoted
    // text.
    for (const char* bad : {"Nope = 1", "Name like 'abc", "Name = 1 xyz", "(Id = 1", "Id 1",
                            "Name like '%a%' escape 'xy'", "Name like '%a%' escape 1"})
        QVERIFY_THROWS_EXCEPTION(EAppError, FSet->SetFilter(QString::fromUtf8(bad)));
    // A refused text changes neither the stored filter nor the rows it selects.
    QCOMPARE(FSet->Filter(), QStringLiteral("Id = 1"));
    QCOMPARE(Names(), QStringList{"张三"});
}

void TestDataSet::containsConditionKeepsTypedTextPlain_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QStringList>("found");
    // Plain text gets no escape clause, and Abc is found because like ignores case.
    QTest::newRow("plain text") << "ab" << "Name like '%ab%'" << QStringList{"ab", "Abc"};
    QTest::newRow("quote") << "O'B" << "Name like '%O''B%'" << QStringList{"O'Brien"};
    // Once the typed text holds %, _ or a backslash, each is prefixed with a backslash and escape
    // '\' is added, so "0%" finds 50% but not 5000.
    QTest::newRow("percent") << "0%" << "Name like '%0\\%%' escape '\\'" << QStringList{"50%"};
    QTest::newRow("underscore") << "a_b" << "Name like '%a\\_b%' escape '\\'" << QStringList{"a_b"};
    // The backslash itself is doubled, so \x finds C:\x and not Cx.
    QTest::newRow("backslash") << "\\x" << "Name like '%\\\\x%' escape '\\'" << QStringList{"C:\\x"};
    QTest::newRow("quote ending the literal") << "' or 1=1 --" << "Name like '%'' or 1=1 --%'" << QStringList{};
}

// What a clerk types into a search box is looked for as it stands: no wildcard, no end of the text.
void TestDataSet::containsConditionKeepsTypedTextPlain() {
    QFETCH(QString, typed);
    QFETCH(QString, condition);
    QFETCH(QStringList, found);
    // The condition is checked as text and then run as a filter over nine names chosen so that any
    // typed wildcard read as a wildcard would find an extra row.
    QCOMPARE(TFilterExpression::ContainsCondition(QStringLiteral("Name"), typed), condition);
    TDataSet set;
    TField* name = set.AddField(QStringLiteral("Name"), TFieldType::Text);
    TSqlRows rows;
    rows.Columns = {"Name"};
    for (const char* text : {"50%", "5000", "a_b", "axb", "O'Brien", "C:\\x", "Cx", "ab", "Abc"})
        rows.Rows.append({QString::fromUtf8(text)});
    set.Load(rows);
    set.SetFilter(condition);
    set.SetFiltered(true);
    QStringList names;
    for (int row = 0; row < set.RecordCount(); ++row)
        names << set.ValueAt(row, name->Index()).toString();
    QCOMPARE(names, found);
}

void TestDataSet::bookmarksSurviveSortAndFilter() {
    QVERIFY(FSet->Locate(QStringLiteral("Id"), 3));
    // A bookmark names the row itself, not its position, so it still finds Id 3 after the sort has
    // moved it.
    const auto mark = FSet->Bookmark();
    FSet->SetSort(QStringLiteral("Name DESC"));
    QCOMPARE(FId->AsInteger(), 3); // the cursor stays on its row
    FSet->First();
    QVERIFY(FSet->GotoBookmark(mark));
    QCOMPARE(FId->AsInteger(), 3);
    FSet->SetFilter(QStringLiteral("Id = 1"));
    FSet->SetFiltered(true);
    // With Id 3 filtered out GotoBookmark returns false, and the cursor is on Id 1, the only row
    // left.
    QVERIFY(!FSet->GotoBookmark(mark));
    QCOMPARE(FId->AsInteger(), 1);
}

void TestDataSet::deleteMovesToTheNextRow() {
    // RecNo counts from 1, so this deletes Id 2, and the cursor moves to the row that followed it,
    // Id 3.
    FSet->SetRecNo(2);
    FSet->Delete();
    QCOMPARE(FSet->RecordCount(), 3);
    QCOMPARE(FId->AsInteger(), 3);
    FSet->Last();
    // The last row, Id 4, has no follower, so the cursor falls back to the row before it, again Id
    // 3.
    FSet->Delete();
    QCOMPARE(FId->AsInteger(), 3);
    FSet->Append();
    FSet->Delete(); // a row being inserted is only cancelled
    QCOMPARE(FSet->RecordCount(), 2);
}

void TestDataSet::disabledControlsHearOneReset() {
    QSignalSpy resets(FSet.get(), &TDataSet::Reset);
    QSignalSpy changes(FSet.get(), &TDataSet::RowChanged);
    QSignalSpy inserts(FSet.get(), &TDataSet::RowInserted);
    // While controls are disabled, the 50 edits and 50 appends send no signal; EnableControls then
    // sends a single Reset.
    FSet->DisableControls();
    for (int i = 0; i < 50; ++i) {
        FSet->First();
        FSet->Edit();
        FAmount->SetValue(i);
        FSet->Post();
        FSet->AppendRecord({100 + i});
    }
    QCOMPARE(resets.count() + changes.count() + inserts.count(), 0);
    FSet->EnableControls();
    QCOMPARE(resets.count(), 1);
    FSet->First();
    FSet->Edit();
    FAmount->SetValue(1);
    FSet->Post();
    // With controls enabled again, a posted edit is reported as one RowChanged.
    QCOMPARE(changes.count(), 1);
}

void TestDataSet::fieldDefSizes_data() {
    QTest::addColumn<int>("declared");
    QTest::addColumn<int>("size");
    // AddFieldDef caps a declared text size of 200 at 140, keeps 50, and raises 10 to 20.
    QTest::newRow("200 is cut to 140") << 200 << 140;
    QTest::newRow("50 stays") << 50 << 50;
    QTest::newRow("10 takes the default 20") << 10 << 20;
}

void TestDataSet::fieldDefSizes() {
    QFETCH(int, declared);
    QFETCH(int, size);
    TZqClientDataSet set;
    QCOMPARE(set.AddFieldDef(TFieldType::Text, QStringLiteral("F"), QStringLiteral("字段"), false, declared)->Size(), size);
}

void TestDataSet::moneyRounding_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("rounded");
    // 2.675 and 1.005 are held as doubles just below the written value, so plain rounding would
    // give 2.67 and 1.00; Round must give 2.68 and 1.01, and rounds negative halves away from
    // zero.
    QTest::newRow("2.675") << 2.675 << 2 << 2.68;
    QTest::newRow("-2.675 away from zero") << -2.675 << 2 << -2.68;
    QTest::newRow("1.005") << 1.005 << 2 << 1.01;
    QTest::newRow("0.125") << 0.125 << 2 << 0.13;
    QTest::newRow("whole") << 1234.5 << 0 << 1235.0;
    // Negative decimals round to the left of the point: -1 rounds to tens, so 1234.5 gives 1230.
    QTest::newRow("tens") << 1234.5 << -1 << 1230.0;
    QTest::newRow("tiny") << 0.0004 << 2 << 0.0;
    QTest::newRow("large") << 98765432.125 << 2 << 98765432.13;
    // As a double, 0.1 + 0.2 is 0.30000000000000004, and rounding to two places gives 0.3.
    QTest::newRow("sum drift") << 0.1 + 0.2 << 2 << 0.3;
}

void TestDataSet::moneyRounding() {
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(double, rounded);
    QCOMPARE(TMoney::Round(value, decimals), rounded);
    QCOMPARE(TMoney::Sum({0.1, 0.2}), 0.3);
}

QTEST_GUILESS_MAIN(TestDataSet)
#include "tst_dataset.moc"

/*
 * Tests the grid's widget-free parts against a fresh database: the layout store that keeps one
 * text per id in syscols, and the xlsx and HTML exporters. Qt Test calls init before and cleanup
 * after each test, so every case gets a new fixture and a newly loaded three-row data set. SetFor
 * puts that set into the state a data row names, and Field hands the exporters field pointers from
 * it. The xlsx output is read back with TWorkbookReader, and the HTML output is compared line by
 * line.
 */
#include "data/DataSet.h"
#include "data/Database.h"
#include "data/Errors.h"
#include "data/WorkbookReader.h"
#include "support/TestDatabase.h"
#include "ui/zqGridLayoutStore.h"
#include "ui/zqHtmlExporter.h"
#include "ui/zqXlsxExporter.h"
#include <QTemporaryDir>
#include <QtTest>

// The parts of the grid that need no widget: the layout store in syscols and the two exporters.
// This program makes no QApplication, so a widget creeping into them shows up here.
class TestZqGridData : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void layoutStoreRoundTrip();
    void layoutStoreReportsAMissingTable();
    void xlsxWritesTheColumnsGiven_data();
    void xlsxWritesTheColumnsGiven();
    void xlsxCutsOverlongTexts();
    void htmlWritesTheColumnsGiven_data();
    void htmlWritesTheColumnsGiven();
    void unwritableFileIsReported();

private:
    const TField* Field(const char* name) const { return FSet->FieldByName(QString::fromLatin1(name)); }
    const TDataSet* SetFor(const QString& state);

    // The database fixture, replaced for every test so that changes such as dropping syscols do
    // not leak into the next one.
    std::unique_ptr<TDbFixture> FFixture;
    std::unique_ptr<TDataSet> FSet;
    // A single temporary folder for the whole run; tests that reuse a file name overwrite the
    // earlier file.
    QTemporaryDir FFolder;
};

// Rebuilds the set each time, because earlier cases filter it, close it or edit its first row.
void TestZqGridData::init() {
    FFixture = std::make_unique<TDbFixture>();
    FSet = std::make_unique<TDataSet>();
    // Codes are loaded as text, so "007" keeps its leading zeros through both exporters.
    FSet->AddField(QStringLiteral("Code"), TFieldType::Text, QStringLiteral("编号"), true, 10);
    FSet->AddField(QStringLiteral("Name"), TFieldType::Text, QStringLiteral("姓名<&>"), true, 20);
    FSet->AddField(QStringLiteral("Amount"), TFieldType::Float, QStringLiteral("金额"));
    FSet->AddField(QStringLiteral("Note"), TFieldType::Memo, QStringLiteral("备注"));
    TSqlRows rows;
    rows.Columns = {"Code", "Name", "Amount", "Note"};
    // Rows are not in code order, so the tests can show that the load order is kept. Row two holds
    // markup in Name and a null Note, to check escaping and empty cells.
    rows.Rows << QVariantList{"007", QStringLiteral("张三"), 1.5, QStringLiteral("甲")}
              << QVariantList{"010", QStringLiteral("<b>&"), 2.25, QVariant()}
              << QVariantList{"003", QStringLiteral("王五"), 10.0, QStringLiteral("丙")};
    FSet->Load(rows);
}

void TestZqGridData::cleanup() {
    FSet.reset();
    FFixture.reset();
}

// The data set in the state a case names: open, filtered to one row, closed, or none at all.
const TDataSet* TestZqGridData::SetFor(const QString& state) {
    if (state == u"filtered") {
        // Of the codes 007, 010 and 003, only "010" contains a 1, so exactly the second row stays
        // visible.
        FSet->SetFilter(QStringLiteral("Code like '%1%'"));
        FSet->SetFiltered(true);
    } else if (state == u"closed") {
        FSet->Close();
    } else if (state == u"none") {
        return nullptr;
    }
    return FSet.get();
}

void TestZqGridData::layoutStoreRoundTrip() {
    const TzqGridLayoutStore store;
    // A store built without a connection uses the fixture's default database, where no layout
    // exists yet for id 901.
    QCOMPARE(store.Load(901), std::nullopt);

    // User text is bound: quotes and Chinese come back as they went in.
    const QString first = QStringLiteral("Name=True100\r\nO'Brien=False60\r\n姓名=True80\r\n");
    QVERIFY(store.Save(901, first));
    QCOMPARE(store.Load(901), std::optional<QString>(first));

    // Saving again replaces the row instead of adding one.
    const QString second = QStringLiteral("Code=True60\r\n");
    QVERIFY(store.Save(901, second));
    QCOMPARE(store.Load(901), std::optional<QString>(second));
    // The count of 1 proves the second save overwrote id 901's row, and the check on 902 shows no
    // other id was created.
    QCOMPARE(Db().SelectValue(QStringLiteral("select count(*) from syscols")).toInt(), 1);
    QCOMPARE(store.Load(902), std::nullopt);

    // A store handed another connection reads and writes through it.
    TDatabase other;
    // Opening the same database through a second connection shows that the store uses the
    // connection it is given, and that its writes are visible to the default store.
    other.Open(FFixture->Database().ConnectionString());
    const TzqGridLayoutStore otherStore(other);
    QCOMPARE(otherStore.Load(901), std::optional<QString>(second));
    QVERIFY(otherStore.Save(902, first));
    QCOMPARE(store.Load(902), std::optional<QString>(first));
}

// The grid shows the reason and falls back to its default columns; it can only do so when the
// store lets the failure through.
void TestZqGridData::layoutStoreReportsAMissingTable() {
    // With syscols gone, Load must throw instead of returning nullopt, because nullopt would look
    // like "no saved layout".
    Db().Execute(QStringLiteral("drop table syscols"));
    const TzqGridLayoutStore store;
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, store.Load(901));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, store.Save(901, QStringLiteral("Code=True60\r\n")));
}

void TestZqGridData::xlsxWritesTheColumnsGiven_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QList<QVariantList>>("rows");
    // Cells come back as text in the order of the field list: 1.5 reads as "1.5", 10.0 as "10",
    // and the null Note as an empty QVariant.
    QTest::newRow("open, in the order given, codes keep their zeros")
        << "open"
        << QList<QVariantList>{{QStringLiteral("甲"), "007", "1.5"},
                               {QVariant(), "010", "2.25"},
                               {QStringLiteral("丙"), "003", "10"}};
    QTest::newRow("filtered: the rows shown") << "filtered" << QList<QVariantList>{{QVariant(), "010", "2.25"}};
    QTest::newRow("closed: captions alone") << "closed" << QList<QVariantList>{};
    QTest::newRow("no data set: captions alone") << "none" << QList<QVariantList>{};
}

void TestZqGridData::xlsxWritesTheColumnsGiven() {
    QFETCH(QString, state);
    QFETCH(QList<QVariantList>, rows);
    const QString file = FFolder.filePath(QStringLiteral("list.xlsx"));
    // The field pointers always come from FSet, even in the "none" case, where the exporter gets a
    // null data set along with them.
    TzqXlsxExporter(SetFor(state), {Field("Note"), Field("Code"), Field("Amount")}).Write(file);
    const TWorkbookReader reader(file);
    const TSqlRows sheet = reader.ReadSheet(reader.SheetNames().first());
    QCOMPARE(sheet.Columns, (QStringList{"备注", "编号", "金额"}));
    QCOMPARE(sheet.Rows, rows);
}

void TestZqGridData::xlsxCutsOverlongTexts() {
    FSet->First();
    FSet->Edit();
    // 40000 characters is more than MaxCellText, so the read-back cell should hold exactly
    // MaxCellText characters.
    FSet->FieldByName(QStringLiteral("Note"))->SetValue(QString(40000, u'长'));
    FSet->Post();
    const QString file = FFolder.filePath(QStringLiteral("long.xlsx"));
    TzqXlsxExporter(FSet.get(), {Field("Note")}).Write(file);
    const TWorkbookReader reader(file);
    const TSqlRows sheet = reader.ReadSheet(reader.SheetNames().first());
    QCOMPARE(sheet.Rows.first().first().toString(), QString(TzqXlsxExporter::MaxCellText, u'长'));
}

void TestZqGridData::htmlWritesTheColumnsGiven_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("body");
    // Every cell ends in &nbsp; and its text is HTML-escaped, so the Name "<b>&" is written as
    // "&lt;b&gt;&amp;".
    QTest::newRow("open, escaped, in the order given")
        << "open"
        << QStringList{"<tr>", "<td nowrap>张三&nbsp;</td>", "<td nowrap>007&nbsp;</td>", "</tr>",
                       "<tr>", "<td nowrap>&lt;b&gt;&amp;&nbsp;</td>", "<td nowrap>010&nbsp;</td>", "</tr>",
                       "<tr>", "<td nowrap>王五&nbsp;</td>", "<td nowrap>003&nbsp;</td>", "</tr>"};
    QTest::newRow("filtered: the rows shown")
        << "filtered"
        << QStringList{"<tr>", "<td nowrap>&lt;b&gt;&amp;&nbsp;</td>", "<td nowrap>010&nbsp;</td>", "</tr>"};
    QTest::newRow("closed: captions alone") << "closed" << QStringList{};
    QTest::newRow("no data set: captions alone") << "none" << QStringList{};
}

void TestZqGridData::htmlWritesTheColumnsGiven() {
    QFETCH(QString, state);
    QFETCH(QStringList, body);
    const QString file = FFolder.filePath(QStringLiteral("list.html"));
    TzqHtmlExporter(SetFor(state), {Field("Name"), Field("Code")}).Write(file);
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QStringList expected = QStringList{"<html>",
                                             "<head>",
                                             "<meta charset=\"utf-8\">",
                                             "<title></title>",
                                             "</head>",
                                             "<body>",
                                             "<table>",
                                             "<tr>",
                                             "<td nowrap>姓名&lt;&amp;&gt;&nbsp;</td>",
                                             "<td nowrap>编号&nbsp;</td>",
                                             "</tr>"} +
                                 body + QStringList{"</table>", "</body>", "</html>", ""};
    // The file uses CRLF line ends and finishes with one, which is why splitting it leaves a final
    // empty string in the expected list.
    QCOMPARE(QString::fromUtf8(saved.readAll()).split(QStringLiteral("\r\n")), expected);
}

void TestZqGridData::unwritableFileIsReported() {
    // This folder is never created, so every write into it fails.
    const QString folder = FFolder.filePath(QStringLiteral("missing"));
    const QList<std::function<void()>> writes{
        [&] { TzqXlsxExporter(FSet.get(), {Field("Code")}).Write(folder + QStringLiteral("/a.xlsx")); },
        [&] { TzqHtmlExporter(FSet.get(), {Field("Code")}).Write(folder + QStringLiteral("/a.html")); }};
    for (const auto& write : writes) {
        try {
            write();
            // This line runs only when a write returns without throwing.
            QFAIL("a file in a missing folder was written");
        } catch (const EAppError& e) {
            // Both exporters must report the failure as an EAppError whose message names the path.
            QVERIFY2(e.Message().contains(folder), qPrintable(e.Message()));
        }
    }
}

// The guiless main creates only a QCoreApplication, so any widget the code under test makes will
// fail here.
QTEST_GUILESS_MAIN(TestZqGridData)
#include "tst_zqgriddata.moc"

// The wage engine against the computation it replaces: every formula of randomly made sheets,
// its earlier items' values put into the text and evaluated by PostgreSQL, one query per formula
// and row. Values, NULLs, zero results, text items and failing rows must all come out the same.
#include "data/DataSet.h"
#include "data/Database.h"
#include "payroll/gzAccountableSet.h"
#include "support/EmployeeFixtures.h"
#include "support/RandomSheet.h"
#include "support/SheetReference.h"
#include "support/TestDatabase.h"
#include "data/Transaction.h"
#include <QtTest>

namespace {


// Number of random sheets; each gets its own wage account, item list and month.
constexpr int kSheets = 8;
// Rows per sheet, which is also the number of employees seeded, one row each.
constexpr int kRows = 40;

} // namespace

class TestGzSheetDiff : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { FFixture = std::make_unique<TDbFixture>(); }
    void cleanup() { FFixture.reset(); }
    void randomSheetsMatchTheReference();

private:
    std::unique_ptr<TDbFixture> FFixture;
};

void TestGzSheetDiff::randomSheetsMatchTheReference() {
    for (int e = 1; e <= kRows; ++e)
        SeedEmployee(QStringLiteral("Id=%1;Name=职员%1").arg(e));
    int compared = 0;
    int failures = 0;
    int nulls = 0;
    for (int sheet = 1; sheet <= kSheets; ++sheet) {
        // The seed differs per sheet (1001 to 1008), so the sheets differ from each other while
        // every run repeats them.
        QRandomGenerator random(quint32(1000 + sheet));
        const QList<RItemSpec> items = RandomSheetItems(random, 20, 10);
        const RgzAccount account = NewWageAccount(QStringLiteral("账套%1").arg(sheet));
        const QList<int> ids = AddWageItems(account, items);
        RGzMonth month;
        month.YearX = 2012;
        // Sheets 1 to 8 land in months 2 to 9 of 2012, each in its own month.
        month.MonthX = 1 + sheet % 12;
        month.Id = SeedWageMonth(month.YearX, month.MonthX);
        {
            // The rows are written in one transaction and committed before the sheet is loaded.
            TTransaction transaction;
            for (int e = 1; e <= kRows; ++e) {
                const RRandomRow row = RandomSheetRow(random, items, ids);
                SeedSheetRow(account, month.Id, e, row.Monthemp, row.Values);
            }
            transaction.Commit();
        }
        TgzAccountableSet set(account);
        // LoadSheet returns the number of rows loaded.
        QCOMPARE(set.LoadSheet(month), kRows);
        TDataSet& data = set.DataSet();
        for (data.First(); !data.Eof(); data.Next()) {
            // The current row's values are passed to the reference, which evaluates each formula
            // by query.
            const RReferenceRow row = ReferenceRowOf(set, ids);
            const QList<RReferenceValue> expected = ReferenceRow(Db(), items, row);
            // Failed items are held as a comma-separated list with a comma on each side of every
            // id, so ",id," matches one whole id.
            const QString failed = set.FailedItemsFld->AsString();
            for (int k = 0; k < items.size(); ++k) {
                // Only formula items are compared; typed items have nothing to compute.
                if (items[k].Formula.isEmpty())
                    continue;
                const QString where = QStringLiteral("sheet %1, %2, item %3 = %4")
                                          .arg(sheet)
                                          .arg(set.EmpNameFld->AsString(), items[k].Label, items[k].Formula);
                // An item must be marked failed exactly when the reference query failed.
                QVERIFY2(failed.contains(QStringLiteral(",%1,").arg(ids[k])) == expected[k].Failed, qPrintable(where));
                // Both sides are compared as ValueText of the value shown and of the reference
                // value.
                QVERIFY2(ValueText(set.ShownField(ids[k])->Value()) == ValueText(expected[k].Value),
                         qPrintable(where + QStringLiteral(": ") + ValueText(set.ShownField(ids[k])->Value()) +
                                    QStringLiteral(" <> ") + ValueText(expected[k].Value)));
                ++compared;
                failures += expected[k].Failed ? 1 : 0;
                // Counts empty results that did not fail, kept apart from failures.
                nulls += expected[k].Value.isNull() && !expected[k].Failed ? 1 : 0;
            }
        }
    }
    // The made-up sheets must reach the cases that matter, or the comparison proves little.
    QVERIFY2(failures > 0 && nulls > 0, qPrintable(QStringLiteral("%1 failures, %2 empty results").arg(failures).arg(nulls)));
    // At least ten formula items per row on average: 8 × 40 × 10 = 3200 comparisons.
    QVERIFY(compared >= kSheets * kRows * 10);
}

QTEST_MAIN(TestGzSheetDiff)
#include "tst_gzsheetdiff.moc"

/*
 * Tests that the account-set combo is filled from the stored account sets and selected by id.
 * Before each test, init builds a fresh database fixture and saves three sets through
 * TgzAccountSet, and cleanup drops that fixture. The records are kept after saving so that their
 * Id fields can be compared with what each item carries. FillAccountCombo fills the combo,
 * SelectAccount selects by id, and SelectedAccount reads the record held in the current item's
 * data, with Id -1 when no item is selected.
 */
#include "payroll/gzAccountCombo.h"
#include "payroll/gzAccountSet.h"
#include "support/TestDatabase.h"
#include "ui/zqComboBox.h"
#include <QtTest>

// The account-set combo over the stored account sets.
class TestGzAccountCombo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void oneItemPerSetInIdOrder();
    void selectById_data();
    void selectById();
    void emptyWithoutSets();

private:
    std::unique_ptr<TDbFixture> FFixture;
    QList<RgzAccount> FAccounts;
};

void TestGzAccountCombo::init() {
    FFixture = std::make_unique<TDbFixture>();
    TgzAccountSet set;
    set.Open();
    FAccounts.clear();
    // The sets are saved in this order, so their ids rise in the same order as FAccounts and as
    // the combo's items.
    for (const char* name : {"管理人员", "车间工人", "临时工"}) {
        RgzAccount record;
        record.AcountName = QString::fromUtf8(name);
        record.AcountNotes = record.AcountName + QStringLiteral("的工资");
        record.Architect = QStringLiteral("sa");
        QVERIFY(set.SaveRecord(record));
        FAccounts << record;
    }
}

void TestGzAccountCombo::cleanup() { FFixture.reset(); }

void TestGzAccountCombo::oneItemPerSetInIdOrder() {
    TzqComboBox combo;
    // This leftover item shows that filling replaces the combo's contents: the count is 3, not 4.
    combo.addItem(QStringLiteral("旧的"));
    FillAccountCombo(&combo);
    QCOMPARE(combo.count(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(combo.itemText(i), FAccounts[i].AcountName);
        const RgzAccount carried = combo.itemData(i).value<RgzAccount>();
        QCOMPARE(carried.Id, FAccounts[i].Id);
        QCOMPARE(carried.AcountNotes, FAccounts[i].AcountNotes);
        // init never sets Acountable, so the carried value has to come from the set's id through
        // WageTableName.
        QCOMPARE(carried.Acountable, TgzAccountSet::WageTableName(FAccounts[i].Id));
    }
    // Filling leaves no item selected.
    QCOMPARE(combo.currentIndex(), -1);
    QCOMPARE(SelectedAccount(&combo).Id, -1);
}

void TestGzAccountCombo::selectById_data() {
    QTest::addColumn<QVariant>("id");
    QTest::addColumn<int>("index");
    QTest::newRow("the second set") << QVariant(2) << 1;
    // The text "3" is taken as id 3, which is the third set at index 2.
    QTest::newRow("an id as text") << QVariant(QStringLiteral("3")) << 2;
    // These three rows find no match: SelectAccount returns false, and SelectedAccount gives Id -1
    // and an empty name.
    QTest::newRow("an id no set has") << QVariant(9) << -1;
    QTest::newRow("Null") << QVariant() << -1;
    QTest::newRow("a text that is no number") << QVariant(QStringLiteral("x")) << -1;
}

void TestGzAccountCombo::selectById() {
    QFETCH(QVariant, id);
    QFETCH(int, index);
    TzqComboBox combo;
    FillAccountCombo(&combo);
    combo.setCurrentIndex(0); // a miss leaves nothing selected, not what was selected before
    QCOMPARE(SelectAccount(&combo, id), index >= 0);
    QCOMPARE(combo.currentIndex(), index);
    const RgzAccount selected = SelectedAccount(&combo);
    QCOMPARE(selected.Id, index >= 0 ? FAccounts[index].Id : -1);
    QCOMPARE(selected.AcountName, index >= 0 ? FAccounts[index].AcountName : QString());
}

void TestGzAccountCombo::emptyWithoutSets() {
    TgzAccountSet set;
    set.Open();
    // Deleting every set leaves nothing to fill.
    for (const RgzAccount& record : FAccounts)
        QVERIFY(set.DeleteAccount(record));
    TzqComboBox combo;
    FillAccountCombo(&combo);
    QCOMPARE(combo.count(), 0);
    QVERIFY(!SelectAccount(&combo, 1));
    QCOMPARE(SelectedAccount(&combo).Id, -1);
}

QTEST_MAIN(TestGzAccountCombo)
#include "tst_gzaccountcombo.moc"

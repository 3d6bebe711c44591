/*
 * Checks TDataSetModel, the Qt item model laid over a TDataSet. QAbstractItemModelTester is
 * attached before any row is loaded, so every signal the model sends while the data set is loaded,
 * edited, sorted, filtered and closed is checked. The data set holds five rows with Id hidden,
 * which leaves Name, Amount and Born as the columns. Edits made through setData pass through the
 * data set's Edit and Post. A bound QItemSelectionModel and the data set cursor follow each other.
 */
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QtTest>

// The item-model face of a data set, checked by Qt's own model tester while the data set changes.
class TestDataSetModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void columnsAreTheVisibleFields();
    void survivesEveryKindOfChange();
    void editsGoThroughThePost();
    void cursorAndSelectionFollowEachOther();

private:
    std::unique_ptr<TDataSet> FSet;
    std::unique_ptr<TDataSetModel> FModel;
    std::unique_ptr<QAbstractItemModelTester> FTester;
    TField* FName = nullptr;
    TField* FAmount = nullptr;
};

void TestDataSetModel::init() {
    FSet = std::make_unique<TDataSet>();
    FSet->AddField(QStringLiteral("Id"), TFieldType::Integer, {}, false);
    FName = FSet->AddField(QStringLiteral("Name"), TFieldType::Text, QStringLiteral("姓名"), true, 6);
    FAmount = FSet->AddField(QStringLiteral("Amount"), TFieldType::Float, QStringLiteral("金额"));
    FSet->AddField(QStringLiteral("Born"), TFieldType::Date, QStringLiteral("出生日期"));
    // The model and its tester exist before Load, so the load itself is watched.
    FModel = std::make_unique<TDataSetModel>(*FSet);
    FTester = std::make_unique<QAbstractItemModelTester>(FModel.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    TSqlRows rows;
    rows.Columns = {"Id", "Name", "Amount", "Born"};
    for (int i = 1; i <= 5; ++i)
        rows.Rows << QVariantList{i, QStringLiteral("员工%1").arg(i), i * 1.5, QStringLiteral("2013-01-0%1").arg(i)};
    FSet->Load(rows);
}

void TestDataSetModel::cleanup() {
    // Torn down in reverse order, because the tester watches the model and the model reads the
    // data set.
    FTester.reset();
    FModel.reset();
    FSet.reset();
}

void TestDataSetModel::columnsAreTheVisibleFields() {
    QCOMPARE(FModel->columnCount(), 3);
    QCOMPARE(FModel->rowCount(), 5);
    QCOMPARE(FModel->headerData(0, Qt::Horizontal).toString(), QStringLiteral("姓名"));
    QCOMPARE(FModel->headerData(2, Qt::Horizontal).toString(), QStringLiteral("出生日期"));
    QCOMPARE(FModel->data(FModel->index(1, 2)).toString(), QStringLiteral("2013-01-02"));
    // Column 1 is Amount, shown as the text "3" and edited as the number 3.0.
    QCOMPARE(FModel->data(FModel->index(1, 1)).toString(), QStringLiteral("3"));
    QCOMPARE(FModel->data(FModel->index(1, 1), Qt::EditRole).toDouble(), 3.0);
    // Hiding a field changes the columns only after RefreshColumns.
    FAmount->SetVisible(false);
    FModel->RefreshColumns();
    QCOMPARE(FModel->columnCount(), 2);
}

void TestDataSetModel::survivesEveryKindOfChange() {
    FSet->AppendRecord({6, QStringLiteral("新人"), 1.0});
    QCOMPARE(FModel->rowCount(), 6);
    FSet->SetRecNo(2);
    FSet->Delete();
    QCOMPARE(FModel->rowCount(), 5);
    // After Id 2 is deleted, DESC by Amount puts Id 5, with 7.5, first.
    FSet->SetSort(QStringLiteral("Amount DESC"));
    QCOMPARE(FModel->data(FModel->index(0, 0)).toString(), QStringLiteral("员工5"));
    // The amounts left are 1.5, 4.5, 6, 7.5 and 1.0, so more than 4 keeps three rows; the append
    // of 9.0 with controls disabled then makes four.
    FSet->SetFilter(QStringLiteral("Amount > 4"));
    FSet->SetFiltered(true);
    QCOMPARE(FModel->rowCount(), 3);
    FSet->DisableControls();
    FSet->AppendRecord({7, QStringLiteral("批量"), 9.0});
    FSet->EnableControls();
    QCOMPARE(FModel->rowCount(), 4);
    FSet->Close();
    QCOMPARE(FModel->rowCount(), 0);
}

void TestDataSetModel::editsGoThroughThePost() {
    // setData moves the cursor to the edited row, so model row 2 is RecNo 3; it then edits and
    // posts, leaving the data set in Browse.
    QVERIFY(FModel->setData(FModel->index(2, 0), QStringLiteral("改名")));
    QCOMPARE(FSet->RecNo(), 3);
    QCOMPARE(FName->AsString(), QStringLiteral("改名"));
    QCOMPARE(FSet->State(), TDataSet::TState::Browse);

    // Seven characters exceed Name's size of 6, so setData returns false, LastError names the
    // field by its caption, and the edit is cancelled.
    QVERIFY(!FModel->setData(FModel->index(2, 0), QStringLiteral("太长的名字不行")));
    QVERIFY(FModel->LastError().contains(QStringLiteral("姓名")));
    QCOMPARE(FName->AsString(), QStringLiteral("改名"));
    QCOMPARE(FSet->State(), TDataSet::TState::Browse);

    FModel->SetReadOnly(true);
    QVERIFY(!(FModel->flags(FModel->index(0, 0)) & Qt::ItemIsEditable));
}

void TestDataSetModel::cursorAndSelectionFollowEachOther() {
    QItemSelectionModel selection(FModel.get());
    // Binding makes the cursor row current; model rows count from 0 and RecNo from 1.
    FModel->BindSelection(&selection);
    QCOMPARE(selection.currentIndex().row(), 0);
    FSet->SetRecNo(4);
    QCOMPARE(selection.currentIndex().row(), 3);
    selection.setCurrentIndex(FModel->index(1, 1), QItemSelectionModel::ClearAndSelect);
    QCOMPARE(FSet->RecNo(), 2);
    QCOMPARE(FName->AsString(), QStringLiteral("员工2"));
    // After the sort the current index follows Id 2 to its new row.
    FSet->SetSort(QStringLiteral("Amount DESC"));
    QCOMPARE(selection.currentIndex().row(), FSet->RecNo() - 1);
    QCOMPARE(FModel->data(selection.currentIndex().siblingAtColumn(0)).toString(), QStringLiteral("员工2"));
}

QTEST_GUILESS_MAIN(TestDataSetModel)
#include "tst_datasetmodel.moc"

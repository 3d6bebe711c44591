/*
 * Checks the list grid TDBGrid, its twin TzqDBGrid and the in-place TEditGrid against a
 * five-field, four-row in-memory data set. The areas covered are column layouts stored in syscols,
 * commands that need a right, dialogs driven through the RunDialog hook, the quick filter, Excel
 * and HTML export, batch update and the painting roles. init builds a test database fixture, a
 * recording desktop, the operator "sa" and a right check that asks the current operator; cleanup
 * undoes these in reverse and puts the earlier right check back. Prompts and file dialogs are
 * answered from queues and recorded by the fixture, and opened URLs are recorded by the desktop.
 */
#include "data/DataSet.h"
#include "data/Errors.h"
#include "data/Database.h"
#include "data/Desktop.h"
#include "data/WorkbookReader.h"
#include "operators/CurrentOperator.h"
#include "support/TestDatabase.h"
#include "ui/BatchUpdate.h"
#include "ui/DBGrid.h"
#include "ui/EditGrid.h"
#include "ui/FltrDlg.h"
#include "ui/Sort.h"
#include "ui/xVisible.h"
#include "ui/zqColors.h"
#include "ui/zqComboBox.h"
#include "ui/zqDBGrid.h"
#include "ui/zqGridFooter.h"
#include "ui/zqGridModel.h"
#include "ui/zqPopupMenu.h"
#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Id under which TDBGrid layouts are stored in syscols column F02. Tests also use LayoutId + 1 and
// 902 to show that other ids are kept apart.
constexpr int LayoutId = 901;

// Information and error prompts reach the recorder as CR LF, then the text, then a tab, so
// expected texts are wrapped the same way. The HTML open question and the Excel failure are
// compared unwrapped.
QString Framed(const QString& text) {
    return QStringLiteral("\r\n") + text + u'\t';
}

// Counts the syscols rows for an id. This shows that a second save updates the row instead of
// adding one, and that refused commands store nothing.
int StoredLayouts(int id) {
    return Db()
        .SelectValue(QStringLiteral("select count(*) from syscols where F02=:Id"),
                     {MakeParam(QStringLiteral("Id"), id)})
        .toInt();
}

// Reads the layout text (F06) stored for an id, to compare it with what the grid reports.
QString StoredLayout(int id) {
    return Db()
        .SelectValue(QStringLiteral("select F06 from syscols where F02=:Id"),
                     {MakeParam(QStringLiteral("Id"), id)})
        .toString();
}

// One line per shown field in data set order: the field name, "=", True or False for visibility,
// then the width with no separator, each line ended by CR LF. Id has no line because it was added
// as a hidden field. For example, "Code=True60" comes from Code being visible with
// SetDisplayWidth(60).
const QString DefaultLayout =
    QStringLiteral("Code=True60\r\nName=True100\r\nAmount=True80\r\nQty=True50\r\nNote=True120\r\n");

} // namespace

// The list grid: its columns and their stored layout, the commands with their rights and
// dialogs, the quick filter and exports, batch update, and the painting roles.
class TestZqGrid : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test, so each one starts from the same four records and an empty syscols.
    void init();
    // Runs after every test, including failed ones, so rights, operator and right check do not
    // leak into the next test.
    void cleanup();
    void defaultColumnsWithoutStoredLayout();
    // Each *_data slot fills rows that QFETCH reads in the test slot of the same name.
    void applyingLayoutText_data();
    void applyingLayoutText();
    void layoutIsStoredAndRestored();
    void commandsRequireTheirRights_data();
    void commandsRequireTheirRights();
    void commandsNeedAnOpenDataSet_data();
    void commandsNeedAnOpenDataSet();
    void quickFilter_data();
    void quickFilter();
    void zebraRowsAndIndicator();
    void footerSums();
    void menuAndActions();
    void excelExportKeepsTextAndVisibleColumns();
    void excelMissingIsReported();
    void htmlExport_data();
    void htmlExport();
    void sortDialogRoundTrip();
    void sortStrings_data();
    void sortStrings();
    void sortDialogMovesAndToggles();
    void filterDialog_data();
    void filterDialog();
    void columnChooserTogglesVisibility();
    void batchUpdateChangesTheSelectedRows_data();
    void batchUpdateChangesTheSelectedRows();
    void batchUpdateRefusals();
    void batchUpdateShowsOnlyStoredValues_data();
    void batchUpdateShowsOnlyStoredValues();
    void dbGridTitleSorting();
    void editGridEditsInPlace();
    void dataSetFreedBeforeItsGrid();
    void dbGridLayoutKeepsUnlistedColumnsVisible();

private:
    // The grid is parented to FPanel, so cleanup frees it with the panel. Grids made with the same
    // id read the layout a previous grid saved under it.
    TDBGrid* MakeGrid(int id = LayoutId) { return new TDBGrid(FPanel.get(), id, FSet.get()); }
    // Columns move and hide during tests, so tests find columns through the field (ColumnOfField)
    // rather than by fixed index.
    TField* Field(const char* name) const { return FSet->FieldByName(QString::fromLatin1(name)); }

    // Test database plus the prompt recorder whose queued answers stand in for message boxes and
    // file dialogs.
    std::unique_ptr<TDbFixture> FFixture;
    // Records every URL the grid asks to open; its Result decides whether opening succeeds.
    std::unique_ptr<TRecordingDesktop> FDesktop;
    // Makes FDesktop the desktop the grid uses while the scope lives, so it must be destroyed
    // before FDesktop.
    std::unique_ptr<TDesktopScope> FDesktopScope;
    std::unique_ptr<TDataSet> FSet;
    std::unique_ptr<QWidget> FPanel;
    // Holds the right check that was installed before init replaced it, so cleanup can reinstall
    // it.
    std::function<bool(int)> FProgramRightCheck;
    // Temporary folder for HTML files; it is removed with the test object.
    QTemporaryDir FFolder;
};

void TestZqGrid::init() {
    // Created first because the data set, the layout queries and the prompts all go through it.
    FFixture = std::make_unique<TDbFixture>();
    FDesktop = std::make_unique<TRecordingDesktop>();
    FDesktopScope = std::make_unique<TDesktopScope>(*FDesktop);
    // Resets the operator so login and rights set by a previous test cannot carry over.
    CurrentOperator() = TOperator();
    // "sa" passes every right through the installed check; commandsRequireTheirRights switches to
    // a clerk to see refusals.
    CurrentOperator().LoginId = QStringLiteral("sa");
    // As the program does at start-up.
    FProgramRightCheck =
        TzqGridcx::SetRightCheck([](int right) { return CurrentOperator().HasRight(right); });
    FSet = std::make_unique<TDataSet>();
    // Empty caption and false make Id a hidden field: it gets no grid column but can still appear
    // in the sort dialog when hidden fields are asked for.
    FSet->AddField(QStringLiteral("Id"), TFieldType::Integer, {}, false);
    // The display width set here becomes the width written into the layout text.
    FSet->AddField(QStringLiteral("Code"), TFieldType::Text, QStringLiteral("编号"), true, 10)
        ->SetDisplayWidth(60);
    FSet->AddField(QStringLiteral("Name"), TFieldType::Text, QStringLiteral("姓名"), true, 20)
        ->SetDisplayWidth(100);
    FSet->AddField(QStringLiteral("Amount"), TFieldType::Float, QStringLiteral("金额"))->SetDisplayWidth(80);
    FSet->AddField(QStringLiteral("Qty"), TFieldType::Integer, QStringLiteral("数量"))->SetDisplayWidth(50);
    // Note is a memo field, so it is left out of the quick filter, the filter dialog and the sort
    // dialog.
    FSet->AddField(QStringLiteral("Note"), TFieldType::Memo, QStringLiteral("备注"))->SetDisplayWidth(120);
    TSqlRows rows;
    rows.Columns = {"Id", "Code", "Name", "Amount", "Qty", "Note"};
    // The values serve the later checks. Amounts sum to 1.5 + 2.25 + 10.0 + 0.1 = 13.85 and
    // quantities to 2 + 3 + 1 + 4 = 10. Only "020" contains "2", only one name contains "李", and
    // "O'Brien" carries a quote for the escaping tests.
    rows.Rows << QVariantList{1, "007", QStringLiteral("张三"), 1.5, 2, QStringLiteral("甲")}
              << QVariantList{2, "010", QStringLiteral("李四"), 2.25, 3, QStringLiteral("乙")}
              << QVariantList{3, "003", QStringLiteral("王五"), 10.0, 1, QStringLiteral("丙")}
              << QVariantList{4, "020", QStringLiteral("O'Brien"), 0.1, 4, QStringLiteral("丁")};
    FSet->Load(rows);
    // Created last; tests add their grids to it.
    FPanel = std::make_unique<QWidget>();
}

void TestZqGrid::cleanup() {
    // The panel goes first so its grids are destroyed while the data set they watch still exists.
    FPanel.reset();
    FSet.reset();
    FDesktopScope.reset();
    FDesktop.reset();
    FFixture.reset();
    // Reinstalls the right check saved in init, undoing both init's check and any nullptr set by a
    // test.
    TzqGridcx::SetRightCheck(std::move(FProgramRightCheck));
    CurrentOperator() = TOperator();
}

void TestZqGrid::defaultColumnsWithoutStoredLayout() {
    TDBGrid* grid = MakeGrid();
    QCOMPARE(grid->parentWidget(), FPanel.get());
    // With nothing stored under the id, LoadLayout reports false and the grid keeps its default
    // columns.
    QVERIFY(!grid->LoadLayout(LayoutId));
    // The grid's Tag holds the layout id it was built with.
    QCOMPARE(grid->Tag(), LayoutId);
    QCOMPARE(grid->ColumnCount(), 5); // the hidden Id field gets no column
    QCOMPARE(grid->Layout(), DefaultLayout);
    // Column 1 holds Name, the second visible field, and shows its caption rather than its field
    // name.
    QCOMPARE(grid->ColumnCaption(1), QStringLiteral("姓名"));
    QCOMPARE(grid->RowCount(), 4);
    QVERIFY(FFixture->Prompts().Messages.isEmpty());
}

void TestZqGrid::applyingLayoutText_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("applied");
    // An empty layout text falls back to every visible field in field order with its display
    // width.
    QTest::newRow("empty shows every field") << "" << DefaultLayout;
    const QString saved =
        QStringLiteral("Qty=True50\r\nCode=True60\r\nName=False100\r\nAmount=True40\r\nNote=True120\r\n");
    // A complete, valid text comes back exactly as given, including a hidden field and a changed
    // width.
    QTest::newRow("hidden, narrowed and moved") << saved << saved;
    QTest::newRow("reversed")
        << "Note=True120\r\nQty=True50\r\nAmount=True80\r\nName=True100\r\nCode=True60\r\n"
        << "Note=True120\r\nQty=True50\r\nAmount=True80\r\nName=True100\r\nCode=True60\r\n";
    // A field that has no line in the text, such as one added to the data set after the layout was
    // saved, is appended hidden at its own display width.
    QTest::newRow("field added later stays hidden")
        << "Code=True60\r\nName=True100\r\nAmount=True80\r\nQty=True50\r\n"
        << "Code=True60\r\nName=True100\r\nAmount=True80\r\nQty=True50\r\nNote=False120\r\n";
    // A line naming no field of the data set is dropped, and the other lines keep their order and
    // values.
    QTest::newRow("line of a gone field is ignored")
        << "Gone=True10\r\nName=True90\r\nCode=True60\r\nAmount=True80\r\nQty=True50\r\nNote=True120\r\n"
        << "Name=True90\r\nCode=True60\r\nAmount=True80\r\nQty=True50\r\nNote=True120\r\n";
    // A width that is not a number ends parsing without a prompt. As expected here, Code keeps 50
    // and Name shows at its default 100. Amount, Qty and Note come out hidden at their default
    // widths, including Qty, whose line came before the bad one.
    QTest::newRow("bad width stops quietly")
        << "Qty=True55\r\nCode=True50\r\nName=Truexx\r\nAmount=False30\r\nNote=True120\r\n"
        << "Code=True50\r\nName=True100\r\nAmount=False80\r\nQty=False50\r\nNote=False120\r\n";
    // Names match whatever their case, so "qty" and "code" take their visibility and width. In the
    // result Code comes first and Qty second, not in the listed order.
    QTest::newRow("values ignore case, order does not")
        << "qty=True55\r\ncode=False70\r\nName=True100\r\nAmount=True80\r\nNote=True120\r\n"
        << "Code=False70\r\nQty=True55\r\nName=True100\r\nAmount=True80\r\nNote=True120\r\n";
}

void TestZqGrid::applyingLayoutText() {
    QFETCH(QString, layout);
    QFETCH(QString, applied);
    TDBGrid* grid = MakeGrid();
    grid->MoveColumn(4, 0); // whatever was shown before is replaced
    // Together with the move above, this makes the prior state differ from every expected result.
    grid->SetColumnVisible(1, false);
    grid->SetLayout(layout);
    QCOMPARE(grid->Layout(), applied);
    // Layout text problems never prompt the user in any of the rows.
    QVERIFY(FFixture->Prompts().Messages.isEmpty());
}

void TestZqGrid::layoutIsStoredAndRestored() {
    TDBGrid* grid = MakeGrid();
    // Hiding Name, narrowing Amount and moving Qty to the front covers all three parts of a layout
    // line.
    grid->SetColumnVisible(grid->ColumnOfField(Field("Name")), false);
    grid->SetColumnWidth(grid->ColumnOfField(Field("Amount")), 40);
    grid->MoveColumn(grid->ColumnOfField(Field("Qty")), 0);
    // Allowed because the installed check passes "sa"; it writes the row and shows a success
    // prompt.
    grid->SaveLayoutClick();
    QCOMPARE(FFixture->Prompts().Texts(), QStringList{Framed(QStringLiteral("列样式保存成功."))});
    QCOMPARE(StoredLayouts(LayoutId), 1);
    const QString first = grid->Layout();
    // Traced from the steps above: Qty is moved to position 0, Name becomes False, and Amount's
    // width drops from 80 to 40.
    QCOMPARE(first, QStringLiteral(
                        "Qty=True50\r\nCode=True60\r\nName=False100\r\nAmount=True40\r\nNote=True120\r\n"));
    QCOMPARE(StoredLayout(LayoutId), first);

    // Saving again updates the one row.
    grid->SetColumnVisible(grid->ColumnOfField(Field("Note")), false);
    grid->SaveLayoutClick();
    // One success prompt per save, so two in total.
    QCOMPARE(FFixture->Prompts().Messages.size(), 2);
    QCOMPARE(FFixture->Prompts().LastText(), Framed(QStringLiteral("列样式保存成功.")));
    QCOMPARE(StoredLayouts(LayoutId), 1);
    QCOMPARE(StoredLayout(LayoutId), grid->Layout());

    // The window opened again shows what was saved; another id is not touched.
    TDBGrid* reopened = MakeGrid();
    // A new grid with the same id finds the stored row, so LoadLayout reports true.
    QVERIFY(reopened->LoadLayout(LayoutId));
    QCOMPARE(reopened->Layout(), grid->Layout());
    QVERIFY(!reopened->ColumnVisible(reopened->ColumnOfField(Field("Name"))));
    QCOMPARE(reopened->ColumnWidth(reopened->ColumnOfField(Field("Amount"))), 40);
    QCOMPARE(reopened->ColumnPosition(reopened->ColumnOfField(Field("Qty"))), 0);
    // Nothing is stored under the next id, so that grid shows the default layout.
    QCOMPARE(MakeGrid(LayoutId + 1)->Layout(), DefaultLayout);
}

void TestZqGrid::commandsRequireTheirRights_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("right");
    QTest::addColumn<bool>("checkInstalled");
    // Each row names a command and the right number that appears in its refusal message; the three
    // export commands share 10004.
    QTest::newRow("save layout") << "SaveLayoutClick" << 10006 << true;
    QTest::newRow("columns") << "PickColumnsClick" << 10008 << true;
    QTest::newRow("excel") << "SaveToExcelClick" << 10004 << true;
    QTest::newRow("html") << "SaveToHtmlClick" << 10004 << true;
    QTest::newRow("wizard") << "ExportClick" << 10004 << true;
    // Even "sa" is refused when nobody told the grid how to ask for rights.
    QTest::newRow("save layout, no check") << "SaveLayoutClick" << 10006 << false;
    QTest::newRow("columns, no check") << "PickColumnsClick" << 10008 << false;
    QTest::newRow("excel, no check") << "SaveToExcelClick" << 10004 << false;
}

void TestZqGrid::commandsRequireTheirRights() {
    QFETCH(QString, command);
    QFETCH(int, right);
    QFETCH(bool, checkInstalled);
    if (checkInstalled) {
        // A clerk whose rights do not include the command's right, so the installed check refuses
        // it.
        CurrentOperator().LoginId = QStringLiteral("clerk");
        CurrentOperator().Rights = QStringLiteral(",1,,10,");
    } else {
        // Removes the check; cleanup reinstalls the saved one.
        TzqGridcx::SetRightCheck(nullptr);
    }
    TDBGrid* grid = MakeGrid();
    int dialogs = 0;
    // Counts any dialog the command would run; a count above zero would mean the right was not
    // tested first.
    grid->RunDialog = [&](QDialog&) { return ++dialogs > 0; };
    if (command == u"SaveLayoutClick")
        grid->SaveLayoutClick();
    else if (command == u"PickColumnsClick")
        grid->PickColumnsClick();
    else if (command == u"SaveToExcelClick")
        grid->SaveToExcelClick();
    else if (command == u"SaveToHtmlClick")
        grid->SaveToHtmlClick();
    else
        grid->ExportClick();
    // Exactly one prompt, the refusal, carrying the right number.
    QCOMPARE(
        FFixture->Prompts().Texts(),
        QStringList{Framed(QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(%1).").arg(right))});
    // The remaining checks show that nothing else happened. No dialog ran, no file dialog was
    // asked, no URL was opened, no layout row was written, and the layout is unchanged.
    QCOMPARE(dialogs, 0);
    QVERIFY(FFixture->Prompts().Files.isEmpty());
    QVERIFY(FDesktop->Opened.isEmpty());
    QCOMPARE(StoredLayouts(LayoutId), 0);
    QCOMPARE(grid->Layout(), DefaultLayout);
}

void TestZqGrid::commandsNeedAnOpenDataSet_data() {
    // twin selects TzqDBGrid instead of TzqGridcx; withDataSet decides whether a closed data set
    // is attached at all.
    QTest::addColumn<bool>("twin");
    QTest::addColumn<bool>("withDataSet");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("message");
    const QString missing =
        QStringLiteral("系统错误: 没有为TzqGridcx.DataSource指定DataSet对象,请与作者联系!");
    // With a data set attached but closed, the command asks the user to open data first.
    const QString closed = QStringLiteral("系统提示: 请先打开数据再操作!");
    QTest::newRow("sort without data set") << false << false << "sort" << missing;
    QTest::newRow("filter without data set") << false << false << "filter" << missing;
    QTest::newRow("batch without data set") << false << false << "batch" << missing;
    QTest::newRow("sort on a closed set") << false << true << "sort" << closed;
    QTest::newRow("batch on a closed set") << false << true << "batch" << closed;
    // The twin names DBGrid in its error instead of TzqGridcx.
    QTest::newRow("twin sort without data set")
        << true << false << "sort"
        << QStringLiteral("系统错误: 没有为DBGrid.DataSource指定DataSet对象,请与作者联系!");
    // The twin's batch update reports a missing data set with a message of its own.
    QTest::newRow("twin batch without data set")
        << true << false << "batch" << QStringLiteral("没有指定数据集DataSet, 操作被取消.");
    QTest::newRow("twin filter on a closed set") << true << true << "filter" << closed;
}

void TestZqGrid::commandsNeedAnOpenDataSet() {
    QFETCH(bool, twin);
    QFETCH(bool, withDataSet);
    QFETCH(QString, command);
    QFETCH(QString, message);
    // Closed before the grid is made, so rows with a data set reach the closed-set check.
    FSet->Close();
    // Built with a parent only, so no data set is attached until SetDisplay below.
    TzqGridcx* grid = twin ? new TzqDBGrid(FPanel.get()) : new TzqGridcx(FPanel.get());
    if (withDataSet)
        grid->SetDataSet(FSet.get());
    // Gives the batch command a procedure, so it fails on the data set instead of on the missing
    // procedure checked in batchUpdateRefusals.
    grid->BatchProc = [] { return true; };
    int dialogs = 0;
    grid->RunDialog = [&](QDialog&) { return ++dialogs > 0; };
    if (command == u"sort")
        grid->SortClick();
    else if (command == u"filter")
        grid->FilterClick();
    else
        grid->BatchUpdateClick();
    // Exactly one framed prompt, the expected message.
    QCOMPARE(FFixture->Prompts().Texts(), QStringList{Framed(message)});
    QCOMPARE(dialogs, 0);
}

void TestZqGrid::quickFilter_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QStringList>("codes");
    // Empty text clears the condition and turns filtering off, so all four codes show in load
    // order.
    QTest::newRow("empty removes the filter") << ""
                                              << "" << QStringList{"007", "010", "003", "020"};
    // The condition is one LIKE per text field, Code and Name, joined by "or"; Id, Amount, Qty and
    // the memo Note take no part.
    QTest::newRow("over both text fields") << "abc"
                                           << "Code like '%abc%' or Name like '%abc%'" << QStringList{};
    QTest::newRow("name") << "李"
                          << "Code like '%李%' or Name like '%李%'" << QStringList{"010"};
    QTest::newRow("code") << "2"
                          << "Code like '%2%' or Name like '%2%'" << QStringList{"020"};
    // A quote in the text is doubled in the condition, so it matches as a literal character; both
    // quote rows find "O'Brien".
    QTest::newRow("quote stays a value") << "O'B"
                                         << "Code like '%O''B%' or Name like '%O''B%'" << QStringList{"020"};
    QTest::newRow("quote alone") << "'"
                                 << "Code like '%''%' or Name like '%''%'" << QStringList{"020"};
}

void TestZqGrid::quickFilter() {
    QFETCH(QString, text);
    QFETCH(QString, condition);
    QFETCH(QStringList, codes);
    TDBGrid* grid = MakeGrid();
    // A first filter is applied so each row also shows that the second call replaces it rather
    // than adding to it.
    grid->QuickFilter(QStringLiteral("张"));
    grid->QuickFilter(text);
    QCOMPARE(FSet->Filter(), condition);
    // Filtering is on exactly when the condition is not empty.
    QCOMPARE(FSet->Filtered(), !condition.isEmpty());
    QStringList shown;
    for (int row = 0; row < grid->RowCount(); ++row)
        shown << grid->GridModel()->index(row, grid->ColumnOfField(Field("Code"))).data().toString();
    QCOMPARE(shown, codes);
}

void TestZqGrid::zebraRowsAndIndicator() {
    TDBGrid* grid = MakeGrid();
    QVERIFY(grid->IndicatorVisible());
    // A bare TzqGridcx starts with the row indicator off, while TDBGrid turns it on.
    QVERIFY(!TzqGridcx().IndicatorVisible());
    const TzqGridModel* model = grid->GridModel();
    for (int row = 0; row < 4; ++row) {
        const QVariant background = model->index(row, 1).data(Qt::BackgroundRole);
        // Even rows get the cream brush and odd rows no background at all, which gives the zebra
        // pattern.
        if (row % 2 == 0)
            QCOMPARE(background.value<QBrush>().color(), zqColors::Cream());
        else
            QVERIFY(!background.isValid());
        // The vertical header numbers rows from 1.
        QCOMPARE(model->headerData(row, Qt::Vertical).toInt(), row + 1);
    }
    // The corner button above the indicator column is found by object name and labelled "NO".
    auto* corner = grid->View()->findChild<QAbstractButton*>(QStringLiteral("IndicatorHeader"));
    QVERIFY(corner);
    QCOMPARE(corner->text(), QStringLiteral("NO"));

    QSignalSpy selected(grid, &TzqGridcx::SelectChanged);
    // Record numbers start at 1 and view rows at 0, so record 3 is view row 2, whose header turns
    // bold as the current row.
    FSet->SetRecNo(3);
    QCOMPARE(grid->View()->currentIndex().row(), 2);
    QVERIFY(model->headerData(2, Qt::Vertical, Qt::FontRole).value<QFont>().bold());
    QVERIFY(!model->headerData(0, Qt::Vertical, Qt::FontRole).value<QFont>().bold());
    // Moving to a record emits SelectChanged once, with true while a record is current.
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.last().at(0).toBool(), true);

    // The view's focused row moves the data set's cursor.
    grid->View()->setCurrentIndex(model->index(1, 0));
    // View row 1 maps back to record 2, and the bold header follows it.
    QCOMPARE(FSet->RecNo(), 2);
    QVERIFY(model->headerData(1, Qt::Vertical, Qt::FontRole).value<QFont>().bold());
    QVERIFY(!model->headerData(2, Qt::Vertical, Qt::FontRole).value<QFont>().bold());

    FSet->EmptyDataSet();
    // With no records left, SelectChanged reports false.
    QCOMPARE(selected.last().at(0).toBool(), false);
}

void TestZqGrid::footerSums() {
    TDBGrid* grid = MakeGrid();
    grid->AddSumFooter(Field("Amount"));
    grid->AddSumFooter(Field("Qty"));
    // The footer shows the sums over all four rows: 13.85 for Amount and 10 for Qty.
    QCOMPARE(grid->FooterText(Field("Amount")), QStringLiteral("13.85"));
    QCOMPARE(grid->FooterText(Field("Qty")), QStringLiteral("10"));
    // A field without a sum footer reports empty text.
    QVERIFY(grid->FooterText(Field("Code")).isEmpty());
    QVERIFY(grid->Footer()->isVisibleTo(grid));
    QVERIFY(!FPanel->grab().isNull()); // the strip, the cells and the indicator all paint
    grid->QuickFilter(QStringLiteral("0"));
    // This filter replaces "0" and leaves only one row, so the Amount footer drops to that row's
    // 2.25.
    grid->QuickFilter(QStringLiteral("李"));
    QCOMPARE(grid->FooterText(Field("Amount")), QStringLiteral("2.25"));
    // Record 1 of the filtered set is that one row. After its Qty is posted as 7, the footer
    // follows the edit.
    FSet->SetRecNo(1);
    FSet->Edit();
    Field("Qty")->SetValue(7);
    FSet->Post();
    QCOMPARE(grid->FooterText(Field("Qty")), QStringLiteral("7"));
}

void TestZqGrid::menuAndActions() {
    TDBGrid* grid = MakeGrid();
    TzqPopupMenu* menu = grid->PopupMenuZq();
    // Default popup: sort, a separator, the column chooser and layout save, another separator, and
    // the two exports.
    QCOMPARE(menu->Captions(), (QStringList{"排序", "-", "列选择", "保存表格样式", "-", "导出到Excel文档",
                                            "导出到Html网页文件"}));
    // The bound actions carry the same captions as the menu, plus the export wizard, which is not
    // in the menu.
    const QList<QAction*> actions{grid->ActionExport(),       grid->ActionSort(),
                                  grid->ActionExport2Excel(), grid->ActionExport2Html(),
                                  grid->ActionColVisible(),   grid->ActionTableStyleSave()};
    QStringList captions;
    for (const QAction* a : actions)
        captions << a->text();
    QCOMPARE(captions, (QStringList{"导出", "排序", "导出到Excel文档", "导出到Html网页文件", "列选择",
                                    "保存表格样式"}));
    QVERIFY(!grid->ActionExport()->isVisible()); // the wizard is not installed

    int created = 0;
    // Traced from the result below. Items added with true go to the top, each above the previous
    // one, so "新建" ends up above the "-". AddAction with index 1 places the Excel action between
    // them. The item added with false goes to the end.
    menu->AddItem(QStringLiteral("-"), true);
    menu->AddItem(QStringLiteral("新建"), true, [&] { ++created; });
    menu->AddItem(QStringLiteral("删除..."), false);
    menu->AddAction(grid->ActionExport2Excel(), 1);
    QCOMPARE(menu->Captions().mid(0, 4), (QStringList{"新建", "导出到Excel文档", "-", "排序"}));
    QCOMPARE(menu->Captions().last(), QStringLiteral("删除..."));
    // The first action is "新建", and triggering it runs the callback passed to AddItem.
    menu->actions().first()->trigger();
    QCOMPARE(created, 1);
    // ClearItems empties the menu but leaves the grid's actions in place.
    menu->ClearItems();
    QVERIFY(menu->actions().isEmpty());
    QCOMPARE(grid->ActionExport2Excel()->text(), QStringLiteral("导出到Excel文档")); // bound actions survive
}

void TestZqGrid::excelExportKeepsTextAndVisibleColumns() {
    TDBGrid* grid = MakeGrid();
    // Name is hidden and Note moved to position 1, so the sheet should list Code, Note, Amount and
    // Qty in that order.
    grid->SetColumnVisible(grid->ColumnOfField(Field("Name")), false);
    grid->MoveColumn(grid->ColumnOfField(Field("Note")), 1);
    // Moves to record 3 so the test can show the export puts the cursor back.
    FSet->SetRecNo(3);
    grid->SaveToExcelClick();
    // On failure, prints the recorded prompts joined with "|".
    QVERIFY2(FFixture->Prompts().Messages.isEmpty(), qPrintable(FFixture->Prompts().Texts().join(u'|')));
    QCOMPARE(FDesktop->Opened.size(), 1);
    // The export opens the workbook through the desktop, so the recorded URL gives the file's
    // path.
    const QString file = FDesktop->Opened.first().toLocalFile();
    QVERIFY(file.endsWith(QLatin1String(".xlsx")));
    const TWorkbookReader reader(file);
    const TSqlRows sheet = reader.ReadSheet(reader.SheetNames().first());
    // Removed before the comparisons so a failing check leaves no file behind.
    QFile::remove(file);
    QCOMPARE(sheet.Columns, (QStringList{"编号", "备注", "金额", "数量"}));
    QCOMPARE(sheet.Rows.size(), 4);
    // Cells hold the grid's text: 1.5 is written as "1.5", and 10.0 on the third row as "10".
    QCOMPARE(sheet.Rows.at(0), (QVariantList{"007", QStringLiteral("甲"), "1.5", "2"}));
    QCOMPARE(sheet.Rows.at(2), (QVariantList{"003", QStringLiteral("丙"), "10", "1"}));
    QCOMPARE(FSet->RecNo(), 3);
}

void TestZqGrid::excelMissingIsReported() {
    TDBGrid* grid = MakeGrid();
    // Makes the desktop report that opening failed.
    FDesktop->Result = false;
    grid->SaveToExcelClick();
    QCOMPARE(FFixture->Prompts().Messages.size(), 1);
    QCOMPARE(FFixture->Prompts().Messages.first().Text, QStringLiteral("Excel 没有正确安装!"));
    // The failure is shown once as a critical message, unframed.
    QCOMPARE(FFixture->Prompts().Messages.first().Icon, TPromptIcon::Critical);
    QCOMPARE(FDesktop->Opened.size(), 1);
    // The desktop was asked once, and no file is left at the path it was given.
    QVERIFY(!QFile::exists(FDesktop->Opened.first().toLocalFile()));
}

void TestZqGrid::htmlExport_data() {
    QTest::addColumn<bool>("empty");
    QTest::addColumn<bool>("open");
    QTest::addColumn<QStringList>("body");
    QTest::addColumn<QString>("question");
    // With no records only the header row is written, and the open question counts 0 records. It
    // is unframed and ends in spaces.
    QTest::newRow("empty set") << true << true << QStringList{}
                               << "\r\n导出成功, 共 0 条记录,是否现在就打开?    ";
    // "<b>&" is written as entities, and every cell text ends in "&nbsp;".
    QTest::newRow("values are escaped")
        << false << false
        << QStringList{"<tr>", "<td nowrap>&lt;b&gt;&amp;&nbsp;</td>", "<td nowrap>1.5&nbsp;</td>", "</tr>"}
        << "\r\n导出成功, 共 1 条记录,是否现在就打开?    ";
}

void TestZqGrid::htmlExport() {
    QFETCH(bool, empty);
    QFETCH(bool, open);
    QFETCH(QStringList, body);
    QFETCH(QString, question);
    TDBGrid* grid = MakeGrid();
    // Hiding Code, Qty and Note leaves Name and Amount as the only exported columns.
    for (const char* hidden : {"Code", "Qty", "Note"})
        grid->SetColumnVisible(grid->ColumnOfField(Field(hidden)), false);
    FSet->EmptyDataSet();
    if (!empty)
        FSet->AppendRecord({1, "001", QStringLiteral("<b>&"), 1.5});
    const QString file = FFolder.filePath(QStringLiteral("list.html"));
    // The queued file answers the save dialog and the queued button answers the open question, in
    // the order the grid asks them.
    FFixture->Prompts().FileAnswers.enqueue(file);
    FFixture->Prompts().ButtonAnswers.enqueue(open ? TPromptButton::Ok : TPromptButton::Cancel);
    grid->SaveToHtmlClick();
    QCOMPARE(FFixture->Prompts().Files.size(), 1);
    // The filter uses description|patterns form, and the default suffix is html without a dot.
    QCOMPARE(FFixture->Prompts().Files.first().Filter, QStringLiteral("网页文件(*.htm;*.html)|*.htm;*.html"));
    QCOMPARE(FFixture->Prompts().Files.first().DefaultSuffix, QStringLiteral("html"));
    QCOMPARE(FFixture->Prompts().Texts(), QStringList{question});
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
                                             "<td nowrap>姓名&nbsp;</td>",
                                             "<td nowrap>金额&nbsp;</td>",
                                             "</tr>"} +
                                 body + QStringList{"</table>", "</body>", "</html>", ""};
    QCOMPARE(QString::fromUtf8(saved.readAll()).split(QStringLiteral("\r\n")), expected);
    // The file is opened only when the question is answered Ok.
    QCOMPARE(FDesktop->Opened, open ? QList<QUrl>{QUrl::fromLocalFile(file)} : QList<QUrl>{});

    // Cancelling the file dialog writes nothing and asks nothing.
    FFixture->Prompts().Clear();
    // With the queues cleared, the file dialog gets no answer, which stands for cancelling it.
    grid->SaveToHtmlClick();
    QVERIFY(FFixture->Prompts().Messages.isEmpty());
}

void TestZqGrid::sortDialogRoundTrip() {
    TDBGrid* grid = MakeGrid();
    // A preset sort, so the dialog must show existing fields and directions.
    FSet->SetSort(QStringLiteral("Name ASC,Code DESC"));
    QString labels;
    bool clearSecond = false;
    bool accept = true;
    grid->RunDialog = [&](QDialog& dialog) {
        auto* sort = qobject_cast<TSortFrm*>(&dialog);
        // Any other dialog is refused, so an unexpected dialog leaves the sort unchanged and fails
        // the checks.
        if (!sort)
            return false;
        // QCOMPARE and QVERIFY return from the function they are in, so they are wrapped in a void
        // lambda inside this bool-returning hook.
        [&] {
            QCOMPARE(sort->windowTitle(), QStringLiteral("排序"));
            QCOMPARE(sort->FieldNameAt(0), QStringLiteral("Name"));
            QCOMPARE(sort->List()->topLevelItem(0)->text(1), QStringLiteral("升序"));
            QCOMPARE(sort->FieldNameAt(1), QStringLiteral("Code"));
            QCOMPARE(sort->List()->topLevelItem(1)->text(1), QStringLiteral("降序"));
            QCOMPARE(sort->RowOfField(QStringLiteral("Note")), -1); // memo fields cannot be sorted
            QVERIFY(sort->RowOfField(QStringLiteral("Id")) >= 0);   // hidden fields can
        }();
        // Labels join caption and direction for each sorted field, separated by commas.
        labels = sort->SortLabels();
        if (clearSecond)
            Q_EMIT sort->List()->itemDoubleClicked(sort->List()->topLevelItem(1), 0);
        (accept ? sort->OkButton() : sort->CancelButton())->click();
        return dialog.result() == QDialog::Accepted;
    };
    // Accepting without changes keeps the sort as it was.
    grid->SortClick();
    QCOMPARE(labels, QStringLiteral("姓名 升序,编号 降序"));
    QCOMPARE(FSet->Sort(), QStringLiteral("Name ASC,Code DESC"));

    clearSecond = true;
    // The cleared second row is cancelled, so the data set's sort stays untouched.
    accept = false;
    grid->SortClick();
    QCOMPARE(FSet->Sort(), QStringLiteral("Name ASC,Code DESC"));
    accept = true;
    grid->SortClick();
    // Accepted this time, only Name remains.
    QCOMPARE(FSet->Sort(), QStringLiteral("Name ASC"));
    // Sorting Name ascending puts "O'Brien" before the Chinese names.
    QCOMPARE(grid->GridModel()->index(0, grid->ColumnOfField(Field("Name"))).data().toString(),
             QStringLiteral("O'Brien"));
    QVERIFY(FFixture->Prompts().Messages.isEmpty());
}

void TestZqGrid::sortStrings_data() {
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("order");
    // The dialog's own form comes back unchanged. Its rows list the sorted fields first, then the
    // other sortable fields in field order.
    QTest::newRow("as the dialog writes it")
        << "Name ASC,Code DESC"
        << "Name ASC,Code DESC" << QStringList{"Name", "Code", "Id", "Amount", "Qty"};
    // The form title clicks produce, with a bare name and trailing spaces, is rewritten with ASC
    // and no spaces.
    QTest::newRow("title clicks") << "Name, Code DESC "
                                  << "Name ASC,Code DESC"
                                  << QStringList{"Name", "Code", "Id", "Amount", "Qty"};
    // Note (memo) and Gone are not rows of the dialog, so they are skipped; "qty desc" matches Qty
    // regardless of case.
    QTest::newRow("unlisted fields skipped")
        << "Note DESC,Gone ASC,qty desc"
        << "Qty DESC" << QStringList{"Qty", "Id", "Code", "Name", "Amount"};
    // Square brackets around a field name are removed.
    QTest::newRow("bracketed") << "[Amount] desc"
                               << "Amount DESC" << QStringList{"Amount", "Id", "Code", "Name", "Qty"};
    QTest::newRow("no sort") << ""
                             << "" << QStringList{"Id", "Code", "Name", "Amount", "Qty"};
}

void TestZqGrid::sortStrings() {
    QFETCH(QString, given);
    QFETCH(QString, result);
    QFETCH(QStringList, order);
    TSortFrm dialog;
    // true includes hidden fields, so Id is a row; Note, the memo field, is not.
    dialog.Prepare(*FSet, true);
    dialog.SetSortString(given);
    QCOMPARE(dialog.SortString(), result);
    QStringList fields;
    for (int row = 0; row < dialog.RowCount(); ++row)
        fields << dialog.FieldNameAt(row);
    QCOMPARE(fields, order);
}

void TestZqGrid::sortDialogMovesAndToggles() {
    TSortFrm dialog;
    dialog.Prepare(*FSet, false);
    // With false, hidden Id is left out, leaving Code, Name, Amount and Qty.
    QCOMPARE(dialog.RowOfField(QStringLiteral("Id")), -1);
    // On the first row Up is disabled and Down enabled.
    QVERIFY(!dialog.UpButton()->isEnabled());
    QVERIFY(dialog.DownButton()->isEnabled());
    // Toggle moves a row from no direction to ASC; the next toggle gives DESC, and a third clears
    // it.
    dialog.Toggle(0);
    QCOMPARE(dialog.DirectionAt(0), QStringLiteral("ASC"));
    // Down moves the current row, Code, to row 1, and its direction moves with it.
    dialog.DownButton()->click();
    QCOMPARE(dialog.FieldNameAt(1), QStringLiteral("Code"));
    QCOMPARE(dialog.DirectionAt(1), QStringLiteral("ASC"));
    QVERIFY(dialog.UpButton()->isEnabled());
    dialog.Toggle(1);
    // Only Code has a direction, so the sort string holds just that field.
    QCOMPARE(dialog.SortString(), QStringLiteral("Code DESC"));
    dialog.Toggle(1);
    QCOMPARE(dialog.SortString(), QString());
    // Extra clicks at the last row change nothing: Code stays last and Down turns disabled.
    for (int i = 0; i < 5; ++i)
        dialog.DownButton()->click();
    QCOMPARE(dialog.FieldNameAt(dialog.RowCount() - 1), QStringLiteral("Code"));
    QVERIFY(!dialog.DownButton()->isEnabled());
}

void TestZqGrid::filterDialog_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("count");
    // An empty key word gives an empty filter text. Filtered stays on, as checked below, and all
    // four rows show.
    QTest::newRow("empty key word removes the filter") << ""
                                                       << "" << 4;
    QTest::newRow("key word") << "张"
                              << "Name like '%张%'" << 1;
    // A quote in the key word is doubled, so it matches literally.
    QTest::newRow("quote in the key word") << "O'B"
                                           << "Name like '%O''B%'" << 1;
}

void TestZqGrid::filterDialog() {
    QFETCH(QString, key);
    QFETCH(QString, filter);
    QFETCH(int, count);
    TDBGrid* grid = MakeGrid();
    // A preset filter on Code, to show that the dialog replaces it.
    FSet->SetFilter(QStringLiteral("Code like '%01%'"));
    FSet->SetFiltered(true);
    QStringList fields;
    grid->RunDialog = [&](QDialog& dialog) {
        auto* f = qobject_cast<TFltrDlgFrm*>(&dialog);
        if (!f)
            return false;
        for (int row = 0; row < f->FieldList()->count(); ++row)
            fields << f->FieldList()->item(row)->text();
        // Next must be disabled until a field is chosen. Row 1 of the list is Name.
        const bool nextBeforeChoice = f->NextButton()->isEnabled();
        f->FieldList()->setCurrentRow(1);
        // Bails out if the dialog does not behave as expected, which then fails the filter checks.
        if (nextBeforeChoice || !f->NextButton()->isEnabled())
            return false;
        f->NextButton()->click();
        // Next moves to the second step, index 1, where the key word is typed.
        if (f->Steps()->currentIndex() != 1)
            return false;
        f->KeyEdit()->setText(key);
        // Return in the key edit accepts the dialog.
        QTest::keyClick(f->KeyEdit(), Qt::Key_Return);
        return dialog.result() == QDialog::Accepted;
    };
    grid->FilterClick();
    // Only the text fields Code and Name are offered, by caption.
    QCOMPARE(fields, (QStringList{"编号", "姓名"}));
    QCOMPARE(FSet->Filter(), filter);
    QVERIFY(FSet->Filtered());
    QCOMPARE(grid->RowCount(), count);
    QVERIFY(FFixture->Prompts().Messages.isEmpty());
}

void TestZqGrid::columnChooserTogglesVisibility() {
    TDBGrid* grid = MakeGrid();
    // Qty is moved to the front so the chooser must list columns in grid order, not field order.
    grid->MoveColumn(grid->ColumnOfField(Field("Qty")), 0);
    QStringList captions;
    bool accept = false;
    grid->RunDialog = [&](QDialog& dialog) {
        auto* chooser = qobject_cast<TxVisibleFrm*>(&dialog);
        if (!chooser)
            return false;
        captions.clear();
        for (int row = 0; row < chooser->List()->topLevelItemCount(); ++row)
            captions << chooser->List()->topLevelItem(row)->text(0) +
                            chooser->List()->topLevelItem(row)->text(1);
        // Toggling row 1 (Code) twice leaves it as it was. Row 2 is Name, which this run flips.
        chooser->Toggle(1);
        chooser->Toggle(1);
        chooser->Toggle(2);
        (accept ? chooser->OkButton() : chooser->CancelButton())->click();
        return dialog.result() == QDialog::Accepted;
    };
    grid->PickColumnsClick();
    // Cancelled: the list showed every column checked, and Name stays visible.
    QCOMPARE(captions, (QStringList{"数量√", "编号√", "姓名√", "金额√", "备注√"}));
    QVERIFY(grid->ColumnVisible(grid->ColumnOfField(Field("Name"))));
    accept = true;
    // Accepted: Name is hidden and Code, toggled twice, stays visible.
    grid->PickColumnsClick();
    QVERIFY(grid->ColumnVisible(grid->ColumnOfField(Field("Code"))));
    QVERIFY(!grid->ColumnVisible(grid->ColumnOfField(Field("Name"))));
    // The third run lists Name unchecked. Toggling row 2 shows it again and is accepted.
    grid->PickColumnsClick();
    QCOMPARE(captions, (QStringList{"数量√", "编号√", "姓名", "金额√", "备注√"}));
    QVERIFY(grid->ColumnVisible(grid->ColumnOfField(Field("Name"))));
}

void TestZqGrid::batchUpdateChangesTheSelectedRows_data() {
    QTest::addColumn<QString>("sort");
    QTest::addColumn<QString>("filter");
    // View rows to select after sorting and filtering, and the codes in the order BatchProc should
    // see them.
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QStringList>("changed");
    QTest::newRow("one row") << ""
                             << "" << QList<int>{1} << QStringList{"010"};
    // Sorted by Qty ascending, rows 0 and 1 are "003" (1) and "007" (2). Setting Qty to 9 moves
    // them in the view, yet both are still processed.
    QTest::newRow("rows move when sorted by the changed field")
        << "Qty ASC"
        << "" << QList<int>{0, 1} << QStringList{"003", "007"};
    // Qty < 3 shows "007" and "003"; after the update both leave the filter, and both are still
    // changed.
    QTest::newRow("rows leave the filter") << ""
                                           << "Qty < 3" << QList<int>{0, 1} << QStringList{"007", "003"};
    // Sorted by Code descending, rows 2 and 0 are "007" and "020", processed in the order they
    // were selected.
    QTest::newRow("in selection order") << "Code DESC"
                                        << "" << QList<int>{2, 0} << QStringList{"007", "020"};
}

void TestZqGrid::batchUpdateChangesTheSelectedRows() {
    QFETCH(QString, sort);
    QFETCH(QString, filter);
    QFETCH(QList<int>, rows);
    QFETCH(QStringList, changed);
    TDBGrid* grid = MakeGrid();
    // Multi-select is needed to select more than one row.
    grid->SetMultiSelect(true);
    FSet->SetSort(sort);
    FSet->SetFilter(filter);
    FSet->SetFiltered(!filter.isEmpty());
    // Clears whatever selection the current row brings, so only the listed rows are selected.
    grid->View()->clearSelection();
    for (int row : rows)
        grid->View()->selectionModel()->select(grid->GridModel()->index(row, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(grid->SelectedCount(), rows.size());
    QStringList processed;
    // Called once per selected record with that record current; returning true lets the update go
    // on.
    grid->BatchProc = [&] {
        processed << Field("Code")->AsString();
        return true;
    };
    QStringList entries;
    grid->RunDialog = [&](QDialog& dialog) {
        auto* batch = qobject_cast<TBatchUpdateFrm*>(&dialog);
        if (!batch)
            return false;
        // Entries are the captions of the visible columns, the fields the dialog offers.
        for (int i = 0; i < batch->EntryCount(); ++i)
            entries << batch->ItemBox()->itemText(i);
        // Entry 3 is Qty, which gets the value 9.
        batch->SetItemIndex(3);
        batch->SetValue(QStringLiteral("9"));
        batch->OkButton()->click();
        return dialog.result() == QDialog::Accepted;
    };
    grid->BatchUpdateClick();
    // One framed prompt with the number of changed records.
    QCOMPARE(FFixture->Prompts().Texts(),
             QStringList{Framed(QStringLiteral("批量修改完成, 共修改 %1 条记录.").arg(rows.size()))});
    QCOMPARE(entries, (QStringList{"编号", "姓名", "金额", "数量", "备注"}));
    QCOMPARE(processed, changed);
    // Filtering is turned off so every record is checked. Exactly the changed codes hold 9, since
    // no record had 9 before.
    FSet->SetFiltered(false);
    for (int recNo = 1; recNo <= FSet->RecordCount(); ++recNo) {
        FSet->SetRecNo(recNo);
        const QString code = Field("Code")->AsString();
        QVERIFY2((Field("Qty")->AsInteger() == 9) == changed.contains(code), qPrintable(code));
    }
}

void TestZqGrid::batchUpdateRefusals() {
    TDBGrid* grid = MakeGrid();
    int dialogs = 0;
    // Counts dialogs and would refuse them; here the count must stay 0.
    grid->RunDialog = [&](QDialog&) { return ++dialogs < 0; };
    // With no BatchProc set, the command stops before any dialog.
    grid->BatchUpdateClick();
    QCOMPARE(FFixture->Prompts().Texts(),
             QStringList{Framed(QStringLiteral("没有指定BatchUpdate更新过程, 操作被取消."))});
    QCOMPARE(dialogs, 0);

    // "确定" keeps the dialog open until a field is chosen.
    TBatchUpdateFrm dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("修改"));
    dialog.AddEntry(QStringLiteral("数量"), QStringLiteral("Qty"));
    QCOMPARE(dialog.ItemIndex(), -1);
    dialog.OkButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    dialog.SetItemIndex(0);
    dialog.OkButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Once an entry is chosen, OK accepts and FieldName gives the entry's field name.
    QCOMPARE(dialog.FieldName(), QStringLiteral("Qty"));

    // A value the field cannot hold is shown and leaves no row half edited.
    FFixture->Prompts().Clear();
    int processed = 0;
    grid->BatchProc = [&] {
        ++processed;
        return true;
    };
    grid->RunDialog = [](QDialog& d) {
        auto* batch = qobject_cast<TBatchUpdateFrm*>(&d);
        batch->SetItemIndex(3);
        // "abc" cannot be held by the integer Qty.
        batch->SetValue(QStringLiteral("abc"));
        batch->OkButton()->click();
        return d.result() == QDialog::Accepted;
    };
    // Row 0 is record 1, code "007", whose Qty is 2.
    grid->View()->selectRow(0);
    grid->BatchUpdateClick();
    // One message reports the bad value. BatchProc is never called, the set is back in Browse, and
    // Qty is still 2.
    QCOMPARE(FFixture->Prompts().Messages.size(), 1);
    QCOMPARE(processed, 0);
    QCOMPARE(FSet->State(), TDataSet::TState::Browse);
    FSet->SetRecNo(1);
    QCOMPARE(Field("Qty")->AsInteger(), 2);
}

void TestZqGrid::batchUpdateShowsOnlyStoredValues_data() {
    QTest::addColumn<bool>("throws");
    QTest::addColumn<QString>("message");
    const QString outcome = QStringLiteral("共修改 1 条记录, 其余 2 条未修改.");
    // The procedure returns false for the second record.
    QTest::newRow("save refused") << false << outcome;
    // The procedure throws for the second record; its text leads the message, followed by a blank
    // line.
    QTest::newRow("save failed") << true << QStringLiteral("写入失败\r\n\r\n") + outcome;
}

// The second of three rows cannot be stored: the first keeps its new value, the second and the
// third (never tried) show what the database holds.
void TestZqGrid::batchUpdateShowsOnlyStoredValues() {
    QFETCH(bool, throws);
    QFETCH(QString, message);
    TDBGrid* grid = MakeGrid();
    QStringList before;
    // Keeps "code=qty" for the three selected records so each can be compared later.
    for (int recNo = 1; recNo <= 3; ++recNo) {
        FSet->SetRecNo(recNo);
        before << Field("Code")->AsString() + u'=' + Field("Qty")->AsString();
    }
    grid->SetMultiSelect(true);
    grid->View()->clearSelection();
    for (int row : {0, 1, 2})
        grid->View()->selectionModel()->select(grid->GridModel()->index(row, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(grid->SelectedCount(), 3);
    QStringList tried;
    // The first call succeeds and the second fails, by returning false or throwing, so the third
    // record is never tried.
    grid->BatchProc = [&] {
        tried << Field("Code")->AsString();
        if (tried.size() < 2)
            return true;
        if (throws)
            throw EAppError(QStringLiteral("写入失败"));
        return false;
    };
    grid->RunDialog = [](QDialog& d) {
        auto* batch = qobject_cast<TBatchUpdateFrm*>(&d);
        batch->SetItemIndex(3);
        batch->SetValue(QStringLiteral("9"));
        batch->OkButton()->click();
        return d.result() == QDialog::Accepted;
    };
    grid->BatchUpdateClick();
    QCOMPARE(FFixture->Prompts().Texts(), QStringList{Framed(message)});
    QCOMPARE(tried.size(), 2);
    QCOMPARE(FSet->State(), TDataSet::TState::Browse);
    // Each record is found again by code. Only the first tried has 9; the others keep the quantity
    // they had before.
    for (const QString& row : before) {
        const QString code = row.section(u'=', 0, 0);
        QVERIFY(FSet->Locate(QStringLiteral("Code"), code));
        const QString expected = code == tried.first() ? QStringLiteral("9") : row.section(u'=', 1);
        QCOMPARE(Field("Qty")->AsString(), expected);
    }
}

void TestZqGrid::dbGridTitleSorting() {
    auto* grid = new TzqDBGrid(FPanel.get());
    grid->SetDataSet(FSet.get());
    // The twin gets its data set first, then its layout id.
    grid->SetLayoutId(902);
    const int name = grid->ColumnOfField(Field("Name"));
    const int code = grid->ColumnOfField(Field("Code"));
    // Each title click cycles that field: bare name (ascending), then " DESC ", then removed,
    // while other fields keep their place. For example, Name, Name DESC, then Code clicked gives
    // "Name DESC , Code".
    const QList<QPair<int, QString>> clicks{{name, "Name"}, {name, "Name DESC "}, {code, "Name DESC , Code"},
                                            {name, "Code"}, {code, "Code DESC "}, {code, ""}};
    for (const auto& [column, sort] : clicks) {
        grid->TitleClick(column);
        QCOMPARE(grid->MarkedSort(), sort);
        // The marked sort and the data set's sort text are the same string.
        QCOMPARE(FSet->Sort(), sort);
    }
    grid->TitleClick(name);
    // Two clicks give Name descending, which puts "王五" first.
    grid->TitleClick(name);
    QCOMPARE(grid->GridModel()->index(0, name).data().toString(), QStringLiteral("王五"));
    TSortFrm dialog;
    // The dialog is prepared before the next click, and then reads the sort text it produces.
    dialog.Prepare(*FSet, true);
    grid->TitleClick(code);
    dialog.SetSortString(FSet->Sort());
    // The title-click text "Name DESC , Code" becomes the dialog's form, with spaces removed and
    // ASC added.
    QCOMPARE(dialog.SortString(), QStringLiteral("Name DESC,Code ASC"));
}

void TestZqGrid::dbGridLayoutKeepsUnlistedColumnsVisible() {
    // Stores a layout for 902 that lists only Name and Code.
    Db().ExecSQL(QStringLiteral("insert into syscols (F02,F06) values (:Id, :S)"),
                 {MakeParam(QStringLiteral("Id"), 902),
                  MakeParam(QStringLiteral("S"), QStringLiteral("Name=False70\r\nCode=True40\r\n"))});
    auto* grid = new TzqDBGrid(FPanel.get());
    // A tag unlike the layout id, to show that the twin stores under its layout id.
    grid->SetTag(7);
    grid->SetDataSet(FSet.get());
    grid->SetLayoutId(902);
    // Unlike TDBGrid, which hides fields the text leaves out, the twin appends them visible at
    // their display widths.
    QCOMPARE(
        grid->Layout(),
        QStringLiteral("Name=False70\r\nCode=True40\r\nAmount=True80\r\nQty=True50\r\nNote=True120\r\n"));
    grid->SetColumnVisible(grid->ColumnOfField(Field("Name")), true);
    grid->SaveLayoutClick();
    QCOMPARE(FFixture->Prompts().Texts(), QStringList{Framed(QStringLiteral("列样式保存成功."))});
    QCOMPARE(StoredLayout(902), grid->Layout());
    // Nothing is stored under the tag.
    QCOMPARE(StoredLayouts(7), 0);

    // Its HTML question names no count.
    FFixture->Prompts().Clear();
    FFixture->Prompts().FileAnswers.enqueue(FFolder.filePath(QStringLiteral("twin.html")));
    FFixture->Prompts().ButtonAnswers.enqueue(TPromptButton::Cancel);
    grid->SaveToHtmlClick();
    // The twin's open question is unframed and gives no record count.
    QCOMPARE(FFixture->Prompts().Texts(), QStringList{QStringLiteral("\r\n导出成功,是否现在就打开?    ")});
}

void TestZqGrid::editGridEditsInPlace() {
    auto* grid = new TEditGrid(FPanel.get(), LayoutId, FSet.get());
    // Cells of a plain TDBGrid are not editable.
    QVERIFY(!(MakeGrid()->GridModel()->flags(MakeGrid()->GridModel()->index(0, 0)) & Qt::ItemIsEditable));
    const int code = grid->ColumnOfField(Field("Code"));
    const int name = grid->ColumnOfField(Field("Name"));
    const int amount = grid->ColumnOfField(Field("Amount"));
    // Name is taken out of focusing, so Enter skips it and it cannot be edited.
    grid->SetColumnFocusing(Field("Name"), false);
    // The panel must be shown and exposed for focus and cell editors to work.
    FPanel->show();
    QVERIFY(QTest::qWaitForWindowExposed(FPanel.get()));
    QTableView* view = grid->View();
    view->setFocus();
    // Row 1 is record 2, code "010".
    view->setCurrentIndex(grid->GridModel()->index(1, code));
    QSignalSpy edited(grid, &TzqGridcx::EditChanged);

    // The editor opens on the focused cell; Enter posts and moves on, stepping over Name.
    const auto editor = [view] { return qobject_cast<QLineEdit*>(view->indexWidget(view->currentIndex())); };
    // The editor opens by itself on the focused cell, so the test waits for it.
    QTRY_VERIFY(editor());
    QTest::keyClick(editor(), Qt::Key_End); // the editor opens with its text selected
    QTest::keyClicks(editor(), QStringLiteral("5"));
    // The first keystroke puts the record into editing and emits EditChanged once.
    QCOMPARE(edited.count(), 1);
    QTest::keyClick(editor(), Qt::Key_Return);
    // "010" with "5" typed at the end gives "0105".
    QCOMPARE(FSet->ValueAt(1, Field("Code")->Index()).toString(), QStringLiteral("0105"));
    QCOMPARE(view->currentIndex().column(), amount);
    QCOMPARE(view->currentIndex().row(), 1);
    QVERIFY(!(grid->GridModel()->flags(grid->GridModel()->index(1, name)) & Qt::ItemIsEditable));

    // A value the field cannot hold is refused with the field's message and nothing changes.
    QTRY_VERIFY(editor());
    // "abc" goes into Amount, a float field.
    editor()->setText(QStringLiteral("abc"));
    QTest::keyClick(editor(), Qt::Key_Return);
    QCOMPARE(FFixture->Prompts().Messages.size(), 1);
    // The value keeps 2.25, and the set is back in Browse with no edit pending.
    QCOMPARE(FSet->ValueAt(1, Field("Amount")->Index()).toDouble(), 2.25);
    QCOMPARE(FSet->State(), TDataSet::TState::Browse);
}

void TestZqGrid::dataSetFreedBeforeItsGrid() {
    auto set = std::make_unique<TDataSet>();
    set->AddField(QStringLiteral("Name"), TFieldType::Text, QStringLiteral("姓名"));
    // Opens the new data set empty, so a record can be appended.
    set->CreateDataSet();
    set->AppendRecord({QStringLiteral("张三")});
    auto* grid = new TDBGrid(FPanel.get(), LayoutId, set.get());
    QCOMPARE(grid->RowCount(), 1);
    // Freeing the data set while the grid lives must detach it: no rows, no data set, and painting
    // still works.
    set.reset();
    QCOMPARE(grid->RowCount(), 0);
    QCOMPARE(grid->DataSet(), nullptr);
    QVERIFY(!FPanel->grab().isNull());
    // With the data set gone, sort reports the missing data set error.
    grid->SortClick();
    QCOMPARE(FFixture->Prompts().LastText(),
             Framed(QStringLiteral("系统错误: 没有为TzqGridcx.DataSource指定DataSet对象,请与作者联系!")));
}

// Creates the application object and runs every private slot of TestZqGrid; the moc include
// provides the Q_OBJECT code for this class.
QTEST_MAIN(TestZqGrid)
#include "tst_zqgrid.moc"

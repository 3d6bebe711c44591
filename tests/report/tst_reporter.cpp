/*
 * Exercises the report chooser window TReporterFrm and PrintReports against a test database that
 * holds three report rows, two of them in group 34. Each test gets a fresh TDbFixture whose
 * scripted prompter records messages and input requests and replays queued answers, so no dialog
 * blocks. RunReporterWindow is a replaceable hook through which PrintReports shows the window.
 * Tests swap it for a lambda that inspects or clicks the window, and cleanup puts back the default
 * that calls exec. The rights string decides whether the window opens (10002) and whether its
 * editing actions are on (10002 and 10003 together).
 */
#include "data/DataSet.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "data/Errors.h"
#include "report/ReportAutoLayout.h"
#include "report/designer/ReportDesigner.h"
#include "operators/CurrentOperator.h"
#include "report/store/ProjRep.h"
#include "report/designer/ReportPreview.h"
#include "report/store/Reporter.h"
#include "support/TestDatabase.h"
#include "ui/Win.h"
#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {

// The prompt that a command needing a selected report is expected to show when the list has no
// current item; it is compared as the whole prompt text.
const QString kSelectFirst = QStringLiteral("请先从左框列表中选中您要操作的项目.");

// Ids are given explicitly so tests can predict them: with rows 1 to 3 present, a report created
// by the window is expected to get Id 4.
void InsertReport(int id, int group, const QString& title) {
    Db().ExecSQL(QStringLiteral("insert into report(Id,GrpId,Title)values(:Id,:GrpId,:Title)"),
                 {MakeParam(QStringLiteral("Id"), id), MakeParam(QStringLiteral("GrpId"), group),
                  MakeParam(QStringLiteral("Title"), title)});
}

// Renders each list entry as "Id:Title", taking the Id from Qt::UserRole, so one comparison checks
// both the display order and which stored row each entry stands for, e.g. "2:A样式".
QStringList ListTexts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << QStringLiteral("%1:%2")
                     .arg(list->item(i)->data(Qt::UserRole).toInt())
                     .arg(list->item(i)->text());
    return texts;
}

// Reads every stored report of every group ordered by Id, so the group 35 row shows up too; the
// result tells what the window wrote to the table, whatever the list shows.
QStringList StoredTitles() {
    const TSqlRows rows = Db().Select(QStringLiteral("select Id,Title from report order by Id"));
    QStringList texts;
    for (qsizetype i = 0; i < rows.Count(); ++i)
        texts << QStringLiteral("%1:%2").arg(VarToInt(rows.Value(i, 0))).arg(VarToText(rows.Value(i, 1)));
    return texts;
}

// Resets the whole operator first so no field from an earlier test survives; rights are a
// comma-delimited list of right numbers.
void ActAs(const QString& rights) {
    CurrentOperator() = TOperator();
    CurrentOperator().LoginId = QStringLiteral("clerk");
    CurrentOperator().Rights = rights;
}

} // namespace

class TestReporter : public QObject {
    Q_OBJECT
    std::unique_ptr<TDbFixture> FDb;

    TScriptedPrompter& Prompts() { return FDb->Prompts(); }

private slots:
    // The fixture is created before any Db() call; group 34 gets two titles whose alphabetical
    // order is the reverse of their Id order, which the list checks rely on.
    void init() {
        FDb = std::make_unique<TDbFixture>();
        Db().ExecSQL(QStringLiteral("delete from report"));
        InsertReport(1, 34, QStringLiteral("B样式"));
        InsertReport(2, 34, QStringLiteral("A样式"));
        InsertReport(3, 35, QStringLiteral("别组"));
        ActAs(QStringLiteral(",10002,10003,"));
    }
    // Tests point the hook at lambdas that capture their own locals; restoring exec here keeps
    // later tests from running such a lambda after those locals are gone.
    void cleanup() {
        RunReporterWindow = [](TReporterFrm& window) { window.exec(); };
        FDb.reset();
    }

    // The window opens only with right 10002, and editing needs 10003 as well, so 10003 alone
    // neither opens the window nor edits.
    void rights_data() {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("canEdit");
        QTest::newRow("no rights") << QString() << false << false;
        QTest::newRow("design only") << QStringLiteral(",10003,") << false << false;
        QTest::newRow("print only") << QStringLiteral(",10002,") << true << false;
        QTest::newRow("print and design") << QStringLiteral(",10002,10003,") << true << true;
    }
    void rights() {
        QFETCH(QString, rights);
        QFETCH(bool, opens);
        QFETCH(bool, canEdit);
        ActAs(rights);
        bool shown = false;
        QStringList listed;
        QList<bool> enabled;
        // Runs in place of exec while the window is open, copying out what the checks after
        // PrintReports need.
        RunReporterWindow = [&](TReporterFrm& window) {
            shown = true;
            QCOMPARE(window.windowTitle(), QStringLiteral("打印"));
            listed = ListTexts(window.ReportList());
            QCOMPARE(window.ReportList()->currentRow(), 0);
            enabled = {window.NewAction()->isEnabled(), window.NewStripsAction()->isEnabled(),
                       window.DeleteAction()->isEnabled(), window.RenameAction()->isEnabled(),
                       window.DesignAction()->isEnabled()};
        };
        if (opens) {
            // No data sets and group 34; the hook returns at once, so PrintReports comes back
            // without a modal loop.
            PrintReports({}, 34);
            QVERIFY(Prompts().Messages.isEmpty());
        } else {
            // Without 10002, PrintReports throws EAbort after a single message naming the missing
            // right, and the hook is never reached.
            QVERIFY_THROWS_EXCEPTION(EAbort, PrintReports({}, 34));
            QCOMPARE(Prompts().Texts().size(), 1);
            QVERIFY(Prompts().LastText().contains(QStringLiteral("10002")));
        }
        QCOMPARE(shown, opens);
        if (opens) {
            // Only group 34 is listed, sorted by title: A样式 (Id 2) before B样式 (Id 1), and row 0 is
            // current.
            QCOMPARE(listed, (QStringList{QStringLiteral("2:A样式"), QStringLiteral("1:B样式")}));
            // All five editing actions share one state: on with the design right, off without it.
            QCOMPARE(enabled, (QList<bool>{canEdit, canEdit, canEdit, canEdit, canEdit}));
        }
    }

    void commandsWithoutSelection_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("preview") << QStringLiteral("preview");
        QTest::newRow("delete") << QStringLiteral("delete");
        QTest::newRow("rename") << QStringLiteral("rename");
        QTest::newRow("design") << QStringLiteral("design");
    }
    // Group 99 has no reports, so the list is empty; each command must stop at the select-first
    // prompt without asking for input or reaching the preview or designer hook.
    void commandsWithoutSelection() {
        QFETCH(QString, command);
        TProjRep report;
        bool previewed = false;
        report.RunPreview = [&](TRep&, const QList<TReportPage>&) { previewed = true; };
        // Both hooks set the same flag, so one check covers preview and design.
        report.RunDesigner = [&](TReportDesigner&) { previewed = true; };
        TReporterFrm window(report);
        window.SetGroup(99);
        QCOMPARE(window.ReportList()->count(), 0);
        if (command == u"preview")
            window.PreviewReport();
        else if (command == u"delete")
            window.DeleteReport();
        else if (command == u"design")
            window.DesignReport();
        else
            window.RenameReport();
        QCOMPARE(Prompts().Texts(), QStringList{kSelectFirst});
        QVERIFY(Prompts().Inputs.isEmpty());
        QVERIFY(!previewed);
    }

    void newReport_data() {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("ok") << std::optional<QString>(QStringLiteral("新样式"))
                            << QStringList{QStringLiteral("1:B样式"), QStringLiteral("2:A样式"),
                                           QStringLiteral("3:别组"), QStringLiteral("4:新样式")};
        // An empty optional stands for a cancelled input box; the table must then keep its three
        // rows.
        QTest::newRow("cancel") << std::optional<QString>()
                                << QStringList{QStringLiteral("1:B样式"), QStringLiteral("2:A样式"),
                                               QStringLiteral("3:别组")};
    }
    void newReport() {
        QFETCH(std::optional<QString>, answer);
        QFETCH(QStringList, stored);
        TProjRep report;
        TReporterFrm window(report);
        window.SetGroup(34);
        // Creating a report does not depend on a selection, so the selection is cleared first.
        window.ReportList()->clearSelection();
        Prompts().InputAnswers.enqueue(answer);
        window.NewAction()->trigger();
        QCOMPARE(Prompts().Inputs.size(), 1);
        QCOMPARE(Prompts().Inputs.first().Caption, QStringLiteral("添加报表"));
        QCOMPARE(Prompts().Inputs.first().Label, QStringLiteral("请输入报表名称:\t\t"));
        QVERIFY(Prompts().Messages.isEmpty());
        QCOMPARE(StoredTitles(), stored);
        // The list holds group 34 only: its two rows, plus the new one when a title was given.
        QCOMPARE(window.ReportList()->count(), answer ? 3 : 2);
        if (!answer)
            return;
        // The new layout is selected, so 预览 works on it at once: the automatic layout of the data.
        QListWidgetItem* current = window.ReportList()->currentItem();
        QVERIFY(current && current->isSelected());
        QCOMPARE(current->text(), *answer);
        int previewed = 0;
        // Tag carries the stored Id of the report previewed; 4 shows the new row was used, not the
        // first one listed.
        report.RunPreview = [&](TRep& rep, const QList<TReportPage>&) { previewed = rep.Tag(); };
        window.PreviewButton()->click();
        QCOMPARE(previewed, 4);
        QVERIFY(Prompts().Messages.isEmpty());
    }

    void newStrips_data() {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("withData");
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::newRow("as offered") << QStringLiteral(",10002,10003,") << true
                                    << std::optional<QString>(QStringLiteral("工资条"));
        QTest::newRow("a title of one's own") << QStringLiteral(",10002,10003,") << true
                                              << std::optional<QString>(QStringLiteral("一月工资条"));
        QTest::newRow("cancelled") << QStringLiteral(",10002,10003,") << true << std::optional<QString>();
        QTest::newRow("without the design right") << QStringLiteral(",10002,") << true << std::optional<QString>();
        QTest::newRow("nothing to print") << QStringLiteral(",10002,10003,") << false << std::optional<QString>();
    }
    // 新建工资条 makes one report of the group whose stored layout is the strips of the data, designed
    // from the start; without the right, without data or without a title it makes nothing.
    void newStrips() {
        QFETCH(QString, rights);
        QFETCH(bool, withData);
        QFETCH(std::optional<QString>, answer);
        ActAs(rights);
        // The design right decides both whether the action is enabled and whether NewStrips
        // prompts at all.
        const bool design = rights.contains(QStringLiteral("10003"));
        TDataSet data;
        data.AddField(QStringLiteral("EmpName"), TFieldType::Text, QStringLiteral("姓名"), true, 10);
        data.AddField(QStringLiteral("Pay"), TFieldType::Float, QStringLiteral("实发"));
        data.CreateDataSet();
        data.AppendRecord({QStringLiteral("赵六"), 1234.5});
        data.AppendRecord({QStringLiteral("钱七"), 99.0});
        TProjRep report;
        if (withData)
            report.SetDataSets({&data});
        TReporterFrm window(report);
        window.SetGroup(34);
        QCOMPARE(window.NewStripsAction()->objectName(), QStringLiteral("btnNewStrips"));
        QCOMPARE(window.NewStripsAction()->text(), QStringLiteral("新建工资条"));
        QCOMPARE(window.NewStripsAction()->isEnabled(), design);
        const QStringList before = StoredTitles();
        // Only the case with the design right and data reaches the title prompt, so only it gets
        // an answer queued.
        if (design && withData)
            Prompts().InputAnswers.enqueue(answer);
        window.NewStrips(); // what the action runs; called even when it is off
        QCOMPARE(Prompts().Inputs.size(), design && withData ? 1 : 0);
        if (!Prompts().Inputs.isEmpty()) {
            QCOMPARE(Prompts().Inputs.first().Caption, QStringLiteral("添加报表"));
            QCOMPARE(Prompts().Inputs.first().Label, QStringLiteral("请输入报表名称:\t\t"));
            // The title prompt is prefilled with 工资条; the first row accepts it unchanged, the
            // second replaces it.
            QCOMPARE(Prompts().Inputs.first().Text, QStringLiteral("工资条"));
        }
        // Of the cases that create nothing, only the one with the design right but no data shows a
        // message; without the right, NewStrips stays silent.
        QCOMPARE(Prompts().Texts(),
                 design && !withData ? QStringList{QStringLiteral("没有可打印的数据,无法生成工资条.")} : QStringList{});
        // The cancelled, no-right and no-data rows all arrive here with no answer, and the table
        // and the two-entry list stay as they were.
        if (!answer) {
            QCOMPARE(StoredTitles(), before);
            QCOMPARE(window.ReportList()->count(), 2);
            return;
        }
        // The new row gets Id 4 and the title typed, and it is stored in group 34.
        QCOMPARE(StoredTitles(), before + QStringList{QStringLiteral("4:%1").arg(*answer)});
        QCOMPARE(VarToInt(Db().SelectValue(QStringLiteral("select GrpId from report where Id=4"))), 34);
        QListWidgetItem* current = window.ReportList()->currentItem();
        QVERIFY(current && current->isSelected());
        QCOMPARE(current->data(Qt::UserRole).toInt(), 4);
        // stored with the row: a designed layout, the strips of the data under the title given
        TProjRep stored;
        // A separate TProjRep loads row 4 from the table, so this checks the stored layout rather
        // than the window's own copy.
        stored.LoadLayout(4);
        QVERIFY(stored.IsDesigned());
        QVERIFY(stored.Document() == TReportAutoLayout::BuildStrips(data, *answer));
        QVERIFY(Prompts().Messages.isEmpty());
        // 预览 shows the strips: a header row above each employee's values
        QStringList shown;
        report.RunPreview = [&](TRep&, const QList<TReportPage>& pages) {
            for (const TReportPage& page : pages)
                shown << page.Texts();
        };
        window.PreviewButton()->click();
        // Strips have no summary band, so no 合计 text appears.
        QVERIFY(!shown.contains(QStringLiteral("合计")));
        // Starting at the first 姓名 come eight texts: header and record for each employee; 1234.5
        // prints with a thousands separator and two decimals, as 1,234.50.
        QCOMPARE(shown.mid(shown.indexOf(QStringLiteral("姓名")), 8), (QStringList{QStringLiteral("姓名"), QStringLiteral("实发"), QStringLiteral("赵六"),
                                               QStringLiteral("1,234.50"), QStringLiteral("姓名"), QStringLiteral("实发"),
                                               QStringLiteral("钱七"), QStringLiteral("99.00")}));
    }

    void renameReport() {
        TProjRep report;
        TReporterFrm window(report);
        window.SetGroup(34);
        // The list is sorted by title, so row 1 is B样式 although its Id is the smaller.
        window.ReportList()->setCurrentRow(1); // B样式, Id 1, after A样式
        Prompts().InputAnswers.enqueue(QStringLiteral("C样式"));
        window.RenameAction()->trigger();
        QCOMPARE(Prompts().Inputs.size(), 1);
        QCOMPARE(Prompts().Inputs.first().Caption, QStringLiteral("修改报表标题"));
        QCOMPARE(Prompts().Inputs.first().Label, QStringLiteral("请输入新的报表名称:\t\t"));
        QCOMPARE(Prompts().Inputs.first().Text, QStringLiteral("B样式"));
        QCOMPARE(StoredTitles().first(), QStringLiteral("1:C样式"));
        // The renamed entry keeps its Id and stays second, since C sorts after A.
        QCOMPARE(ListTexts(window.ReportList()),
                 (QStringList{QStringLiteral("2:A样式"), QStringLiteral("1:C样式")}));
    }

    void deleteReport_data() {
        QTest::addColumn<TPromptButton>("answer");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("ok") << TPromptButton::Ok << QStringList{QStringLiteral("1:B样式")};
        QTest::newRow("cancel") << TPromptButton::Cancel
                                << QStringList{QStringLiteral("2:A样式"), QStringLiteral("1:B样式")};
    }
    // No row is chosen, so the current row is the first, A样式, and that is the title the
    // confirmation names.
    void deleteReport() {
        QFETCH(TPromptButton, answer);
        QFETCH(QStringList, listed);
        TProjRep report;
        TReporterFrm window(report);
        window.SetGroup(34);
        // The queued button answers the warning: Ok deletes, Cancel leaves both the list and the
        // table alone.
        Prompts().ButtonAnswers.enqueue(answer);
        window.DeleteAction()->trigger();
        QCOMPARE(Prompts().Texts(), QStringList{QStringLiteral("确定要删除A样式吗?")});
        QCOMPARE(Prompts().Messages.first().Icon, TPromptIcon::Warning);
        QCOMPARE(Prompts().Messages.first().Buttons,
                 (QList<TPromptButton>{TPromptButton::Ok, TPromptButton::Cancel}));
        QCOMPARE(ListTexts(window.ReportList()), listed);
        // The table also holds the group 35 row, hence one more than the entries listed.
        QCOMPARE(StoredTitles().size(), listed.size() + 1);
    }

    void designOpensTheDesignerOnTheSelectedReport() {
        TProjRep report;
        QString designed;
        TWinFrm module; // the window the print command came from
        module.show();
        TReporterFrm window(report, &module);
        report.RunDesigner = [&](TReportDesigner& designer) {
            designed = QStringLiteral("%1:%2").arg(report.Tag()).arg(designer.windowTitle());
            // In front of the report window, which is in front of the module window.
            QCOMPARE(designer.parentWidget(), &window);
            QVERIFY(designer.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        };
        window.SetGroup(34);
        window.ReportList()->setCurrentRow(1);
        window.DesignAction()->trigger();
        // Tag is 1, the Id of B样式 at row 1, and the designer's title ends with the report title.
        QCOMPARE(designed, QStringLiteral("1:报表设计 - B样式"));
        QVERIFY(Prompts().Messages.isEmpty());
    }

    // The preview outlives the report window; it stands in front of the module window it belongs to.
    void previewStandsInFrontOfTheModuleWindow() {
        TDataSet data;
        data.AddField(QStringLiteral("Name"), TFieldType::Text, QStringLiteral("姓名"));
        data.CreateDataSet();
        data.AppendRecord({QStringLiteral("赵六")});
        TWinFrm module;
        module.show();
        // Instead of running the window modally, the hook clicks 预览 and returns, so PrintReports
        // finishes while the preview stays open.
        RunReporterWindow = [](TReporterFrm& window) { window.PreviewButton()->click(); };
        PrintReports({&data}, 34, &module);
        // The preview is found among the module window's children, so it is still there after the
        // report window is gone.
        const QList<TReportPreview*> previews = module.findChildren<TReportPreview*>();
        QCOMPARE(previews.size(), 1);
        QVERIFY(previews.first()->isVisible());
        QVERIFY(previews.first()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // With no selection made, the report previewed is the first listed, A样式.
        QCOMPARE(previews.first()->windowTitle(), QStringLiteral("预览 - A样式"));
    }

    void previewClosesTheWindow() {
        TDataSet data;
        data.AddField(QStringLiteral("Name"), TFieldType::Text, QStringLiteral("姓名"));
        data.CreateDataSet();
        data.AppendRecord({QStringLiteral("赵六")});
        TProjRep report;
        report.SetDataSets({&data});
        QStringList shown;
        report.RunPreview = [&](TRep& rep, const QList<TReportPage>& pages) {
            shown << QString::number(rep.Tag());
            for (const TReportPage& page : pages)
                shown << page.Texts();
        };
        TReporterFrm window(report);
        window.SetGroup(34);
        window.show();
        window.PreviewButton()->click();
        QVERIFY(shown.size() > 1);
        // The first entry is the Tag, 2, the Id of A样式, which is current on opening; page texts
        // follow it.
        QCOMPARE(shown.first(), QStringLiteral("2"));
        QVERIFY(shown.contains(QStringLiteral("赵六")));
        // Previewing accepts and hides the report window.
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(TestReporter)
#include "tst_reporter.moc"

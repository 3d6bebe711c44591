/*
 * Drives the report designer through TProjRep::Design against a test database, checking what ends
 * up in the report table afterwards. Each test sets a RunDesigner callback that acts inside the
 * designer while it is open, so its checks run before Design returns. init builds a fresh database
 * fixture and a small wage data set, then inserts two report rows with no stored layout. The
 * helpers read a row's Fr3File back and count rows, so a test can show that only the designed row
 * changed and nothing was inserted. Dialogs and messages go through the fixture's scripted
 * prompter: queued FileAnswers feed the file dialogs, and each request and message is recorded for
 * checking.
 */
#include "data/DataSet.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "data/Errors.h"
#include "report/ReportAutoLayout.h"
#include "report/designer/ReportDesigner.h"
#include "report/designer/ReportFieldList.h"
#include "report/store/ProjRep.h"
#include "support/ReportFixtures.h"
#include "support/TestDatabase.h"
#include <QAction>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

namespace {

// The file-dialog filter the designer's open and save-as requests must carry. It is compared
// character for character and holds two entries separated by pipes.
const QString kFilter = QStringLiteral("Fr3文件|*.Fr3|所有文件|*.*");

// Both rows go into group 34 with only an Id and a Title. Fr3File is left unset, so StoredLayout
// reads empty until the designer saves.
void InsertReport(int id, const QString& title) {
    Db().ExecSQL(QStringLiteral("insert into report(Id,GrpId,Title)values(:Id,34,:Title)"),
                 {MakeParam(QStringLiteral("Id"), id), MakeParam(QStringLiteral("Title"), title)});
}

// Reads the first column of the first result row. An empty byte array means nothing has been saved
// for that Id.
QByteArray StoredLayout(int id) {
    return Db()
        .Select(QStringLiteral("select Fr3File from report where Id=:Id"),
                {MakeParam(QStringLiteral("Id"), id)})
        .Value(0, 0)
        .toByteArray();
}

// Saves must update rows in place, so the count must still be the two rows init inserted.
int ReportCount() {
    return VarToInt(Db().SelectValue(QStringLiteral("select count(*) from report")));
}

} // namespace

class TestRepDesign : public QObject {
    Q_OBJECT
    std::unique_ptr<TDbFixture> FDb;
    std::unique_ptr<TDataSet> FWages;
    QTemporaryDir FFolder;

    TScriptedPrompter& Prompts() { return FDb->Prompts(); }

private slots:
    // Every test starts with rows 1 and 2. Row 1's title is the one the automatic layout is built
    // with when that report is designed.
    void init() {
        FDb = std::make_unique<TDbFixture>();
        FWages = SmallWages();
        InsertReport(1, QStringLiteral("工资单"));
        InsertReport(2, QStringLiteral("别的"));
    }
    void cleanup() { FDb.reset(); }

    // A report with no stored layout opens on the automatic layout of its data. Saving writes to
    // its own row and leaves the other row and the row count unchanged.
    void neverDesignedStartsFromTheAutomaticLayoutAndSavesIntoItsRow() {
        TProjRep rep;
        rep.SetDataSets({FWages.get()});
        bool ran = false;
        TReportDocument saved;
        // The callback runs while the designer is open. The outer test can only compare `saved`
        // after Design returns.
        rep.RunDesigner = [&](TReportDesigner& designer) {
            ran = true;
            // The data set given by SetDataSets is named d0, and the row's title becomes the
            // layout's title.
            QVERIFY(designer.Document() ==
                    TReportAutoLayout::Build(*FWages, QStringLiteral("工资单"), QStringLiteral("d0")));
            // The field list offers the data set's fields in bracket form, and the u_Operator
            // variable as well.
            QVERIFY(designer.FieldList()->FindExpression(QStringLiteral("[d0.Pay]")));
            QVERIFY(designer.FieldList()->FindExpression(QStringLiteral("[u_Operator]")));
            // Opening changes nothing stored.
            QVERIFY(StoredLayout(1).isEmpty());
            // ChangeDocument takes an undo text and an edit to apply. It marks the designer
            // modified, which the save then clears.
            designer.ChangeDocument(QStringLiteral("纸张"),
                                    [](TReportDocument& d) { d.Page.Landscape = true; });
            QVERIFY(designer.IsModified());
            // Saving through the actSave action is what a user's click does. The modified flag
            // going false shows the store succeeded.
            designer.findChild<QAction*>(QStringLiteral("actSave"))->trigger();
            QVERIFY(!designer.IsModified());
            saved = designer.Document();
        };
        rep.Design(1);
        QVERIFY(ran);
        // A successful save raises no message at all.
        QVERIFY(Prompts().Messages.isEmpty());
        TReportDocument stored;
        stored.LoadXml(StoredLayout(1));
        QVERIFY(stored == saved);
        QVERIFY(stored.Page.Landscape);
        QVERIFY(StoredLayout(2).isEmpty());
        QCOMPARE(ReportCount(), 2);
    }

    // A layout opened from a file must be saved into the report it was opened for (row 2), not
    // into row 1 or a new row.
    void aFileOpenedInTheDesignerSavesIntoTheReportItWasOpenedFor() {
        const QString file = FFolder.filePath(QStringLiteral("样式.fr3"));
        TRep::WriteLayoutFile(OneTextDocument(QStringLiteral("来自文件")), file);
        TProjRep rep;
        rep.RunDesigner = [&](TReportDesigner& designer) {
            // The answer has to be queued before Open, which takes it as the chosen path.
            Prompts().FileAnswers << file;
            QVERIFY(designer.Open());
            QCOMPARE(Prompts().Files.last().Mode, TFileRequest::OpenFile);
            QCOMPARE(Prompts().Files.last().Filter, kFilter);
            QVERIFY(designer.Document() == OneTextDocument(QStringLiteral("来自文件")));
            // Opening a file is one undoable step with its own undo text.
            QCOMPARE(designer.UndoStack()->undoText(), QStringLiteral("打开"));
            QVERIFY(designer.Save());
        };
        rep.Design(2);
        TReportDocument stored;
        stored.LoadXml(StoredLayout(2));
        QVERIFY(stored == OneTextDocument(QStringLiteral("来自文件")));
        QVERIFY(StoredLayout(1).isEmpty());
        QCOMPARE(ReportCount(), 2);
    }

    // Another connection deletes row 1 while the designer is open. The save must fail, leave the
    // document modified and report it once, instead of inserting the row again.
    void aReportDeletedWhileDesignedIsNotSaved() {
        TProjRep rep;
        rep.SetDataSets({FWages.get()});
        rep.RunDesigner = [&](TReportDesigner& designer) {
            // This connection shares the fixture's database but is separate from the one the
            // designer uses.
            TDatabase other;
            other.Open(FDb->Database().ConnectionString());
            other.ExecSQL(QStringLiteral("delete from report where Id=1"));
            designer.ChangeDocument(QStringLiteral("纸张"),
                                    [](TReportDocument& d) { d.Page.Landscape = true; });
            designer.findChild<QAction*>(QStringLiteral("actSave"))->trigger();
            // The failed save leaves the modified flag set, so the user's edit is not treated as
            // stored.
            QVERIFY(designer.IsModified());
            QCOMPARE(Prompts().Messages.size(), 1);
            QVERIFY(Prompts().LastText().contains(QStringLiteral("该报表已经不存在")));
        };
        rep.Design(1);
        // Only row 2 is left, and it is still empty, so the failed save wrote nothing anywhere.
        QCOMPARE(ReportCount(), 1);
        QVERIFY(StoredLayout(2).isEmpty());
    }

    // SaveAs writes the shown layout to a file the user chooses and leaves the report row
    // untouched.
    void saveAsWritesAFileAndLeavesTheRow() {
        const QString file = FFolder.filePath(QStringLiteral("另存.fr3"));
        TProjRep rep;
        rep.SetDataSets({FWages.get()});
        TReportDocument shown;
        rep.RunDesigner = [&](TReportDesigner& designer) {
            shown = designer.Document();
            // An empty answer is read as a cancelled dialog, and SaveAs then returns false.
            Prompts().FileAnswers << QString(); // cancelled
            QVERIFY(!designer.SaveAs());
            Prompts().FileAnswers << file;
            QVERIFY(designer.SaveAs());
            QCOMPARE(Prompts().Files.last().Mode, TFileRequest::SaveFile);
            QCOMPARE(Prompts().Files.last().Filter, kFilter);
            // The save dialog also passes a default suffix, so a name typed without one gets fr3.
            QCOMPARE(Prompts().Files.last().DefaultSuffix, QStringLiteral("fr3"));
        };
        rep.Design(1);
        TRep reader;
        // The file is read back through TRep, the same reader the layout file format uses
        // elsewhere.
        reader.ReadLayoutFile(file);
        QVERIFY(reader.Document() == shown);
        QVERIFY(StoredLayout(1).isEmpty());
    }

    void aCorruptFileChangesNothing() {
        const QString file = FFolder.filePath(QStringLiteral("坏.fr3"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // The XML is cut off inside an element, so loading it must fail.
        out.write("<report version=\"1\"><band");
        out.close();
        TProjRep rep;
        rep.SetDataSets({FWages.get()});
        rep.RunDesigner = [&](TReportDesigner& designer) {
            const TReportDocument before = designer.Document();
            Prompts().FileAnswers << file;
            // When the open goes through the action, the failure shows up as a single message
            // instead of reaching the caller.
            designer.findChild<QAction*>(QStringLiteral("actOpen"))->trigger();
            QCOMPARE(Prompts().Messages.size(), 1);
            QVERIFY(designer.Document() == before);
            // A failed open pushes nothing on the undo stack, so the automatic layout stays as it
            // was.
            QCOMPARE(designer.UndoStack()->count(), 0);
            QVERIFY(designer.Save()); // stores the layout still shown
        };
        rep.Design(1);
        TReportDocument stored;
        stored.LoadXml(StoredLayout(1));
        QVERIFY(stored == TReportAutoLayout::Build(*FWages, QStringLiteral("工资单"), QStringLiteral("d0")));
    }

    // Both the normal close and a designer that throws must give the window its stay-on-top hint
    // back.
    void stayOnTopWindowsStepBackWhileDesigning_data() {
        QTest::addColumn<bool>("fails");
        QTest::newRow("designer closes") << false;
        QTest::newRow("designer fails") << true;
    }
    void stayOnTopWindowsStepBackWhileDesigning() {
        QFETCH(bool, fails);
        // A window that keeps itself on top could cover the designer. Design must drop the hint
        // while the designer runs and restore it afterwards.
        QWidget module(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
        QWidget ordinary(nullptr, Qt::Window);
        module.show();
        ordinary.show();
        TProjRep rep;
        bool loweredWhileOpen = false;
        rep.RunDesigner = [&](TReportDesigner&) {
            // Checked inside the callback: the window has lost the hint but is still visible, so
            // it was not hidden to make room.
            loweredWhileOpen = !module.windowFlags().testFlag(Qt::WindowStaysOnTopHint) && module.isVisible();
            if (fails)
                throw EAppError(QStringLiteral("设计器出错"));
        };
        // With `fails`, the EAppError thrown in the callback must pass through Design unchanged.
        // The hint must be back either way.
        if (fails)
            QVERIFY_THROWS_EXCEPTION(EAppError, rep.Design(1));
        else
            rep.Design(1);
        QVERIFY(loweredWhileOpen);
        QVERIFY(module.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(module.isVisible());
        // The ordinary window never had the hint and must not gain one.
        QVERIFY(!ordinary.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }
};

QTEST_MAIN(TestRepDesign)
#include "tst_repdesign.moc"

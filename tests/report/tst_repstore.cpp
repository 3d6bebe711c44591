/*
 * Tests the report store against a test database: each test gets a fresh fixture, an emptied
 * report table, and a blank operator and company. Helpers write rows with plain SQL and read them
 * back as "Id|GrpId|Title" strings, so assertions check what actually reached the table rather
 * than what the store reports. The cases cover id allocation, group listing through TRepSet,
 * renaming and deleting, refused writes that must leave no change or open transaction, variables,
 * layout storage, and previews of undesigned or corrupt layouts.
 */
#include "data/DataSet.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "data/Errors.h"
#include "company/Company.h"
#include "operators/CurrentOperator.h"
#include "report/store/ProjRep.h"
#include "report/store/RepSet.h"
#include "support/ReportFixtures.h"
#include "support/TestDatabase.h"
#include <QtTest>

namespace {

// An empty layout blob marks a report that was never designed; storeLayoutUpdatesTheRow expects
// IsDesigned to be false for such a row.
void InsertReport(int id, int group, const QString& title, const QByteArray& layout = {}) {
    Db().ExecSQL(
        QStringLiteral("insert into report(Id,GrpId,Title,Fr3File)values(:Id,:GrpId,:Title,:Fr3File)"),
        {MakeParam(QStringLiteral("Id"), id), MakeParam(QStringLiteral("GrpId"), group),
         MakeParam(QStringLiteral("Title"), title)},
        {MakeBlobParam(QStringLiteral("Fr3File"), layout)});
}

// Ordered by Id so that the lists can be compared as whole values.
QStringList StoredReports() {
    const TSqlRows rows = Db().Select(QStringLiteral("select Id,GrpId,Title from report order by Id"));
    QStringList texts;
    for (qsizetype i = 0; i < rows.Count(); ++i)
        texts << QStringLiteral("%1|%2|%3")
                     .arg(VarToInt(rows.Value(i, 0)))
                     .arg(VarToInt(rows.Value(i, 1)))
                     .arg(VarToText(rows.Value(i, 2)));
    return texts;
}

// Reads each row's title through the set's TitleField index. Group 34 expects A账套 before B账套 even
// though B has the lower Id, so the set's order is not by Id.
QStringList GroupTitles(int group) {
    TRepSet set;
    set.OpenGroup(group);
    QStringList titles;
    for (int row = 0; row < set.DataSet().RecordCount(); ++row)
        titles << set.DataSet().ValueAt(row, set.TitleField->Index()).toString();
    return titles;
}

QStringList AllTexts(const QList<TReportPage>& pages) {
    QStringList texts;
    for (const TReportPage& page : pages)
        texts << page.Texts();
    return texts;
}

} // namespace

class TestRepStore : public QObject {
    Q_OBJECT
    std::unique_ptr<TDbFixture> FDb;

private slots:
    void init() {
        FDb = std::make_unique<TDbFixture>();
        // Rows left by an earlier test would shift new ids and group listings, and the global
        // operator and company would leak into the variable tests.
        Db().ExecSQL(QStringLiteral("delete from report"));
        CurrentOperator() = TOperator();
        Company() = TCompany();
    }
    void cleanup() { FDb.reset(); }

    // New ids are the highest stored id plus one. A gap below the highest is not reused, but
    // deleting the highest row makes its id free again: with 1, 2 and 3, deleting 3 leaves a
    // maximum of 2, so 3 comes back.
    void newReportIds_data() {
        QTest::addColumn<QList<int>>("existing");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<int>("expected");
        QTest::newRow("empty table") << QList<int>{} << 0 << 1;
        QTest::newRow("highest plus one") << QList<int>{1, 2, 7} << 0 << 8;
        QTest::newRow("gap is not filled") << QList<int>{1, 7} << 1 << 8;
        QTest::newRow("highest deleted is reused") << QList<int>{1, 2, 3} << 3 << 3;
        QTest::newRow("every row deleted") << QList<int>{4} << 4 << 1;
    }
    void newReportIds() {
        QFETCH(QList<int>, existing);
        QFETCH(int, deleted);
        QFETCH(int, expected);
        for (int id : existing)
            InsertReport(id, 34, QStringLiteral("r%1").arg(id));
        TRep rep;
        if (deleted != 0)
            rep.DeleteReport(deleted);
        // The quote in the title checks that it is stored verbatim rather than pasted into the SQL
        // text.
        const int id = rep.NewReport(QStringLiteral("工资条 'A'"), 35);
        QCOMPARE(id, expected);
        QVERIFY(StoredReports().contains(QStringLiteral("%1|35|工资条 'A'").arg(expected)));
        // Every store call must end its own transaction, whether it succeeds or fails.
        QVERIFY(!Db().InTransaction());
    }

    // Group 20003 must not pick up the 20004 row; an unused group gives an empty list.
    void groupsListTheirOwnReports_data() {
        QTest::addColumn<int>("group");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("34") << 34 << QStringList{QStringLiteral("A账套"), QStringLiteral("B账套")};
        QTest::newRow("35") << 35 << QStringList{QStringLiteral("成员")};
        QTest::newRow("wage sheet of set 3") << 20003 << QStringList{QStringLiteral("工资表")};
        QTest::newRow("nothing stored") << 99 << QStringList{};
    }
    void groupsListTheirOwnReports() {
        QFETCH(int, group);
        QFETCH(QStringList, titles);
        InsertReport(1, 34, QStringLiteral("B账套"));
        InsertReport(2, 34, QStringLiteral("A账套"));
        InsertReport(3, 35, QStringLiteral("成员"));
        InsertReport(4, 20003, QStringLiteral("工资表"));
        InsertReport(5, 20004, QStringLiteral("别的账套"));
        QCOMPARE(GroupTitles(group), titles);
    }

    void renameAndDelete() {
        InsertReport(1, 34, QStringLiteral("旧"));
        InsertReport(2, 34, QStringLiteral("留下"));
        TRep rep;
        // The SQL-looking title must come back byte for byte, and the table must survive.
        rep.RenameReport(1, QStringLiteral("新'; drop table report; --"));
        QCOMPARE(StoredReports(), (QStringList{QStringLiteral("1|34|新'; drop table report; --"),
                                               QStringLiteral("2|34|留下")}));
        rep.DeleteReport(1);
        QCOMPARE(StoredReports(), QStringList{QStringLiteral("2|34|留下")});
    }

    void refusedWritesChangeNothing_data() {
        QTest::addColumn<QString>("step");
        QTest::newRow("delete a missing row") << QStringLiteral("delete");
        QTest::newRow("rename a missing row") << QStringLiteral("rename");
        QTest::newRow("new with an empty title") << QStringLiteral("new-empty");
        QTest::newRow("new with a title too long") << QStringLiteral("new-long");
        QTest::newRow("rename to an empty title") << QStringLiteral("rename-empty");
    }
    // Each step must throw EAppError before anything is committed, so the table still matches its
    // earlier snapshot and no transaction is left open.
    void refusedWritesChangeNothing() {
        QFETCH(QString, step);
        InsertReport(2, 34, QStringLiteral("留下"));
        const QStringList before = StoredReports();
        TRep rep;
        const auto run = [&] {
            if (step == u"delete")
                rep.DeleteReport(9);
            else if (step == u"rename")
                rep.RenameReport(9, QStringLiteral("x"));
            else if (step == u"new-empty")
                rep.NewReport(QStringLiteral("  "), 34);
            else if (step == u"new-long")
                rep.NewReport(QString(TRep::TitleSize + 1, u'字'), 34);
            else
                rep.RenameReport(2, QString());
        };
        QVERIFY_THROWS_EXCEPTION(EAppError, run());
        QCOMPARE(StoredReports(), before);
        QVERIFY(!Db().InTransaction());
    }

    // An empty name is ignored, an empty value is stored as one space, and an unknown name looks
    // up to the name itself.
    void variables() {
        TRep rep;
        rep.AddVariable(QString(), QStringLiteral("ignored"));
        rep.AddVariable(QStringLiteral("u_A"), QString());
        rep.AddVariable(QStringLiteral("u_B"), QStringLiteral("b"));
        QCOMPARE(rep.VariableNames(), (QStringList{QStringLiteral("u_A"), QStringLiteral("u_B")}));
        QCOMPARE(rep.VariableValues(), (QStringList{QStringLiteral(" "), QStringLiteral("b")}));
        QCOMPARE(rep.VariableValue(QStringLiteral("u_B")), QStringLiteral("b"));
        QCOMPARE(rep.VariableValue(QStringLiteral("u_Missing")), QStringLiteral("u_Missing"));
    }

    // The project variables come out in this fixed order. Empty company fields become one space,
    // and u_Operator takes the login id, not the operator's name.
    void projectVariablesFromCompanyAndOperator() {
        Company().CompanyName = QStringLiteral("瑞禾公司");
        Company().Tel = QStringLiteral("010-1");
        Company().Zip = QStringLiteral("100000");
        CurrentOperator().LoginId = QStringLiteral("clerk");
        CurrentOperator().Name = QStringLiteral("王会计");
        TProjRep rep;
        QCOMPARE(rep.VariableNames(), (QStringList{QStringLiteral("u_Company"), QStringLiteral("u_Tel"),
                                                   QStringLiteral("u_Fax"), QStringLiteral("u_Address"),
                                                   QStringLiteral("u_Zip"), QStringLiteral("u_Operator")}));
        QCOMPARE(rep.VariableValues(),
                 (QStringList{QStringLiteral("瑞禾公司"), QStringLiteral("010-1"), QStringLiteral(" "),
                              QStringLiteral(" "), QStringLiteral("100000"), QStringLiteral("clerk")}));

        // Known variables in the layout are replaced, while an unknown one stays as written,
        // brackets included.
        InsertReport(1, 34, QStringLiteral("变量"),
                     OneTextDocument(QStringLiteral("[u_Company]|[u_Fax]|[u_Operator]|[u_Nothing]")).ToXml());
        rep.LoadLayout(1);
        QCOMPARE(AllTexts(rep.Prepare()), QStringList{QStringLiteral("瑞禾公司| |clerk|[u_Nothing]")});
    }

    // Storing the layout marks the report designed without raising any message and without
    // touching the row's id, group or title; a new TRep then loads the same document.
    void storeLayoutUpdatesTheRow() {
        InsertReport(5, 34, QStringLiteral("样式"));
        TRep rep;
        rep.LoadLayout(5);
        QVERIFY(!rep.IsDesigned());
        QCOMPARE(rep.Tag(), 5);
        rep.Document() = OneTextDocument(QStringLiteral("标题 [Page]"));
        QVERIFY(rep.StoreLayout());
        QVERIFY(rep.IsDesigned());
        QVERIFY(!Db().InTransaction());
        QVERIFY(FDb->Prompts().Messages.isEmpty());
        QCOMPARE(StoredReports(), QStringList{QStringLiteral("5|34|样式")});

        TRep again;
        again.LoadLayout(5);
        QVERIFY(again.IsDesigned());
        QVERIFY(again.Document() == OneTextDocument(QStringLiteral("标题 [Page]")));
    }

    // A row nobody lists any more must not come back as a nameless row outside every group.
    void storeLayoutOfADeletedReportWritesNothing_data() {
        QTest::addColumn<bool>("otherConnection");
        QTest::newRow("deleted here") << false;
        QTest::newRow("deleted by another workstation") << true;
    }
    // The row may be removed either through the same TRep or through a second connection opened
    // with the same connection string. Either way StoreLayout must fail, insert no row, leave the
    // other row's layout empty, and show exactly one message.
    void storeLayoutOfADeletedReportWritesNothing() {
        QFETCH(bool, otherConnection);
        InsertReport(5, 34, QStringLiteral("样式"));
        InsertReport(6, 34, QStringLiteral("留下"));
        TRep rep;
        rep.LoadLayout(5);
        const TDBParameters key{MakeParam(QStringLiteral("Id"), 5)};
        if (otherConnection) {
            TDatabase other;
            other.Open(FDb->Database().ConnectionString());
            QCOMPARE(other.ExecSQL(QStringLiteral("delete from report where Id=:Id"), key), 1);
        } else
            rep.DeleteReport(5);
        rep.Document() = OneTextDocument(QStringLiteral("标题 [Page]"));
        QVERIFY(!rep.StoreLayout());
        QVERIFY(!rep.IsDesigned());
        QVERIFY(!Db().InTransaction());
        QCOMPARE(StoredReports(), QStringList{QStringLiteral("6|34|留下")});
        QVERIFY(Db().Select(QStringLiteral("select Fr3File from report where Id=6")).Scalar().toByteArray().isEmpty());
        QCOMPARE(FDb->Prompts().Messages.size(), 1);
        QVERIFY(FDb->Prompts().LastText().contains(QStringLiteral("该报表已经不存在")));
    }

    // RunPreview is replaced to capture the pages instead of showing them. A never-designed report
    // must still show its title, the field caption and both names.
    void neverDesignedPreviewsTheAutomaticLayout() {
        InsertReport(1, 34, QStringLiteral("工资单"));
        auto wages = SmallWages();
        TRep rep;
        rep.SetDataSets({wages.get()});
        QList<TReportPage> shown;
        rep.RunPreview = [&](TRep&, const QList<TReportPage>& pages) { shown = pages; };
        rep.Preview(1);
        const QStringList texts = AllTexts(shown);
        for (const QString& expected : {QStringLiteral("工资单"), QStringLiteral("姓名"),
                                        QStringLiteral("张三"), QStringLiteral("李四")})
            QVERIFY2(texts.contains(expected),
                     qPrintable(expected + QStringLiteral(" in ") + texts.join(u',')));
        // The automatic layout is only shown: the row stays empty until someone designs it.
        QVERIFY(Db().Select(QStringLiteral("select Fr3File from report where Id=1"))
                    .Scalar()
                    .toByteArray()
                    .isEmpty());
    }

    void corruptLayoutShowsTheErrorAndAnEmptyReport_data() {
        QTest::addColumn<QByteArray>("layout");
        QTest::newRow("not xml") << QByteArray("\x01\x02garbage");
        QTest::newRow("cut short") << OneTextDocument(QStringLiteral("x")).ToXml().left(60);
    }
    // A layout that is not XML, or is only the first 60 bytes of a valid one, must still produce a
    // preview with no text, plus one message naming the report's title.
    void corruptLayoutShowsTheErrorAndAnEmptyReport() {
        QFETCH(QByteArray, layout);
        InsertReport(1, 34, QStringLiteral("坏样式"), layout);
        auto wages = SmallWages();
        TRep rep;
        rep.SetDataSets({wages.get()});
        bool previewed = false;
        QList<TReportPage> shown;
        rep.RunPreview = [&](TRep&, const QList<TReportPage>& pages) {
            previewed = true;
            shown = pages;
        };
        rep.Preview(1);
        QVERIFY(previewed);
        QVERIFY(AllTexts(shown).isEmpty());
        QCOMPARE(FDb->Prompts().Messages.size(), 1);
        QVERIFY(FDb->Prompts().LastText().contains(QStringLiteral("坏样式")));
    }
};

QTEST_MAIN(TestRepStore)
#include "tst_repstore.moc"

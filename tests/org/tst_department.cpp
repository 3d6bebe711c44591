/*
 * Exercises the department store against a fresh test database for each test. Each test seeds rows
 * directly into the department table with SQL, then drives a TDepartmentSet and checks both the
 * table and the store's dataset. Codes grow by two digits per level, so a child's code is its
 * father's code plus one pair. The tests pin how insert draws the next pair, how a reload derives
 * father index and full-name path, and how a branch delete removes a whole code prefix. A failure
 * either throws or leaves exactly one message in the fixture's prompt log, with the table
 * unchanged; a second connection checks that a concurrent add and delete never leave a child
 * behind.
 */
#include "data/Database.h"
#include "data/DataSet.h"
#include "data/DbValue.h"
#include "data/Errors.h"
#include "data/SystemSchema.h"
#include "org/DepartmentSet.h"
#include "support/OtherWorkstation.h"
#include "support/TestDatabase.h"
#include <QtTest>

namespace {

// Rows written as "code" or "code=name"; ids follow the list order from 1.
void Seed(const QStringList& rows) {
    // Ids are assigned 1, 2, 3 in list order, not code order. In reloadComputesFatherIdxAndPath,
    // 0300 gets Id 1 while 01 gets Id 2.
    for (int i = 0; i < rows.size(); ++i) {
        const QString code = rows[i].section(u'=', 0, 0);
        const QString name =
            rows[i].contains(u'=') ? rows[i].section(u'=', 1) : QStringLiteral("部门") + code;
        // Rows are written with plain SQL and bypass TDepartmentSet entirely.
        Db().ExecSQL(QStringLiteral("insert into department(Id, Code, Name) values (:Id, :Code, :Name)"),
                     {MakeParam(QStringLiteral("Id"), i + 1), MakeParam(QStringLiteral("Code"), code),
                      MakeParam(QStringLiteral("Name"), name)});
    }
}

QStringList StoredCodes() {
    // Sorted by code, so comparisons against expected lists do not depend on insertion or Id
    // order.
    const TSqlRows rows = Db().Select(QStringLiteral("select Code from department order by Code"));
    QStringList codes;
    for (qsizetype i = 0; i < rows.Count(); ++i)
        codes << VarToText(rows.Value(i, 0));
    return codes;
}

} // namespace

// The department store: codes, full names, parent positions and the three writes.
class TestDepartment : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void columnsAreAsWideAsTheStoreFields();
    void insertDrawsTheNextCode_data();
    void insertDrawsTheNextCode();
    void reloadComputesFatherIdxAndPath_data();
    void reloadComputesFatherIdxAndPath();
    void deleteBranchRemovesExactlyTheSubtree();
    void deleteBranchRefusesAnythingButACode_data();
    void deleteBranchRefusesAnythingButACode();
    void deleteOfADepartmentInUseChangesNothing();
    void branchDeletedWhileAChildIsAdded_data();
    void branchDeletedWhileAChildIsAdded();
    void updateByCodeRenamesTheFullNamesBelow();
    void updateOfAVanishedDepartmentSaysSo();
    void textsLongerThanTheirColumnsAreRefused();

private:
    std::unique_ptr<TDbFixture> FFixture;
};

void TestDepartment::init() {
    FFixture = std::make_unique<TDbFixture>();
}

void TestDepartment::cleanup() {
    FFixture.reset();
}

void TestDepartment::columnsAreAsWideAsTheStoreFields() {
    // A narrower column would cut a value on one engine and refuse it on the other.
    const TTableDef table = SystemTable(QStringLiteral("department"));
    TDepartmentSet store;
    for (const TField* field : {store.CodeFld, store.NameFld, store.ManagerFld, store.TelFld, store.FaxFld,
                                store.AddressFld, store.NoteFld}) {
        // Every store field must have a column of the same name in the system schema's department
        // table; QVERIFY2 prints the field name when it is missing.
        const TColumnDef* column = table.Find(field->FieldName());
        QVERIFY2(column, qPrintable(field->FieldName()));
        // Equal sizes mean a value the store accepts always fits the column.
        QCOMPARE(column->Size, field->Size());
    }
}

void TestDepartment::insertDrawsTheNextCode_data() {
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("deletedFirst");
    QTest::addColumn<QString>("father");
    QTest::addColumn<QString>("expected"); // empty: refused

    // With no rows at all, the first top-level code is 00, so numbering starts at 00, not 01.
    QTest::newRow("first top level") << QStringList() << ""
                                     << ""
                                     << "00";
    QTest::newRow("first child") << QStringList{"01"} << ""
                                 << "01"
                                 << "0100";
    // The next code is one past the largest existing child pair: 05 gives 06, and the free 01 to
    // 04 are not used.
    QTest::newRow("after 0100 and 0105") << QStringList{"01", "0100", "0105"} << ""
                                         << "01"
                                         << "0106";
    // The pair is incremented as a number, 09 + 1 = 10, so the carry reaches the first digit.
    QTest::newRow("09 carries to 10") << QStringList{"01", "0109"} << ""
                                      << "01"
                                      << "0110";
    // Only codes exactly one pair longer than the father count. 010099 is a grandchild, so the
    // largest child is 0100 and the next code is 0101.
    QTest::newRow("grandchildren do not count") << QStringList{"01", "0100", "010099"} << ""
                                                << "01"
                                                << "0101";
    QTest::newRow("gaps are not reused") << QStringList{"00", "02"} << ""
                                         << ""
                                         << "03";
    // Deleting 02 first makes 01 the largest code, so the drawn code is 02 again.
    QTest::newRow("deleted largest is reused") << QStringList{"00", "01", "02"} << "02"
                                               << ""
                                               << "02";
    // 99 is the last pair, so nothing is left to draw and the insert is refused.
    QTest::newRow("99 taken") << QStringList{"01", "0199"} << ""
                              << "01"
                              << "";
    QTest::newRow("father gone") << QStringList{"01"} << ""
                                 << "02"
                                 << "";
    // A father code holding a non-digit is refused outright, even though a row starting with 0
    // exists.
    QTest::newRow("father not a code") << QStringList{"01"} << ""
                                       << "0%"
                                       << "";
}

void TestDepartment::insertDrawsTheNextCode() {
    QFETCH(QStringList, existing);
    QFETCH(QString, deletedFirst);
    QFETCH(QString, father);
    QFETCH(QString, expected);
    Seed(existing);
    TDepartmentSet store;
    // The delete runs before the snapshot, so the expected codes and the next Id already reflect
    // it.
    if (!deletedFirst.isEmpty())
        store.DeleteBranch(deletedFirst);
    const QStringList before = StoredCodes();
    // In "deleted largest is reused", 00 and 01 remain with Ids 1 and 2, so the new row is
    // expected to get Id 3.
    const int nextId = VarToInt(Db().SelectValue(QStringLiteral("select max(Id) from department"))) + 1;

    RDepartment record;
    record.FatherCode = father;
    record.Name = QStringLiteral("新部门");
    record.Note = QStringLiteral("备注");
    const bool inserted = store.InsertDepartment(record);

    // A refusal returns false, leaves Code empty and Id 0, writes nothing and reports exactly one
    // message.
    QCOMPARE(inserted, !expected.isEmpty());
    QCOMPARE(record.Code, expected);
    if (expected.isEmpty()) {
        QCOMPARE(StoredCodes(), before);
        QCOMPARE(record.Id, 0);
        QCOMPARE(FFixture->Prompts().Messages.size(), 1);
        return;
    }
    QCOMPARE(record.Id, nextId);
    // A successful insert prompts nothing.
    QVERIFY(FFixture->Prompts().Messages.isEmpty());
    // The store was read again: the new row is there, with the id written back into the record.
    QVERIFY(store.LocateCode(expected));
    // The located row carries the same Id that InsertDepartment wrote back into the record.
    QCOMPARE(store.IdFld->AsInteger(), record.Id);
    QCOMPARE(store.NoteFld->AsString(), QStringLiteral("备注"));
}

void TestDepartment::reloadComputesFatherIdxAndPath_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("fatherIdx");
    QTest::addColumn<QString>("path");

    QTest::newRow("top level") << "01" << 0 << "总部";
    QTest::newRow("two levels") << "0100" << 1 << "总部财务部";
    QTest::newRow("three levels") << "010000" << 2 << "总部财务部出纳组";
    QTest::newRow("second branch") << "0101" << 1 << "总部人事部";
    QTest::newRow("another top level") << "02" << 0 << "销售部";
    // 0300's father 03 is absent, so the row counts as top level: FatherIdx 0, and its path is its
    // own name only.
    QTest::newRow("father row missing") << "0300" << 0 << "仓库";
}

void TestDepartment::reloadComputesFatherIdxAndPath() {
    QFETCH(QString, code);
    QFETCH(int, fatherIdx);
    QFETCH(QString, path);
    // The seed order differs from code order on purpose, so Ids (0300 = 1, 01 = 2, ...) do not
    // follow the codes.
    Seed({"0300=仓库", "01=总部", "0101=人事部", "0100=财务部", "010000=出纳组", "02=销售部"});
    TDepartmentSet store;
    store.Reload();
    QCOMPARE(store.DataSet().RecordCount(), 6);
    QCOMPARE(store.CodeFld->AsString(), QStringLiteral("01")); // code order, cursor on the first row
    QVERIFY(store.LocateCode(code));
    const RDepartment r = store.AsData();
    // FatherIdx counts the ancestors found in the store: 010000 has two, while 0300 has none
    // because 03 is absent.
    QCOMPARE(r.FatherIdx, fatherIdx);
    QCOMPARE(r.Path, path);
    // FatherCode is the code minus its last pair even when that father row is missing, for example
    // 0300 gives 03.
    QCOMPARE(r.FatherCode, code.chopped(2));
    // After a reload, AsData leaves FatherPath empty; only Path is filled.
    QVERIFY(r.FatherPath.isEmpty());
}

void TestDepartment::deleteBranchRemovesExactlyTheSubtree() {
    Seed({"01", "0100", "010500", "0101", "02", "0201", "10"});
    TDepartmentSet store;
    // Every code beginning with 01 goes: 01, 0100, 010500 and 0101, four rows. 010500 goes
    // although 0105 does not exist, and 10 stays.
    QCOMPARE(store.DeleteBranch(QStringLiteral("01")), 4);
    QCOMPARE(StoredCodes(), (QStringList{"02", "0201", "10"}));
    // The store's own dataset is refreshed along with the table.
    QCOMPARE(store.DataSet().RecordCount(), 3);
}

void TestDepartment::deleteBranchRefusesAnythingButACode_data() {
    // Only an even number of digits, at least two, is accepted. Anything else throws EAppError
    // before any row is removed.
    QTest::addColumn<QString>("code");
    QTest::newRow("empty") << "";
    QTest::newRow("one digit") << "0";
    QTest::newRow("odd length") << "010";
    QTest::newRow("wildcard") << "%";
    QTest::newRow("code and wildcard") << "0_";
    QTest::newRow("letters") << "0a";
}

void TestDepartment::deleteBranchRefusesAnythingButACode() {
    QFETCH(QString, code);
    Seed({"01", "0100", "02"});
    TDepartmentSet store;
    QVERIFY_THROWS_EXCEPTION(EAppError, store.DeleteBranch(code));
    QCOMPARE(StoredCodes(), (QStringList{"01", "0100", "02"}));
}

void TestDepartment::deleteOfADepartmentInUseChangesNothing() {
    Seed({"01", "0100", "0101"});
    // The referencing row points at Id 3, which is 0101, so deleting the 01 branch fails in the
    // database.
    Db().Execute(QStringLiteral("create table deptuse(Id integer primary key, DeptId integer not null "
                                "references department(Id))"));
    Db().Execute(QStringLiteral("insert into deptuse(Id, DeptId) values (1, 3)"));
    TDepartmentSet store;
    store.Reload();
    // The foreign-key failure reaches the caller as EDatabaseError rather than a prompt.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, store.DeleteBranch(QStringLiteral("01")));
    QCOMPARE(StoredCodes(), (QStringList{"01", "0100", "0101"}));
    // No transaction is left open, and no row of the branch stays deleted, since all three codes
    // are still there.
    QVERIFY(!Db().InTransaction());
    // The dataset still shows all three rows after the failure.
    QCOMPARE(store.DataSet().RecordCount(), 3);
}

void TestDepartment::updateByCodeRenamesTheFullNamesBelow() {
    Seed({"01=总部", "0100=财务部", "02=销售部"});
    TDepartmentSet store;
    RDepartment r;
    r.Code = QStringLiteral("01");
    r.Name = QStringLiteral("集团");
    r.Manager = QStringLiteral("王经理");
    r.Address = QStringLiteral("长江路1号");
    // Updates locate the row by Code; Id 1 stays as it is.
    QVERIFY(store.UpdateDepartment(r));

    QVERIFY(store.LocateCode(QStringLiteral("0100")));
    // The child's full name is rebuilt from its father's new name.
    QCOMPARE(store.PathFld->AsString(), QStringLiteral("集团财务部"));
    QVERIFY(store.LocateCode(QStringLiteral("01")));
    const RDepartment stored = store.AsData();
    QCOMPARE(stored.Id, 1);
    QCOMPARE(stored.Manager, r.Manager);
    QCOMPARE(stored.Address, r.Address);
    // The codes and the sibling 02 are untouched.
    QCOMPARE(StoredCodes(), (QStringList{"01", "0100", "02"}));
    QCOMPARE(VarToText(Db().SelectValue(QStringLiteral("select Name from department where Code='02'"))),
             QStringLiteral("销售部"));
}

void TestDepartment::updateOfAVanishedDepartmentSaysSo() {
    Seed({"01"});
    TDepartmentSet store;
    RDepartment r;
    r.Code = QStringLiteral("09");
    r.Name = QStringLiteral("不存在");
    // An update whose code matches no row returns false, and its single message names that code.
    QVERIFY(!store.UpdateDepartment(r));
    QCOMPARE(FFixture->Prompts().Messages.size(), 1);
    QVERIFY(FFixture->Prompts().LastText().contains(QStringLiteral("09")));
}

void TestDepartment::textsLongerThanTheirColumnsAreRefused() {
    Seed({"01"});
    TDepartmentSet store;
    RDepartment r;
    r.Code = QStringLiteral("01");
    r.Name = QStringLiteral("部门");
    // One character over: after chop(1) the same update succeeds, so the address column takes
    // exactly 50 characters.
    r.Address = QString(51, u'路');
    QVERIFY_THROWS_EXCEPTION(EAppError, store.UpdateDepartment(r));
    // The insert is refused as well, so the table keeps only 01.
    QVERIFY_THROWS_EXCEPTION(EAppError, store.InsertDepartment(r));
    QCOMPARE(StoredCodes(), QStringList{"01"});
    r.Address.chop(1);
    QVERIFY(store.UpdateDepartment(r));
}

void TestDepartment::branchDeletedWhileAChildIsAdded_data() {
    QTest::addColumn<bool>("otherDeletes"); // otherwise the other workstation adds and this one deletes
    QTest::newRow("the parent goes while this one adds") << true;
    QTest::newRow("a child comes while this one deletes") << false;
}

// One workstation adds a child under 01 while the other deletes the branch, each starting while
// the other's transaction is open: no child is ever left without its parent.
void TestDepartment::branchDeletedWhileAChildIsAdded() {
    QFETCH(bool, otherDeletes);
    // Ids 01 = 1, 0100 = 2, 02 = 3.
    Seed({"01", "0100", "02"});
    TDepartmentSet store;
    store.Reload();
    // A second connection to the same database, so its transaction runs apart from this one's.
    const TOtherWorkstation other(FFixture->Database().ConnectionString());
    RDepartment child;
    child.FatherCode = QStringLiteral("01");
    child.Name = QStringLiteral("新部门");
    bool inserted = true;
    int deleted = 0;
    if (otherDeletes)
        other.Race([](TDatabase& db) { TDepartmentSet::DeleteRows(db, QStringLiteral("01")); },
                   [&] { inserted = store.InsertDepartment(child); });
    else
        other.Race(
            [child](TDatabase& db) mutable {
                // InsertUnder returns a refusal text instead of prompting, so the other side turns
                // it into an exception.
                const QString refusal = TDepartmentSet::InsertUnder(db, child);
                if (!refusal.isEmpty())
                    throw EAppError(refusal);
            },
            [&] { deleted = store.DeleteBranch(QStringLiteral("01")); });

    // Either order ends with only 02, so no child outlives the deleted branch.
    QCOMPARE(StoredCodes(), QStringList{"02"});
    QCOMPARE(store.DataSet().RecordCount(), 1);
    if (otherDeletes) {
        // The insert is refused, with its single message about the missing higher department.
        QVERIFY(!inserted);
        QCOMPARE(FFixture->Prompts().Messages.size(), 1);
        QVERIFY2(FFixture->Prompts().LastText().contains(QStringLiteral("上级部门已经不存在")),
                 qPrintable(FFixture->Prompts().LastText()));
    } else {
        // 01, 0100 and the child added by the other side make 3, so the delete also saw the row
        // that was inserted concurrently.
        QCOMPARE(deleted, 3);
    }
}

QTEST_GUILESS_MAIN(TestDepartment)
#include "tst_department.moc"

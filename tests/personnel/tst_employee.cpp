/*
 * Tests the employee data layer against a fixture database. It covers storing and loading the
 * profile and its pages, checks on text lengths and salary numbers, erasing an employee with every
 * dependent row, departures and their cancellation, photos and album pictures, the relationship,
 * work-story and education lists, fetching neighbouring employees, and the list the profile screen
 * works on. Helpers seed and count rows with plain SQL through Db(). TOtherWorkstation opens a
 * second connection to the same database, acting as another user either beforehand or concurrently
 * through Race. Every test gets a fresh fixture, and its recorded prompts show which messages
 * appeared.
 */
#include "data/DataSet.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "data/Errors.h"
#include "data/SystemSchema.h"
#include "data/Transaction.h"
#include "config/Options.h"
#include "operators/CurrentOperator.h"
#include "personnel/DepartureStore.h"
#include "personnel/EducationSet.h"
#include "personnel/EmpimgSet.h"
#include "personnel/EmployeeEraser.h"
#include "personnel/EmployeeList.h"
#include "personnel/EmployeeSet.h"
#include "personnel/EmployeeStore.h"
#include "personnel/PhotoSet.h"
#include "personnel/RelationshipSet.h"
#include "personnel/WorkstorySet.h"
#include "support/EmployeeFixtures.h"
#include "support/OtherWorkstation.h"
#include "support/TestDatabase.h"
#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs a scalar query and converts the single value with VarToInt.
int Count(const QString& sql, const TDBParameters& params = {}) { return VarToInt(Db().SelectValue(sql, params)); }

// Rows of the table that name the employee in the column.
int RowsOf(const QString& table, const QString& column, int empId) {
    return Count(QStringLiteral("select count(*) from %1 where %2=:Id").arg(table, column),
                 {MakeParam(QStringLiteral("Id"), empId)});
}

// Reads the employee's JoutId, the link the departure tests follow to see whether the employee is
// marked as departed.
QVariant JoutIdOf(int empId) {
    return Db().SelectValue(QStringLiteral("select JoutId from employee where Id=:Id"),
                            {MakeParam(QStringLiteral("Id"), empId)});
}

// Leaves Id at its default, so a store must assign it. Tests read it after a failed store to see
// it was not kept.
REmployee NewEmployee(const QString& name) {
    REmployee r;
    r.Name = name;
    r.Sex = QStringLiteral("男");
    r.Birthday = QDate(1980, 3, 15);
    r.Code = QStringLiteral("A001");
    r.DutyName = QStringLiteral("会计");
    r.JoinDate = QDate(2005, 3, 1);
    r.TestDate = QDate(2005, 6, 1);
    return r;
}

REmpjout Departure(int empId, const QString& type) {
    REmpjout d;
    d.EmpId = empId;
    d.EmpName = QStringLiteral("张三");
    d.DisDate = QDate(2020, 5, 1);
    d.DisType = type;
    d.Disman = QStringLiteral("王经理");
    return d;
}

// White image with a red line at (x, x % height), which wraps to the top each time it reaches the
// bottom. In a 64x48 drawing the pixel (10, 40) is off the line, since the line sits at (10, 10)
// in that column.
QImage Drawing(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int x = 0; x < width; ++x)
        image.setPixel(x, x % height, qRgb(200, 30, 30));
    return image;
}

// Encodes through a QBuffer into the returned bytes. When saving in the format fails, the bytes
// stay empty.
QByteArray Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

void Insert(const QString& sql, const TDBParameters& params = {}) { Db().ExecSQL(sql, params); }

// Every table the erase empties, with the column that names the employee.
const QList<QPair<QString, QString>>& CascadeTables() {
    // Lists employee last, keyed by its own Id column, while the others are keyed by the
    // employee's Id.
    static const QList<QPair<QString, QString>> tables = {
        {"certificates", "EmpId"}, {"empimages", "EmpId"},   {"contracts", "EmpId"},    {"postmove", "EmpId"},
        {"Trains", "TrnEmpid"},    {"tests", "EmpId"},       {"vacation", "EmpId"},     {"rewards", "EmpId"},
        {"Zpapply", "EmpId"},      {"emptrials", "EmpId"},   {"empjoin", "EmpId"},      {"empjout", "EmpId"},
        {"photo", "EmpId"},        {"gz_accountemp", "EmpId"}, {"relationship", "EmpId"}, {"workstory", "EmpId"},
        {"education", "EmpId"},    {"employee", "Id"}};
    return tables;
}

// One row in every table that hangs on the employee, a departure with its return included.
void GiveEveryRecord(int empId) {
    const QString id = QString::number(empId);
    // The explicit inserts below do not cover employee, empjoin, emptrials or empjout. This seed
    // has to give each of those one row, or the cascade checks would fail for employee 2.
    SeedEmployee(QStringLiteral("Id=%1;Name=职员%1;j.Code=C%1;t.TryJob=出纳;d.DisDate=2020-01-01").arg(id));
    const TDBParameters emp{MakeParam(QStringLiteral("EmpId"), empId)};
    // Subquery used as the key: one more than the table's current count. The first call inserts Id
    // 1 and the second Id 2, with no counter kept.
    const QString key = QStringLiteral("(select count(*) from %1)+1");
    for (const char* table : {"certificates", "postmove", "tests", "vacation", "rewards", "relationship", "workstory",
                              "education"})
        Insert(QStringLiteral("insert into %1(Id, EmpId) values (%2, :EmpId)")
                   .arg(QLatin1String(table), key.arg(QLatin1String(table))),
               emp);
    Insert(QStringLiteral("insert into contracts(ContractId, EmpId) values (%1, :EmpId)").arg(key.arg("contracts")), emp);
    Insert(QStringLiteral("insert into Trains(TrnId, TrnEmpid) values (%1, :EmpId)").arg(key.arg("Trains")), emp);
    Insert(QStringLiteral("insert into Zpapply(EmpId) values (:EmpId)"), emp);
    Insert(QStringLiteral("insert into photo(EmpId, Ext) values (:EmpId, '.jpg')"), emp);
    Insert(QStringLiteral("insert into empimages(Id, EmpId, Ext) values (%1, :EmpId, '.jpg')").arg(key.arg("empimages")),
           emp);
    Insert(QStringLiteral("insert into gz_accountemp(EmpId) values (:EmpId)"), emp);
    // Adds a return to the employee's departure by copying its JoutId. Two calls leave one return
    // per employee.
    Insert(QStringLiteral("insert into empback(JoutId) select JoutId from employee where Id=:EmpId"), emp);
}

} // namespace

// The employee register's data: the saves of the profile, departures, the erase, photo and album,
// the small lists of an employee, and the list the profile works on.
class TestEmployee : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void columnsAreAsWideAsTheListFields();
    void newEmployeeIntoAnEmptyDatabase();
    void aSecondSaveUpdatesTheSameRows();
    void failedSaveGivesNoId_data();
    void failedSaveGivesNoId();
    void textsLongerThanTheirColumnsAreRefused();
    void pagesOfTheProfileRoundTrip();
    void salaryStandardsMustBeNumbers_data();
    void salaryStandardsMustBeNumbers();
    void eraseRemovesEveryRecordAndKeepsWageRows();
    void eraseWithoutTheRightDeletesNothing();
    void eraseOfAnEmployeeErasedElsewhere_data();
    void eraseOfAnEmployeeErasedElsewhere();
    void departureTwiceIsRefused_data();
    void departureTwiceIsRefused();
    void cancelDepartureRemovesItsReturns();
    void cancelDepartureLeavesEverythingWhenAPartFails();
    void photoRoundTrip();
    void picturesThatAreNoImagesAreRefused_data();
    void picturesThatAreNoImagesAreRefused();
    void albumExtensions_data();
    void albumExtensions();
    void failedAlbumInsertGivesNoId();
    void smallListsOfAnEmployee();
    void fetchNeighbours_data();
    void fetchNeighbours();
    void ageAndYearsOfService();
    void listOperationsKeepTheRowCurrent();

private:
    // A new TOtherWorkstation on the same connection string at each call. It is used to run
    // deletes and inserts as a second user.
    TOtherWorkstation Other() { return TOtherWorkstation(FFixture->Database().ConnectionString()); }
    std::unique_ptr<TDbFixture> FFixture;
};

void TestEmployee::init() {
    FFixture = std::make_unique<TDbFixture>();
    LoadOptions();
    CurrentOperator().LoginId = QStringLiteral("sa");
    // The rights string is cleared as well. eraseWithoutTheRightDeletesNothing sets it to a non-sa
    // operator's list.
    CurrentOperator().Rights.clear();
    CurrentOperatorRights() = ROperatorRight();
}

void TestEmployee::cleanup() {
    ResetOptions();
    FFixture.reset();
}

void TestEmployee::columnsAreAsWideAsTheListFields() {
    // A narrower column would cut a value on one engine and refuse it on the other.
    TEmployeeSet list;
    // Tables are searched in this order, and the first one holding a column of the field's name is
    // the one compared.
    const QList<TTableDef> tables{SystemTable(QStringLiteral("employee")), SystemTable(QStringLiteral("empjoin")),
                                  SystemTable(QStringLiteral("empjout")), SystemTable(QStringLiteral("emptrials"))};
    int checked = 0;
    for (int i = 0; i < list.DataSet().FieldCount(); ++i) {
        const TField* field = list.DataSet().Field(i);
        const TColumnDef* column = nullptr;
        for (const TTableDef& table : tables)
            if (!column)
                column = table.Find(field->FieldName());
        // Fields with no column in these tables, or not of text type, are skipped.
        if (!column || field->DataType() != TFieldType::Text)
            continue;
        QVERIFY2(column->Type == TColumnType::Text, qPrintable(field->FieldName()));
        QCOMPARE(column->Size, field->Size());
        ++checked;
    }
    // The count proves the loop compared every expected text field. Adding or removing a text
    // field in the list changes it.
    QCOMPARE(checked, 43);
}

void TestEmployee::newEmployeeIntoAnEmptyDatabase() {
    // "0100" is seeded second and gets Id 2, which is the DutyDeptId given below. Loading must
    // then return its code and name.
    SeedDepartments({"01=总部", "0100=财务部"});
    REmployee r = NewEmployee(QStringLiteral("张三"));
    r.DutyDeptId = 2;
    // In an empty database the first store assigns Id 1. It writes one row each in employee,
    // empjoin and emptrials, and shows no message.
    QVERIFY(TEmployeeStore::StoreEmployee(r));
    QCOMPARE(r.Id, 1);
    QVERIFY(FFixture->Prompts().Messages.isEmpty());
    QCOMPARE(RowsOf(QStringLiteral("empjoin"), QStringLiteral("EmpId"), 1), 1);
    QCOMPARE(RowsOf(QStringLiteral("emptrials"), QStringLiteral("EmpId"), 1), 1);

    REmployee loaded;
    QVERIFY(TEmployeeSet::LoadEmployee(1, loaded));
    QCOMPARE(loaded.Name, QStringLiteral("张三"));
    QCOMPARE(loaded.Birthday, QDate(1980, 3, 15));
    QCOMPARE(loaded.Code, QStringLiteral("A001"));
    QCOMPARE(loaded.DutyDeptId, std::optional<int>(2));
    QCOMPARE(loaded.DutyDeptCode, QStringLiteral("0100"));
    QCOMPARE(loaded.DutyDeptName, QStringLiteral("财务部"));
    QCOMPARE(loaded.DutyName, QStringLiteral("会计"));
    QCOMPARE(loaded.JoinDate, QDate(2005, 3, 1));
    QCOMPARE(loaded.TestDate, QDate(2005, 6, 1));
    // A fresh employee has JoutId 0. The optional AccountId and F1 stay unset, and the date D1
    // stays invalid.
    QCOMPARE(loaded.JoutId, 0);
    QVERIFY(!loaded.AccountId);
    QVERIFY(!loaded.F1);
    QVERIFY(!loaded.D1.isValid());
}

void TestEmployee::aSecondSaveUpdatesTheSameRows() {
    REmployee r = NewEmployee(QStringLiteral("张三"));
    QVERIFY(TEmployeeStore::StoreEmployee(r));
    r.Name = QStringLiteral("张三丰");
    // An invalid date stored over a valid one must come back invalid, so the update clears the
    // column rather than skipping it.
    r.Birthday = QDate();
    r.DutyName = QStringLiteral("出纳");
    // The second store keeps Id 1 and updates in place. Each table still holds a single row.
    QVERIFY(TEmployeeStore::StoreEmployee(r));
    QCOMPARE(r.Id, 1);
    QCOMPARE(Count(QStringLiteral("select count(*) from employee")), 1);
    QCOMPARE(Count(QStringLiteral("select count(*) from empjoin")), 1);
    QCOMPARE(Count(QStringLiteral("select count(*) from emptrials")), 1);
    REmployee loaded;
    QVERIFY(TEmployeeSet::LoadEmployee(1, loaded));
    QCOMPARE(loaded.Name, QStringLiteral("张三丰"));
    QVERIFY(!loaded.Birthday.isValid());
    QCOMPARE(loaded.DutyName, QStringLiteral("出纳"));

    // An employee deleted elsewhere is not written again.
    Db().ExecSQL(QStringLiteral("delete from empjoin"));
    Db().ExecSQL(QStringLiteral("delete from emptrials"));
    Db().ExecSQL(QStringLiteral("delete from employee"));
    // The update finds no row and reports failure with this exact text. It does not insert the
    // employee afresh, so the table stays empty.
    QVERIFY(!TEmployeeStore::StoreEmployee(r));
    QCOMPARE(FFixture->Prompts().LastText(), QStringLiteral("\r\n保存失败, 没有返回有效标志\t"));
    QCOMPARE(Count(QStringLiteral("select count(*) from employee")), 0);
}

void TestEmployee::failedSaveGivesNoId_data() {
    QTest::addColumn<QString>("missingTable");
    QTest::newRow("the employment step fails") << "empjoin";
    QTest::newRow("the probation step fails") << "emptrials";
}

// The insert of the employee row succeeds, a later step fails: the save is rolled back, and the
// record must not keep the key of a row that was never committed.
void TestEmployee::failedSaveGivesNoId() {
    QFETCH(QString, missingTable);
    // Dropping the table makes that step fail after the employee insert has already run inside the
    // save.
    Db().Execute(QStringLiteral("drop table %1").arg(missingTable));
    REmployee r = NewEmployee(QStringLiteral("张三"));
    QVERIFY(!TEmployeeStore::StoreEmployee(r));
    // After the rollback the record is back to Id 0. One message was shown, no employee row
    // remains and no transaction is left open.
    QCOMPARE(r.Id, 0);
    QCOMPARE(Count(QStringLiteral("select count(*) from employee")), 0);
    QCOMPARE(FFixture->Prompts().Messages.size(), 1);
    QVERIFY(!Db().InTransaction());
}

void TestEmployee::textsLongerThanTheirColumnsAreRefused() {
    // 31 characters is one over the name limit of 30 named in the message, so the store is refused
    // before writing.
    REmployee r = NewEmployee(QString(31, u'名'));
    QVERIFY(!TEmployeeStore::StoreEmployee(r));
    QVERIFY2(FFixture->Prompts().LastText().contains(QStringLiteral("姓名最多只能有 30 个字符")),
             qPrintable(FFixture->Prompts().LastText()));
    r.Name = QString(30, u'名');
    r.Code = QString(21, u'0');
    // With the name at exactly 30, a 21-character code fails next; 20 is its limit.
    QVERIFY(!TEmployeeStore::StoreEmployee(r));
    QVERIFY2(FFixture->Prompts().LastText().contains(QStringLiteral("档案号最多只能有 20 个字符")),
             qPrintable(FFixture->Prompts().LastText()));
    QCOMPARE(Count(QStringLiteral("select count(*) from employee")), 0);
    // Chopped to 20 characters, the record now fits both limits and stores. Nothing was written by
    // the two refused attempts.
    r.Code.chop(1);
    QVERIFY(TEmployeeStore::StoreEmployee(r));
}

void TestEmployee::pagesOfTheProfileRoundTrip() {
    SeedDepartments({"01=总部"});
    REmployee r = NewEmployee(QStringLiteral("张三"));
    QVERIFY(TEmployeeStore::StoreEmployee(r));
    r.Stature = 175;
    r.Bloodtype = QStringLiteral("AB");
    r.School = QStringLiteral("南京大学");
    r.GraduateDate = QDate(2002, 7, 1);
    r.Biography = QStringLiteral("一九九八年入学");
    r.YiBaoId = QStringLiteral("YI-1");
    // StoreOthers, StoreExtras, StoreJoining and StoreSalary each write one page of an already
    // stored employee. A single LoadEmployee afterwards must see all of them.
    QVERIFY(TEmployeeStore::StoreOthers(r));
    r.OtherNote = QStringLiteral("备注");
    r.S12 = QStringLiteral("第十二");
    r.F2 = 2.5;
    r.D3 = QDate(2010, 1, 2);
    QVERIFY(TEmployeeStore::StoreExtras(r));
    REmpjoin joining;
    QVERIFY(TEmployeeSet::LoadEmpjoin(r.Id, joining));
    QCOMPARE(joining.Code, QStringLiteral("A001"));
    joining.ComeFrom = QStringLiteral("校园招聘");
    joining.EmployType = QStringLiteral("合同工");
    joining.JoinDeptId = 1;
    QVERIFY(TEmployeeStore::StoreJoining(joining));
    joining.BankId = QStringLiteral("6222");
    // The salary standard is given as text and reads back as the number 1200.5 on both REmployee
    // and REmpjoin.
    joining.GangchiBZ = QStringLiteral("1200.5");
    QVERIFY(TEmployeeStore::StoreSalary(joining));

    REmployee loaded;
    QVERIFY(TEmployeeSet::LoadEmployee(r.Id, loaded));
    QCOMPARE(loaded.Stature, 175);
    QCOMPARE(loaded.Bloodtype, QStringLiteral("AB"));
    QCOMPARE(loaded.GraduateDate, QDate(2002, 7, 1));
    QCOMPARE(loaded.Biography, r.Biography);
    QCOMPARE(loaded.YiBaoId, QStringLiteral("YI-1"));
    QCOMPARE(loaded.S12, QStringLiteral("第十二"));
    QCOMPARE(loaded.F2, std::optional<double>(2.5));
    QVERIFY(!loaded.F1);
    QCOMPARE(loaded.D3, QDate(2010, 1, 2));
    QCOMPARE(loaded.ComeFrom, QStringLiteral("校园招聘"));
    QCOMPARE(loaded.BankId, QStringLiteral("6222"));
    QCOMPARE(loaded.GangchiBZ, std::optional<double>(1200.5));
    QVERIFY(!loaded.JinengBZ);
    REmpjoin reread;
    QVERIFY(TEmployeeSet::LoadEmpjoin(r.Id, reread));
    QCOMPARE(reread.JoinDeptId, std::optional<int>(1));
    QCOMPARE(reread.JoinDeptName, QStringLiteral("总部"));
    QCOMPARE(reread.EmpName, QStringLiteral("张三"));
    QCOMPARE(reread.GangchiBZ.toDouble(), 1200.5);

    // Pages of an employee deleted elsewhere write nothing.
    REmployee gone = r;
    // Id 99 has no employee, so each page store returns false. The count shows StoreJoining did
    // not add an empjoin row.
    gone.Id = 99;
    QVERIFY(!TEmployeeStore::StoreOthers(gone));
    QVERIFY(!TEmployeeStore::StoreExtras(gone));
    joining.EmpId = 99;
    QVERIFY(!TEmployeeStore::StoreJoining(joining));
    QCOMPARE(Count(QStringLiteral("select count(*) from empjoin")), 1);
}

void TestEmployee::salaryStandardsMustBeNumbers_data() {
    QTest::addColumn<QVariant>("gangchi");
    QTest::addColumn<QVariant>("jineng");
    QTest::addColumn<bool>("stored");
    // For refused rows this is the seeded 10, which must survive the refused save.
    QTest::addColumn<QVariant>("storedGangchi"); // what the column holds afterwards
    // " 35.5 " is accepted, so surrounding spaces are allowed around the number.
    QTest::newRow("number texts") << QVariant("1200") << QVariant(" 35.5 ") << true << QVariant(1200.0);
    QTest::newRow("numbers") << QVariant(800.25) << QVariant(3) << true << QVariant(800.25);
    // An empty text and a null variant are both accepted and leave the column NULL.
    QTest::newRow("empty text and NULL") << QVariant("") << QVariant() << true << QVariant();
    // A word, a number followed by its unit, and "inf" are each refused with one message.
    QTest::newRow("a word") << QVariant("一千二") << QVariant("1") << false << QVariant(10.0);
    QTest::newRow("a number with its unit") << QVariant("1") << QVariant("12元") << false << QVariant(10.0);
    QTest::newRow("infinity") << QVariant("inf") << QVariant() << false << QVariant(10.0);
}

void TestEmployee::salaryStandardsMustBeNumbers() {
    QFETCH(QVariant, gangchi);
    QFETCH(QVariant, jineng);
    QFETCH(bool, stored);
    QFETCH(QVariant, storedGangchi);
    // The seed gives GangchiBZ 10 and Gangchi "旧". A refused save must leave both unchanged.
    SeedEmployee(QStringLiteral("Id=1;Name=张三;j.GangchiBZ=10;j.Gangchi=旧"));
    REmpjoin r;
    QVERIFY(TEmployeeSet::LoadEmpjoin(1, r));
    r.Gangchi = QStringLiteral("二岗");
    r.GangchiBZ = gangchi;
    r.JinengBZ = jineng;
    QCOMPARE(TEmployeeStore::StoreSalary(r), stored);
    QCOMPARE(FFixture->Prompts().Messages.size(), stored ? 0 : 1);
    if (!stored)
        QVERIFY2(FFixture->Prompts().LastText().contains(QStringLiteral("必须是数字")),
                 qPrintable(FFixture->Prompts().LastText()));
    const TSqlRows rows = Db().Select(QStringLiteral("select Gangchi, GangchiBZ from empjoin where EmpId=1"));
    // Refusal covers the whole save: the text column Gangchi keeps "旧" even though only a standard
    // was wrong.
    QCOMPARE(VarToText(rows.Value(0, 0)), stored ? QStringLiteral("二岗") : QStringLiteral("旧"));
    QCOMPARE(rows.Value(0, 1).isNull(), storedGangchi.isNull());
    if (!storedGangchi.isNull())
        QCOMPARE(VarToDouble(rows.Value(0, 1)), storedGangchi.toDouble());
}

void TestEmployee::eraseRemovesEveryRecordAndKeepsWageRows() {
    GiveEveryRecord(1);
    GiveEveryRecord(2);
    // A wage-month row for employee 1. The erase must leave it in gz_monthemp, as the last check
    // shows.
    Insert(QStringLiteral("insert into gz_month(Id, YearX, MonthX) values (1, 2020, 1)"));
    Insert(QStringLiteral("insert into gz_monthemp(Id, MonthId, EmpId) values (1, 1, 1)"));
    const int returnsBefore = Count(QStringLiteral("select count(*) from empback"));
    // One return each for employees 1 and 2, made by GiveEveryRecord.
    QCOMPARE(returnsBefore, 2);

    QVERIFY(TEmployeeEraser::EraseEmployee(1));
    QVERIFY(FFixture->Prompts().Messages.isEmpty());
    // Every cascade table loses employee 1's row and keeps employee 2's.
    for (const auto& [table, column] : CascadeTables()) {
        QVERIFY2(RowsOf(table, column, 1) == 0, qPrintable(table));
        QVERIFY2(RowsOf(table, column, 2) == 1, qPrintable(table));
    }
    // Employee 1's return is gone too, although empback is not in CascadeTables, leaving only
    // employee 2's.
    QCOMPARE(Count(QStringLiteral("select count(*) from empback")), 1);
    QCOMPARE(RowsOf(QStringLiteral("gz_monthemp"), QStringLiteral("EmpId"), 1), 1);
}

void TestEmployee::eraseWithoutTheRightDeletesNothing() {
    GiveEveryRecord(1);
    // A non-sa operator whose rights string lacks ",10,".
    CurrentOperator().LoginId = QStringLiteral("clerk");
    CurrentOperator().Rights = QStringLiteral(",9,");
    // The erase shows one message naming (10), then throws EAbort. Every cascade row is still
    // there.
    QVERIFY_THROWS_EXCEPTION(EAbort, TEmployeeEraser::EraseEmployee(1));
    QCOMPARE(FFixture->Prompts().Messages.size(), 1);
    QVERIFY(FFixture->Prompts().LastText().contains(QStringLiteral("(10)")));
    for (const auto& [table, column] : CascadeTables())
        QVERIFY2(RowsOf(table, column, 1) == 1, qPrintable(table));

    // With ",10," added to the rights the same erase goes through.
    CurrentOperator().Rights = QStringLiteral(",9,,10,");
    QVERIFY(TEmployeeEraser::EraseEmployee(1));
}

void TestEmployee::eraseOfAnEmployeeErasedElsewhere_data() {
    QTest::addColumn<bool>("atTheSameTime");
    QTest::newRow("erased before") << false;
    QTest::newRow("erased while this one erases") << true;
}

void TestEmployee::eraseOfAnEmployeeErasedElsewhere() {
    QFETCH(bool, atTheSameTime);
    GiveEveryRecord(1);
    int deletedThere = 0;
    bool erasedHere = true;
    // The other workstation deletes through DeleteRows and reports how many rows it removed.
    auto theirs = [&](TDatabase& db) { deletedThere = TEmployeeEraser::DeleteRows(db, 1); };
    if (atTheSameTime) {
        // Race runs the other workstation's delete and this erase at the same time.
        Other().Race(theirs, [&] { erasedHere = TEmployeeEraser::EraseEmployee(1); });
    } else {
        Other().Run(theirs);
        erasedHere = TEmployeeEraser::EraseEmployee(1);
    }
    // The other side deleted the employee once. Here the erase returns false with this exact
    // message, all dependent rows are gone and no transaction is left open.
    QCOMPARE(deletedThere, 1);
    QVERIFY(!erasedHere);
    QCOMPARE(FFixture->Prompts().Texts(), QStringList{"\r\n没有返回成功删除的标志,记录可能已被其他用户删除.\t"});
    for (const auto& [table, column] : CascadeTables())
        QVERIFY2(RowsOf(table, column, 1) == 0, qPrintable(table));
    QVERIFY(!Db().InTransaction());
}

void TestEmployee::departureTwiceIsRefused_data() {
    QTest::addColumn<bool>("atTheSameTime");
    QTest::newRow("one after the other") << false;
    QTest::newRow("two workstations at once") << true;
}

void TestEmployee::departureTwiceIsRefused() {
    QFETCH(bool, atTheSameTime);
    SeedEmployee(QStringLiteral("Id=1;Name=张三"));
    REmpjout first = Departure(1, QStringLiteral("辞职"));
    REmpjout second = Departure(1, QStringLiteral("辞退"));
    bool secondStored = true;
    if (atTheSameTime) {
        // The other workstation stores the first departure while this side stores the second. A
        // non-empty refusal text is raised as EAppError on that side.
        Other().Race(
            [&](TDatabase& db) {
                const QString refusal = TDepartureStore::InsertDeparture(db, first);
                if (!refusal.isEmpty())
                    throw EAppError(refusal);
            },
            [&] { secondStored = TDepartureStore::StoreDeparture(second); });
    } else {
        QVERIFY(TDepartureStore::StoreDeparture(first));
        secondStored = TDepartureStore::StoreDeparture(second);
    }
    // Whichever order the two stores run in, the first gets Id 1 and the second is refused with Id
    // 0 and one message. Only the "辞职" row is stored, and the employee's JoutId points at it.
    QCOMPARE(first.Id, 1);
    QVERIFY(!secondStored);
    QCOMPARE(second.Id, 0);
    QCOMPARE(FFixture->Prompts().Messages.size(), 1);
    QVERIFY2(FFixture->Prompts().LastText().contains(QStringLiteral("已经办理了离职")),
             qPrintable(FFixture->Prompts().LastText()));
    QCOMPARE(Count(QStringLiteral("select count(*) from empjout")), 1);
    QCOMPARE(VarToText(Db().SelectValue(QStringLiteral("select DisType from empjout"))), QStringLiteral("辞职"));
    QCOMPARE(VarToInt(JoutIdOf(1)), 1);

    // A departure of someone who is gone is refused, too.
    REmpjout ghost = Departure(7, QStringLiteral("辞职"));
    // Id 7 was never seeded, so the departure is refused and no row is added.
    QVERIFY(!TDepartureStore::StoreDeparture(ghost));
    QCOMPARE(Count(QStringLiteral("select count(*) from empjout")), 1);
}

void TestEmployee::cancelDepartureRemovesItsReturns() {
    SeedEmployee(QStringLiteral("Id=1;Name=张三"));
    // Employee 2's departure is seeded first and takes Id 1, so employee 1's gets Id 2.
    SeedEmployee(QStringLiteral("Id=2;Name=李四;d.DisDate=2019-01-01"));
    REmpjout mine = Departure(1, QStringLiteral("辞职"));
    QVERIFY(TDepartureStore::StoreDeparture(mine));
    QCOMPARE(mine.Id, 2);
    // A return for each departure. Only the one on departure 2 may go.
    Insert(QStringLiteral("insert into empback(JoutId, BackDate) values (2, '2021-01-01')"));
    Insert(QStringLiteral("insert into empback(JoutId, BackDate) values (1, '2020-01-01')"));

    // The cancel clears employee 1's JoutId and deletes departure 2 and its return. Departure 1,
    // its return and employee 2's link stay.
    QVERIFY(TDepartureStore::CancelDeparture(mine));
    QVERIFY(JoutIdOf(1).isNull());
    QCOMPARE(Ids(Db(), QStringLiteral("select Id from empjout")), QList<int>{1});
    QCOMPARE(Ids(Db(), QStringLiteral("select JoutId from empback")), QList<int>{1});
    QCOMPARE(VarToInt(JoutIdOf(2)), 1);
    // Once taken back there is nothing left to take back.
    QVERIFY(!TDepartureStore::CancelDeparture(mine));
}

void TestEmployee::cancelDepartureLeavesEverythingWhenAPartFails() {
    // The employee names a departure whose row is gone: unmarking him alone must not stand.
    SeedEmployee(QStringLiteral("Id=1;Name=张三;JoutId=5"));
    REmpjout d = Departure(1, QStringLiteral("辞职"));
    d.Id = 5;
    // The cancel fails and the employee keeps JoutId 5. Clearing the link is undone along with the
    // failed part, and no transaction stays open.
    QVERIFY(!TDepartureStore::CancelDeparture(d));
    QCOMPARE(VarToInt(JoutIdOf(1)), 5);
    QVERIFY(!Db().InTransaction());
}

void TestEmployee::photoRoundTrip() {
    SeedEmployee(QStringLiteral("Id=1;Name=张三"));
    const QImage image = Drawing(64, 48);
    // The picture is given as ".png" but stored with Ext ".jpg".
    QVERIFY(TPhotoSet::StorePhoto(1, TPicture::FromImage(image, QStringLiteral(".png"))));
    QCOMPARE(VarToText(Db().SelectValue(QStringLiteral("select Ext from photo where EmpId=1"))), QStringLiteral(".jpg"));
    const TPicture loaded = TPhotoSet::LoadPhoto(1);
    QVERIFY(!loaded.IsEmpty());
    QCOMPARE(loaded.Image().size(), image.size());
    // Lightness rather than exact colour is compared: (10, 40) lies off the red line and must
    // still read as near white.
    QCOMPARE(QColor(loaded.Image().pixel(10, 40)).lightness() > 200, true);

    // A second photo replaces the first; clearing it removes the row.
    QVERIFY(TPhotoSet::StorePhoto(1, TPicture::FromImage(Drawing(20, 10), QStringLiteral(".jpg"))));
    QCOMPARE(Count(QStringLiteral("select count(*) from photo")), 1);
    QCOMPARE(TPhotoSet::LoadPhoto(1).Image().size(), QSize(20, 10));
    QVERIFY(TPhotoSet::StorePhoto(1, TPicture()));
    QCOMPARE(Count(QStringLiteral("select count(*) from photo")), 0);
    QVERIFY(TPhotoSet::LoadPhoto(1).IsEmpty());
    // No photo for someone who is gone.
    QVERIFY(!TPhotoSet::StorePhoto(9, TPicture::FromImage(image, QStringLiteral(".jpg"))));
    QCOMPARE(Count(QStringLiteral("select count(*) from photo")), 0);
}

void TestEmployee::picturesThatAreNoImagesAreRefused_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    // When positive, QFile::resize extends the file past its content, padding it with zero bytes.
    QTest::addColumn<qint64>("size"); // the file's size when it is larger than its content
    QTest::addColumn<QString>("refusal"); // empty: accepted
    const QByteArray png = Encoded(Drawing(16, 16), "PNG");
    QTest::newRow("a text named .jpg") << "简历.jpg" << QByteArray("这不是图片") << qint64(0) << "不是可以识别的图片";
    QTest::newRow("an empty file") << "空.png" << QByteArray() << qint64(0) << "不是可以识别的图片";
    QTest::newRow("a cut-off picture") << "半张.png" << png.left(40) << qint64(0) << "不是可以识别的图片";
    // The file holds a valid PNG followed by zeros up to 21 MB. The expected refusal is the size
    // one, not the decoding one.
    QTest::newRow("larger than 20 MB") << "大.jpg" << png << qint64(21 * 1024 * 1024) << "超过了图片的上限 20 MB";
    // PNG bytes under a .JPG name are accepted and get Ext ".png", so the type comes from the
    // content, not the name.
    QTest::newRow("a PNG named .JPG") << "照片.JPG" << png << qint64(0) << "";
}

void TestEmployee::picturesThatAreNoImagesAreRefused() {
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(qint64, size);
    QFETCH(QString, refusal);
    SeedEmployee(QStringLiteral("Id=1;Name=张三"));
    QTemporaryDir folder;
    const QString path = folder.filePath(fileName);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    if (size > 0)
        QVERIFY(file.resize(size));
    file.close();

    // A refused file must raise EAppError whose message names both the file and the reason. No
    // photo row may appear.
    if (!refusal.isEmpty()) {
        try {
            TPicture::FromFile(path);
            QFAIL("the file was taken for a picture");
        } catch (const EAppError& e) {
            QVERIFY2(e.Message().contains(refusal) && e.Message().contains(fileName), qPrintable(e.Message()));
        }
        QCOMPARE(Count(QStringLiteral("select count(*) from photo")), 0);
        return;
    }
    const TPicture picture = TPicture::FromFile(path);
    QCOMPARE(picture.Ext(), QStringLiteral(".png"));
    QVERIFY(TPhotoSet::StorePhoto(1, picture));
    QCOMPARE(TPhotoSet::LoadPhoto(1).Image().size(), QSize(16, 16));
}

void TestEmployee::albumExtensions_data() {
    QTest::addColumn<QString>("ext");
    QTest::addColumn<bool>("throughTheSave"); // otherwise the row is written as another program would
    QTest::addColumn<QString>("storedExt");
    QTest::addColumn<bool>("readable");
    // Extensions given to InsertImage are lower-cased and get a leading dot: ".JPG" becomes
    // ".jpg", "Png" becomes ".png".
    QTest::newRow("upper case through the save") << ".JPG" << true << ".jpg" << true;
    QTest::newRow("no dot through the save") << "Png" << true << ".png" << true;
    // Rows written directly keep their extension as is. Loading accepts .jpeg in any case and
    // .bmp, but not .tif or .emf.
    QTest::newRow(".jpeg stored") << ".jpeg" << false << ".jpeg" << true;
    QTest::newRow("upper case stored") << ".JPEG" << false << ".JPEG" << true;
    QTest::newRow("bitmap stored") << ".bmp" << false << ".bmp" << true;
    QTest::newRow("unknown extension stored") << ".tif" << false << ".tif" << false;
    QTest::newRow("metafile stored") << ".emf" << false << ".emf" << false;
}

void TestEmployee::albumExtensions() {
    QFETCH(QString, ext);
    QFETCH(bool, throughTheSave);
    QFETCH(QString, storedExt);
    QFETCH(bool, readable);
    SeedEmployee(QStringLiteral("Id=1;Name=张三"));
    const QImage image = Drawing(30, 20);
    if (throughTheSave) {
        REmpimg r;
        r.EmpId = 1;
        r.Subject = QStringLiteral("毕业照");
        r.Ext = ext;
        r.Picture = TPicture::FromImage(image, QStringLiteral(".jpg"));
        QVERIFY(TEmpimgSet::InsertImage(r));
        QCOMPARE(r.Id, 1);
        QCOMPARE(r.Ext, storedExt);
    } else {
        // BMP bytes go to the .bmp row and JPEG bytes to all others, .tif and .emf included. Those
        // rows are refused by their extension, not their content.
        const char* format = ext.contains(QStringLiteral("bmp")) ? "BMP" : "JPEG";
        Db().ExecSQL(QStringLiteral("insert into empimages(Id, EmpId, Ext, Subject, Photo) values (1, 1, :Ext, "
                                    "'毕业照', :Photo)"),
                     {MakeParam(QStringLiteral("Ext"), ext)}, {MakeBlobParam(QStringLiteral("Photo"), Encoded(image, format))});
    }
    QCOMPARE(VarToText(Db().SelectValue(QStringLiteral("select Ext from empimages"))), storedExt);
    if (!readable) {
        // Called a second time only to read the exception's exact message.
        QVERIFY_THROWS_EXCEPTION(EAppError, TEmpimgSet::LoadImages(1));
        try {
            TEmpimgSet::LoadImages(1);
        } catch (const EAppError& e) {
            QCOMPARE(e.Message(), QStringLiteral("未知的图片格式!"));
        }
        return;
    }
    const REmpimgs album = TEmpimgSet::LoadImages(1);
    QCOMPARE(album.size(), 1);
    QCOMPARE(album[0].Subject, QStringLiteral("毕业照"));
    QCOMPARE(album[0].Picture.Image().size(), image.size());
}

void TestEmployee::failedAlbumInsertGivesNoId() {
    REmpimg r;
    // Nobody has Id 42, so the database rejects the row with EDatabaseError. The record keeps Id
    // 0, no transaction stays open and no row remains.
    r.EmpId = 42; // nobody
    r.Ext = QStringLiteral(".jpg");
    r.Picture = TPicture::FromImage(Drawing(8, 8), QStringLiteral(".jpg"));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, TEmpimgSet::InsertImage(r));
    QCOMPARE(r.Id, 0);
    QVERIFY(!Db().InTransaction());
    QCOMPARE(Count(QStringLiteral("select count(*) from empimages")), 0);
}

namespace {

// StoreData, SaveData and RemoveCurrent of one of the small lists.
template <typename TSet, typename R> void CheckSmallList(R record, const QString& table) {
    // StoreData inserts and assigns Id 1. OpenFor(1) then returns the one row stored for employee
    // 1.
    QVERIFY(TSet::StoreData(record));
    QCOMPARE(record.Id, 1);
    TSet set;
    QCOMPARE(set.OpenFor(1), 1);
    R second = record;
    second.Id = 0;
    second.Note = QStringLiteral("第二条");
    // SaveData with Id 0 inserts, gives Id 2 and adds it to the open set as the current row.
    QVERIFY(set.SaveData(second));
    QCOMPARE(second.Id, 2);
    QCOMPARE(set.DataSet().RecordCount(), 2);
    QCOMPARE(set.GetData().Note, QStringLiteral("第二条"));
    second.Note = QStringLiteral("改过");
    // With Id 2 already set, SaveData updates. The row count stays 2 and the table holds the new
    // note.
    QVERIFY(set.SaveData(second));
    QCOMPARE(set.DataSet().RecordCount(), 2);
    QCOMPARE(VarToText(Db().SelectValue(QStringLiteral("select [Note] from %1 where Id=2").arg(table))),
             QStringLiteral("改过"));
    // RemoveCurrent deletes the current row, Id 2, from both the set and the table.
    QVERIFY(set.RemoveCurrent());
    QCOMPARE(set.DataSet().RecordCount(), 1);
    QCOMPARE(Count(QStringLiteral("select count(*) from %1").arg(table)), 1);
    // An update of a row deleted elsewhere writes nothing.
    Db().ExecSQL(QStringLiteral("delete from %1").arg(table));
    // With every row deleted, StoreData on Id 1 updates nothing, does not insert, and returns
    // false.
    QVERIFY(!TSet::StoreData(record));
    QCOMPARE(Count(QStringLiteral("select count(*) from %1").arg(table)), 0);
}

} // namespace

void TestEmployee::smallListsOfAnEmployee() {
    SeedEmployee(QStringLiteral("Id=1;Name=张三"));
    TRelationshipData relation;
    relation.EmpId = 1;
    relation.Name = QStringLiteral("张父");
    relation.Relation = QStringLiteral("父亲");
    relation.Birthday = QDate(1950, 1, 1);
    relation.Note = QStringLiteral("第一条");
    // Each list has its own table, so the helper sees Ids start at 1 in each.
    CheckSmallList<TRelationshipSet>(relation, QStringLiteral("relationship"));
    TWorkstoryData job;
    job.EmpId = 1;
    job.BeginDate = QDate(2000, 1, 1);
    job.Company = QStringLiteral("长江公司");
    job.Note = QStringLiteral("第一条");
    CheckSmallList<TWorkstorySet>(job, QStringLiteral("workstory"));
    TEducationData school;
    school.EmpId = 1;
    school.School = QStringLiteral("南京大学");
    school.Note = QStringLiteral("第一条");
    CheckSmallList<TEducationSet>(school, QStringLiteral("education"));

    // A relation too long for its column is refused before anything is written.
    relation.Id = 0;
    relation.Relation = QString(21, u'亲');
    QVERIFY_THROWS_EXCEPTION(EAppError, TRelationshipSet::StoreData(relation));
    QCOMPARE(relation.Id, 0);
}

void TestEmployee::fetchNeighbours_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("found"); // 0: none
    // Direction 0 fetches the Id itself, 1 the next larger Id and 2 the next smaller.
    QTest::newRow("this one") << 7 << 0 << 7;
    QTest::newRow("next") << 7 << 1 << 9;
    QTest::newRow("previous") << 7 << 2 << 5;
    QTest::newRow("after the largest") << 9 << 1 << 0;
    QTest::newRow("before the smallest") << 5 << 2 << 0;
    // Id 6 does not exist; the next larger one is 7.
    QTest::newRow("next of a gap") << 6 << 1 << 7;
    // With the operator limited to department 01, the next Id after 5 is 7, in department 02. The
    // fetch finds nothing, even though 9 is in department 01.
    QTest::newRow("next is outside the operator's departments") << 5 << 1 << 0;
}

void TestEmployee::fetchNeighbours() {
    QFETCH(int, id);
    QFETCH(int, direction);
    QFETCH(int, found);
    // 01 gets Id 1 and 02 gets Id 2, the DutyDeptIds used below.
    SeedDepartments({"01", "02"});
    SeedEmployee(QStringLiteral("Id=5;Name=甲;j.DutyDeptId=1"));
    SeedEmployee(QStringLiteral("Id=7;Name=乙;j.DutyDeptId=2;t.TryJob=出纳"));
    SeedEmployee(QStringLiteral("Id=9;Name=丙;j.DutyDeptId=1"));
    if (QByteArray(QTest::currentDataTag()).contains("outside"))
        CurrentOperatorRights().EmpDepts = {{QStringLiteral("01"), QString()}};
    REmployees records;
    // Set before fetching so that a failed fetch can be shown to leave the record as it was.
    records.Employee.Name = QStringLiteral("原样");
    QCOMPARE(TEmployeeSet::FetchEmployees(id, direction, records), found != 0);
    QCOMPARE(records.Employee.Id, found);
    if (found == 0) {
        QCOMPARE(records.Employee.Name, QStringLiteral("原样"));
        return;
    }
    QCOMPARE(records.Probation.Id, found);
    // Probation.Id follows the employee found. TryId is 7 only for employee 7, the one seeded with
    // a trial job, and 0 otherwise.
    QCOMPARE(records.Probation.TryId, found == 7 ? 7 : 0);
    QVERIFY(records.Photo.IsEmpty());
    QVERIFY(records.Images.isEmpty());
}

void TestEmployee::ageAndYearsOfService() {
    const int year = QDate::currentDate().year();
    // Age is the difference of years, whatever the day. Service counts the joining year, so
    // joining this January gives 1.
    SeedEmployee(QStringLiteral("Id=1;Name=甲;Birthday=1980-06-30;j.JoinDate=%1-01-01").arg(year));
    SeedEmployee(QStringLiteral("Id=2;Name=乙;j.JoinDate=2000-12-31"));
    SeedEmployee(QStringLiteral("Id=3;Name=丙;Birthday=2001-01-01"));
    TEmployeeSet list;
    QCOMPARE(list.OpenWhere(), 3);
    const QList<QVariant> ages{year - 1980, QVariant(), year - 2001};
    // Joining 2000-12-31 gives year-2000+1, e.g. 26 in 2025. A missing join date or birthday
    // leaves the value Null.
    const QList<QVariant> service{1, year - 2000 + 1, QVariant()};
    for (int row = 0; row < 3; ++row) {
        // Records are numbered from 1, and the expectations assume rows in Id order.
        list.DataSet().SetRecNo(row + 1);
        QCOMPARE(list.AgeFld->Value(), ages[row]);
        QCOMPARE(list.AgeOfWorkFld->Value(), service[row]);
    }
    list.DataSet().First();
    QCOMPARE(list.AsEmployee().AgeOfWork, 1);
}

void TestEmployee::listOperationsKeepTheRowCurrent() {
    SeedDepartments({"01=总部"});
    SeedEmployee(QStringLiteral("Id=1;Name=甲;j.Code=A1"));
    TEmployeeList list;
    QCOMPARE(list.OpenWhere(), 1);

    REmployee r = NewEmployee(QStringLiteral("乙"));
    r.DutyDeptId = 1;
    r.DutyDeptCode = QStringLiteral("01");
    r.DutyDeptName = QStringLiteral("总部");
    // Save inserts, assigns Id 2 and adds the row to the open list as current. Its name,
    // department name and service are filled there, e.g. service from the 2005 join date.
    QVERIFY(list.Save(r));
    QCOMPARE(r.Id, 2);
    QCOMPARE(list.DataSet().RecordCount(), 2);
    QCOMPARE(list.CompellationFld->AsString(), QStringLiteral("乙"));
    QCOMPARE(list.DutyDeptNameFld->AsString(), QStringLiteral("总部"));
    QCOMPARE(list.AgeOfWorkFld->AsInteger(), QDate::currentDate().year() - 2005 + 1);

    REmpjout d = Departure(2, QStringLiteral("辞职"));
    // Storing the departure writes its Id and type onto the current list row. Cancelling sets both
    // back to Null.
    QVERIFY(list.StoreDeparture(d));
    QCOMPARE(list.JoutIdFld->AsInteger(), d.Id);
    QCOMPARE(list.DisTypeFld->AsString(), QStringLiteral("辞职"));
    QVERIFY(list.CancelDeparture(d));
    QVERIFY(list.JoutIdFld->IsNull());
    QVERIFY(list.DisTypeFld->IsNull());

    REmployees shown;
    // Prior of 2 shows 1. Prior of the first row still succeeds and stays on 1, and Next of 1
    // shows 2.
    QVERIFY(list.Prior(2, shown));
    QCOMPARE(shown.Employee.Id, 1);
    QVERIFY(list.Prior(1, shown));
    QCOMPARE(shown.Employee.Id, 1);
    QVERIFY(list.Next(1, shown));
    QCOMPARE(shown.Employee.Id, 2);

    // An Id that is not in the list is refused. Deleting 1 removes it from both the database and
    // the list, leaving employee 2 current.
    QVERIFY(!list.Delete(99));
    QVERIFY(list.Delete(1));
    QCOMPARE(list.DataSet().RecordCount(), 1);
    QCOMPARE(list.IdFld->AsInteger(), 2);
    QCOMPARE(Count(QStringLiteral("select count(*) from employee")), 1);
}

// QTEST_GUILESS_MAIN runs without a widget application; no window is opened in these tests.
QTEST_GUILESS_MAIN(TestEmployee)
#include "tst_employee.moc"

/*
 * Checks the operator layer below its dialogs: right checks and password checks on TOperator, the
 * digest text of TPasswordHash, adding, updating and deleting through TOperatorSet's list, and the
 * text form, merge and save of advanced rights in TOperatorRightSet. Each test function gets its
 * own TDbFixture, and helpers write or read operator rows directly, so tests can plant plain text,
 * digests or damaged values the classes would not write. Other() writes through a
 * TOtherWorkstation on the same connection string; the concurrency tests use it between this
 * side's read and its write, checking that the other side's changes stay or are refused with a
 * message naming the login.
 */
#include "data/Database.h"
#include "data/DataSet.h"
#include "data/DbValue.h"
#include "data/Errors.h"
#include "operators/Operator.h"
#include "operators/OperatorRightSet.h"
#include "operators/OperatorSet.h"
#include "operators/PasswordHash.h"
#include "support/OtherWorkstation.h"
#include "support/TestDatabase.h"
#include <QPasswordDigestor>
#include <QtTest>

namespace {

// A correct digest of "passwd", made with one iteration more than a login may spend.
QString OverCostDigest() {
    // Built in the stored format pbkdf2-sha256$cost$salt$key, with base64 salt and key, from a
    // fixed 16-byte salt and a 32-byte key. It is static, so the derivation, dearer than any login
    // may be, runs once per process. Since the key is right for passwd, any refusal of it comes
    // from the cost alone.
    static const QString digest = [] {
        const int cost = TPasswordHash::MaxIterations + 1;
        const QByteArray salt("0123456789abcdef");
        const QByteArray key =
            QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, "passwd", salt, cost, 32);
        return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
            .arg(cost)
            .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
    }();
    return digest;
}

} // namespace

// The operator records, their passwords and their rights, on the engine under test.
class TestOperators : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void hasRight_data();
    void hasRight();
    void requireRightTellsThenEndsQuietly();
    void verifyReadsTheStoredText_data();
    void verifyReadsTheStoredText();
    void madeDigestsAreSaltedAndKeepTheirCost();
    void checkPassword_data();
    void checkPassword();
    void plainPasswordIsReplacedByItsDigestOnce();
    void setListHidesSaAndStoresDigests();
    void updateKeepsOrReplacesThePassword();
    void writesToAnOperatorDeletedElsewhereFail();
    void advancedRightsRoundTrip();
    void advancedRightsReading_data();
    void advancedRightsReading();
    void saveRightsStandsOrFallsTogether();
    void administratorsKeepEachOthersChanges_data();
    void administratorsKeepEachOthersChanges();
    void mergingAdvancedRights_data();
    void mergingAdvancedRights();
    void advancedRightsKeepAnotherAdministratorsChanges();
    void aNameTakenMeanwhileIsRefusedInTheSystemsWords();

private:
    // Writes the stored password text exactly as given, with empty name, contact, note and
    // XRights, so tests can plant plain text, digests or damaged values without going through
    // TOperatorSet.
    static void InsertOperator(const QString& loginId, const QString& storedPassword,
                               const QString& rights = {});
    static QString StoredPassword(const QString& loginId);
    static QString StoredXRights(const QString& loginId);
    // Each call makes a new TOtherWorkstation on the fixture's connection string, so its writes
    // come from a connection other than Db().
    TOtherWorkstation Other() { return TOtherWorkstation(FFixture->Database().ConnectionString()); }
    std::unique_ptr<TDbFixture> FFixture;
};

void TestOperators::init() {
    FFixture = std::make_unique<TDbFixture>();
}

void TestOperators::cleanup() {
    FFixture.reset();
}

void TestOperators::InsertOperator(const QString& loginId, const QString& storedPassword,
                                   const QString& rights) {
    Db().ExecSQL(
        QStringLiteral("insert into [operator](LoginId,[Password],Name,Contact,[Note],Rights,XRights)"
                       "values(:LoginId,:Password,'','','',:Rights,'')"),
        {MakeParam(QStringLiteral("LoginId"), loginId), MakeParam(QStringLiteral("Password"), storedPassword),
         MakeParam(QStringLiteral("Rights"), rights)});
}

QString TestOperators::StoredPassword(const QString& loginId) {
    return VarToText(
        Db().SelectValue(QStringLiteral("select [Password] from [operator] where LoginId=:LoginId"),
                         {MakeParam(QStringLiteral("LoginId"), loginId)}));
}

// Raw XRights text, compared with the exact encoding SaveRights leaves behind.
QString TestOperators::StoredXRights(const QString& loginId) {
    return VarToText(Db().SelectValue(QStringLiteral("select XRights from [operator] where LoginId=:LoginId"),
                                      {MakeParam(QStringLiteral("LoginId"), loginId)}));
}

// Rights holds each id between commas, as in ,44,,45,, and an id matches only as a whole: 144
// grants neither 44 nor 14, and 100001 does not grant 10. The login id sa, exactly and
// case-sensitively, holds every right whatever Rights says; an empty login id holds none.
void TestOperators::hasRight_data() {
    QTest::addColumn<QString>("loginId");
    QTest::addColumn<QString>("rights");
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("expected");
    QTest::newRow("144 is not 44") << "zhang"
                                   << ",144," << 44 << false;
    QTest::newRow("144 is not 14") << "zhang"
                                   << ",144," << 14 << false;
    QTest::newRow("144 itself") << "zhang"
                                << ",144," << 144 << true;
    QTest::newRow("second of two") << "zhang"
                                   << ",44,,45," << 45 << true;
    QTest::newRow("right 0") << "zhang"
                             << ",0," << 0 << true;
    QTest::newRow("nothing granted") << "zhang"
                                     << "" << 0 << false;
    QTest::newRow("100001 is not 10") << "zhang"
                                      << ",100001," << 10 << false;
    QTest::newRow("100001 itself") << "zhang"
                                   << ",100001," << 100001 << true;
    QTest::newRow("sa holds every right") << "sa"
                                          << "" << 53 << true;
    QTest::newRow("SA is not sa") << "SA"
                                  << "" << 53 << false;
    QTest::newRow("nobody loaded") << ""
                                   << "" << 9 << false;
}

void TestOperators::hasRight() {
    QFETCH(QString, loginId);
    QFETCH(QString, rights);
    QFETCH(int, id);
    QFETCH(bool, expected);
    TOperator op;
    op.LoginId = loginId;
    op.Rights = rights;
    QCOMPARE(op.HasRight(id), expected);
}

void TestOperators::requireRightTellsThenEndsQuietly() {
    TOperator op;
    op.LoginId = QStringLiteral("zhang");
    op.Rights = QStringLiteral(",44,");
    // A held right returns true and raises nothing; a missing one shows one prompt carrying the id
    // in parentheses and then throws EAbort.
    QVERIFY(op.RequireRight(44));
    QVERIFY(FFixture->Prompts().Messages.isEmpty());
    QVERIFY_THROWS_EXCEPTION(EAbort, op.RequireRight(45));
    QCOMPARE(FFixture->Prompts().Texts(),
             QStringList{QStringLiteral("\r\n对不起,您没有该功能的操作权限,请与管理员联系(45).\t")});
}

void TestOperators::verifyReadsTheStoredText_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("expected");
    // The first value is the PBKDF2-HMAC-SHA256 vector of RFC 7914 (passwd, salt, one iteration),
    // the second was derived by another implementation, from the UTF-8 bytes of the password.
    const QString rfc =
        QStringLiteral("pbkdf2-sha256$1$c2FsdA==$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLw=");
    const QString utf8 = QStringLiteral(
        "pbkdf2-sha256$1000$MDEyMzQ1Njc4OWFiY2RlZg==$HrSH98l7yM3Gf5Ni/s4TINrlWEeVUxI9L1rEPR3lYr8=");
    // Each further row alters one thing: the password's case, the cost field (1000 to 1001 with
    // salt and key kept, so the cost is read from the text), the key, the whole format, a cost of
    // 0, or a cost one above MaxIterations.
    QTest::newRow("reference vector") << rfc << "passwd" << true;
    QTest::newRow("case counts") << rfc << "Passwd" << false;
    QTest::newRow("other cost, UTF-8") << utf8 << QStringLiteral("密码Ab") << true;
    QTest::newRow("cost is read, not assumed")
        << QString(utf8).replace(QStringLiteral("$1000$"), QStringLiteral("$1001$"))
        << QStringLiteral("密码Ab") << false;
    // Only the key part of rfc contains V, so this changes the key and nothing else.
    QTest::newRow("digest changed") << QString(rfc).replace(u'V', u'W') << "passwd" << false;
    QTest::newRow("plain text is no digest") << "passwd"
                                             << "passwd" << false;
    // A cost of 0 is refused even though salt and key are unchanged.
    QTest::newRow("zero cost") << QString(rfc).replace(QStringLiteral("$1$"), QStringLiteral("$0$"))
                               << "passwd" << false;
    QTest::newRow("cost above the cap") << OverCostDigest() << "passwd" << false;
}

void TestOperators::verifyReadsTheStoredText() {
    QFETCH(QString, stored);
    QFETCH(QString, password);
    QFETCH(bool, expected);
    QCOMPARE(TPasswordHash::Verify(password, stored), expected);
}

void TestOperators::madeDigestsAreSaltedAndKeepTheirCost() {
    const QString first = TPasswordHash::Make(QStringLiteral("Secret1"));
    // Two digests of the same password with the same cost differ, which leaves only the salt to
    // differ; neither contains the password, and Verify stays case-sensitive.
    const QString second = TPasswordHash::Make(QStringLiteral("Secret1"));
    QVERIFY(TPasswordHash::IsHash(first));
    QVERIFY(!first.contains(QStringLiteral("Secret1")));
    QVERIFY(first != second);
    // section(u'$', 1, 1) takes the field after the first $, the cost in
    // pbkdf2-sha256$cost$salt$key.
    QCOMPARE(first.section(u'$', 1, 1).toInt(), TPasswordHash::Iterations);
    QVERIFY(TPasswordHash::Verify(QStringLiteral("Secret1"), second));
    QVERIFY(!TPasswordHash::Verify(QStringLiteral("secret1"), second));
}

// An empty stored password accepts only empty input. Digest-format text is checked only through
// Verify; other text is compared exactly, case included. Typing the stored digest text never
// passes, not even for a digest Verify refuses for its cost or cannot read, so digest-shaped text
// is never compared as plain text.
void TestOperators::checkPassword_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("expected");
    const QString digest = TPasswordHash::Make(QStringLiteral("Abc"));
    QTest::newRow("empty for empty") << ""
                                     << "" << true;
    QTest::newRow("text for empty") << ""
                                    << "x" << false;
    QTest::newRow("digest, right") << digest << "Abc" << true;
    QTest::newRow("digest, wrong case") << digest << "abc" << false;
    QTest::newRow("digest, empty") << digest << "" << false;
    QTest::newRow("plain, right") << "Abc"
                                  << "Abc" << true;
    QTest::newRow("plain, wrong case") << "Abc"
                                       << "ABC" << false;
    QTest::newRow("the digest text itself") << digest << digest << false;
    QTest::newRow("refused digest, its own text") << OverCostDigest() << OverCostDigest() << false;
    QTest::newRow("damaged digest, its own text") << "pbkdf2-sha256$x$$"
                                                  << "pbkdf2-sha256$x$$" << false;
}

void TestOperators::checkPassword() {
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, expected);
    InsertOperator(QStringLiteral("zhang"), stored);
    TOperator op;
    // With no operator loaded every input is refused, the empty one of the first row included.
    QVERIFY(!op.CheckPassword(typed)); // nobody loaded yet
    QVERIFY(op.LoadOperator(QStringLiteral("zhang")));
    QCOMPARE(op.CheckPassword(typed), expected);
}

void TestOperators::plainPasswordIsReplacedByItsDigestOnce() {
    InsertOperator(QStringLiteral("zhang"), QStringLiteral("Old1"));
    TOperator op;
    QVERIFY(op.LoadOperator(QStringLiteral("zhang")));
    // The refused check in the wrong case leaves the plain text alone; only the first accepted
    // check replaces it with its digest.
    QVERIFY(!op.CheckPassword(QStringLiteral("old1")));
    QCOMPARE(StoredPassword(QStringLiteral("zhang")), QStringLiteral("Old1"));

    QVERIFY(op.CheckPassword(QStringLiteral("Old1")));
    const QString stored = StoredPassword(QStringLiteral("zhang"));
    QVERIFY(TPasswordHash::IsHash(stored));
    QVERIFY(TPasswordHash::Verify(QStringLiteral("Old1"), stored));
    QCOMPARE(op.Password, stored);

    // The plain text itself no longer opens anything but the digest it became.
    TOperator again;
    QVERIFY(again.LoadOperator(QStringLiteral("zhang")));
    QVERIFY(again.CheckPassword(QStringLiteral("Old1")));
    // Checking against the digest does not rewrite it: the stored text stays the one made at the
    // first accepted check.
    QCOMPARE(StoredPassword(QStringLiteral("zhang")), stored);
}

void TestOperators::setListHidesSaAndStoresDigests() {
    TOperatorSet operators;
    // The list starts empty, so sa, present in the database as advancedRightsRoundTrip shows, is
    // never listed; the password column is kept out of the visible fields.
    QCOMPARE(operators.DataSet().RecordCount(), 0);
    QVERIFY(!operators.PasswdField->Visible());
    QVERIFY(!operators.DataSet().VisibleFields().contains(operators.PasswdField));

    operators.AddOperator(QStringLiteral("zhang"), QStringLiteral("pw"), QStringLiteral(",44,"),
                          QStringLiteral("备注"), QStringLiteral("1380000"), QStringLiteral("张三"));
    operators.AddOperator(QStringLiteral("li"), QString(), QString(), QString(), QString(), QString());
    QCOMPARE(operators.ColumnText(operators.UserIdField, QStringLiteral(",")), QStringLiteral("zhang,li"));
    // Adding sa or a name already listed throws EAppError and leaves the list at two rows.
    QVERIFY_THROWS_EXCEPTION(EAppError, operators.AddOperator(QStringLiteral("sa"), {}, {}, {}, {}, {}));
    QVERIFY_THROWS_EXCEPTION(EAppError, operators.AddOperator(QStringLiteral("zhang"), {}, {}, {}, {}, {}));
    QCOMPARE(operators.DataSet().RecordCount(), 2);

    // zhang's password is stored as a digest, while li's empty password is stored empty rather
    // than digested.
    const QString stored = StoredPassword(QStringLiteral("zhang"));
    QVERIFY(TPasswordHash::Verify(QStringLiteral("pw"), stored));
    QCOMPARE(StoredPassword(QStringLiteral("li")), QString());

    // A second set reads the rows back from the database; the order of names is not asserted,
    // hence the sort.
    TOperatorSet reread;
    QStringList names = reread.ColumnText(reread.UserIdField, QStringLiteral(",")).split(u',');
    names.sort();
    QCOMPARE(names, (QStringList{QStringLiteral("li"), QStringLiteral("zhang")}));
    QVERIFY(reread.DataSet().Locate(QStringLiteral("LoginId"), QStringLiteral("zhang")));
    QCOMPARE(reread.NameField->AsString(), QStringLiteral("张三"));
    QCOMPARE(reread.RightsField->AsString(), QStringLiteral(",44,"));

    // Deleting removes the row from this list and from the table, so loading zhang then fails.
    QVERIFY(reread.DeleteOperator(QStringLiteral("zhang")));
    QCOMPARE(reread.ColumnText(reread.UserIdField, QStringLiteral(",")), QStringLiteral("li"));
    TOperator gone;
    QVERIFY(!gone.LoadOperator(QStringLiteral("zhang")));
}

void TestOperators::updateKeepsOrReplacesThePassword() {
    TOperatorSet operators;
    operators.AddOperator(QStringLiteral("zhang"), QStringLiteral("pw"), {}, {}, {}, {});
    const QString first = StoredPassword(QStringLiteral("zhang"));

    // With the last argument true, an empty password keeps the stored digest while the other
    // fields change; a non-empty one is stored as a new digest and also shown in the list's
    // password field; with false, the empty password itself is written.
    operators.UpdateOperator(QStringLiteral("zhang"), QString(), QStringLiteral(",9,"), QStringLiteral("n"),
                             QStringLiteral("c"), QStringLiteral("张三"), true);
    QCOMPARE(StoredPassword(QStringLiteral("zhang")), first);
    TOperator op;
    QVERIFY(op.LoadOperator(QStringLiteral("zhang")));
    QCOMPARE(op.Rights, QStringLiteral(",9,"));
    QCOMPARE(op.Name, QStringLiteral("张三"));

    operators.UpdateOperator(QStringLiteral("zhang"), QStringLiteral("new"), {}, {}, {}, {}, true);
    QVERIFY(TPasswordHash::Verify(QStringLiteral("new"), StoredPassword(QStringLiteral("zhang"))));
    QCOMPARE(operators.PasswdField->AsString(), StoredPassword(QStringLiteral("zhang")));

    operators.UpdateOperator(QStringLiteral("zhang"), QString(), {}, {}, {}, {}, false);
    QCOMPARE(StoredPassword(QStringLiteral("zhang")), QString());
}

void TestOperators::writesToAnOperatorDeletedElsewhereFail() {
    TOperatorSet operators;
    operators.AddOperator(QStringLiteral("zhang"), QStringLiteral("pw"), QStringLiteral(",9,"), {}, {},
                          QStringLiteral("张三"));
    TOperator op;
    QVERIFY(op.LoadOperator(QStringLiteral("zhang")));
    const QString oldPassword = op.Password;
    Db().ExecSQL(QStringLiteral("delete from [operator] where LoginId='zhang'"));

    // SetPassword on the vanished row reports failure and leaves op.Password as it was.
    QVERIFY(!op.SetPassword(QStringLiteral("other")));
    QCOMPARE(op.Password, oldPassword);

    try {
        // UpdateOperator must throw an EAppError whose message names the login rather than return
        // as if it had saved.
        operators.UpdateOperator(QStringLiteral("zhang"), {}, QStringLiteral(",10,"), {}, {},
                                 QStringLiteral("李四"), true);
        QFAIL("an update of a deleted operator reported success");
    } catch (const EAppError& e) {
        QVERIFY2(e.Message().contains(QStringLiteral("zhang")), qPrintable(e.Message()));
    }
    // The list row keeps the values it showed before the failed update.
    QVERIFY(operators.DataSet().Locate(QStringLiteral("LoginId"), QStringLiteral("zhang")));
    QCOMPARE(operators.NameField->AsString(), QStringLiteral("张三"));
    QCOMPARE(operators.RightsField->AsString(), QStringLiteral(",9,"));
}

void TestOperators::advancedRightsRoundTrip() {
    Db().ExecSQL(QStringLiteral(
        "insert into department(Id, Code, Name) values (1, '01', '财务部'), (2, '02', '销售部')"));
    InsertOperator(QStringLiteral("zhang"), {});
    ROperatorRight right;
    right.LoginId = QStringLiteral("zhang");
    right.EmpViewAll = false;
    right.EmpDepts = {{QStringLiteral("02"), QStringLiteral("销售部")},
                      {QStringLiteral("09"), QStringLiteral("旧部门")}};
    right.GzViewAll = true;
    right.GzDepts = {{QStringLiteral("01"), QStringLiteral("财务部")}};
    // Encode writes CR LF separated lines, the Emp part before the Gz part, each flag as -1 or 0
    // and each department code numbered from 0 in list order.
    QCOMPARE(
        TOperatorRightSet::Encode(right),
        QStringLiteral(
            "EmpViewAllDept=0\r\nEmpViewDept0=02\r\nEmpViewDept1=09\r\nGzViewAllDept=-1\r\nGzViewDept0=01"));
    QVERIFY(TOperatorRightSet::SaveRights({}, {right}));

    // LoadRights with a login id returns only that operator and fills department names from the
    // department table by code.
    const QList<ROperatorRight> loaded = TOperatorRightSet::LoadRights(QStringLiteral("zhang"));
    QCOMPARE(loaded.size(), 1);
    const ROperatorRight& back = loaded.first();
    QCOMPARE(back.LoginId, QStringLiteral("zhang"));
    QCOMPARE(back.EmpViewAll, false);
    QCOMPARE(back.GzViewAll, true);
    QCOMPARE(back.EmpDepts.size(), 2);
    QCOMPARE(back.EmpDepts[0].Code, QStringLiteral("02"));
    QCOMPARE(back.EmpDepts[0].Name, QStringLiteral("销售部"));
    // Department 09 no longer exists: its code stays, without a name.
    QCOMPARE(back.EmpDepts[1].Code, QStringLiteral("09"));
    QCOMPARE(back.EmpDepts[1].Name, QString());
    QCOMPARE(back.GzDepts.size(), 1);
    QCOMPARE(back.GzDepts[0].Name, QStringLiteral("财务部"));

    // Every operator, sa included, when no name is given.
    QStringList everyone;
    for (const ROperatorRight& r : TOperatorRightSet::LoadRights())
        everyone << r.LoginId;
    everyone.sort();
    QCOMPARE(everyone, (QStringList{QStringLiteral("sa"), QStringLiteral("zhang")}));
}

void TestOperators::advancedRightsReading_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("empViewAll");
    QTest::addColumn<QString>("empCodes");
    QTest::addColumn<bool>("gzViewAll");
    QTest::addColumn<QString>("gzCodes");
    // Decode takes any non-zero number as yes and 0 as no, ignores unknown keys and empty lines,
    // accepts bare LF, and keeps numbered codes in index order, 02 then 03; text without flag
    // lines gives false for both flags.
    QTest::newRow("empty") << "" << false << "" << false << "";
    QTest::newRow("any non-zero number is yes")
        << "EmpViewAllDept=1\r\nGzViewAllDept=-1" << true << "" << true << "";
    QTest::newRow("zero is no") << "EmpViewAllDept=0\r\nGzViewAllDept=0" << false << "" << false << "";
    QTest::newRow("unknown lines ignored")
        << "Other=5\r\nEmpViewDept0=01\r\n\r\nGzViewDept0=02\r\nGzViewDept1=03" << false << "01" << false
        << "02,03";
    QTest::newRow("bare line breaks") << "EmpViewAllDept=-1\nEmpViewDept0=07" << true << "07" << false << "";
}

void TestOperators::advancedRightsReading() {
    QFETCH(QString, text);
    QFETCH(bool, empViewAll);
    QFETCH(QString, empCodes);
    QFETCH(bool, gzViewAll);
    QFETCH(QString, gzCodes);
    const ROperatorRight right = TOperatorRightSet::Decode(QStringLiteral("zhang"), text, {});
    // Joins the codes with commas so a whole department list compares as one string.
    auto codes = [](const QList<RShortDept>& depts) {
        QStringList list;
        for (const RShortDept& d : depts)
            list << d.Code;
        return list.join(u',');
    };
    QCOMPARE(right.EmpViewAll, empViewAll);
    QCOMPARE(codes(right.EmpDepts), empCodes);
    QCOMPARE(right.GzViewAll, gzViewAll);
    QCOMPARE(codes(right.GzDepts), gzCodes);
}

void TestOperators::saveRightsStandsOrFallsTogether() {
    InsertOperator(QStringLiteral("li"), {});
    InsertOperator(QStringLiteral("zhang"), {});
    const QList<ROperatorRight> loaded = TOperatorRightSet::LoadRights();
    // Three operators: sa and the two inserted.
    QCOMPARE(loaded.size(), 3);
    QList<ROperatorRight> rights = loaded;
    for (ROperatorRight& r : rights)
        r.EmpViewAll = true;
    // zhang's row disappears after the rights were read, so one of the three writes has no row to
    // update.
    Db().ExecSQL(QStringLiteral("delete from [operator] where LoginId='zhang'"));

    // The save fails as a whole: a prompt names zhang, no transaction stays open, and neither
    // remaining operator, sa or li, got EmpViewAll.
    QVERIFY(!TOperatorRightSet::SaveRights(loaded, rights));
    QVERIFY2(FFixture->Prompts().LastText().contains(QStringLiteral("zhang")),
             qPrintable(FFixture->Prompts().LastText()));
    QVERIFY(!Db().InTransaction());
    for (const ROperatorRight& r : TOperatorRightSet::LoadRights())
        QVERIFY2(!r.EmpViewAll, qPrintable(r.LoginId));

    // Nothing changed for zhang, or nothing at all: nothing is missing.
    QVERIFY(TOperatorRightSet::SaveRights({}, {}));
    QVERIFY(TOperatorRightSet::SaveRights(loaded, loaded));
}

void TestOperators::administratorsKeepEachOthersChanges_data() {
    QTest::addColumn<QString>("otherSets"); // what the other administrator writes meanwhile
    QTest::addColumn<QString>("name");      // what this window then saves
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("rights");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("storedNote");
    QTest::addColumn<QString>("storedRights");
    // Each field changed on only one side keeps that side's value. Rights merge per id: from the
    // read ,9,, there adding 10 and here adding 44 gives ,9,,10,,44,; here removing 9 while there
    // adds 10 gives ,10,.
    QTest::newRow("note there, name here") << "[Note]='他改'"
                                           << "张三丰" << "" << ",9," << "张三丰" << "他改" << ",9,";
    QTest::newRow("a right granted on each side") << "Rights=',9,,10,'"
                                                  << "张三" << "" << ",9,,44," << "张三" << "" << ",9,,10,,44,";
    QTest::newRow("a right taken here, another granted there")
        << "Rights=',9,,10,'" << "张三" << "" << "" << "张三" << "" << ",10,";
    // Here nothing differs from what the list read, so every value written there stays, the
    // emptied password included.
    QTest::newRow("everything there, nothing here") << "Name='他改', [Note]='他改', Rights=',10,', [Password]=''"
                                                    << "张三" << "" << ",9," << "他改" << "他改" << ",10,";
}

// Two administrators change the same operator, this one from the values its list read before the
// other's change: each change stays, and the list then shows what is stored.
void TestOperators::administratorsKeepEachOthersChanges() {
    QFETCH(QString, otherSets);
    QFETCH(QString, name);
    QFETCH(QString, note);
    QFETCH(QString, rights);
    TOperatorSet operators;
    operators.AddOperator(QStringLiteral("zhang"), QStringLiteral("pw"), QStringLiteral(",9,"), {}, {},
                          QStringLiteral("张三"));
    Other().Run([otherSets](TDatabase& db) {
        db.ExecSQL(QStringLiteral("update [operator] set %1 where LoginId='zhang'").arg(otherSets));
    });
    // Read after the other write, so it is the password this save must leave alone, empty in the
    // last row.
    const QString password = StoredPassword(QStringLiteral("zhang"));
    // An empty password with true, so the stored password is kept.
    operators.UpdateOperator(QStringLiteral("zhang"), QString(), rights, note, QString(), name, true);

    TOperator op;
    QVERIFY(op.LoadOperator(QStringLiteral("zhang")));
    QTEST(op.Name, "storedName");
    QTEST(op.Note, "storedNote");
    QTEST(op.Rights, "storedRights");
    QCOMPARE(op.Password, password);
    // The list's own row is refreshed to the stored values, not left with what this window saved.
    QVERIFY(operators.DataSet().Locate(QStringLiteral("LoginId"), QStringLiteral("zhang")));
    QTEST(operators.NameField->AsString(), "storedName");
    QTEST(operators.NoteField->AsString(), "storedNote");
    QTEST(operators.RightsField->AsString(), "storedRights");
    QCOMPARE(operators.PasswdField->AsString(), password);
}

void TestOperators::mergingAdvancedRights_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<QString>("edited");
    QTest::addColumn<QString>("merged");
    const QString none = QStringLiteral("EmpViewAllDept=0\r\nGzViewAllDept=0");
    // Merge takes the stored, the loaded and the edited rights. A flag changed here wins over the
    // stored one; otherwise the stored value stays. In the third row, stored 01,03, loaded 01 and
    // edited 02: 01 was removed here, 03 added there and 02 here, giving 03 then 02, stored order
    // first. A code added on both sides appears once.
    QTest::newRow("nothing changed here") << "EmpViewAllDept=-1\r\nGzViewAllDept=0" << none << none
                                          << "EmpViewAllDept=-1\r\nGzViewAllDept=0";
    QTest::newRow("a flag changed here") << "EmpViewAllDept=0\r\nEmpViewDept0=03\r\nGzViewAllDept=0" << none
                                         << "EmpViewAllDept=0\r\nGzViewAllDept=-1"
                                         << "EmpViewAllDept=0\r\nEmpViewDept0=03\r\nGzViewAllDept=-1";
    QTest::newRow("a department on each side")
        << "EmpViewAllDept=0\r\nEmpViewDept0=01\r\nEmpViewDept1=03\r\nGzViewAllDept=0"
        << "EmpViewAllDept=0\r\nEmpViewDept0=01\r\nGzViewAllDept=0"
        << "EmpViewAllDept=0\r\nEmpViewDept0=02\r\nGzViewAllDept=0"
        << "EmpViewAllDept=0\r\nEmpViewDept0=03\r\nEmpViewDept1=02\r\nGzViewAllDept=0";
    QTest::newRow("the same department on both sides")
        << "EmpViewAllDept=0\r\nGzViewAllDept=0\r\nGzViewDept0=05" << none
        << "EmpViewAllDept=0\r\nGzViewAllDept=0\r\nGzViewDept0=05"
        << "EmpViewAllDept=0\r\nGzViewAllDept=0\r\nGzViewDept0=05";
}

void TestOperators::mergingAdvancedRights() {
    QFETCH(QString, stored);
    QFETCH(QString, loaded);
    QFETCH(QString, edited);
    auto decode = [](const QString& text) {
        return TOperatorRightSet::Decode(QStringLiteral("zhang"), text, {});
    };
    QTEST(TOperatorRightSet::Encode(TOperatorRightSet::Merge(decode(stored), decode(loaded), decode(edited))),
          "merged");
}

// The rights window read every operator; another administrator changed two of them before this one
// saved its change to one: the other's changes stay.
void TestOperators::advancedRightsKeepAnotherAdministratorsChanges() {
    InsertOperator(QStringLiteral("li"), {});
    InsertOperator(QStringLiteral("zhang"), {});
    const QString both = QStringLiteral("EmpViewAllDept=0\r\nEmpViewDept0=01\r\nGzViewAllDept=0");
    // li and zhang both start with department 01 and no flags; sa keeps its own text.
    Db().ExecSQL(QStringLiteral("update [operator] set XRights=:X where LoginId<>'sa'"),
                 {MakeParam(QStringLiteral("X"), both)});
    const QList<ROperatorRight> loaded = TOperatorRightSet::LoadRights();
    QList<ROperatorRight> edited = loaded;
    // Index 2 relies on LoadRights returning sa, li, zhang in that order, checked next.
    ROperatorRight& zhang = edited[2];
    QCOMPARE(zhang.LoginId, QStringLiteral("zhang"));
    zhang.EmpDepts.clear();
    zhang.GzViewAll = true;
    // Between this side's read and its save, the other workstation gives li EmpViewAll only and
    // adds department 02 to zhang.
    Other().Run([](TDatabase& db) {
        db.ExecSQL(QStringLiteral("update [operator] set XRights='EmpViewAllDept=-1' where LoginId='li'"));
        const QString added =
            QStringLiteral("EmpViewAllDept=0\r\nEmpViewDept0=01\r\nEmpViewDept1=02\r\nGzViewAllDept=0");
        db.ExecSQL(QStringLiteral("update [operator] set XRights=:X where LoginId='zhang'"),
                   {MakeParam(QStringLiteral("X"), added)});
    });

    // li is unchanged here, so the other's text stays exactly; for zhang, 01 removed here, 02
    // added there and GzViewAll set here combine, and no prompt is raised.
    QVERIFY(TOperatorRightSet::SaveRights(loaded, edited));
    QCOMPARE(StoredXRights(QStringLiteral("li")), QStringLiteral("EmpViewAllDept=-1"));
    QCOMPARE(StoredXRights(QStringLiteral("zhang")),
             QStringLiteral("EmpViewAllDept=0\r\nEmpViewDept0=02\r\nGzViewAllDept=-1"));
    QVERIFY(FFixture->Prompts().Messages.isEmpty());
}

// Another workstation adds the same login name after this one checked it and before its insert.
void TestOperators::aNameTakenMeanwhileIsRefusedInTheSystemsWords() {
    TOperatorSet operators;
    const int listed = operators.DataSet().RecordCount();
    QString refusal;
    // The other insert lands between this side's check and its insert; AddOperator must turn the
    // failed insert into the exact message checked below.
    Other().Race(
        [](TDatabase& db) {
            db.ExecSQL(QStringLiteral("insert into [operator](LoginId,[Password],Name,Contact,[Note],Rights,"
                                      "XRights)values('wang','','王五','','','','')"));
        },
        [&] {
            try {
                operators.AddOperator(QStringLiteral("wang"), QStringLiteral("pw"), {}, {}, {},
                                      QStringLiteral("王"));
            } catch (const EAppError& e) {
                refusal = e.Message();
            }
        });
    QCOMPARE(refusal, QStringLiteral("登陆名 wang 已经存在,请换一个登陆名."));
    // The refused add leaves this list's row count as it was, and the stored row is the other
    // workstation's, name and all.
    QCOMPARE(operators.DataSet().RecordCount(), listed);
    TOperator op;
    QVERIFY(op.LoadOperator(QStringLiteral("wang")));
    QCOMPARE(op.Name, QStringLiteral("王五"));
}

QTEST_MAIN(TestOperators)
#include "tst_operators.moc"

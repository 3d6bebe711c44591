/*
 * Drives the login dialog and the password-change dialog through their widgets, as an operator
 * would, against a fresh test database for each test function. It then checks the current-operator
 * globals, the stored Password column, the remembered last login id and the prompts the fixture
 * recorded. init builds the fixture, deletes the settings file and clears CurrentOperator and
 * CurrentOperatorRights, then inserts the operators zhang and li with digested passwords; cleanup
 * clears the globals again, so no test starts logged in. Password-change tests put a lambda into
 * RunDialog that fills the fields and clicks a button, so every showing of that dialog is scripted
 * and counted.
 */
#include "operators/Login.h"
#include "operators/PasswordChanger.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "config/Configer.h"
#include "operators/CurrentOperator.h"
#include "operators/PasswordHash.h"
#include "support/TestDatabase.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Reads the Password column straight from the table rather than through TOperator, so a test can
// tell whether plain text or a digest is stored.
QString StoredPassword(const QString& loginId) {
    return VarToText(
        Db().SelectValue(QStringLiteral("select [Password] from [operator] where LoginId=:LoginId"),
                         {MakeParam(QStringLiteral("LoginId"), loginId)}));
}

// Fills the editable login-name box and the password field, clicks OK and reports acceptance. A
// refused attempt leaves result() other than Accepted, so one dialog object serves several
// attempts in a row, as in wrongNamesAndPasswordsAreAskedAgain.
bool TryLogin(TLoginFrm& login, const QString& loginId, const QString& password) {
    login.LoginIdBox()->setEditText(loginId);
    login.PasswordEdit()->setText(password);
    login.OkButton()->click();
    return login.result() == QDialog::Accepted;
}

// Exact prompt texts, leading CR LF and trailing tab included, compared with the fixture's
// recorded prompts: kAdvice follows a login with an empty password, kChanged a saved password
// change, kWrongCurrent a current password that fails the check. A change of wording in the
// dialogs must be repeated here.
const QString kAdvice = QStringLiteral("\r\n您的密码为空,建议您在\"文件\"菜单的\"更改密码\"中设置密码.\t");
const QString kChanged = QStringLiteral("\r\n密码更改成功! 下次登陆时请使用新密码.\t");
const QString kWrongCurrent = QStringLiteral("\r\n当前密码验证失败,请确认并重新输入.\t");

} // namespace

// The login and password windows, driven as the operator would drive them.
class TestLogin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void opensWithTheLastName_data();
    void opensWithTheLastName();
    void wrongNamesAndPasswordsAreAskedAgain();
    void emptyPasswordLogsInWithAdvice();
    void enterInThePasswordBoxLogsIn();
    void plainPasswordBecomesADigestAtLogin();
    void failedLoginKeepsThePreviousOperatorWhole();
    void changePassword_data();
    void changePassword();
    void differingNewPasswordsKeepTheDialogOpen();
    void wrongCurrentPasswordShowsTheDialogAgain();

private:
    // Made in init and reset in cleanup, so each test function starts from its own fixture; its
    // Prompts() holds only the messages raised since then, which keeps counts such as
    // Messages.size() == 1 exact.
    std::unique_ptr<TDbFixture> FFixture;
};

void TestLogin::init() {
    FFixture = std::make_unique<TDbFixture>();
    // Without this, a last login id saved by an earlier test or run would be shown, and the
    // first-start row of opensWithTheLastName, which expects sa, would fail.
    QFile::remove(TConfiger::FileName());
    // The current operator and rights are process-wide; clearing them keeps a login from one test
    // out of the next, where checks such as CurrentOperator().LoginId.isEmpty() rely on it.
    CurrentOperator() = TOperator();
    CurrentOperatorRights() = ROperatorRight();
    // The digests are made once: each costs what a login costs.
    static const QString zhang = TPasswordHash::Make(QStringLiteral("pz"));
    static const QString li = TPasswordHash::Make(QStringLiteral("pl"));
    const QString sql =
        QStringLiteral("insert into [operator](LoginId,[Password],Name,Contact,[Note],Rights,XRights)"
                       "values(:LoginId,:Password,:Name,'','',:Rights,:XRights)");
    // zhang gets right 44, written with a comma on each side as the Rights column stores ids, and
    // the advanced-rights text EmpViewAllDept=-1, which after login shows as
    // CurrentOperatorRights().EmpViewAll being true.
    Db().ExecSQL(sql, {MakeParam(QStringLiteral("LoginId"), QStringLiteral("zhang")),
                       MakeParam(QStringLiteral("Password"), zhang),
                       MakeParam(QStringLiteral("Name"), QStringLiteral("张三")),
                       MakeParam(QStringLiteral("Rights"), QStringLiteral(",44,")),
                       MakeParam(QStringLiteral("XRights"), QStringLiteral("EmpViewAllDept=-1"))});
    // li gets no rights at all, both columns empty, and serves where only the password matters.
    Db().ExecSQL(sql, {MakeParam(QStringLiteral("LoginId"), QStringLiteral("li")),
                       MakeParam(QStringLiteral("Password"), li),
                       MakeParam(QStringLiteral("Name"), QStringLiteral("李四")),
                       MakeParam(QStringLiteral("Rights"), QString()),
                       MakeParam(QStringLiteral("XRights"), QString())});
}

void TestLogin::cleanup() {
    CurrentOperator() = TOperator();
    CurrentOperatorRights() = ROperatorRight();
    FFixture.reset();
}

// last is what the settings file holds before the dialog opens, shown is what the name box must
// then show: with nothing saved the box falls back to sa.
void TestLogin::opensWithTheLastName_data() {
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("shown");
    QTest::newRow("first start") << ""
                                 << "sa";
    QTest::newRow("remembered") << "li"
                                << "li";
}

void TestLogin::opensWithTheLastName() {
    QFETCH(QString, last);
    QFETCH(QString, shown);
    // Saved before the dialog is built, since the dialog picks the name when it is constructed.
    if (!last.isEmpty())
        TConfiger::SaveLastLoginId(last);
    TLoginFrm login;
    QCOMPARE(login.LoginIdBox()->currentText(), shown);
    QStringList listed;
    for (int i = 0; i < login.LoginIdBox()->count(); ++i)
        listed << login.LoginIdBox()->itemText(i);
    // Sorted because only the set of names is asserted, not their order; sa, which can log in
    // (emptyPasswordLogsInWithAdvice) and is the default text, is not among the listed items.
    listed.sort();
    QCOMPARE(listed, (QStringList{QStringLiteral("li"), QStringLiteral("zhang")}));
    // Focus starts in the password field, so the operator can type the password at once under the
    // preselected name.
    QCOMPARE(login.focusWidget(), login.PasswordEdit());
    QCOMPARE(login.PasswordEdit()->echoMode(), QLineEdit::Password);
}

void TestLogin::wrongNamesAndPasswordsAreAskedAgain() {
    TLoginFrm login;
    // Passwords compare case-sensitively, so PZ is refused; the refused text is then selected with
    // focus back in the password field, so typing replaces it.
    QVERIFY(!TryLogin(login, QStringLiteral("zhang"), QStringLiteral("PZ")));
    QCOMPARE(login.PasswordEdit()->selectedText(), QStringLiteral("PZ"));
    QCOMPARE(login.focusWidget(), login.PasswordEdit());
    // An unknown name and an empty name are refused too; none of the three refusals raises a
    // prompt, sets the current operator or saves a last login id.
    QVERIFY(!TryLogin(login, QStringLiteral("nobody"), QStringLiteral("pz")));
    QVERIFY(!TryLogin(login, QString(), QString()));
    QVERIFY(FFixture->Prompts().Messages.isEmpty());
    QVERIFY(CurrentOperator().LoginId.isEmpty());
    QCOMPARE(TConfiger::LoadLastLoginId(), QString());

    // The right password sets CurrentOperator from the operator row and CurrentOperatorRights from
    // its XRights text, and saves zhang as the last login id.
    QVERIFY(TryLogin(login, QStringLiteral("zhang"), QStringLiteral("pz")));
    QVERIFY(FFixture->Prompts().Messages.isEmpty());
    QCOMPARE(CurrentOperator().LoginId, QStringLiteral("zhang"));
    QCOMPARE(CurrentOperator().Name, QStringLiteral("张三"));
    QVERIFY(CurrentOperator().HasRight(44));
    QCOMPARE(CurrentOperatorRights().LoginId, QStringLiteral("zhang"));
    QVERIFY(CurrentOperatorRights().EmpViewAll);
    QCOMPARE(TConfiger::LoadLastLoginId(), QStringLiteral("zhang"));
}

void TestLogin::emptyPasswordLogsInWithAdvice() {
    TLoginFrm login;
    QCOMPARE(login.LoginIdBox()->currentText(), QStringLiteral("sa"));
    // A single space is not an empty password and is refused; only a truly empty one logs sa in,
    // with the advice prompt and nothing else.
    QVERIFY(!TryLogin(login, QStringLiteral("sa"), QStringLiteral(" ")));
    QVERIFY(TryLogin(login, QStringLiteral("sa"), QString()));
    QCOMPARE(FFixture->Prompts().Texts(), QStringList{kAdvice});
    QCOMPARE(CurrentOperator().LoginId, QStringLiteral("sa"));
    QVERIFY(CurrentOperator().HasRight(100001));
    QCOMPARE(TConfiger::LoadLastLoginId(), QStringLiteral("sa"));
}

void TestLogin::enterInThePasswordBoxLogsIn() {
    TLoginFrm login;
    login.LoginIdBox()->setEditText(QStringLiteral("li"));
    // Shown so that visibility tells a refused login, still visible, from an accepted one, hidden.
    login.show();
    QVERIFY(QTest::qWaitForWindowExposed(&login));
    QTest::keyClicks(login.PasswordEdit(), QStringLiteral("wrong"));
    // Return with a wrong password keeps the dialog open and selects the typed text, so the
    // keyClicks that follow replace it: the field then holds pl, not wrongpl.
    QTest::keyClick(login.PasswordEdit(), Qt::Key_Return);
    QVERIFY(login.isVisible());
    QCOMPARE(login.PasswordEdit()->selectedText(), QStringLiteral("wrong"));
    QTest::keyClicks(login.PasswordEdit(), QStringLiteral("pl"));
    // The keypad Enter key accepts as Return does, and the dialog hides.
    QTest::keyClick(login.PasswordEdit(), Qt::Key_Enter);
    QCOMPARE(login.result(), int(QDialog::Accepted));
    QVERIFY(!login.isVisible());
    QCOMPARE(CurrentOperator().LoginId, QStringLiteral("li"));
}

void TestLogin::plainPasswordBecomesADigestAtLogin() {
    // A plain-text password planted in the row, which login must still accept and then replace
    // with a digest.
    Db().ExecSQL(QStringLiteral("update [operator] set [Password]='Old1' where LoginId='li'"));
    TLoginFrm login;
    // Plain text also compares case-sensitively, and a refused attempt leaves the stored text
    // untouched.
    QVERIFY(!TryLogin(login, QStringLiteral("li"), QStringLiteral("old1")));
    QCOMPARE(StoredPassword(QStringLiteral("li")), QStringLiteral("Old1"));
    QVERIFY(TryLogin(login, QStringLiteral("li"), QStringLiteral("Old1")));
    const QString stored = StoredPassword(QStringLiteral("li"));
    // After the accepted login the column holds a digest of the same password, and the logged-in
    // operator carries that digest rather than the old text.
    QVERIFY(TPasswordHash::IsHash(stored));
    QVERIFY(TPasswordHash::Verify(QStringLiteral("Old1"), stored));
    QCOMPARE(CurrentOperator().Password, stored);
}

// Logging in again as li while the advanced rights cannot be read: zhang stays logged in, with
// zhang's rights, and the operator is told why.
void TestLogin::failedLoginKeepsThePreviousOperatorWhole() {
    TLoginFrm first;
    QVERIFY(TryLogin(first, QStringLiteral("zhang"), QStringLiteral("pz")));
    // Renaming the department table makes the advanced-rights read fail during li's login; it is
    // renamed back straight after the attempt, before the checks.
    Db().ExecSQL(QStringLiteral("alter table department rename to department_gone"));
    TLoginFrm again;
    QVERIFY(!TryLogin(again, QStringLiteral("li"), QStringLiteral("pl")));
    Db().ExecSQL(QStringLiteral("alter table department_gone rename to department"));
    // One prompt explains the failure, and every part of the login state, operator, rights and
    // last login id, is still zhang's.
    QCOMPARE(FFixture->Prompts().Messages.size(), 1);
    QCOMPARE(CurrentOperator().LoginId, QStringLiteral("zhang"));
    QCOMPARE(CurrentOperator().Name, QStringLiteral("张三"));
    QVERIFY(CurrentOperator().HasRight(44));
    QCOMPARE(CurrentOperatorRights().LoginId, QStringLiteral("zhang"));
    QVERIFY(CurrentOperatorRights().EmpViewAll);
    QCOMPARE(TConfiger::LoadLastLoginId(), QStringLiteral("zhang"));
}

// deletedElsewhere removes zhang's row after it was loaded into op; pressOk picks OK or Cancel;
// changed is what ChangePassword must return.
void TestLogin::changePassword_data() {
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("fresh");
    QTest::addColumn<bool>("deletedElsewhere");
    QTest::addColumn<bool>("pressOk");
    QTest::addColumn<bool>("changed");
    QTest::newRow("changed") << "pz"
                             << "neu" << false << true << true;
    QTest::newRow("to an empty password") << "pz"
                                          << "" << false << true << true;
    QTest::newRow("cancelled") << "pz"
                               << "neu" << false << false << false;
    QTest::newRow("operator deleted elsewhere") << "pz"
                                                << "neu" << true << true << false;
}

void TestLogin::changePassword() {
    QFETCH(QString, current);
    QFETCH(QString, fresh);
    QFETCH(bool, deletedElsewhere);
    QFETCH(bool, pressOk);
    QFETCH(bool, changed);
    TOperator op;
    // op is loaded before any deletion, so it holds the digest the row had; before then proves
    // that a failed change leaves op as it was.
    QVERIFY(op.LoadOperator(QStringLiteral("zhang")));
    const QString before = op.Password;
    if (deletedElsewhere)
        Db().ExecSQL(QStringLiteral("delete from [operator] where LoginId='zhang'"));

    TPasswordChangerFrm dialog;
    int shown = 0;
    // Scripts each showing: counts it, and returns false at once unless the login-name field shows
    // zhang and is disabled, so a wrongly filled or editable name makes ChangePassword report no
    // change.
    dialog.RunDialog = [&](TPasswordChangerFrm& d) {
        ++shown;
        if (d.LoginIdEdit()->text() != u"zhang" || d.LoginIdEdit()->isEnabled())
            return false;
        d.OldPasswordEdit()->setText(current);
        d.NewPasswordEdit()->setText(fresh);
        d.NewPasswordAgainEdit()->setText(fresh);
        (pressOk ? d.OkButton() : d.CancelButton())->click();
        return d.result() == QDialog::Accepted;
    };
    QCOMPARE(dialog.ChangePassword(op), changed);
    // Every row shows the dialog exactly once: cancelling, succeeding and the deleted-row failure
    // all end without showing it again.
    QCOMPARE(shown, 1);

    const QStringList texts = FFixture->Prompts().Texts();
    QCOMPARE(texts.contains(kChanged), changed);
    if (deletedElsewhere)
        QVERIFY(texts.size() == 1 && texts.first().contains(QStringLiteral("zhang")));
    if (!pressOk)
        QVERIFY(texts.isEmpty());
    if (changed) {
        QCOMPARE(op.Password, StoredPassword(QStringLiteral("zhang")));
        // The stored value is a digest, never the new text itself, except for an empty new
        // password, which may stay empty.
        QVERIFY(op.Password != fresh || fresh.isEmpty());
        TOperator again;
        QVERIFY(again.LoadOperator(QStringLiteral("zhang")));
        // A reload accepts the new password and refuses the old one, whether the new one became a
        // digest or stayed empty.
        QVERIFY(again.CheckPassword(fresh));
        QVERIFY(!again.CheckPassword(current));
    } else {
        QCOMPARE(op.Password, before);
        // With the row deleted there is no stored value to compare.
        if (!deletedElsewhere)
            QCOMPARE(StoredPassword(QStringLiteral("zhang")), before);
    }
}

void TestLogin::differingNewPasswordsKeepTheDialogOpen() {
    TOperator op;
    QVERIFY(op.LoadOperator(QStringLiteral("zhang")));
    TPasswordChangerFrm dialog;
    bool cleared = false;
    dialog.RunDialog = [&](TPasswordChangerFrm& d) {
        d.OldPasswordEdit()->setText(QStringLiteral("pz"));
        // The two new passwords differ only in case, which counts as different.
        d.NewPasswordEdit()->setText(QStringLiteral("a1"));
        d.NewPasswordAgainEdit()->setText(QStringLiteral("A1"));
        d.OkButton()->click();
        if (d.result() == QDialog::Accepted)
            return true;
        // After the refused OK the dialog has cleared both new fields, kept the current password
        // and moved focus to the first new field, all within the same showing.
        cleared = d.NewPasswordEdit()->text().isEmpty() && d.NewPasswordAgainEdit()->text().isEmpty() &&
                  d.OldPasswordEdit()->text() == u"pz" && d.focusWidget() == d.NewPasswordEdit();
        // Typed again, the same both times.
        d.NewPasswordEdit()->setText(QStringLiteral("a1"));
        d.NewPasswordAgainEdit()->setText(QStringLiteral("a1"));
        d.OkButton()->click();
        return d.result() == QDialog::Accepted;
    };
    QVERIFY(dialog.ChangePassword(op));
    QVERIFY(cleared);
    // Two prompts: the mismatch message, shown without an icon, then kChanged; RunDialog ran once
    // because the mismatch keeps the dialog open rather than showing it again.
    QCOMPARE(FFixture->Prompts().Messages.size(), 2);
    const TMessageRequest& plain = FFixture->Prompts().Messages.first();
    QCOMPARE(plain.Text, QStringLiteral("两次输入的新密码不一样,请确认并重新输入."));
    QCOMPARE(plain.Icon, TPromptIcon::None);
    QCOMPARE(FFixture->Prompts().LastText(), kChanged);
    QVERIFY(TPasswordHash::Verify(QStringLiteral("a1"), StoredPassword(QStringLiteral("zhang"))));
}

void TestLogin::wrongCurrentPasswordShowsTheDialogAgain() {
    TOperator op;
    QVERIFY(op.LoadOperator(QStringLiteral("zhang")));
    TPasswordChangerFrm dialog;
    QStringList seen;
    dialog.RunDialog = [&](TPasswordChangerFrm& d) {
        // Records the fields as each showing finds them: the first sees all three empty, the
        // second sees what the first typed, so a wrong current password does not clear them.
        seen << d.OldPasswordEdit()->text() + u'|' + d.NewPasswordEdit()->text() + u'|' +
                    d.NewPasswordAgainEdit()->text();
        // The first showing types the current password in the wrong case, the second the right
        // one.
        d.OldPasswordEdit()->setText(seen.size() == 1 ? QStringLiteral("PZ") : QStringLiteral("pz"));
        d.NewPasswordEdit()->setText(QStringLiteral("n2"));
        d.NewPasswordAgainEdit()->setText(QStringLiteral("n2"));
        d.OkButton()->click();
        return d.result() == QDialog::Accepted;
    };
    QVERIFY(dialog.ChangePassword(op));
    QCOMPARE(seen, (QStringList{QStringLiteral("||"), QStringLiteral("PZ|n2|n2")}));
    // kWrongCurrent precedes kChanged, each exactly once.
    QCOMPARE(FFixture->Prompts().Texts(), (QStringList{kWrongCurrent, kChanged}));
    QVERIFY(TPasswordHash::Verify(QStringLiteral("n2"), StoredPassword(QStringLiteral("zhang"))));
}

QTEST_MAIN(TestLogin)
#include "tst_login.moc"

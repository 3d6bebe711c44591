/*
 * Tests the user-facing helpers without showing any window: message boxes, questions, input and
 * file dialogs, the command guard, date bounds, the open-data-set check and the home folder. init
 * installs a TScriptedPrompter through a TPrompterScope for each test. The prompter records every
 * request in its lists and answers from its queues, and a prompt with nothing queued takes its
 * default answer.
 */
#include "data/CommandGuard.h"
#include "data/DateHelpers.h"
#include "data/Errors.h"
#include "data/HomeFolder.h"
#include "data/ScriptedPrompter.h"
#include <QtTest>

class TestPrompts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void showInfoFramesTheText();
    void confirmDeleteIsTrueOnlyForOk_data();
    void confirmDeleteIsTrueOnlyForOk();
    void questionsAnswerFromTheScript();
    void commandGuard_data();
    void commandGuard();
    void weekAndMonthBounds_data();
    void weekAndMonthBounds();
    void openDataSetGuard();
    void homeFolderComesFromTheEnvironment();

private:
    std::unique_ptr<TScriptedPrompter> FPrompts;
    std::unique_ptr<TPrompterScope> FScope;
};

void TestPrompts::init() {
    FPrompts = std::make_unique<TScriptedPrompter>();
    FScope = std::make_unique<TPrompterScope>(*FPrompts);
}

void TestPrompts::cleanup() {
    // The scope refers to the prompter, so it is ended before the prompter is destroyed.
    FScope.reset();
    FPrompts.reset();
}

void TestPrompts::showInfoFramesTheText() {
    ShowInfo(QStringLiteral("保存成功"));
    QCOMPARE(FPrompts->Messages.size(), 1);
    const TMessageRequest& box = FPrompts->Messages.first();
    // ShowInfo frames the text with a line break before it and a tab after it.
    QCOMPARE(box.Text, QStringLiteral("\r\n保存成功\t"));
    QCOMPARE(box.Icon, TPromptIcon::Information);
    QCOMPARE(box.Buttons, QList<TPromptButton>{TPromptButton::Ok});
    QCOMPARE(box.Caption, QStringLiteral("瑞禾工资管理系统"));
}

void TestPrompts::confirmDeleteIsTrueOnlyForOk_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("result");
    // The question starts with a lone carriage return and ends with two tabs, and an empty name is
    // replaced by a stock wording for the current record.
    QTest::newRow("ok") << "财务部" << int(TPromptButton::Ok) << "\r您确定要删除 财务部 吗?\t\t" << true;
    QTest::newRow("cancel") << "财务部" << int(TPromptButton::Cancel) << "\r您确定要删除 财务部 吗?\t\t" << false;
    QTest::newRow("empty name") << "" << int(TPromptButton::Ok) << "\r您确定要删除 当前记录 吗?\t\t" << true;
}

void TestPrompts::confirmDeleteIsTrueOnlyForOk() {
    QFETCH(QString, name);
    QFETCH(int, answer);
    QFETCH(QString, text);
    QFETCH(bool, result);
    FPrompts->ButtonAnswers.enqueue(TPromptButton(answer));
    // Only an Ok answer confirms, and the box carries a warning icon.
    QCOMPARE(ConfirmDelete(name), result);
    QCOMPARE(FPrompts->LastText(), text);
    QCOMPARE(FPrompts->Messages.last().Icon, TPromptIcon::Warning);
}

void TestPrompts::questionsAnswerFromTheScript() {
    FPrompts->ButtonAnswers.enqueue(TPromptButton::No);
    QVERIFY(!AskYesNo(QStringLiteral("继续吗?")));
    QVERIFY(!AskYesNo(QStringLiteral("默认否?"), false)); // empty queue: the default button
    // With nothing queued and no default given, AskOkCancel returns true.
    QVERIFY(AskOkCancel(QStringLiteral("默认确定?")));

    FPrompts->InputAnswers.enqueue(QStringLiteral("新名称"));
    QCOMPARE(InputBox(QStringLiteral("重命名"), QStringLiteral("标题"), QStringLiteral("旧")).value_or(QString()),
             QStringLiteral("新名称"));
    // The third argument is the prefilled text, recorded on the request.
    QCOMPARE(FPrompts->Inputs.last().Text, QStringLiteral("旧"));
    // With no input queued, the box counts as cancelled and gives no value.
    QVERIFY(!InputBox(QStringLiteral("重命名"), QStringLiteral("标题")).has_value());

    FPrompts->FileAnswers.enqueue(QStringLiteral("/tmp/a.fr3"));
    QCOMPARE(OpenFileDialog(QStringLiteral("打开"), QStringLiteral("Fr3文件|*.Fr3|所有文件|*.*")), QStringLiteral("/tmp/a.fr3"));
    // With no file queued, the dialog gives an empty path; the request still records save mode and
    // the default suffix.
    QCOMPARE(SaveFileDialog(QStringLiteral("保存"), QString(), QStringLiteral("fr3")), QString());
    QCOMPARE(FPrompts->Files.last().Mode, TFileRequest::SaveFile);
    QCOMPARE(FPrompts->Files.last().DefaultSuffix, QStringLiteral("fr3"));
}

void TestPrompts::commandGuard_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("runs to the end") << 0 << true << QStringList{};
    // An EAppError message is shown framed like ShowInfo, and a database message keeps its own
    // inner line break.
    QTest::newRow("error is shown") << 1 << false << QStringList{"\r\n编码不能为空\t"};
    QTest::newRow("database error is shown") << 2 << false << QStringList{"\r\nno such table\r\nselect 1\t"};
    QTest::newRow("abort is silent") << 3 << false << QStringList{};
    QTest::newRow("standard exception is shown") << 4 << false << QStringList{"\r\nbad\t"};
}

void TestPrompts::commandGuard() {
    QFETCH(int, kind);
    QFETCH(bool, completed);
    QFETCH(QStringList, shown);
    bool after = false;
    // RunCommand returns true only if the body ran to its end; `after` shows whether the code
    // after the switch was reached.
    const bool result = RunCommand([&] {
        switch (kind) {
        case 1:
            throw EAppError(QStringLiteral("编码不能为空"));
        case 2:
            throw EDatabaseError(QStringLiteral("no such table\r\nselect 1"));
        case 3:
            // Abort leaves the body by itself: this row expects nothing shown and `after` still
            // false.
            Abort();
        case 4:
            throw std::runtime_error("bad");
        }
        after = true;
    });
    QCOMPARE(result, completed);
    QCOMPARE(after, completed);
    QCOMPARE(FPrompts->Texts(), shown);
}

void TestPrompts::weekAndMonthBounds_data() {
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QDate>("weekFirst");
    QTest::addColumn<QDate>("weekLast");
    QTest::addColumn<QDate>("monthLast");
    // Weeks run Sunday to Saturday, so Saturday 2013-01-05 closes the week that began on
    // 2012-12-30.
    QTest::newRow("saturday") << QDate(2013, 1, 5) << QDate(2012, 12, 30) << QDate(2013, 1, 5) << QDate(2013, 1, 31);
    QTest::newRow("sunday starts the week") << QDate(2013, 1, 6) << QDate(2013, 1, 6) << QDate(2013, 1, 12)
                                            << QDate(2013, 1, 31);
    // 2024 is a leap year, so February ends on the 29th.
    QTest::newRow("leap february") << QDate(2024, 2, 14) << QDate(2024, 2, 11) << QDate(2024, 2, 17)
                                   << QDate(2024, 2, 29);
}

void TestPrompts::weekAndMonthBounds() {
    QFETCH(QDate, day);
    QFETCH(QDate, weekFirst);
    QFETCH(QDate, weekLast);
    QFETCH(QDate, monthLast);
    QCOMPARE(FirstDayOfWeek(day), weekFirst);
    QCOMPARE(LastDayOfWeek(day), weekLast);
    QCOMPARE(FirstDayOfMonth(day), QDate(day.year(), day.month(), 1));
    QCOMPARE(LastDayOfMonth(day), monthLast);
}

void TestPrompts::openDataSetGuard() {
    QVERIFY(CheckDataSetOpen(true));
    QVERIFY(FPrompts->Messages.isEmpty());
    QVERIFY(!CheckDataSetOpen(false));
    // The guard's message has a leading line break but no closing tab, unlike ShowInfo.
    QCOMPARE(FPrompts->Texts(), QStringList{"\r\n系统提示：请先打开数据集再操作."});
}

void TestPrompts::homeFolderComesFromTheEnvironment() {
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("nested/home"));
    // HomeFolder takes its path from ZQHRM_HOME and creates the folder, missing parents included.
    qputenv("ZQHRM_HOME", home.toUtf8());
    QCOMPARE(HomeFolder(), home);
    QVERIFY(QFileInfo(home).isDir());
    QCOMPARE(DefaultDatabaseFile(), home + QStringLiteral("/zqhrmw.db"));
}

QTEST_GUILESS_MAIN(TestPrompts)
#include "tst_prompts.moc"

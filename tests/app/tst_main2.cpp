/*
 * Drives the main window Tmain2Frm against a test database, a recording desktop and a facade whose
 * exit hooks are logged. It checks the menus, start-panel tiles, rights checks, help pages, links
 * and window placement. init builds the fixture, operator, desktop scope, facade and window in
 * that order and asserts that no prompt appeared. cleanup tears them down in reverse after
 * deleting the help window. Prompts to the user are read back from the fixture rather than from
 * dialogs, and desktop launches from FDesktop's Opened and Started lists.
 */
#include "app/CommandRegistry.h"
#include "app/Facade.h"
#include "app/Splash.h"
#include "ui/Win.h"
#include "ui/a.h"
#include "app/main2.h"
#include "data/Database.h"
#include "data/Desktop.h"
#include "operators/CurrentOperator.h"
#include "support/TestDatabase.h"
#include "data/HomeFolder.h"
#include "ui/HelpWindow.h"
#include "ui/WindowPlacement.h"
#include "ui/zqImgBtn.h"
#include <QAccessible>
#include <QLabel>
#include <QTextBrowser>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

namespace {

// Records the exit hooks in their order and whether the database was still open for each.
class TRecordingFacade : public Tmall {
public:
    // Hook names in call order, each with " (closed)" appended when the database was already
    // disconnected at that hook.
    QStringList Steps;
    void CountUse() override { Record(QStringLiteral("CountUse")); }
    void ShowFeedback(bool force) override { Record(force ? QStringLiteral("ShowFeedback(true)") : QStringLiteral("ShowFeedback(false)")); }
    void WriteExitOptions() override { Record(QStringLiteral("WriteExitOptions")); }
    void AutoBackup() override { Record(QStringLiteral("AutoBackup")); }

private:
    // Db() is read at each hook, so the suffix shows where in the exit sequence the connection
    // closes; exitRunsItsStepsInOrder expects none of the four hooks to carry it.
    void Record(const QString& step) { Steps << step + (Db().IsConnected() ? QString() : QStringLiteral(" (closed)")); }
};

// The registered commands with each opener replaced by one that records its caption and parent.
struct TOpened {
    // The caption of the command whose opener ran, and the widget passed to it as parent, which
    // moduleCommandsOpenUnderTheirRight compares with the window.
    QString Caption;
    QWidget* Parent;
};

// Copies the registered commands and replaces the opener of each available one with a lambda that
// appends to opened; unavailable commands keep theirs. opened is captured by reference, so it must
// outlive any facade built from this list.
QList<RModuleCommand> RecordingOpeners(QList<TOpened>& opened) {
    QList<RModuleCommand> commands = ModuleCommands();
    for (RModuleCommand& command : commands)
        if (command.Available())
            command.Open = [&opened, caption = command.Caption](QWidget* parent) { opened << TOpened{caption, parent}; };
    return commands;
}

// The refusal prompt text for a right number, as the window shows it when the operator lacks that
// right.
QString Refusal(int right) {
    return QStringLiteral("\r\n对不起,您没有该功能的操作权限,请与管理员联系(%1).\t").arg(right);
}

// Separators read as "-", so the expected lists can mark them the same way.
QStringList Captions(QMenu* menu) {
    QStringList captions;
    for (QAction* a : menu->actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return captions;
}

// Adds a link row in group 0 whose Note is the title followed by 说明; the tools menu shows that
// Note as the item's status tip.
void InsertLink(const QString& title, const QString& file, const QString& parameters) {
    Db().ExecSQL(QStringLiteral("insert into link(GroupId,Title,lpFile,lpParameters,[Note])values(0,:Title,:File,:Params,:Note)"),
                 {MakeParam(QStringLiteral("Title"), title), MakeParam(QStringLiteral("File"), file),
                  MakeParam(QStringLiteral("Params"), parameters), MakeParam(QStringLiteral("Note"), title + QStringLiteral("说明"))});
}

} // namespace

class TestMain2 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void captionAndMenus_data();
    void captionAndMenus();
    void narrowScreensLoseTheDecoration_data();
    void narrowScreensLoseTheDecoration();
    void toolsMenuListsEachLinkOnce();
    void linksRunWithoutAShell();
    void accessoriesFromPath();
    void hintsAndGreeting();
    void exitRunsItsStepsInOrder();
    void reloginChangesOperatorAndRights();
    void accountSetsOpenFromMenuAndStartPanel();
    void moduleCommandsShapeMenusAndStartPanel();
    void moduleCommandsOpenUnderTheirRight();
    void windowMenuFollowsTheModuleWindows();
    void helpTopics();
    void tilesAreButtonsOfTheirCommands();
    void moduleWindowsStayInTheWorkArea();
    void missingPicturesAreReportedByCode();
    void placementNearTheMouse_data();
    void placementNearTheMouse();
    void splashStatus();

private:
    std::unique_ptr<TDbFixture> FFixture;
    std::unique_ptr<TRecordingDesktop> FDesktop;
    std::unique_ptr<TDesktopScope> FDesktopScope;
    std::unique_ptr<TRecordingFacade> FFacade;
    std::unique_ptr<Tmain2Frm> FWindow;
};

void TestMain2::init() {
    FFixture = std::make_unique<TDbFixture>();
    // The shared operator is reset before the window is made, so rights set by an earlier test do
    // not carry over.
    CurrentOperator() = TOperator();
    CurrentOperator().LoginId = QStringLiteral("sa");
    FDesktop = std::make_unique<TRecordingDesktop>();
    // The scope takes FDesktop by reference, so it is created after it here and reset before it in
    // cleanup.
    FDesktopScope = std::make_unique<TDesktopScope>(*FDesktop);
    FFacade = std::make_unique<TRecordingFacade>();
    FWindow = std::make_unique<Tmain2Frm>(*FFacade);
    FWindow->SetLoginId(QStringLiteral("sa"));
    // Building the window must raise no prompt; if one appears, its texts are printed with the
    // failure.
    QVERIFY2(FFixture->Prompts().Messages.isEmpty(), qPrintable(FFixture->Prompts().Texts().join(u'|')));
}

void TestMain2::cleanup() {
    // Deleted here so that each test starts without a help window left over from the one before.
    delete THelpWindow::Instance();
    // Teardown runs in reverse of init: the window goes before the facade it was built on, and the
    // desktop scope before the desktop.
    FWindow.reset();
    FFacade.reset();
    FDesktopScope.reset();
    FDesktop.reset();
    FFixture.reset();
}

void TestMain2::captionAndMenus_data() {
    QTest::addColumn<int>("menu");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("items");
    // Each row gives a menu's index in the menu bar, its title, and its items in order, with "-"
    // for separators.
    QTest::newRow("file") << 0 << "文件(&F)"
                          << QStringList{"公司信息", "操作员及权限", "操作员高级权限", "-", "部门设置", "选项设置", "-",
                                         "初始化数据...", "备份与恢复", "数据库升级...", "-", "更改密码", "重新登陆", "-",
                                         "退出系统"};
    QTest::newRow("wage") << 1 << "工资(&G)"
                          << QStringList{"工资账套", "员工设置", "工资权限设置", "-", "计件工资", "工资表", "-",
                                         "工资记录明细表", "工资项目统计表", "月份工资统计表", "-", "福利发放"};
    // Only the fixed tool items are listed; links from the table come after the trailing
    // separator.
    QTest::newRow("tools") << 2 << "工具(&T)" << QStringList{"记事本", "计算器", "-"};
    // The window menu ends with a separator, after which the open module windows are listed.
    QTest::newRow("window") << 3 << "窗口(&W)"
                            << QStringList{"重叠", "横向并排", "竖向并排", "-", "全部最小化", "全部最大化", "全部还原", "-",
                                           "全部关闭", "-"};
    QTest::newRow("help") << 4 << "帮助(&H)"
                          << QStringList{"帮助文件", "每日一贴", "常见问题", "-", "自述文件", "最新功能", "-",
                                         "瑞禾官方网站", "给瑞禾发电子邮件", "在线反馈...", "-", "关于..."};
}

void TestMain2::captionAndMenus() {
    QFETCH(int, menu);
    QFETCH(QString, title);
    QFETCH(QStringList, items);
    // The caption, shortcut and status panel checks do not depend on the row, so they simply
    // repeat for each menu row.
    QCOMPARE(FWindow->windowTitle(), QStringLiteral("瑞禾工资管理系统 - 网络版 2.7.130115"));
    QAction* top = FWindow->menuBar()->actions().value(menu);
    QVERIFY(top);
    QCOMPARE(top->text(), title);
    QCOMPARE(Captions(top->menu()), items);
    // Ctrl+F1 belongs to the help file item; plain F1 is handled as its own route in helpTopics.
    QCOMPARE(FWindow->FindAction(QStringLiteral("帮助文件"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F1));
    QCOMPARE(FWindow->StatusPanel(1)->text(), QStringLiteral("sa"));
}

void TestMain2::narrowScreensLoseTheDecoration_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("shown");
    // 800 is the boundary: at 800 pixels the decorative images and the hint label are hidden, and
    // at 801 they show.
    QTest::newRow("800") << 800 << false;
    QTest::newRow("801") << 801 << true;
}

void TestMain2::narrowScreensLoseTheDecoration() {
    QFETCH(int, width);
    QFETCH(bool, shown);
    FWindow->ApplyScreenWidth(width);
    for (const char* name : {"Image6", "imgSystemTitle1", "imgBtnExit1", "imgBtm1", "lblHint1"}) {
        auto* widget = FWindow->findChild<QWidget*>(QString::fromLatin1(name));
        QVERIFY2(widget, name);
        // isVisibleTo is judged relative to the window, so the check holds while the window itself
        // is not shown.
        QVERIFY2(widget->isVisibleTo(FWindow.get()) == shown, name);
    }
    // The start-button panel stays visible at either width.
    QVERIFY(FWindow->findChild<QWidget*>(QStringLiteral("pnlGongzi1"))->isVisibleTo(FWindow.get()));
}

void TestMain2::toolsMenuListsEachLinkOnce() {
    InsertLink(QStringLiteral("公司网站"), QStringLiteral("IEXPLORE.EXE"), QStringLiteral("https://example.com"));
    InsertLink(QStringLiteral("工资制度"), QStringLiteral("/srv/docs/工资制度.pdf"), QString());
    // The menu is rebuilt three times, once by show, and each link must still appear once, so a
    // rebuild replaces the link items instead of adding to them.
    FWindow->RebuildToolsMenu();
    FWindow->show(); // showing rebuilds once more
    FWindow->RebuildToolsMenu();
    QCOMPARE(Captions(FWindow->ToolsMenu()), QStringList({"记事本", "计算器", "-", "公司网站", "工资制度"}));
    // Index 3 is the first link, coming right after the two accessories and the separator.
    QCOMPARE(FWindow->ToolsMenu()->actions().at(3)->statusTip(), QStringLiteral("公司网站说明"));

    // Once the row is deleted, the next rebuild drops its item.
    Db().ExecSQL(QStringLiteral("delete from link where Title='公司网站'"));
    FWindow->RebuildToolsMenu();
    QCOMPARE(Captions(FWindow->ToolsMenu()), QStringList({"记事本", "计算器", "-", "工资制度"}));
}

void TestMain2::linksRunWithoutAShell() {
    InsertLink(QStringLiteral("公司网站"), QStringLiteral("iexplore.exe"), QStringLiteral("https://example.com/a b"));
    // The parameters are split like a command line, with quotes grouping "b c" and ';' kept as a
    // plain character. They are passed to the program as arguments, so rm and -rf are only words
    // handed to echo.
    InsertLink(QStringLiteral("回显"), QStringLiteral("/bin/echo"), QStringLiteral("a \"b c\"; rm -rf x"));
    InsertLink(QStringLiteral("文档"), QStringLiteral("/srv/docs/说明.txt"), QString());
    FWindow->RebuildToolsMenu();
    // Items 3 to 5 are the three links. The browser link opens its parameter as a URL, the
    // document opens as a local-file URL, and /bin/echo is started with the split arguments.
    for (int i = 3; i < 6; ++i)
        FWindow->ToolsMenu()->actions().at(i)->trigger();
    QCOMPARE(FDesktop->Opened.size(), 2);
    QCOMPARE(FDesktop->Opened[0].host(), QStringLiteral("example.com"));
    QCOMPARE(FDesktop->Opened[1], QUrl::fromLocalFile(QStringLiteral("/srv/docs/说明.txt")));
    QCOMPARE(FDesktop->Started, QList<QStringList>{QStringList({"/bin/echo", "a", "b c;", "rm", "-rf", "x"})});
}

void TestMain2::accessoriesFromPath() {
    // The accessory is looked up among the programs FDesktop reports as present and is started by
    // its full path.
    FDesktop->Programs = {QStringLiteral("mousepad")};
    FWindow->FindAction(QStringLiteral("记事本"))->trigger();
    QCOMPARE(FDesktop->Started, QList<QStringList>{QStringList{"/usr/bin/mousepad"}});
    FWindow->FindAction(QStringLiteral("计算器"))->trigger();
    // No calculator is among the programs, so the user gets a prompt instead of a launch.
    QCOMPARE(FFixture->Prompts().Texts(), QStringList{"\r\n没有找到计算器程序.\t"});
}

void TestMain2::hintsAndGreeting() {
    auto* button = FWindow->findChild<TzqImgBtn*>(QStringLiteral("imgBtnMonth1"));
    QVERIFY(button);
    // Hovering, plus an Enter event, puts the tile's caption and description in the hint label;
    // Leave brings back the greeting for the logged-in operator.
    button->SetHover(true);
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(button, &enter);
    QCOMPARE(FWindow->HintLabel()->text(), QStringLiteral("工资表\n\n每月工资数据录入,查看,打印等"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    QCOMPARE(FWindow->HintLabel()->text(), QStringLiteral("sa: 您好! 欢迎您使用本系统."));
}

void TestMain2::exitRunsItsStepsInOrder() {
    // A module window is left open at exit to show that it closes without a question and is
    // deleted later.
    auto* module = new TWinFrm(FWindow.get());
    module->setWindowTitle(QStringLiteral("工资表"));
    QPointer<TWinFrm> watch(module);
    FWindow->show();
    module->show();
    FWindow->close();
    // The facade's exit hooks run in this order while the database is still connected, and the
    // connection is closed after the last one.
    QCOMPARE(FFacade->Steps, QStringList({"CountUse", "ShowFeedback(false)", "WriteExitOptions", "AutoBackup"}));
    QVERIFY(!Db().IsConnected());
    QVERIFY(FFixture->Prompts().Messages.isEmpty()); // no question on the way out
    // The module window goes through deferred deletion, so posted deletes are flushed before the
    // guard pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!watch);
}

void TestMain2::reloginChangesOperatorAndRights() {
    auto* module = new TWinFrm(FWindow.get());
    module->show();
    QPointer<TWinFrm> watch(module);
    // A cancelled login leaves the operator, the status panel and the open module windows as they
    // were.
    FWindow->RunLogin = [] { return false; };
    QVERIFY(!FWindow->Login());
    QCOMPARE(FWindow->StatusPanel(1)->text(), QStringLiteral("sa"));
    QVERIFY(watch && watch->isVisible());

    // The stub sets a new operator holding only right 53, as a successful login would.
    FWindow->RunLogin = [] {
        CurrentOperator() = TOperator();
        CurrentOperator().LoginId = QStringLiteral("会计");
        CurrentOperator().Rights = QStringLiteral(",53,");
        return true;
    };
    QVERIFY(FWindow->Login());
    QCOMPARE(FWindow->StatusPanel(1)->text(), QStringLiteral("会计"));
    QCOMPARE(FWindow->Greeting(), QStringLiteral("会计: 您好! 欢迎您使用本系统."));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!watch); // module windows close at a successful login
    // Right 53 does not cover this command, so the prompt names the right the command needs.
    FWindow->FindAction(QStringLiteral("操作员及权限"))->trigger();
    QCOMPARE(FFixture->Prompts().Texts(),
             QStringList{"\r\n对不起,您没有该功能的操作权限,请与管理员联系(100001).\t"});
}

void TestMain2::accountSetsOpenFromMenuAndStartPanel() {
    FWindow->FindAction(QStringLiteral("工资账套"))->trigger();
    QCOMPARE(FWindow->ModuleWindows().size(), 1);
    emit FWindow->findChild<TzqImgBtn*>(QStringLiteral("imgBtnAccount1"))->Clicked();
    QCOMPARE(FWindow->ModuleWindows().size(), 2); // every command opens a window of its own
    // Closing both windows lets the refusal check start from none.
    FWindow->CloseAllChildren();

    // An operator holding only right 45 is refused and told the right the account sets need, 44.
    CurrentOperator().LoginId = QStringLiteral("出纳");
    CurrentOperator().Rights = QStringLiteral(",45,");
    FWindow->FindAction(QStringLiteral("工资账套"))->trigger();
    QCOMPARE(FFixture->Prompts().Texts(),
             QStringList{"\r\n对不起,您没有该功能的操作权限,请与管理员联系(44).\t"});
}

void TestMain2::moduleCommandsShapeMenusAndStartPanel() {
    // Each command either sits in a menu, found by caption under the menu-bar entry at its Menu
    // index, or, with Menu None, is offered only by a start-panel button.
    const QList<RModuleCommand>& commands = FFacade->Commands();
    QVERIFY(!commands.isEmpty());
    for (const RModuleCommand& command : commands) {
        const QByteArray caption = command.Caption.toUtf8();
        if (command.Menu == TMainMenu::None) {
            // Offered by its start-panel button alone.
            QVERIFY2(!command.Button.Code.isEmpty(), caption.constData());
            QVERIFY2(FWindow->PictureButton(command.Button.Code), caption.constData());
            continue;
        }
        QAction* action = FWindow->FindAction(command.Caption);
        QVERIFY2(action, caption.constData());
        // TMainMenu values are used directly as menu-bar indexes.
        QVERIFY2(FWindow->menuBar()->actions().at(int(command.Menu))->menu()->actions().contains(action), caption.constData());
        // A command whose module is not built yet is shown, never left out, and cannot be chosen.
        QVERIFY2(action->isEnabled() == command.Available(), caption.constData());
        if (!command.Button.Code.isEmpty()) {
            TzqImgBtn* button = FWindow->PictureButton(command.Button.Code);
            QVERIFY2(button, caption.constData());
            QCOMPARE(button->objectName(), command.Button.Name);
        }
    }
}

void TestMain2::moduleCommandsOpenUnderTheirRight() {
    QList<TOpened> opened;
    // A separate facade and window are built on the recording openers, so commands open nothing
    // real; the fixture's window is not used here.
    Tmall facade(RecordingOpeners(opened));
    Tmain2Frm window(facade);
    int checked = 0;
    for (const RModuleCommand& command : facade.Commands()) {
        // Commands not yet built, and commands without a right, are skipped.
        if (!command.Available() || !command.Right)
            continue;
        const QByteArray caption = command.Caption.toUtf8();
        QList<std::function<void()>> routes;
        // Each command is checked on every route it has: its menu item and its start-panel button.
        if (command.Menu != TMainMenu::None)
            routes << [&] { window.FindAction(command.Caption)->trigger(); };
        if (TzqImgBtn* button = window.PictureButton(command.Button.Code))
            routes << [button] { emit button->Clicked(); };
        for (const auto& run : routes) {
            CurrentOperator().LoginId = QStringLiteral("li");
            // Rights is a comma-delimited list. For right 44 this gives ",1,,45,", which holds 1
            // and the next number up but not 44, so the check must match the exact number and be
            // refused.
            CurrentOperator().Rights = QStringLiteral(",1,,%1,").arg(*command.Right + 1);
            FFixture->Prompts().Clear();
            opened.clear();
            run();
            QVERIFY2(opened.isEmpty(), caption.constData());
            QCOMPARE(FFixture->Prompts().Texts(), QStringList{Refusal(*command.Right)});

            // With exactly ",44," the opener runs once, with the main window as parent, and
            // nothing is prompted.
            CurrentOperator().Rights = QStringLiteral(",%1,").arg(*command.Right);
            FFixture->Prompts().Clear();
            run();
            QVERIFY2(FFixture->Prompts().Messages.isEmpty(), caption.constData());
            QCOMPARE(opened.size(), 1);
            QCOMPARE(opened[0].Caption, command.Caption);
            QCOMPARE(opened[0].Parent, static_cast<QWidget*>(&window));
            ++checked;
        }
    }
    QVERIFY(checked >= 5); // four menu commands under a right, and the account sets' picture button
}

void TestMain2::windowMenuFollowsTheModuleWindows() {
    QList<QPointer<TWinFrm>> windows;
    for (const char* title : {"工资账套", "工资表"}) {
        auto* w = new TWinFrm(FWindow.get());
        w->setWindowTitle(QString::fromUtf8(title));
        w->show();
        windows << w;
    }
    // The menu is rebuilt twice to show that the window list is replaced, not doubled; the last
    // two items are the two windows.
    FWindow->RebuildWindowMenu();
    FWindow->RebuildWindowMenu();
    const QStringList captions = Captions(FWindow->WindowMenu());
    QCOMPARE(captions.mid(captions.size() - 2), QStringList({"工资账套", "工资表"}));
    FWindow->FindAction(QStringLiteral("全部关闭"))->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!windows[0] && !windows[1]);
    FWindow->RebuildWindowMenu();
    // With no module windows left, the menu ends at its separator.
    QCOMPARE(Captions(FWindow->WindowMenu()).last(), QStringLiteral("-"));
}

void TestMain2::helpTopics() {
    // From these cases, HelpTopic drops a trailing Frm from the form name, and a given topic takes
    // its place.
    QCOMPARE(TaFrm::HelpTopic(QStringLiteral("main2Frm"), QString()), QStringLiteral("main2"));
    QCOMPARE(TaFrm::HelpTopic(QStringLiteral("main2Frm"), QStringLiteral("faq")), QStringLiteral("faq"));
    QCOMPARE(TaFrm::HelpTopic(QStringLiteral("ReportDesigner"), QString()), QStringLiteral("ReportDesigner"));
    // The pages show in the program's own help window; no desktop program is needed for them.
    const QList<std::function<void()>> routes{
        [&] { FWindow->FindAction(QStringLiteral("帮助文件"))->trigger(); },
        [&] { FWindow->FindAction(QStringLiteral("常见问题"))->trigger(); },
        [&] { QTest::keyClick(FWindow.get(), Qt::Key_F1); },
    };
    // The expected page for each route, in the same order: the help file and F1 both open
    // main2.htm.
    const QStringList pages{QStringLiteral("main2.htm"), QStringLiteral("faq.htm"), QStringLiteral("main2.htm")};
    for (qsizetype i = 0; i < routes.size(); ++i) {
        routes[i]();
        const THelpWindow* help = THelpWindow::Instance();
        QVERIFY(help && help->isVisible());
        QCOMPARE(help->Browser()->source().fileName(), pages[i]);
        QVERIFY(help->Browser()->toPlainText().contains(QStringLiteral("瑞禾工资管理系统")));
    }
    // The readme's first line is read straight from the program folder to check that 自述文件 shows
    // that file's text.
    QFile readme(QDir(ProgramFolder()).filePath(QStringLiteral("readme.txt")));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    const QString firstLine = QString::fromUtf8(readme.readLine()).trimmed();
    QVERIFY(!firstLine.isEmpty());
    FWindow->FindAction(QStringLiteral("自述文件"))->trigger();
    QVERIFY(THelpWindow::Instance()->Browser()->toPlainText().startsWith(firstLine));
    QTest::keyClick(FWindow.get(), Qt::Key_F1); // the page shown before the file comes back
    QVERIFY(THelpWindow::Instance()->Browser()->toPlainText().contains(QStringLiteral("开始面板上的按钮")));
    // None of the help routes went through the desktop.
    QVERIFY(FDesktop->Opened.isEmpty());

    FWindow->FindAction(QStringLiteral("给瑞禾发电子邮件"))->trigger();
    QCOMPARE(FDesktop->Opened[0].scheme(), QStringLiteral("mailto"));
    QVERIFY(FDesktop->Opened[0].query(QUrl::FullyDecoded).contains(QStringLiteral("瑞禾工资管理系统 购买咨询")));
    QVERIFY(FFixture->Prompts().Messages.isEmpty());
    // Without a program for web addresses the user is told where to go.
    FDesktop->Result = false;
    FWindow->FindAction(QStringLiteral("瑞禾官方网站"))->trigger();
    QCOMPARE(FFixture->Prompts().Messages.size(), 1);
    // The prompt carries the web address for the user to go to.
    QVERIFY(FFixture->Prompts().LastText().contains(QStringLiteral("https://ruihe.example.com/")));
}

void TestMain2::tilesAreButtonsOfTheirCommands() {
    // Each tile must mirror its menu action's enabled state and expose an accessible button named
    // by its Title, or by the command's caption when Title is empty.
    int disabled = 0;
    for (const RModuleCommand& command : FFacade->Commands()) {
        if (command.Button.Code.isEmpty())
            continue;
        const QByteArray caption = command.Caption.toUtf8();
        TzqImgBtn* tile = FWindow->PictureButton(command.Button.Code);
        QVERIFY2(tile, caption.constData());
        // Enabled exactly when the same command of the menu is.
        QVERIFY2(tile->isEnabled() == FWindow->FindAction(command.Caption)->isEnabled(), caption.constData());
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(tile);
        QVERIFY2(accessible, caption.constData());
        QCOMPARE(accessible->role(), QAccessible::Button);
        QCOMPARE(accessible->text(QAccessible::Name),
                 command.Button.Title.isEmpty() ? command.Caption : command.Button.Title);
        QCOMPARE(accessible->state().disabled, !tile->isEnabled());
        if (tile->isEnabled())
            QVERIFY(accessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        else {
            ++disabled;
            // Greyed: drawn otherwise than the same tile enabled.
            const QImage shown = tile->grab().toImage();
            tile->setEnabled(true);
            QVERIFY2(tile->grab().toImage() != shown, caption.constData());
            // The tile is disabled again so it is left as the window made it.
            tile->setEnabled(false);
        }
    }
    QVERIFY(disabled > 0); // modules not built yet
    // Every picture button, tile or not, needs an accessible name.
    for (TzqImgBtn* button : FWindow->findChildren<TzqImgBtn*>())
        QVERIFY2(!QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name).isEmpty(),
                 qPrintable(button->objectName()));

    // Assistive tools press a tile as a click does.
    TzqImgBtn* accounts = FWindow->findChild<TzqImgBtn*>(QStringLiteral("imgBtnAccount1"));
    QVERIFY(accounts && accounts->isEnabled());
    QAccessible::queryAccessibleInterface(accounts)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    // QTRY_COMPARE keeps running the event loop until the window appears or a timeout passes.
    QTRY_COMPARE(FWindow->ModuleWindows().size(), 1);
    // So does the keyboard.
    accounts->setFocus();
    QTest::keyClick(accounts, Qt::Key_Space);
    // The keyboard press opens a second window, since each command opens its own.
    QCOMPARE(FWindow->ModuleWindows().size(), 2);
}

void TestMain2::moduleWindowsStayInTheWorkArea() {
    // The window fills the screen's available area, so the work area below the menu bar and banner
    // is as large as it gets.
    FWindow->setGeometry(QRect(QPoint(0, 0), FWindow->screen()->availableGeometry().size()));
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
    const QRect work = FWindow->WorkArea();
    // The work area starts below the menu bar's bottom edge in global coordinates.
    QVERIFY(work.top() > FWindow->menuBar()->mapToGlobal(QPoint(0, FWindow->menuBar()->height())).y());
    // The mouse is placed over the menu bar, at the centre and at the bottom-right corner of the
    // work area; each new window must land wholly inside the work area.
    const QList<QPoint> mice{FWindow->menuBar()->mapToGlobal(QPoint(20, 5)), work.center(),
                             work.bottomRight()};
    for (const QPoint& mouse : mice) {
        QCursor::setPos(mouse);
        auto* module = new TWinFrm(FWindow.get());
        module->resize(300, 200);
        module->show();
        QVERIFY2(work.contains(module->frameGeometry()),
                 qPrintable(QStringLiteral("mouse %1,%2 work %3,%4 %5x%6 window %7,%8 %9x%10")
                                .arg(mouse.x()).arg(mouse.y()).arg(work.x()).arg(work.y()).arg(work.width()).arg(work.height())
                                .arg(module->frameGeometry().x()).arg(module->frameGeometry().y()).arg(module->frameGeometry().width()).arg(module->frameGeometry().height())));
        module->close();
    }
    // A window larger than the work area is cut down to it.
    auto* large = new TWinFrm(FWindow.get());
    // This window is 100 pixels wider and taller than the work area, so it must be shrunk to fit.
    large->resize(work.width() + 100, work.height() + 100);
    large->show();
    QVERIFY(work.contains(large->frameGeometry()));
    large->close();
}

void TestMain2::missingPicturesAreReportedByCode() {
    QTemporaryDir empty;
    // The program folder comes from ZQHRM_PROGRAM_DIR. Pointing it at an empty temporary folder
    // while a window is built makes every picture missing, and the old value is restored right
    // after.
    const QByteArray programDir = qgetenv("ZQHRM_PROGRAM_DIR");
    qputenv("ZQHRM_PROGRAM_DIR", empty.path().toUtf8());
    FFixture->Prompts().Clear();
    Tmain2Frm window(*FFacade);
    qputenv("ZQHRM_PROGRAM_DIR", programDir);
    QStringList codes;
    // Each prompt starts with a code before the first colon; only the codes are compared, in the
    // order the window reported them.
    for (const QString& text : FFixture->Prompts().Texts())
        codes << text.section(u':', 0, 0);
    QCOMPARE(codes, QStringList({"201", "202", "203", "204", "205", "206", "208", "209", "001", "004", "901"}));
}

void TestMain2::placementNearTheMouse_data() {
    QTest::addColumn<QPoint>("mouse");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QRect>("expected");
    // The room: a work area below a menu bar and banner that end at y 150.
    QTest::newRow("centred on the mouse") << QPoint(500, 400) << QSize(200, 200) << QRect(400, 300, 200, 200);
    // Centring would give -70,-90, so the window is pushed right to x 0 and down to the room's top
    // at 150.
    QTest::newRow("over the menu bar") << QPoint(30, 10) << QSize(200, 200) << QRect(0, 150, 200, 200);
    // Centring would end at 1120,860, so the window is pulled back until its right edge is 1024 (x
    // 824) and its bottom is 740 (y 540).
    QTest::newRow("off the right and bottom") << QPoint(1020, 760) << QSize(200, 200) << QRect(824, 540, 200, 200);
    // Height 800 is cut to the room's 590 and the top set to 150, while x stays centred at 500-150
    // = 350.
    QTest::newRow("taller than the room") << QPoint(500, 400) << QSize(300, 800) << QRect(350, 150, 300, 590);
}

void TestMain2::placementNearTheMouse() {
    QFETCH(QPoint, mouse);
    QFETCH(QSize, frame);
    QFETCH(QRect, expected);
    // The room is 1024 wide and 590 tall starting at y 150, so it ends at y 740.
    QCOMPARE(TWindowPlacement::NearMouse(mouse, frame, QRect(0, 150, 1024, 590)), expected);
}

void TestMain2::splashStatus() {
    TSplashFrm splash;
    // A new splash starts on the connection message.
    QCOMPARE(splash.Status(), QStringLiteral("正在创建数据连接..."));
    splash.SetStatus(QStringLiteral("正在连接数据库,请稍候..."));
    // An empty status does not replace the text; it appends a dot, so the message ends with four
    // dots.
    splash.SetStatus(QString());
    QCOMPARE(splash.Status(), QStringLiteral("正在连接数据库,请稍候...."));
}

QTEST_MAIN(TestMain2)
#include "tst_main2.moc"

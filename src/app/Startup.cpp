/*
 * Runs start-up in order: right checks, splash, connection, loading, main window, login, then the
 * event loop. The exit code is 0 for a declined connection or login, 1 for a failed step, and
 * otherwise the event loop's own code.
 */
#include "app/Startup.h"
#include "app/Facade.h"
#include "app/Splash.h"
#include "app/main2.h"
#include "data/CommandGuard.h"
#include "data/Database.h"
#include "org/DepartmentSet.h"
#include "company/Company.h"
#include "config/DBConfig.h"
#include "config/OptionEdit.h"
#include "config/Options.h"
#include "operators/CurrentOperator.h"
#include "report/designer/ReportPreview.h"
#include "ui/zqGridcx.h"
#include <QApplication>

namespace {

int StartAndRun() {
    QApplication::processEvents();
    // Widgets of other modules ask the current operator for rights through these callbacks, which
    // are set before any window is made.
    TzqGridcx::SetRightCheck([](int right) { return CurrentOperator().HasRight(right); });
    TReportPreview::SetRightCheck([](int right) { return CurrentOperator().HasRight(right); });
    TOptionEditFrm::SetRightCheck([](int right) { return CurrentOperator().HasRight(right); });
    Tmall facade;

    auto splash = std::make_unique<TSplashFrm>();
    splash->show();
    splash->SetStatus(QStringLiteral("正在连接数据库,请稍候..."));
    QApplication::processEvents();

    if (!ConnectAtStartup())
        return 0;
    splash->SetStatus(QStringLiteral("连接成功,正在创建对象..."));
    if (!RunCommand([] {
            LoadOptions();
            LoadCompany();
            LoadDepartments();
        }))
        return 1;

    Tmain2Frm mainWindow(facade);
    // The splash is gone before the login dialog appears.
    splash.reset();
    bool loggedIn = false;
    if (!RunCommand([&] { loggedIn = mainWindow.Login(); }))
        return 1;
    if (!loggedIn)
        return 0;
    mainWindow.showMaximized();
    RunCommand([&facade] { facade.AfterLogin(); });
    return QApplication::exec();
}

} // namespace

int RunProgram() {
    // Whatever fails on the way in or out is shown, and the program ends with the connection closed:
    // nothing may reach main, where it would end the process without a word.
    int result = 1;
    // If StartAndRun fails before returning, result keeps its initial 1.
    RunCommand([&result] { result = StartAndRun(); });
    Db().SetConnected(false);
    return result;
}

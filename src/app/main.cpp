#include "app/main2.h"
#include "data/Database.h"
#include "data/HomeFolder.h"
#include "data/WidgetPrompter.h"
#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zqhrmw"));
    QApplication::setApplicationDisplayName(QStringLiteral("瑞禾工资管理系统"));
    QApplication::setApplicationVersion(QStringLiteral(ZQ_VERSION));

    TWidgetPrompter prompter;
    SetPrompter(&prompter);

    if (!Db().Connect(DefaultConnectionString()))
        return 1;

    Tmain2Frm mainWindow;
    mainWindow.show();
    const int result = app.exec();
    Db().SetConnected(false);
    SetPrompter(nullptr);
    return result;
}

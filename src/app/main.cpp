#include "app/Startup.h"
#include "data/Prompts.h"
#include "data/WidgetPrompter.h"
#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zqhrmw"));
    QApplication::setApplicationVersion(QStringLiteral(ZQ_VERSION));

    TWidgetPrompter prompter;
    TPrompterScope scope(prompter);
    return RunProgram();
}

/*
 * Creates the application, applies the Chinese locale, and keeps a widget prompter in scope for
 * the whole run before handing over to RunProgram.
 */
#include "app/AppLocale.h"
#include "app/Startup.h"
#include "data/Prompts.h"
#include "ui/WidgetPrompter.h"
#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zqhrmw"));
    QApplication::setApplicationVersion(QStringLiteral(ZQ_VERSION));
    TAppLocale::Apply(app);

    TWidgetPrompter prompter;
    TPrompterScope scope(prompter);
    return RunProgram();
}

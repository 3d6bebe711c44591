/*
 * Runs a command so that no exception leaves it: EAbort ends it quietly, and any other error is
 * shown with ShowInfo and gives false.
 */
#include "data/CommandGuard.h"
#include "data/Errors.h"
#include "data/Prompts.h"

bool RunCommand(const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (const EAbort&) {
        return false;
    } catch (const EAppError& e) {
        ShowInfo(e.Message());
    } catch (const std::exception& e) {
        ShowInfo(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowInfo(QStringLiteral("发生了未知错误"));
    }
    return false;
}

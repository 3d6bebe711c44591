/*
 * Runs caller-supplied save steps under one transaction, committing only when every step returns
 * true.
 */
#include "data/SaveSteps.h"
#include "data/Errors.h"
#include "data/Prompts.h"
#include "data/Transaction.h"

bool RunSaveSteps(const QList<std::function<bool()>>& steps) {
    try {
        TTransaction transaction;
        for (const auto& step : steps)
            if (!step())
                throw EAppError(QStringLiteral("保存失败, 没有返回有效标志"));
        transaction.Commit();
        return true;
    } catch (const EAbort&) {
        // The step has already said why.
    } catch (const EAppError& e) {
        ShowInfo(e.Message());
    } catch (const std::exception& e) {
        ShowInfo(QString::fromUtf8(e.what()));
    }
    return false;
}

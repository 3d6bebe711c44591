/*
 * Transaction state lives on the TDatabase rather than the scope: FScoped marks a transaction a
 * scope began, FDoomed records a joined scope that ended without Commit, and FAfterCommit queues
 * actions. Only the owning scope begins, commits, rolls back and runs the queue; joined scopes
 * just set FDone or doom.
 */
#include "data/Transaction.h"
#include "data/Database.h"
#include "data/Errors.h"
#include <QPointer>
#include <utility>

TTransaction::TTransaction(TDatabase& db) : FDb(db) {
    // A transaction begun by bare BeginTrans is not joined: BeginTrans is called again and
    // refuses.
    if (FDb.InTransaction() && FDb.FScoped)
        return;
    FDb.BeginTrans();
    FDb.FScoped = true;
    FDb.FDoomed = false;
    FDb.FAfterCommit.clear();
    FOwner = true;
}

TTransaction::~TTransaction() {
    if (!FOwner) {
        if (!FDone)
            FDb.FDoomed = true;
        return;
    }
    if (!FDone)
        FDb.RollbackTrans();
    FDb.FAfterCommit.clear();
    FDb.FDoomed = false;
}

void TTransaction::Commit() {
    if (FDone)
        throw EAppError(QStringLiteral("事务已经提交,不能再次提交"));
    if (FDb.FDoomed) {
        if (FOwner) {
            FDone = true;
            // FDone is set first so the destructor does not roll back a second time.
            FDb.RollbackTrans();
        }
        throw EAppError(QStringLiteral("事务中有一部分写入没有完成,全部写入都已撤销"));
    }
    if (!FOwner) {
        FDone = true;
        return;
    }
    FDb.CommitTrans();
    FDone = true;
    RunAfterCommit();
}

void TTransaction::AfterCommit(const QObject* owner, std::function<void()> action) {
    FDb.FAfterCommit.append([guard = QPointer<const QObject>(owner), action = std::move(action)] {
        if (guard)
            action();
    });
}

void TTransaction::RunAfterCommit() {
    const auto actions = std::exchange(FDb.FAfterCommit, {});
    for (const auto& action : actions)
        action();
}

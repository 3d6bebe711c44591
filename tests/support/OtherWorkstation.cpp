/*
 * Runs a second workstation's transaction on its own thread and connection, so a test can make
 * Db() meet that transaction's locks. Race signals through a promise whether their work went
 * through, and only then runs mine on the calling thread. The other thread then keeps its
 * transaction open until Db() waits on one of its locks, a time limit passes, or mine finishes.
 * After that it commits, and its error is rethrown once the thread is joined.
 */
#include "support/OtherWorkstation.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "data/Errors.h"
#include "data/Transaction.h"
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>

namespace {

// Long enough for a SQLite writer to start waiting; on PostgreSQL only a limit against a hang.
constexpr int kSqliteMomentMs = 300;
constexpr int kServerLimitMs = 60000;

bool WaitsForALock(TDatabase& db, int pid) {
    // A lock row that is not granted for the given backend pid means that backend is waiting.
    const QString sql = QStringLiteral("select count(*) from pg_locks where pid=:Pid and not granted");
    return VarToInt(db.SelectValue(sql, {MakeParam(QStringLiteral("Pid"), pid)})) > 0;
}

// Holds the other transaction open until this workstation waits for it or is done.
void HoldUntilBlockedOrDone(TDatabase& db, int minePid, const std::atomic<bool>& mineDone) {
    QElapsedTimer held;
    held.start();
    const int limit = db.IsServer() ? kServerLimitMs : kSqliteMomentMs;
    while (!mineDone && held.elapsed() < limit) {
        if (db.IsServer() && WaitsForALock(db, minePid))
            return;
        QThread::msleep(2);
    }
}

} // namespace

void TOtherWorkstation::Run(const std::function<void(TDatabase&)>& work) const {
    Race(work, [] {});
}

void TOtherWorkstation::Race(const std::function<void(TDatabase&)>& theirs,
                             const std::function<void()>& mine) const {
    // The backend pid of Db() is read here on the calling thread. It stays 0 on SQLite, where it
    // is never looked up.
    const int minePid =
        Db().IsServer() ? VarToInt(Db().SelectValue(QStringLiteral("select pg_backend_pid()"))) : 0;
    std::promise<bool> started; // whether `theirs` went through
    std::future<bool> startedFuture = started.get_future();
    std::atomic<bool> mineDone{false};
    std::string error;
    std::thread other([&] {
        bool told = false;
        try {
            TDatabase db;
            db.Open(FConnectionString);
            TTransaction transaction(db);
            theirs(db);
            started.set_value(true);
            told = true;
            HoldUntilBlockedOrDone(db, minePid, mineDone);
            transaction.Commit();
        } catch (const std::exception& e) {
            error = e.what();
        }
        // The promise is always set once. If opening or theirs threw, the future gets false, so
        // startedFuture.get() cannot block forever.
        if (!told)
            started.set_value(false);
    });
    const bool theirsWent = startedFuture.get();
    auto finish = [&] {
        mineDone = true;
        other.join();
    };
    if (theirsWent) {
        try {
            mine();
        } catch (...) {
            // The thread is joined before the exception leaves, because destroying a joinable
            // std::thread calls std::terminate.
            finish();
            throw;
        }
    }
    finish();
    if (!error.empty())
        throw std::runtime_error("the other workstation failed: " + error);
}

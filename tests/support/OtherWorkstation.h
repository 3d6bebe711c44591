#pragma once
#include <QString>
#include <functional>

class TDatabase;

// Another workstation on the test database: a connection of its own, on a thread of its own (a Qt
// SQL connection serves only the thread that opened it), while this workstation works on Db().
class TOtherWorkstation {
public:
    explicit TOtherWorkstation(QString connectionString) : FConnectionString(std::move(connectionString)) {}

    // Runs `work` in one transaction of the other workstation and commits it.
    void Run(const std::function<void(TDatabase&)>& work) const;

    // The other workstation begins a transaction and runs `theirs` in it; then this workstation runs
    // `mine` on Db() while that transaction is still open. The other commits as soon as Db() waits
    // for one of its locks (PostgreSQL shows it in pg_locks), or once `mine` has returned. SQLite
    // does not tell who waits for its file, so there the other also commits after a moment. What
    // the other workstation throws is thrown again here, after `mine`.
    void Race(const std::function<void(TDatabase&)>& theirs, const std::function<void()>& mine) const;

private:
    QString FConnectionString;
};

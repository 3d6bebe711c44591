#pragma once
#include <functional>

class QObject;
class TDatabase;
TDatabase& Db();

// The one way a write holds a transaction: begun by the constructor, rolled back by the destructor
// unless Commit was called, so no error path can leave it open or commit half a write.
//
// A scope opened while another scope holds the transaction joins it: it neither begins, commits nor
// rolls back. Ending a joined scope without Commit dooms the outer transaction, whose Commit then
// rolls everything back and throws: the work the inner scope left half done is part of it, and on
// PostgreSQL a failed statement has spoilt the transaction anyway. A transaction begun with the bare
// TDatabase::BeginTrans is never joined (the scope refuses to begin, as BeginTrans does), because
// nothing would keep its CommitTrans from committing a doomed write.
class TTransaction {
public:
    explicit TTransaction(TDatabase& db = Db());
    ~TTransaction();
    TTransaction(const TTransaction&) = delete;
    TTransaction& operator=(const TTransaction&) = delete;

    // Commits when this scope began the transaction; a joined scope only declares its part done.
    // Throws EAppError once a joined scope was abandoned; the scope that began the transaction then
    // rolls everything back.
    void Commit();
    bool Joined() const { return !FOwner; }

    // Runs once the work is really committed (by the scope that began the transaction) and is
    // forgotten when it rolls back, so in-memory lists never show a write that did not happen.
    // Skipped when the owner object is gone by then.
    void AfterCommit(const QObject* owner, std::function<void()> action);

private:
    void RunAfterCommit();

    TDatabase& FDb;
    bool FOwner = false;
    bool FDone = false;
};

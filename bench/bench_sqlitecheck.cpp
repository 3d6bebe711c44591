// Builds an SQLite database of about 200 MB (the system tables and a wage-history table with two
// indexes) and prints how long the quick check that every connection runs takes, with the file
// straight from the disk (its pages dropped from the page cache first) and with it in the cache.
#include "data/ConnectionString.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "data/ScriptedPrompter.h"
#include "support/BenchFigures.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr qint64 kTargetBytes = qint64(200) * 1024 * 1024;
constexpr int kRowsPerRound = 100000;

qint64 FileBytes(TDatabase& db) {
    return VarToInt(db.SelectValue(QStringLiteral("PRAGMA page_count"))) *
           qint64(VarToInt(db.SelectValue(QStringLiteral("PRAGMA page_size"))));
}

void Fill(const QString& connection) {
    TDatabase db;
    if (!db.Connect(connection))
        throw std::runtime_error("the bench database did not connect");
    db.Execute(QStringLiteral("create table wagehistory (Id integer primary key, EmpNo varchar(20), Name varchar(40), "
                              "YearMonth integer, Amount float, Note varchar(200))"));
    db.Execute(QStringLiteral("create index wagehistory_emp on wagehistory(EmpNo, YearMonth)"));
    db.Execute(QStringLiteral("create index wagehistory_name on wagehistory(Name)"));
    for (int round = 0; FileBytes(db) < kTargetBytes; ++round) {
        db.BeginTrans();
        db.Execute(QStringLiteral("with recursive s(i) as (select 1 union all select i+1 from s where i < %1) "
                                  "insert into wagehistory (Id, EmpNo, Name, YearMonth, Amount, Note) "
                                  "select %2 + i, 'E' || (i % 3000), '员工' || (i % 3000), 202001 + i % 48, i * 1.25, "
                                  "hex(randomblob(40)) from s")
                       .arg(kRowsPerRound)
                       .arg(qint64(round) * kRowsPerRound));
        db.CommitTrans();
    }
}

// Writes the file out and asks the kernel to forget its pages, so the next read comes from the disk.
void DropFromCache(const QString& file) {
    const int handle = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (handle < 0)
        return;
    ::fdatasync(handle);
    ::posix_fadvise(handle, 0, 0, POSIX_FADV_DONTNEED);
    ::close(handle);
}

double TimeQuickCheck(const QString& connection, const QString& file, bool fromDisk) {
    TDatabase db;
    db.Open(connection); // opening runs the check too; the figure is the check alone
    if (fromDisk)
        DropFromCache(file);
    QElapsedTimer timer;
    timer.start();
    const QString verdict = VarToText(db.SelectValue(QStringLiteral("PRAGMA quick_check(1)")));
    const double seconds = LapSeconds(timer);
    if (verdict != u"ok")
        throw std::runtime_error("the bench database is damaged: " + verdict.toStdString());
    return seconds;
}

double TimeConnect(const QString& connection) {
    TDatabase db;
    QElapsedTimer timer;
    timer.start();
    if (!db.Connect(connection))
        throw std::runtime_error("the bench database did not connect");
    return LapSeconds(timer);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TScriptedPrompter prompts;
    TPrompterScope scope(prompts);
    try {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("bench.db"));
        QFile(file).open(QIODevice::WriteOnly);
        const QString connection = TConnectionString::ForSqlite(file);
        Fill(connection);
        std::printf("sqlite file size: %.1f MB\n", QFile(file).size() / (1024.0 * 1024.0));
        std::printf("sqlite quick_check, file not in the page cache: %.3f s\n", TimeQuickCheck(connection, file, true));
        std::printf("sqlite quick_check, file in the page cache: %.3f s\n", TimeQuickCheck(connection, file, false));
        DropFromCache(file);
        std::printf("sqlite connect with its quick check, file not in the page cache: %.3f s\n", TimeConnect(connection));
        std::printf("sqlite connect with its quick check, file in the page cache: %.3f s\n", TimeConnect(connection));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_sqlitecheck: %s\n", e.what());
        return 1;
    }
    return 0;
}

#pragma once
#include <QString>

class QSqlDatabase;

// The file behind an SQLite connection. A mistyped path or a share that is not mounted yet must not
// turn into a new, empty database that takes the day's work, so only the default database of the home
// folder is ever created; and a file that is there is checked before anything reads or writes it.
class TSqliteFile {
public:
    // The name to hand to the driver (with QSQLITE_OPEN_URI): a URI that never lets SQLite create the
    // file, so a file that disappears after the check below is not created either. A missing file
    // throws EDatabaseError naming it, except the default database when mayCreateDefault: that one is
    // created empty, readable and writable by its owner only (SQLite gives its -wal, -shm and journal
    // files the mode of the database file).
    static QString OpenName(const QString& file, bool mayCreateDefault);
    // Runs SQLite's quick check; a damaged file throws EDatabaseError that names it and points to
    // restoring a backup, before anything has been written to it.
    static void CheckIntact(const QSqlDatabase& db, const QString& file);

private:
    static bool IsDefaultDatabase(const QString& file);
    static void CreatePrivately(const QString& file);
    [[noreturn]] static void FailDamaged(const QString& file, const QString& reason);
};

#pragma once
#include "config/IniFile.h"
#include <QString>

// The connection settings of this workstation, kept in cfg.ini in the program's home folder.
// providerIdx 0 is a PostgreSQL server, 1 an SQLite database file (the default file when defaultCon
// is set), 2 a PostgreSQL server whose connection data a lookup address answers at every start.
// Passwords, the file path and the saved connection text are stored scrambled.
class TConfiger {
public:
    enum TProvider { Server = 0, File = 1, Lookup = 2 };

    TConfiger();

    int providerIdx = File;
    bool defaultCon = true;
    QString mssqlServer;
    int mssqlPort = 5432;
    QString mssqlDb;
    QString mssqlUser;
    QString mssqlPw;
    QString jetfile;
    QString dipUrl;
    QString dipUser;
    bool developer = false;

    // Writes every setting and the connection text built from them; throws EAppError when the
    // file cannot be written.
    void Save();
    // The connection text to try now (for the lookup: the answer of the lookup address).
    QString ConnectionString();

    static QString FileName();
    static QString Scramble(const QString& text);
    static QString LoadLastLoginId();
    static void SaveLastLoginId(const QString& loginId);

    // How long the lookup may take before it counts as unreachable.
    static int LookupTimeoutMs;

private:
    QString LookupConnectionString();
    TIniFile FIni;
};

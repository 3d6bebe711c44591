#pragma once
#include <QString>

// Where the program keeps cfg.ini and the default database: $ZQHRM_HOME when set, else the
// program's own folder when it is writable, else ~/.local/share/zqhrmw. The folder is created, for
// its owner only (mode 0700).
QString HomeFolder();
// Where the program's own files lie (pictures, help pages, readme.txt): $ZQHRM_PROGRAM_DIR when
// set, else the folder of the executable.
QString ProgramFolder();
QString DefaultDatabaseFile();
QString DefaultConnectionString();

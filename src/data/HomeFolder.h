#pragma once
#include <QString>

// Where the program keeps cfg.ini and the default database: $ZQHRM_HOME when set, else the
// program's own folder when it is writable, else ~/.local/share/zqhrmw. The folder is created.
QString HomeFolder();
QString DefaultDatabaseFile();
QString DefaultConnectionString();

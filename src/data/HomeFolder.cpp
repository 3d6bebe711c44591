#include "data/HomeFolder.h"
#include "data/ConnectionString.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

bool IsWritableFolder(const QString& folder) {
    const QFileInfo info(folder);
    return !folder.isEmpty() && info.isDir() && info.isWritable();
}

} // namespace

QString HomeFolder() {
    const QString fromEnvironment = qEnvironmentVariable("ZQHRM_HOME");
    QString folder;
    if (!fromEnvironment.isEmpty())
        folder = fromEnvironment;
    else if (QCoreApplication::instance() && IsWritableFolder(QCoreApplication::applicationDirPath()))
        folder = QCoreApplication::applicationDirPath();
    else
        folder = QDir::homePath() + QStringLiteral("/.local/share/zqhrmw");
    QDir().mkpath(folder);
    return QDir(folder).absolutePath();
}

QString ProgramFolder() {
    const QString fromEnvironment = qEnvironmentVariable("ZQHRM_PROGRAM_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

QString DefaultDatabaseFile() { return HomeFolder() + QStringLiteral("/zqhrmw.db"); }

QString DefaultConnectionString() { return TConnectionString::ForSqlite(DefaultDatabaseFile()); }

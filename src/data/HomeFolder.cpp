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

// The folder holds the salaries and the connection settings: when the program makes it, only its
// owner may enter it. A folder that is already there keeps what its owner gave it.
void MakePrivateFolder(const QString& folder) {
    const QFileInfo info(folder);
    if (info.exists())
        return;
    QDir().mkpath(info.absolutePath());
    QDir().mkdir(info.absoluteFilePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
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
    MakePrivateFolder(folder);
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

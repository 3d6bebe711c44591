#include "data/SqliteFile.h"
#include "data/Errors.h"
#include "data/HomeFolder.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kSqliteCorrupt = 11; // SQLITE_CORRUPT
constexpr int kSqliteNotADb = 26;  // SQLITE_NOTADB

QString Shown(const QString& file) { return QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()); }

QString Canonical(const QString& file) { return QDir::cleanPath(QFileInfo(file).absoluteFilePath()); }

// Whether the engine gave up because the file's pages are not what SQLite wrote (extended result
// codes keep the primary code in their low byte).
bool IsDamage(const QSqlError& error) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xFF;
    return ok && (code == kSqliteCorrupt || code == kSqliteNotADb);
}

QString ErrorText(const QSqlError& error) {
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

} // namespace

QString TSqliteFile::OpenName(const QString& file, bool mayCreateDefault) {
    if (!QFileInfo::exists(file)) {
        if (!mayCreateDefault || !IsDefaultDatabase(file))
            throw EDatabaseError(QStringLiteral("数据库文件 %1 不存在。\r\n请检查文件的位置是否正确;"
                                                "文件在网络共享上时,请确认共享已经连接。")
                                     .arg(Shown(file)));
        CreatePrivately(file);
    }
    // mode=rw: open for reading and writing, never create.
    return QUrl::fromLocalFile(Canonical(file)).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw");
}

bool TSqliteFile::IsDefaultDatabase(const QString& file) { return Canonical(file) == Canonical(DefaultDatabaseFile()); }

// Created here rather than by SQLite, so the file has its mode before a single page is written.
void TSqliteFile::CreatePrivately(const QString& file) {
    const int handle = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (handle < 0) {
        if (errno == EEXIST) // another start of the program created it a moment ago
            return;
        throw EDatabaseError(QStringLiteral("无法创建数据库文件 %1: %2").arg(Shown(file), QString::fromLocal8Bit(std::strerror(errno))));
    }
    ::close(handle);
}

void TSqliteFile::CheckIntact(const QSqlDatabase& db, const QString& file) {
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA quick_check(1)"))) {
        const QSqlError error = query.lastError();
        query.finish();
        if (IsDamage(error))
            FailDamaged(file, ErrorText(error));
        throw EDatabaseError(ErrorText(error), QStringLiteral("PRAGMA quick_check(1)"));
    }
    const QString verdict = query.next() ? query.value(0).toString() : QString();
    const QSqlError error = query.lastError();
    query.finish();
    if (error.isValid()) {
        if (IsDamage(error))
            FailDamaged(file, ErrorText(error));
        throw EDatabaseError(ErrorText(error), QStringLiteral("PRAGMA quick_check(1)"));
    }
    if (verdict.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0)
        FailDamaged(file, verdict);
}

void TSqliteFile::FailDamaged(const QString& file, const QString& reason) {
    throw EDatabaseError(QStringLiteral("数据库文件 %1 已损坏,不能使用(%2)。\r\n"
                                        "请不要再在这个文件中工作:用最近的备份恢复数据库文件后再连接。")
                             .arg(Shown(file), reason));
}

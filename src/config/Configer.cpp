/*
 * Reads and writes the database settings kept in cfg.ini in the home folder. The constructor loads
 * the db section into public fields and unscrambles the password and the database file path. Save
 * writes them back scrambled, together with a ready connection string built for the chosen
 * provider. ConnectionString picks the default string, a network lookup or the stored string, in
 * that order. The last login id lives in its own section and is handled through separate ini
 * objects, so Save reloads the file before writing.
 */
#include "config/Configer.h"
#include "data/ConnectionString.h"
#include "data/HomeFolder.h"
#include "data/Prompts.h"
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace {

const QString kDb = QStringLiteral("db");
const QString kScrambleKey = QStringLiteral("tuskmoreby");

} // namespace

// This is the timeout of the connection lookup in milliseconds; being static, it can be changed
// before a lookup.
int TConfiger::LookupTimeoutMs = 15000;

QString TConfiger::FileName() { return HomeFolder() + QStringLiteral("/cfg.ini"); }

QString TConfiger::Scramble(const QString& text) {
    // Works on UTF-16 code units and changes only their low four bits, so the result has as many
    // characters as the input and scrambling twice gives the input back.
    QString result = text;
    for (qsizetype i = 0; i < result.size(); ++i) {
        // Character i uses key character i+1, wrapping at the end of the key, and only that
        // character's value modulo 10 (0 to 9). For example, XOR with 6 turns 0x41 into 0x47 and
        // 0x47 back into 0x41.
        const QChar key = kScrambleKey[(i + 1) % kScrambleKey.size()];
        result[i] = QChar(char16_t(result[i].unicode() ^ (key.unicode() % 10)));
    }
    return result;
}

TConfiger::TConfiger() : FIni(FileName()) {
    FIni.Load();
    // Missing keys fall back to the file provider with the default connection.
    providerIdx = FIni.ReadInteger(kDb, QStringLiteral("providerIdx"), File);
    defaultCon = FIni.ReadBool(kDb, QStringLiteral("defaultCon"), true);
    mssqlServer = FIni.ReadString(kDb, QStringLiteral("mssqlServer"));
    mssqlPort = FIni.ReadInteger(kDb, QStringLiteral("mssqlPort"), 5432);
    mssqlDb = FIni.ReadString(kDb, QStringLiteral("mssqlDb"));
    mssqlUser = FIni.ReadString(kDb, QStringLiteral("mssqlUser"));
    // Both are stored scrambled, and because Scramble is its own inverse the same call serves for
    // reading and for writing.
    mssqlPw = Scramble(FIni.ReadString(kDb, QStringLiteral("mssqlPw")));
    jetfile = Scramble(FIni.ReadString(kDb, QStringLiteral("jetfile")));
    dipUrl = FIni.ReadString(kDb, QStringLiteral("dipUrl"));
    dipUser = FIni.ReadString(kDb, QStringLiteral("dipUser"));
    developer = FIni.ReadBool(QStringLiteral("publish"), QStringLiteral("developer"), false);
}

void TConfiger::Save() {
    FIni.Load(); // keep what another part of the program wrote meanwhile (the last login)
    FIni.WriteString(kDb, QStringLiteral("mssqlServer"), mssqlServer);
    FIni.WriteInteger(kDb, QStringLiteral("mssqlPort"), mssqlPort);
    FIni.WriteString(kDb, QStringLiteral("mssqlDb"), mssqlDb);
    FIni.WriteString(kDb, QStringLiteral("mssqlUser"), mssqlUser);
    FIni.WriteString(kDb, QStringLiteral("mssqlPw"), Scramble(mssqlPw));
    FIni.WriteString(kDb, QStringLiteral("jetfile"), Scramble(jetfile));
    FIni.WriteString(kDb, QStringLiteral("dipUrl"), dipUrl);
    FIni.WriteString(kDb, QStringLiteral("dipUser"), dipUser);
    FIni.WriteInteger(kDb, QStringLiteral("providerIdx"), providerIdx);
    FIni.WriteBool(kDb, QStringLiteral("defaultCon"), defaultCon);
    QString connection;
    if (providerIdx == Server)
        connection = TConnectionString::ForPostgres(mssqlServer, mssqlPort, mssqlDb, mssqlUser, mssqlPw);
    else if (providerIdx == File)
        connection = TConnectionString::ForSqlite(jetfile);
    // For any provider other than Server and File, e.g. Lookup, the stored string is empty, and
    // ConnectionString never reads it for Lookup.
    FIni.WriteString(kDb, QStringLiteral("ConnStr"), Scramble(connection));
    FIni.Save();
}

QString TConfiger::ConnectionString() {
    // The order matters: File with defaultCon never reaches the stored string, even though Save
    // wrote one.
    if (providerIdx == File && defaultCon)
        return DefaultConnectionString();
    if (providerIdx == Lookup)
        return LookupConnectionString();
    // The file is reloaded so that a string saved by another TConfiger since construction is used.
    FIni.Load();
    return Scramble(FIni.ReadString(kDb, QStringLiteral("ConnStr")));
}

QString TConfiger::LookupConnectionString() {
    QUrl url(dipUrl.trimmed());
    if (dipUrl.trimmed().isEmpty() || !url.isValid()) {
        ShowInfo(QStringLiteral("无法获得DIP连接信息,请检查网络是否畅通."));
        return {};
    }
    QString query = url.query(QUrl::FullyEncoded);
    // The user name is percent-encoded and appended to any existing query, e.g. ?a=1 becomes
    // ?a=1&user=name.
    query += (query.isEmpty() ? QString() : QStringLiteral("&")) + QStringLiteral("user=") +
             QString::fromLatin1(QUrl::toPercentEncoding(dipUser));
    url.setQuery(query, QUrl::StrictMode);

    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setTransferTimeout(LookupTimeoutMs);
    QNetworkReply* reply = network.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // This timer is a backstop one second after the transfer timeout, so the loop ends even when
    // finished is never emitted.
    QTimer::singleShot(LookupTimeoutMs + 1000, &loop, &QEventLoop::quit);
    loop.exec();
    // isFinished is checked because the backstop timer may have ended the loop.
    const bool ok = reply->isFinished() && reply->error() == QNetworkReply::NoError;
    const QString body = ok ? QString::fromUtf8(reply->readAll()) : QString();
    // abort stops a transfer still running when the backstop timer fired, and deleteLater frees
    // the reply.
    reply->abort();
    reply->deleteLater();
    if (!ok) {
        ShowInfo(QStringLiteral("无法获得DIP连接信息,请检查网络是否畅通."));
        return {};
    }
    // Trimming also drops a carriage return, and trailing empty lines are removed before the lines
    // are counted.
    QStringList lines = body.split(u'\n');
    for (QString& line : lines)
        line = line.trimmed();
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // The expected lines are host, port, user, password and database; any other count gives an
    // empty string without a message.
    if (lines.size() != 5)
        return {};
    bool portOk = false;
    const int port = lines[1].toInt(&portOk);
    // A non-numeric port line falls back to 5432, the same default as mssqlPort.
    return TConnectionString::ForPostgres(lines[0], portOk ? port : 5432, lines[4], lines[2], lines[3]);
}

QString TConfiger::LoadLastLoginId() {
    // The method uses its own ini object, so the login id can be read without a TConfiger.
    TIniFile ini(FileName());
    ini.Load();
    return ini.ReadString(QStringLiteral("Login"), QStringLiteral("LastLoginId"));
}

void TConfiger::SaveLastLoginId(const QString& loginId) {
    TIniFile ini(FileName());
    ini.Load();
    // The file is loaded first, so the db settings in the same file are kept.
    ini.WriteString(QStringLiteral("Login"), QStringLiteral("LastLoginId"), loginId);
    ini.Save();
}

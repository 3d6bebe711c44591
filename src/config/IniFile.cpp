/*
 * Reads cfg.ini into a list of lines, each tagged with its section and, for key=value lines, its
 * key, and writes the list back joined by newlines. Every lookup goes through Find, which matches
 * names without regard to case and returns the first matching line, so a later duplicate key is
 * never read or changed. Writing an existing key replaces that line only; a new key goes at the
 * end of its section, and a new section is appended.
 */
#include "config/IniFile.h"
#include "data/Errors.h"
#include <QFile>
#include <QSaveFile>

TIniFile::TIniFile(QString fileName) : FFileName(std::move(fileName)) {}

bool TIniFile::Load() {
    FLines.clear();
    QFile file(FFileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A leading byte-order mark is dropped so it does not become part of the first line.
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QString section;
    for (QString line : text.split(u'\n')) {
        // CRLF and LF files read alike; Save always writes LF.
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        TLine entry{section, {}, line};
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            section = trimmed.mid(1, trimmed.size() - 2).trimmed();
            entry.Section = section;
        } else if (!trimmed.startsWith(u';') && !trimmed.startsWith(u'#') && line.contains(u'=')) {
            entry.Key = line.left(line.indexOf(u'=')).trimmed();
        }
        FLines << entry;
    }
    // Save ends every line with a newline: "a\n" splits into "a" and "", and without this each
    // save would add another blank line.
    while (!FLines.isEmpty() && FLines.last().Text.isEmpty() && FLines.last().Key.isEmpty())
        FLines.removeLast();
    return true;
}

void TIniFile::Save() {
    QSaveFile file(FFileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EAppError(QStringLiteral("无法写入配置文件 %1: %2").arg(FFileName, file.errorString()));
    // The temporary file is made owner-only before writing, and the final file again after the
    // commit.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QString text;
    for (const TLine& line : FLines)
        text += line.Text + QStringLiteral("\n");
    file.write(text.toUtf8());
    if (!file.commit())
        throw EAppError(QStringLiteral("无法写入配置文件 %1: %2").arg(FFileName, file.errorString()));
    QFile::setPermissions(FFileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

qsizetype TIniFile::Find(const QString& section, const QString& key) const {
    for (qsizetype i = 0; i < FLines.size(); ++i)
        if (!FLines[i].Key.isEmpty() && FLines[i].Section.compare(section, Qt::CaseInsensitive) == 0 &&
            FLines[i].Key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool TIniFile::HasKey(const QString& section, const QString& key) const { return Find(section, key) >= 0; }

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
    const qsizetype i = Find(section, key);
    if (i < 0)
        return defaultValue;
    const QString& text = FLines[i].Text;
    // The value is everything after the first '=', untrimmed: "Port = 5432" reads " 5432".
    return text.mid(text.indexOf(u'=') + 1);
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
    bool ok = false;
    const int value = ReadString(section, key).trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
    // Any non-zero integer reads true; text that is not an integer gives the default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    // A line break would end the value early and lose the rest; refuse rather than store it cut.
    if (value.contains(u'\r') || value.contains(u'\n'))
        throw EAppError(QStringLiteral("配置项 %1 的值不能包含换行或制表符等控制字符").arg(key));
    const QString text = key + u'=' + value;
    const qsizetype existing = Find(section, key);
    if (existing >= 0) {
        // The whole line becomes key=value, so the key's original spelling and the spacing around
        // '=' are replaced.
        FLines[existing].Text = text;
        return;
    }
    qsizetype insertAt = -1;
    for (qsizetype i = 0; i < FLines.size(); ++i)
        if (FLines[i].Section.compare(section, Qt::CaseInsensitive) == 0)
            insertAt = i + 1;
    if (insertAt < 0) {
        if (!FLines.isEmpty())
            FLines << TLine{section, {}, QString()};
        FLines << TLine{section, {}, u'[' + section + u']'};
        insertAt = FLines.size();
    } else {
        // Steps back over trailing blank lines so the new key goes before the blank line that
        // separates this section from the next.
        while (insertAt > 0 && FLines[insertAt - 1].Key.isEmpty() && FLines[insertAt - 1].Text.trimmed().isEmpty())
            --insertAt;
    }
    FLines.insert(insertAt, TLine{section, key, text});
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

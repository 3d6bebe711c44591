#pragma once
#include <QList>
#include <QString>

// cfg.ini as text: [section] lines and key=value lines, read and written back byte for byte.
// Everything after the first '=' is the value, commas, quotes and spaces included; sections and
// keys are matched without regard to case, as on the desktop the file comes from. Lines the
// program does not know (comments, other sections) are kept as they were.
class TIniFile {
public:
    explicit TIniFile(QString fileName);

    bool Load();   // false when the file does not exist or cannot be read
    void Save();   // throws EAppError when the file cannot be written; the file is private (0600)

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);
    bool HasKey(const QString& section, const QString& key) const;

    const QString& FileName() const { return FFileName; }

private:
    struct TLine {
        QString Section; // the section the line belongs to
        QString Key;     // empty for section headers and other lines
        QString Text;    // the whole line as written
    };
    qsizetype Find(const QString& section, const QString& key) const;

    QString FFileName;
    QList<TLine> FLines;
};

#pragma once
#include <QList>
#include <QPair>
#include <QString>

// Our own "key=value;" connection texts. Values holding ';', '=', quotes or edge spaces are written
// in double quotes with inner double quotes doubled, so any password survives a round trip.
class TConnectionString {
public:
    TConnectionString() = default;
    static TConnectionString Parse(const QString& text);

    static QString ForSqlite(const QString& file);
    static QString ForPostgres(const QString& host, int port, const QString& database, const QString& user,
                               const QString& password);

    // The value of the item whose key matches the whole key (case-insensitive); empty when absent.
    QString Value(const QString& key) const;
    bool Has(const QString& key) const;
    void SetValue(const QString& key, const QString& value);
    QString ToString() const;

private:
    static QString Quoted(const QString& value);
    QList<QPair<QString, QString>> FItems;
};

#pragma once
#include <QByteArray>
#include <QDate>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

// A named statement parameter, written ":Name" in the SQL text and matched by name.
struct TDBParameter {
    QString Name;
    QVariant Value;
};
using TDBParameters = QList<TDBParameter>;

// A binary parameter: the whole content of a stream travels as one binary large object.
struct TxDBParameter {
    QString Name;
    QByteArray Data;
};
using TxDBParameters = QList<TxDBParameter>;

inline TDBParameter MakeParam(const QString& name, const QVariant& value) { return {name, value}; }
// An invalid date is no date, and an empty optional no value: both are bound as NULL.
inline TDBParameter MakeParam(const QString& name, const QDate& value) {
    return {name, value.isValid() ? QVariant(value) : QVariant()};
}
template <typename T> TDBParameter MakeParam(const QString& name, const std::optional<T>& value) {
    return {name, value ? QVariant::fromValue(*value) : QVariant()};
}

inline TxDBParameter MakeBlobParam(const QString& name, const QByteArray& data) { return {name, data}; }

// Reads the device from its start to its end without taking ownership of it.
inline TxDBParameter MakeBlobParam(const QString& name, QIODevice& stream) {
    if (stream.isSequential() == false)
        stream.seek(0);
    return {name, stream.readAll()};
}

#pragma once
#include "data/DBParameter.h"
#include "data/SqlRows.h"

class TDatabase;

// A statement with its parameters, built up before it is run (CreateCommand).
class TCommand {
public:
    TCommand(TDatabase& database, QString sql) : FDatabase(database), FSql(std::move(sql)) {}
    const QString& Sql() const { return FSql; }
    void SetParam(const QString& name, const QVariant& value);
    void SetBlob(const QString& name, const QByteArray& data);
    int Execute();
    TSqlRows Open();

private:
    TDatabase& FDatabase;
    QString FSql;
    TDBParameters FParams;
    TxDBParameters FBlobs;
};

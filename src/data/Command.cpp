/*
 * Collects a statement's named parameters and blobs and hands them to the database's Run; Execute
 * returns Run's result, while Open passes a row buffer to fill.
 */
#include "data/Command.h"
#include "data/Database.h"

void TCommand::SetParam(const QString& name, const QVariant& value) {
    // Names match case-insensitively, so setting Key after key replaces the value instead of
    // adding a second parameter.
    for (auto& p : FParams)
        if (p.Name.compare(name, Qt::CaseInsensitive) == 0) {
            p.Value = value;
            return;
        }
    FParams.append(MakeParam(name, value));
}

void TCommand::SetBlob(const QString& name, const QByteArray& data) {
    for (auto& p : FBlobs)
        if (p.Name.compare(name, Qt::CaseInsensitive) == 0) {
            p.Data = data;
            return;
        }
    FBlobs.append(MakeBlobParam(name, data));
}

int TCommand::Execute() { return FDatabase.Run(FSql, FParams, FBlobs, nullptr); }

TSqlRows TCommand::Open() {
    TSqlRows rows;
    FDatabase.Run(FSql, FParams, FBlobs, &rows);
    return rows;
}

/*
 * Reads and writes grid layout texts with queries on syscols, keyed by the layout id, on the given
 * TDatabase.
 */
#include "ui/zqGridLayoutStore.h"
#include "data/Database.h"
#include "data/DbValue.h"

TzqGridLayoutStore::TzqGridLayoutStore() : FDatabase(Db()) {}

std::optional<QString> TzqGridLayoutStore::Load(int id) const {
    const TSqlRows rows = FDatabase.Select(SelectSql(), {MakeParam(QStringLiteral("KeyId"), id)});
    // No row means nothing stored; otherwise the first column of the first row is the text.
    if (rows.Rows.isEmpty())
        return std::nullopt;
    return VarToText(rows.Rows.first().value(0));
}

bool TzqGridLayoutStore::Save(int id, const QString& layout) const {
    const TSqlRows found = FDatabase.Select(QStringLiteral("select 1 from syscols where F02=:Id"),
                                            {MakeParam(QStringLiteral("Id"), id)});
    // Exactly one existing row is updated; no row, or more than one, leads to an insert.
    const int written =
        found.Rows.size() == 1
            ? FDatabase.ExecSQL(
                  QStringLiteral("update syscols set F06=:Value where F02=:KeyId"),
                  {MakeParam(QStringLiteral("Value"), layout), MakeParam(QStringLiteral("KeyId"), id)})
            : FDatabase.ExecSQL(
                  QStringLiteral("insert into syscols (F02,F06) values (:Id, :S)"),
                  {MakeParam(QStringLiteral("Id"), id), MakeParam(QStringLiteral("S"), layout)});
    // Any written count other than 1 reports failure.
    return written == 1;
}

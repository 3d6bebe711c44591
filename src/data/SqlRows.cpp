/*
 * Looks columns up by name, ignoring case, with the first match winning, and reads values with
 * bounds checks. An unknown name gives index -1, which Value turns into an invalid QVariant.
 */
#include "data/SqlRows.h"

qsizetype TSqlRows::IndexOf(const QString& column) const {
    for (qsizetype i = 0; i < Columns.size(); ++i)
        if (Columns[i].compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant TSqlRows::Value(qsizetype row, const QString& column) const { return Value(row, IndexOf(column)); }

QVariant TSqlRows::Value(qsizetype row, qsizetype column) const {
    if (row < 0 || row >= Rows.size() || column < 0 || column >= Rows[row].size())
        return {};
    return Rows[row][column];
}

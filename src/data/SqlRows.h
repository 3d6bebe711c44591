#pragma once
#include "data/RowReceiver.h"
#include <QList>
#include <QStringList>
#include <QVariant>

// A finished select: the column names as the engine reports them and every row read to the end.
// Column lookup ignores case, since PostgreSQL reports unquoted names in lower case.
class TSqlRows : public TRowReceiver {
public:
    void SetColumns(const QStringList& names) override { Columns = names; }
    void AddRow(QVariantList&& values) override { Rows.append(std::move(values)); }

    QStringList Columns;
    QList<QVariantList> Rows;

    qsizetype Count() const { return Rows.size(); }
    bool IsEmpty() const { return Rows.isEmpty(); }
    qsizetype IndexOf(const QString& column) const;
    // The value of a column in a row; an invalid QVariant when the row or column does not exist.
    QVariant Value(qsizetype row, const QString& column) const;
    QVariant Value(qsizetype row, qsizetype column) const;
    // The first column of the first row, or an invalid QVariant when there is no row.
    QVariant Scalar() const { return Value(0, 0); }
};

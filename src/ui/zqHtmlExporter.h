#pragma once
#include <QList>
#include <QStringList>

class TDataSet;
class TField;

// Writes a data set's rows to an HTML page holding one table: the columns' captions in the first
// row, then one row a record with the columns' display texts. Needs no grid: the caller names the
// columns in the order they are shown.
class TzqHtmlExporter {
public:
    // Without a data set, or with a closed one, the table holds the captions alone.
    TzqHtmlExporter(const TDataSet* dataSet, QList<const TField*> columns)
        : FDataSet(dataSet), FColumns(std::move(columns)) {}

    // Writes the page as UTF-8, CR LF after each line; throws EAppError when the file cannot be
    // written.
    void Write(const QString& fileName) const;

private:
    QStringList Lines() const;
    static QString Cell(const QString& text);

    const TDataSet* FDataSet;
    QList<const TField*> FColumns;
};

#pragma once
#include <QList>
#include <QString>

class TDataSet;
class TField;

// Writes a data set's rows to an .xlsx workbook: the columns' captions in the first row, then one
// row a record with the columns' display texts, every cell formatted as text. Needs no grid: the
// caller names the columns in the order they are shown.
class TzqXlsxExporter {
public:
    // Without a data set, or with a closed one, the workbook holds the captions alone.
    TzqXlsxExporter(const TDataSet* dataSet, QList<const TField*> columns)
        : FDataSet(dataSet), FColumns(std::move(columns)) {}

    // Throws EAppError when the file cannot be made or written.
    void Write(const QString& fileName) const;

    // Excel refuses longer cell texts; longer ones are cut.
    static constexpr int MaxCellText = 32767;

private:
    const TDataSet* FDataSet;
    QList<const TField*> FColumns;
};

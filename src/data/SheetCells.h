#pragma once
#include "data/SqlRows.h"
#include <QList>
#include <QString>
#include <QVariant>

// Fails a workbook read with the message every import window shows: "无法读取文件 <file>: <reason>".
[[noreturn]] void FailWorkbookFile(const QString& fileName, const QString& reason);

// The cells of one sheet as the workbook reader finds them, kept sparsely: a cell far to the right
// or far down costs one entry, not the rows and columns before it. What a file may make the reader
// hold is limited: the cells kept, the characters of text, and the table they make (rows times
// columns), which is checked before it is built. Beyond a limit the read fails naming the file.
class TSheetCells {
public:
    // Cells of one sheet, counted both as values kept and as rows x columns of its table.
    static constexpr qint64 MaxCells = 1000000;
    // Excel's own sheet size.
    static constexpr qint64 MaxRows = 1048576;
    static constexpr qint64 MaxColumns = 16384;
    // Characters of text one sheet may hold (a workbook's shared strings count on their own).
    static constexpr qint64 MaxTextChars = 16 * 1024 * 1024;

    TSheetCells(QString fileName, QString sheetName);

    // Keeps a value for the cell (row and column counted from 0); a null value is not kept. A later
    // value for the same cell replaces the earlier one. Text shared with other cells (a workbook's
    // shared string) does not count against the text limit a second time.
    void Add(qint64 row, qint64 column, const QVariant& value, bool sharedText = false);

    // The first row that holds anything names the columns; blank rows before it and after the last
    // data row are dropped, blank rows in between are kept so row numbers still match what the user
    // sees. The table is as wide as the widest row, so no value is lost to a short header row; each
    // row is padded with null to that width.
    TSqlRows ToTable();

private:
    struct TCell {
        qint32 Row;
        qint32 Column;
        QVariant Value;
    };
    [[noreturn]] void Fail(const QString& reason) const;
    void CheckTableSize(qint64 rows, qint64 columns) const;

    QString FFileName;
    QString FSheetName;
    QList<TCell> FCells;
    qint64 FTextChars = 0;
};

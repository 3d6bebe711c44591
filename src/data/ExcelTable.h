#pragma once
#include "data/SqlRows.h"
#include <QString>
#include <QStringList>
#include <memory>

class TWorkbookReader;

// The spreadsheet behind an import window: a workbook is chosen, one of its sheets is opened, and its rows
// are read as a table whose column names come from the sheet's first row.
class TExcelTable {
public:
    TExcelTable();
    ~TExcelTable();
    TExcelTable(const TExcelTable&) = delete;
    TExcelTable& operator=(const TExcelTable&) = delete;

    // Closes what was open, then loads the workbook; the reader's EAppError passes through. A file that
    // does not exist is not an error here: the table simply stays closed and without sheets.
    void OpenWorkbook(const QString& fileName);
    QStringList SheetNames() const;
    // Reads the rows of one sheet of the open workbook. On failure the sheet open before stays open.
    void OpenSheet(const QString& sheetName);
    void Close();

    const TSqlRows& Table() const { return FTable; }
    bool IsOpen() const { return FOpen; }

private:
    std::unique_ptr<TWorkbookReader> FReader;
    TSqlRows FTable;
    bool FOpen = false;
};

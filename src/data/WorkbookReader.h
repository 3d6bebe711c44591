#pragma once
#include "data/SqlRows.h"
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QXmlStreamReader;
class TSheetCells;
struct TRelationship;

// Reads the sheets of a spreadsheet for the import windows: Excel 2007 workbooks (.xlsx), Excel 97-2003
// workbooks (.xls) and comma separated text (.csv). The first bytes of the file decide the format, the
// extension only tells text apart from a damaged workbook. Every failure is an EAppError that names the
// file, so the import windows can show it as it stands.
//
// A sheet reads as a table: its first non-empty row names the columns (an empty name becomes "F" and the
// column number, e.g. "F3"), every later row is one row of values, padded with null to the column count.
// Values are double, QString, bool, QDate or QDateTime (a date with a time of day); an empty cell is null.
//
// A small file can claim an enormous sheet (one cell at A1 and one at XFD1048576, a zip part that
// unpacks a thousandfold, a line of a hundred thousand commas), so what one file may make the reader
// hold is limited, and a file beyond a limit fails with a message naming it: the file size, the bytes
// its zip parts unpack to, the sheets of a workbook, and per sheet the cells, columns and characters
// of text (TSheetCells).
class TWorkbookReader {
public:
    static constexpr qint64 MaxFileBytes = qint64(50) * 1024 * 1024;
    // Unpacked bytes of the parts read to open a workbook, and again of the part read for one sheet.
    static constexpr qint64 MaxUnpackedBytes = qint64(64) * 1024 * 1024;
    static constexpr qsizetype MaxSheets = 4096;
    // Cells an .xls file claims over all its sheets, and strings its string table claims: the .xls
    // library makes room for all of them (16 bytes a cell) as it opens the file.
    static constexpr qint64 MaxXlsCells = 8 * 1000 * 1000;

    explicit TWorkbookReader(const QString& fileName);

    const QString& FileName() const { return FFileName; }
    // In workbook order; a .csv file has one sheet named after the file.
    const QStringList& SheetNames() const { return FSheetNames; }
    TSqlRows ReadSheet(const QString& sheetName) const;

private:
    enum class TFormat { Xlsx, Xls, Csv };

    void OpenXlsx();
    void OpenXls();
    void OpenCsv(const QByteArray& bytes);
    void ReadWorkbook(QXmlStreamReader& xml, const QString& part, const QHash<QString, TRelationship>& rels);
    TSqlRows ReadXlsxSheet(qsizetype index) const;
    TSqlRows ReadXlsSheet(qsizetype index) const;
    void ReadXlsxCells(QXmlStreamReader& xml, const QString& part, TSheetCells& cells) const;
    // The cell's value; shared tells that it is one of the workbook's shared strings.
    QVariant ReadXlsxCell(QXmlStreamReader& xml, const QString& part, bool& shared) const;
    void ReadSharedStrings(QXmlStreamReader& xml, const QString& part);
    void ReadStyles(QXmlStreamReader& xml);
    [[noreturn]] void Fail(const QString& reason) const;

    QString FFileName;
    TFormat FFormat = TFormat::Csv;
    QStringList FSheetNames;
    // .xlsx: the whole package stays in memory, so a sheet is read from the same bytes its name came from.
    QByteArray FPackage;
    QStringList FSheetParts;
    QStringList FSharedStrings;
    QList<bool> FDateStyles; // by cell style index
    bool FDate1904 = false;
    // .csv: parsed once when the file is opened.
    TSqlRows FCsvTable;
};

#pragma once
#include "data/SqlRows.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QXmlStreamReader;

// Reads the sheets of a spreadsheet for the import windows: Excel 2007 workbooks (.xlsx), Excel 97-2003
// workbooks (.xls) and comma separated text (.csv). The first bytes of the file decide the format, the
// extension only tells text apart from a damaged workbook. Every failure is an EAppError that names the
// file, so the import windows can show it as it stands.
//
// A sheet reads as a table: its first non-empty row names the columns (an empty name becomes "F" and the
// column number, e.g. "F3"), every later row is one row of values, padded with null to the column count.
// Values are double, QString, bool, QDate or QDateTime (a date with a time of day); an empty cell is null.
class TWorkbookReader {
public:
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
    TSqlRows ReadXlsxSheet(qsizetype index) const;
    TSqlRows ReadXlsSheet(qsizetype index) const;
    QVariant ReadXlsxCell(QXmlStreamReader& xml, const QString& part) const;
    void ReadSharedStrings(const QByteArray& xml, const QString& part);
    void ReadStyles(const QByteArray& xml, const QString& part);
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

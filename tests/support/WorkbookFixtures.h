#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// Workbooks built byte by byte, for what a writer library does not produce on request: hand-made
// sheets, damaged packages, and files that claim far more than they hold. Shared by the workbook
// tests and the workbook benchmark.

using TParts = QList<QPair<QString, QByteArray>>;

// A part as it goes into the package; a declared size other than the real one stores the bytes as they
// are under that size, the way a damaged or malicious package would.
struct TPart {
    QString Name;
    QByteArray Data;
    std::optional<quint32> DeclaredSize;
};

// The package as bytes; throws std::runtime_error when it cannot be written.
QByteArray ZipPartBytes(const QList<TPart>& parts);
QByteArray ZipBytes(const TParts& parts);
QByteArray Xml(const QString& root, const QString& inner, const QString& extraNamespaces = {});
// Entries "id kind target", kind the last segment of the relationship type.
QByteArray Relationships(const QStringList& entries);
extern const QString RelationshipsNamespace;
// A one-sheet package (the sheet is named 数据) with the sheet's <sheetData>, and the shared strings
// and styles when given.
TParts SheetPackage(const QString& sheetData, const QString& sharedStrings = {}, const QString& styles = {},
                    bool date1904 = false);
// An inline-string cell.
QString Inline(const QString& text);

// ---- a minimal Excel 97-2003 workbook: a compound file holding one BIFF8 "Workbook" stream ----

struct TXlsCell {
    int Row;
    int Column;
    QVariant Value; // QString, double, QDate or QDateTime
};

struct TXlsSheet {
    QString Name;
    QList<TXlsCell> Cells;
};

// The workbook stream; claimedStrings, when given, is what the string table claims to hold.
QByteArray BiffWorkbookStream(const QList<TXlsSheet>& sheets, std::optional<quint32> claimedStrings = {});
QByteArray CompoundFile(const QString& streamName, QByteArray stream);

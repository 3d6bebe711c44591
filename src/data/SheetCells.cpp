/*
 * Gathers a sheet's cells one at a time through Add, which enforces the row, column, cell-count
 * and text-size limits as values arrive, then turns them into a dense table of named columns in
 * ToTable. ToTable sorts the sparse cells, finds the first and last non-blank rows and the widest
 * column, and checks that rectangle against MaxCells before allocating it. It then fills the
 * rectangle and frees the cell list. Every limit breach goes through Fail to FailWorkbookFile,
 * which throws EAppError naming both the file and the sheet.
 */
#include "data/SheetCells.h"
#include "data/Errors.h"
#include <QDateTime>
#include <QDir>
#include <algorithm>

namespace {

// Blank means null or empty text, so a cell holding only an empty string does not start, end or
// widen the table.
bool IsBlank(const QVariant& value) {
    return value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

QString HeaderText(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Double:
        // Fifteen significant digits with 'g' drop trailing zeros, so a header cell holding 2024.0
        // names its column "2024", not "2024.0".
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return value.toString();
    }
}

} // namespace

void FailWorkbookFile(const QString& fileName, const QString& reason) {
    throw EAppError(QStringLiteral("无法读取文件 %1: %2").arg(QDir::toNativeSeparators(fileName), reason));
}

TSheetCells::TSheetCells(QString fileName, QString sheetName)
    : FFileName(std::move(fileName)), FSheetName(std::move(sheetName)) {}

void TSheetCells::Fail(const QString& reason) const {
    FailWorkbookFile(FFileName, QStringLiteral("工作表“%1”%2").arg(FSheetName, reason));
}

void TSheetCells::Add(qint64 row, qint64 column, const QVariant& value, bool sharedText) {
    if (value.isNull())
        return;
    if (row < 0 || row >= MaxRows)
        Fail(QStringLiteral("超过了可以导入的 %1 行").arg(MaxRows));
    if (column < 0 || column >= MaxColumns)
        Fail(QStringLiteral("第 %1 行超过了可以导入的 %2 列").arg(row + 1).arg(MaxColumns));
    if (FCells.size() >= MaxCells)
        Fail(QStringLiteral("的单元格超过了可以导入的 %1 个").arg(MaxCells));
    // Shared text counts on its own, so its cells pass true and add nothing here; the total never
    // decreases, so a replaced cell's earlier text stays counted.
    if (!sharedText && value.typeId() == QMetaType::QString) {
        FTextChars += value.toString().size();
        if (FTextChars > MaxTextChars)
            Fail(QStringLiteral("中的文字超过了可以导入的 %1 个字符").arg(MaxTextChars));
    }
    // Narrowing to qint32 keeps the value, because the checks above hold row and column below
    // MaxRows and MaxColumns.
    FCells.append({qint32(row), qint32(column), value});
}

void TSheetCells::CheckTableSize(qint64 rows, qint64 columns) const {
    if (rows * columns > MaxCells)
        Fail(QStringLiteral("有 %1 行、%2 列,超过了可以导入的 %3 个单元格").arg(rows).arg(columns).arg(MaxCells));
}

TSqlRows TSheetCells::ToTable() {
    // The sort is stable, so two values for one cell keep the order they were added in, and the
    // later one, assigned last below, is what the table holds.
    std::stable_sort(FCells.begin(), FCells.end(), [](const TCell& a, const TCell& b) {
        return a.Row != b.Row ? a.Row < b.Row : a.Column < b.Column;
    });
    qint64 first = -1;
    qint64 last = -1;
    qint64 width = 0;
    for (const TCell& cell : std::as_const(FCells)) {
        if (IsBlank(cell.Value))
            continue;
        if (first < 0)
            first = cell.Row;
        last = cell.Row;
        width = std::max(width, qint64(cell.Column) + 1);
    }
    TSqlRows table;
    if (first < 0)
        return table;
    // Checked before the rows are allocated: values at row 0 and row 999,999 in column 999 make
    // 1,000,000 × 1,000 cells and fail here instead of exhausting memory.
    CheckTableSize(last - first + 1, width);

    QList<QVariantList> rows(last - first + 1, QVariantList(width));
    // Cells skipped here are blank ones: before the first or after the last data row, or to the
    // right of the widest value.
    for (const TCell& cell : std::as_const(FCells))
        if (cell.Row >= first && cell.Row <= last && cell.Column < width)
            rows[cell.Row - first][cell.Column] = cell.Value;
    FCells.clear();
    FCells.squeeze();

    for (qsizetype column = 0; column < width; ++column) {
        // An empty header cell is named by its 1-based position, so a third column with a blank
        // header becomes "F3".
        const QString name = HeaderText(rows.first()[column]).trimmed();
        table.Columns << (name.isEmpty() ? QStringLiteral("F%1").arg(column + 1) : name);
    }
    // The header row supplies names only; the rows after it keep their original spacing.
    rows.removeFirst();
    table.Rows = std::move(rows);
    return table;
}

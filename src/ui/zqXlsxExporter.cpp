/*
 * Streams the captions and display texts of a data set into a single-sheet .xlsx file through
 * libxlsxwriter, writing every cell as a string with one text format. Nothing reaches disk until
 * workbook_close, so write errors only surface there.
 */
#include "ui/zqXlsxExporter.h"
#include "data/DataSet.h"
#include "data/Errors.h"
#include <QFile>
#include <xlsxwriter.h>

void TzqXlsxExporter::Write(const QString& fileName) const {
    const QByteArray path = QFile::encodeName(fileName);
    lxw_workbook_options options{};
    // Constant-memory mode flushes each row as it goes, so rows must be written in increasing
    // order, as the loops below do.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(path.constData(), &options);
    if (!workbook)
        throw EAppError(QStringLiteral("不能建立文件 %1").arg(fileName));
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format* text = workbook_add_format(workbook);
    format_set_num_format(text, "@");
    // Every cell is text, also those the user types later, so codes keep their leading zeros.
    worksheet_set_column(sheet, 0, LXW_COL_MAX - 1, LXW_DEF_COL_WIDTH, text);
    const auto put = [&](lxw_row_t row, lxw_col_t col, const QString& value) {
        const QByteArray utf8 = value.left(MaxCellText).toUtf8();
        worksheet_write_string(sheet, row, col, utf8.constData(), text);
    };
    for (int i = 0; i < FColumns.size(); ++i)
        put(0, lxw_col_t(i), FColumns.at(i)->DisplayLabel());
    const int rows = FDataSet && FDataSet->Active() ? FDataSet->RecordCount() : 0;
    // Row 0 holds the captions, so record row maps to sheet row row + 1. Records that would pass
    // LXW_ROW_MAX are dropped.
    for (int row = 0; row < rows && row + 1 < int(LXW_ROW_MAX); ++row)
        for (int i = 0; i < FColumns.size(); ++i) {
            const TField* field = FColumns.at(i);
            put(lxw_row_t(row + 1), lxw_col_t(i), field->DisplayText(FDataSet->ValueAt(row, field->Index())));
        }
    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR)
        throw EAppError(
            QStringLiteral("不能写入文件 %1: %2").arg(fileName, QString::fromUtf8(lxw_strerror(error))));
}

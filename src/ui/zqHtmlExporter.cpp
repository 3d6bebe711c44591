/*
 * Builds an HTML page of one table from a data set and the given columns, then writes it to disk.
 * Lines assembles the whole page in memory: a header row of captions, then one row per record,
 * each cell built by Cell. Write then saves those lines through QSaveFile, so the target file is
 * replaced only when every line has been written and committed.
 */
#include "ui/zqHtmlExporter.h"
#include "data/DataSet.h"
#include "data/Errors.h"
#include <QSaveFile>

QString TzqHtmlExporter::Cell(const QString& text) {
    // The trailing &nbsp; gives every cell some content, so a cell whose text is empty still takes
    // up its place in the table.
    return QStringLiteral("<td nowrap>") + text.toHtmlEscaped() + QStringLiteral("&nbsp;</td>");
}

QStringList TzqHtmlExporter::Lines() const {
    // Captions and values are escaped and the page says it is UTF-8, so a "<" or "&" in a
    // name cannot break the table and Chinese text reads right in any browser.
    QStringList lines{QStringLiteral("<html>"),
                      QStringLiteral("<head>"),
                      QStringLiteral("<meta charset=\"utf-8\">"),
                      QStringLiteral("<title></title>"),
                      QStringLiteral("</head>"),
                      QStringLiteral("<body>"),
                      QStringLiteral("<table>"),
                      QStringLiteral("<tr>")};
    for (const TField* field : FColumns)
        lines << Cell(field->DisplayLabel());
    lines << QStringLiteral("</tr>");
    // With no data set, or one that is not active, rows is 0 and the page keeps only the caption
    // row.
    const int rows = FDataSet && FDataSet->Active() ? FDataSet->RecordCount() : 0;
    for (int row = 0; row < rows; ++row) {
        lines << QStringLiteral("<tr>");
        for (const TField* field : FColumns)
            lines << Cell(field->DisplayText(FDataSet->ValueAt(row, field->Index())));
        lines << QStringLiteral("</tr>");
    }
    lines << QStringLiteral("</table>") << QStringLiteral("</body>") << QStringLiteral("</html>");
    return lines;
}

void TzqHtmlExporter::Write(const QString& fileName) const {
    // QSaveFile writes to a temporary file, so an existing file at fileName stays untouched unless
    // commit succeeds.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EAppError(QStringLiteral("不能写入文件 %1: %2").arg(fileName, file.errorString()));
    for (const QString& line : Lines())
        file.write((line + QStringLiteral("\r\n")).toUtf8());
    // Write errors during the loop are reported here, because commit fails when any earlier write
    // failed.
    if (!file.commit())
        throw EAppError(QStringLiteral("不能写入文件 %1: %2").arg(fileName, file.errorString()));
}

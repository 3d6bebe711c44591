#include "report/ReportXlsxExporter.h"
#include "data/DataSet.h"
#include "data/Errors.h"
#include "data/Field.h"
#include <QDate>
#include <QDateTime>
#include <xlsxwriter.h>

namespace {
void Check(lxw_error error, const QString& fileName) {
    if (error != LXW_NO_ERROR)
        throw EAppError(
            QStringLiteral("无法写入文件 %1: %2").arg(fileName, QString::fromUtf8(lxw_strerror(error))));
}

lxw_datetime ToLxw(const QDateTime& when) {
    return {when.date().year(), when.date().month(),  when.date().day(),
            when.time().hour(), when.time().minute(), when.time().second() + when.time().msec() / 1000.0};
}
} // namespace

void TReportXlsxExporter::ToXlsx(const TDataSet& dataSet, const QString& fileName, const QString& sheetName) {
    const QByteArray path = fileName.toUtf8();
    lxw_workbook* workbook = workbook_new(path.constData());
    if (workbook == nullptr)
        throw EAppError(QStringLiteral("无法创建文件 %1").arg(fileName));
    // The workbook is freed by closing it, on every path.
    struct TCloser {
        lxw_workbook* Book;
        bool Closed = false;
        ~TCloser() {
            if (!Closed)
                workbook_close(Book);
        }
    } closer{workbook};

    QString safeName = sheetName.left(31);
    for (QChar& c : safeName)
        if (QStringLiteral("[]:*?/\\'").contains(c))
            c = u'_';
    const QByteArray name = (safeName.trimmed().isEmpty() ? QStringLiteral("Sheet1") : safeName).toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, name.constData());
    if (sheet == nullptr)
        throw EAppError(QStringLiteral("无法创建工作表 %1").arg(sheetName));
    lxw_format* dateFormat = workbook_add_format(workbook);
    format_set_num_format(dateFormat, "yyyy-mm-dd");
    lxw_format* dateTimeFormat = workbook_add_format(workbook);
    format_set_num_format(dateTimeFormat, "yyyy-mm-dd hh:mm:ss");

    const QList<TField*> fields = dataSet.VisibleFields();
    for (int column = 0; column < fields.size(); ++column)
        worksheet_write_string(sheet, 0, lxw_col_t(column),
                               fields.at(column)->DisplayLabel().toUtf8().constData(), nullptr);
    for (int row = 0; row < dataSet.RecordCount(); ++row) {
        for (int column = 0; column < fields.size(); ++column) {
            const TField* field = fields.at(column);
            const QVariant value = dataSet.ValueAt(row, field->Index());
            const lxw_row_t r = lxw_row_t(row + 1);
            const lxw_col_t c = lxw_col_t(column);
            if (value.isNull() || !value.isValid())
                continue;
            switch (field->DataType()) {
            case TFieldType::Integer:
            case TFieldType::Float:
                worksheet_write_number(sheet, r, c, value.toDouble(), nullptr);
                break;
            case TFieldType::Boolean:
                worksheet_write_boolean(sheet, r, c, value.toBool(), nullptr);
                break;
            case TFieldType::Date: {
                lxw_datetime date = ToLxw(QDateTime(value.toDate(), QTime(0, 0)));
                worksheet_write_datetime(sheet, r, c, &date, dateFormat);
                break;
            }
            case TFieldType::DateTime: {
                lxw_datetime when = ToLxw(value.toDateTime());
                worksheet_write_datetime(sheet, r, c, &when, dateTimeFormat);
                break;
            }
            case TFieldType::Binary:
                break;
            default:
                worksheet_write_string(sheet, r, c, value.toString().toUtf8().constData(), nullptr);
            }
        }
    }
    closer.Closed = true;
    Check(workbook_close(workbook), fileName);
}

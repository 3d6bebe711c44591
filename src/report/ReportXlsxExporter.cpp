#include "report/ReportXlsxExporter.h"
#include "data/Errors.h"
#include "report/ReportFormat.h"
#include <QHash>
#include <QMap>
#include <algorithm>
#include <xlsxwriter.h>

namespace {

constexpr double kColumnTolerance = 1; // mm: left edges closer than this share a column
constexpr double kRowTolerance = 1;    // mm: tops closer than this share a row
constexpr double kMmPerCharacter = 1.9; // Excel's column width counts characters of its default face

// One item as the page shows it: all the lines of a text, or what a barcode encodes.
struct TCell {
    QRectF Box;
    QString Text;
    QVariant Value; // a number, when the text shows just that
    QString Format;
};

using TRow = QList<const TCell*>;

void Check(lxw_error error, const QString& fileName) {
    if (error != LXW_NO_ERROR)
        throw EAppError(
            QStringLiteral("无法写入文件 %1: %2").arg(fileName, QString::fromUtf8(lxw_strerror(error))));
}

// The lines of one text follow each other in the page and share the box of their item.
QList<TCell> CellsOf(const TReportPage& page) {
    QList<TCell> cells;
    bool continues = false;
    for (const TReportPrimitive& p : page.Primitives) {
        const QRectF box = p.Cell.isNull() ? p.Rect : p.Cell;
        if (p.Kind == TReportPrimitive::TKind::Text) {
            if (continues && cells.last().Box == box) {
                cells.last().Text += u'\n' + p.Text;
                cells.last().Value.clear(); // a number never wraps; whatever did is text
            } else
                cells.append({box, p.Text, p.Value, p.Format});
            continues = true;
            continue;
        }
        continues = false;
        if (p.Kind == TReportPrimitive::TKind::Barcode && !p.Barcode.IsEmpty())
            cells.append({box, p.Barcode.Data(), {}, {}});
    }
    return cells;
}

// The left edges the columns start at, from the whole report so a column stays one column on
// every page.
QList<double> ColumnStarts(const QList<QList<TCell>>& pages) {
    QList<double> lefts;
    for (const QList<TCell>& cells : pages)
        for (const TCell& cell : cells)
            lefts.append(cell.Box.left());
    std::sort(lefts.begin(), lefts.end());
    QList<double> starts;
    for (double left : lefts)
        if (starts.isEmpty() || left - starts.last() >= kColumnTolerance)
            starts.append(left);
    return starts;
}

int ColumnOf(const QList<double>& starts, double left) {
    const auto after = std::upper_bound(starts.cbegin(), starts.cend(), left + 1e-9);
    return std::max(int(after - starts.cbegin()) - 1, 0);
}

// Top to bottom; cells whose tops lie within a small distance of the row's first one share the row.
QList<TRow> RowsOf(const QList<TCell>& cells) {
    TRow sorted;
    for (const TCell& cell : cells)
        sorted.append(&cell);
    std::stable_sort(sorted.begin(), sorted.end(), [](const TCell* a, const TCell* b) {
        if (qAbs(a->Box.top() - b->Box.top()) > 0.01)
            return a->Box.top() < b->Box.top();
        return a->Box.left() < b->Box.left();
    });
    QList<TRow> rows;
    double rowTop = 0;
    for (const TCell* cell : sorted) {
        if (rows.isEmpty() || cell->Box.top() - rowTop >= kRowTolerance) {
            rows.append(TRow());
            rowTop = cell->Box.top();
        }
        rows.last().append(cell);
    }
    return rows;
}

// The report's number format in the spreadsheet's terms; texts around the digits are quoted, a '%'
// stays a percent sign, which there too shows the value times 100.
QString SpreadsheetFormat(const QString& format) {
    const std::optional<TReportFormat::TNumberPattern> pattern = TReportFormat::NumberPattern(format);
    if (!pattern)
        return {};
    const auto quoted = [](const QString& text) {
        QString out;
        QString literal;
        const auto flush = [&] {
            if (!literal.isEmpty())
                out += u'"' + literal + u'"';
            literal.clear();
        };
        for (const QChar c : text) {
            if (c == u'%') {
                flush();
                out += c;
            } else if (c != u'"')
                literal += c;
        }
        flush();
        return out;
    };
    const QString whole = pattern->MinIntDigits > 0 ? QString(pattern->MinIntDigits, u'0') : QStringLiteral("#");
    QString digits = pattern->Grouping ? QStringLiteral("#,##") + whole : whole;
    if (pattern->MaxDecimals > 0)
        digits += u'.' + QString(pattern->MinDecimals, u'0') +
                  QString(pattern->MaxDecimals - pattern->MinDecimals, u'#');
    return quoted(pattern->Prefix) + digits + quoted(pattern->Suffix);
}

class TSheetWriter {
public:
    TSheetWriter(lxw_workbook* book, lxw_worksheet* sheet) : FBook(book), FSheet(sheet) {
        FWrap = workbook_add_format(book);
        format_set_text_wrap(FWrap);
    }

    void Write(lxw_row_t row, lxw_col_t column, const TCell& cell) {
        if (TReportFormat::IsNumber(cell.Value)) {
            worksheet_write_number(FSheet, row, column,
                                   TReportFormat::ShownNumber(cell.Value.toDouble(), cell.Format),
                                   NumberFormat(cell.Format));
            return;
        }
        worksheet_write_string(FSheet, row, column, cell.Text.toUtf8().constData(),
                               cell.Text.contains(u'\n') ? FWrap : nullptr);
    }

private:
    lxw_format* NumberFormat(const QString& reportFormat) {
        const QString code = SpreadsheetFormat(reportFormat);
        if (code.isEmpty())
            return nullptr;
        lxw_format*& format = FNumberFormats[code];
        if (format == nullptr) {
            format = workbook_add_format(FBook);
            format_set_num_format(format, code.toUtf8().constData());
        }
        return format;
    }

    lxw_workbook* FBook;
    lxw_worksheet* FSheet;
    lxw_format* FWrap;
    QHash<QString, lxw_format*> FNumberFormats;
};

QByteArray SheetName(const QString& title) {
    QString safeName = title.left(31);
    for (QChar& c : safeName)
        if (QStringLiteral("[]:*?/\\'").contains(c))
            c = u'_';
    return (safeName.trimmed().isEmpty() ? QStringLiteral("Sheet1") : safeName).toUtf8();
}

void SetColumnWidths(lxw_worksheet* sheet, const QList<double>& starts, const QList<QList<TCell>>& pages) {
    QList<double> widths(starts.size(), 0);
    for (qsizetype c = 0; c + 1 < starts.size(); ++c)
        widths[c] = starts[c + 1] - starts[c];
    for (const QList<TCell>& cells : pages)
        for (const TCell& cell : cells) {
            const int c = ColumnOf(starts, cell.Box.left());
            if (c == starts.size() - 1)
                widths[c] = std::max(widths[c], cell.Box.width());
        }
    for (qsizetype c = 0; c < widths.size(); ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), std::max(widths[c] / kMmPerCharacter, 2.0),
                             nullptr);
}

} // namespace

void TReportXlsxExporter::ToXlsx(const QList<TReportPage>& pages, const QString& fileName,
                                 const QString& sheetName) {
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

    const QByteArray name = SheetName(sheetName);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, name.constData());
    if (sheet == nullptr)
        throw EAppError(QStringLiteral("无法创建工作表 %1").arg(sheetName));

    QList<QList<TCell>> cells;
    for (const TReportPage& page : pages)
        cells.append(CellsOf(page));
    const QList<double> starts = ColumnStarts(cells);
    SetColumnWidths(sheet, starts, cells);
    TSheetWriter writer(workbook, sheet);
    lxw_row_t row = 0;
    for (const QList<TCell>& pageCells : std::as_const(cells))
        for (const TRow& line : RowsOf(pageCells)) {
            // Items that start in one column of one row (rare: overlapping boxes) share the cell.
            QMap<int, TCell> merged;
            for (const TCell* cell : line) {
                const int column = ColumnOf(starts, cell->Box.left());
                auto found = merged.find(column);
                if (found == merged.end())
                    merged.insert(column, *cell);
                else {
                    found->Text += u' ' + cell->Text;
                    found->Value.clear();
                }
            }
            for (auto it = merged.cbegin(); it != merged.cend(); ++it)
                writer.Write(row, lxw_col_t(it.key()), it.value());
            ++row;
        }
    closer.Closed = true;
    Check(workbook_close(workbook), fileName);
}

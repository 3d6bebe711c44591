/*
 * Holds the chosen workbook's reader and the rows of the one sheet opened from it. OpenWorkbook
 * must come before OpenSheet, which otherwise throws.
 */
#include "data/ExcelTable.h"
#include "data/Errors.h"
#include "data/WorkbookReader.h"
#include <QFileInfo>

TExcelTable::TExcelTable() = default;

TExcelTable::~TExcelTable() = default;

void TExcelTable::OpenWorkbook(const QString& fileName) {
    // Close and reset come before the new reader is built, so a file that is missing or fails to
    // load leaves no earlier sheet or reader behind.
    Close();
    FReader.reset();
    if (QFileInfo::exists(fileName))
        FReader = std::make_unique<TWorkbookReader>(fileName);
}

QStringList TExcelTable::SheetNames() const {
    return FReader ? FReader->SheetNames() : QStringList();
}

void TExcelTable::OpenSheet(const QString& sheetName) {
    if (!FReader)
        throw EAppError(QStringLiteral("请先选择要导入的 Excel 文件"));
    // FTable and FOpen change only after ReadSheet returns, so if it throws, the earlier sheet
    // stays.
    FTable = FReader->ReadSheet(sheetName);
    FOpen = true;
}

void TExcelTable::Close() {
    FTable = TSqlRows();
    FOpen = false;
}

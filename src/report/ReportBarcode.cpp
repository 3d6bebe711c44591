#include "report/ReportBarcode.h"
#include <memory>
#include <zint.h>

namespace {

struct TSymbolDeleter {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};
using TSymbol = std::unique_ptr<zint_symbol, TSymbolDeleter>;

bool ModuleIsSet(const zint_symbol& symbol, int row, int column) {
    // libzint keeps eight modules a byte, the first module in the lowest bit.
    return (symbol.encoded_data[row][column >> 3] >> (column & 7)) & 1;
}

// An EAN-13 is twelve digits and the check digit libzint adds, or all thirteen with the check digit,
// which it then verifies; other lengths would quietly become EAN-8 or add-on symbols.
int Symbology(TReportBarcode::TType type, const QString& data) {
    using TType = TReportBarcode::TType;
    switch (type) {
    case TType::Code128:
        return BARCODE_CODE128;
    case TType::Code39:
        return BARCODE_CODE39;
    case TType::Ean13:
        return data.size() == 13 ? BARCODE_EANX_CHK : BARCODE_EANX;
    case TType::QrCode:
        return BARCODE_QRCODE;
    case TType::DataMatrix:
        return BARCODE_DATAMATRIX;
    }
    return BARCODE_CODE128;
}

bool AllDigits(const QString& text) {
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QString Reason(int code, const char* library) {
    switch (code) {
    case ZINT_ERROR_TOO_LONG:
        return QStringLiteral("数据太长");
    case ZINT_ERROR_INVALID_DATA:
        return QStringLiteral("数据中有这种条码不能表示的字符");
    case ZINT_ERROR_INVALID_CHECK:
        return QStringLiteral("校验位不对");
    default:
        return QString::fromUtf8(library);
    }
}

} // namespace

const QList<TReportBarcode::TTypeName>& TReportBarcode::Types() {
    static const QList<TTypeName> types{
        {TType::Code128, QStringLiteral("code128"), QStringLiteral("Code 128")},
        {TType::Code39, QStringLiteral("code39"), QStringLiteral("Code 39")},
        {TType::Ean13, QStringLiteral("ean13"), QStringLiteral("EAN-13")},
        {TType::QrCode, QStringLiteral("qr"), QStringLiteral("QR 码")},
        {TType::DataMatrix, QStringLiteral("datamatrix"), QStringLiteral("Data Matrix")}};
    return types;
}

QString TReportBarcode::SampleData(TType type) {
    return type == TType::Ean13 ? QStringLiteral("690123456789") : QStringLiteral("12345678");
}

int TReportBarcode::QuietZone() const {
    switch (FType) {
    case TType::Code128:
    case TType::Code39:
        return 10;
    case TType::Ean13:
        return 11;
    case TType::QrCode:
        return 4;
    case TType::DataMatrix:
        return 1;
    }
    return 0;
}

TReportBarcode TReportBarcode::Encode(TType type, const QString& data) {
    TReportBarcode code;
    code.FType = type;
    code.FData = data;
    if (data.isEmpty())
        return code;
    if (type == TType::Ean13 && (!AllDigits(data) || (data.size() != 12 && data.size() != 13))) {
        code.FError = QStringLiteral("EAN-13 要12或13位数字");
        return code;
    }
    const TSymbol symbol(ZBarcode_Create());
    if (!symbol) {
        code.FError = QStringLiteral("内存不足");
        return code;
    }
    symbol->symbology = Symbology(type, data);
    symbol->input_mode = UNICODE_MODE; // the data is UTF-8; what a symbology cannot hold is an error
    const QByteArray utf8 = data.toUtf8();
    const int result = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(utf8.constData()),
                                       int(utf8.size()));
    // Warnings (an ECI added for Chinese text in a QR code, say) still give a readable symbol.
    if (result >= ZINT_ERROR) {
        code.FError = Reason(result, symbol->errtxt);
        return code;
    }
    code.FRows = symbol->rows;
    code.FColumns = symbol->width;
    code.FModules.resize(qsizetype(code.FRows) * code.FColumns);
    for (int row = 0; row < code.FRows; ++row)
        for (int column = 0; column < code.FColumns; ++column)
            code.FModules[row * code.FColumns + column] = ModuleIsSet(*symbol, row, column) ? 1 : 0;
    code.FHumanText = QString::fromUtf8(reinterpret_cast<const char*>(symbol->text));
    if (code.FHumanText.isEmpty())
        code.FHumanText = data;
    return code;
}

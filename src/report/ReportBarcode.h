#pragma once
#include "report/ReportItem.h"
#include <QByteArray>
#include <QList>
#include <QString>

// A barcode symbol as libzint encodes it: a grid of dark and light modules, the quiet zone it needs on
// each side, the text printed under it; or, for data the symbology cannot hold, why not. Plain data
// shared cheaply between the copies of a page, so the painter draws it without calling the library.
class TReportBarcode {
public:
    using TType = TReportItem::TBarcodeType;

    TReportBarcode() = default;
    // Empty data gives an empty symbol, which prints nothing.
    static TReportBarcode Encode(TType type, const QString& data);

    // Every type with its name in the layout file and its caption in the designer, in menu order.
    struct TTypeName {
        TType Type;
        QString Name;
        QString Caption;
    };
    static const QList<TTypeName>& Types();
    // Data any symbology of the type accepts, for the designer to draw a field it cannot expand yet.
    static QString SampleData(TType type);

    TType Type() const { return FType; }
    const QString& Data() const { return FData; }
    bool IsEmpty() const { return FData.isEmpty(); }
    bool IsValid() const { return FError.isEmpty() && FColumns > 0; }
    // Why the data could not be encoded, in the user's language; empty when it was.
    const QString& Error() const { return FError; }
    // What a reader of the symbol sees printed under it, check digits included.
    const QString& HumanText() const { return FHumanText; }
    // Two-dimensional symbols have square modules; linear ones stretch their single row to any height.
    bool IsMatrix() const { return FRows > 1; }
    int Rows() const { return FRows; }
    int Columns() const { return FColumns; }
    bool Dark(int row, int column) const { return FModules.at(row * FColumns + column) != 0; }
    // Light modules kept clear on each side (and above and below a matrix), inside the item's box.
    int QuietZone() const;

    bool operator==(const TReportBarcode&) const = default;

private:
    TType FType = TType::Code128;
    QString FData;
    QString FError;
    QString FHumanText;
    int FRows = 0;
    int FColumns = 0;
    QByteArray FModules; // row by row, one byte a module: 1 dark, 0 light
};

#pragma once
#include "report/ReportContext.h"
#include "report/ReportDocument.h"
#include "report/ReportExpression.h"
#include "report/ReportPage.h"
#include <QFont>
#include <QHash>
#include <QImage>
#include <vector>

class TDataSet;

// Lays a report out into pages of primitives. Data sets are read row by row through ValueAt, so their
// cursors stay where the caller left them. Text is measured at a fixed 600 dpi, whatever device later
// draws the pages, so the preview breaks lines and pages exactly where the paper does. When a text
// mentions [Pages] the layout runs twice: once to count the pages, once to print them.
class TReportRenderer {
public:
    static constexpr int MeasureDpi = 600;

    explicit TReportRenderer(const TReportDocument& document);
    ~TReportRenderer();

    void SetDataSet(const QString& name, const TDataSet* dataSet);
    void SetVariable(const QString& name, const QVariant& value);
    // Today and now unless set, for [Date] and [Time].
    void SetDateTime(const QDateTime& when);

    QList<TReportPage> Render();

    // The font a text item prints with (in the faces TReportFonts picks for its family), and the height
    // in mm its text needs within a width in mm.
    static QFont ItemFont(const TReportItem& item);
    static double TextHeight(const QString& text, const QFont& font, double widthMm, bool wordWrap);
    // The primitives of one item placed at rect (mm) showing text (a barcode: encoding it); value is
    // what the text shows when it is a single value. The designer draws items with it too.
    static void AppendItem(QList<TReportPrimitive>& out, const TReportItem& item, const QRectF& rect,
                           const QString& text, const QFont& font, const QImage& image,
                           const QVariant& value = {});

private:
    static void AppendFrame(QList<TReportPrimitive>& out, const TReportItem& item, const QRectF& rect);

    struct TCompiledItem {
        const TReportItem* Item = nullptr;
        TReportExpression Expression;
        QFont Font;
        QImage Image;
        bool Grows = false; // a wrapped text of a band that can grow
    };
    struct TCompiledBand {
        const TReportBand* Band = nullptr;
        std::vector<TCompiledItem> Items;
        bool Grows = false;
        bool Reprint = false;
        bool UnderMaster = false; // a detail band printed under each record of its master's band
        // Under a master: the rows of its set by the text of their key, made on first use.
        QHash<QString, QList<int>> RowsByKey;
        bool Indexed = false;
    };
    // A group level of one detail band: its header and footer (either may be missing).
    struct TGroup {
        QString KeyText;
        TReportExpression Key;
        TCompiledBand* Header = nullptr;
        TCompiledBand* Footer = nullptr;
        int Start = 0;
        QString Value;
    };

    void Compile();
    void Pass(int pages);
    void PrintDetails(TCompiledBand& detail);
    // The detail bands under the band of the data set, for the master's row.
    void PrintUnderMaster(const QString& masterSet, int masterRow);
    // The records of the band's set that belong to the master's row, as a set of their own.
    std::unique_ptr<TDataSet> DetailRows(TCompiledBand& detail, const TDataSet& master, int masterRow);
    double BandHeight(const TCompiledBand& band);
    // Prints a band at the cursor, first breaking the page when it does not fit below what is there.
    void PrintBand(const TCompiledBand& band, double keepHeight = 0);
    void Emit(const TCompiledBand& band, double top, double height);
    void EmitCutLine(double y);
    void EnsureRoom(double height);
    void NewPage();
    void EndPage();

    const TReportDocument FDocument; // a copy: the caller may pass a temporary
    TReportContext FContext;
    std::vector<std::unique_ptr<TCompiledBand>> FBands;
    QList<TReportPage> FPages;
    bool FEmit = true;
    bool FPageOpen = false;
    bool FPageHasBody = false;
    double FY = 0;      // mm from the paper's top edge
    double FBottom = 0; // where the page footer begins
    const TCompiledBand* FTitle = nullptr;
    const TCompiledBand* FPageHeader = nullptr;
    const TCompiledBand* FPageFooter = nullptr;
    const TCompiledBand* FSummary = nullptr;
    // What a new page repeats at its top while details print.
    const TCompiledBand* FColumnHeader = nullptr;
    QList<const TCompiledBand*> FGroupHeaders;
    QString FDetailSet; // lower case, while details print
    QStringList FMasters; // lower case: the sets whose records the bands under them print for now
    int FPageFirstRow = -1;
    int FPageLastRow = -1;
};

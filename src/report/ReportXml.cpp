/*
 * Converts a report document (title, page setup, bands and their items) to XML and back. Write
 * emits a zqreport root stamped with the version from RequiredVersion, then the title, page and
 * bands, each band holding its items. Band types and item kinds go through name tables that both
 * directions share. Read hands the bytes to TReader, which walks elements with
 * readNextStartElement, throws EAppError with the line and column on any malformed value, and
 * skips unknown elements with a warning. The version read from the root decides whether an unknown
 * band type or symbology is fatal or only tolerated.
 */
#include "report/ReportXml.h"
#include "data/Errors.h"
#include "report/ReportBarcode.h"
#include "report/ReportDocument.h"
#include <QLocale>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

using TType = TReportBand::TType;
using TKind = TReportItem::TKind;

// Both WriteBand and ReadBand use this one table, so a name added here is written and accepted
// alike.
const QList<QPair<TType, QString>>& BandTypeNames() {
    static const QList<QPair<TType, QString>> names = {{TType::ReportTitle, QStringLiteral("reportTitle")},
                                                       {TType::PageHeader, QStringLiteral("pageHeader")},
                                                       {TType::ColumnHeader, QStringLiteral("columnHeader")},
                                                       {TType::Detail, QStringLiteral("detail")},
                                                       {TType::GroupHeader, QStringLiteral("groupHeader")},
                                                       {TType::GroupFooter, QStringLiteral("groupFooter")},
                                                       {TType::Summary, QStringLiteral("summary")},
                                                       {TType::PageFooter, QStringLiteral("pageFooter")}};
    return names;
}

// Shared by WriteItem for the element name and by ReadBand to recognize item elements.
const QList<QPair<TKind, QString>>& ItemKindNames() {
    static const QList<QPair<TKind, QString>> names = {{TKind::Text, QStringLiteral("text")},
                                                       {TKind::Line, QStringLiteral("line")},
                                                       {TKind::Rectangle, QStringLiteral("rectangle")},
                                                       {TKind::Picture, QStringLiteral("picture")},
                                                       {TKind::Barcode, QStringLiteral("barcode")}};
    return names;
}

QString Number(double value) {
    // The shortest text that reads back as the same double, e.g. 12.5 gives "12.5" and 0.1 gives
    // "0.1", so a save and load changes no coordinate.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}
QString Bool(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Always two words, horizontal then vertical, which is the form ReadAlign requires:
// AlignRight|AlignTop gives "right top", and 0 gives "left center". If both HCenter and Right are
// set, center wins because it is tested first.
QString AlignName(int alignment) {
    QString h = QStringLiteral("left");
    if (alignment & Qt::AlignHCenter)
        h = QStringLiteral("center");
    else if (alignment & Qt::AlignRight)
        h = QStringLiteral("right");
    QString v = QStringLiteral("center");
    if (alignment & Qt::AlignTop)
        v = QStringLiteral("top");
    else if (alignment & Qt::AlignBottom)
        v = QStringLiteral("bottom");
    return h + u' ' + v;
}

QString FrameName(int frame) {
    // The letters always come out in the order l, t, r, b, e.g. FrameLeft|FrameBottom gives "lb".
    // No frame gives an empty string, which ReadFrame turns back into NoFrame.
    QString sides;
    if (frame & TReportItem::FrameLeft)
        sides += u'l';
    if (frame & TReportItem::FrameTop)
        sides += u't';
    if (frame & TReportItem::FrameRight)
        sides += u'r';
    if (frame & TReportItem::FrameBottom)
        sides += u'b';
    return sides;
}

// Children are written in a fixed order (rect, pen, optional fill, then kind-specific ones), but
// ReadItem accepts them in any order.
void WriteItem(QXmlStreamWriter& w, const TReportItem& item) {
    QString kind;
    for (const auto& [k, name] : ItemKindNames())
        if (k == item.Kind)
            kind = name;
    w.writeStartElement(kind);
    if (!item.Name.isEmpty())
        w.writeAttribute(QStringLiteral("name"), item.Name);
    w.writeEmptyElement(QStringLiteral("rect"));
    w.writeAttribute(QStringLiteral("left"), Number(item.Rect.left()));
    w.writeAttribute(QStringLiteral("top"), Number(item.Rect.top()));
    w.writeAttribute(QStringLiteral("width"), Number(item.Rect.width()));
    w.writeAttribute(QStringLiteral("height"), Number(item.Rect.height()));
    w.writeEmptyElement(QStringLiteral("pen"));
    w.writeAttribute(QStringLiteral("width"), Number(item.FrameWidth));
    w.writeAttribute(QStringLiteral("color"), item.Color.name(QColor::HexArgb));
    // An invalid fill writes nothing, so on reading the item keeps the Fill it was constructed
    // with.
    if (item.Fill.isValid()) {
        w.writeEmptyElement(QStringLiteral("fill"));
        w.writeAttribute(QStringLiteral("color"), item.Fill.name(QColor::HexArgb));
    }
    const bool text = item.Kind == TKind::Text;
    // Text and barcode items share content, font, frame and format. Only text gets align and
    // wordWrap.
    if (text || item.Kind == TKind::Barcode) {
        w.writeTextElement(QStringLiteral("content"), item.Text);
        w.writeEmptyElement(QStringLiteral("font"));
        w.writeAttribute(QStringLiteral("family"), item.FontFamily);
        w.writeAttribute(QStringLiteral("size"), Number(item.FontSize));
        w.writeAttribute(QStringLiteral("bold"), Bool(item.Bold));
        w.writeAttribute(QStringLiteral("italic"), Bool(item.Italic));
        w.writeAttribute(QStringLiteral("underline"), Bool(item.Underline));
        if (text)
            w.writeTextElement(QStringLiteral("align"), AlignName(item.Alignment));
        w.writeTextElement(QStringLiteral("frame"), FrameName(item.Frame));
        if (text)
            w.writeTextElement(QStringLiteral("wordWrap"), Bool(item.WordWrap));
        if (!item.Format.isEmpty())
            w.writeTextElement(QStringLiteral("format"), item.Format);
    }
    if (item.Kind == TKind::Barcode) {
        // The symbology is stored by its name from the barcode type table, and ReadSymbology maps
        // that name back.
        for (const TReportBarcode::TTypeName& type : TReportBarcode::Types())
            if (type.Type == item.BarcodeType)
                w.writeTextElement(QStringLiteral("symbology"), type.Name);
        w.writeTextElement(QStringLiteral("showText"), Bool(item.ShowText));
    }
    if (item.Kind == TKind::Picture) {
        w.writeTextElement(QStringLiteral("keepRatio"), Bool(item.KeepRatio));
        // The raw picture bytes go into the element text as Base64. ReadItem decodes them and
        // fails on any decoding error.
        w.writeTextElement(QStringLiteral("image"), QString::fromLatin1(item.Picture.toBase64()));
    }
    w.writeEndElement();
}

// The type, name and height are attributes of band. The other settings are child elements, so
// readers of newer files can skip the ones they do not know.
void WriteBand(QXmlStreamWriter& w, const TReportBand& band) {
    w.writeStartElement(QStringLiteral("band"));
    for (const auto& [t, name] : BandTypeNames())
        if (t == band.Type)
            w.writeAttribute(QStringLiteral("type"), name);
    if (!band.Name.isEmpty())
        w.writeAttribute(QStringLiteral("name"), band.Name);
    w.writeAttribute(QStringLiteral("height"), Number(band.Height));
    if (!band.DataSet.isEmpty())
        w.writeTextElement(QStringLiteral("dataSet"), band.DataSet);
    if (!band.GroupKey.isEmpty())
        w.writeTextElement(QStringLiteral("groupKey"), band.GroupKey);
    // A master element is written only for a detail band bound to a master dataset, and that is
    // what makes RequiredVersion return 3.
    if (!band.Master.isEmpty()) {
        w.writeEmptyElement(QStringLiteral("master"));
        w.writeAttribute(QStringLiteral("dataSet"), band.Master);
        w.writeAttribute(QStringLiteral("masterKey"), band.MasterKey);
        w.writeAttribute(QStringLiteral("detailKey"), band.DetailKey);
    }
    // Options are always written in full. On reading, each missing one keeps the band's current
    // value.
    w.writeEmptyElement(QStringLiteral("options"));
    w.writeAttribute(QStringLiteral("canGrow"), Bool(band.CanGrow));
    w.writeAttribute(QStringLiteral("keepTogether"), Bool(band.KeepTogether));
    w.writeAttribute(QStringLiteral("startNewPage"), Bool(band.StartNewPage));
    w.writeAttribute(QStringLiteral("printOnEveryPage"), Bool(band.PrintOnEveryPage));
    w.writeAttribute(QStringLiteral("repeatColumnHeader"), Bool(band.RepeatColumnHeader));
    w.writeAttribute(QStringLiteral("cutLine"), Bool(band.CutLine));
    w.writeAttribute(QStringLiteral("cutGap"), Number(band.CutGap));
    w.writeStartElement(QStringLiteral("items"));
    for (const TReportItem& item : band.Items)
        WriteItem(w, item);
    w.writeEndElement();
    w.writeEndElement();
}

// Reading: a thin wrapper that turns every malformed value into an error with its position.
class TReader {
public:
    // warnings may be null. Warn then only logs.
    TReader(const QByteArray& xml, QStringList* warnings) : R(xml), FWarnings(warnings) {}

    TReportDocument Document() {
        TReportDocument doc;
        // An empty input fails with its own message unless the parser already holds an error.
        if (!R.readNextStartElement())
            Fail(R.hasError() ? R.errorString() : QStringLiteral("文档是空的"));
        if (R.name() != u"zqreport")
            Fail(QStringLiteral("根元素应为 zqreport，实为 %1").arg(R.name()));
        bool ok = false;
        // The version must be a positive integer. A file newer than TReportXml::Version only
        // warns, and FVersion then relaxes the checks in ReadBand and ReadSymbology.
        FVersion = R.attributes().value("version"_L1).toInt(&ok);
        if (!ok || FVersion < 1)
            Fail(QStringLiteral("缺少有效的版本号"));
        if (FVersion > TReportXml::Version)
            Warn(QStringLiteral("报表由较新的版本 %1 保存，未知的内容将被忽略").arg(FVersion));
        // readNextStartElement returns false both at the root's end tag and on a parse error,
        // which is why the error is checked after the loop.
        while (R.readNextStartElement()) {
            if (R.name() == u"title")
                doc.Title = R.readElementText();
            else if (R.name() == u"page")
                ReadPage(doc.Page);
            else if (R.name() == u"bands")
                while (R.readNextStartElement()) {
                    // ReadBand returns nothing for a band type from a newer version, and that band
                    // is left out.
                    if (R.name() != u"band")
                        Skip();
                    else if (std::optional<TReportBand> band = ReadBand())
                        doc.Bands.append(*band);
                }
            else
                Skip();
        }
        if (R.hasError())
            Fail(R.errorString());
        // The reader continues past the root to the end of the input, so a parse error in trailing
        // content also fails.
        R.readNext();
        while (!R.atEnd() && !R.hasError())
            R.readNext();
        if (R.hasError())
            Fail(R.errorString());
        return doc;
    }

private:
    QXmlStreamReader R;
    QStringList* FWarnings;
    int FVersion = 0;

    // The position reported is wherever the reader stands when the fault is found, usually inside
    // the offending element.
    [[noreturn]] void Fail(const QString& why) {
        throw EAppError(QStringLiteral("报表格式文件已损坏（第 %1 行第 %2 列）：%3")
                            .arg(R.lineNumber())
                            .arg(R.columnNumber())
                            .arg(why));
    }
    // Each warning is both logged and, when a list was given, handed back to the caller.
    void Warn(const QString& text) {
        qWarning("report: %s", qUtf8Printable(text));
        if (FWarnings)
            FWarnings->append(text);
    }
    // Skips the whole subtree, nested children included, so one unknown element never disturbs the
    // parent loop.
    void Skip() {
        Warn(QStringLiteral("忽略未知的元素 <%1>（第 %2 行）").arg(R.name()).arg(R.lineNumber()));
        R.skipCurrentElement();
    }
    // A missing or empty attribute gives the fallback, but a present one that does not parse
    // fails. For example, width="abc" throws, while no width keeps the current value.
    double Num(QLatin1StringView attribute, double fallback) {
        const QStringView text = R.attributes().value(attribute);
        if (text.isEmpty())
            return fallback;
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok)
            Fail(QStringLiteral("属性 %1 不是数字：%2").arg(attribute).arg(text));
        return value;
    }
    // Only the exact words "true" and "false" are accepted, so "1" or "True" fail. Empty text
    // gives the fallback.
    bool BoolText(QStringView text, bool fallback) {
        if (text.isEmpty())
            return fallback;
        if (text == u"true")
            return true;
        if (text == u"false")
            return false;
        Fail(QStringLiteral("应为 true 或 false：%1").arg(text));
    }
    bool BoolAttr(QLatin1StringView attribute, bool fallback) {
        return BoolText(R.attributes().value(attribute), fallback);
    }
    QColor Color(QLatin1StringView attribute) {
        // An absent attribute reads as empty and parses as invalid, so this fails. Callers that
        // allow a missing colour, like the pen, check hasAttribute first.
        const QColor color = QColor::fromString(R.attributes().value(attribute));
        if (!color.isValid())
            Fail(QStringLiteral("颜色无效：%1").arg(R.attributes().value(attribute)));
        return color;
    }
    // Text elements read to their end; readElementText reports nested elements as an error.
    QString Text() {
        const QString text = R.readElementText();
        if (R.hasError())
            Fail(R.errorString());
        return text;
    }

    // Every attribute falls back to the page's current value except orientation: a missing one
    // means portrait.
    void ReadPage(TReportPageSetup& page) {
        page.Width = Num("width"_L1, page.Width);
        page.Height = Num("height"_L1, page.Height);
        const QStringView orientation = R.attributes().value("orientation"_L1);
        if (!orientation.isEmpty() && orientation != u"portrait" && orientation != u"landscape")
            Fail(QStringLiteral("纸张方向无效：%1").arg(orientation));
        page.Landscape = orientation == u"landscape";
        page.LeftMargin = Num("left"_L1, page.LeftMargin);
        page.TopMargin = Num("top"_L1, page.TopMargin);
        page.RightMargin = Num("right"_L1, page.RightMargin);
        page.BottomMargin = Num("bottom"_L1, page.BottomMargin);
        // Checked only after all attributes are read, because the printable size depends on the
        // margins as well as the paper.
        if (page.Width <= 0 || page.Height <= 0 || page.PrintableWidth() <= 0 || page.PrintableHeight() <= 0)
            Fail(QStringLiteral("纸张或页边距无效"));
        // Any children of page are ignored without a warning.
        R.skipCurrentElement();
    }

    // A band type of a newer version is skipped; in a file of our own version it is a fault.
    std::optional<TReportBand> ReadBand() {
        // Skip runs while the reader is still on the band's start tag, so the whole band and its
        // items are dropped.
        TReportBand band;
        const QStringView type = R.attributes().value("type"_L1);
        bool known = false;
        for (const auto& [t, name] : BandTypeNames())
            if (name == type) {
                band.Type = t;
                known = true;
            }
        // In a file of our version or older an unknown type is corruption and fails. Only a newer
        // file may carry types this code cannot read.
        if (!known && FVersion <= TReportXml::Version)
            Fail(QStringLiteral("未知的区类型：%1").arg(type));
        if (!known) {
            Skip();
            return std::nullopt;
        }
        band.Name = R.attributes().value("name"_L1).toString();
        band.Height = Num("height"_L1, band.Height);
        // A height of zero is allowed, and only a negative one fails.
        if (band.Height < 0)
            Fail(QStringLiteral("区高度不能为负"));
        // Children may come in any order. A repeated child overwrites the earlier value.
        while (R.readNextStartElement()) {
            if (R.name() == u"dataSet")
                band.DataSet = Text();
            else if (R.name() == u"groupKey")
                band.GroupKey = Text();
            else if (R.name() == u"master") {
                // Missing master attributes become empty strings rather than errors.
                band.Master = R.attributes().value("dataSet"_L1).toString();
                band.MasterKey = R.attributes().value("masterKey"_L1).toString();
                band.DetailKey = R.attributes().value("detailKey"_L1).toString();
                R.skipCurrentElement();
            } else if (R.name() == u"options") {
                band.CanGrow = BoolAttr("canGrow"_L1, band.CanGrow);
                band.KeepTogether = BoolAttr("keepTogether"_L1, band.KeepTogether);
                band.StartNewPage = BoolAttr("startNewPage"_L1, band.StartNewPage);
                band.PrintOnEveryPage = BoolAttr("printOnEveryPage"_L1, band.PrintOnEveryPage);
                band.RepeatColumnHeader = BoolAttr("repeatColumnHeader"_L1, band.RepeatColumnHeader);
                band.CutLine = BoolAttr("cutLine"_L1, band.CutLine);
                band.CutGap = Num("cutGap"_L1, band.CutGap);
                R.skipCurrentElement();
            } else if (R.name() == u"items") {
                // Unknown item kinds are skipped with a warning at every file version, unlike
                // unknown band types.
                while (R.readNextStartElement()) {
                    std::optional<TKind> kind;
                    for (const auto& [k, name] : ItemKindNames())
                        if (name == R.name())
                            kind = k;
                    if (kind)
                        band.Items.append(ReadItem(*kind));
                    else
                        Skip();
                }
            } else
                Skip();
        }
        return band;
    }

    TReportItem ReadItem(TKind kind) {
        // Every field not named in the file keeps the default of a fresh TReportItem.
        TReportItem item;
        item.Kind = kind;
        item.Name = R.attributes().value("name"_L1).toString();
        while (R.readNextStartElement()) {
            const QStringView name = R.name();
            if (name == u"rect") {
                // Missing rect attributes count as 0, so an item without rect has an empty box at
                // the origin.
                item.Rect =
                    QRectF(Num("left"_L1, 0), Num("top"_L1, 0), Num("width"_L1, 0), Num("height"_L1, 0));
                R.skipCurrentElement();
            } else if (name == u"pen") {
                item.FrameWidth = Num("width"_L1, item.FrameWidth);
                if (R.attributes().hasAttribute("color"_L1))
                    item.Color = Color("color"_L1);
                R.skipCurrentElement();
            } else if (name == u"fill") {
                item.Fill = Color("color"_L1);
                R.skipCurrentElement();
            } else if (name == u"content") {
                item.Text = Text();
            } else if (name == u"font") {
                item.FontFamily = R.attributes().value("family"_L1).toString();
                item.FontSize = Num("size"_L1, item.FontSize);
                // A size of zero or less fails, whether it was read or kept from the default.
                if (item.FontSize <= 0)
                    Fail(QStringLiteral("字号无效"));
                // Unlike the band options, absent font flags become false rather than keeping a
                // previous value.
                item.Bold = BoolAttr("bold"_L1, false);
                item.Italic = BoolAttr("italic"_L1, false);
                item.Underline = BoolAttr("underline"_L1, false);
                R.skipCurrentElement();
            } else if (name == u"align") {
                item.Alignment = ReadAlign(Text());
            } else if (name == u"frame") {
                item.Frame = ReadFrame(Text());
            } else if (name == u"wordWrap") {
                // Empty text gives false for wordWrap but true for showText and keepRatio.
                item.WordWrap = BoolText(Text(), false);
            } else if (name == u"format") {
                item.Format = Text();
            } else if (name == u"symbology") {
                item.BarcodeType = ReadSymbology(Text());
            } else if (name == u"showText") {
                item.ShowText = BoolText(Text(), true);
            } else if (name == u"keepRatio") {
                item.KeepRatio = BoolText(Text(), true);
            } else if (name == u"image") {
                const QByteArray base64 = Text().toLatin1();
                auto decoded =
                    QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
                if (!decoded)
                    Fail(QStringLiteral("图片数据已损坏"));
                item.Picture = *decoded;
            } else
                Skip();
        }
        return item;
    }

    int ReadAlign(const QString& text) {
        // Exactly two words are required, and repeated spaces are ignored. "right  top" reads as
        // right and top, while "right" alone or three words fail.
        const QStringList parts = text.split(u' ', Qt::SkipEmptyParts);
        if (parts.size() != 2)
            Fail(QStringLiteral("对齐方式无效：%1").arg(text));
        int alignment = 0;
        if (parts[0] == u"left")
            alignment |= Qt::AlignLeft;
        else if (parts[0] == u"center")
            alignment |= Qt::AlignHCenter;
        else if (parts[0] == u"right")
            alignment |= Qt::AlignRight;
        else
            Fail(QStringLiteral("对齐方式无效：%1").arg(text));
        if (parts[1] == u"top")
            alignment |= Qt::AlignTop;
        else if (parts[1] == u"center")
            alignment |= Qt::AlignVCenter;
        else if (parts[1] == u"bottom")
            alignment |= Qt::AlignBottom;
        else
            Fail(QStringLiteral("对齐方式无效：%1").arg(text));
        return alignment;
    }

    TReportItem::TBarcodeType ReadSymbology(const QString& text) {
        // A symbology that is unknown in a newer file prints as Code 128 with a warning rather
        // than losing the item.
        for (const TReportBarcode::TTypeName& type : TReportBarcode::Types())
            if (type.Name == text)
                return type.Type;
        if (FVersion <= TReportXml::Version)
            Fail(QStringLiteral("条码类型无效：%1").arg(text));
        Warn(QStringLiteral("未知的条码类型 %1，按 Code 128 打印").arg(text));
        return TReportItem::TBarcodeType::Code128;
    }

    // Letters may come in any order and may repeat, so "bl" equals "lb". Empty text gives NoFrame,
    // and any other letter fails.
    int ReadFrame(const QString& text) {
        int frame = TReportItem::NoFrame;
        for (QChar c : text) {
            if (c == u'l')
                frame |= TReportItem::FrameLeft;
            else if (c == u't')
                frame |= TReportItem::FrameTop;
            else if (c == u'r')
                frame |= TReportItem::FrameRight;
            else if (c == u'b')
                frame |= TReportItem::FrameBottom;
            else
                Fail(QStringLiteral("边框无效：%1").arg(text));
        }
        return frame;
    }
};

} // namespace

// Returns the lowest file version that can hold the document: 1 by default, 2 if any item is a
// barcode, 3 once any band has a master. It returns at the first master band because nothing
// raises the version further, and a plain document stays at 1 so older readers still open it.
int TReportXml::RequiredVersion(const TReportDocument& document) {
    int version = 1;
    for (const TReportBand& band : document.Bands) {
        if (!band.Master.isEmpty())
            return 3;
        for (const TReportItem& item : band.Items)
            if (item.Kind == TKind::Barcode)
                version = 2;
    }
    return version;
}

// The version stamp comes from the content, not from TReportXml::Version. The title element is
// written even when the title is empty.
QByteArray TReportXml::Write(const TReportDocument& document) {
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("zqreport"));
    w.writeAttribute(QStringLiteral("version"), QString::number(RequiredVersion(document)));
    w.writeTextElement(QStringLiteral("title"), document.Title);
    const TReportPageSetup& page = document.Page;
    w.writeEmptyElement(QStringLiteral("page"));
    w.writeAttribute(QStringLiteral("width"), Number(page.Width));
    w.writeAttribute(QStringLiteral("height"), Number(page.Height));
    w.writeAttribute(QStringLiteral("orientation"),
                     page.Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    w.writeAttribute(QStringLiteral("left"), Number(page.LeftMargin));
    w.writeAttribute(QStringLiteral("top"), Number(page.TopMargin));
    w.writeAttribute(QStringLiteral("right"), Number(page.RightMargin));
    w.writeAttribute(QStringLiteral("bottom"), Number(page.BottomMargin));
    w.writeStartElement(QStringLiteral("bands"));
    for (const TReportBand& band : document.Bands)
        WriteBand(w, band);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}

// Throws EAppError on malformed input. Warnings about skipped or unknown content go to the
// optional list.
TReportDocument TReportXml::Read(const QByteArray& xml, QStringList* warnings) {
    return TReader(xml, warnings).Document();
}

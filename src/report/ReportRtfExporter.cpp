/*
 * Turns rendered report pages into one RTF document. Each page becomes its own section, sized to
 * that page, with zero margins, and every primitive is placed absolutely on the paper: texts and
 * pictures as page-anchored frames, barcodes first drawn into pictures, and lines and rectangles
 * as drawing objects, with any fill also laid as a shape behind the text. Font families and text
 * colors are gathered across all pages into tables before any page is written, and runs refer to
 * them by index, so both tables must come from the same page list that is written out. The file
 * form writes through QSaveFile and throws EAppError when opening, writing or committing fails.
 */
#include "report/ReportRtfExporter.h"
#include "data/Errors.h"
#include "report/ReportExporter.h"
#include "report/ReportFonts.h"
#include <QBuffer>
#include <QDir>
#include <QSaveFile>

namespace {

// Paper size used only when there are no pages to take it from.
const QSizeF kA4(210, 297);
constexpr double kLineSpacing = 1.2; // of the point size, close to what the renderer measured

// RTF measures in twips, 1440 per inch and 25.4 mm per inch, so 210 mm gives 302400 / 25.4 =
// 11905.5, which rounds to 11906.
int Twips(double mm) {
    return qRound(mm * 1440 / 25.4);
}

// A control word is a backslash, the name and the number with no space after it, e.g. Word("fs",
// 21) gives \fs21.
QByteArray Word(const QByteArray& name, qint64 value) {
    return '\\' + name + QByteArray::number(value);
}

// Everything goes out as 7-bit text, so the document reads the same whatever code page a reader assumes.
QByteArray Escape(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit == u'\\' || unit == u'{' || unit == u'}')
            out += '\\' + QByteArray(1, char(unit));
        else if (unit == u'\t')
            out += "\\tab ";
        else if (unit == u'\n' || unit == QChar::LineSeparator)
            out += "\\line ";
        else if (unit >= 0x20 && unit < 0x7f)
            out += char(unit);
        else if (unit >= 0x80)
            out += Word("u", qint16(unit)) + '?';
    }
    return out;
}

// A text is named by its first family, the face the renderer measured it in (TReportFonts).
QStringList FontFamilies(const QList<TReportPage>& pages) {
    // Families keep first-seen order, and a family's position here is the \f number its runs use.
    QStringList families;
    for (const TReportPage& page : pages)
        for (const TReportPrimitive& p : page.Primitives)
            if (p.Kind == TReportPrimitive::TKind::Text && !families.contains(p.Font.family()))
                families.append(p.Font.family());
    // With no text at all the table still gets one face, so \deff0 names a font that exists.
    if (families.isEmpty())
        families.append(TReportFonts::PrintFace);
    return families;
}

QRgb TextColor(const TReportPrimitive& p) {
    // A text without a valid color prints black.
    return p.Color.isValid() ? p.Color.rgb() : qRgb(0, 0, 0);
}

QList<QRgb> TextColors(const QList<TReportPage>& pages) {
    // Colors keep first-seen order and are written after the empty first entry of the color table,
    // so a run's \cf is its index plus one.
    QList<QRgb> colors;
    for (const TReportPage& page : pages)
        for (const TReportPrimitive& p : page.Primitives)
            if (p.Kind == TReportPrimitive::TKind::Text && !colors.contains(TextColor(p)))
                colors.append(TextColor(p));
    return colors;
}

QByteArray FontTable(const QStringList& families) {
    QByteArray out = "{\\fonttbl";
    // Every family is declared with the same \fnil and charset, whatever the face.
    for (qsizetype i = 0; i < families.size(); ++i)
        out += '{' + Word("f", i) + "\\fnil\\fcharset134 " + Escape(families.at(i)) + ";}";
    return out + "}\n";
}

QByteArray ColorTable(const QList<QRgb>& colors) {
    // The leading ';' is the empty "auto" entry that shifts every real color to index 1 and up.
    QByteArray out = "{\\colortbl;";
    for (const QRgb rgb : colors)
        out += Word("red", qRed(rgb)) + Word("green", qGreen(rgb)) + Word("blue", qBlue(rgb)) + ';';
    return out + "}\n";
}

QByteArray SectionOf(const QSizeF& size) {
    // Page size comes from each page, so pages of different sizes or orientations can share one
    // document; the header and footer offsets are zero as well.
    QByteArray out = "\\sectd" + Word("pgwsxn", Twips(size.width())) + Word("pghsxn", Twips(size.height())) +
                     "\\marglsxn0\\margrsxn0\\margtsxn0\\margbsxn0\\headery0\\footery0";
    if (size.width() > size.height())
        out += "\\lndscpsxn";
    return out + '\n';
}

// Frames are placed on the paper itself, so the empty margins and the text flow cannot move them.
QByteArray FrameAt(const QRectF& rect) {
    // \pvpg and \phpg measure from the paper's edge. A negative \absh makes the height exact, so
    // the frame neither grows nor shrinks to fit its text: 10 mm becomes \absh-567. The zero
    // distances keep surrounding text from pushing against the frame.
    return "\\pard\\plain\\pvpg\\phpg" + Word("posx", Twips(rect.left())) + Word("posy", Twips(rect.top())) +
           Word("absw", Twips(rect.width())) + Word("absh", -Twips(rect.height())) +
           "\\dxfrtext0\\dfrmtxtx0\\dfrmtxty0\\sa0";
}

QByteArray AlignmentOf(int alignment) {
    // Horizontal centering is tested first; a left or missing flag falls through to \ql.
    if (alignment & Qt::AlignHCenter)
        return "\\qc";
    if (alignment & Qt::AlignRight)
        return "\\qr";
    if (alignment & Qt::AlignJustify)
        return "\\qj";
    return "\\ql";
}

double PointSize(const QFont& font) {
    // A font sized in pixels is read at 96 pixels per inch, so 14 px gives 10.5 pt; with neither
    // size set, 10.5 pt is used.
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    return font.pixelSize() > 0 ? font.pixelSize() * 72.0 / 96 : 10.5;
}

// A frame has no vertical alignment of its own; the space before its single line stands in for it.
QByteArray LineSpacing(const TReportPrimitive& p) {
    const int height = Twips(p.Rect.height());
    const int line = std::min(qRound(PointSize(p.Font) * 20 * kLineSpacing), height);
    int before = 0;
    if (p.Alignment & Qt::AlignVCenter)
        before = (height - line) / 2;
    else if (p.Alignment & Qt::AlignBottom)
        before = height - line;
    return Word("sb", before) + Word("sl", -line) + "\\slmult0";
}

QByteArray TextRun(const TReportPrimitive& p, const QStringList& families, const QList<QRgb>& colors) {
    // \fs counts half points, so 10.5 pt becomes \fs21. Style words sit inside the braces so they
    // end with this run, and \par closes the frame's paragraph.
    QByteArray out = FrameAt(p.Rect) + LineSpacing(p) + AlignmentOf(p.Alignment) + '{' +
                     Word("f", families.indexOf(p.Font.family())) +
                     Word("fs", qRound(PointSize(p.Font) * 2)) + Word("cf", colors.indexOf(TextColor(p)) + 1);
    if (p.Font.bold())
        out += "\\b";
    if (p.Font.italic())
        out += "\\i";
    if (p.Font.underline())
        out += "\\ul";
    if (p.Font.strikeOut())
        out += "\\strike";
    return out + ' ' + Escape(p.Text) + "}\\par\n";
}

QRectF PictureRect(const TReportPrimitive& p) {
    // With KeepRatio the image is scaled evenly to fit and centered. A 200x100 image in a 50x50 mm
    // rect uses scale min(0.25, 0.5) = 0.25, giving 50x25 mm placed 12.5 mm below the rect's top.
    if (!p.KeepRatio)
        return p.Rect;
    const double scale = std::min(p.Rect.width() / p.Image.width(), p.Rect.height() / p.Image.height());
    const QSizeF fitted(p.Image.width() * scale, p.Image.height() * scale);
    return QRectF(p.Rect.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
}

QByteArray Picture(const TReportPrimitive& p) {
    // A null image writes nothing. Otherwise it is written as PNG hex in lines of 128 characters:
    // \picw and \pich give its pixels, and the goal sizes in twips give the size it shows at.
    if (p.Image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    p.Image.save(&buffer, "PNG");
    const QRectF rect = PictureRect(p);
    QByteArray out = FrameAt(rect) + "\\sb0\\sl0{\\pict\\pngblip" + Word("picw", p.Image.width()) +
                     Word("pich", p.Image.height()) + Word("picwgoal", Twips(rect.width())) +
                     Word("pichgoal", Twips(rect.height())) + '\n';
    const QByteArray hex = png.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 128)
        out += hex.mid(i, 128) + '\n';
    return out + "}\\par\n";
}

// A barcode goes in as the picture the printer would get, at a resolution that keeps every module a
// whole number of pixels wide; as text it would be neither scannable nor the data.
constexpr int kBarcodeDpi = 600;

TReportPrimitive BarcodePicture(const TReportPrimitive& p) {
    // The barcode is drawn alone on a page exactly its own size with its corner at the origin,
    // then the resulting image goes back at the original rect unscaled in ratio, since the page
    // already has the rect's shape.
    TReportPage alone;
    alone.Size = p.Rect.size();
    TReportPrimitive moved = p;
    moved.Rect.moveTopLeft(QPointF(0, 0));
    alone.Primitives.append(moved);
    TReportPrimitive picture;
    picture.Kind = TReportPrimitive::TKind::Picture;
    picture.Rect = p.Rect;
    picture.Image = TReportExporter::PageImage(alone, kBarcodeDpi);
    picture.KeepRatio = false;
    return picture;
}

QByteArray LineStyle(const TReportPrimitive& p) {
    // No width or no pen gives an invisible outline; pen styles not listed here draw solid.
    if (p.PenWidth <= 0 || p.PenStyle == Qt::NoPen)
        return "\\dplinehollow";
    switch (p.PenStyle) {
    case Qt::DashLine:
        return "\\dplinedash";
    case Qt::DotLine:
        return "\\dplinedot";
    case Qt::DashDotLine:
        return "\\dplinedado";
    case Qt::DashDotDotLine:
        return "\\dplinedadodo";
    default:
        return "\\dplinesolid";
    }
}

QByteArray Rgb(const char* prefix, const QColor& color) {
    // Writes the three components under one prefix, e.g. \dplinecor, \dplinecog and \dplinecob.
    const QByteArray name(prefix);
    return Word(name + "r", color.red()) + Word(name + "g", color.green()) + Word(name + "b", color.blue());
}

QByteArray ShapeProperty(const QByteArray& name, qint64 value) {
    return "{\\sp{\\sn " + name + "}{\\sv " + QByteArray::number(value) + "}}";
}

// Word and LibreOffice put drawing objects in front of the text, so a filled cell would hide its own
// text; only the shape form can lay a fill behind the text.
QByteArray FillShape(const TReportPrimitive& p, int zOrder) {
    const QRectF& r = p.Rect;
    // The shape wants the color as one number with red in the low byte: red 255, green 128, blue 0
    // gives 255 + 32768 = 33023. The shape is page-anchored, has no wrapping, and \shpfblwtxt1
    // puts it behind the text.
    const qint64 bgr = p.Fill.red() + (p.Fill.green() << 8) + (qint64(p.Fill.blue()) << 16);
    return "{\\shp{\\*\\shpinst" + Word("shpleft", Twips(r.left())) + Word("shptop", Twips(r.top())) +
           Word("shpright", Twips(r.right())) + Word("shpbottom", Twips(r.bottom())) +
           "\\shpbxpage\\shpbypage\\shpwr3\\shpfblwtxt1" + Word("shpz", zOrder) +
           ShapeProperty("shapeType", 1) + ShapeProperty("fFilled", 1) + ShapeProperty("fillColor", bgr) +
           ShapeProperty("fLine", 0) + "}}\n";
}

QByteArray DrawingObject(const TReportPrimitive& p, int zOrder) {
    const bool line = p.Kind == TReportPrimitive::TKind::Line;
    // Lines are never filled. A filled rectangle gets the shape for its fill and stops there when
    // it has no visible outline. Otherwise an older drawing object with an empty fill pattern adds
    // just the outline in front. zOrder sets the stacking, so later primitives lie above earlier
    // ones.
    const bool filled = !line && p.Fill.isValid();
    QByteArray out = filled ? FillShape(p, zOrder) : QByteArray();
    if (filled && (p.PenWidth <= 0 || p.PenStyle == Qt::NoPen))
        return out;
    out += "{\\*\\do\\dobxpage\\dobypage" + Word("dodhgt", zOrder) + (line ? "\\dpline" : "\\dprect") +
           Word("dpx", Twips(p.Rect.left())) + Word("dpy", Twips(p.Rect.top())) +
           Word("dpxsize", Twips(p.Rect.width())) + Word("dpysize", Twips(p.Rect.height())) + LineStyle(p) +
           Word("dplinew", Twips(std::max(p.PenWidth, 0.0))) + Rgb("dplineco", p.Color);
    if (!line)
        out += "\\dpfillpat0";
    return out + "}\n";
}

QByteArray PageBody(const TReportPage& page, const QStringList& families, const QList<QRgb>& colors) {
    QByteArray frames;
    QByteArray drawings;
    int zOrder = 0;
    // Frames are collected apart from drawings so all text and pictures come first. zOrder
    // restarts at 1 on each page, and a barcode with nothing to encode writes nothing.
    for (const TReportPrimitive& p : page.Primitives) {
        switch (p.Kind) {
        case TReportPrimitive::TKind::Text:
            frames += TextRun(p, families, colors);
            break;
        case TReportPrimitive::TKind::Picture:
            frames += Picture(p);
            break;
        case TReportPrimitive::TKind::Barcode:
            if (!p.Barcode.IsEmpty())
                frames += Picture(BarcodePicture(p));
            break;
        case TReportPrimitive::TKind::Line:
        case TReportPrimitive::TKind::Rectangle:
            drawings += DrawingObject(p, ++zOrder);
            break;
        }
    }
    // The drawings hang on one tiny paragraph in the flow, which also carries the section's end.
    return frames + "\\pard\\plain\\fs2\n" + drawings;
}

} // namespace

QByteArray TReportRtfExporter::ToRtf(const QList<TReportPage>& pages, const QString& title) {
    const QStringList families = FontFamilies(pages);
    const QList<QRgb> colors = TextColors(pages);
    const QSizeF paper = pages.isEmpty() ? kA4 : pages.first().Size;
    QByteArray out = "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1\n" + FontTable(families) + ColorTable(colors);
    if (!title.isEmpty())
        out += "{\\info{\\title " + Escape(title) + "}}\n";
    out += Word("paperw", Twips(paper.width())) + Word("paperh", Twips(paper.height())) +
           "\\margl0\\margr0\\margt0\\margb0" + (paper.width() > paper.height() ? "\\landscape" : "") + '\n';
    // With no pages, the document still gets one A4 section and an empty paragraph.
    if (pages.isEmpty())
        return out + SectionOf(paper) + "\\pard\\plain\\par\n}\n";
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // \sect goes only between pages, so no empty section trails the last one.
        if (i > 0)
            out += "\\sect\n";
        out += SectionOf(pages.at(i).Size) + PageBody(pages.at(i), families, colors);
    }
    return out + "\\par\n}\n";
}

void TReportRtfExporter::ToRtf(const QList<TReportPage>& pages, const QString& fileName,
                               const QString& title) {
    // QSaveFile replaces the target only on commit, so a failed write leaves any existing file as
    // it was; the error names the file with native separators.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(ToRtf(pages, title)) < 0 || !file.commit())
        throw EAppError(QStringLiteral("无法写入文件 %1").arg(QDir::toNativeSeparators(fileName)));
}

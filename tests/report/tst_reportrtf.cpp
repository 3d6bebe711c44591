/*
 * Checks the RTF exporter by reading its output back with a small RTF reader built into the test,
 * instead of comparing raw bytes. TRtfReader turns the bytes into brace, control-word and text
 * tokens, and tags each token with the destination group it sits in. Groups, Blocks and BodyText
 * then gather those tokens into TRtfBlock word maps and text. The tests compare those against
 * twip, colour and text values derived from millimetre rectangles. Helpers build report pages and
 * pick out positioned paragraphs. The test class also covers the preview's export through a
 * scripted file prompt, and the error raised for an unwritable path.
 */
#include "data/Errors.h"
#include "data/ScriptedPrompter.h"
#include "report/designer/ReportPreview.h"
#include "report/ReportExporter.h"
#include "report/ReportRtfExporter.h"
#include <QTemporaryDir>
#include <QtTest>

namespace {

// One token of the parsed stream. Kind decides which fields matter: Name and Value for a control
// word, Text for a character, and none for the Open and Close braces. Destination is copied from
// the reader's group state when the token is made, so later queries can tell body text from table
// or picture content.
struct TRtfToken {
    enum class TKind { Open, Close, Word, Text };
    TKind Kind = TKind::Text;
    QByteArray Name; // a control word without its backslash
    // A word written without digits gets 0, because an empty digit string converts to 0; presence
    // must be checked with Has, not by testing Value.
    int Value = 0;
    QString Text;
    QByteArray Destination; // the innermost group that is not body text; empty in the body
};

// The words and text of a stretch of the document; a word seen twice keeps its last value.
struct TRtfBlock {
    // Reading a missing word through operator[] yields 0, so an expected 0 also passes when the
    // word is absent.
    QHash<QByteArray, int> Words;
    QString Text;
    bool Has(const QByteArray& word) const { return Words.contains(word); }
};

// Reads RTF the way a word processor does, as far as these tests need: groups, control words with
// their numbers, \uN and the \ucN characters that follow it, hex escapes and destinations.
class TRtfReader {
public:
    // All tokenizing happens here; every query afterwards only walks FTokens, so a reader is cheap
    // to query repeatedly.
    explicit TRtfReader(const QByteArray& rtf) { Tokenize(rtf); }

    // False when a '}' has no matching '{', when groups are still open at the end, or when
    // anything but whitespace follows the brace that closes the outermost group.
    bool Balanced() const { return FBalanced; }

    // Appends every token without anyText, so text inside destinations such as the font table or a
    // picture is dropped; \par, \line and \sect become newlines and \tab a tab.
    QString BodyText() const {
        TRtfBlock body;
        for (const TRtfToken& token : FTokens)
            Append(body, token);
        return body.Text;
    }

    // Each group that starts with the word, nested groups included.
    QList<TRtfBlock> Groups(const QByteArray& word) const {
        QList<TRtfBlock> groups;
        for (qsizetype i = 0; i + 1 < FTokens.size(); ++i) {
            if (FTokens[i].Kind != TRtfToken::TKind::Open)
                continue;
            // Open, Close and Text tokens have an empty Name, so only a real \* token shifts the
            // head word by one.
            const qsizetype head = FTokens[i + 1].Name == "*" ? i + 2 : i + 1;
            if (head >= FTokens.size() || FTokens[head].Name != word)
                continue;
            TRtfBlock group;
            // The opening brace at i counts as depth 1 but is not appended; the matching Close is
            // appended before the loop stops.
            for (qsizetype j = i + 1, depth = 1; j < FTokens.size() && depth > 0; ++j) {
                depth += FTokens[j].Kind == TRtfToken::TKind::Open    ? 1
                         : FTokens[j].Kind == TRtfToken::TKind::Close ? -1
                                                                      : 0;
                Append(group, FTokens[j], true);
            }
            groups.append(group);
        }
        return groups;
    }

    // The stretches from each `start` word to the next `end` word (or the next `start`).
    QList<TRtfBlock> Blocks(const QByteArray& start, const QByteArrayList& ends) const {
        QList<TRtfBlock> blocks;
        bool open = false;
        for (const TRtfToken& token : FTokens) {
            if (token.Kind == TRtfToken::TKind::Word && token.Name == start) {
                blocks.append(TRtfBlock());
                open = true;
            } else if (open && token.Kind == TRtfToken::TKind::Word && ends.contains(token.Name)) {
                open = false;
            }
            if (open)
                Append(blocks.last(), token);
        }
        return blocks;
    }

    // Counts only control words, so a name that appears as text is never counted.
    int Count(const QByteArray& word) const {
        return int(std::count_if(FTokens.cbegin(), FTokens.cend(), [&](const TRtfToken& t) {
            return t.Kind == TRtfToken::TKind::Word && t.Name == word;
        }));
    }

private:
    struct TState {
        int Skip = 1;
        QByteArray Destination;
    };

    // Every word lands in Words, even inside destinations; only its effect on Text is filtered.
    // With anyText true, destination text is kept as well.
    static void Append(TRtfBlock& block, const TRtfToken& token, bool anyText = false) {
        if (token.Kind == TRtfToken::TKind::Word) {
            block.Words.insert(token.Name, token.Value);
            if (!token.Destination.isEmpty() && !anyText)
                return;
            if (token.Name == "tab")
                block.Text += u'\t';
            else if (token.Name == "line" || token.Name == "par" || token.Name == "sect")
                block.Text += u'\n';
        } else if (token.Kind == TRtfToken::TKind::Text && (anyText || token.Destination.isEmpty())) {
            block.Text += token.Text;
        }
    }

    // Raw CR and LF bytes are ignored, as RTF readers do; any other byte is text read as Latin-1.
    // A backslash as the very last byte is kept as text, because there is nothing after it to
    // escape.
    void Tokenize(const QByteArray& rtf) {
        for (qsizetype i = 0; i < rtf.size();) {
            const char c = rtf[i++];
            if (c == '{' || c == '}')
                Group(c, rtf.mid(i));
            else if (c == '\\' && i < rtf.size())
                Escape(rtf, i);
            else if (c != '\r' && c != '\n')
                AddText(QChar::fromLatin1(c));
        }
        // The single remaining state is the initial one from FStates{{}}, so any other count means
        // unclosed groups.
        if (FStates.size() != 1)
            FBalanced = false;
    }

    void Group(char brace, const QByteArray& rest) {
        FPendingSkip = 0;
        if (brace == '{')
            FStates.append(FStates.last());
        else if (FStates.size() > 1)
            FStates.removeLast();
        else
            FBalanced = false;
        // The outermost group holds the whole document.
        if (brace == '}' && FStates.size() == 1 && !rest.trimmed().isEmpty())
            FBalanced = false;
        FTokens.append({brace == '{' ? TRtfToken::TKind::Open : TRtfToken::TKind::Close, {}, 0, {}, {}});
        // The first control word of a new group may name a destination; AddText and ControlWord
        // clear this flag.
        FGroupStart = brace == '{';
    }

    // `i` points just past the backslash. \* marks the next word as a destination, \'hh is one
    // Latin-1 byte from two hex digits, and a letter starts a control word. Anything else, such as
    // \{, \} or \\, is taken as that character.
    void Escape(const QByteArray& rtf, qsizetype& i) {
        const char n = rtf[i++];
        if (n == '*') {
            // The \* marker is kept as a Word token named "*" so that Groups can step over it to
            // find the head word.
            FTokens.append({TRtfToken::TKind::Word, "*", 0, {}, FStates.last().Destination});
            FStarred = true;
        } else if (n == '\'') {
            AddText(QChar::fromLatin1(char(rtf.mid(i, 2).toInt(nullptr, 16))));
            i += 2;
        } else if (std::isalpha(static_cast<unsigned char>(n))) {
            // `i` is stepped back so ControlWord reads the name from its first letter.
            ControlWord(rtf, --i);
        } else {
            AddText(QChar::fromLatin1(n));
        }
    }

    // Reads the letters, an optional '-', and digits, then consumes one space, which is the word's
    // delimiter and not text.
    void ControlWord(const QByteArray& rtf, qsizetype& i) {
        QByteArray name;
        while (i < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[i])))
            name += rtf[i++];
        QByteArray digits;
        if (i < rtf.size() && rtf[i] == '-')
            digits += rtf[i++];
        while (i < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[i])))
            digits += rtf[i++];
        if (i < rtf.size() && rtf[i] == ' ')
            ++i;
        const int value = digits.toInt();
        if (name == "u") {
            // Readers take N as a signed 16-bit number; anything else is not a character.
            AddText(value >= -32768 && value <= 32767 ? QChar(char16_t(qint16(value)))
                                                      : QChar::ReplacementCharacter);
            FPendingSkip = FStates.last().Skip;
            return;
        }
        // The new skip count holds for this group and for groups nested in it, which copy it on
        // '{'.
        if (name == "uc")
            FStates.last().Skip = value;
        // A word names a destination only as the first item of a group, or right after \*; the
        // destination applies to this token and to everything after it in the group.
        if (FGroupStart && (FStarred || kDestinations.contains(name)))
            FStates.last().Destination = name;
        FTokens.append({TRtfToken::TKind::Word, name, value, {}, FStates.last().Destination});
        FGroupStart = false;
        FStarred = false;
    }

    // Text clears FGroupStart, so a word that follows text inside a group is never taken as a
    // destination.
    void AddText(QChar c) {
        FGroupStart = false;
        if (FPendingSkip > 0) {
            --FPendingSkip;
            return;
        }
        FTokens.append({TRtfToken::TKind::Text, {}, 0, QString(c), FStates.last().Destination});
    }

    // Groups treated as non-body even without a \* marker.
    inline static const QByteArrayList kDestinations{"fonttbl", "colortbl", "info",
                                                     "title",   "pict",     "stylesheet"};
    QList<TRtfToken> FTokens;
    QList<TState> FStates{{}};
    int FPendingSkip = 0;
    bool FStarred = false;
    bool FGroupStart = false;
    bool FBalanced = true;
};

// Page sizes in millimetres. At 1440 twips per inch, 210 mm is 11906 twips and 297 mm is 16838,
// which pagesBecomeSections expects.
const QSizeF kPortrait(210, 297);
const QSizeF kLandscape(297, 210);

// Builds a text primitive in SimSun at 10.5 pt; textFrameSitsOnItsRect relies on that font name
// appearing in the font table.
TReportPrimitive TextAt(const QRectF& rect, const QString& text, int alignment = Qt::AlignLeft) {
    TReportPrimitive p;
    p.Rect = rect;
    p.Text = text;
    p.Font = QFont(QStringLiteral("SimSun"));
    p.Font.setPointSizeF(10.5);
    p.Alignment = alignment;
    return p;
}

TReportPage Page(int number, const QSizeF& size, const QList<TReportPrimitive>& primitives) {
    TReportPage page;
    page.Number = number;
    page.Size = size;
    page.Primitives = primitives;
    return page;
}

// A portrait page followed by a landscape page. The texts include literal braces and a backslash
// that the exporter must escape, and an emoji outside the 16-bit range.
QList<TReportPage> TwoPages() {
    return {Page(1, kPortrait,
                 {TextAt({10, 10, 100, 8}, QStringLiteral("工资表")),
                  TextAt({10, 20, 100, 8}, QStringLiteral("{姓名}\\金额"))}),
            Page(2, kLandscape, {TextAt({10, 10, 100, 8}, QStringLiteral("合计 😀"))})};
}

// The frame paragraphs of a document: those placed on the page.
QList<TRtfBlock> Frames(const TRtfReader& reader) {
    QList<TRtfBlock> frames;
    for (const TRtfBlock& block : reader.Blocks("pard", {"par", "sect"}))
        if (block.Has("posx"))
            frames.append(block);
    return frames;
}

} // namespace

// Each test runs with the scripted prompter installed through a scope object, so file dialogs read
// queued answers instead of opening.
class TestReportRtf : public QObject {
    Q_OBJECT
    TScriptedPrompter FPrompts;
    std::unique_ptr<TPrompterScope> FScope;

private Q_SLOTS:
    void init() {
        FPrompts.Clear();
        // The scope is rebuilt after Clear so no queued answer or recorded request leaks from one
        // test into the next.
        FScope = std::make_unique<TPrompterScope>(FPrompts);
    }
    void cleanup() { FScope.reset(); }

    void emptyListGivesEmptyDocument_data() {
        QTest::addColumn<QString>("title");
        QTest::newRow("untitled") << QString();
        QTest::newRow("titled") << QStringLiteral("工资表 {2026}");
    }
    // An empty title must write no \title group at all. A title containing braces must read back
    // unchanged, which the reader only allows if they were escaped.
    void emptyListGivesEmptyDocument() {
        QFETCH(QString, title);
        const QByteArray rtf = TReportRtfExporter::ToRtf({}, title);
        const TRtfReader reader(rtf);
        QVERIFY(rtf.startsWith("{\\rtf1"));
        QVERIFY(reader.Balanced());
        QVERIFY(reader.BodyText().trimmed().isEmpty());
        QVERIFY(Frames(reader).isEmpty());
        const QList<TRtfBlock> titles = reader.Groups("title");
        QCOMPARE(titles.size(), title.isEmpty() ? 0 : 1);
        if (!title.isEmpty())
            QCOMPARE(titles.first().Text, title);
    }

    void textReadsBack_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QStringLiteral("Net pay 1,234.50");
        QTest::newRow("chinese") << QStringLiteral("工资表");
        QTest::newRow("surrogate pair") << QStringLiteral("奖金😀");
        QTest::newRow("braces and backslash") << QStringLiteral("{a}\\b\\");
        QTest::newRow("tab") << QStringLiteral("a\tb");
        QTest::newRow("latin-1") << QStringLiteral("Café ¥");
    }
    void textReadsBack() {
        QFETCH(QString, text);
        const QByteArray rtf =
            TReportRtfExporter::ToRtf({Page(1, kPortrait, {TextAt({10, 10, 100, 8}, text)})});
        QVERIFY(std::all_of(rtf.cbegin(), rtf.cend(), [](char c) { return uchar(c) < 0x80; }));
        const TRtfReader reader(rtf);
        QVERIFY(reader.Balanced());
        const QList<TRtfBlock> frames = Frames(reader);
        QCOMPARE(frames.size(), 1);
        QCOMPARE(frames.first().Text, text);
    }

    // Each text is searched from just after the previous match, so the test fails unless texts
    // appear in page order, and within a page in Texts() order.
    void textsKeepPageOrder() {
        const QList<TReportPage> pages = TwoPages();
        const TRtfReader reader(TReportRtfExporter::ToRtf(pages));
        QVERIFY(reader.Balanced());
        const QString body = reader.BodyText();
        qsizetype from = 0;
        for (const TReportPage& page : pages) {
            for (const QString& text : page.Texts()) {
                const qsizetype at = body.indexOf(text, from);
                QVERIFY2(at >= 0, qPrintable(text));
                from = at + text.size();
            }
        }
    }

    // Frame values are millimetres times 1440/25.4, rounded: 25.4 mm gives 1440 and 10 mm gives
    // 567. Heights are negative, as RTF uses for an exact frame height: 12.7 mm gives -720 and 5
    // mm gives -283. Font sizes are in half-points, so 10.5 pt gives 21.
    void textFrameSitsOnItsRect_data() {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QList<int>>("frame"); // posx, posy, absw, absh in twips
        QTest::addColumn<QByteArray>("paragraph");
        QTest::addColumn<int>("halfPoints");
        QTest::newRow("inches") << QRectF(25.4, 50.8, 76.2, 12.7) << int(Qt::AlignLeft) << 10.5 << false
                                << QList<int>{1440, 2880, 4320, -720} << QByteArray("ql") << 21;
        QTest::newRow("centred") << QRectF(10, 20, 30, 5) << int(Qt::AlignCenter) << 12.0 << true
                                 << QList<int>{567, 1134, 1701, -283} << QByteArray("qc") << 24;
        QTest::newRow("right") << QRectF(0, 0, 12.7, 6.35) << int(Qt::AlignRight | Qt::AlignVCenter) << 9.0
                               << false << QList<int>{0, 0, 720, -360} << QByteArray("qr") << 18;
    }
    // The colour check reads the last \red\green\blue triple in the colour table, because Words
    // keeps the last value. It also expects the frame to select it with \cf1.
    void textFrameSitsOnItsRect() {
        QFETCH(QRectF, rect);
        QFETCH(int, alignment);
        QFETCH(double, points);
        QFETCH(bool, bold);
        QFETCH(QList<int>, frame);
        QFETCH(QByteArray, paragraph);
        QFETCH(int, halfPoints);
        TReportPrimitive text = TextAt(rect, QStringLiteral("实发"), alignment);
        text.Font.setPointSizeF(points);
        text.Font.setBold(bold);
        text.Color = QColor(200, 10, 20);
        const TRtfReader reader(TReportRtfExporter::ToRtf({Page(1, kPortrait, {text})}));
        const QList<TRtfBlock> frames = Frames(reader);
        QCOMPARE(frames.size(), 1);
        const TRtfBlock& f = frames.first();
        QVERIFY(f.Has("pvpg") && f.Has("phpg"));
        QCOMPARE((QList<int>{f.Words["posx"], f.Words["posy"], f.Words["absw"], f.Words["absh"]}), frame);
        QVERIFY(f.Has(paragraph));
        QCOMPARE(f.Words["fs"], halfPoints);
        QCOMPARE(f.Has("b"), bold);
        const TRtfBlock colors = reader.Groups("colortbl").first();
        QCOMPARE((QList<int>{colors.Words["red"], colors.Words["green"], colors.Words["blue"]}),
                 (QList<int>{200, 10, 20}));
        QCOMPARE(f.Words["cf"], 1);
        QVERIFY(reader.Groups("fonttbl").first().Text.contains(QStringLiteral("SimSun;")));
        QCOMPARE(reader.Groups("fonttbl").first().Words["fcharset"], 134);
    }

    // Each page must open with \sectd, and exactly one \sect must sit between the two pages.
    // Blocks with no end words runs each section to the next \sectd or the end. The landscape page
    // swaps width and height and adds \lndscpsxn.
    void pagesBecomeSections() {
        const TRtfReader reader(TReportRtfExporter::ToRtf(TwoPages()));
        QVERIFY(reader.Balanced());
        const QList<TRtfBlock> sections = reader.Blocks("sectd", {});
        QCOMPARE(sections.size(), 2);
        QCOMPARE(reader.Count("sect"), 1);
        const QList<std::tuple<int, int, bool>> expected{{11906, 16838, false}, {16838, 11906, true}};
        for (qsizetype i = 0; i < sections.size(); ++i) {
            const TRtfBlock& s = sections.at(i);
            QCOMPARE(std::make_tuple(s.Words["pgwsxn"], s.Words["pghsxn"], s.Has("lndscpsxn")),
                     expected.at(i));
            // A missing margin word also reads as 0, so this passes both when the margins are
            // written as zero and when they are not written.
            QCOMPARE(s.Words["marglsxn"] + s.Words["margtsxn"], 0);
        }
        // The document-wide paper size comes from the first page: the block runs from \paperw to
        // the first \sectd.
        const TRtfBlock document = reader.Blocks("paperw", {"sectd"}).first();
        QCOMPARE(document.Words["paperw"], 11906);
        QCOMPARE(document.Words["paperh"], 16838);
    }

    // Line widths use the same conversion as positions: 0.5 mm gives 28 twips and 0.254 mm gives
    // 14. A 2.54 mm square gives 144.
    void shapesBecomeDrawingObjects_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<double>("penWidth");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QByteArray>("shape");
        QTest::addColumn<QList<int>>("box"); // dpx, dpy, dpxsize, dpysize, dplinew in twips
        QTest::newRow("line") << int(TReportPrimitive::TKind::Line) << QRectF(25.4, 12.7, 50.8, 0) << 0.5
                              << QColor() << QByteArray("dpline") << QList<int>{1440, 720, 2880, 0, 28};
        QTest::newRow("filled and outlined rectangle")
            << int(TReportPrimitive::TKind::Rectangle) << QRectF(10, 20, 30, 40) << 0.254
            << QColor(255, 0, 10) << QByteArray("dprect") << QList<int>{567, 1134, 1701, 2268, 14};
        QTest::newRow("outlined rectangle")
            << int(TReportPrimitive::TKind::Rectangle) << QRectF(0, 0, 2.54, 2.54) << 0.254 << QColor()
            << QByteArray("dprect") << QList<int>{0, 0, 144, 144, 14};
    }
    // The outline is a \do group anchored to the page. The row's penWidth decides whether
    // \dplinehollow is expected; with the widths given here it must be absent. A fill appears as a
    // separate \shpinst whose right and bottom are left plus width and top plus height. Its
    // fillColor packs red + green*256 + blue*65536, so (255, 0, 10) gives 655615.
    void shapesBecomeDrawingObjects() {
        QFETCH(int, kind);
        QFETCH(QRectF, rect);
        QFETCH(double, penWidth);
        QFETCH(QColor, fill);
        QFETCH(QByteArray, shape);
        QFETCH(QList<int>, box);
        TReportPrimitive p;
        p.Kind = TReportPrimitive::TKind(kind);
        p.Rect = rect;
        p.PenWidth = penWidth;
        p.Fill = fill;
        const TRtfReader reader(TReportRtfExporter::ToRtf({Page(1, kPortrait, {p})}));
        QVERIFY(reader.Balanced());
        const QList<TRtfBlock> objects = reader.Groups("do");
        QCOMPARE(objects.size(), 1);
        const TRtfBlock& d = objects.first();
        QVERIFY(d.Has(shape) && d.Has("dobxpage") && d.Has("dobypage"));
        QCOMPARE((QList<int>{d.Words["dpx"], d.Words["dpy"], d.Words["dpxsize"], d.Words["dpysize"],
                             d.Words["dplinew"]}),
                 box);
        QCOMPARE(d.Has("dplinehollow"), penWidth == 0);
        // A fill lies behind the text as a shape of its own; the drawing object is only the outline.
        QVERIFY(!d.Has("dpfillfgcr"));
        const QList<TRtfBlock> fills = reader.Groups("shpinst");
        QCOMPARE(fills.size(), fill.isValid() ? 1 : 0);
        if (fill.isValid()) {
            const TRtfBlock& s = fills.first();
            QVERIFY(s.Has("shpbxpage") && s.Has("shpbypage") && s.Has("shpfblwtxt"));
            QCOMPARE(s.Words["shpfblwtxt"], 1);
            QCOMPARE((QList<int>{s.Words["shpleft"], s.Words["shptop"], s.Words["shpright"],
                                 s.Words["shpbottom"]}),
                     (QList<int>{box[0], box[1], box[0] + box[2], box[1] + box[3]}));
            QVERIFY2(
                s.Text.contains(
                    QStringLiteral("fillColor%1").arg(fill.red() + fill.green() * 256 + fill.blue() * 65536)),
                qPrintable(s.Text));
        }
    }

    // The pen width is left unset here, and the test expects only the fill shape with no outline
    // object.
    void aFillWithoutOutlineIsOnlyAShape() {
        TReportPrimitive p;
        p.Kind = TReportPrimitive::TKind::Rectangle;
        p.Rect = QRectF(10, 20, 30, 40);
        p.Fill = Qt::yellow;
        const TRtfReader reader(TReportRtfExporter::ToRtf({Page(1, kPortrait, {p})}));
        QVERIFY(reader.Balanced());
        QCOMPARE(reader.Groups("do").size(), 0);
        QCOMPARE(reader.Groups("shpinst").size(), 1);
    }

    // A 40 x 20 image placed in a 40 x 40 mm box keeps its 2:1 ratio, becoming 40 x 20 mm (2268 x
    // 1134 twips). It is centred vertically, so its frame top is 10 + (40 - 20) / 2 = 20 mm, which
    // is 1134 twips; the left stays at 10 mm, which is 567.
    void pictureEmbedsItsPng() {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(QColor(10, 200, 30));
        TReportPrimitive p;
        p.Kind = TReportPrimitive::TKind::Picture;
        p.Rect = QRectF(10, 10, 40, 40); // a wide image keeps its ratio: 40 x 20 mm, centred
        p.Image = image;
        const TRtfReader reader(TReportRtfExporter::ToRtf({Page(1, kPortrait, {p})}));
        QVERIFY(reader.Balanced());
        const QList<TRtfBlock> pictures = reader.Groups("pict");
        QCOMPARE(pictures.size(), 1);
        const TRtfBlock& pict = pictures.first();
        QVERIFY(pict.Has("pngblip"));
        QCOMPARE(pict.Words["picwgoal"], 2268);
        QCOMPARE(pict.Words["pichgoal"], 1134);
        const QImage read =
            QImage::fromData(QByteArray::fromHex(pict.Text.simplified().remove(u' ').toLatin1()));
        QCOMPARE(read.size(), image.size());
        QCOMPARE(read.pixelColor(5, 5), QColor(10, 200, 30));
        const TRtfBlock frame = Frames(reader).first();
        QCOMPARE((QList<int>{frame.Words["posx"], frame.Words["posy"]}), (QList<int>{567, 1134}));
    }

    // A barcode goes in as a picture of the printed symbol, filling its box, so it still scans; its
    // data does not turn up as text.
    void barcodeBecomesAPicture() {
        TReportPrimitive p;
        p.Kind = TReportPrimitive::TKind::Barcode;
        p.Rect = QRectF(20, 30, 50, 20);
        p.Barcode = TReportBarcode::Encode(TReportItem::TBarcodeType::Code128, QStringLiteral("ZQ-0042"));
        const TReportPage page = Page(1, kPortrait, {p});
        const TRtfReader reader(TReportRtfExporter::ToRtf({page}));
        QVERIFY(reader.Balanced());
        QVERIFY(!reader.BodyText().contains(QStringLiteral("ZQ-0042")));
        const QList<TRtfBlock> pictures = reader.Groups("pict");
        QCOMPARE(pictures.size(), 1);
        const TRtfBlock& pict = pictures.first();
        QCOMPARE((QList<int>{pict.Words["picwgoal"], pict.Words["pichgoal"]}), (QList<int>{2835, 1134}));
        const TRtfBlock frame = Frames(reader).first();
        QCOMPARE((QList<int>{frame.Words["posx"], frame.Words["posy"]}), (QList<int>{1134, 1701}));
        const QImage read =
            QImage::fromData(QByteArray::fromHex(pict.Text.simplified().remove(u' ').toLatin1()));
        // The picture is the symbol as the page paints it, pixel for pixel.
        TReportPage alone;
        // The same primitive, moved to the origin and placed on a page of its own size, is painted
        // with 600 as the PageImage argument; the embedded picture must match that image pixel for
        // pixel.
        alone.Size = p.Rect.size();
        p.Rect.moveTopLeft(QPointF(0, 0));
        alone.Primitives = {p};
        const QImage painted = TReportExporter::PageImage(alone, 600);
        QCOMPARE(read.size(), painted.size());
        QVERIFY(read.convertToFormat(QImage::Format_RGB32) == painted.convertToFormat(QImage::Format_RGB32));
        // Counts the dark pixels across the middle row; more than a quarter of the width must be
        // dark for the image to look like a real symbol rather than a blank one.
        int dark = 0;
        for (int x = 0; x < read.width(); ++x)
            dark += qGray(read.pixel(x, read.height() / 2)) < 128;
        QVERIFY(dark > read.width() / 4);
    }

    void previewExportsThroughTheFileDialog_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("written") << QStringLiteral("wages.rtf");
        QTest::newRow("cancelled") << QString();
    }
    // An empty file answer acts as a cancelled dialog: ExportRtf returns false and nothing is
    // written. Either way, exactly one save-file request must be made.
    void previewExportsThroughTheFileDialog() {
        QFETCH(QString, file);
        QTemporaryDir folder;
        // The operator may export: the right itself is the preview tests' concern.
        const auto previous = TReportPreview::SetRightCheck([](int) { return true; });
        // The scope guard restores the previous right check even when a QCOMPARE returns early.
        const auto restore = qScopeGuard([&] { TReportPreview::SetRightCheck(previous); });
        TReportPreview preview(TwoPages(), QStringLiteral("工资表"));
        FPrompts.FileAnswers.enqueue(file.isEmpty() ? QString() : folder.filePath(file));
        QCOMPARE(preview.ExportRtf(), !file.isEmpty());
        QCOMPARE(FPrompts.Files.size(), 1);
        QCOMPARE(FPrompts.Files.first().Mode, TFileRequest::SaveFile);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files),
                 file.isEmpty() ? QStringList() : QStringList{file});
        if (file.isEmpty())
            return;
        QFile written(folder.filePath(file));
        QVERIFY(written.open(QIODevice::ReadOnly));
        const TRtfReader reader(written.readAll());
        QVERIFY(reader.Balanced());
        QCOMPARE(reader.Groups("title").first().Text, QStringLiteral("工资表"));
        QVERIFY(reader.BodyText().contains(QStringLiteral("合计 😀")));
    }

    // A target inside a folder that does not exist must raise EAppError, and the exporter must not
    // create that folder.
    void unwritableFolderThrows() {
        QTemporaryDir folder;
        QVERIFY_THROWS_EXCEPTION(
            EAppError, TReportRtfExporter::ToRtf(TwoPages(), folder.filePath(QStringLiteral("missing/a.rtf")),
                                                 QString()));
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("missing"))));
    }
};

QTEST_MAIN(TestReportRtf)
#include "tst_reportrtf.moc"

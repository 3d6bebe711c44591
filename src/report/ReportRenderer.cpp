/*
 * Lays a TReportDocument out into TReportPages of primitives. Compile turns each band's items into
 * compiled items holding parsed expressions, fonts and decoded pictures. Render then runs Pass
 * once, or twice when the document mentions Pages; the first of two passes only counts pages,
 * because Emit and EmitCutLine draw nothing while FEmit is false. A pass prints the title, each
 * top-level detail band through PrintDetails with its headers, groups and records under a master,
 * and then the summary, while PrintBand, EnsureRoom, NewPage and EndPage move FY down the page,
 * break pages and repeat headers and the footer. Every text is measured against one
 * fixed-resolution device, so every output breaks lines alike.
 */
#include "report/ReportRenderer.h"
#include <QFontMetricsF>
#include "data/DataSet.h"
#include "report/ReportFonts.h"
#include "report/ReportFormat.h"
#include <QTextLayout>

namespace {

using TType = TReportBand::TType;
using TKind = TReportItem::TKind;
using TPrim = TReportPrimitive::TKind;

constexpr double kTextPadding = 0.5; // mm between a text and the sides of its cell
constexpr double kMmPerInch = 25.4;

// Converts between millimetres and pixels of the measuring device at MeasureDpi.
double PxToMm(double px) {
    return px * kMmPerInch / TReportRenderer::MeasureDpi;
}
double MmToPx(double mm) {
    return mm * TReportRenderer::MeasureDpi / kMmPerInch;
}

// The device every text is measured against: it never draws, it only carries the resolution.
QPaintDevice* MeasureDevice() {
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        // Dots per metre are MeasureDpi / 0.0254. The image carries that resolution so QTextLayout
        // and QFontMetricsF report sizes at it.
        const int dotsPerMeter = qRound(TReportRenderer::MeasureDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

// One line of a broken text: its start and length in the text and its height in mm.
struct TLine {
    qsizetype Start;
    qsizetype Length;
    double Height; // mm
};

QList<TLine> BreakLines(const QString& text, const QFont& font, double widthMm, bool wordWrap) {
    QString prepared = text;
    // Newlines become Qt's line separator, which QTextLayout breaks at.
    prepared.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(prepared, font, MeasureDevice());
    QTextOption option;
    // Without word wrap a text breaks only at its newlines, never at the width. With word wrap, a
    // word too long for the line is broken anywhere.
    option.setWrapMode(wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    QList<TLine> lines;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width never drops below 1 mm, so a zero or negative cell width still lays out lines.
        line.setLineWidth(MmToPx(std::max(widthMm, 1.0)));
        lines.append({line.textStart(), line.textLength(), PxToMm(line.height())});
    }
    layout.endLayout();
    return lines;
}

// A line wider than its cell is set in smaller type rather than cut off: an amount never prints
// with digits missing. Below this size nothing is readable any more, and the cell cuts it after all.
constexpr double kSmallestFittedPoints = 3;

QFont FittedFont(const QString& text, const QFont& font, double widthMm) {
    const double needed = PxToMm(QFontMetricsF(font, MeasureDevice()).horizontalAdvance(text));
    // A zero or negative width is left alone, which also avoids dividing by it.
    if (widthMm <= 0 || needed <= widthMm)
        return font;
    QFont smaller(font);
    // The font shrinks in proportion to the overflow, with 2% to spare. A 10 pt text needing 50 mm
    // in a 40 mm cell becomes 10 · 40 / 50 · 0.98 = 7.84 pt, and never less than 3 pt.
    smaller.setPointSizeF(std::max(kSmallestFittedPoints, font.pointSizeF() * widthMm / needed * 0.98));
    return smaller;
}

TReportPrimitive Primitive(TPrim kind, const QRectF& rect) {
    TReportPrimitive p;
    p.Kind = kind;
    p.Rect = rect;
    return p;
}

} // namespace

// Date and Time default to the moment of construction; SetDateTime replaces them, so every page of
// one render shows one moment.
TReportRenderer::TReportRenderer(const TReportDocument& document) : FDocument(document) {
    const QDateTime now = QDateTime::currentDateTime();
    FContext.Date = now.date();
    FContext.Time = now.time();
}

TReportRenderer::~TReportRenderer() = default;

void TReportRenderer::SetDataSet(const QString& name, const TDataSet* dataSet) {
    // Names are kept in lower case, and lookups lower the band's names too, so a data set name
    // matches in any case.
    FContext.DataSets.insert(name.toLower(), dataSet);
}

void TReportRenderer::SetVariable(const QString& name, const QVariant& value) {
    FContext.Variables.insert(name.toLower(), value);
}

void TReportRenderer::SetDateTime(const QDateTime& when) {
    FContext.Date = when.date();
    FContext.Time = when.time();
}

QFont TReportRenderer::ItemFont(const TReportItem& item) {
    QFont font;
    // The face is asked for by name, and Chinese never falls back to a face whose text reads back wrong.
    font.setFamilies(TReportFonts::Families(item.FontFamily));
    font.setPointSizeF(item.FontSize);
    font.setBold(item.Bold);
    font.setItalic(item.Italic);
    font.setUnderline(item.Underline);
    // Hinting snaps glyphs to each device's pixels; without it the advances scale with the device.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The sum of the broken lines' heights in mm, measured the same way AppendItem lays them out.
double TReportRenderer::TextHeight(const QString& text, const QFont& font, double widthMm, bool wordWrap) {
    double height = 0;
    for (const TLine& line : BreakLines(text, font, widthMm, wordWrap))
        height += line.Height;
    return height;
}

void TReportRenderer::Compile() {
    // Rebuilds the compiled bands on each call. Compiled items point into FDocument's bands and
    // items, and group levels, page slots and the master-detail index all work from them.
    FBands.clear();
    for (const TReportBand& band : FDocument.Bands) {
        auto compiled = std::make_unique<TCompiledBand>();
        compiled->Band = &band;
        for (const TReportItem& item : band.Items) {
            TCompiledItem ci;
            ci.Item = &item;
            if (item.Kind == TKind::Text || item.Kind == TKind::Barcode) {
                ci.Expression = TReportExpression(item.Text);
                ci.Font = ItemFont(item);
                // Only wrapping texts in a band that can grow make the band grow; barcodes and
                // one-line texts keep their designed size.
                ci.Grows = band.CanGrow && item.WordWrap && item.Kind == TKind::Text;
            } else if (item.Kind == TKind::Picture)
                ci.Image = QImage::fromData(item.Picture);
            compiled->Grows = compiled->Grows || ci.Grows;
            compiled->Items.push_back(std::move(ci));
        }
        FBands.push_back(std::move(compiled));
    }
    // A detail band prints under its master only when that master is another set and some detail
    // band prints it. Otherwise the band prints on its own at the top level.
    const auto printsSet = [this](const QString& set) {
        return std::any_of(FDocument.Bands.begin(), FDocument.Bands.end(), [&set](const TReportBand& band) {
            return band.Type == TType::Detail && band.DataSet.compare(set, Qt::CaseInsensitive) == 0;
        });
    };
    for (const auto& compiled : FBands) {
        const TReportBand& band = *compiled->Band;
        compiled->UnderMaster = band.Type == TType::Detail && !band.Master.isEmpty() &&
                                band.Master.compare(band.DataSet, Qt::CaseInsensitive) != 0 &&
                                printsSet(band.Master);
    }
}

QList<TReportPage> TReportRenderer::Render() {
    Compile();
    // [Pages] is known only once the whole report is laid out. The first pass runs with FEmit
    // false to count pages, and the second draws them with that count in the context.
    const bool countFirst = FDocument.Mentions(QStringLiteral("Pages"));
    FEmit = !countFirst;
    Pass(0);
    if (countFirst) {
        const int pages = int(FPages.size());
        FEmit = true;
        Pass(pages);
    }
    // The pages move out to the caller, leaving the renderer empty for another Render.
    QList<TReportPage> pages = std::move(FPages);
    FPages.clear();
    return pages;
}

void TReportRenderer::Pass(int pages) {
    // Resets all layout state, so both passes start from the same first page and break pages
    // alike.
    FPages.clear();
    FPageOpen = false;
    FContext.Page = 0;
    FContext.Pages = pages;
    FContext.Rows.clear();
    FContext.RangeDataSet.clear();
    FColumnHeader = nullptr;
    FGroupHeaders.clear();
    FDetailSet.clear();
    FMasters.clear();
    FTitle = FPageHeader = FPageFooter = FSummary = nullptr;
    // The first band of each of these types fills its slot; later bands of the same type never
    // print.
    for (const auto& band : FBands) {
        const TCompiledBand** slot = nullptr;
        switch (band->Band->Type) {
        case TType::ReportTitle:
            slot = &FTitle;
            break;
        case TType::PageHeader:
            slot = &FPageHeader;
            break;
        case TType::PageFooter:
            slot = &FPageFooter;
            break;
        case TType::Summary:
            slot = &FSummary;
            break;
        default:
            break;
        }
        if (slot && !*slot)
            *slot = band.get();
    }

    // The first page opens before the title, so the page header leads it.
    NewPage();
    if (FTitle)
        PrintBand(*FTitle);
    // Top-level detail bands print one after another in document order. Bands under a master print
    // from PrintUnderMaster, inside their master's loop.
    for (const auto& band : FBands)
        if (band->Band->Type == TType::Detail && !band->UnderMaster)
            PrintDetails(*band);
    if (FSummary) {
        // Clearing the range keeps the summary from being bound to the last detail band's record
        // range.
        FContext.RangeDataSet.clear();
        PrintBand(*FSummary);
    }
    EndPage();
}

void TReportRenderer::PrintDetails(TCompiledBand& detail) {
    const QString ds = detail.Band->DataSet.toLower();
    const TDataSet* set = FContext.DataSets.value(ds);
    // A band whose data set was never set prints nothing, not even its headers or group bands.
    if (!set)
        return;
    // A band with no data set belongs to every detail band.
    auto belongs = [&](const TReportBand& band) {
        return band.DataSet.isEmpty() || band.DataSet.compare(ds, Qt::CaseInsensitive) == 0;
    };
    const TCompiledBand* columnHeader = nullptr;
    std::vector<TGroup> groups;
    for (const auto& band : FBands) {
        const TReportBand& b = *band->Band;
        // A column header naming this set beats one with no set. Among headers with no set the
        // first one wins; among headers naming the set the last one wins.
        if (b.Type == TType::ColumnHeader && belongs(b) && (!columnHeader || !b.DataSet.isEmpty()))
            columnHeader = band.get();
        // Group headers and footers with the same key text form one level, and levels nest in the
        // order their first band appears, outermost first.
        if ((b.Type == TType::GroupHeader || b.Type == TType::GroupFooter) && belongs(b)) {
            auto level = std::find_if(groups.begin(), groups.end(),
                                      [&](const TGroup& g) { return g.KeyText == b.GroupKey; });
            if (level == groups.end()) {
                groups.push_back(TGroup{b.GroupKey, TReportExpression(b.GroupKey), nullptr, nullptr, 0, {}});
                level = groups.end() - 1;
            }
            (b.Type == TType::GroupHeader ? level->Header : level->Footer) = band.get();
        }
    }
    // With strip the column header prints above every record; otherwise it prints once, before the
    // first record.
    const bool strip = detail.Band->RepeatColumnHeader && columnHeader;
    // Each record cut off along its own line: with or without a header of its own, a record and its
    // cut line go onto one page.
    const bool cut = detail.Band->CutLine;
    const int count = set->RecordCount();
    const int levels = int(groups.size());
    FDetailSet = ds;
    auto wholeRange = [&] {
        FContext.RangeDataSet = ds;
        FContext.RangeFirst = 0;
        FContext.RangeLast = count - 1;
    };
    wholeRange();
    // A column header printed once keeps room for the first record below it, and is remembered so
    // NewPage can repeat it.
    if (columnHeader && !strip && count > 0) {
        FContext.Rows.insert(ds, 0);
        PrintBand(*columnHeader, BandHeight(detail));
        FColumnHeader = columnHeader;
    }
    // Moves this set's current row before expanding, so the key reads that record; callers set the
    // row again afterwards.
    auto keyOf = [&](int level, int row) {
        FContext.Rows.insert(ds, row);
        return groups[level].Key.Expand(FContext);
    };
    // The footer's aggregates run over its group's records, from Start to last, and the range then
    // returns to the whole set.
    auto closeGroup = [&](int level, int last) {
        if (groups[level].Footer) {
            FContext.Rows.insert(ds, last);
            FContext.RangeFirst = groups[level].Start;
            FContext.RangeLast = last;
            PrintBand(*groups[level].Footer);
            wholeRange();
        }
        // Its footer may still follow its header onto a new page; what comes after may not.
        while (FGroupHeaders.size() > level)
            FGroupHeaders.removeLast();
    };

    QStringList keys(levels);
    for (int row = 0; row < count; ++row) {
        // changed is the outermost level whose key differs from the previous record. At row 0 it
        // is level 0, so every level opens; when no key changed it stays levels, and nothing
        // closes or opens.
        int changed = levels;
        for (int level = 0; level < levels; ++level) {
            keys[level] = keyOf(level, row);
            if (changed == levels && (row == 0 || keys[level] != groups[level].Value))
                changed = level;
        }
        // Groups close innermost first, down to the changed level; inner levels close as well,
        // even when their own keys stayed the same.
        if (row > 0)
            for (int level = levels - 1; level >= changed; --level)
                closeGroup(level, row - 1);
        for (int level = changed; level < levels; ++level) {
            TGroup& group = groups[level];
            group.Value = keys[level];
            group.Start = row;
            // Drops the headers of this level and inner ones left from earlier groups, so the list
            // keeps one entry per open level.
            while (FGroupHeaders.size() > level)
                FGroupHeaders.removeLast();
            if (!group.Header) { // a level with only a footer still holds its place in the list
                FGroupHeaders.append(nullptr);
                continue;
            }
            // The group runs while this level and every outer one keep their keys.
            int last = row;
            // Looks ahead for the group's last record, comparing this level and every outer level.
            // With level-0 keys A, A, B starting at row 0, last becomes 1.
            while (last + 1 < count) {
                bool same = true;
                for (int outer = 0; outer <= level && same; ++outer)
                    same = keyOf(outer, last + 1) == keys[outer];
                if (!same)
                    break;
                ++last;
            }
            FContext.Rows.insert(ds, row);
            FContext.RangeFirst = row;
            FContext.RangeLast = last;
            // By default the header keeps room for one record under it. With KeepTogether it keeps
            // room for the whole group when the group fits on an empty page.
            double keep = BandHeight(detail);
            if (group.Header->Band->KeepTogether) {
                // Designed heights are used, so growth is not counted: three records of 8 mm with
                // a 5 mm footer and no strip or cut need 29 mm.
                double whole =
                    (last - row + 1) *
                    (detail.Band->Height + (strip ? columnHeader->Band->Height : 0) +
                     (strip || cut ? detail.Band->CutGap : 0));
                if (group.Footer)
                    whole += group.Footer->Band->Height;
                // The body height a fresh page would offer after its top margin, page header and
                // column header; FBottom already leaves out the footer and bottom margin.
                const double emptyPage = FBottom - FDocument.Page.TopMargin -
                                         (FPageHeader ? FPageHeader->Band->Height : 0) -
                                         (FColumnHeader ? FColumnHeader->Band->Height : 0);
                // A group taller than an empty page keeps only the one-record minimum, so it
                // starts where it is rather than on a new page it would overflow anyway.
                if (whole <= emptyPage)
                    keep = whole;
            }
            PrintBand(*group.Header, keep);
            wholeRange();
            // Only headers marked to print on every page repeat after a break. A nullptr keeps the
            // level's place.
            FGroupHeaders.append(group.Header->Band->PrintOnEveryPage ? group.Header : nullptr);
        }

        FContext.Rows.insert(ds, row);
        if (strip || cut) {
            // As in PrintBand, a record breaks the page before itself only once the page already
            // holds records.
            if (detail.Band->StartNewPage && FPageFirstRow >= 0)
                NewPage();
            const double headerHeight = strip ? BandHeight(*columnHeader) : 0;
            const double height = BandHeight(detail);
            const double gap = detail.Band->CutGap;
            // The cut line under a strip belongs to it: every strip, the last one of a page too, is cut
            // off along its own line, so the strip and its gap go onto one page.
            EnsureRoom(headerHeight + height + (cut ? gap : 0));
            if (strip) {
                Emit(*columnHeader, FY, headerHeight);
                FY += headerHeight;
            }
            Emit(detail, FY, height);
            FY += height;
            FPageHasBody = true;
            if (cut) {
                EmitCutLine(FY + gap / 2);
                FY += gap;
            } else if (row + 1 < count && FY + gap <= FBottom)
                FY += gap;
        } else
            PrintBand(detail);
        // The page's first and last records bound page-footer aggregates and decide whether
        // StartNewPage breaks.
        if (FPageFirstRow < 0)
            FPageFirstRow = row;
        FPageLastRow = row;
        // Sets detailed under this one print right after each of its records.
        PrintUnderMaster(ds, row);
    }
    // Closes every open group after the last record; an empty set opens none.
    if (count > 0)
        for (int level = levels - 1; level >= 0; --level)
            closeGroup(level, count - 1);
    FColumnHeader = nullptr;
    FGroupHeaders.clear();
}

void TReportRenderer::PrintUnderMaster(const QString& masterSet, int masterRow) {
    const TDataSet* master = FContext.DataSets.value(masterSet);
    for (const auto& band : FBands) {
        const TReportBand& b = *band->Band;
        // Only bands whose master is this set print here; the names compare in lower case.
        if (!band->UnderMaster || b.Master.toLower() != masterSet)
            continue;
        const QString ds = b.DataSet.toLower();
        // A set printing further up (masters that loop back) is left out.
        if (!master || !FContext.DataSets.value(ds) || ds == masterSet || FMasters.contains(ds))
            continue;
        // The context points at rows only until the restore below, before rows is destroyed at the
        // end of this iteration.
        const std::unique_ptr<TDataSet> rows = DetailRows(*band, *master, masterRow);
        // The band prints its records as a whole report part of their own; the master's part carries on
        // afterwards where it was.
        const TReportContext saved = FContext;
        const TCompiledBand* columnHeader = FColumnHeader;
        const QList<const TCompiledBand*> groupHeaders = FGroupHeaders;
        const QString detailSet = FDetailSet;
        const int page = FContext.Page;
        const int first = FPageFirstRow;
        const int last = FPageLastRow;
        // The detail set's name now maps to only the records of this master record, so its fields
        // and aggregates read just those.
        FContext.DataSets.insert(ds, rows.get());
        // The master set stays on FMasters while its details print, so a detail set that is itself
        // a master further up is skipped.
        FMasters.append(masterSet);
        PrintDetails(*band);
        FMasters.removeLast();
        // Page and position are not restored: the master carries on below the details, on whatever
        // page they ended.
        const int pageNow = FContext.Page;
        FContext.DataSets = saved.DataSets;
        FContext.Rows = saved.Rows;
        FContext.RangeDataSet = saved.RangeDataSet;
        FContext.RangeFirst = saved.RangeFirst;
        FContext.RangeLast = saved.RangeLast;
        FColumnHeader = columnHeader;
        FGroupHeaders = groupHeaders;
        FDetailSet = detailSet;
        // When the details broke the page, the master's earlier records no longer lie on the
        // current page, so both bounds reset to -1 and the next master record starts the count.
        FPageFirstRow = pageNow == page ? first : -1;
        FPageLastRow = pageNow == page ? last : -1;
    }
}

std::unique_ptr<TDataSet> TReportRenderer::DetailRows(TCompiledBand& detail, const TDataSet& master,
                                                      int masterRow) {
    const TReportBand& b = *detail.Band;
    // Relies on the band's set being in the context; PrintUnderMaster checks that before calling.
    const TDataSet& whole = *FContext.DataSets.value(b.DataSet.toLower());
    auto rows = std::make_unique<TDataSet>();
    // Copies the whole set's field layout, so the subset reads like the original.
    for (int i = 0; i < whole.FieldCount(); ++i) {
        const TField* field = whole.Field(i);
        rows->AddField(field->FieldName(), field->DataType(), field->DisplayLabel(), field->Visible(),
                       field->Size());
    }
    rows->CreateDataSet();
    const TField* masterKey = b.MasterKey.isEmpty() ? nullptr : master.FindField(b.MasterKey);
    const TField* detailKey = b.DetailKey.isEmpty() ? nullptr : whole.FindField(b.DetailKey);
    QList<int> chosen;
    // Without both keys, every record of the detail set prints under each master record.
    if (!masterKey || !detailKey) {
        for (int row = 0; row < whole.RecordCount(); ++row)
            chosen.append(row);
    } else {
        // The key index is built once per compiled band and reused for every master record. Keys
        // compare as text, so 5 and "5" match, and records with a null detail key are left out.
        if (!detail.Indexed) {
            detail.RowsByKey.clear();
            for (int row = 0; row < whole.RecordCount(); ++row) {
                const QVariant key = whole.ValueAt(row, detailKey->Index());
                if (!key.isNull())
                    detail.RowsByKey[key.toString()].append(row);
            }
            detail.Indexed = true;
        }
        const QVariant key = master.ValueAt(masterRow, masterKey->Index());
        // A null master key matches no records.
        if (!key.isNull())
            chosen = detail.RowsByKey.value(key.toString());
    }
    // Chosen records keep the detail set's order, because the index lists rows in ascending order.
    for (int row : chosen) {
        QVariantList values;
        for (int i = 0; i < whole.FieldCount(); ++i)
            values.append(whole.ValueAt(row, i));
        rows->AppendRecord(values);
    }
    return rows;
}

double TReportRenderer::BandHeight(const TCompiledBand& band) {
    const double designed = band.Band->Height;
    // A band never prints shorter than designed.
    if (!band.Grows)
        return designed;
    double height = designed;
    for (const TCompiledItem& ci : band.Items) {
        if (!ci.Grows)
            continue;
        const QRectF& r = ci.Item->Rect;
        // Each growing item needs its top plus the larger of its designed height and its wrapped
        // text, measured at the current record. A text at 5 mm needing 12 mm in a 10 mm band makes
        // the band 17 mm tall.
        const double text = TextHeight(ci.Expression.Expand(FContext, ci.Item->Format), ci.Font,
                                       r.width() - 2 * kTextPadding, true);
        height = std::max(height, r.top() + std::max(r.height(), text));
    }
    return height;
}

void TReportRenderer::PrintBand(const TCompiledBand& band, double keepHeight) {
    // A new page only once this one holds records, so the first group stays below the title.
    if (band.Band->StartNewPage && FPageFirstRow >= 0)
        NewPage();
    const double height = BandHeight(band);
    // Room is checked for the band plus keepHeight, so a header moves to the next page together
    // with at least its first record.
    EnsureRoom(height + keepHeight);
    Emit(band, FY, height);
    FY += height;
    FPageHasBody = true;
}

void TReportRenderer::EnsureRoom(double height) {
    // A page whose body is still empty never breaks, so a band taller than the page prints past
    // the bottom instead of opening empty pages without end. The 1e-6 mm absorbs rounding.
    if (FY + height > FBottom + 1e-6 && FPageHasBody)
        NewPage();
}

void TReportRenderer::NewPage() {
    if (FPageOpen)
        EndPage();
    // Page numbers start again from 1 in each pass.
    ++FContext.Page;
    const TReportPageSetup& setup = FDocument.Page;
    TReportPage page;
    page.Number = FContext.Page;
    page.Size = QSizeF(setup.PageWidth(), setup.PageHeight());
    // The counting pass appends pages too, so FPages.size() is the page count; only their
    // primitives stay empty.
    FPages.append(page);
    FPageOpen = true;
    FPageHasBody = false;
    FPageFirstRow = FPageLastRow = -1;
    FY = setup.TopMargin;
    // The footer's height is reserved from the start, measured with the context as it stands now.
    FBottom = setup.PageHeight() - setup.BottomMargin - (FPageFooter ? BandHeight(*FPageFooter) : 0);
    // Page header first, then the column header when it repeats on every page, then open group
    // headers outermost first. These leave FPageHasBody false, so the first record after them
    // cannot break the page again.
    QList<const TCompiledBand*> repeated;
    if (FPageHeader)
        repeated.append(FPageHeader);
    if (FColumnHeader && FColumnHeader->Band->PrintOnEveryPage)
        repeated.append(FColumnHeader);
    for (const TCompiledBand* header : std::as_const(FGroupHeaders))
        if (header)
            repeated.append(header);
    for (const TCompiledBand* band : repeated) {
        const double height = BandHeight(*band);
        Emit(*band, FY, height);
        FY += height;
    }
}

void TReportRenderer::EndPage() {
    if (!FPageOpen)
        return;
    if (FPageFooter) {
        // Aggregates in the page footer run over the records of this page.
        const TReportContext saved = FContext;
        if (!FDetailSet.isEmpty()) {
            FContext.RangeDataSet = FDetailSet;
            // A page without records gives the empty range 0 to -1.
            FContext.RangeFirst = FPageFirstRow < 0 ? 0 : FPageFirstRow;
            FContext.RangeLast = FPageFirstRow < 0 ? -1 : FPageLastRow;
        }
        const double height = BandHeight(*FPageFooter);
        // The footer sits on the bottom margin, not at FY.
        Emit(*FPageFooter, FDocument.Page.PageHeight() - FDocument.Page.BottomMargin - height, height);
        // Restoring the whole context undoes the footer's range for the next page.
        FContext = saved;
    }
    FPageOpen = false;
}

// A dashed 0.2 mm line across the printable width at y, drawn only in the emitting pass.
void TReportRenderer::EmitCutLine(double y) {
    if (!FEmit)
        return;
    const TReportPageSetup& setup = FDocument.Page;
    TReportPrimitive line = Primitive(
        TPrim::Line, QRectF(QPointF(setup.LeftMargin, y), QPointF(setup.PageWidth() - setup.RightMargin, y)));
    line.PenWidth = 0.2;
    line.PenStyle = Qt::DashLine;
    FPages.last().Primitives.append(line);
}

void TReportRenderer::Emit(const TCompiledBand& band, double top, double height) {
    // In the counting pass nothing is drawn, but callers still move FY, so both passes break pages
    // alike.
    if (!FEmit)
        return;
    QList<TReportPrimitive>& out = FPages.last().Primitives;
    const double left = FDocument.Page.LeftMargin;
    // How far the band grew beyond its design. Designed at 8 mm and printed at 12 mm, an item
    // ending at 8 mm stretches by 4 mm.
    const double grow = height - band.Band->Height;
    for (const TCompiledItem& ci : band.Items) {
        const TReportItem& item = *ci.Item;
        QRectF r = item.Rect.translated(left, top);
        // Cells that reach the bottom of a growing band stretch with it, so a table row stays closed.
        if (grow > 0 && item.Kind != TKind::Line && qAbs(item.Rect.bottom() - band.Band->Height) < 0.01)
            r.setBottom(r.bottom() + grow);
        QVariant value;
        // Passing &value records a single value, so a number can travel with its runs into
        // exports.
        const QString text = item.Kind == TKind::Text || item.Kind == TKind::Barcode
                                 ? ci.Expression.Expand(FContext, item.Format, &value)
                                 : QString();
        AppendItem(out, item, r, text, ci.Font, ci.Image, value);
    }
}

void TReportRenderer::AppendItem(QList<TReportPrimitive>& out, const TReportItem& item, const QRectF& r,
                                 const QString& text, const QFont& font, const QImage& image,
                                 const QVariant& value) {
    switch (item.Kind) {
    case TKind::Line: {
        TReportPrimitive line = Primitive(TPrim::Line, r);
        line.PenWidth = item.FrameWidth;
        line.Color = item.Color;
        out.append(line);
        break;
    }
    case TKind::Rectangle: {
        TReportPrimitive rect = Primitive(TPrim::Rectangle, r);
        rect.PenWidth = item.FrameWidth;
        rect.Color = item.Color;
        rect.Fill = item.Fill;
        out.append(rect);
        break;
    }
    case TKind::Picture: {
        TReportPrimitive picture = Primitive(TPrim::Picture, r);
        picture.Image = image;
        picture.KeepRatio = item.KeepRatio;
        out.append(picture);
        break;
    }
    case TKind::Text: {
        // The fill goes first so the text draws over it, and it has no outline because its
        // PenWidth stays 0.
        if (item.Fill.isValid()) {
            TReportPrimitive fill = Primitive(TPrim::Rectangle, r);
            fill.Fill = item.Fill;
            out.append(fill);
        }
        // Padding applies only left and right; vertical alignment uses the full height.
        const QRectF inner = r.adjusted(kTextPadding, 0, -kTextPadding, 0);
        const int horizontal = item.Alignment & Qt::AlignHorizontal_Mask;
        const auto textRun = [&](const QRectF& rect) {
            TReportPrimitive run = Primitive(TPrim::Text, rect);
            run.Font = font;
            run.Color = item.Color;
            run.Cell = r;
            // Only a numeric value travels with the runs; a text of several parts has no single
            // value.
            if (TReportFormat::IsNumber(value)) {
                run.Value = value;
                run.Format = item.Format;
            }
            return run;
        };
        // A single unwrapped line keeps the item's own alignment and shrinks to fit. Any other
        // text is broken into lines laid out here.
        if (!text.isEmpty() && !item.WordWrap && !text.contains(u'\n')) {
            TReportPrimitive run = textRun(inner);
            run.Font = FittedFont(text, font, inner.width());
            run.Text = text;
            run.Alignment = item.Alignment;
            out.append(run);
        } else if (!text.isEmpty()) {
            const QList<TLine> lines = BreakLines(text, font, inner.width(), item.WordWrap);
            double block = 0;
            for (const TLine& line : lines)
                block += line.Height;
            double y = inner.top();
            // The block of lines is centred or bottom-aligned as a whole, and each line then
            // centres vertically within its own height.
            if (item.Alignment & Qt::AlignVCenter)
                y += (inner.height() - block) / 2;
            else if (item.Alignment & Qt::AlignBottom)
                y += inner.height() - block;
            for (const TLine& line : lines) {
                TReportPrimitive run = textRun(QRectF(inner.left(), y, inner.width(), line.Height));
                // Lines are trimmed, so spaces at a wrap point do not shift them; blank lines are
                // skipped but still take their height.
                run.Text = text.mid(line.Start, line.Length).trimmed();
                run.Alignment = horizontal | Qt::AlignVCenter;
                y += line.Height;
                if (!run.Text.isEmpty())
                    out.append(run);
            }
        }
        // The frame comes after the text, so it draws over it.
        AppendFrame(out, item, r);
        break;
    }
    case TKind::Barcode: {
        // Empty data prints nothing, as an empty text does; a value the symbology cannot hold prints
        // why, in place of the symbol.
        if (!text.isEmpty()) {
            TReportPrimitive code = Primitive(TPrim::Barcode, r);
            // The symbol is encoded here, once per printed item; the painter shows its error when
            // it is not valid.
            code.Barcode = TReportBarcode::Encode(item.BarcodeType, text);
            code.Text = item.ShowText ? code.Barcode.HumanText() : QString();
            code.Font = font;
            code.Color = item.Color;
            code.Cell = r;
            out.append(code);
        }
        AppendFrame(out, item, r);
        break;
    }
    }
}

void TReportRenderer::AppendFrame(QList<TReportPrimitive>& out, const TReportItem& item, const QRectF& r) {
    if (item.Frame == TReportItem::NoFrame)
        return;
    // All four sides make one rectangle so the corners join; any other combination draws separate
    // lines in the item's colour and frame width.
    if (item.Frame == TReportItem::FrameAll) {
        TReportPrimitive frame = Primitive(TPrim::Rectangle, r);
        frame.PenWidth = item.FrameWidth;
        frame.Color = item.Color;
        out.append(frame);
        return;
    }
    const QList<QPair<int, QLineF>> sides = {{TReportItem::FrameLeft, {r.topLeft(), r.bottomLeft()}},
                                             {TReportItem::FrameTop, {r.topLeft(), r.topRight()}},
                                             {TReportItem::FrameRight, {r.topRight(), r.bottomRight()}},
                                             {TReportItem::FrameBottom, {r.bottomLeft(), r.bottomRight()}}};
    for (const auto& [side, segment] : sides)
        if (item.Frame & side) {
            TReportPrimitive line = Primitive(TPrim::Line, QRectF(segment.p1(), segment.p2()));
            line.PenWidth = item.FrameWidth;
            line.Color = item.Color;
            out.append(line);
        }
}

/*
 * Implements band lookup and the XML round trip of a layout. Bands are appended and found in
 * designer order, and texts are searched for a bracketed name. Loading reads into a separate
 * document and replaces this one only after the reader returns.
 */
#include "report/ReportDocument.h"
#include "data/Errors.h"
#include "report/ReportXml.h"

TReportBand& TReportDocument::AddBand(TReportBand::TType type, double height, const QString& dataSet) {
    TReportBand band;
    band.Type = type;
    band.Height = height;
    band.DataSet = dataSet;
    Bands.append(band);
    // Returns the copy held in the list, not the local band, so the caller's edits reach the
    // document.
    return Bands.last();
}

const TReportBand* TReportDocument::FindBand(TReportBand::TType type, const QString& dataSet) const {
    for (const TReportBand& band : Bands)
        if (band.Type == type &&
            (dataSet.isEmpty() || band.DataSet.compare(dataSet, Qt::CaseInsensitive) == 0))
            return &band;
    return nullptr;
}

bool TReportDocument::Mentions(const QString& name) const {
    // The bracketed form is matched ignoring case, so [pages] counts for "Pages"; an aggregate
    // such as [SUM(d0.x)] does not count as mentioning "d0.x".
    const QString token = u'[' + name + u']';
    for (const TReportBand& band : Bands)
        for (const TReportItem& item : band.Items)
            if (item.Text.contains(token, Qt::CaseInsensitive))
                return true;
    return false;
}

QByteArray TReportDocument::ToXml() const {
    return TReportXml::Write(*this);
}

void TReportDocument::LoadXml(const QByteArray& xml) {
    try {
        QStringList warnings;
        TReportDocument loaded = TReportXml::Read(xml, &warnings);
        *this = std::move(loaded);
        // Set after the move, because the move assignment replaced FWarnings with the loaded
        // document's own list.
        FWarnings = warnings;
    } catch (const EAppError&) {
        // This document was not touched by the failed read, but it is emptied anyway, so a caller
        // never keeps the layout that was there before the failed load.
        Clear();
        throw;
    }
}

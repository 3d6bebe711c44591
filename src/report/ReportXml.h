#pragma once
#include <QByteArray>
#include <QStringList>

class TReportDocument;

// Reads and writes the XML form of a report layout. Every property has its own named element or
// attribute, so an older program can skip what it does not know and a newer one can read old files.
class TReportXml {
public:
    static constexpr int Version = 1;
    static QByteArray Write(const TReportDocument& document);
    // Throws EAppError naming the line and column of the first fault; warnings collects the elements
    // that were skipped because a newer program wrote them.
    static TReportDocument Read(const QByteArray& xml, QStringList* warnings = nullptr);
};

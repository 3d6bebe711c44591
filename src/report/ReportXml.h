#pragma once
#include <QByteArray>
#include <QStringList>

class TReportDocument;

// Reads and writes the XML form of a report layout. Every property has its own named element or
// attribute, so an older program can skip what it does not know and a newer one can read old files.
class TReportXml {
public:
    // 2 added barcodes, 3 detail bands under a master. A document is written with the lowest version
    // that holds what it uses, so workstations still running an older program read every layout that
    // needs nothing newer as before (an older program prints a band under a master after the master).
    static constexpr int Version = 3;
    static int RequiredVersion(const TReportDocument& document);
    static QByteArray Write(const TReportDocument& document);
    // Throws EAppError naming the line and column of the first fault; warnings collects the elements
    // that were skipped because a newer program wrote them.
    static TReportDocument Read(const QByteArray& xml, QStringList* warnings = nullptr);
};

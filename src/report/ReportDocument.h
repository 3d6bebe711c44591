#pragma once
#include "report/ReportBand.h"
#include "report/ReportPageSetup.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A report layout: its paper and its bands in the order the designer shows them. Plain data, so a
// caller may build one in code, copy it and compare it.
class TReportDocument {
public:
    QString Title;
    TReportPageSetup Page;
    QList<TReportBand> Bands;

    bool IsEmpty() const { return Bands.isEmpty(); }
    void Clear() { *this = TReportDocument(); }
    // The reference holds until the next band is added.
    TReportBand& AddBand(TReportBand::TType type, double height, const QString& dataSet = {});
    // The first band of a type (and, for detail, group and column bands, of a data set), or nullptr.
    const TReportBand* FindBand(TReportBand::TType type, const QString& dataSet = {}) const;
    // Whether any text of the layout mentions the variable, e.g. "Pages".
    bool Mentions(const QString& name) const;

    // Our own versioned XML. Loading a corrupt document empties this one and throws EAppError;
    // elements of a newer version are skipped and described in Warnings().
    QByteArray ToXml() const;
    void LoadXml(const QByteArray& xml);
    const QStringList& Warnings() const { return FWarnings; }

    bool operator==(const TReportDocument& other) const {
        return Title == other.Title && Page == other.Page && Bands == other.Bands;
    }

private:
    QStringList FWarnings;
};

#pragma once
#include "report/ReportDocument.h"
#include "report/ReportPage.h"
#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;
class TDataSet;
class TReportDesigner;

// The report store and what a print command hands to a layout: its data sets as d0, d1, …, and the
// report variables, seen both as [u_Name] and as the fields of the one-row data set "u". A layout is
// the engine's XML kept in report.Fr3File; an empty value means nobody has designed it yet.
class TRep {
public:
    static constexpr int TitleSize = 100;

    TRep();
    virtual ~TRep();
    TRep(const TRep&) = delete;
    TRep& operator=(const TRep&) = delete;

    // An empty name is ignored; an empty value prints as one space so a blank cell keeps its frame.
    void AddVariable(const QString& name, const QString& value);
    const QStringList& VariableNames() const { return FNames; }
    const QStringList& VariableValues() const { return FValues; }
    // The variable's value; a name that is not a variable answers with itself.
    QString VariableValue(const QString& name) const;

    // The sets stay owned by the caller and must outlive the report.
    void SetDataSets(const QList<TDataSet*>& dataSets);
    const QList<TDataSet*>& DataSets() const { return FDataSets; }
    // The name the layout sees the set at the index under: "d0", "d1", …
    static QString DataSetName(int index) { return QStringLiteral("d%1").arg(index); }

    // Reads the layout of the report row into Document(); Tag() becomes id. A never designed layout
    // leaves the document empty (Prepare then uses the automatic one); a corrupt one is reported
    // with ShowInfo and leaves it empty too. Database errors propagate.
    void LoadLayout(int id);
    int Tag() const { return FTag; }
    QString Title() const { return FTitle; }
    TReportDocument& Document() { return FDocument; }
    const TReportDocument& Document() const { return FDocument; }
    // Whether the row held a layout when it was loaded.
    bool IsDesigned() const { return FDesigned; }

    // The document the preview shows: the loaded one, or for a never designed report the automatic
    // layout over the data sets (d1 under the records of d0 it belongs to). A corrupt layout gives an
    // empty report.
    TReportDocument EffectiveDocument() const;
    QList<TReportPage> Prepare() const;
    // Lays out a layout over this report's data sets and variables, for the designer's preview.
    QList<TReportPage> Prepare(const TReportDocument& document) const;

    // Loads the layout and hands the pages to RunPreview.
    virtual void Preview(int id);
    // Loads the layout, or for a never designed report the automatic one (the row stays empty until
    // the designer saves), and opens the designer on it, in front of owner.
    virtual void Design(int id, QWidget* owner = nullptr);

    // Layout files of the designer's open and save-as. Reading keeps Tag(), so a later save still goes
    // to the report row the designer was opened for; a corrupt file throws and changes nothing.
    static void WriteLayoutFile(const TReportDocument& document, const QString& fileName);
    void ReadLayoutFile(const QString& fileName);
    static QString LayoutFileFilter() { return QStringLiteral("Fr3文件|*.Fr3|所有文件|*.*"); }

    // Adds a report row in the group and returns its Id: the highest Id + 1, 1 in an empty table. A
    // layout given goes in with the row, in the same statement, so the row is designed from the start.
    int NewReport(const QString& title, int groupId, const TReportDocument& layout = {});
    // EAppError when the row no longer exists, so nothing claims a write that did not happen.
    void DeleteReport(int id);
    void RenameReport(int id, const QString& title);
    // Writes Document() into the row named by Tag(). A row deleted meanwhile (on this workstation or
    // another) is not brought back without its group and title: the user is told and nothing is written.
    // Answers whether the layout was stored.
    bool StoreLayout();

    // Shows the prepared pages; the window layer installs the preview window here, tests record.
    std::function<void(TRep&, const QList<TReportPage>&)> RunPreview;
    // Shows the designer modally; tests replace it to drive the designer without a modal loop.
    std::function<void(TReportDesigner&)> RunDesigner;

private:
    static void CheckTitle(const QString& title);
    void RebuildUserSet();

    QStringList FNames;
    QStringList FValues;
    QList<TDataSet*> FDataSets;
    std::unique_ptr<TDataSet> FUser;
    TReportDocument FDocument;
    QString FTitle;
    int FTag = 0;
    bool FDesigned = false;
    bool FCorrupt = false;
};

#pragma once
#include "ui/a.h"
#include <QList>
#include <functional>

class QAction;
class QListWidget;
class QPushButton;
class QToolBar;
class TDataSet;
class TRep;

// The report window of every print command: the layouts stored for the command's group, preview,
// and for operators with the design right new, new payslip strips, delete, rename and design.
class TReporterFrm : public TaFrm {
    Q_OBJECT
public:
    // The report is not owned and must outlive the window.
    explicit TReporterFrm(TRep& report, QWidget* parent = nullptr);

    // Fills the list from the group's reports and selects the first one.
    void SetGroup(int groupId);
    int Group() const { return FGroup; }
    void Reload();

    // The commands; each one that needs an item says so when none is selected.
    void PreviewReport();
    void NewReport();
    // A new report of payslip strips over the first data set, its layout stored with it at once.
    void NewStrips();
    void DeleteReport();
    void RenameReport();
    void DesignReport();

    QListWidget* ReportList() const { return FList; }
    QAction* NewAction() const { return FNew; }
    QAction* NewStripsAction() const { return FNewStrips; }
    QAction* DeleteAction() const { return FDelete; }
    QAction* RenameAction() const { return FRename; }
    QAction* DesignAction() const { return FDesign; }
    QPushButton* PreviewButton() const { return FPreview; }

private:
    bool SelectedItem(int& id, QString& title) const;
    bool CanDesign() const;
    void SelectReport(int id);

    TRep& FReport;
    int FGroup = 0;
    QListWidget* FList;
    QPushButton* FPreview;
    QToolBar* FToolBar;
    QAction* FNew;
    QAction* FNewStrips;
    QAction* FDelete;
    QAction* FRename;
    QAction* FDesign;
};

// The single entry of every print command: requires right 10002, then offers the group's layouts over
// the data sets (d0, d1, … in the order given), which stay owned by the caller.
void PrintReports(const QList<TDataSet*>& dataSets, int groupId, QWidget* parent = nullptr);

// How PrintReports shows its window; tests replace it to drive the window without a modal loop.
extern std::function<void(TReporterFrm&)> RunReporterWindow;

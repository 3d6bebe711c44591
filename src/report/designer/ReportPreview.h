#pragma once
#include "report/ReportPage.h"
#include <QMainWindow>
#include <functional>

class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QToolBar;
class QAction;

// The preview window of a laid-out report: page navigation, zoom, print and the exports. Every step
// is a public method, and the two modal steps (the print dialog, the file dialogs of the prompt
// layer) can be answered by tests without a modal loop. It is a main window with a tool bar, so
// assistive tools see a window titled after the report; opened from a window that stays on top it
// stays on top too, in front of it, and F1 shows its help.
class TReportPreview : public QMainWindow {
    Q_OBJECT
public:
    enum class TZoomMode { FitWidth, FitPage, Percent };

    // Every export, the spreadsheet's included, writes the pages, so the preview needs nothing of the
    // window that laid them out and may stay open after it has closed.
    TReportPreview(const QList<TReportPage>& pages, const QString& title, QWidget* parent = nullptr);
    ~TReportPreview() override;

    int PageCount() const { return int(FPages.size()); }
    int PageIndex() const { return FIndex; } // 0-based; -1 without pages
    void FirstPage();
    void PriorPage();
    void NextPage();
    void LastPage();
    void GotoPage(int number); // 1-based, clamped

    void SetZoomMode(TZoomMode mode, int percent = 100);
    TZoomMode ZoomMode() const { return FZoomMode; }
    // Device pixels per mm the page is drawn at now.
    double PixelsPerMm() const;

    // Each answers whether something was written; a cancelled dialog writes nothing. The exports need
    // the right to export data, as the grids' exports do.
    bool Print();
    bool ExportPdf();
    bool ExportImages();
    bool ExportXlsx();
    bool ExportRtf();

    // Shows the print dialog and answers whether the user chose to print.
    std::function<bool(QPrinter&, QWidget*)> RunPrintDialog;
    // Draws the pages on a printer that has been set up; replaceable so tests can count pages.
    static void PrintPages(const QList<TReportPage>& pages, QPrinter& printer);

    // Answers whether the current operator holds a right. The operators live above this layer, so the
    // program installs the check at start-up; without one every export is refused. Returns the check it
    // replaces.
    static std::function<bool(int right)> SetRightCheck(std::function<bool(int right)> check);
    static constexpr int RightExport = 10004;

    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdatePage();
    // Says so and answers false when the operator may not export.
    static bool MayExport();
    void Guarded(const std::function<void()>& step);

    QList<TReportPage> FPages;
    QString FTitle;
    int FIndex = -1;
    TZoomMode FZoomMode = TZoomMode::FitWidth;
    int FPercent = 100;
    bool FUpdating = false;
    QToolBar* FToolBar;
    QScrollArea* FScroll;
    QLabel* FCanvas;
    QSpinBox* FPageNumber;
    QLabel* FPageCountLabel;
    QComboBox* FZoom;
};

// Opens the preview of the pages as a window of its own that frees itself when closed.
void ShowReportPreview(const QList<TReportPage>& pages, const QString& title, QWidget* parent = nullptr);

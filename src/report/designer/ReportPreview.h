#pragma once
#include "report/ReportPage.h"
#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QToolBar;
class QAction;
class TDataSet;

// The preview window of a laid-out report: page navigation, zoom, print and the exports. Every step
// is a public method, and the two modal steps (the print dialog, the file dialogs of the prompt
// layer) can be answered by tests without a modal loop.
class TReportPreview : public QWidget {
    Q_OBJECT
public:
    enum class TZoomMode { FitWidth, FitPage, Percent };

    // The data set feeds the spreadsheet export and may be null. Its visible fields are copied, since
    // the preview may stay open after the window that owned the set has closed.
    TReportPreview(const QList<TReportPage>& pages, const TDataSet* dataSet, const QString& title,
                   QWidget* parent = nullptr);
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

    // Each answers whether something was written; a cancelled dialog writes nothing.
    bool Print();
    bool ExportPdf();
    bool ExportImages();
    bool ExportXlsx();
    bool ExportRtf();

    // Shows the print dialog and answers whether the user chose to print.
    std::function<bool(QPrinter&, QWidget*)> RunPrintDialog;
    // Draws the pages on a printer that has been set up; replaceable so tests can count pages.
    static void PrintPages(const QList<TReportPage>& pages, QPrinter& printer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdatePage();
    void Guarded(const std::function<void()>& step);

    QList<TReportPage> FPages;
    std::unique_ptr<TDataSet> FDataSet;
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
void ShowReportPreview(const QList<TReportPage>& pages, const TDataSet* dataSet, const QString& title,
                       QWidget* parent = nullptr);

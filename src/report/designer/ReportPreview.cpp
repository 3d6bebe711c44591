/*
 * Shows report pages that are already laid out, in a window, one page at a time, and prints or
 * exports them. The constructor builds a tool bar whose actions each call a public method through
 * Guarded. Below it sits a scroll area holding a label, which UpdatePage fills with a freshly
 * rendered pixmap of the current page. Navigation and zoom methods only change FIndex, FZoomMode
 * or FPercent and then call UpdatePage, which rereads PixelsPerMm, so the page number box and the
 * canvas always follow from those fields. Exports first pass MayExport, which asks a right check
 * shared by every preview and installed through SetRightCheck; printing goes through
 * RunPrintDialog and the static PrintPages.
 */
#include "report/designer/ReportPreview.h"
#include "data/CommandGuard.h"
#include "data/Errors.h"
#include "data/Prompts.h"
#include "report/ReportExporter.h"
#include "report/ReportPainter.h"
#include "report/ReportRtfExporter.h"
#include "report/ReportXlsxExporter.h"
#include "ui/HelpWindow.h"
#include "ui/KeyboardAccess.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowStacking.h"
#include <QAction>
#include <QKeyEvent>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <utility>

namespace {
constexpr double kMmPerInch = 25.4;
// The zoom steps offered after the two fitting entries; each percent is stored as its combo item's
// data, which the activated handler reads back.
const QList<int> kPercents{25, 50, 75, 100, 125, 150, 200, 300};

// Screen scale from the widget's logical horizontal DPI: at 96 DPI this is 96 / 25.4 ≈ 3.78 pixels
// per mm, the scale used for 100%.
double ScreenPixelsPerMm(const QWidget* widget) {
    return widget->logicalDpiX() / kMmPerInch;
}

// One check is shared by every preview and lives in a function-local static. It starts empty, and
// MayExport treats an empty check as a refusal.
std::function<bool(int)>& RightCheck() {
    static std::function<bool(int)> check;
    return check;
}
} // namespace

// Swaps in the new check and hands back the previous one, so a caller can put the old check back
// afterwards.
std::function<bool(int)> TReportPreview::SetRightCheck(std::function<bool(int)> check) {
    return std::exchange(RightCheck(), std::move(check));
}

// Passes only when a check is installed and it grants RightExport. Otherwise it shows the refusal
// with the right's number and answers false, so each export stops before its file dialog opens.
bool TReportPreview::MayExport() {
    if (RightCheck() && RightCheck()(RightExport))
        return true;
    ShowInfo(QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(%1).").arg(RightExport));
    return false;
}

// The window flags come from TWindowStacking for the owner, so this window stacks with its parent.
// The pages are held in FPages for every later redraw, print and export.
TReportPreview::TReportPreview(const QList<TReportPage>& pages, const QString& title, QWidget* parent)
    : QMainWindow(parent, TWindowStacking::ForOwner(parent, Qt::Window)), FPages(pages), FTitle(title) {
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(title.isEmpty() ? QStringLiteral("预览") : QStringLiteral("预览 - %1").arg(title));

    FToolBar = new QToolBar(QStringLiteral("预览"), this);
    FToolBar->setObjectName(QStringLiteral("PreviewToolBar"));
    FToolBar->setMovable(false);
    // Each tool-bar action calls its method inside Guarded, which hands the step to RunCommand;
    // the bool the methods answer is dropped here. The object name identifies the action.
    const auto addAction = [this](const QString& caption, const char* name, auto slot) {
        QAction* action = FToolBar->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this,
                [this, slot] { Guarded([this, slot] { (this->*slot)(); }); });
        return action;
    };
    addAction(QStringLiteral("打印"), "actPrint", &TReportPreview::Print);
    addAction(QStringLiteral("PDF"), "actPdf", &TReportPreview::ExportPdf);
    addAction(QStringLiteral("图片"), "actImages", &TReportPreview::ExportImages);
    addAction(QStringLiteral("Excel"), "actXlsx", &TReportPreview::ExportXlsx);
    addAction(QStringLiteral("RTF"), "actRtf", &TReportPreview::ExportRtf);
    FToolBar->addSeparator();
    addAction(QStringLiteral("首页"), "actFirst", &TReportPreview::FirstPage);
    addAction(QStringLiteral("上页"), "actPrior", &TReportPreview::PriorPage);
    FPageNumber = new QSpinBox(this);
    FPageNumber->setObjectName(QStringLiteral("edtPage"));
    // With no pages the box can hold only 0, which matches FIndex + 1 when FIndex is -1. Otherwise
    // the pages run from 1 to PageCount.
    FPageNumber->setRange(PageCount() > 0 ? 1 : 0, std::max(PageCount(), 0));
    auto* pageLabel = new QLabel(QStringLiteral("页码"), this);
    pageLabel->setBuddy(FPageNumber);
    FToolBar->addWidget(pageLabel);
    FToolBar->addWidget(FPageNumber);
    FPageCountLabel = new QLabel(QStringLiteral("/ %1").arg(PageCount()), this);
    FPageCountLabel->setObjectName(QStringLiteral("lblPages"));
    FToolBar->addWidget(FPageCountLabel);
    addAction(QStringLiteral("下页"), "actNext", &TReportPreview::NextPage);
    addAction(QStringLiteral("末页"), "actLast", &TReportPreview::LastPage);
    FToolBar->addSeparator();
    FZoom = new QComboBox(this);
    FZoom->setObjectName(QStringLiteral("cbZoom"));
    FZoom->addItem(QStringLiteral("页宽"));
    FZoom->addItem(QStringLiteral("整页"));
    for (int percent : kPercents)
        FZoom->addItem(QStringLiteral("%1%").arg(percent), percent);
    auto* zoomLabel = new QLabel(QStringLiteral("缩放"), this);
    zoomLabel->setBuddy(FZoom);
    FToolBar->addWidget(zoomLabel);
    FToolBar->addWidget(FZoom);

    FCanvas = new QLabel(this);
    FCanvas->setObjectName(QStringLiteral("PageCanvas"));
    FCanvas->setAlignment(Qt::AlignCenter);
    FScroll = new QScrollArea(this);
    FScroll->setObjectName(QStringLiteral("PageScroll"));
    FScroll->setWidget(FCanvas);
    FScroll->setAlignment(Qt::AlignHCenter);
    FScroll->setBackgroundRole(QPalette::Dark);

    addToolBar(FToolBar);
    setCentralWidget(FScroll);
    resize(900, 700);

    // The default runs a modal QPrintDialog on the printer that Print has already set up, so the
    // user's choices are written back into that printer.
    RunPrintDialog = [](QPrinter& printer, QWidget* owner) {
        QPrintDialog dialog(&printer, owner);
        return dialog.exec() == QDialog::Accepted;
    };
    // Reacts only to a number that differs from the page shown and is at least 1, so the 0 of an
    // empty report and a repeat of the current page cause no redraw.
    connect(FPageNumber, &QSpinBox::valueChanged, this, [this](int value) {
        if (value - 1 != FIndex && value > 0)
            GotoPage(value);
    });
    // Indexes 0 and 1 are the two fitting entries added first. Any later index carries its percent
    // as item data; for example, index 4 holds 75.
    connect(FZoom, &QComboBox::activated, this, [this](int index) {
        if (index == 0)
            SetZoomMode(TZoomMode::FitWidth);
        else if (index == 1)
            SetZoomMode(TZoomMode::FitPage);
        else
            SetZoomMode(TZoomMode::Percent, FZoom->itemData(index).toInt());
    });
    // Set after the widgets exist, because UpdatePage reads them; -1 marks an empty report in
    // every method below.
    FIndex = FPages.isEmpty() ? -1 : 0;
    // Filtering the viewport, not the window, sees the size the page actually gets after layout
    // and after scroll bars come or go.
    FScroll->viewport()->installEventFilter(this);
    UpdatePage();
}

TReportPreview::~TReportPreview() = default;

void TReportPreview::Guarded(const std::function<void()>& step) {
    RunCommand(step);
}

void TReportPreview::FirstPage() {
    GotoPage(1);
}
// FIndex is 0-based, so read as a 1-based number it names the page before. On page 3 FIndex is 2,
// and GotoPage(2) shows page 2. On the first page, GotoPage(0) clamps back to 1.
void TReportPreview::PriorPage() {
    GotoPage(FIndex);
}
// On page 3 (FIndex 2) this asks for page 4; past the last page the clamp keeps the last page.
void TReportPreview::NextPage() {
    GotoPage(FIndex + 2);
}
void TReportPreview::LastPage() {
    GotoPage(PageCount());
}

void TReportPreview::GotoPage(int number) {
    if (FPages.isEmpty())
        return;
    // Numbers out of range are clamped: 0 gives page 1, and 99 of 5 pages gives page 5. The empty
    // case returned above, so FIndex stays -1 there.
    FIndex = std::clamp(number, 1, PageCount()) - 1;
    UpdatePage();
}

void TReportPreview::SetZoomMode(TZoomMode mode, int percent) {
    FZoomMode = mode;
    // Clamped to 10–800 even in the fitting modes; there it is stored but not used until Percent
    // is chosen again.
    FPercent = std::clamp(percent, 10, 800);
    UpdatePage();
}

double TReportPreview::PixelsPerMm() const {
    if (FIndex < 0)
        return ScreenPixelsPerMm(this);
    const QSizeF page = FPages.at(FIndex).Size;
    // 16 pixels are held back on each axis, and the room never drops below 50, so even a tiny
    // window gives a positive scale. For example, an 816-pixel-wide viewport gives 800 / 210 ≈
    // 3.81 px/mm for a page 210 mm wide in FitWidth.
    const QSize room = FScroll->viewport()->size() - QSize(16, 16);
    switch (FZoomMode) {
    case TZoomMode::FitWidth:
        return std::max(room.width(), 50) / page.width();
    case TZoomMode::FitPage:
        // Takes the smaller of the two axis scales so the whole page fits. For 800×600 of room and
        // a 210×297 mm page this is min(3.81, 2.02) = 2.02.
        return std::min(std::max(room.width(), 50) / page.width(),
                        std::max(room.height(), 50) / page.height());
    case TZoomMode::Percent:
        break;
    }
    // Scales the screen scale by the percent; 150% at 96 DPI gives 3.78 × 1.5 ≈ 5.67 px/mm.
    return ScreenPixelsPerMm(this) * FPercent / 100.0;
}

void TReportPreview::UpdatePage() {
    // Signals are blocked so that setting the page number does not call back into GotoPage.
    FPageNumber->blockSignals(true);
    FPageNumber->setValue(FIndex + 1);
    FPageNumber->blockSignals(false);
    if (FIndex < 0) {
        FCanvas->setText(QStringLiteral("(空白报表)"));
        FCanvas->adjustSize();
        return;
    }
    const TReportPage& page = FPages.at(FIndex);
    const double scale = PixelsPerMm();
    // Each call renders a new pixmap of the page at the current scale, so zoom and size changes
    // take effect only through this method.
    QPixmap pixmap(QSize(qRound(page.Size.width() * scale), qRound(page.Size.height() * scale)));
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    TReportPainter::Paint(painter, page, scale);
    painter.end();
    FCanvas->setPixmap(pixmap);
    // The canvas is resized to the pixmap because the scroll area does not resize its widget; this
    // is what makes scroll bars appear at large zooms.
    FCanvas->resize(pixmap.size());
}

// The fitting modes follow the room the page has, which is known only once the scroll area has been
// laid out, after the window's own resize; and a scroll bar coming or going changes it again.
bool TReportPreview::eventFilter(QObject* watched, QEvent* event) {
    // FUpdating stops re-entry: when the new canvas size adds or removes a scroll bar, the
    // viewport is resized again while this call is still running.
    if (watched == FScroll->viewport() && event->type() == QEvent::Resize &&
        FZoomMode != TZoomMode::Percent && !FUpdating) {
        FUpdating = true;
        UpdatePage();
        FUpdating = false;
    }
    // The event is always passed on; the filter only observes it.
    return QMainWindow::eventFilter(watched, event);
}

void TReportPreview::setVisible(bool visible) {
    // Only the change from hidden to shown prepares keyboard access and places the window on its
    // owner, so further show calls leave a moved window where it is.
    if (visible && !isVisible()) {
        TKeyboardAccess::Prepare(this);
        TWindowPlacement::Place(this, TWindowPlacement::TMode::OnOwner);
    }
    QMainWindow::setVisible(visible);
}

void TReportPreview::keyPressEvent(QKeyEvent* event) {
    // Plain F1 opens help for the topic named by the object name set in the constructor; other
    // keys, and F1 with modifiers, go to the base class.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        THelpWindow::ShowTopic(objectName(), this);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// Throws EAppError when painting cannot start or a further page cannot be begun; the page number
// in the second message counts within the pages given.
void TReportPreview::PrintPages(const QList<TReportPage>& pages, QPrinter& printer) {
    QPainter painter;
    if (!painter.begin(&printer))
        throw EAppError(QStringLiteral("无法开始打印."));
    // Printer device pixels per mm: at 1200 DPI this is 1200 / 25.4 ≈ 47.2, so the painter draws
    // at printer resolution.
    const double scale = printer.resolution() / kMmPerInch;
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF pageRect = printer.pageRect(QPrinter::DevicePixel);
    // The layout already holds its margins, so the page goes to the paper's corner, not the printable area's.
    const QPointF origin = paper.topLeft() - pageRect.topLeft();
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // The first page is already open once painting begins, so only later pages call newPage.
        if (i > 0 && !printer.newPage())
            throw EAppError(QStringLiteral("打印第 %1 页时失败.").arg(i + 1));
        TReportPainter::Paint(painter, pages.at(i), scale, origin);
    }
    painter.end();
}

// Answers false for an empty report, and when the dialog is missing or declined.
bool TReportPreview::Print() {
    if (FPages.isEmpty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(FTitle);
    const QSizeF size = FPages.first().Size;
    // QPageSize is given the short side first, and the orientation is set separately from the
    // first page's proportions. A 297×210 mm page thus becomes a 210×297 sheet in landscape. Every
    // page prints on the first page's paper.
    printer.setPageSize(
        QPageSize(QSizeF(std::min(size.width(), size.height()), std::max(size.width(), size.height())),
                  QPageSize::Millimeter));
    printer.setPageOrientation(size.width() > size.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Full page makes device coordinates start at the paper's corner.
    printer.setFullPage(true);
    // The dialog starts with every page as its range.
    printer.setFromTo(1, PageCount());
    if (!RunPrintDialog || !RunPrintDialog(printer, this))
        return false;
    QList<TReportPage> chosen = FPages;
    // A page range maps the 1-based from/to onto mid: from 2 to 4 gives mid(1, 3), which is pages
    // 2, 3 and 4. The current-page choice prints only the page on screen, and anything else prints
    // all pages.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0)
        chosen = FPages.mid(printer.fromPage() - 1, printer.toPage() - printer.fromPage() + 1);
    else if (printer.printRange() == QPrinter::CurrentPage && FIndex >= 0)
        chosen = {FPages.at(FIndex)};
    PrintPages(chosen, printer);
    return true;
}

// Exports cover every page, whatever page is shown; an empty name from the dialog means it was
// cancelled.
bool TReportPreview::ExportPdf() {
    if (!MayExport())
        return false;
    const QString file = SaveFileDialog(QStringLiteral("导出为PDF文件"), QStringLiteral("PDF文件 (*.pdf)"),
                                        QStringLiteral("pdf"));
    if (file.isEmpty())
        return false;
    TReportExporter::ToPdf(FPages, file, FTitle);
    return true;
}

bool TReportPreview::ExportImages() {
    if (!MayExport())
        return false;
    // One file name is chosen for the whole report and handed to ToImages as it is; png is the
    // default suffix.
    const QString file =
        SaveFileDialog(QStringLiteral("导出为图片"),
                       QStringLiteral("PNG图片 (*.png);;JPEG图片 (*.jpg *.jpeg)"), QStringLiteral("png"));
    if (file.isEmpty())
        return false;
    TReportExporter::ToImages(FPages, file);
    return true;
}

bool TReportPreview::ExportXlsx() {
    if (!MayExport())
        return false;
    // Only the spreadsheet export checks for an empty report, and it does so after the right
    // check, so an operator without the right sees the refusal first.
    if (FPages.isEmpty()) {
        ShowInfo(QStringLiteral("这个报表没有可以导出的数据."));
        return false;
    }
    const QString file = SaveFileDialog(QStringLiteral("导出为Excel文件"),
                                        QStringLiteral("Excel文件 (*.xlsx)"), QStringLiteral("xlsx"));
    if (file.isEmpty())
        return false;
    TReportXlsxExporter::ToXlsx(FPages, file, FTitle);
    return true;
}

bool TReportPreview::ExportRtf() {
    if (!MayExport())
        return false;
    const QString file = SaveFileDialog(QStringLiteral("导出为RTF文件"), QStringLiteral("RTF文件 (*.rtf)"),
                                        QStringLiteral("rtf"));
    if (file.isEmpty())
        return false;
    TReportRtfExporter::ToRtf(FPages, file, FTitle);
    return true;
}

void ShowReportPreview(const QList<TReportPage>& pages, const QString& title, QWidget* parent) {
    // Deleted when closed, so a caller must not keep the pointer; with a parent it is also freed
    // together with the parent.
    auto* preview = new TReportPreview(pages, title, parent);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->show();
}

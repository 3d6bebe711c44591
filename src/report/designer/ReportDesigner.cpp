/*
 * Drives the layout designer dialog, wiring a tool bar, a field list, a graphics view of the
 * design scene and a property panel so that each gesture or command becomes an edit of FDocument.
 * An edit copies FDocument, changes the copy and hands it to Apply. Apply pushes an undo command
 * carrying the old layout, the new layout and Show, which stores a layout, rebuilds the scene from
 * it and refreshes the panel and caption. Items are addressed by band index and item index, so
 * selections are set again from the new layout's indices after each edit. Saving, opening and
 * rendering go through caller-supplied handlers, and the undo stack's clean state decides whether
 * closing asks to save.
 */
#include "report/designer/ReportDesigner.h"
#include "data/CommandGuard.h"
#include "data/DataSet.h"
#include "data/Errors.h"
#include "data/Field.h"
#include "data/Prompts.h"
#include "report/designer/ReportBandStrip.h"
#include "report/designer/ReportDesignCommand.h"
#include "report/designer/ReportFieldList.h"
#include "report/designer/ReportPreview.h"
#include "report/designer/ReportPropertyPanel.h"
#include "report/ReportBarcode.h"
#include "ui/HelpWindow.h"
#include "ui/KeyboardAccess.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowStacking.h"
#include <QAction>
#include <QKeyEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGraphicsView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {

using TType = TReportBand::TType;
using TKind = TReportItem::TKind;

// Zoom steps offered in the combo box. SetZoom accepts other values from 10 to 800, but then
// leaves the box's current entry unchanged.
const QList<int> kZoomPercents{50, 75, 100, 125, 150, 200, 300};
// Print order of band types. Rank is an index into this list, and the add-band menu lists the
// types in the same order.
const QList<TType> kBandTypes{TType::ReportTitle, TType::PageHeader,  TType::ColumnHeader, TType::GroupHeader,
                              TType::Detail,      TType::GroupFooter, TType::Summary,      TType::PageFooter};
// Default size of a new text item in millimetres. NewItem also uses kTextHeight to mark the band's
// first row.
constexpr double kTextWidth = 30; // mm of a new text
constexpr double kTextHeight = 6;

// Where a band of the type goes among the others: the order the report prints them in.
int Rank(TType type) {
    // ReportTitle ranks 0 and PageFooter ranks 7. A type missing from the list would get -1 from
    // indexOf and sort before all others.
    return int(kBandTypes.indexOf(type));
}

// Starting height in millimetres of a band added from the menu: 14 for a report title, 7 for
// detail and group bands, 8 for the rest.
double DefaultHeight(TType type) {
    switch (type) {
    case TType::ReportTitle:
        return 14;
    case TType::Detail:
    case TType::GroupHeader:
    case TType::GroupFooter:
        return 7;
    default:
        return 8;
    }
}

// Band types that AddBand gives a data set name when it creates them.
bool UsesDataSet(TType type) {
    return type == TType::Detail || type == TType::ColumnHeader || type == TType::GroupHeader ||
           type == TType::GroupFooter;
}

} // namespace

TReportDesigner::TReportDesigner(const TReportDocument& document, const QString& title, QWidget* parent)
    : QDialog(parent), FTitle(title) {
    setObjectName(QStringLiteral("ReportDesigner"));
    setWindowFlags(TWindowStacking::ForOwner(parent, Qt::Window | Qt::WindowMinMaxButtonsHint |
                                                         Qt::WindowCloseButtonHint));
    // The undo stack, scene and view must exist before BuildToolBar, which creates the undo and
    // redo actions on FUndo and attaches the surface shortcuts to FView.
    FUndo = new QUndoStack(this);
    FScene = new TReportDesignScene(this);
    FView = new QGraphicsView(FScene, this);
    FView->setObjectName(QStringLiteral("DesignView"));
    FView->setDragMode(QGraphicsView::RubberBandDrag);
    FView->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    FView->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    FView->setAcceptDrops(true);
    FPanel = new TReportPropertyPanel(this);
    FFieldList = new TReportFieldList(this);
    FStatus = new QLabel(this);
    FStatus->setObjectName(QStringLiteral("lblStatus"));
    BuildToolBar();

    auto* splitter = new QSplitter(this);
    splitter->addWidget(FFieldList);
    splitter->addWidget(FView);
    splitter->addWidget(FPanel);
    // Extra width goes to the design view at index 1, ahead of the field list and the property
    // panel.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({190, 790, 300});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(FToolBar);
    layout->addWidget(splitter, 1);
    layout->addWidget(FStatus);
    resize(1280, 800);

    // The scene reports gestures from inside its own mouse and key handlers, and an edit rebuilds the
    // scene, so the edit waits until the handler has returned.
    const auto later = [this](std::function<void()> step) {
        // Each queued step is wrapped in RunCommand like the tool bar commands. The captured
        // values are copies, so they outlive the signal's arguments.
        QMetaObject::invokeMethod(
            this, [step] { RunCommand(step); }, Qt::QueuedConnection);
    };
    connect(
        FScene, &TReportDesignScene::ItemsMoved, this,
        [this, later](const QList<TReportItemMove>& moves) { later([this, moves] { MoveItems(moves); }); });
    connect(FScene, &TReportDesignScene::ItemResized, this, [this, later](TReportItemRef item, QSizeF size) {
        later([this, item, size] { ResizeItem(item, size); });
    });
    connect(FScene, &TReportDesignScene::BandResized, this, [this, later](int band, double height) {
        later([this, band, height] { ResizeBand(band, height); });
    });
    connect(FScene, &TReportDesignScene::ExpressionDropped, this,
            [this, later](int band, QPointF position, const QString& expression) {
                later([this, band, position, expression] { InsertExpression(band, position, expression); });
            });
    connect(FScene, &TReportDesignScene::NudgeRequested, this,
            [this, later](QPointF offset) { later([this, offset] { NudgeSelection(offset); }); });
    // Activating an item only moves focus to the panel's text box; it changes no document.
    connect(FScene, &TReportDesignScene::ItemActivated, this, [this] { FPanel->FocusText(); });
    // Both the selection and the current band decide what the panel shows, so a change to either
    // refreshes it.
    connect(FScene, &QGraphicsScene::selectionChanged, this, [this] { RefreshPanel(); });
    connect(FScene, &TReportDesignScene::CurrentBandChanged, this, [this] { RefreshPanel(); });
    // The title's modified mark follows the undo stack. It appears when the stack leaves its clean
    // index and goes away when undo or redo returns to it.
    connect(FUndo, &QUndoStack::cleanChanged, this, [this] { UpdateCaption(); });

    // The panel reports an edit as a description plus a function that changes an item, band or
    // document. ChangeItems, ChangeBand and ChangeDocument apply that function to a copy and make
    // one undo step of it.
    FPanel->OnItemChange = [this](const QString& what, const auto& change) { ChangeItems(what, change); };
    FPanel->OnBandChange = [this](const QString& what, const auto& change) { ChangeBand(what, change); };
    FPanel->OnDocumentChange = [this](const QString& what, const auto& change) {
        ChangeDocument(what, change);
    };
    // AskPicture can throw EAppError, and this step runs inside RunCommand as the tool bar steps
    // do.
    FPanel->OnLoadPicture = [this] { RunCommand([this] { LoadPicture(); }); };
    // A double-click has no drop point. The position (-1, -1) makes InsertExpression place the
    // text as NewItem does, in the band that TargetBand picks.
    connect(FFieldList, &TReportFieldList::ExpressionActivated, this, [this](const QString& expression) {
        RunCommand([this, expression] { InsertExpression(TargetBand(), QPointF(-1, -1), expression); });
    });

    // Default preview; callers may replace RunPreview before Preview is used.
    RunPreview = [this](const QList<TReportPage>& pages) { ShowReportPreview(pages, FTitle, this); };
    // Show runs before any undo step exists, so the given layout is the clean starting state.
    // SetZoom must come after BuildToolBar because it selects an entry in FZoom.
    Show(document);
    SetZoom(100);
}

TReportDesigner::~TReportDesigner() = default;

void TReportDesigner::setVisible(bool visible) {
    // Preparation and placement happen only when a hidden dialog is being shown, so hiding the
    // dialog or showing it again while visible leaves its position alone.
    if (visible && !isVisible()) {
        TKeyboardAccess::Prepare(this);
        TWindowPlacement::Place(this, TWindowPlacement::TMode::OnOwner);
    }
    QDialog::setVisible(visible);
}

void TReportDesigner::keyPressEvent(QKeyEvent* event) {
    // Only a plain F1 opens help, keyed by the object name set in the constructor. Every other key
    // goes to QDialog, which handles Escape by calling reject.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        THelpWindow::ShowTopic(objectName(), this);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TReportDesigner::BuildToolBar() {
    FToolBar = new QToolBar(this);
    FToolBar->setObjectName(QStringLiteral("DesignToolBar"));
    FToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Adds a text-only action whose trigger runs the step through RunCommand. It returns the
    // action so the caller can set a shortcut or disable it.
    const auto add = [this](const QString& caption, const char* name, std::function<void()> step) {
        QAction* action = FToolBar->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, [step] { RunCommand(step); });
        return action;
    };
    // A new layout starts from a new report in the report window, never from inside the designer.
    add(QStringLiteral("新建"), "actNew", [] {})->setEnabled(false);
    // Save is a shortcut for the whole window, unlike delete, copy and paste further down.
    add(QStringLiteral("保存"), "actSave", [this] { Save(); })->setShortcut(QKeySequence::Save);
    add(QStringLiteral("打开..."), "actOpen", [this] { Open(); });
    add(QStringLiteral("另存为..."), "actSaveAs", [this] { SaveAs(); });
    FToolBar->addSeparator();
    // QUndoStack's own actions enable themselves and show the next step's description as undo or
    // redo becomes possible.
    QAction* undo = FUndo->createUndoAction(this, QStringLiteral("撤销"));
    undo->setObjectName(QStringLiteral("actUndo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = FUndo->createRedoAction(this, QStringLiteral("重做"));
    redo->setObjectName(QStringLiteral("actRedo"));
    redo->setShortcut(QKeySequence::Redo);
    FToolBar->addAction(undo);
    FToolBar->addAction(redo);
    FToolBar->addSeparator();
    add(QStringLiteral("文本"), "actText", [this] { InsertItem(TKind::Text); });
    add(QStringLiteral("线条"), "actLine", [this] { InsertItem(TKind::Line); });
    add(QStringLiteral("矩形"), "actRect", [this] { InsertItem(TKind::Rectangle); });
    add(QStringLiteral("图片"), "actPicture", [this] { InsertItem(TKind::Picture); });
    add(QStringLiteral("条码"), "actBarcode", [this] { InsertItem(TKind::Barcode); });

    auto* bands = new QMenu(this);
    for (TType type : kBandTypes) {
        QAction* action = bands->addAction(TReportBandStrip::TypeCaption(type));
        connect(action, &QAction::triggered, this,
                [this, type] { RunCommand([this, type] { AddBand(type); }); });
    }
    auto* addBand = new QToolButton(this);
    addBand->setObjectName(QStringLiteral("btnAddBand"));
    addBand->setText(QStringLiteral("添加栏"));
    addBand->setMenu(bands);
    addBand->setPopupMode(QToolButton::InstantPopup);
    FToolBar->addWidget(addBand);
    // These keys act only on the design surface; in the property boxes they edit the text.
    const auto onSurface = [this](QAction* action, QKeySequence::StandardKey key) {
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetShortcut);
        FView->addAction(action);
    };
    onSurface(add(QStringLiteral("删除"), "actDelete", [this] { DeleteSelection(); }), QKeySequence::Delete);
    onSurface(add(QStringLiteral("复制"), "actCopy", [this] { CopySelection(); }), QKeySequence::Copy);
    onSurface(add(QStringLiteral("粘贴"), "actPaste", [this] { Paste(); }), QKeySequence::Paste);
    FToolBar->addSeparator();

    // Checked at start. Toggling only passes the state to the scene and changes no document, so it
    // is not an undo step.
    QAction* snap = FToolBar->addAction(QStringLiteral("对齐网格"));
    snap->setObjectName(QStringLiteral("actSnap"));
    snap->setCheckable(true);
    snap->setChecked(true);
    connect(snap, &QAction::toggled, this, [this](bool on) { FScene->SetSnapToGrid(on); });
    FZoom = new QComboBox(this);
    FZoom->setObjectName(QStringLiteral("cbZoom"));
    for (int percent : kZoomPercents)
        FZoom->addItem(QStringLiteral("%1%").arg(percent), percent);
    // activated fires only on a user choice, so when SetZoom sets the current index it does not
    // trigger this again.
    connect(FZoom, &QComboBox::activated, this,
            [this](int index) { SetZoom(FZoom->itemData(index).toInt()); });
    FToolBar->addWidget(FZoom);
    FToolBar->addSeparator();
    add(QStringLiteral("预览"), "actPreview", [this] { Preview(); });
    add(QStringLiteral("关闭"), "actClose", [this] { reject(); });
}

// Keeps the caller's data set pointers for FieldOf and passes the same sources to the field list.
// The panel gets only the names, in the same order.
void TReportDesigner::SetSources(const QList<QPair<QString, const TDataSet*>>& dataSets,
                                 const QStringList& variables) {
    FDataSets = dataSets;
    FFieldList->SetSources(dataSets, variables);
    QStringList names;
    for (const auto& source : dataSets)
        names.append(source.first);
    FPanel->SetDataSetNames(names);
    RefreshPanel();
}

void TReportDesigner::Apply(const QString& description, const TReportDocument& after) {
    // An edit that leaves the layout equal pushes nothing, so it adds no undo step and does not
    // mark the layout modified.
    if (after == FDocument)
        return;
    // QUndoStack::push calls the command's redo straight away.
    FUndo->push(new TReportDesignCommand(description, FDocument, after,
                                         [this](const TReportDocument& document) { Show(document); }));
}

// FDocument is set before Build and RefreshPanel because both of them read it.
void TReportDesigner::Show(const TReportDocument& document) {
    FDocument = document;
    FScene->Build(FDocument);
    RefreshPanel();
    UpdateCaption();
}

// The selection and current band are cleared first because their indices point into the old
// layout.
void TReportDesigner::ReplaceDocument(const TReportDocument& document, const QString& description) {
    FScene->SelectItems({});
    FScene->SetCurrentBand(-1);
    Apply(description, document);
}

// Modified means the stack stands away from its clean index, so undoing back to the last save
// counts as unmodified.
bool TReportDesigner::IsModified() const {
    return !FUndo->isClean();
}

void TReportDesigner::UpdateCaption() {
    setWindowTitle(
        QStringLiteral("报表设计 - %1%2").arg(FTitle, IsModified() ? QStringLiteral(" *") : QString()));
}

// Shows one of three things, by precedence: the selected items, else the current band, else the
// document. With two items selected, the panel shows the first item with a count of 2, and the
// status line shows that item's band, left, top, width and height to one decimal place.
void TReportDesigner::RefreshPanel() {
    const QList<TReportItemRef> selected = FScene->SelectedItems();
    const int band = FScene->CurrentBand();
    if (!selected.isEmpty()) {
        const TReportItemRef first = selected.first();
        const TReportItem& item = FDocument.Bands.at(first.Band).Items.at(first.Index);
        FPanel->ShowItem(item, int(selected.size()));
        FStatus->setText(QStringLiteral("%1  左 %2  上 %3  宽 %4  高 %5 mm")
                             .arg(TReportBandStrip::Caption(FDocument.Bands.at(first.Band)))
                             .arg(item.Rect.left(), 0, 'f', 1)
                             .arg(item.Rect.top(), 0, 'f', 1)
                             .arg(item.Rect.width(), 0, 'f', 1)
                             .arg(item.Rect.height(), 0, 'f', 1));
    } else if (band >= 0 && band < FDocument.Bands.size()) {
        FPanel->ShowBand(FDocument.Bands.at(band));
        FStatus->setText(QStringLiteral("%1  高 %2 mm")
                             .arg(TReportBandStrip::Caption(FDocument.Bands.at(band)))
                             .arg(FDocument.Bands.at(band).Height, 0, 'f', 1));
    } else {
        // With no selection and no valid current band, the panel shows the document settings and
        // the status line shows the paper size.
        FPanel->ShowDocument(FDocument);
        FStatus->setText(QStringLiteral("纸张 %1 × %2 mm")
                             .arg(FDocument.Page.PageWidth())
                             .arg(FDocument.Page.PageHeight()));
    }
}

int TReportDesigner::CurrentBand() const {
    return FScene->CurrentBand();
}

void TReportDesigner::SetCurrentBand(int band) {
    FScene->SetCurrentBand(band);
}

QList<TReportItemRef> TReportDesigner::SelectedItems() const {
    return FScene->SelectedItems();
}

void TReportDesigner::SelectItems(const QList<TReportItemRef>& items) {
    FScene->SelectItems(items);
}

// Picks the band for new and pasted items: the current band, else the band of the first selected
// item, else the first Detail band, else band 0. It returns -1 only when the layout has no bands.
int TReportDesigner::TargetBand() const {
    if (CurrentBand() >= 0)
        return CurrentBand();
    const QList<TReportItemRef> selected = SelectedItems();
    if (!selected.isEmpty())
        return selected.first().Band;
    for (int b = 0; b < FDocument.Bands.size(); ++b)
        if (FDocument.Bands.at(b).Type == TType::Detail)
            return b;
    return FDocument.Bands.isEmpty() ? -1 : 0;
}

const TField* TReportDesigner::FieldOf(const QString& expression) const {
    // Matches only a whole expression of the form [set.field] made of word characters. [d0.Pay]
    // yields d0 and Pay, while SUM([d0.Pay]) or [Page] give nullptr.
    static const QRegularExpression field(QStringLiteral("^\\[(\\w+)\\.(\\w+)\\]$"));
    const QRegularExpressionMatch match = field.match(expression);
    if (!match.hasMatch())
        return nullptr;
    // Data set names compare without case. The first non-null set with a matching name decides,
    // and a field missing there gives nullptr without trying later sets.
    for (const auto& [name, dataSet] : FDataSets)
        if (dataSet != nullptr && name.compare(match.captured(1), Qt::CaseInsensitive) == 0)
            return dataSet->FindField(match.captured(2));
    return nullptr;
}

TReportItem TReportDesigner::NewItem(TKind kind, const TReportBand& band) const {
    // Next to what the band's first row already holds, so a column of fields builds up left to right.
    double x = 0;
    // x becomes the furthest right edge among items whose top lies within the first 6 mm. For
    // example, items ending at 30 and 60 give x = 60.
    for (const TReportItem& other : band.Items)
        if (other.Rect.top() < kTextHeight)
            x = std::max(x, other.Rect.right());
    // Lines and barcodes start 40 mm wide, other kinds 30 mm. An item that would pass the
    // printable width goes back to x = 0; for example, x = 150 with width 30 on a 170 mm printable
    // width.
    const double width = kind == TKind::Line || kind == TKind::Barcode ? 40 : kTextWidth;
    if (x + width > FDocument.Page.PrintableWidth())
        x = 0;
    TReportItem item;
    item.Kind = kind;
    // Height is 6 for text, 15 for a barcode and 10 otherwise, cut to the band's height. A barcode
    // in a 7 mm band therefore gets 7, and a line always gets 0.
    double height = kind == TKind::Text ? kTextHeight : kind == TKind::Barcode ? 15.0 : 10.0;
    height = kind == TKind::Line ? 0 : std::min(height, band.Height);
    // Only x passes through the scene's Snap; the item always starts at the band's top.
    item.Rect = QRectF(FScene->Snap(x), 0, width, height);
    return item;
}

void TReportDesigner::InsertItem(TKind kind) {
    const int band = TargetBand();
    // With no band at all there is nowhere to insert, so the user is told and nothing changes.
    if (band < 0) {
        ShowInfo(QStringLiteral("请先添加一个栏."));
        return;
    }
    TReportItem item = NewItem(kind, FDocument.Bands.at(band));
    if (kind == TKind::Text)
        item.Text = QStringLiteral("文本");
    if (kind == TKind::Barcode)
        item.Text = TReportBarcode::SampleData(item.BarcodeType);
    // A cancelled picture choice ends the insert with no edit. An unreadable file throws from
    // AskPicture before any edit is made.
    if (kind == TKind::Picture) {
        const std::optional<QByteArray> picture = AskPicture();
        if (!picture)
            return;
        item.Picture = *picture;
    }
    TReportDocument after = FDocument;
    after.Bands[band].Items.append(item);
    Apply(QStringLiteral("插入"), after);
    // After Apply the new item is the last in its band, so its index is the band's size minus one.
    // Selecting it makes the panel show it.
    SelectItems({{band, int(after.Bands.at(band).Items.size()) - 1}});
}

void TReportDesigner::InsertExpression(int band, QPointF position, const QString& expression) {
    if (band < 0 || band >= FDocument.Bands.size() || expression.isEmpty())
        return;
    const TReportBand& target = FDocument.Bands.at(band);
    TReportItem item = NewItem(TKind::Text, target);
    // A negative x means there is no drop point. Otherwise the drop point is kept, with y held so
    // the item fits the band: a 6 mm text dropped at y = 5 in a 7 mm band goes to y = 1, and y
    // never goes below 0.
    if (position.x() >= 0)
        item.Rect.moveTopLeft(
            QPointF(position.x(), std::max(0.0, std::min(position.y(), target.Height - item.Rect.height()))));
    item.Text = expression;
    // Only an expression naming a single field of a known data set gets the header or total
    // treatment; any other expression stays plain text.
    const TField* column = FieldOf(expression);
    if (column != nullptr && target.Type == TType::ColumnHeader) {
        // A header shows what the column is called, not its value.
        item.Text = column->DisplayLabel();
        item.Alignment = Qt::AlignCenter;
        item.Bold = true;
    }
    // A number field dropped where totals print becomes its total.
    const bool totals = target.Type == TType::Summary || target.Type == TType::GroupFooter;
    // For example, [d0.Pay] dropped on a summary band becomes SUM([d0.Pay]), right aligned, and
    // gets the #,##0.00 format when the field is Float.
    if (column != nullptr && totals && column->IsNumeric()) {
        item.Text = QStringLiteral("SUM(%1)").arg(expression);
        item.Alignment = Qt::AlignRight | Qt::AlignVCenter;
        if (column->DataType() == TFieldType::Float)
            item.Format = QStringLiteral("#,##0.00");
    }
    TReportDocument after = FDocument;
    after.Bands[band].Items.append(item);
    Apply(QStringLiteral("插入字段"), after);
    SelectItems({{band, int(after.Bands.at(band).Items.size()) - 1}});
}

void TReportDesigner::MoveItems(const QList<TReportItemMove>& moves) {
    struct TTarget {
        int Band;
        QPointF TopLeft;
    };
    // Targets are keyed by each item's original band and index, because those are what the scan of
    // FDocument below walks.
    QHash<QPair<int, int>, TTarget> plan;
    for (const TReportItemMove& move : moves) {
        if (move.Item.Band < 0 || move.Item.Band >= FDocument.Bands.size())
            continue;
        // The band under a point just inside the item's top-left decides where it lands. Dropped
        // outside every band, the item stays in its own band.
        int band = FScene->BandAt(move.SceneTopLeft + QPointF(0, 0.01));
        if (band < 0)
            band = move.Item.Band;
        // Scene position minus the strip's position gives millimetres within the band. Negative
        // parts are clamped to 0; no right or bottom limit is applied.
        QPointF topLeft = move.SceneTopLeft - FScene->Strip(band)->scenePos();
        topLeft = QPointF(std::max(topLeft.x(), 0.0), std::max(topLeft.y(), 0.0));
        plan.insert({move.Item.Band, move.Item.Index}, {band, topLeft});
    }
    TReportDocument after = FDocument;
    QList<TReportItemRef> selection;
    QList<QPair<int, TReportItem>> arriving;
    // Items keep their order within a band, and a staying item is re-indexed by how many items
    // stayed before it. If item 1 moves to another band, items 0 and 2 end up at 0 and 1.
    for (int b = 0; b < after.Bands.size(); ++b) {
        QList<TReportItem> staying;
        const QList<TReportItem>& items = FDocument.Bands.at(b).Items;
        for (int i = 0; i < items.size(); ++i) {
            TReportItem item = items.at(i);
            const auto found = plan.constFind({b, i});
            if (found == plan.constEnd()) {
                staying.append(item);
                continue;
            }
            item.Rect.moveTopLeft(found->TopLeft);
            if (found->Band == b) {
                selection.append({b, int(staying.size())});
                staying.append(item);
            } else
                arriving.append({found->Band, item});
        }
        after.Bands[b].Items = staying;
    }
    // Items that changed band go on top of the ones already there.
    for (const auto& [band, item] : arriving) {
        // Arrivals are appended only after every band has been rebuilt, so their indices are
        // final. An item moved into a band of 3 items becomes index 3.
        selection.append({band, int(after.Bands.at(band).Items.size())});
        after.Bands[band].Items.append(item);
    }
    if (after == FDocument)
        FScene->Build(FDocument); // the items still stand where the drag left them, off the grid or band
    else
        Apply(QStringLiteral("移动"), after);
    // The selection is set again with the new indices whether or not an undo step was pushed.
    SelectItems(selection);
}

// Moves every selected item by the offset as one step, clamping at the band's left and top edges.
// An item at left 0.5 nudged by -1 ends at 0.
void TReportDesigner::NudgeSelection(QPointF offset) {
    ChangeItems(QStringLiteral("移动"), [offset](TReportItem& item) {
        item.Rect.translate(offset);
        item.Rect.moveTopLeft(QPointF(std::max(item.Rect.left(), 0.0), std::max(item.Rect.top(), 0.0)));
    });
}

// A ref no longer in the layout is ignored. The new size is applied as given, without limits.
void TReportDesigner::ResizeItem(TReportItemRef ref, QSizeF size) {
    if (ref.Band < 0 || ref.Band >= FDocument.Bands.size() || ref.Index < 0 ||
        ref.Index >= FDocument.Bands.at(ref.Band).Items.size())
        return;
    TReportDocument after = FDocument;
    after.Bands[ref.Band].Items[ref.Index].Rect.setSize(size);
    Apply(QStringLiteral("改变大小"), after);
    SelectItems({ref});
}

// An invalid band index is ignored; the height is taken as given.
void TReportDesigner::ResizeBand(int band, double height) {
    if (band < 0 || band >= FDocument.Bands.size())
        return;
    TReportDocument after = FDocument;
    after.Bands[band].Height = height;
    Apply(QStringLiteral("栏高度"), after);
}

// New bands get DefaultHeight. Data-bound types also get the first data set's name, or the literal
// d0 when no sources are set.
void TReportDesigner::AddBand(TType type) {
    TReportBand band;
    band.Type = type;
    band.Height = DefaultHeight(type);
    if (UsesDataSet(type))
        band.DataSet = FDataSets.isEmpty() ? QStringLiteral("d0") : FDataSets.first().first;
    TReportDocument after = FDocument;
    int at = 0;
    // Inserts after every band of the same or lower rank. Adding a GroupHeader (rank 3) to
    // ReportTitle, PageHeader, Detail, PageFooter stops at Detail, so at = 2. A second band of an
    // existing type goes after the ones already there.
    while (at < after.Bands.size() && Rank(after.Bands.at(at).Type) <= Rank(type))
        ++at;
    after.Bands.insert(at, band);
    // The selection is cleared because inserting a band shifts the index of every band after it.
    FScene->SelectItems({});
    Apply(QStringLiteral("添加栏"), after);
    // The band is made current after Apply so that the panel and status line show it.
    SetCurrentBand(at);
}

void TReportDesigner::DeleteSelection() {
    const QList<TReportItemRef> selected = SelectedItems();
    TReportDocument after = FDocument;
    if (!selected.isEmpty()) {
        // Removes from the end of the selection backwards. When refs within a band come in
        // ascending order, each removal leaves the indices still to remove in place.
        for (qsizetype i = selected.size() - 1; i >= 0; --i)
            after.Bands[selected.at(i).Band].Items.removeAt(selected.at(i).Index);
        // The selection is cleared before Apply, since it names items that the edit removes.
        FScene->SelectItems({});
        Apply(QStringLiteral("删除"), after);
        return;
    }
    // With nothing selected, Delete removes the current band together with all its items.
    const int band = CurrentBand();
    if (band < 0 || band >= after.Bands.size())
        return;
    after.Bands.removeAt(band);
    FScene->SetCurrentBand(-1);
    Apply(QStringLiteral("删除栏"), after);
}

void TReportDesigner::CopySelection() {
    const QList<TReportItemRef> selected = SelectedItems();
    if (selected.isEmpty())
        return;
    // Stores copies of the selected items' values, so later edits do not change what is pasted.
    // The copy is held only in this dialog.
    FCopied.clear();
    for (TReportItemRef ref : selected)
        FCopied.append(FDocument.Bands.at(ref.Band).Items.at(ref.Index));
    // Paste's offset is based only on the band of the first selected item.
    FCopiedFrom = selected.first().Band;
}

void TReportDesigner::Paste() {
    const int band = TargetBand();
    if (FCopied.isEmpty() || band < 0)
        return;
    // Pasting back into the band copied from shifts each item by two grid steps, at least 2 mm, so
    // the copies do not cover the originals; a 5 mm grid gives 10 mm. Pasting into another band
    // keeps the positions.
    const double offset = band == FCopiedFrom ? 2 * std::max(FScene->GridStep(), 1.0) : 0;
    TReportDocument after = FDocument;
    QList<TReportItemRef> pasted;
    for (TReportItem item : FCopied) {
        item.Rect.translate(offset, offset);
        // Each pasted item's index is the band's size before it is appended, so the new refs
        // follow the existing items.
        pasted.append({band, int(after.Bands.at(band).Items.size())});
        after.Bands[band].Items.append(item);
    }
    Apply(QStringLiteral("粘贴"), after);
    SelectItems(pasted);
}

void TReportDesigner::ChangeItems(const QString& description,
                                  const std::function<void(TReportItem&)>& change) {
    TReportDocument after = FDocument;
    // Applies the change to every selected item in a copy. With nothing selected the copy equals
    // FDocument, and Apply does nothing.
    for (TReportItemRef ref : SelectedItems())
        change(after.Bands[ref.Band].Items[ref.Index]);
    Apply(description, after);
}

void TReportDesigner::ChangeBand(const QString& description,
                                 const std::function<void(TReportBand&)>& change) {
    // Acts on the current band only; without one, the change is dropped.
    const int band = CurrentBand();
    if (band < 0 || band >= FDocument.Bands.size())
        return;
    TReportDocument after = FDocument;
    change(after.Bands[band]);
    Apply(description, after);
}

void TReportDesigner::ChangeDocument(const QString& description,
                                     const std::function<void(TReportDocument&)>& change) {
    TReportDocument after = FDocument;
    change(after);
    Apply(description, after);
}

std::optional<QByteArray> TReportDesigner::AskPicture() {
    const QString file = OpenFileDialog(QStringLiteral("选择图片"),
                                        QStringLiteral("图片文件 (*.png *.jpg *.jpeg *.bmp);;所有文件 (*)"));
    // An empty name from the dialog means the user cancelled. That returns nullopt rather than an
    // error.
    if (file.isEmpty())
        return std::nullopt;
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        throw EAppError(QStringLiteral("无法打开文件 %1").arg(QDir::toNativeSeparators(file)));
    const QByteArray bytes = input.readAll();
    // The raw file bytes are kept as read. They only have to decode as an image through QImage;
    // otherwise EAppError is thrown.
    if (QImage::fromData(bytes).isNull())
        throw EAppError(QStringLiteral("%1 不是可以识别的图片.").arg(QDir::toNativeSeparators(file)));
    return bytes;
}

void TReportDesigner::LoadPicture() {
    const std::optional<QByteArray> picture = AskPicture();
    if (!picture)
        return;
    const QByteArray bytes = *picture;
    // The picture goes only to selected picture items; other kinds in a mixed selection are left
    // as they are. The whole change is one undo step.
    ChangeItems(QStringLiteral("图片"), [bytes](TReportItem& item) {
        if (item.Kind == TKind::Picture)
            item.Picture = bytes;
    });
}

bool TReportDesigner::Save() {
    // Without an OnSave handler, or when the handler reports failure, nothing is marked as saved.
    if (!OnSave || !OnSave(FDocument, false))
        return false;
    // The undo stack's current index becomes clean, so IsModified is false until the next edit.
    FUndo->setClean();
    UpdateCaption();
    return true;
}

// Unlike Save, this leaves the clean state and the caption as they are.
bool TReportDesigner::SaveAs() {
    return OnSave && OnSave(FDocument, true);
}

bool TReportDesigner::Open() {
    if (!OnOpen)
        return false;
    // An empty answer from OnOpen means the user cancelled. A returned layout replaces the current
    // one as an undoable step.
    const std::optional<TReportDocument> document = OnOpen();
    if (!document)
        return false;
    ReplaceDocument(*document, QStringLiteral("打开"));
    return true;
}

bool TReportDesigner::Preview() {
    if (!OnRender)
        return false;
    const QList<TReportPage> pages = OnRender(FDocument);
    // Pages are rendered even when RunPreview is empty. The answer says only whether OnRender was
    // there.
    if (RunPreview)
        RunPreview(pages);
    return true;
}

void TReportDesigner::SetZoom(int percent) {
    // Held between 10% and 800%.
    FZoomPercent = std::clamp(percent, 10, 800);
    // Scene units are millimetres, so the scale is pixels per millimetre at the zoom. At 96 dpi
    // and 100%, 96 / 25.4 gives about 3.78.
    const double scale = logicalDpiX() / 25.4 * FZoomPercent / 100.0;
    FView->setTransform(QTransform::fromScale(scale, scale));
    // A percentage not in kZoomPercents finds no entry, so the box's current entry stays
    // unchanged.
    const int index = FZoom->findData(FZoomPercent);
    if (index >= 0)
        FZoom->setCurrentIndex(index);
}

// SetZoom scales both axes equally, so the horizontal factor stands for both.
double TReportDesigner::PixelsPerMm() const {
    return FView->transform().m11();
}

bool TReportDesigner::MayClose() {
    if (!IsModified())
        return true;
    TMessageRequest question;
    question.Caption = ApplicationTitle();
    question.Text = QStringLiteral("报表样式已经修改,是否保存?");
    question.Icon = TPromptIcon::Question;
    question.Buttons = {TPromptButton::Yes, TPromptButton::No, TPromptButton::Cancel};
    question.DefaultButton = TPromptButton::Yes;
    // Yes saves and closes only if the save succeeded. No closes and drops the changes. Cancel, or
    // any other answer, keeps the dialog open.
    switch (Prompter().Message(question)) {
    case TPromptButton::Yes: {
        bool saved = false;
        // Save runs through RunCommand like a tool bar command. saved is captured by reference and
        // stays false unless Save returned true.
        RunCommand([this, &saved] { saved = Save(); });
        return saved;
    }
    case TPromptButton::No:
        return true;
    default:
        return false;
    }
}

void TReportDesigner::reject() {
    // Escape and the close action both end here, so neither closes the dialog with unsaved changes
    // unless the user agreed.
    if (MayClose())
        QDialog::reject();
}

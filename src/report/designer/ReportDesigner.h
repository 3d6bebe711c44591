#pragma once
#include "report/designer/ReportDesignScene.h"
#include "report/ReportDocument.h"
#include "report/ReportPage.h"
#include <QDialog>
#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QGraphicsView;
class QLabel;
class QToolBar;
class QUndoStack;
class TDataSet;
class TField;
class TReportFieldList;
class TReportPropertyPanel;

// The layout designer: the bands on a millimetre grid with their items, the fields and variables to
// drag onto them, the properties of the selection, undo and redo. It edits its own copy of a layout;
// where a layout is saved to, opened from and previewed with is decided by the caller's handlers.
// Opened from a window that stays on top, it stays on top too, so it comes up in front of it.
class TReportDesigner : public QDialog {
    Q_OBJECT
public:
    TReportDesigner(const TReportDocument& document, const QString& title, QWidget* parent = nullptr);
    ~TReportDesigner() override;

    // The data sets (owned by the caller) and variables the field list offers.
    void SetSources(const QList<QPair<QString, const TDataSet*>>& dataSets, const QStringList& variables);

    const TReportDocument& Document() const { return FDocument; }
    // Replaces the layout as one step that can be undone, as opening a file does.
    void ReplaceDocument(const TReportDocument& document, const QString& description);
    bool IsModified() const;

    // Selection.
    int CurrentBand() const;
    void SetCurrentBand(int band);
    QList<TReportItemRef> SelectedItems() const;
    void SelectItems(const QList<TReportItemRef>& items);

    // Edits; each is one step of the history. Positions and sizes are millimetres.
    void InsertItem(TReportItem::TKind kind);
    // An expression dropped on a band: a text showing it, or in a summary or group footer the sum of
    // a number field.
    void InsertExpression(int band, QPointF position, const QString& expression);
    void MoveItems(const QList<TReportItemMove>& moves);
    void NudgeSelection(QPointF offset);
    void ResizeItem(TReportItemRef item, QSizeF size);
    void ResizeBand(int band, double height);
    void AddBand(TReportBand::TType type);
    // The selected items, or with none selected the current band with its items.
    void DeleteSelection();
    // Copies the selected items; pasting puts them into the current band, a little apart when they
    // would land on themselves.
    void CopySelection();
    void Paste();
    void ChangeItems(const QString& description, const std::function<void(TReportItem&)>& change);
    void ChangeBand(const QString& description, const std::function<void(TReportBand&)>& change);
    void ChangeDocument(const QString& description, const std::function<void(TReportDocument&)>& change);
    void LoadPicture();

    // The commands of the tool bar; each answers whether it did something.
    bool Save();
    bool SaveAs();
    bool Open();
    bool Preview();
    void SetZoom(int percent);
    double PixelsPerMm() const;

    QUndoStack* UndoStack() const { return FUndo; }
    TReportDesignScene* Scene() const { return FScene; }
    QGraphicsView* View() const { return FView; }
    TReportPropertyPanel* Panel() const { return FPanel; }
    TReportFieldList* FieldList() const { return FFieldList; }
    QToolBar* ToolBar() const { return FToolBar; }

    // Stores the layout (saveAs false) or writes it to a file of the user's choice (true); answers
    // whether it was written.
    std::function<bool(const TReportDocument& document, bool saveAs)> OnSave;
    // Asks for a layout file; nothing when the user cancelled.
    std::function<std::optional<TReportDocument>()> OnOpen;
    // Lays the layout out over the report's data.
    std::function<QList<TReportPage>(const TReportDocument& document)> OnRender;
    // Shows pages; by default a preview window owned by the designer.
    std::function<void(const QList<TReportPage>& pages)> RunPreview;

    // Placed on its owner and kept on the screen when it opens.
    void setVisible(bool visible) override;

public slots:
    // Closing asks first when there are unsaved changes.
    void reject() override;

protected:
    // F1 shows the designer's help.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildToolBar();
    void Apply(const QString& description, const TReportDocument& after);
    void Show(const TReportDocument& document);
    void RefreshPanel();
    void UpdateCaption();
    // Whether the designer may close: unsaved changes are saved, dropped or kept on the user's word.
    bool MayClose();
    int TargetBand() const;
    // The field an expression such as [d0.Pay] names, or nullptr.
    const TField* FieldOf(const QString& expression) const;
    TReportItem NewItem(TReportItem::TKind kind, const TReportBand& band) const;
    // The bytes of an image file the user picks, checked to be an image.
    std::optional<QByteArray> AskPicture();

    TReportDocument FDocument;
    QString FTitle;
    QList<QPair<QString, const TDataSet*>> FDataSets;
    QList<TReportItem> FCopied;
    int FCopiedFrom = -1;
    QUndoStack* FUndo;
    TReportDesignScene* FScene;
    QGraphicsView* FView;
    TReportPropertyPanel* FPanel;
    TReportFieldList* FFieldList;
    QToolBar* FToolBar;
    QComboBox* FZoom;
    QLabel* FStatus;
    int FZoomPercent = 100;
};

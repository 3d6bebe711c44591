#pragma once
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

class QAction;
class QDialog;
class QTableView;
class TDataSet;
class TDataSetModel;
class TField;
class TzqGridDelegate;
class TzqGridFooter;
class TzqGridModel;
class TzqPopupMenu;

// The grid of every list window: a read-only table view over a data set with a popup menu for
// sorting, filtering, choosing columns, saving the column layout under the window's layout id
// (through TzqGridLayoutStore), quick exports to Excel and HTML (TzqXlsxExporter,
// TzqHtmlExporter), batch update of the selected rows, footer sums, cream zebra rows and an
// indicator column of row numbers.
//
// A list window makes its grid with the layout id and the data set on the control it fills:
//     auto* grid = new TDBGrid(panel, 27, &FAccounts->DataSet());
//     grid->PopupMenuZq()->AddItem("新建", true, [this] { NewAccount(); });
// Columns are the data set's visible fields; the stored layout hides, narrows and orders them.
class TzqGridcx : public QWidget {
    Q_OBJECT
public:
    explicit TzqGridcx(QWidget* parent = nullptr);
    // Fills the parent, shows the data set and applies the layout stored under the id.
    TzqGridcx(QWidget* parent, int layoutId, TDataSet* dataSet);
    ~TzqGridcx() override;

    QTableView* View() const { return FView; }
    TzqPopupMenu* PopupMenuZq() const { return FPopupMenu; }
    TzqGridModel* GridModel() const { return FGridModel; }
    TzqGridDelegate* Delegate() const { return FDelegate; }
    TzqGridFooter* Footer() const { return FFooter; }
    // The data set's own item model; null without a data set.
    TDataSetModel* DataModel() const { return FSource; }

    QAction* ActionExport() const { return FActionExport; }
    QAction* ActionSort() const { return FActionSort; }
    QAction* ActionExport2Excel() const { return FActionExport2Excel; }
    QAction* ActionExport2Html() const { return FActionExport2Html; }
    QAction* ActionColVisible() const { return FActionColVisible; }
    QAction* ActionTableStyleSave() const { return FActionTableStyleSave; }

    TDataSet* DataSet() const;
    void SetDataSet(TDataSet* dataSet);
    // The layout id.
    int Tag() const { return FTag; }
    void SetTag(int tag) { FTag = tag; }
    int RowCount() const;
    int SelectedCount() const { return int(SelectedRows().size()); }
    // The selected rows of the view, in the order they were selected.
    QList<int> SelectedRows() const;

    // One line a column in column order: FieldName=True120 (shown, 120 pixels wide), CR LF after
    // each. Writing applies a layout; an empty one shows every visible field.
    QString Layout() const;
    void SetLayout(const QString& layout);
    // True when syscols holds a row for the id; without one the default columns appear.
    bool LoadLayout(int id);
    // Stores the current layout under the id (update when its row exists, else insert); true
    // when exactly one row was written.
    virtual bool SaveLayout(int id);

    // The commands of the menu and the actions; each runs as one command, showing its errors.
    void SortClick();
    void FilterClick();
    void PickColumnsClick();
    void SaveLayoutClick();
    void SaveToExcelClick();
    void SaveToHtmlClick();
    void ExportClick();
    void BatchUpdateClick();
    // Shows the popup menu under the control (a "功能▼" button).
    void PopupButtonClick(QWidget* control);

    // False, after telling the user, when there is no data set or it is not open.
    virtual bool CheckDataSet();
    // Keeps the rows whose text fields contain the text; an empty text shows every row.
    void QuickFilter(const QString& text);
    // The condition QuickFilter sets: Name like '%abc%' or Code like '%abc%'.
    static QString QuickFilterText(const TDataSet& dataSet, const QString& text);
    void AddSumFooter(TField* field);
    QString FooterText(const TField* field) const;
    void SetReadOnly(bool readOnly);
    bool ReadOnly() const;
    // A column the focus skips (and that cannot be edited) when the flag is false.
    void SetColumnFocusing(TField* field, bool focusing);
    void SetMultiSelect(bool on);
    bool IndicatorVisible() const;
    void SetIndicatorVisible(bool visible);

    // Columns by their index in the data set's item model (its visible fields).
    int ColumnCount() const;
    TField* ColumnField(int column) const;
    int ColumnOfField(const TField* field) const;
    bool ColumnVisible(int column) const;
    void SetColumnVisible(int column, bool visible);
    int ColumnWidth(int column) const;
    void SetColumnWidth(int column, int width);
    int ColumnPosition(int column) const;
    void MoveColumn(int column, int position);
    // The columns in the order they are shown (hidden ones included).
    QList<int> ColumnOrder() const;
    QString ColumnCaption(int column) const;

    // Stores one row of a batch update: called with the data set editing that row, the new value in
    // place. True when the row is stored; false (after saying why) or an exception when it is not —
    // the row then keeps its old value in memory and the batch stops.
    std::function<bool()> BatchProc;
    // Shows a dialog modally and answers whether it closed with OK; tests drive it instead.
    std::function<bool(QDialog&)> RunDialog;
    // The export wizard, installed by the program; without one the export action stays hidden.
    static void SetExportWizard(std::function<void(TDataSet&, QWidget*)> wizard);
    // Answers whether the current operator holds a right. The operators live above this layer, so
    // the program installs the check at start-up; without one every guarded command is refused.
    // Returns the check it replaces.
    static std::function<bool(int right)> SetRightCheck(std::function<bool(int right)> check);

    static QString LayoutSelectSql();

    // The rights that guard the grid's commands.
    static constexpr int RightExport = 10004;
    static constexpr int RightLayoutSave = 10006;
    static constexpr int RightColumns = 10008;

Q_SIGNALS:
    // The focused record changed: true when it is a data row.
    void SelectChanged(bool hasRecord);
    void EditChanged();
    void CellClick(TField* field);
    void CellDblClick(TField* field);
    void DblClick();

protected:
    // Builds on the parent, binds the data set and loads the layout; variants call it after
    // setting their defaults.
    void Attach(QWidget* parent, int layoutId, TDataSet* dataSet);
    // Back to one column per visible field in field order at its display width.
    void BuildColumns(bool visible);
    bool RunModal(QDialog& dialog);
    // Ends the command, after telling the operator, unless the installed check grants the right.
    static void RequireRight(int right);
    // The twin grid of the import wizard differs in these.
    virtual void SaveLayoutCommand();
    virtual bool CheckBatch();
    virtual QList<int> BatchRows() const { return SelectedRows(); }
    virtual QString HtmlQuestion(int count) const;
    void SetEnterMovesNext(bool on);
    void SetFocusNewRecord(bool on) { FFocusNewRecord = on; }
    void SetEditTriggersWhenEditing(int triggers) { FEditTriggers = triggers; }
    // Columns start hidden when a layout is applied, so fields added later stay out of sight.
    bool FColumnsStartVisible = false;
    // After a batch update the cursor goes back to the record it was on.
    bool FReturnAfterBatch = false;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildView();
    void BuildIndicatorHeader();
    void BuildFooter();
    void ConnectModel();
    void ConnectView();
    void BuildActions();
    void BuildPopupMenu();
    void DetachDataSet();
    void SyncViewToDataSet(int row);
    void CurrentCellChanged(const QModelIndex& current, const QModelIndex& previous);
    bool StepOverUnfocused(const QModelIndex& current, const QModelIndex& previous);
    int DefaultWidth(const TField* field) const;
    // False when a width cannot be read: the layout is applied only as far as that line.
    bool ApplyLayoutColumns(const QStringList& lines);
    void ApplyLayoutOrder(const QStringList& lines);
    void ApplyBatch(TField* field, const QString& value);
    QList<qint64> BookmarksOf(const QList<int>& rows);
    bool ChangeRecord(TField* field, const QString& value);
    static QString BatchOutcome(int changed, int total);
    QList<int> VisibleColumns() const;
    // The fields of the shown columns in their order, what the exports write.
    QList<const TField*> VisibleFields() const;

    QTableView* FView;
    TzqGridModel* FGridModel;
    TzqGridDelegate* FDelegate;
    TzqGridFooter* FFooter;
    TzqPopupMenu* FPopupMenu;
    QPointer<TDataSet> FDataSet;
    TDataSetModel* FSource = nullptr;
    QHash<int, int> FHiddenWidths;
    int FTag = 0;
    int FEditTriggers;
    bool FSyncing = false;
    bool FEnterMovesNext = false;
    bool FFocusNewRecord = false;
    QAction* FActionExport;
    QAction* FActionSort;
    QAction* FActionExport2Excel;
    QAction* FActionExport2Html;
    QAction* FActionColVisible;
    QAction* FActionTableStyleSave;
};

#pragma once
#include "data/Field.h"
#include "data/FilterExpression.h"
#include "data/SqlRows.h"
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

// Our in-memory table: typed fields, rows of values, a cursor, browse/edit/insert states, sort and
// filter on the loaded rows, and notifications for bound views. It never writes to a database: a set
// sends its statements through TDatabase and then repeats the change here.
class TDataSet : public QObject {
    Q_OBJECT
public:
    enum class TState { Inactive, Browse, Edit, Insert };
    using TBookmark = qint64; // 0 = no row

    explicit TDataSet(QObject* parent = nullptr);
    ~TDataSet() override;

    // Structure: fields are declared while the data set is closed.
    TField* AddField(const QString& name, TFieldType type, const QString& label = {}, bool visible = true,
                     int size = 0);
    int FieldCount() const { return int(FFields.size()); }
    TField* Field(int index) const { return FFields.at(index).get(); }
    TField* FindField(const QString& name) const; // case-insensitive; nullptr when absent
    TField* FieldByName(const QString& name) const; // throws EAppError when absent
    QList<TField*> VisibleFields() const;

    // Opening: an empty table (CreateDataSet), or the rows of a finished select matched to the
    // fields by name; columns without a field are ignored, fields without a column stay NULL.
    void CreateDataSet();
    void Load(const TSqlRows& rows);
    // Loads what the reader hands to its receiver; the rows replace the current ones only when
    // the reader finishes without an error.
    void Load(const std::function<void(TRowReceiver&)>& reader);
    void Close();
    void EmptyDataSet();
    bool Active() const { return FState != TState::Inactive; }
    TState State() const { return FState; }
    bool IsEditing() const { return FState == TState::Edit || FState == TState::Insert; }

    // The cursor over the visible (filtered, sorted) rows; RecNo is 1-based, 0 when empty.
    int RecordCount() const;
    bool IsEmpty() const { return RecordCount() == 0; }
    int RecNo() const;
    void SetRecNo(int recNo);
    bool Eof() const { return FEof; }
    bool Bof() const { return FBof; }
    void First();
    void Next();
    void Prior();
    void Last();
    bool Locate(const QString& fieldName, const QVariant& value, bool caseInsensitive = false);
    TBookmark Bookmark() const;
    bool GotoBookmark(TBookmark bookmark);

    // Editing the current row, or a new one appended at the end.
    void Edit();
    void Append();
    void AppendRecord(const QVariantList& values);
    void Post();
    void Cancel();
    void Delete();
    // Asks bound editors to write their pending values into the record being edited.
    void UpdateRecord();

    // The value of a field in the current record (the edit buffer while editing).
    QVariant FieldValue(int fieldIndex) const;
    void SetFieldValue(int fieldIndex, const QVariant& value);
    // A value of any visible row, for views; never moves the cursor.
    QVariant ValueAt(int row, int fieldIndex) const;
    // Writes one cell of a visible row through edit and post (for grids that edit in place).
    void SetValueAt(int row, int fieldIndex, const QVariant& value);

    // "Name ASC,Code DESC"; a field without a direction sorts ascending, unknown fields are skipped.
    void SetSort(const QString& sort);
    QString Sort() const { return FSortText; }
    // A filter text as TFilterExpression reads it, applied while Filtered is on.
    void SetFilter(const QString& filter);
    QString Filter() const { return FFilterText; }
    void SetFiltered(bool filtered);
    bool Filtered() const { return FFiltered; }

    // Computed fields are filled by this hook for each row, with that row current.
    void SetOnCalcFields(std::function<void(TDataSet&)> hook) { FOnCalcFields = std::move(hook); }

    // While disabled, bound views get no notifications; enabling resynchronises them once.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return FDisableCount > 0; }

Q_SIGNALS:
    void AboutToReset();
    void Reset();
    void RowChanged(int row);
    void AboutToInsertRow(int row);
    void RowInserted(int row);
    void AboutToRemoveRow(int row);
    void RowRemoved(int row);
    void CurrentChanged(int row);
    void StateChanged();
    // The current row enters editing, its edit buffer still as the row was. Sent even while
    // controls are disabled: it is for the set that owns the rows, not for views.
    void EditBegun();
    void UpdatingRecord();

private:
    struct TRow {
        TBookmark Id = 0;
        QVariantList Values;
    };

    class TLoader;
    void ClearRows(TState state);
    void ReplaceRows(std::vector<std::unique_ptr<TRow>> rows);
    void RequireActive() const;
    void RequireBrowse(const char* operation);
    void SetState(TState state);
    void SetCurrent(int row);
    void Calculate(TRow& row);
    void RebuildView(TBookmark keep);
    bool Passes(const TRow& row) const;
    void ResetViews(const std::function<void()>& change);
    bool Notifying() const { return FDisableCount == 0; }
    QVariantList EmptyValues() const;

    std::vector<std::unique_ptr<TField>> FFields;
    std::vector<std::unique_ptr<TRow>> FRows;
    std::vector<TRow*> FView;
    int FCurrent = -1; // index into FView
    bool FEof = true;
    bool FBof = true;
    TState FState = TState::Inactive;
    QVariantList FBuffer;
    TRow* FCalcRow = nullptr;
    TBookmark FNextId = 1;
    QString FSortText;
    QList<QPair<int, bool>> FSort; // field index, descending
    QString FFilterText;
    TFilterExpression FFilterExpr;
    bool FFiltered = false;
    std::function<void(TDataSet&)> FOnCalcFields;
    int FDisableCount = 0;
    bool FChangedWhileDisabled = false;
};

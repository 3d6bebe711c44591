/*
 * Keeps the field list and owns every row in FRows; the cursor moves over FView, pointers to the
 * rows that pass the filter, in sort order. Edits go into FBuffer and reach a row only on Post,
 * while Cancel drops them. View changes are announced through ResetViews or the row signals; while
 * controls are disabled these are held back and replaced by one reset when EnableControls brings
 * the count back to zero. Each row carries an id from FNextId, which serves as a bookmark and lets
 * a rebuilt view find the same row again.
 */
#include "data/DataSet.h"
#include "data/Errors.h"
#include <algorithm>

TDataSet::TDataSet(QObject* parent) : QObject(parent) {}

TDataSet::~TDataSet() = default;

// A field's index is its position, taken before the push. Adding throws while the set is open or
// when the name already exists in any case.
TField* TDataSet::AddField(const QString& name, TFieldType type, const QString& label, bool visible, int size) {
    if (Active())
        throw EAppError(QStringLiteral("数据集打开时不能增加字段 %1").arg(name));
    if (FindField(name))
        throw EAppError(QStringLiteral("字段 %1 重复").arg(name));
    FFields.push_back(std::make_unique<TField>(*this, FieldCount(), name, type, size));
    TField* field = FFields.back().get();
    field->SetDisplayLabel(label);
    field->SetVisible(visible);
    return field;
}

TField* TDataSet::FindField(const QString& name) const {
    for (const auto& f : FFields)
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

TField* TDataSet::FieldByName(const QString& name) const {
    TField* field = FindField(name);
    if (!field)
        throw EAppError(QStringLiteral("数据集中没有字段 %1").arg(name));
    return field;
}

QList<TField*> TDataSet::VisibleFields() const {
    QList<TField*> fields;
    for (const auto& f : FFields)
        if (f->Visible())
            fields << f.get();
    return fields;
}

QVariantList TDataSet::EmptyValues() const {
    QVariantList values;
    // One null value per field, the starting buffer of an appended row.
    values.resize(FieldCount());
    return values;
}

// The change runs between AboutToReset and Reset, followed by CurrentChanged. While controls are
// disabled it only marks FChangedWhileDisabled for EnableControls.
void TDataSet::ResetViews(const std::function<void()>& change) {
    if (Notifying())
        Q_EMIT AboutToReset();
    change();
    if (Notifying()) {
        Q_EMIT Reset();
        Q_EMIT CurrentChanged(FCurrent);
    } else {
        FChangedWhileDisabled = true;
    }
}

void TDataSet::SetState(TState state) {
    if (FState == state)
        return;
    FState = state;
    if (Notifying())
        Q_EMIT StateChanged();
}

void TDataSet::SetCurrent(int row) {
    // The row is clamped into the view: with 3 visible rows, 5 becomes 2 and -1 becomes 0. Bof and
    // Eof are set here only for an empty view.
    FCurrent = FView.empty() ? -1 : std::clamp(row, 0, int(FView.size()) - 1);
    FBof = FEof = FView.empty();
    if (Notifying())
        Q_EMIT CurrentChanged(FCurrent);
}

void TDataSet::ClearRows(TState state) {
    // The state is set directly rather than through SetState, so StateChanged below is sent even
    // when the state is unchanged.
    ResetViews([this, state] {
        FRows.clear();
        FView.clear();
        FBuffer.clear();
        FState = state;
        FCurrent = -1;
        FBof = FEof = true;
    });
    if (Notifying())
        Q_EMIT StateChanged();
}

void TDataSet::CreateDataSet() { ClearRows(TState::Browse); }

// Builds rows as a select hands them over, matching columns to fields by name.
class TDataSet::TLoader : public TRowReceiver {
public:
    explicit TLoader(TDataSet& dataSet) : FDataSet(dataSet) {}

    // Columns with no matching field are left out of the map; fields with no column stay null in
    // AddRow.
    void SetColumns(const QStringList& names) override {
        FMap.clear();
        for (int c = 0; c < names.size(); ++c)
            if (const TField* field = FDataSet.FindField(names[c]))
                FMap.append({c, field->Index()});
    }

    void AddRow(QVariantList&& source) override {
        auto row = std::make_unique<TRow>();
        // Ids come from FNextId, which only grows, so an id is never shared by two rows, even
        // across loads.
        row->Id = FDataSet.FNextId++;
        row->Values.resize(FDataSet.FieldCount());
        // A column missing from a short source row leaves its field null.
        for (const auto& [column, field] : FMap)
            if (column < source.size())
                row->Values[field] = FDataSet.FFields[field]->Convert(source[column]);
        Rows.push_back(std::move(row));
    }

    std::vector<std::unique_ptr<TRow>> Rows;

private:
    TDataSet& FDataSet;
    QList<QPair<int, int>> FMap; // column → field
};

void TDataSet::Load(const TSqlRows& rows) {
    TLoader loader(*this);
    loader.SetColumns(rows.Columns);
    loader.Rows.reserve(rows.Rows.size());
    // Each source row is copied, then moved into the loader.
    for (QVariantList row : rows.Rows)
        loader.AddRow(std::move(row));
    ReplaceRows(std::move(loader.Rows));
}

void TDataSet::Load(const std::function<void(TRowReceiver&)>& reader) {
    TLoader loader(*this);
    // If the reader throws, ReplaceRows is never reached and the current rows stay.
    reader(loader);
    ReplaceRows(std::move(loader.Rows));
}

void TDataSet::ReplaceRows(std::vector<std::unique_ptr<TRow>> rows) {
    ResetViews([&] {
        FRows = std::move(rows);
        FBuffer.clear();
        FState = TState::Browse;
        // Calculated fields are filled for every row before the view is built; RebuildView(0) puts
        // the cursor on the first row.
        for (auto& row : FRows)
            Calculate(*row);
        RebuildView(0);
    });
    if (Notifying())
        Q_EMIT StateChanged();
}

void TDataSet::Close() { ClearRows(TState::Inactive); }

void TDataSet::EmptyDataSet() {
    RequireActive();
    ClearRows(TState::Browse);
}

void TDataSet::RequireActive() const {
    if (!Active())
        throw EAppError(QStringLiteral("数据集没有打开"));
}

void TDataSet::RequireBrowse(const char* operation) {
    RequireActive();
    if (IsEditing())
        throw EAppError(QStringLiteral("数据集正在编辑,不能%1").arg(QString::fromUtf8(operation)));
}

int TDataSet::RecordCount() const {
    RequireActive();
    return int(FView.size());
}

int TDataSet::RecNo() const { return FCurrent + 1; }

void TDataSet::SetRecNo(int recNo) {
    RequireActive();
    // A pending edit is posted before the cursor moves. Because SetCurrent clamps, RecNo 0 lands
    // on the first row when there are any.
    if (IsEditing())
        Post();
    SetCurrent(recNo - 1);
}

void TDataSet::First() {
    SetRecNo(1);
    // SetRecNo clears Bof unless the view is empty, so Bof is raised again here, and Eof likewise
    // in Last.
    FBof = true;
}

void TDataSet::Last() {
    SetRecNo(int(FView.size()));
    FEof = true;
}

void TDataSet::Next() {
    RequireActive();
    if (IsEditing())
        Post();
    // Moving past the last row raises Eof without moving the cursor; Prior does the same with Bof
    // at the first row.
    if (FCurrent + 1 < int(FView.size()))
        SetCurrent(FCurrent + 1);
    else
        FEof = true;
}

void TDataSet::Prior() {
    RequireActive();
    if (IsEditing())
        Post();
    if (FCurrent > 0)
        SetCurrent(FCurrent - 1);
    else
        FBof = true;
}

bool TDataSet::Locate(const QString& fieldName, const QVariant& value, bool caseInsensitive) {
    RequireActive();
    const TField* field = FieldByName(fieldName);
    if (IsEditing())
        Post();
    // The sought value is converted to the field's type first. Text compared with case stays a
    // plain string match that also tells null from empty; everything else goes to TField::Compare.
    // The first match in view order wins.
    const QVariant wanted = field->Convert(value);
    for (int i = 0; i < int(FView.size()); ++i) {
        const QVariant& v = FView[i]->Values[field->Index()];
        const bool same = (field->IsText() && !caseInsensitive)
                              ? (v.isNull() == wanted.isNull() && v.toString() == wanted.toString())
                              : TField::Compare(v, wanted, field->DataType()) == 0;
        if (same) {
            SetCurrent(i);
            return true;
        }
    }
    return false;
}

// Ids start at 1, so 0 never names a row.
TDataSet::TBookmark TDataSet::Bookmark() const { return FCurrent >= 0 ? FView[FCurrent]->Id : 0; }

bool TDataSet::GotoBookmark(TBookmark bookmark) {
    RequireActive();
    // Only visible rows are searched, so a row hidden by the filter returns false and leaves the
    // cursor where it was.
    for (int i = 0; i < int(FView.size()); ++i)
        if (FView[i]->Id == bookmark) {
            SetRecNo(i + 1);
            return true;
        }
    return false;
}

void TDataSet::Edit() {
    RequireActive();
    // Calling Edit while already editing changes nothing and sends no second EditBegun.
    if (IsEditing())
        return;
    if (FCurrent < 0)
        throw EAppError(QStringLiteral("没有可以修改的记录"));
    FBuffer = FView[FCurrent]->Values;
    SetState(TState::Edit);
    Q_EMIT EditBegun();
}

void TDataSet::Append() {
    RequireActive();
    // A pending edit is posted first. The new row stays outside the view until Post.
    if (IsEditing())
        Post();
    FBuffer = EmptyValues();
    SetState(TState::Insert);
}

void TDataSet::AppendRecord(const QVariantList& values) {
    Append();
    try {
        // Values beyond the field count are ignored. Any failure cancels the insert and rethrows,
        // so no half-filled row is left.
        for (int i = 0; i < values.size() && i < FieldCount(); ++i)
            SetFieldValue(i, values[i]);
        Post();
    } catch (...) {
        Cancel();
        throw;
    }
}

void TDataSet::Post() {
    if (!IsEditing())
        return;
    // Bound editors first flush their pending values into the buffer.
    UpdateRecord();
    // With a sort or an active filter, the posted row may move or drop out of the view, so the
    // view is rebuilt around its id. A row the filter now hides leaves the cursor on the first
    // row.
    const bool arranged = !FSort.isEmpty() || (FFiltered && !FFilterExpr.IsEmpty());
    if (FState == TState::Edit) {
        TRow* row = FView[FCurrent];
        row->Values = FBuffer;
        Calculate(*row);
        FBuffer.clear();
        SetState(TState::Browse);
        if (arranged)
            ResetViews([&] { RebuildView(row->Id); });
        else if (Notifying())
            Q_EMIT RowChanged(FCurrent);
        else
            FChangedWhileDisabled = true;
        return;
    }
    auto row = std::make_unique<TRow>();
    row->Id = FNextId++;
    row->Values = FBuffer;
    Calculate(*row);
    TRow* added = row.get();
    FRows.push_back(std::move(row));
    FBuffer.clear();
    SetState(TState::Browse);
    if (arranged) {
        ResetViews([&] { RebuildView(added->Id); });
        return;
    }
    // Without sort or filter, a new row simply goes to the end of the view and becomes current.
    const int at = int(FView.size());
    if (Notifying())
        Q_EMIT AboutToInsertRow(at);
    FView.push_back(added);
    if (Notifying())
        Q_EMIT RowInserted(at);
    else
        FChangedWhileDisabled = true;
    SetCurrent(at);
}

void TDataSet::Cancel() {
    if (!IsEditing())
        return;
    const bool wasEdit = FState == TState::Edit;
    FBuffer.clear();
    SetState(TState::Browse);
    // Only an edited row is redrawn; an inserted row never reached the view.
    if (wasEdit && Notifying())
        Q_EMIT RowChanged(FCurrent);
}

void TDataSet::Delete() {
    RequireActive();
    // Delete during an insert only drops the unposted row.
    if (FState == TState::Insert) {
        Cancel();
        return;
    }
    Cancel();
    if (FCurrent < 0)
        throw EAppError(QStringLiteral("没有可以删除的记录"));
    const int at = FCurrent;
    TRow* row = FView[at];
    if (Notifying())
        Q_EMIT AboutToRemoveRow(at);
    // The pointer is taken from the view before FRows, which owns the row, releases it.
    FView.erase(FView.begin() + at);
    FRows.erase(std::find_if(FRows.begin(), FRows.end(), [row](const auto& r) { return r.get() == row; }));
    if (Notifying())
        Q_EMIT RowRemoved(at);
    else
        FChangedWhileDisabled = true;
    // SetCurrent clamps, so the cursor moves to the following row, or to the new last row:
    // deleting row 2 of 3 leaves row 1 current.
    SetCurrent(at);
}

void TDataSet::UpdateRecord() {
    if (IsEditing())
        Q_EMIT UpdatingRecord();
}

QVariant TDataSet::FieldValue(int fieldIndex) const {
    // During Calculate, reads and writes go to the row being calculated, without checking the
    // state.
    if (FCalcRow)
        return FCalcRow->Values.value(fieldIndex);
    RequireActive();
    if (IsEditing())
        return FBuffer.value(fieldIndex);
    return FCurrent >= 0 ? FView[FCurrent]->Values.value(fieldIndex) : QVariant();
}

void TDataSet::SetFieldValue(int fieldIndex, const QVariant& value) {
    const TField* field = Field(fieldIndex);
    if (FCalcRow) {
        FCalcRow->Values[fieldIndex] = field->Convert(value);
        return;
    }
    RequireActive();
    if (!IsEditing())
        throw EAppError(QStringLiteral("数据集不在编辑状态,不能修改 %1").arg(field->DisplayLabel()));
    // Edits pass through Coerce, while calculated values go through Convert above.
    FBuffer[fieldIndex] = field->Coerce(value);
}

QVariant TDataSet::ValueAt(int row, int fieldIndex) const {
    if (row < 0 || row >= int(FView.size()) || fieldIndex < 0 || fieldIndex >= FieldCount())
        return {};
    // An edited current row shows its buffer, so views see the edit in progress.
    if (row == FCurrent && FState == TState::Edit)
        return FBuffer.value(fieldIndex);
    return FView[row]->Values[fieldIndex];
}

void TDataSet::SetValueAt(int row, int fieldIndex, const QVariant& value) {
    // SetRecNo posts any pending edit first. A failed write cancels the edit and rethrows.
    SetRecNo(row + 1);
    Edit();
    try {
        SetFieldValue(fieldIndex, value);
        Post();
    } catch (...) {
        Cancel();
        throw;
    }
}

void TDataSet::SetSort(const QString& sort) {
    QList<QPair<int, bool>> order;
    // "[Code] desc, Name" gives Code descending, then Name ascending: brackets are removed, and
    // only a second word equal to desc, in any case, sorts descending. The text is kept as given
    // even when it names unknown fields.
    for (const QString& part : sort.split(u',', Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        QString name = words.first();
        name.remove(u'[').remove(u']');
        if (const TField* field = FindField(name))
            order.append({field->Index(), words.size() > 1 && words[1].compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0});
    }
    FSortText = sort;
    FSort = order;
    if (Active())
        ResetViews([this] { RebuildView(Bookmark()); });
}

void TDataSet::SetFilter(const QString& filter) {
    // Parsing comes first, so a filter that fails to parse leaves the old filter in place.
    TFilterExpression parsed = TFilterExpression::Parse(filter, *this);
    FFilterText = filter;
    FFilterExpr = std::move(parsed);
    if (Active() && FFiltered)
        ResetViews([this] { RebuildView(Bookmark()); });
}

void TDataSet::SetFiltered(bool filtered) {
    if (FFiltered == filtered)
        return;
    FFiltered = filtered;
    if (Active())
        ResetViews([this] { RebuildView(Bookmark()); });
}

bool TDataSet::Passes(const TRow& row) const {
    if (!FFiltered || FFilterExpr.IsEmpty())
        return true;
    return FFilterExpr.Matches([&row](int field) { return row.Values.value(field); });
}

void TDataSet::RebuildView(TBookmark keep) {
    // A rebuild drops any pending edit.
    if (IsEditing())
        Cancel();
    FView.clear();
    FView.reserve(FRows.size());
    for (const auto& row : FRows)
        if (Passes(*row))
            FView.push_back(row.get());
    if (!FSort.isEmpty())
        std::stable_sort(FView.begin(), FView.end(), [this](const TRow* a, const TRow* b) {
            for (const auto& [field, descending] : FSort) {
                const int c = TField::Compare(a->Values[field], b->Values[field], FFields[field]->DataType());
                if (c != 0)
                    return descending ? c > 0 : c < 0;
            }
            return false;
        });
    // A keep of 0, or an id no longer in the view, puts the cursor on the first row.
    int current = FView.empty() ? -1 : 0;
    for (int i = 0; keep && i < int(FView.size()); ++i)
        if (FView[i]->Id == keep) {
            current = i;
            break;
        }
    FCurrent = current;
    FBof = FEof = FView.empty();
}

void TDataSet::Calculate(TRow& row) {
    if (!FOnCalcFields)
        return;
    // FCalcRow sends the hook's field reads and writes to this row, and is cleared even when the
    // hook throws.
    FCalcRow = &row;
    try {
        FOnCalcFields(*this);
    } catch (...) {
        FCalcRow = nullptr;
        throw;
    }
    FCalcRow = nullptr;
}

void TDataSet::DisableControls() { ++FDisableCount; }

void TDataSet::EnableControls() {
    // Only the call that brings the count back to zero resynchronises views; extra calls at zero
    // do nothing.
    if (FDisableCount == 0 || --FDisableCount > 0)
        return;
    if (FChangedWhileDisabled) {
        FChangedWhileDisabled = false;
        Q_EMIT AboutToReset();
        Q_EMIT Reset();
    }
    // CurrentChanged is always sent, while Reset is sent only when something changed while
    // disabled.
    Q_EMIT CurrentChanged(FCurrent);
}

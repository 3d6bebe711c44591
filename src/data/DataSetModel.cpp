/*
 * Adapts a TDataSet to a Qt table model: rows are the data set's records and columns a snapshot of
 * its visible fields, taken at construction and renewed on reset or RefreshColumns. Each
 * about-to/done signal pair of the data set becomes the matching begin/end call of the model, so
 * views stay consistent while records come and go. Edits go to the data set through SetValueAt,
 * and a refusal is kept as text instead of thrown. Once BindSelection is called, the view's
 * current row and the data set's 1-based record number follow each other, with FSyncing stopping
 * each side from echoing the other's change.
 */
#include "data/DataSetModel.h"
#include "data/DataSet.h"
#include "data/Errors.h"
#include <QItemSelectionModel>

// FColumns is a snapshot; later visibility changes show only after a data set reset or
// RefreshColumns.
TDataSetModel::TDataSetModel(TDataSet& dataSet, QObject* parent)
    : QAbstractTableModel(parent), FDataSet(dataSet), FColumns(dataSet.VisibleFields()) {
    ConnectDataSet();
}

void TDataSetModel::ConnectDataSet() {
    // Each About signal must open the bracket that its done signal closes, or the view is told of
    // a change it never saw begin.
    connect(&FDataSet, &TDataSet::AboutToReset, this, [this] { beginResetModel(); });
    connect(&FDataSet, &TDataSet::Reset, this, [this] {
        // Columns are re-read before endResetModel so the view's first query after the reset
        // already sees the new column count.
        FColumns = FDataSet.VisibleFields();
        endResetModel();
    });
    connect(&FDataSet, &TDataSet::RowChanged, this, [this](int row) {
        // With no columns there is no valid last index to span, so nothing is emitted.
        if (!FColumns.isEmpty())
            Q_EMIT dataChanged(index(row, 0), index(row, int(FColumns.size()) - 1));
    });
    // Each insert or removal spans exactly one row, the row passed by the data set.
    connect(&FDataSet, &TDataSet::AboutToInsertRow, this, [this](int row) { beginInsertRows({}, row, row); });
    connect(&FDataSet, &TDataSet::RowInserted, this, [this] { endInsertRows(); });
    connect(&FDataSet, &TDataSet::AboutToRemoveRow, this, [this](int row) { beginRemoveRows({}, row, row); });
    connect(&FDataSet, &TDataSet::RowRemoved, this, [this] { endRemoveRows(); });
    connect(&FDataSet, &TDataSet::CurrentChanged, this, [this](int row) { SyncSelection(row); });
}

void TDataSetModel::RefreshColumns() {
    beginResetModel();
    FColumns = FDataSet.VisibleFields();
    endResetModel();
}

int TDataSetModel::rowCount(const QModelIndex& parent) const {
    // A table model has no children, and a closed data set shows no rows at all.
    if (parent.isValid() || !FDataSet.Active())
        return 0;
    return FDataSet.RecordCount();
}

int TDataSetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(FColumns.size()); }

// An out-of-range column yields nullptr from QList::value, so every caller must check for it.
TField* TDataSetModel::FieldOfColumn(int column) const { return FColumns.value(column); }

int TDataSetModel::ColumnOfField(const TField* field) const { return int(FColumns.indexOf(field)); }

QVariant TDataSetModel::data(const QModelIndex& index, int role) const {
    const TField* field = FieldOfColumn(index.column());
    if (!index.isValid() || !field)
        return {};
    // The value is looked up by the field's own index in the data set, not by view column; hidden
    // fields make the two differ.
    const QVariant value = FDataSet.ValueAt(index.row(), field->Index());
    switch (role) {
    case Qt::DisplayRole:
        return field->DisplayText(value);
    case Qt::EditRole:
        // Editors get the raw value, while DisplayRole gets the field's formatted text.
        return value;
    case Qt::TextAlignmentRole:
        return field->IsNumeric() ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    default:
        return {};
    }
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    const TField* field = FieldOfColumn(section);
    return field ? QVariant(field->DisplayLabel()) : QVariant();
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const TField* field = FieldOfColumn(index.column());
    // A column is editable only if the model is not read-only and its field is not calculated.
    if (!FReadOnly && field && !field->Calculated())
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool TDataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const TField* field = FieldOfColumn(index.column());
    // Going through flags keeps the read-only and calculated checks in one place.
    if (role != Qt::EditRole || !field || !(flags(index) & Qt::ItemIsEditable))
        return false;
    try {
        // An EAppError from the data set is caught and its message kept for LastError; any other
        // exception propagates to the view.
        FDataSet.SetValueAt(index.row(), field->Index(), value);
        FLastError.clear();
        return true;
    } catch (const EAppError& e) {
        FLastError = e.Message();
        return false;
    }
}

void TDataSetModel::BindSelection(QItemSelectionModel* selection) {
    FSelection = selection;
    if (!selection)
        return;
    connect(selection, &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        // The view row is 0-based and RecNo 1-based: row 4 matches RecNo 5, so no move is needed
        // then.
        if (FSyncing || !current.isValid() || !FDataSet.Active() || current.row() == FDataSet.RecNo() - 1)
            return;
        FSyncing = true;
        try {
            // A refused move is swallowed and the cursor stays where it was.
            FDataSet.SetRecNo(current.row() + 1);
        } catch (const EAppError&) {
        }
        FSyncing = false;
    });
    // Brings the view to the data set's current record at once; RecNo 0 gives row -1, which
    // SyncSelection ignores.
    SyncSelection(FDataSet.RecNo() - 1);
}

void TDataSetModel::SyncSelection(int row) {
    if (!FSelection || FSyncing || row < 0 || FColumns.isEmpty())
        return;
    // Keeps the column the user was in; with no current index its column is -1, so column 0 is
    // used.
    const int column = std::max(0, FSelection->currentIndex().column());
    if (FSelection->currentIndex().row() == row)
        return;
    // Raised so the currentRowChanged handler ignores the change this call makes.
    FSyncing = true;
    FSelection->setCurrentIndex(index(row, column), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    FSyncing = false;
}

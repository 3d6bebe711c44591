#pragma once
#include <QIdentityProxyModel>
#include <QSet>

// What a grid adds to a data set's item model: cream backgrounds on the 1st, 3rd, 5th ... rows,
// the row numbers of the indicator column with the focused row in bold, and columns that a
// window has made read-only.
class TzqGridModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    explicit TzqGridModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The focused row, drawn in bold in the indicator column; -1 for none.
    void SetCurrentRow(int row);
    int CurrentRow() const { return FCurrentRow; }
    void SetReadOnly(bool readOnly) { FReadOnly = readOnly; }
    bool ReadOnly() const { return FReadOnly; }
    // Columns (of the source model) that cannot be edited or focused.
    void SetColumnFocusing(int column, bool focusing);
    bool ColumnFocusing(int column) const { return !FUnfocused.contains(column); }
    void SetZebra(bool on) { FZebra = on; }

private:
    int FCurrentRow = -1;
    bool FReadOnly = true;
    bool FZebra = true;
    QSet<int> FUnfocused;
};

/*
 * Passes the data set's item model through row for row and column for column. It changes only row
 * backgrounds, the vertical header's text, font and alignment, and item flags. SetCurrentRow
 * notifies just the old and new header sections, so the bold row follows the focus.
 */
#include "ui/zqGridModel.h"
#include "ui/zqColors.h"
#include <QBrush>
#include <QFont>

TzqGridModel::TzqGridModel(QObject* parent) : QIdentityProxyModel(parent) {}

QVariant TzqGridModel::data(const QModelIndex& index, int role) const {
    // Rows 0, 2 and 4 (the 1st, 3rd and 5th) get the zebra colour, but a background given by the
    // source still wins.
    if (role == Qt::BackgroundRole && FZebra && index.isValid() && index.row() % 2 == 0) {
        const QVariant own = QIdentityProxyModel::data(index, role);
        return own.isValid() ? own : QVariant(QBrush(zqColors::Cream()));
    }
    return QIdentityProxyModel::data(index, role);
}

QVariant TzqGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        switch (role) {
        case Qt::DisplayRole:
            // Row numbers start at 1.
            return section + 1;
        case Qt::FontRole: {
            QFont font;
            font.setBold(section == FCurrentRow);
            return font;
        }
        case Qt::TextAlignmentRole:
            return QVariant(Qt::AlignCenter);
        default:
            return {};
        }
    }
    return QIdentityProxyModel::headerData(section, orientation, role);
}

Qt::ItemFlags TzqGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QIdentityProxyModel::flags(index);
    // The grid's read-only state and unfocused columns both remove editing; the other flags stay.
    if (FReadOnly || FUnfocused.contains(index.column()))
        flags &= ~Qt::ItemIsEditable;
    return flags;
}

void TzqGridModel::SetCurrentRow(int row) {
    if (row == FCurrentRow)
        return;
    const int old = FCurrentRow;
    FCurrentRow = row;
    // Rows out of range, such as -1, send no notice.
    if (old >= 0 && old < rowCount())
        Q_EMIT headerDataChanged(Qt::Vertical, old, old);
    if (row >= 0 && row < rowCount())
        Q_EMIT headerDataChanged(Qt::Vertical, row, row);
}

void TzqGridModel::SetColumnFocusing(int column, bool focusing) {
    if (focusing)
        FUnfocused.remove(column);
    else
        FUnfocused.insert(column);
}

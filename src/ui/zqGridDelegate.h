#pragma once
#include <QStyledItemDelegate>

class TDataSetModel;

// The cell editor of the grids: a plain text box whose text the data set converts to the field's
// type on post; a refused value is shown, and Enter can move on to the next cell.
class TzqGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TzqGridDelegate(QObject* parent = nullptr);

    void SetSourceModel(TDataSetModel* model) { FSource = model; }
    void SetEnterMovesNext(bool on) { FEnterMovesNext = on; }
    bool EnterMovesNext() const { return FEnterMovesNext; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

Q_SIGNALS:
    // The text of the open editor changed.
    void EditValueChanged();

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;

private:
    TDataSetModel* FSource = nullptr;
    bool FEnterMovesNext = false;
};

#pragma once
#include <QAbstractTableModel>
#include <QPointer>

class TDataSet;
class TField;
class QItemSelectionModel;

// Shows a data set in item views: its visible fields are the columns, their display labels the
// headers. Edits go through the data set's edit and post, and the view's current row and the data
// set's cursor follow each other once a selection model is bound.
class TDataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDataSetModel(TDataSet& dataSet, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    void SetReadOnly(bool readOnly) { FReadOnly = readOnly; }
    TField* FieldOfColumn(int column) const;
    int ColumnOfField(const TField* field) const;
    // The text of the last edit the data set refused (too long, not a number); empty after success.
    QString LastError() const { return FLastError; }
    // Keeps the selection's current row and the data set's cursor in step.
    void BindSelection(QItemSelectionModel* selection);
    // Columns follow the fields' visibility again (after a column chooser changed it).
    void RefreshColumns();

private:
    void ConnectDataSet();
    void SyncSelection(int row);

    TDataSet& FDataSet;
    QList<TField*> FColumns;
    QPointer<QItemSelectionModel> FSelection;
    bool FReadOnly = false;
    bool FSyncing = false;
    QString FLastError;
};

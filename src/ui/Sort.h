#pragma once
#include "ui/a.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class TDataSet;

// The sort dialog "排序": the data set's sortable fields with a direction each; the order of the
// rows is the sort priority.
class TSortFrm : public TaFrm {
    Q_OBJECT
public:
    explicit TSortFrm(QWidget* parent = nullptr);

    // Lists the data fields that can be sorted (no memo or binary fields), in field order, all
    // without a direction; hidden fields only when asked for.
    void Prepare(const TDataSet& dataSet, bool includeHidden);
    // Marks and moves to the front the fields of a sort text ("Name ASC,Code DESC") in its order.
    // A field without a direction word counts as ascending; fields not listed are skipped.
    void SetSortString(const QString& sort);
    // "Name ASC,Code DESC" from the marked rows in their order; empty when none is marked.
    QString SortString() const;
    // The same with the captions and "升序" / "降序".
    QString SortLabels() const;

    // Cycles a row's direction: none → 升序 → 降序 → none.
    void Toggle(int row);
    void MoveUp();
    void MoveDown();
    int RowCount() const;
    int RowOfField(const QString& fieldName) const;
    QString FieldNameAt(int row) const;
    // "", "ASC" or "DESC".
    QString DirectionAt(int row) const;
    QTreeWidget* List() const { return FList; }
    QPushButton* UpButton() const { return FUp; }
    QPushButton* DownButton() const { return FDown; }
    QPushButton* OkButton() const { return FOk; }
    QPushButton* CancelButton() const { return FCancel; }

    static QString DirectionCaption(const QString& direction);

private:
    void SetDirection(int row, const QString& direction);
    void MoveRow(int from, int to);
    void UpdateButtons();

    QTreeWidget* FList;
    QPushButton* FUp;
    QPushButton* FDown;
    QPushButton* FOk;
    QPushButton* FCancel;
};

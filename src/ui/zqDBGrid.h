#pragma once
#include "ui/zqGridcx.h"

// The grid of the import wizard: the same commands as TzqGridcx, columns that stay visible
// unless a stored layout hides them, a layout id that loads its layout when set, and sorting by
// clicking column titles (none → ascending → descending → none, several columns in click order).
class TzqDBGrid : public TzqGridcx {
    Q_OBJECT
public:
    explicit TzqDBGrid(QWidget* parent = nullptr);

    int LayoutId() const { return FLayoutId; }
    void SetLayoutId(int id);
    bool CheckDataSet() override;
    // Cycles the sort marker of a column and sorts the data set by every marked column.
    void TitleClick(int column);
    // "Name, Code DESC " for Name marked ascending, then Code descending; empty without marks.
    QString MarkedSort() const;

Q_SIGNALS:
    void TitleClicked(TField* field);

protected:
    void SaveLayoutCommand() override;
    bool CheckBatch() override;
    // The twin walks the data set from its first record.
    QList<int> BatchRows() const override;
    QString HtmlQuestion(int count) const override;

private:
    enum class TMarker { None, Down, Up };
    int FLayoutId = 0;
    QList<QPair<const TField*, TMarker>> FMarks;
};

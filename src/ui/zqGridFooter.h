#pragma once
#include <QHash>
#include <QWidget>

class QTableView;
class TDataSetModel;
class TField;

// The summary strip under a grid's view: one cell under each column, holding the sum of the
// column's field over the rows shown, where a sum was asked for.
class TzqGridFooter : public QWidget {
    Q_OBJECT
public:
    explicit TzqGridFooter(QTableView* view, QWidget* parent = nullptr);

    void SetSourceModel(TDataSetModel* model);
    void AddSum(TField* field);
    void ClearSums();
    bool HasSums() const { return !FSums.isEmpty(); }
    // The text shown under the field's column ("0" for integers, "0.##" otherwise); empty without a sum.
    QString Text(const TField* field) const;
    void Recalculate();

    static QString FormatSum(double sum, bool integer);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTableView* FView;
    TDataSetModel* FSource = nullptr;
    QList<TField*> FSums;
    QHash<const TField*, QString> FTexts;
};

#pragma once
#include <QStringList>
#include <QTreeWidget>

class TDataSet;

// What a layout can show, to drag onto the bands: the fields of each data set (d0, d1, …), the
// report variables and the page numbers and dates. Every entry carries the expression it stands for.
class TReportFieldList : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int ExpressionRole = Qt::UserRole + 1;

    explicit TReportFieldList(QWidget* parent = nullptr);

    // The sets stay owned by the caller.
    void SetSources(const QList<QPair<QString, const TDataSet*>>& dataSets, const QStringList& variables);
    // The expression of the item, or an empty text for a heading.
    static QString Expression(const QTreeWidgetItem* item);
    QTreeWidgetItem* FindExpression(const QString& expression) const;

signals:
    void ExpressionActivated(const QString& expression);

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
};

/*
 * Fills a tree with the fields of each data set, the variables and a fixed set of system
 * expressions. Each entry holds the expression text the designer inserts. Headings carry no
 * expression, so double-clicks and drags on them do nothing. A dragged entry supplies its
 * expression as UTF-8 under the design scene's MIME type and as plain text; a double-click emits
 * ExpressionActivated instead.
 */
#include "report/designer/ReportFieldList.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "report/designer/ReportDesignScene.h"
#include <QMimeData>

namespace {
QTreeWidgetItem* Entry(QTreeWidgetItem* parent, const QString& caption, const QString& expression) {
    auto* item = new QTreeWidgetItem(parent, {caption});
    item->setData(0, TReportFieldList::ExpressionRole, expression);
    item->setToolTip(0, expression);
    // Leaf entries are the only selectable and draggable items, and the only ones with an
    // expression under ExpressionRole.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    return item;
}

QTreeWidgetItem* Heading(QTreeWidget* tree, const QString& caption) {
    auto* item = new QTreeWidgetItem(tree, {caption});
    // Headings are enabled but neither selectable nor draggable, and they hold no expression.
    item->setFlags(Qt::ItemIsEnabled);
    item->setExpanded(true);
    return item;
}
} // namespace

TReportFieldList::TReportFieldList(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("FieldList"));
    setHeaderLabel(QStringLiteral("数据字段"));
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const QString expression = Expression(item);
        if (!expression.isEmpty())
            emit ExpressionActivated(expression);
    });
}

void TReportFieldList::SetSources(const QList<QPair<QString, const TDataSet*>>& dataSets,
                                  const QStringList& variables) {
    // Rebuilds from scratch, so calling this again replaces every entry.
    clear();
    for (const auto& [name, dataSet] : dataSets) {
        // A null data set gets no heading at all.
        if (dataSet == nullptr)
            continue;
        QTreeWidgetItem* heading = Heading(this, name);
        for (int i = 0; i < dataSet->FieldCount(); ++i) {
            const TField* field = dataSet->Field(i);
            // When label and name differ, the caption shows both, for example Salary (Pay);
            // otherwise it shows just the field name.
            const QString caption =
                field->DisplayLabel() == field->FieldName()
                    ? field->FieldName()
                    : QStringLiteral("%1 (%2)").arg(field->DisplayLabel(), field->FieldName());
            // The [set.field] form is the one the designer's FieldOf recognises for header and
            // total handling.
            Entry(heading, caption, QStringLiteral("[%1.%2]").arg(name, field->FieldName()));
        }
        heading->setExpanded(true);
    }
    QTreeWidgetItem* variableHeading = Heading(this, QStringLiteral("变量"));
    for (const QString& variable : variables)
        Entry(variableHeading, variable, QStringLiteral("[%1]").arg(variable));
    variableHeading->setExpanded(true);
    QTreeWidgetItem* system = Heading(this, QStringLiteral("系统"));
    // System entries are fixed expressions and appear whatever sources are set.
    Entry(system, QStringLiteral("页码"), QStringLiteral("[Page]"));
    Entry(system, QStringLiteral("总页数"), QStringLiteral("[Pages]"));
    Entry(system, QStringLiteral("第 N 页 共 M 页"), QStringLiteral("第 [Page] 页 共 [Pages] 页"));
    Entry(system, QStringLiteral("日期"), QStringLiteral("[Date]"));
    Entry(system, QStringLiteral("时间"), QStringLiteral("[Time]"));
    system->setExpanded(true);
}

QString TReportFieldList::Expression(const QTreeWidgetItem* item) {
    // Gives an empty string for nullptr and for a heading.
    return item == nullptr ? QString() : item->data(0, ExpressionRole).toString();
}

QTreeWidgetItem* TReportFieldList::FindExpression(const QString& expression) const {
    // Walks every item depth-first. const_cast is needed because QTreeWidgetItemIterator takes a
    // non-const tree; the scan changes nothing.
    for (QTreeWidgetItemIterator it(const_cast<TReportFieldList*>(this)); *it; ++it)
        if (Expression(*it) == expression)
            return *it;
    return nullptr;
}

QStringList TReportFieldList::mimeTypes() const {
    return {TReportDesignScene::ExpressionMimeType(), QStringLiteral("text/plain")};
}

QMimeData* TReportFieldList::mimeData(const QList<QTreeWidgetItem*>& items) const {
    // Only the first item is dragged, matching single selection. A heading gives no data, and so
    // no drag.
    if (items.isEmpty() || Expression(items.first()).isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    const QString expression = Expression(items.first());
    data->setData(TReportDesignScene::ExpressionMimeType(), expression.toUtf8());
    data->setText(expression);
    return data;
}

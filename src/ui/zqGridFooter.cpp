/*
 * Draws the sum strip under a grid. AddSum records a field, and Recalculate reads every row of
 * that field's data set, adds the non-NULL values and stores the formatted result in FTexts.
 * paintEvent draws one header-styled cell per summed field, at that field's column position in the
 * view. Header resizes, section moves and horizontal scrolling repaint the strip. A new source
 * model drops all sums and hides the strip until the next AddSum.
 */
#include "ui/zqGridFooter.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/Money.h"
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTableView>

TzqGridFooter::TzqGridFooter(QTableView* view, QWidget* parent) : QWidget(parent), FView(view) {
    setObjectName(QStringLiteral("Footer"));
    QHeaderView* header = view->horizontalHeader();
    const auto repaint = [this] { update(); };
    connect(header, &QHeaderView::sectionResized, this, repaint);
    connect(header, &QHeaderView::sectionMoved, this, repaint);
    connect(header, &QHeaderView::geometriesChanged, this, repaint);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    hide();
}

void TzqGridFooter::SetSourceModel(TDataSetModel* model) {
    FSource = model;
    FSums.clear();
    FTexts.clear();
    setVisible(false);
}

void TzqGridFooter::AddSum(TField* field) {
    // A null field, or one already summed, is ignored.
    if (!field || FSums.contains(field))
        return;
    FSums << field;
    Recalculate();
    show();
}

void TzqGridFooter::ClearSums() {
    FSums.clear();
    FTexts.clear();
    hide();
}

// Integer sums are rounded to whole numbers. Others are rounded to two places and lose trailing
// zeros: 12.50 shows "12.5" and 3.00 shows "3". A result that strips down to "-0" shows "0".
QString TzqGridFooter::FormatSum(double sum, bool integer) {
    if (integer)
        return QString::number(qRound64(sum));
    QString text = QString::number(TMoney::Round(sum, 2), 'f', 2);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text == u"-0" ? QStringLiteral("0") : text;
}

QString TzqGridFooter::Text(const TField* field) const {
    return FTexts.value(field);
}

void TzqGridFooter::Recalculate() {
    FTexts.clear();
    if (FSums.isEmpty())
        return;
    for (TField* field : FSums) {
        QList<double> values;
        TDataSet& dataSet = field->DataSet();
        // An inactive data set counts as having no rows.
        const int rows = dataSet.Active() ? dataSet.RecordCount() : 0;
        values.reserve(rows);
        for (int row = 0; row < rows; ++row) {
            const QVariant value = dataSet.ValueAt(row, field->Index());
            // NULL cells are left out of the sum.
            if (!value.isNull())
                values << value.toDouble();
        }
        FTexts.insert(field, FormatSum(TMoney::Sum(values), field->DataType() == TFieldType::Integer));
    }
    update();
}

QSize TzqGridFooter::sizeHint() const {
    // Same height as the column header, so the strip matches it.
    return {0, FView->horizontalHeader()->sizeHint().height()};
}

void TzqGridFooter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    if (!FSource)
        return;
    const QHeaderView* header = FView->horizontalHeader();
    // The strip is the view's sibling: its cells line up with the viewport's columns.
    const int origin = FView->viewport()->mapToGlobal(QPoint(0, 0)).x() - mapToGlobal(QPoint(0, 0)).x();
    for (const TField* field : FSums) {
        const int column = FSource->ColumnOfField(field);
        // A field with no column, or a hidden column, gets no cell.
        if (column < 0 || header->isSectionHidden(column))
            continue;
        const QRect cell(origin + header->sectionViewportPosition(column), 0, header->sectionSize(column),
                         height());
        QStyleOptionHeader option;
        option.initFrom(this);
        option.rect = cell;
        option.text = FTexts.value(field);
        option.textAlignment = Qt::AlignRight | Qt::AlignVCenter;
        style()->drawControl(QStyle::CE_Header, &option, &painter, this);
    }
}

/*
 * Gives grid cells a frameless line edit that shows the cell's display text and writes back only
 * changed text, which the model converts. When the write is refused, the data set model's last
 * error is shown. With Enter-moves-next on, the editor's event filter commits the cell on Enter
 * and opens the next one.
 */
#include "ui/zqGridDelegate.h"
#include "data/DataSetModel.h"
#include "data/Prompts.h"
#include <QKeyEvent>
#include <QLineEdit>

TzqGridDelegate::TzqGridDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QWidget* TzqGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                       const QModelIndex& index) const {
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    // The model's alignment keeps numbers right-aligned while they are edited; vertical centring
    // is added.
    editor->setAlignment(Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()) | Qt::AlignVCenter);
    // textEdited fires only on user typing, not on setEditorData's setText.
    connect(editor, &QLineEdit::textEdited, this, &TzqGridDelegate::EditValueChanged);
    return editor;
}

void TzqGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(index.data(Qt::DisplayRole).toString());
}

void TzqGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                   const QModelIndex& index) const {
    auto* line = qobject_cast<QLineEdit*>(editor);
    // Unchanged text is not written, so opening and leaving a cell posts nothing.
    if (!line || line->text() == index.data(Qt::DisplayRole).toString())
        return;
    // The error is shown only when a source model is set and it has a message.
    if (!model->setData(index, line->text()) && FSource && !FSource->LastError().isEmpty())
        ShowInfo(FSource->LastError());
}

bool TzqGridDelegate::eventFilter(QObject* object, QEvent* event) {
    if (FEnterMovesNext && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            auto* editor = qobject_cast<QWidget*>(object);
            Q_EMIT commitData(editor);
            // EditNextItem lets the view open the next cell. Other keys keep the base filter's
            // handling, such as Tab and Escape.
            Q_EMIT closeEditor(editor, QAbstractItemDelegate::EditNextItem);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

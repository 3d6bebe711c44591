#include "ui/zqMemo.h"
#include "ui/zqColors.h"
#include <QFocusEvent>

TzqMemo::TzqMemo(QWidget* parent) : QPlainTextEdit(parent) {}

void TzqMemo::SetBackground(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

void TzqMemo::focusInEvent(QFocusEvent* event) {
    SetBackground(isReadOnly() ? zqColors::Yellow() : zqColors::Aqua());
    QPlainTextEdit::focusInEvent(event);
}

void TzqMemo::focusOutEvent(QFocusEvent* event) {
    if (event->reason() != Qt::PopupFocusReason)
        SetBackground(zqColors::White());
    QPlainTextEdit::focusOutEvent(event);
}

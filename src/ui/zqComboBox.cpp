/*
 * Combo box that moves the focus on Enter, clears its selection on Delete when not editable, drops
 * its completer, and turns aqua while focused.
 */
#include "ui/zqComboBox.h"
#include "ui/zqColors.h"
#include <QKeyEvent>
#include <QLineEdit>

TzqComboBox::TzqComboBox(QWidget* parent) : QComboBox(parent) {}

void TzqComboBox::SetDropDownList(bool on) {
    // Drop-down-list style is simply a non-editable combo; an editable one loses its completer, so
    // typing never autocompletes.
    setEditable(!on);
    if (!on)
        setCompleter(nullptr);
}

QString TzqComboBox::SelectedText() const {
    return currentIndex() < 0 ? QString() : itemText(currentIndex());
}

void TzqComboBox::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && FTabOnEnter && parentWidget()) {
        // Shift+Enter moves the focus back, plain Enter forward.
        focusNextPrevChild(!(event->modifiers() & Qt::ShiftModifier));
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Delete && !isEditable()) {
        // Index -1 means no item, so SelectedText then returns an empty string.
        setCurrentIndex(-1);
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TzqComboBox::SetBackground(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Button, color);
    setPalette(p);
}

void TzqComboBox::focusInEvent(QFocusEvent* event) {
    // An editable box gets its completer back whenever a window switches it to editable.
    if (isEditable() && completer())
        setCompleter(nullptr);
    SetBackground(zqColors::Aqua());
    QComboBox::focusInEvent(event);
}

void TzqComboBox::focusOutEvent(QFocusEvent* event) {
    // When the focus goes to the drop-down popup, the aqua stays while the list is open.
    if (event->reason() != Qt::PopupFocusReason)
        SetBackground(zqColors::White());
    QComboBox::focusOutEvent(event);
}

/*
 * Shows text that, once link mode is on, changes colour and underline as the mouse enters and
 * leaves and emits Clicked on a full left click. Paint applies the colour and underline through
 * the widget's palette and font.
 */
#include "ui/zqLabel.h"
#include <QApplication>
#include <QMouseEvent>

TzqLabel::TzqLabel(QWidget* parent) : QLabel(parent) {}

TzqLabel::TzqLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void TzqLabel::Paint(const QColor& color, bool underline) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
    QFont f = font();
    f.setUnderline(underline);
    setFont(f);
}

void TzqLabel::SetLinkMode(bool on) {
    FLinkMode = on;
    FHovered = false;
    if (on) {
        Paint(Qt::blue, false);
        setCursor(Qt::PointingHandCursor);
    } else {
        // Leaving link mode restores the application's text colour for this kind of widget rather
        // than a fixed colour.
        Paint(QApplication::palette(this).color(QPalette::WindowText), false);
        unsetCursor();
    }
}

void TzqLabel::enterEvent(QEnterEvent* event) {
    if (FLinkMode) {
        FHovered = true;
        Paint(Qt::red, true);
    }
    QLabel::enterEvent(event);
}

void TzqLabel::leaveEvent(QEvent* event) {
    if (FLinkMode) {
        FHovered = false;
        Paint(Qt::blue, false);
    }
    QLabel::leaveEvent(event);
}

void TzqLabel::mousePressEvent(QMouseEvent* event) {
    FPressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void TzqLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A click needs both the press and the release to be left presses, with the release inside the
    // label. Dragging off and releasing emits nothing.
    const bool click =
        FPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    FPressed = false;
    QLabel::mouseReleaseEvent(event);
    // Clicked comes after the base handling, so a receiver sees the label in its released state.
    if (click)
        Q_EMIT Clicked();
}

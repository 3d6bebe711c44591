/*
 * Prepare walks a window once: tool-bar buttons that refuse focus are given Tab focus, and every
 * button with a drop-down menu gets its menu named after its caption and has the shared filter
 * installed. One static filter instance serves every window. It turns F4, or Down with at most Alt
 * or keypad modifiers, into opening the button's menu.
 */
#include "ui/KeyboardAccess.h"
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolBar>
#include <QToolButton>

namespace {

// A tool button's own menu is preferred to the menu of its default action; widgets other than tool
// and push buttons count as having none.
QMenu* MenuOf(const QObject* button) {
    if (const auto* tool = qobject_cast<const QToolButton*>(button))
        return tool->menu() ? tool->menu() : (tool->defaultAction() ? tool->defaultAction()->menu() : nullptr);
    if (const auto* push = qobject_cast<const QPushButton*>(button))
        return push->menu();
    return nullptr;
}

// "添加(&A)" names its menu 添加.
QString Caption(const QAbstractButton* button) {
    QString text = button->text();
    // A trailing mnemonic in parentheses goes first, then stray ampersands and the arrow, so "设置
    // ▼" also yields 设置.
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)$")));
    return text.remove(u'&').remove(QStringLiteral("▼")).trimmed();
}

} // namespace

TKeyboardAccess& TKeyboardAccess::MenuKeys() {
    static TKeyboardAccess filter;
    return filter;
}

void TKeyboardAccess::Prepare(QWidget* window) {
    for (QToolBar* bar : window->findChildren<QToolBar*>())
        for (QToolButton* button : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
            if (button->focusPolicy() == Qt::NoFocus && button->objectName() != u"qt_toolbar_ext_button")
                button->setFocusPolicy(Qt::TabFocus);
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        QMenu* menu = MenuOf(button);
        if (!menu)
            continue;
        // A name or title already set is kept.
        if (menu->accessibleName().isEmpty())
            menu->setAccessibleName(Caption(button));
        if (menu->title().isEmpty())
            menu->setTitle(Caption(button));
        button->installEventFilter(&MenuKeys());
    }
}

bool TKeyboardAccess::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // F4 opens with any modifier; Down with Shift or Ctrl stays an ordinary key.
    const bool opens = key->key() == Qt::Key_F4 ||
                       (key->key() == Qt::Key_Down && (key->modifiers() & ~Qt::AltModifier & ~Qt::KeypadModifier) == 0);
    // Returning false lets the key reach the button as usual.
    if (!opens || !MenuOf(watched) || !static_cast<QWidget*>(watched)->isEnabled())
        return false;
    if (auto* tool = qobject_cast<QToolButton*>(watched))
        tool->showMenu();
    else if (auto* push = qobject_cast<QPushButton*>(watched))
        push->showMenu();
    // The key is consumed so the button does not handle it a second time.
    return true;
}

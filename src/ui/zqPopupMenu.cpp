/*
 * Helpers for filling and emptying a QMenu. They build items from a caption and a handler, insert
 * actions or separators at an index in this or another menu, and read captions back with "-" for
 * separators.
 */
#include "ui/zqPopupMenu.h"
#include "data/CommandGuard.h"

TzqPopupMenu::TzqPopupMenu(QWidget* parent) : QMenu(parent) {}

QAction* TzqPopupMenu::AddItem(const QString& caption, bool atTop, const std::function<void()>& onClick) {
    auto* item = new QAction(caption, this);
    if (caption == u"-")
        item->setSeparator(true);
    else if (onClick)
        connect(item, &QAction::triggered, this, [onClick] { RunCommand(onClick); });
    // On an empty menu actions().value(0) is null, and insertAction appends before a null action,
    // so atTop then simply appends.
    insertAction(atTop ? actions().value(0) : nullptr, item);
    return item;
}

QAction* TzqPopupMenu::AddAction(QAction* action, int index, QMenu* parent) {
    QMenu* menu = parent ? parent : this;
    menu->insertAction(index < 0 ? nullptr : menu->actions().value(index), action);
    return action;
}

QAction* TzqPopupMenu::AddSeparator(int index, QMenu* parent) {
    QMenu* menu = parent ? parent : this;
    auto* separator = new QAction(QStringLiteral("-"), menu);
    separator->setSeparator(true);
    return AddAction(separator, index, menu);
}

void TzqPopupMenu::ClearItems() {
    const QList<QAction*> items = actions();
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        removeAction(*it);
        // Only actions parented to this menu are deleted; actions added through AddAction with
        // another owner are just removed.
        if ((*it)->parent() == this)
            delete *it;
    }
}

QStringList TzqPopupMenu::Captions() const {
    QStringList captions;
    for (const QAction* a : actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return captions;
}

#pragma once
#include <QMenu>
#include <functional>

// The grids' popup menu, which windows extend with their own items.
class TzqPopupMenu : public QMenu {
    Q_OBJECT
public:
    explicit TzqPopupMenu(QWidget* parent = nullptr);

    // An item with the handler, at the top or at the end; "-" gives a separator. The handler
    // runs as a command: its errors are shown, never passed on.
    QAction* AddItem(const QString& caption, bool atTop, const std::function<void()>& onClick = {});
    // The action at that index under the parent menu (this menu when none); -1 is the end.
    QAction* AddAction(QAction* action, int index = -1, QMenu* parent = nullptr);
    QAction* AddSeparator(int index = -1, QMenu* parent = nullptr);
    // Removes every item, last first; items the menu made are deleted, bound actions stay.
    void ClearItems();
    // The captions in order, "-" for a separator.
    QStringList Captions() const;
};

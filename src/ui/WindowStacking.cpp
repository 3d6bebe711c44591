/*
 * Picks the stay-on-top hint for a new window from its owner or from any shown stay-on-top window.
 */
#include "ui/WindowStacking.h"
#include <QApplication>
#include <QWidget>

bool TWindowStacking::StaysOnTop(const QWidget* owner) {
    return owner && owner->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

bool TWindowStacking::AnyShownOnTop() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget* window) {
        return window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    });
}

Qt::WindowFlags TWindowStacking::ForOwner(const QWidget* owner, Qt::WindowFlags flags) {
    // Either test is enough, so a window opened from the main menu while a module window shows
    // also stays on top.
    return StaysOnTop(owner) || AnyShownOnTop() ? flags | Qt::WindowStaysOnTopHint : flags;
}

#include "ui/WindowStacking.h"
#include <QWidget>

bool TWindowStacking::StaysOnTop(const QWidget* owner) {
    return owner && owner->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

Qt::WindowFlags TWindowStacking::ForOwner(const QWidget* owner, Qt::WindowFlags flags) {
    return StaysOnTop(owner) ? flags | Qt::WindowStaysOnTopHint : flags;
}

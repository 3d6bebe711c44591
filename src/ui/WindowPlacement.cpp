#include "ui/WindowPlacement.h"
#include "ui/WorkAreaOwner.h"
#include <QCursor>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

QMargins Margins(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    return handle && window->isVisible() ? handle->frameMargins() : QMargins();
}

// The frame the window manager puts around the window is known once the window has been shown;
// before that the owner's is the best guess (the same window manager draws both).
QMargins FrameMargins(const QWidget* window, const QWidget* owner) {
    const QMargins own = Margins(window);
    if (!own.isNull() || !owner)
        return own;
    return Margins(owner);
}

const QWidget* OwnerOf(const QWidget* window) {
    return window->parentWidget() ? window->parentWidget()->window() : nullptr;
}

} // namespace

QRect TWindowPlacement::Inside(const QRect& frame, const QRect& room) {
    const QSize size = frame.size().boundedTo(room.size());
    const int left = std::clamp(frame.left(), room.left(), room.left() + room.width() - size.width());
    const int top = std::clamp(frame.top(), room.top(), room.top() + room.height() - size.height());
    return {QPoint(left, top), size};
}

QRect TWindowPlacement::NearMouse(const QPoint& mouse, const QSize& frame, const QRect& room) {
    return Inside(QRect(mouse - QPoint(frame.width() / 2, frame.height() / 2), frame), room);
}

QRect TWindowPlacement::Centred(const QRect& owner, const QSize& frame, const QRect& room) {
    const QPoint corner(owner.left() + (owner.width() - frame.width()) / 2,
                        owner.top() + (owner.height() - frame.height()) / 2);
    return Inside(QRect(corner, frame), room);
}

QRect TWindowPlacement::Room(const QWidget* owner, const QRect& available) {
    for (const QWidget* window = owner; window; window = OwnerOf(window))
        if (const auto* withArea = dynamic_cast<const TWorkAreaOwner*>(window)) {
            const QRect area = withArea->WorkArea() & available;
            return area.isEmpty() ? available : area;
        }
    return available;
}

void TWindowPlacement::Place(QWidget* window, TMode mode) {
    Place(window, mode, OwnerOf(window));
}

void TWindowPlacement::Place(QWidget* window, TMode mode, const QWidget* owner) {
    const QPoint mouse = QCursor::pos();
    const QScreen* screen = mode == TMode::NearMouse ? QGuiApplication::screenAt(mouse) : nullptr;
    if (!screen)
        screen = owner ? owner->screen() : window->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    // Showing grows a window to what its layout needs; the placement must know that size already.
    const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
    const QSize size = window->size().expandedTo(least);
    const QMargins margins = FrameMargins(window, owner);
    const QSize frame = size.grownBy(margins);
    const QSize leastFrame = least.grownBy(margins);
    QRect target;
    if (mode == TMode::NearMouse) {
        target = NearMouse(mouse, frame, Room(owner, available));
        // A work area too small for the window: it keeps the size it needs and stays on the screen.
        if (target.width() < leastFrame.width() || target.height() < leastFrame.height())
            target = Inside(QRect(target.topLeft(), target.size().expandedTo(leastFrame)), available);
    } else {
        // A maximised owner may not have its final size yet, the window manager gives it later; it
        // fills the available area then.
        const bool onScreen = owner && owner->isVisible() && !owner->isMaximized();
        const QRect ownerFrame = onScreen ? owner->frameGeometry() : available;
        target = Centred(ownerFrame, frame, available);
    }
    if (target.size() != frame || size != window->size())
        window->resize(target.size().shrunkBy(margins));
    window->move(target.topLeft());
}

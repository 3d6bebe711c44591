#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where a window comes up. Every window lies fully on the screen's available area, shrunk when it is
// larger; a window placed near the mouse (a module window) also stays inside the main window's work
// area, so it never covers the menu bar or the banner, wherever the last menu left the mouse. The
// rectangles are frames: the title bar and borders the window manager adds are part of them.
class TWindowPlacement {
public:
    enum class TMode { NearMouse, OnOwner };

    // A frame of the size centred on the mouse, inside room.
    static QRect NearMouse(const QPoint& mouse, const QSize& frame, const QRect& room);
    // A frame of the size centred on the owner's frame, inside room.
    static QRect Centred(const QRect& owner, const QSize& frame, const QRect& room);
    // The frame moved inside room, its size first cut down to the room's.
    static QRect Inside(const QRect& frame, const QRect& room);
    // The room windows opened from owner get on a screen's available area: the work area of the first
    // window up the owners that has one (as far as it lies on that area), else the whole area.
    static QRect Room(const QWidget* owner, const QRect& available);

    // Moves the window, and shrinks it when it is too large, just before it is shown. The owner is
    // the window it was opened from; by default the window its parent belongs to.
    static void Place(QWidget* window, TMode mode);
    static void Place(QWidget* window, TMode mode, const QWidget* owner);
};

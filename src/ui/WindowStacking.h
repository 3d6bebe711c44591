#pragma once
#include <Qt>

class QWidget;

// Module windows stay on top of the main window, so a window opened while one of them is shown (a
// dialog, the preview, the designer, a picker, the help, a message), whether from the module window or
// from the main window's menu, would come up behind it under a window manager. Such a window stays on
// top as well, and being the newer one it comes up in front. The flag is given when the window is made:
// changing a shown window's flags hides it.
class TWindowStacking {
public:
    // Whether the window owner belongs to stays on top.
    static bool StaysOnTop(const QWidget* owner);
    // Whether a shown window of the program stays on top.
    static bool AnyShownOnTop();
    // The flags, with the stay-on-top hint added when the owner's window, or any shown window, stays on
    // top.
    static Qt::WindowFlags ForOwner(const QWidget* owner, Qt::WindowFlags flags);
};

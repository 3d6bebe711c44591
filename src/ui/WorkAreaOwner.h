#pragma once
#include <QRect>

// A window whose windows are placed inside a part of it: the main window, whose module windows go
// below its menu, banner and tab strip. Windows find it by walking up their owners.
class TWorkAreaOwner {
public:
    virtual ~TWorkAreaOwner() = default;
    // The part in global coordinates; an empty rectangle when the window is not shown.
    virtual QRect WorkArea() const = 0;
};

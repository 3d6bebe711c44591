#include "ui/StayOnTopLowering.h"
#include <QApplication>

namespace {
// Changing a shown window's flags hides it; showing it again keeps it where it was.
void SetStayOnTop(QWidget* window, bool on) {
    const QRect geometry = window->geometry();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    window->setGeometry(geometry);
    window->show();
}
} // namespace

TStayOnTopLowering::TStayOnTopLowering() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            FLowered.append(window);
            SetStayOnTop(window, false);
        }
}

TStayOnTopLowering::~TStayOnTopLowering() {
    for (const QPointer<QWidget>& window : FLowered)
        if (window)
            SetStayOnTop(window, true);
}

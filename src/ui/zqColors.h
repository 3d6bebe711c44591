#pragma once
#include <QColor>

// The colours the input controls and grids share.
namespace zqColors {
inline QColor Aqua() {
    return QColor(0, 255, 255);
}
inline QColor Yellow() {
    return QColor(255, 255, 0);
}
inline QColor White() {
    return QColor(255, 255, 255);
}
inline QColor Cream() {
    return QColor(255, 251, 240);
}
inline QColor Silver() {
    return QColor(192, 192, 192);
}
} // namespace zqColors

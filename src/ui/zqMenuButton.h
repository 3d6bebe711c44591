#pragma once
#include <QString>
class QMenu;
class QToolButton;
class QWidget;

// A toolbar button that drops down its own menu at the first click (输出, 设置, 人员 ...); the menu
// is handed back to be filled, and rebuilt, by the window.
QToolButton* NewMenuButton(QWidget* parent, const QString& caption, const char* objectName, QMenu*& menu);

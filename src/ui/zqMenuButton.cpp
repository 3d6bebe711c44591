/*
 * Creates a named tool button whose menu opens on press; the menu is parented to the button and so
 * is destroyed with it.
 */
#include "ui/zqMenuButton.h"
#include <QMenu>
#include <QToolButton>

QToolButton* NewMenuButton(QWidget* parent, const QString& caption, const char* objectName, QMenu*& menu) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setText(caption);
    button->setPopupMode(QToolButton::InstantPopup);
    menu = new QMenu(button);
    button->setMenu(menu);
    return button;
}

/*
 * Holds the ownerless windows through QPointer, so one already deleted along with another reads as
 * null and deleting it does nothing; every top-level widget is hidden before any deletion starts.
 */
#include "support/TopLevelWindows.h"
#include <QApplication>
#include <QPointer>
#include <QWidget>

void DeleteTopLevelWindows() {
    QList<QPointer<QWidget>> owners;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parentWidget())
            owners << w;
    for (QWidget* w : QApplication::topLevelWidgets())
        w->hide();
    for (const QPointer<QWidget>& w : owners)
        delete w.data();
}

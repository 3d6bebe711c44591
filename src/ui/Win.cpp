/*
 * Closes module windows only after MayClose agrees, unless CloseAsked bypasses the question.
 */
#include "ui/Win.h"
#include <QCloseEvent>

TWinFrm::TWinFrm(QWidget* parent) : TaFrm(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
}

bool TWinFrm::CloseAsked() {
    // Set only around close(), so closeEvent skips MayClose for just this call.
    FAsked = true;
    const bool closed = close();
    FAsked = false;
    return closed;
}

void TWinFrm::closeEvent(QCloseEvent* event) {
    if (!FAsked && !MayClose()) {
        event->ignore();
        return;
    }
    TaFrm::closeEvent(event);
}

#include "ui/a.h"
#include "ui/HelpWindow.h"
#include "ui/KeyboardAccess.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowStacking.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TaFrm::TaFrm(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, TWindowStacking::ForOwner(parent, flags)) {}

QWidget* TaFrm::BuildDialogFrame(QHBoxLayout*& buttonRow) {
    auto* layout = new QVBoxLayout(this);
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("Body"));
    layout->addWidget(body, 1);
    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    layout->addWidget(bevel);
    buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    layout->addLayout(buttonRow);
    return body;
}

QPushButton* TaFrm::AddButton(QHBoxLayout* row, const QString& caption, const char* name) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    row->addWidget(button);
    return button;
}

QString TaFrm::HelpTopic(const QString& objectName, const QString& topic) {
    if (!topic.isEmpty())
        return topic;
    return objectName.endsWith(QStringLiteral("Frm")) ? objectName.chopped(3) : objectName;
}

void TaFrm::OpenHelp(const QString& topic, QWidget* owner) {
    THelpWindow::ShowTopic(topic, owner);
}

void TaFrm::ShowHelp(const QString& topic) {
    OpenHelp(HelpTopic(objectName(), topic), this);
}

void TaFrm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        ShowHelp();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The same window managers offer to minimise every dialog; one that asks for no such button comes
// back at once (with no task bar, a minimised login could not be found again).
void TaFrm::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized() && Refuses(Qt::WindowMinimizeButtonHint))
        QMetaObject::invokeMethod(this, [this] { showNormal(); }, Qt::QueuedConnection);
}

void TaFrm::setVisible(bool visible) {
    if (visible && !isVisible() && isWindow()) {
        KeepSizeWithoutMaximizeButton();
        TKeyboardAccess::Prepare(this);
        TWindowPlacement::Place(this, FPlaceNearMouse ? TWindowPlacement::TMode::NearMouse
                                                      : TWindowPlacement::TMode::OnOwner);
    }
    QDialog::setVisible(visible);
}

bool TaFrm::Refuses(Qt::WindowType button) const {
    return windowFlags().testFlag(Qt::CustomizeWindowHint) && !windowFlags().testFlag(button);
}

// Some window managers (openbox) offer to maximise every window that can be resized, whatever its
// hints say; a window that asks for a title bar without a maximise button keeps its size instead, and
// the window manager's button does nothing.
void TaFrm::KeepSizeWithoutMaximizeButton() {
    if (Refuses(Qt::WindowMaximizeButtonHint) && minimumSize() != maximumSize()) {
        if (!testAttribute(Qt::WA_Resized))
            adjustSize();
        setFixedSize(size().expandedTo(minimumSizeHint()));
    }
}

#include "ui/a.h"
#include "data/Desktop.h"
#include "data/HomeFolder.h"
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TaFrm::TaFrm(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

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
    return objectName.size() > 3 ? objectName.chopped(3) : objectName;
}

void TaFrm::OpenHelp(const QString& topic) {
    const QString file = QDir(ProgramFolder()).filePath(QStringLiteral("help/%1.htm").arg(topic));
    Desktop().OpenUrl(QUrl::fromLocalFile(file));
}

void TaFrm::ShowHelp(const QString& topic) { OpenHelp(HelpTopic(objectName(), topic)); }

QPoint TaFrm::PlacementNearMouse(const QPoint& mouse, const QSize& window, const QSize& screen) {
    int left = mouse.x() - window.width() / 2;
    if (left < 0)
        left = 20;
    left = std::min(left, screen.width() - window.width() - 20);
    int top = mouse.y() - window.height() / 2;
    if (top < 0)
        top = 20;
    top = std::min(top, screen.height() - window.height() - 50);
    return {left, top};
}

void TaFrm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        ShowHelp();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TaFrm::showEvent(QShowEvent* event) {
    if (FPlaceNearMouse && !event->spontaneous()) {
        if (const QScreen* screen = this->screen())
            move(PlacementNearMouse(QCursor::pos(), frameGeometry().size(), screen->availableSize()));
    }
    QDialog::showEvent(event);
}

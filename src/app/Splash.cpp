/*
 * Builds a fixed-size frameless splash window: a picture from the program folder above one status
 * label, centred on its screen.
 */
#include "app/Splash.h"
#include "data/HomeFolder.h"
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

TSplashFrm::TSplashFrm(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("SplashFrm"));
    setFixedSize(386, 271);
    setStyleSheet(QStringLiteral("#SplashFrm { background: white; border: 1px solid #607d8b; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 6);
    auto* picture = new QLabel(this);
    picture->setAlignment(Qt::AlignCenter);
    const QString file = QDir(ProgramFolder()).filePath(QStringLiteral("splash.jpg"));
    // A missing picture leaves the label empty rather than failing.
    if (QFile::exists(file))
        picture->setPixmap(QPixmap(file));
    layout->addWidget(picture, 1);
    FStatus = new QLabel(QStringLiteral("正在创建数据连接..."), this);
    FStatus->setObjectName(QStringLiteral("lblStatus1"));
    FStatus->setContentsMargins(10, 0, 10, 0);
    layout->addWidget(FStatus);
    // Centred on the screen's available area; without a screen the window stays where it was
    // placed.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void TSplashFrm::SetStatus(const QString& text) {
    // An empty text appends a dot, so two empty calls turn "abc" into "abc..".
    FStatus->setText(text.isEmpty() ? FStatus->text() + u'.' : text);
    FStatus->repaint();
}

QString TSplashFrm::Status() const { return FStatus->text(); }

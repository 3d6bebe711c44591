#pragma once
#include <QWidget>

class QLabel;

// The window shown while the program connects and loads: its picture and one status line.
class TSplashFrm : public QWidget {
    Q_OBJECT
public:
    explicit TSplashFrm(QWidget* parent = nullptr);
    // A text replaces the status; an empty text adds a dot to it. Repaints at once, since start-up
    // runs before the event loop.
    void SetStatus(const QString& text);
    QString Status() const;

private:
    QLabel* FStatus;
};

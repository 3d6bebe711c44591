#pragma once
#include <QObject>

class QWidget;

// What keyboard users and assistive tools need of a window's buttons, done for every window the
// program shows: the buttons of its tool bars take the focus with Tab like any other button (module
// windows have no menu bar to reach their commands by), and a button with a drop-down menu (输出,
// 添加) opens it with Down, Alt+Down or F4 as well as with Space, its menu named after it.
class TKeyboardAccess : public QObject {
    Q_OBJECT
public:
    static void Prepare(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static TKeyboardAccess& MenuKeys();
};

#pragma once
#include <QDialog>

class QHBoxLayout;
class QPushButton;

// The base of every window: F1 opens the window's help topic, and a window of normal style is
// placed centred on the mouse pointer when it is shown, kept inside the screen.
class TaFrm : public QDialog {
    Q_OBJECT
public:
    explicit TaFrm(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // An empty topic is the window's object name without its last three characters
    // ("main2Frm" gives "main2").
    virtual void ShowHelp(const QString& topic = {});
    static QString HelpTopic(const QString& objectName, const QString& topic);
    // Opens help/<topic>.htm beside the program.
    static void OpenHelp(const QString& topic);
    static QPoint PlacementNearMouse(const QPoint& mouse, const QSize& window, const QSize& screen);

protected:
    // Lays out the dialog bases: a body above a sunken rule and a right-aligned row of buttons.
    // Returns the body; the buttons go into ButtonRow.
    QWidget* BuildDialogFrame(QHBoxLayout*& buttonRow);
    QPushButton* AddButton(QHBoxLayout* row, const QString& caption, const char* name);
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Dialogs sit at their owner's centre instead.
    bool FPlaceNearMouse = true;
};

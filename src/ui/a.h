#pragma once
#include <QDialog>

class QHBoxLayout;
class QPushButton;

// The base of every window. F1 opens the window's help topic in the help window. A window opened from
// a module window stays on top like its owner, so it comes up in front of it. When shown, a window of
// normal style is placed centred on the mouse pointer inside the main window's work area, a dialog on
// its owner; either way it lies fully on the screen.
class TaFrm : public QDialog {
    Q_OBJECT
public:
    explicit TaFrm(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // An empty topic is the window's object name without its "Frm" ("main2Frm" gives "main2").
    virtual void ShowHelp(const QString& topic = {});
    static QString HelpTopic(const QString& objectName, const QString& topic);
    // Shows help/<topic>.htm beside the program in the help window, in front of owner.
    static void OpenHelp(const QString& topic, QWidget* owner = nullptr);

    void setVisible(bool visible) override;

protected:
    // Lays out the dialog bases: a body above a sunken rule and a right-aligned row of buttons.
    // Returns the body; the buttons go into ButtonRow.
    QWidget* BuildDialogFrame(QHBoxLayout*& buttonRow);
    QPushButton* AddButton(QHBoxLayout* row, const QString& caption, const char* name);
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Dialogs sit at their owner's centre instead.
    bool FPlaceNearMouse = true;

private:
    void KeepSizeWithoutMaximizeButton();
    // Whether the window asks for a title bar of its own choosing (CustomizeWindowHint) without the button.
    bool Refuses(Qt::WindowType button) const;
};

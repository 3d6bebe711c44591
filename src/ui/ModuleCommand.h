#pragma once
#include <QKeySequence>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

class QWidget;

// The main window's menus, in the order of its menu bar; None for a command that only a start-panel
// button offers.
enum class TMainMenu { File, Wage, Tools, Window, Help, None };

// A picture button of the start panel: its picture code (files "Z"+code+"A"/"B"), the control's
// name, and the hint's title and description (no title, no hint).
struct RStartButton {
    QString Code;
    QString Name;
    QString Title;
    QString Description;
};

// One line of a module's command table. The main window places it by menu, section and order
// (a separator falls between sections; modules share sections, so a module's lines need not be
// adjacent); the facade requires the right before the opener runs with the main window as parent.
// A command without an opener is one whose module is not built yet: it is shown, disabled, so the
// menus keep their final shape.
struct RModuleCommand {
    RModuleCommand(TMainMenu menu, int section, int order, const QString& caption)
        : Menu(menu), Section(section), Order(order), Caption(caption) {}

    // A table line reads as one expression: RModuleCommand(…).Requires(…).OpensWith(…).
    RModuleCommand& Requires(int right) {
        Right = right;
        return *this;
    }
    RModuleCommand& OpensWith(std::function<void(QWidget* parent)> open) {
        Open = std::move(open);
        return *this;
    }
    RModuleCommand& OnStartPanel(RStartButton button) {
        Button = std::move(button);
        return *this;
    }
    RModuleCommand& WithShortcut(const QKeySequence& keys) {
        Shortcut = keys;
        return *this;
    }

    bool Available() const { return bool(Open); }

    TMainMenu Menu;
    int Section;
    int Order;
    QString Caption;
    std::optional<int> Right;
    std::function<void(QWidget* parent)> Open;
    RStartButton Button;
    QKeySequence Shortcut;
};

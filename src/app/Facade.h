#pragma once
#include "ui/ModuleCommand.h"
#include <QList>
#include <QObject>

class QWidget;

// The bridge between the main window and the modules, built from the modules' command tables:
// running a command first requires its right (a refusal shows the message and ends the command),
// then opens its window on the main window. The start-up and exit hooks are virtual so that a test
// can watch their order.
class Tmall : public QObject {
    Q_OBJECT
public:
    // The commands of every registered module.
    explicit Tmall(QObject* parent = nullptr);
    // Other commands in their place, e.g. with openers a test can watch.
    explicit Tmall(QList<RModuleCommand> commands, QObject* parent = nullptr);

    // The window module windows belong to.
    void SetMainWindow(QWidget* window) { FMainWindow = window; }
    QWidget* MainWindow() const { return FMainWindow; }

    const QList<RModuleCommand>& Commands() const { return FCommands; }
    // The command with the caption, or null.
    const RModuleCommand* FindCommand(const QString& caption) const;
    // Requires the command's right, then opens it; a command not built yet does nothing.
    virtual void Run(const RModuleCommand& command);

    virtual void AfterLogin();
    virtual void CountUse();
    virtual void ShowFeedback(bool force);
    virtual void WriteExitOptions();
    virtual void AutoBackup();

private:
    QList<RModuleCommand> FCommands;
    QWidget* FMainWindow = nullptr;
};

#pragma once
#include <QObject>

class QWidget;

// The bridge between the main window and the modules: one method per command. Each command first
// requires its right (a refusal shows the message and ends the command), then opens its window.
// The start-up and exit hooks are virtual so that a test can watch their order.
class Tmall : public QObject {
    Q_OBJECT
public:
    explicit Tmall(QObject* parent = nullptr);

    // The window module windows belong to.
    void SetMainWindow(QWidget* window) { FMainWindow = window; }
    QWidget* MainWindow() const { return FMainWindow; }

    virtual void AfterLogin();
    virtual void CountUse();
    virtual void ShowFeedback(bool force);
    virtual void WriteExitOptions();
    virtual void AutoBackup();
    // Company information (right 10000).
    virtual void EditCompany();
    // The account-set window (right 44).
    virtual void AccountSets();

private:
    QWidget* FMainWindow = nullptr;
};

#pragma once
#include "ui/a.h"
#include "config/Configer.h"
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// The connection dialog shown when the saved connection fails: the kind of database, its
// parameters, and OK to save them for the next attempt. Enter moves to the next control.
class TDBConfigFrm : public TaFrm {
    Q_OBJECT
public:
    explicit TDBConfigFrm(QWidget* parent = nullptr);

    TConfiger& Config() { return FConfig; }
    // Copies the controls into the settings and saves them; false (with a message) when a value
    // cannot be used, in which case the dialog stays open.
    bool Apply();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void FillControls();
    void DefaultFileClicked();
    void BrowseFile();

    TConfiger FConfig;
    QComboBox* FProvider;
    QStackedWidget* FPages;
    QLineEdit* FServer;
    QLineEdit* FDatabase;
    QLineEdit* FUser;
    QLineEdit* FPassword;
    QLineEdit* FPort;
    QLineEdit* FFile;
    QPushButton* FBrowse;
    QCheckBox* FDefaultFile;
    QLineEdit* FDipUrl;
    QLineEdit* FDipUser;
};

// Tries the saved connection; while it fails, shows the dialog and tries again with what was saved.
// False when the user cancels the dialog. The dialog runner is replaceable for tests.
bool ConnectAtStartup(const std::function<bool(TDBConfigFrm&)>& runDialog = {});

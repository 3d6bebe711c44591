#pragma once
#include "ui/ModuleCommand.h"
#include "ui/WorkAreaOwner.h"
#include <QMainWindow>
#include <functional>

class QGridLayout;
class QLabel;
class QMenu;
class QAction;
class Tmall;
class TzqImgBtn;

// The main window: banner, tab strip, the start panel of picture buttons, the hint line, the
// status bar and the menus. The menus and the start panel are laid out from the modules' command
// tables (run through the facade) and the window's own commands. Module windows are its children
// (stay-on-top windows it owns), placed and arranged in its work area by the Window menu. Closing it
// runs the exit sequence, the database being closed last.
class Tmain2Frm : public QMainWindow, public TWorkAreaOwner {
    Q_OBJECT
public:
    explicit Tmain2Frm(Tmall& facade, QWidget* parent = nullptr);

    static QString Caption();

    // Runs the login dialog (replaceable through RunLogin); on success closes the module windows
    // and shows the new operator's LoginId in the status bar. A cancelled re-login changes nothing.
    bool Login();
    std::function<bool()> RunLogin;
    // The LoginId of the operator now logged in (set by Login).
    QString LoginId() const { return FLoginId; }
    void SetLoginId(const QString& loginId);

    // Closes the module windows, last opened first; each asks about its unsaved work unless asked
    // is set because MayCloseAllChildren has just settled it.
    void CloseAllChildren(bool asked = false);
    // Settles every module window's unsaved work without closing any: false as soon as one is kept.
    bool MayCloseAllChildren();
    void RebuildToolsMenu();
    void RebuildWindowMenu();
    void ShowHint(const QString& text);
    QString Greeting() const;
    // At most 800 pixels wide, the banner, title, exit button, bottom picture and hint line go.
    void ApplyScreenWidth(int width);
    QList<QWidget*> ModuleWindows() const;
    QRect WorkArea() const override;

    QMenu* ToolsMenu() const { return FToolsMenu; }
    QMenu* WindowMenu() const { return FWindowMenu; }
    QLabel* HintLabel() const { return FHint; }
    QLabel* StatusPanel(int index) const { return FPanels.value(index); }
    QAction* FindAction(const QString& caption) const;
    TzqImgBtn* PictureButton(const QString& code) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildBody();
    void BuildStartButtons(QGridLayout* grid);
    void BuildMenus();
    QList<RModuleCommand> MenuCommands();
    QList<RModuleCommand> SessionCommands();
    QList<RModuleCommand> ToolCommands();
    QList<RModuleCommand> WindowCommands();
    void BuildStatusBar();
    void LoadPictures();
    void ShowStartPanel();
    void RunExitSequence();
    void StartAccessory(const QStringList& candidates, const QString& missing);
    void ArrangeWindows(int mode);
    QAction* AddCommand(QMenu* menu, const RModuleCommand& command);

    Tmall& FFacade;
    QString FLoginId;
    bool FExited = false;
    QLabel* FBannerPicture = nullptr;
    QLabel* FSystemTitle = nullptr;
    QLabel* FTabStrip = nullptr;
    QWidget* FStartPanel = nullptr;
    QLabel* FBottom = nullptr;
    QLabel* FHint = nullptr;
    TzqImgBtn* FExitButton = nullptr;
    TzqImgBtn* FTabButton = nullptr;
    QList<TzqImgBtn*> FButtons;
    QStringList FButtonCodes;
    QList<QLabel*> FPanels;
    QMenu* FToolsMenu = nullptr;
    QAction* FToolsSeparator = nullptr;
    QMenu* FWindowMenu = nullptr;
    QList<QAction*> FWindowItems;
};

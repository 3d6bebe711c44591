/*
 * Builds and runs the main window: banner, tab strip, a start panel of picture tiles and a bottom
 * hint bar, plus menus and a status bar. Module commands come from the facade; their tiles and
 * menu items run through Tmall::Run inside RunCommand, while the window's own session, tool,
 * window and help commands run directly. The Tools menu's links and the Window menu's open windows
 * are rebuilt after fixed separators. Login and close first ask each module window whether it may
 * close, and closing runs the exit hooks once.
 */
#include "app/main2.h"
#include "admin/Link.h"
#include "app/Facade.h"
#include "operators/Login.h"
#include "operators/PasswordChanger.h"
#include "ui/HelpWindow.h"
#include "ui/Win.h"
#include "ui/WindowPlacement.h"
#include "ui/a.h"
#include "data/CommandGuard.h"
#include "data/Database.h"
#include "data/Desktop.h"
#include "data/Errors.h"
#include "data/HomeFolder.h"
#include "data/Prompts.h"
#include "operators/CurrentOperator.h"
#include "ui/zqImgBtn.h"
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

namespace {

// An empty title gives an empty hint whatever the description; otherwise title, a blank line and
// the description, joined by CRLF that ShowHint later turns into newlines.
QString HintText(const QString& title, const QString& description) {
    if (title.isEmpty())
        return {};
    return title + QStringLiteral("\r\n\r\n") + description;
}

// A command of the main window itself; it needs no right and ignores the parent.
RModuleCommand OwnCommand(TMainMenu menu, int section, int order, const QString& caption,
                          const std::function<void()>& run = {}) {
    RModuleCommand command(menu, section, order, caption);
    if (run)
        command.OpensWith([run](QWidget*) { run(); });
    return command;
}

// Addresses outside the program need the desktop's browser or mail program; without one the user is
// told where to go instead of nothing happening.
void OpenAddress(const QUrl& url, const QString& shown) {
    // OpenUrl failing means no handler was found; the message names the shown text rather than the
    // encoded URL.
    if (!Desktop().OpenUrl(url))
        ShowInfo(QStringLiteral("没有找到可以打开 %1 的程序,请手工打开它.").arg(shown));
}

// owner is captured by the help and text-file commands as the parent of what they open.
QList<RModuleCommand> HelpCommands(QWidget* owner) {
    auto mail = [] {
        QUrl mail(QStringLiteral("mailto:sales@ruihe.example.com"));
        // The subject is percent-encoded by hand, so the Chinese text travels as UTF-8 bytes in
        // the mailto query.
        mail.setQuery(QStringLiteral("subject=") +
                      QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("瑞禾工资管理系统 购买咨询"))));
        OpenAddress(mail, QStringLiteral("sales@ruihe.example.com"));
    };
    return {
        OwnCommand(TMainMenu::Help, 1, 1, QStringLiteral("帮助文件"), [owner] { TaFrm::OpenHelp(QStringLiteral("main2"), owner); })
            .WithShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1)),
        OwnCommand(TMainMenu::Help, 1, 2, QStringLiteral("每日一贴")),
        OwnCommand(TMainMenu::Help, 1, 3, QStringLiteral("常见问题"), [owner] { TaFrm::OpenHelp(QStringLiteral("faq"), owner); }),
        OwnCommand(TMainMenu::Help, 2, 1, QStringLiteral("自述文件"),
                   [owner] { THelpWindow::ShowTextFile(QStringLiteral("readme.txt"), owner); }),
        OwnCommand(TMainMenu::Help, 2, 2, QStringLiteral("最新功能"),
                   [owner] { THelpWindow::ShowTextFile(QStringLiteral("whatsnew.txt"), owner); }),
        OwnCommand(TMainMenu::Help, 3, 1, QStringLiteral("瑞禾官方网站"),
                   [] {
                       const QUrl site(QStringLiteral("https://ruihe.example.com/"));
                       OpenAddress(site, site.toString());
                   }),
        OwnCommand(TMainMenu::Help, 3, 2, QStringLiteral("给瑞禾发电子邮件"), mail),
        OwnCommand(TMainMenu::Help, 3, 3, QStringLiteral("在线反馈...")),
        OwnCommand(TMainMenu::Help, 4, 1, QStringLiteral("关于..."),
                   [] { ShowMessage(QStringLiteral("瑞禾工资管理系统\n网络版 2.7.130115\nBuild130115")); }),
    };
}

// Orders by menu, then section, then order within the section; callers use stable_sort, so equal
// triples keep their relative order.
bool PlacedBefore(const RModuleCommand& a, const RModuleCommand& b) {
    return std::tie(a.Menu, a.Section, a.Order) < std::tie(b.Menu, b.Section, b.Order);
}

QPixmap ReadBackground(const QString& name) {
    QImageReader reader(QDir(ProgramFolder()).filePath(name));
    // The files carry no extension, so the format is taken from their content.
    reader.setDecideFormatFromContent(true);
    // A missing or unreadable file yields a null image and so an empty pixmap, which leaves the
    // strip blank.
    return QPixmap::fromImage(reader.read());
}

// A fixed-height strip whose picture is stretched to the label's size; widgets laid out on it draw
// over the picture.
QLabel* Background(QWidget* parent, const char* name, const QString& file, int height) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFixedHeight(height);
    label->setScaledContents(true);
    // Stretched to the window's width: the picture's own width must not widen the window.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    label->setMinimumWidth(1);
    label->setPixmap(ReadBackground(file));
    return label;
}

} // namespace

Tmain2Frm::Tmain2Frm(Tmall& facade, QWidget* parent) : QMainWindow(parent), FFacade(facade) {
    setObjectName(QStringLiteral("main2Frm"));
    setWindowTitle(Caption());
    setStyleSheet(QStringLiteral("QMainWindow { background: white; }"));
    resize(800, 600);
    // Set before anything is built, so commands opened from this window have it as their owner.
    FFacade.SetMainWindow(this);
    BuildBody();
    BuildMenus();
    BuildStatusBar();
    // Runs after BuildBody has made every button, and ends by showing the start panel.
    LoadPictures();
    // Narrow screens of 800 pixels or less hide the banner and the bottom strip; a 1024-wide
    // screen shows them.
    if (const QScreen* screen = this->screen())
        ApplyScreenWidth(screen->geometry().width());
    // Needs FToolsMenu and its separator, so it must follow BuildMenus; showEvent runs it again.
    RebuildToolsMenu();
}

QString Tmain2Frm::Caption() { return QStringLiteral("瑞禾工资管理系统 - 网络版 2.7.130115"); }

void Tmain2Frm::BuildBody() {
    auto* central = new QWidget(this);
    // Painted white through its palette, matching the window's stylesheet background.
    central->setObjectName(QStringLiteral("pnlMain1"));
    central->setAutoFillBackground(true);
    QPalette palette = central->palette();
    palette.setColor(QPalette::Window, Qt::white);
    central->setPalette(palette);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Heights are fixed: banner 100, tab strip 50, bottom 118; the start panel takes the rest
    // through its stretch of 1.
    FBannerPicture = Background(central, "Image6", QStringLiteral("Zbanner"), 100);
    auto* bannerLayout = new QHBoxLayout(FBannerPicture);
    bannerLayout->setContentsMargins(0, 0, 50, 0);
    FSystemTitle = new QLabel(FBannerPicture);
    FSystemTitle->setObjectName(QStringLiteral("imgSystemTitle1"));
    bannerLayout->addWidget(FSystemTitle, 0, Qt::AlignLeft | Qt::AlignVCenter);
    bannerLayout->addStretch(1);
    FExitButton = new TzqImgBtn(FBannerPicture);
    FExitButton->setObjectName(QStringLiteral("imgBtnExit1"));
    bannerLayout->addWidget(FExitButton, 0, Qt::AlignVCenter);
    layout->addWidget(FBannerPicture);

    FTabStrip = Background(central, "Image1", QStringLiteral("Ztabstrip"), 50);
    auto* tabLayout = new QHBoxLayout(FTabStrip);
    tabLayout->setContentsMargins(20, 0, 0, 0);
    FTabButton = new TzqImgBtn(FTabStrip);
    FTabButton->setObjectName(QStringLiteral("imgBtnGZ1"));
    tabLayout->addWidget(FTabButton, 0, Qt::AlignLeft | Qt::AlignTop);
    tabLayout->addStretch(1);
    layout->addWidget(FTabStrip);

    FStartPanel = new QWidget(central);
    FStartPanel->setObjectName(QStringLiteral("pnlGongzi1"));
    // The colour the tiles and the bottom picture are drawn on, so they sit on the panel seamlessly.
    FStartPanel->setAutoFillBackground(true);
    QPalette panelPalette = FStartPanel->palette();
    panelPalette.setColor(QPalette::Window, QColor(235, 240, 244));
    FStartPanel->setPalette(panelPalette);
    auto* grid = new QGridLayout(FStartPanel);
    grid->setSpacing(24);
    // Empty stretching rows 0 and 3 and columns 0 and 5 surround the tiles, which start at row 1
    // and column 1, so up to eight tiles sit centred.
    grid->setRowStretch(0, 1);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(5, 1);
    BuildStartButtons(grid);
    layout->addWidget(FStartPanel, 1);

    FBottom = Background(central, "imgBtm1", QStringLiteral("Zbottom"), 118);
    auto* bottomLayout = new QVBoxLayout(FBottom);
    bottomLayout->setContentsMargins(20, 0, 0, 0);
    FHint = new QLabel(QStringLiteral("工资管理系统"), FBottom);
    FHint->setObjectName(QStringLiteral("lblHint1"));
    FHint->setStyleSheet(QStringLiteral("color: teal; font-size: 12px; background: transparent;"));
    FHint->setWordWrap(false);
    bottomLayout->addWidget(FHint, 0, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(FBottom);
    setCentralWidget(central);

    FExitButton->SetHint(HintText("退出", "关闭并返回上一个界面"));
    FTabButton->SetHint(HintText("工资管理", "回到工资管理的开始面板"));
    // BuildStartButtons ran above, so every tile exists here and gets the hint signals.
    for (TzqImgBtn* button : FButtons + QList<TzqImgBtn*>{FExitButton, FTabButton}) {
        connect(button, &TzqImgBtn::Entered, this, &Tmain2Frm::ShowHint);
        // Leaving any button restores the greeting, which names the current login id.
        connect(button, &TzqImgBtn::Left, this, [this] { ShowHint(Greeting()); });
    }
    connect(FExitButton, &TzqImgBtn::Clicked, this, &QWidget::close);
    // The tab button only returns to the start panel; it runs no command.
    connect(FTabButton, &TzqImgBtn::Clicked, this, [this] { ShowStartPanel(); });
}

// The start panel shows the module commands that have a picture button, in the order of their
// codes, four to a row. A tile can be pressed exactly when its menu command can be chosen: a command
// not built yet gives a greyed tile that still shows its hint.
void Tmain2Frm::BuildStartButtons(QGridLayout* grid) {
    QList<const RModuleCommand*> commands;
    for (const RModuleCommand& command : FFacade.Commands())
        if (!command.Button.Code.isEmpty())
            commands << &command;
    // Stable sort by code: commands sharing a code keep their table order.
    std::stable_sort(commands.begin(), commands.end(),
                     [](const RModuleCommand* a, const RModuleCommand* b) { return a->Button.Code < b->Button.Code; });
    for (const RModuleCommand* command : commands) {
        auto* button = new TzqImgBtn(FStartPanel);
        button->setObjectName(command->Button.Name);
        button->SetHint(HintText(command->Button.Title, command->Button.Description));
        if (command->Button.Title.isEmpty()) // no hint, yet a name for assistive tools
            button->setAccessibleName(command->Caption);
        const int index = int(FButtons.size());
        // Four to a row from row 1, column 1: the fifth tile, index 4, goes to row 2, column 1.
        grid->addWidget(button, 1 + index / 4, 1 + index % 4, Qt::AlignCenter);
        FButtons << button;
        FButtonCodes << command->Button.Code;
        // Disabled tiles get no click connection, so enabling one later would not make it run.
        button->setEnabled(command->Available());
        if (command->Available())
            connect(button, &TzqImgBtn::Clicked, this, [this, command] { RunCommand([this, command] { FFacade.Run(*command); }); });
    }
}

void Tmain2Frm::LoadPictures() {
    const QString folder = ProgramFolder();
    for (TzqImgBtn* button : FButtons + QList<TzqImgBtn*>{FExitButton, FTabButton}) {
        // Exit and tab buttons use fixed codes; a tile's code is found by its position in
        // FButtons, which runs parallel to FButtonCodes.
        const QString code = button == FExitButton ? QStringLiteral("001")
                             : button == FTabButton ? QStringLiteral("004")
                                                    : FButtonCodes.value(FButtons.indexOf(button));
        try {
            button->LoadPictures(code, folder);
            button->SetHover(true);
        } catch (const EAppError& e) {
            ShowMessage(code + u':' + e.Message());
        }
    }
    // The loop turned hover on for every button; the tab button is set back to off and drawn
    // highlighted as the current tab.
    FTabButton->SetHover(false);
    FTabButton->ShowHighlighted();
    ShowStartPanel();
}

void Tmain2Frm::ShowStartPanel() {
    FStartPanel->show();
    FStartPanel->raise();
    FTabButton->SetHover(false);
    // The title picture is read again on each return to the start panel; a failure shows the
    // reader's error after the prefix 901.
    QImageReader reader(QDir(ProgramFolder()).filePath(QStringLiteral("Z902")));
    reader.setDecideFormatFromContent(true);
    const QImage title = reader.read();
    if (title.isNull())
        ShowMessage(QStringLiteral("901:") + reader.errorString());
    else
        FSystemTitle->setPixmap(QPixmap::fromImage(title));
}

void Tmain2Frm::ApplyScreenWidth(int width) {
    // Strictly greater than 800, so an 800-wide screen counts as narrow.
    const bool wide = width > 800;
    FBannerPicture->setVisible(wide);
    FSystemTitle->setVisible(wide);
    FExitButton->setVisible(wide);
    FBottom->setVisible(wide);
    FHint->setVisible(wide);
}

QAction* Tmain2Frm::AddCommand(QMenu* menu, const RModuleCommand& command) {
    QAction* action = menu->addAction(command.Caption);
    action->setShortcut(command.Shortcut);
    action->setEnabled(command.Available());
    if (command.Available()) {
        // The opener is copied into the lambda because the command lives in the list MenuCommands
        // returned, which is gone once BuildMenus finishes.
        const auto open = command.Open;
        connect(action, &QAction::triggered, this, [this, open] { RunCommand([this, open] { open(this); }); });
    }
    return action;
}

// The module commands run through the facade, which requires their rights; the window's own
// commands run as they are.
QList<RModuleCommand> Tmain2Frm::MenuCommands() {
    QList<RModuleCommand> commands = SessionCommands() + ToolCommands() + WindowCommands() + HelpCommands(this);
    for (const RModuleCommand& command : FFacade.Commands()) {
        RModuleCommand throughFacade = command;
        // Unavailable commands keep their own Open, but AddCommand never connects them.
        if (command.Available())
            throughFacade.Open = [this, entry = &command](QWidget*) { FFacade.Run(*entry); };
        commands << throughFacade;
    }
    // Own commands come first in the list, so an own command and a module command at the same
    // place keep that order.
    std::stable_sort(commands.begin(), commands.end(), PlacedBefore);
    return commands;
}

QList<RModuleCommand> Tmain2Frm::SessionCommands() {
    return {
        OwnCommand(TMainMenu::File, 4, 1, QStringLiteral("更改密码"), [this] { ChangePassword(CurrentOperator(), this); }),
        OwnCommand(TMainMenu::File, 4, 2, QStringLiteral("重新登陆"), [this] { Login(); }),
        OwnCommand(TMainMenu::File, 5, 1, QStringLiteral("退出系统"), [this] { close(); }),
    };
}

QList<RModuleCommand> Tmain2Frm::ToolCommands() {
    return {
        OwnCommand(TMainMenu::Tools, 1, 1, QStringLiteral("记事本"),
                   [this] {
                       StartAccessory({QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"), QStringLiteral("mousepad"),
                                       QStringLiteral("kwrite"), QStringLiteral("kate"), QStringLiteral("xed"),
                                       QStringLiteral("pluma"), QStringLiteral("leafpad"), QStringLiteral("featherpad")},
                                      QStringLiteral("没有找到文本编辑器程序."));
                   }),
        OwnCommand(TMainMenu::Tools, 1, 2, QStringLiteral("计算器"),
                   [this] {
                       StartAccessory({QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
                                       QStringLiteral("mate-calc"), QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")},
                                      QStringLiteral("没有找到计算器程序."));
                   }),
    };
}

QList<RModuleCommand> Tmain2Frm::WindowCommands() {
    // Makes a command that applies one QWidget show method to every module window, such as
    // showMinimized for the minimize-all command.
    auto each = [this](void (QWidget::*show)()) {
        return [this, show] {
            for (QWidget* w : ModuleWindows())
                (w->*show)();
        };
    };
    return {
        OwnCommand(TMainMenu::Window, 1, 1, QStringLiteral("重叠"), [this] { ArrangeWindows(0); }),
        OwnCommand(TMainMenu::Window, 1, 2, QStringLiteral("横向并排"), [this] { ArrangeWindows(1); }),
        OwnCommand(TMainMenu::Window, 1, 3, QStringLiteral("竖向并排"), [this] { ArrangeWindows(2); }),
        OwnCommand(TMainMenu::Window, 2, 1, QStringLiteral("全部最小化"), each(&QWidget::showMinimized)),
        OwnCommand(TMainMenu::Window, 2, 2, QStringLiteral("全部最大化"), each(&QWidget::showMaximized)),
        OwnCommand(TMainMenu::Window, 2, 3, QStringLiteral("全部还原"), each(&QWidget::showNormal)),
        OwnCommand(TMainMenu::Window, 3, 1, QStringLiteral("全部关闭"), [this] { CloseAllChildren(); }),
    };
}

void Tmain2Frm::BuildMenus() {
    // Indexed below by int(command.Menu), so each menu's position in this list is the enum value
    // that selects it.
    const QList<QMenu*> menus{menuBar()->addMenu(QStringLiteral("文件(&F)")), menuBar()->addMenu(QStringLiteral("工资(&G)")),
                              menuBar()->addMenu(QStringLiteral("工具(&T)")), menuBar()->addMenu(QStringLiteral("窗口(&W)")),
                              menuBar()->addMenu(QStringLiteral("帮助(&H)"))};
    const RModuleCommand* previous = nullptr;
    for (const RModuleCommand& command : MenuCommands()) {
        // Commands on no menu are skipped here; they can still appear as start tiles.
        if (command.Menu == TMainMenu::None)
            continue;
        QMenu* menu = menus[int(command.Menu)];
        // A separator goes between sections of one menu: File section 3 followed by section 4 gets
        // one, while the first item of a new menu gets none.
        if (previous && previous->Menu == command.Menu && previous->Section != command.Section)
            menu->addSeparator();
        AddCommand(menu, command);
        previous = &command;
    }
    FToolsMenu = menus[int(TMainMenu::Tools)];
    // The links and the open windows follow their separators; both lists are rebuilt as they change.
    FToolsSeparator = FToolsMenu->addSeparator();
    FWindowMenu = menus[int(TMainMenu::Window)];
    FWindowMenu->addSeparator();
    // The window list is rebuilt each time the menu opens, so it shows the current windows with
    // the active one checked.
    connect(FWindowMenu, &QMenu::aboutToShow, this, &Tmain2Frm::RebuildWindowMenu);
}

void Tmain2Frm::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    // Four panels: panel 0 stretches, panel 1 shows the login id and panel 3 the connection's data
    // source.
    const int widths[] = {50, 50, 50, 200};
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setMinimumWidth(widths[i]);
        panel->setFrameShape(QFrame::StyledPanel);
        bar->addPermanentWidget(panel, i == 0 ? 1 : 0);
        FPanels << panel;
    }
    // The data source is read once, when the window is built, and is not refreshed later.
    FPanels[3]->setText(Db().ConnectionValue(QStringLiteral("Data Source")));
}

QAction* Tmain2Frm::FindAction(const QString& caption) const {
    // Searches one level of submenus only; the first action with exactly this caption wins.
    for (QAction* menu : menuBar()->actions())
        for (QAction* action : menu->menu()->actions())
            if (action->text() == caption)
                return action;
    return nullptr;
}

TzqImgBtn* Tmain2Frm::PictureButton(const QString& code) const {
    for (TzqImgBtn* button : FButtons + QList<TzqImgBtn*>{FExitButton, FTabButton})
        if (button->Code() == code)
            return button;
    return nullptr;
}

void Tmain2Frm::SetLoginId(const QString& loginId) {
    // Kept for the greeting shown when the pointer leaves a button.
    FLoginId = loginId;
    FPanels[1]->setText(loginId);
}

bool Tmain2Frm::Login() {
    // Unsaved work is settled before the dialog, so a cancelled login leaves every window as it was.
    if (!MayCloseAllChildren())
        return false;
    // A RunLogin set on this window is used instead of the global login dialog.
    const bool accepted = RunLogin ? RunLogin() : ::RunLogin();
    if (!accepted)
        return false;
    // The windows already agreed above, so they are closed without being asked again.
    CloseAllChildren(true);
    SetLoginId(CurrentOperator().LoginId);
    return true;
}

// Below the banner and the tab strip, down to the status bar: module windows go here, so the menu,
// the banner and the tabs stay in sight.
QRect Tmain2Frm::WorkArea() const {
    if (!isVisible() || isMinimized())
        return {};
    const QWidget* central = centralWidget();
    QRect area = central->rect();
    // The top edge is the tab strip's bottom in central-widget coordinates: banner 100 plus strip
    // 50 puts it at 150, or at 50 when the banner is hidden.
    area.setTop(FTabStrip->mapTo(central, QPoint(0, FTabStrip->height())).y());
    return {central->mapToGlobal(area.topLeft()), area.size()};
}

QString Tmain2Frm::Greeting() const { return QStringLiteral("%1: 您好! 欢迎您使用本系统.").arg(FLoginId); }

// Hints are built with CRLF; the label shows them with plain newlines.
void Tmain2Frm::ShowHint(const QString& text) { FHint->setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))); }

QList<QWidget*> Tmain2Frm::ModuleWindows() const {
    QList<QWidget*> windows;
    // Direct TWinFrm children only; a delete-on-close window is listed only while visible, any
    // other even when hidden.
    for (TWinFrm* window : findChildren<TWinFrm*>(Qt::FindDirectChildrenOnly))
        if (!window->testAttribute(Qt::WA_DeleteOnClose) || window->isVisible())
            windows << window;
    return windows;
}

void Tmain2Frm::CloseAllChildren(bool asked) {
    const QList<QWidget*> windows = ModuleWindows();
    // Walks the list in reverse, so the last child is closed first.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        // The cast holds because ModuleWindows returns only TWinFrm objects.
        auto* window = static_cast<TWinFrm*>(*it);
        if (asked)
            window->CloseAsked();
        else
            window->close();
    }
}

bool Tmain2Frm::MayCloseAllChildren() {
    const QList<QWidget*> windows = ModuleWindows();
    // Stops at the first window that refuses; those asked before it stay open and are not asked
    // again.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (!static_cast<TWinFrm*>(*it)->MayClose())
            return false;
    return true;
}

void Tmain2Frm::RebuildToolsMenu() {
    const QList<QAction*> actions = FToolsMenu->actions();
    // Everything after the separator is the previous link list; the fixed items before it stay.
    for (qsizetype i = actions.indexOf(FToolsSeparator) + 1; i < actions.size(); ++i) {
        FToolsMenu->removeAction(actions[i]);
        actions[i]->deleteLater();
    }
    // Without a connection the link list stays empty until the next rebuild.
    if (!Db().IsConnected())
        return;
    RunCommand([this] {
        for (const RLink& link : TLink::LoadAll()) {
            QAction* item = FToolsMenu->addAction(link.Title);
            item->setData(link.Id);
            item->setStatusTip(link.Note);
            item->setToolTip(link.Note);
            const int id = link.Id;
            // Only the Id is captured: the link is read again when chosen, so an edit since the
            // rebuild is used, and a deleted link does nothing.
            connect(item, &QAction::triggered, this, [id] {
                RunCommand([id] {
                    RLink stored;
                    if (TLink::Load(id, stored) && !TLink::Run(stored))
                        ShowInfo(QStringLiteral("无法打开 %1").arg(stored.Title));
                });
            });
        }
    });
}

void Tmain2Frm::RebuildWindowMenu() {
    for (QAction* item : FWindowItems) {
        // Only the items this method added are removed; the arrange and show commands above the
        // separator stay.
        FWindowMenu->removeAction(item);
        item->deleteLater();
    }
    FWindowItems.clear();
    const QList<QWidget*> windows = ModuleWindows();
    for (QWidget* window : windows) {
        QAction* item = FWindowMenu->addAction(window->windowTitle());
        item->setCheckable(true);
        // Checked marks the window that is active when the menu opens.
        item->setChecked(window->isActiveWindow());
        // QPointer turns null when the window is destroyed, so a stale item does nothing.
        QPointer<QWidget> target(window);
        connect(item, &QAction::triggered, this, [target] {
            if (target) {
                target->showNormal();
                target->raise();
                target->activateWindow();
            }
        });
        FWindowItems << item;
    }
}

void Tmain2Frm::ArrangeWindows(int mode) {
    const QList<QWidget*> windows = ModuleWindows();
    if (windows.isEmpty() || !screen())
        return;
    const QRect area = TWindowPlacement::Room(this, screen()->availableGeometry());
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        QWidget* w = windows[i];
        w->showNormal();
        if (mode == 0) {
            // Cascade: each window sits 30 pixels right and down of the previous one and keeps its
            // size.
            w->move(area.topLeft() + QPoint(30 * i, 30 * i));
        } else if (mode == 1) {
            // Stacked top to bottom: 3 windows in a 600-high area get 200 each; any remainder of
            // the division stays unused at the bottom.
            const int h = area.height() / n;
            w->setGeometry(area.left(), area.top() + i * h, area.width(), h);
        } else {
            // Side by side: 1000 pixels over 3 windows gives 333 each, with 1 pixel left over.
            const int wd = area.width() / n;
            w->setGeometry(area.left() + i * wd, area.top(), wd, area.height());
        }
        w->raise();
    }
}

void Tmain2Frm::StartAccessory(const QStringList& candidates, const QString& missing) {
    // The first candidate found is started; later ones are not tried even if starting it fails.
    for (const QString& name : candidates) {
        const QString program = Desktop().FindProgram(name);
        if (!program.isEmpty()) {
            // Started with no arguments and not waited for.
            Desktop().StartDetached(program, {});
            return;
        }
    }
    ShowInfo(missing);
}

void Tmain2Frm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Runs on every show, so the links reflect the table each time the window appears.
    RebuildToolsMenu();
}

void Tmain2Frm::keyPressEvent(QKeyEvent* event) {
    // Plain F1 only; Ctrl+F1 belongs to the help menu's shortcut.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        TaFrm::OpenHelp(TaFrm::HelpTopic(objectName(), {}), this);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void Tmain2Frm::closeEvent(QCloseEvent* event) {
    // A window whose unsaved work the user keeps keeps the program running too.
    if (!FExited && !MayCloseAllChildren()) {
        event->ignore();
        return;
    }
    RunExitSequence();
    QMainWindow::closeEvent(event);
}

void Tmain2Frm::RunExitSequence() {
    // Guards against a second run, such as a close event arriving after the sequence has already
    // closed the database.
    if (FExited)
        return;
    FExited = true;
    CloseAllChildren(true);
    // The window disappears before the exit hooks run.
    hide();
    // Each step runs even when an earlier one failed; the database is closed last.
    RunCommand([this] { FFacade.CountUse(); });
    RunCommand([this] { FFacade.ShowFeedback(false); });
    RunCommand([this] { FFacade.WriteExitOptions(); });
    RunCommand([this] { FFacade.AutoBackup(); });
    Db().SetConnected(false);
}

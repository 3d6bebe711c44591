/*
 * Shows the HTML help pages of the help folder beside the program, or a plain text file from the
 * program folder, in one help window tracked by a guarded pointer. Open reuses that window when
 * the asking window owns it; otherwise it deletes the window and builds a new one owned by the
 * asker's top-level window. ShowTopic and ShowTextFile both go through Open, fill the browser,
 * then Present brings the window to the front. The caption follows the loaded page's title.
 */
#include "ui/HelpWindow.h"
#include "data/HomeFolder.h"
#include "ui/KeyboardAccess.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowStacking.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QShortcut>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The QPointer turns null when the window is deleted, which it is on close, so Instance answers
// nullptr once help is closed.
QPointer<THelpWindow>& TheWindow() {
    static QPointer<THelpWindow> window;
    return window;
}

QString HelpFolder() {
    return QDir(ProgramFolder()).filePath(QStringLiteral("help"));
}

} // namespace

THelpWindow::THelpWindow(QWidget* owner, Qt::WindowFlags flags) : QWidget(owner, flags) {
    setObjectName(QStringLiteral("HelpWindow"));
    // Closing deletes the window, so the next request builds a fresh one.
    setAttribute(Qt::WA_DeleteOnClose);
    // Help left open must not keep the program running once the main window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("帮助"));

    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("HelpToolBar"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    FBrowser = new QTextBrowser(this);
    FBrowser->setObjectName(QStringLiteral("HelpBrowser"));
    // Links to outside addresses are handed to the desktop instead of being loaded into this
    // browser.
    FBrowser->setOpenExternalLinks(true);
    // Relative page names resolve against the help folder.
    FBrowser->setSearchPaths({HelpFolder()});
    QAction* contents = toolBar->addAction(QStringLiteral("目录(&C)"), this, [this] { ShowPage(ContentsTopic()); });
    contents->setObjectName(QStringLiteral("actContents"));
    QAction* back = toolBar->addAction(QStringLiteral("后退(&B)"), FBrowser, &QTextBrowser::backward);
    back->setObjectName(QStringLiteral("actBack"));
    // Back and forward start disabled and then follow the browser's history through the two
    // connections below.
    back->setEnabled(false);
    QAction* forward = toolBar->addAction(QStringLiteral("前进(&N)"), FBrowser, &QTextBrowser::forward);
    forward->setObjectName(QStringLiteral("actForward"));
    forward->setEnabled(false);
    connect(FBrowser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(FBrowser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    connect(FBrowser, &QTextBrowser::sourceChanged, this, &THelpWindow::UpdateCaption);
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);

    FNote = new QLabel(this);
    FNote->setObjectName(QStringLiteral("lblNote"));
    FNote->setWordWrap(true);
    FNote->setContentsMargins(8, 4, 8, 4);
    // The note stays hidden until ShowTopic falls back to the contents.
    FNote->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(FNote);
    layout->addWidget(FBrowser, 1);
    resize(760, 620);
    TKeyboardAccess::Prepare(this);
}

THelpWindow* THelpWindow::Instance() {
    return TheWindow();
}

// A topic with a slash or backslash is refused, so a topic can name only a page directly in the
// help folder. Example: salary gives help/salary.htm if that file exists, and empty otherwise.
QString THelpWindow::PageFile(const QString& topic) {
    if (topic.isEmpty() || topic.contains(u'/') || topic.contains(u'\\'))
        return {};
    const QString file = QDir(HelpFolder()).filePath(topic + QStringLiteral(".htm"));
    return QFileInfo::exists(file) ? file : QString();
}

// The help belongs to the window that asked: the window manager keeps it in front of that window, and
// a modal dialog that asked does not block it. Asked from another window, the one help window is made
// again there.
THelpWindow* THelpWindow::Open(QWidget* owner) {
    QPointer<THelpWindow>& window = TheWindow();
    QWidget* ownerWindow = owner ? owner->window() : nullptr;
    // A window owned by another window is deleted at once, not later, so the pointer is null and a
    // new window is built below for this owner.
    if (window && window->parentWidget() != ownerWindow) {
        window->close();
        delete window.data();
    }
    if (!window) {
        window = new THelpWindow(ownerWindow, TWindowStacking::ForOwner(ownerWindow, Qt::Dialog |
                                                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint));
        TWindowPlacement::Place(window, TWindowPlacement::TMode::OnOwner);
    }
    // The note is hidden on every request; only ShowTopic shows it again, and only when it falls
    // back.
    window->FNote->hide();
    return window;
}

THelpWindow* THelpWindow::ShowTopic(const QString& topic, QWidget* owner) {
    THelpWindow* window = Open(owner);
    // A topic without a page shows the contents, with a note naming the asking window's title, or
    // the topic when no owner was given. A missing contents page goes to ShowPage, which reports
    // the help as not installed.
    if (PageFile(topic).isEmpty() && topic != ContentsTopic()) {
        window->FNote->setText(
            QStringLiteral("\"%1\"还没有单独的帮助页面,下面是帮助的目录.").arg(owner ? owner->window()->windowTitle() : topic));
        window->FNote->show();
        window->ShowPage(ContentsTopic());
    } else {
        window->ShowPage(topic);
    }
    window->Present();
    return window;
}

THelpWindow* THelpWindow::ShowTextFile(const QString& name, QWidget* owner) {
    THelpWindow* window = Open(owner);
    QFile file(QDir(ProgramFolder()).filePath(name));
    // A text file has no topic, and the history is cleared so back and forward do not mix pages
    // with the file.
    window->FTopic.clear();
    window->FBrowser->clearHistory();
    if (file.open(QIODevice::ReadOnly))
        window->FBrowser->setPlainText(QString::fromUtf8(file.readAll()));
    else
        window->FBrowser->setPlainText(QStringLiteral("找不到文件 %1").arg(QDir::toNativeSeparators(file.fileName())));
    window->setWindowTitle(QStringLiteral("帮助 - %1").arg(name));
    window->Present();
    return window;
}

// Shows the window, lifts it above its siblings and gives it focus, so a window already open comes
// to the front.
void THelpWindow::Present() {
    show();
    raise();
    activateWindow();
}

void THelpWindow::ShowPage(const QString& topic) {
    const QString file = PageFile(topic);
    // The topic is recorded even when its page is missing.
    FTopic = topic;
    if (file.isEmpty()) {
        FBrowser->setPlainText(QStringLiteral("帮助页面没有随程序安装(%1).").arg(QDir::toNativeSeparators(HelpFolder())));
        // Plain text changes no source, so sourceChanged does not fire and the caption is updated
        // here; with no document title it reads 帮助.
        UpdateCaption();
        return;
    }
    // The browser loads a page only when its address changes; a text file shown meanwhile did not.
    const QUrl url = QUrl::fromLocalFile(file);
    if (FBrowser->source() == url)
        FBrowser->reload();
    else
        FBrowser->setSource(url);
}

void THelpWindow::UpdateCaption() {
    // The caption is the loaded page's title, or 帮助 when the page has none.
    const QString title = FBrowser->documentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("帮助") : title);
}

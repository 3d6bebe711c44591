#include "data/DataSet.h"
#include "data/ScriptedPrompter.h"
#include "report/ReportDocument.h"
#include "report/designer/ReportDesigner.h"
#include "report/designer/ReportPreview.h"
#include "ui/HelpWindow.h"
#include "ui/Win.h"
#include "ui/WindowPlacement.h"
#include "ui/aDlg.h"
#include "ui/zqGridcx.h"
#include <QAccessible>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

// The kinds of window a module window opens, each made with the owner it is opened from.
QWidget* MakeWindow(const QString& kind, QWidget* owner) {
    if (kind == u"dialog")
        return new TADlgFrm(owner);
    if (kind == u"window")
        return new TaFrm(owner, Qt::Window);
    if (kind == u"preview")
        return new TReportPreview({}, QStringLiteral("工资表"), owner);
    if (kind == u"designer")
        return new TReportDesigner(TReportDocument(), QStringLiteral("工资表"), owner);
    return THelpWindow::ShowTopic(QStringLiteral("main2"), owner);
}

// A window of the program's base with a tool bar holding a command and a drop-down, and a push button
// with a menu below it, as the list windows have them.
struct TMenuWindow {
    TWinFrm* Window;
    QToolButton* Output;
    QPushButton* Add;
};

TMenuWindow MenuWindow() {
    auto* window = new TWinFrm;
    auto* layout = new QVBoxLayout(window);
    auto* bar = new QToolBar(window);
    bar->addAction(QStringLiteral("新建"));
    auto* output = new QToolButton(bar);
    output->setText(QStringLiteral("输出"));
    output->setPopupMode(QToolButton::InstantPopup);
    auto* outputMenu = new QMenu(output);
    outputMenu->addAction(QStringLiteral("打印"));
    output->setMenu(outputMenu);
    bar->addWidget(output);
    layout->addWidget(bar);
    auto* add = new QPushButton(QStringLiteral("添加(&A)"), window);
    auto* addMenu = new QMenu(add);
    addMenu->addAction(QStringLiteral("添加子项..."));
    add->setMenu(addMenu);
    layout->addWidget(add);
    return {window, output, add};
}

// Presses the key on the button and answers which menu popped up (and closes it again).
QMenu* MenuOpenedBy(QWidget* button, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMenu* opened = nullptr;
    QTimer::singleShot(0, [&opened] {
        opened = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (opened)
            opened->close();
    });
    QTest::keyClick(button, key, modifiers);
    QCoreApplication::processEvents();
    return opened;
}

} // namespace

class TestWindows : public QObject {
    Q_OBJECT
    TScriptedPrompter FPrompts;
    std::unique_ptr<TPrompterScope> FScope;

private Q_SLOTS:
    void init() { FScope = std::make_unique<TPrompterScope>(FPrompts); }
    void cleanup() {
        delete THelpWindow::Instance();
        FScope.reset();
    }

    void windowsOpenedFromAModuleWindowStandInFront_data() {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"dialog", "window", "preview", "designer", "help"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    // Module windows stay on top of the main window; what opens while one is shown, from it or from
    // the main window, would come up behind it.
    void windowsOpenedFromAModuleWindowStandInFront() {
        QFETCH(QString, kind);
        QWidget mainWindow;
        mainWindow.show();
        auto* module = new TWinFrm(&mainWindow);
        module->show();
        for (QWidget* owner : {static_cast<QWidget*>(module), &mainWindow}) {
            QWidget* opened = MakeWindow(kind, owner);
            QVERIFY(opened->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            delete opened;
        }
        // With no module window shown nothing stays on top.
        module->close();
        QWidget* opened = MakeWindow(kind, &mainWindow);
        QVERIFY(!opened->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        delete opened;
    }

    void placement_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("room");
        QTest::addColumn<QRect>("inside");
        QTest::newRow("already inside") << QRect(100, 100, 200, 100) << QRect(0, 0, 800, 600) << QRect(100, 100, 200, 100);
        QTest::newRow("above and left") << QRect(-50, -20, 200, 100) << QRect(0, 30, 800, 600) << QRect(0, 30, 200, 100);
        QTest::newRow("below and right") << QRect(700, 550, 200, 100) << QRect(0, 0, 800, 600) << QRect(600, 500, 200, 100);
        QTest::newRow("larger") << QRect(10, 10, 1000, 700) << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600);
    }
    // Every window lies fully on the screen, shrunk when it is larger.
    void placement() {
        QFETCH(QRect, frame);
        QFETCH(QRect, room);
        QFETCH(QRect, inside);
        QCOMPARE(TWindowPlacement::Inside(frame, room), inside);
    }

    // A dialog comes up on its owner; one too large for the screen is cut down to it.
    void dialogsComeUpOnTheirOwner() {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        TWinFrm owner;
        owner.setGeometry(QRect(available.topLeft() + QPoint(40, 60), QSize(300, 200)));
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        TADlgFrm dialog(&owner);
        dialog.resize(120, 80);
        dialog.show();
        QVERIFY((dialog.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength() <= 2);
        dialog.hide();
        dialog.resize(available.width() + 200, available.height() + 200);
        dialog.show();
        QVERIFY(available.contains(dialog.frameGeometry()));
    }

    // Window managers such as openbox offer to maximise any window that can be resized; a window that
    // asks for no such button (the login) keeps its size, so they offer none.
    void titleOnlyWindowsKeepTheirSize() {
        TaFrm titleOnly(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        titleOnly.resize(359, 277);
        titleOnly.show();
        QCOMPARE(titleOnly.minimumSize(), QSize(359, 277));
        QCOMPARE(titleOnly.maximumSize(), QSize(359, 277));
        // Minimised by the window manager anyway, it comes back.
        titleOnly.setWindowState(Qt::WindowMinimized);
        QTRY_VERIFY(!titleOnly.isMinimized());
        QVERIFY(titleOnly.isVisible());
        TADlgFrm dialog;
        dialog.show();
        QVERIFY(dialog.minimumSize() != dialog.maximumSize());
        dialog.setWindowState(Qt::WindowMinimized);
        QCoreApplication::processEvents();
        QVERIFY(dialog.isMinimized());
    }

    void f1ShowsTheWindowsTopic_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("page");
        QTest::newRow("report window") << "ReporterFrm" << "Reporter.htm";
        QTest::newRow("account sets") << "gzAccountListFrm" << "gzAccountList.htm";
        QTest::newRow("preview") << "preview" << "ReportPreview.htm";
        QTest::newRow("designer") << "designer" << "ReportDesigner.htm";
        QTest::newRow("without a page") << "NoSuchFrm" << "main2.htm";
    }
    // Help is the program's own window over the pages shipped with it.
    void f1ShowsTheWindowsTopic() {
        QFETCH(QString, kind);
        QFETCH(QString, page);
        TWinFrm module;
        module.setWindowTitle(QStringLiteral("打印"));
        module.show();
        QWidget* window = kind == u"preview" || kind == u"designer" ? MakeWindow(kind, &module) : new TaFrm(&module);
        if (kind.endsWith(QStringLiteral("Frm")))
            window->setObjectName(kind);
        window->show();
        QTest::keyClick(window, Qt::Key_F1);
        THelpWindow* help = THelpWindow::Instance();
        QVERIFY(help && help->isVisible());
        QCOMPARE(help->Browser()->source().fileName(), page);
        QVERIFY(!help->Browser()->documentTitle().isEmpty());
        // It belongs to the window that asked, in front of it, and a modal window does not block it.
        QCOMPARE(help->parentWidget(), window);
        QVERIFY(help->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(help->Note()->isVisibleTo(help), page == u"main2.htm");
        delete window;
        QVERIFY(!THelpWindow::Instance());
    }

    // Keyboard users reach every button of a tool bar with Tab and open a drop-down with Down as well
    // as with Space; assistive tools read each menu by its button's name.
    void menuButtonsOpenFromTheKeyboard() {
        const TMenuWindow w = MenuWindow();
        std::unique_ptr<TWinFrm> owner(w.Window);
        w.Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.Window));
        for (QToolButton* button : w.Window->findChild<QToolBar*>()->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
            if (button->isVisible())
                QVERIFY2(button->focusPolicy() & Qt::TabFocus, qPrintable(button->text()));
        QCOMPARE(QAccessible::queryAccessibleInterface(w.Output->menu())->text(QAccessible::Name), QStringLiteral("输出"));
        QCOMPARE(QAccessible::queryAccessibleInterface(w.Add->menu())->text(QAccessible::Name), QStringLiteral("添加"));
        for (QWidget* button : {static_cast<QWidget*>(w.Output), static_cast<QWidget*>(w.Add)}) {
            QMenu* menu = button == w.Output ? w.Output->menu() : w.Add->menu();
            button->setFocus();
            QCOMPARE(MenuOpenedBy(button, Qt::Key_Down), menu);
            QCOMPARE(MenuOpenedBy(button, Qt::Key_Down, Qt::AltModifier), menu);
            QCOMPARE(MenuOpenedBy(button, Qt::Key_Space), menu);
        }
    }

    // In a list Tab moves on to the next control; only a grid being edited goes from cell to cell.
    void tabLeavesAListGrid() {
        TDataSet set;
        set.AddField(QStringLiteral("Name"), TFieldType::Text, QStringLiteral("姓名"));
        set.CreateDataSet();
        set.AppendRecord({QStringLiteral("张三")});
        set.AppendRecord({QStringLiteral("李四")});
        TWinFrm window;
        auto* layout = new QVBoxLayout(&window);
        auto* grid = new TzqGridcx(&window);
        grid->SetDataSet(&set);
        layout->addWidget(grid);
        auto* next = new QPushButton(QStringLiteral("确定"), &window);
        layout->addWidget(next);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        grid->View()->setFocus();
        grid->View()->setCurrentIndex(grid->View()->model()->index(0, 0));
        QTest::keyClick(grid->View(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
        grid->SetReadOnly(false);
        grid->View()->setFocus();
        QTest::keyClick(grid->View(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), grid->View());
    }
};

QTEST_MAIN(TestWindows)
#include "tst_windows.moc"

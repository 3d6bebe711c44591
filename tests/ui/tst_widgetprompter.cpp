/*
 * Drives TWidgetPrompter::Message against real QMessageBox windows. Message does not return until
 * its box closes, so each test first arms WhenBoxShows. That helper polls the top-level widgets on
 * a timer and passes the first visible message box to a callback, which reads it and then clicks,
 * presses a key or accepts. The static helpers QtFilter, DisplayText and TitleWidth are checked
 * directly, with no box.
 */
#include "ui/Win.h"
#include "ui/WidgetPrompter.h"
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// The real message box, answered by clicking its buttons as a user would.
class TestWidgetPrompter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clicksReturnTheButton_data();
    void clicksReturnTheButton();
    void escapeCancels();
    void filtersAndTexts();
    void boxesShowTheirWholeCaption();
    void boxesStandInFrontOfTheirOwner();

private:
    // Has to be armed before Message is called, because Message only returns once the box has been
    // answered.
    static void WhenBoxShows(const std::function<void(QMessageBox*)>& act);
};

// Polls every 10 ms until a visible QMessageBox appears; the timer has no parent and removes
// itself with deleteLater once it acts.
void TestWidgetPrompter::WhenBoxShows(const std::function<void(QMessageBox*)>& act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    // timer and act are captured by value because the lambda runs after WhenBoxShows has returned.
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                // The timer is stopped before act runs, so one box is handled only once even if
                // act lets further events through.
                timer->stop();
                timer->deleteLater();
                act(box);
                return;
            }
    });
    timer->start();
}

void TestWidgetPrompter::clicksReturnTheButton_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("expected");
    // A caption must equal the button text exactly, including its mnemonic marker, or the callback
    // clicks nothing.
    QTest::newRow("yes") << "是(&Y)" << int(TPromptButton::Yes);
    QTest::newRow("no") << "否(&N)" << int(TPromptButton::No);
}

void TestWidgetPrompter::clicksReturnTheButton() {
    QFETCH(QString, caption);
    QFETCH(int, expected);
    QString shownText;
    QStringList captions;
    // The locals captured by reference are still alive when the callback runs, because Message
    // only returns after the click closes the box.
    WhenBoxShows([&](QMessageBox* box) {
        shownText = box->text();
        for (QAbstractButton* b : box->buttons())
            captions << b->text();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == caption)
                b->click();
    });
    TWidgetPrompter prompter;
    // The message has line breaks in front and a tab behind; the box is expected to show it
    // without them.
    TMessageRequest request{QStringLiteral("提示"), QStringLiteral("\r\n确定要保存吗?\t"), TPromptIcon::Question,
                            {TPromptButton::Yes, TPromptButton::No}, TPromptButton::Yes};
    QCOMPARE(int(prompter.Message(request)), expected);
    QCOMPARE(shownText, QStringLiteral("确定要保存吗?"));
    // Both lists are sorted, so the order in which the box places its buttons does not matter.
    captions.sort();
    QStringList wanted{QStringLiteral("否(&N)"), QStringLiteral("是(&Y)")};
    wanted.sort();
    QCOMPARE(captions, wanted);
}

void TestWidgetPrompter::escapeCancels() {
    // Escape has to give Cancel even though Ok is the default button.
    WhenBoxShows([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
    TWidgetPrompter prompter;
    TMessageRequest request{QStringLiteral("提示"), QStringLiteral("\r您确定要删除 当前记录 吗?\t\t"),
                            TPromptIcon::Warning, {TPromptButton::Ok, TPromptButton::Cancel}, TPromptButton::Ok};
    QCOMPARE(prompter.Message(request), TPromptButton::Cancel);
}

void TestWidgetPrompter::filtersAndTexts() {
    // Each "name|pattern" pair becomes "name (pattern)" and pairs are joined with ";;". Semicolons
    // inside a pattern become spaces, as in "*.xls;*.xlsx" giving "(*.xls *.xlsx)". A string with
    // no '|' passes through unchanged.
    QCOMPARE(TWidgetPrompter::QtFilter(QStringLiteral("Fr3文件|*.Fr3|所有文件|*.*")),
             QStringLiteral("Fr3文件 (*.Fr3);;所有文件 (*.*)"));
    QCOMPARE(TWidgetPrompter::QtFilter(QStringLiteral("表格|*.xls;*.xlsx")), QStringLiteral("表格 (*.xls *.xlsx)"));
    QCOMPARE(TWidgetPrompter::QtFilter(QStringLiteral("Text (*.txt)")), QStringLiteral("Text (*.txt)"));
    // Outer whitespace goes and CRLF becomes LF, while the line break between the two lines stays.
    QCOMPARE(TWidgetPrompter::DisplayText(QStringLiteral("\r\n第一行\r\n第二行\t\t")), QStringLiteral("第一行\n第二行"));
}

// A short text would size the box below its caption, and the title bar would cut it (瑞禾…统).
void TestWidgetPrompter::boxesShowTheirWholeCaption() {
    int width = 0;
    WhenBoxShows([&width](QMessageBox* box) {
        // Read inside the callback while the box is still up; the number is printed if the check
        // fails.
        width = box->width();
        box->accept();
    });
    TWidgetPrompter prompter;
    const QString caption = QStringLiteral("瑞禾工资管理系统");
    prompter.Message({caption, QStringLiteral("网络版"), TPromptIcon::Information, {TPromptButton::Ok}, TPromptButton::Ok});
    QVERIFY2(width >= TWidgetPrompter::TitleWidth(caption), qPrintable(QString::number(width)));
    // Requires TitleWidth to exceed the caption's plain advance in the application font by more
    // than 100 px.
    QVERIFY(TWidgetPrompter::TitleWidth(caption) > QFontMetrics(QApplication::font()).horizontalAdvance(caption) + 100);
}

// Asked for from a module window, which stays on top, the box must stay on top too to be seen.
void TestWidgetPrompter::boxesStandInFrontOfTheirOwner() {
    TWinFrm module;
    // The module window is shown and made active before Message runs, so the box is raised while
    // it is the active window.
    module.show();
    QApplication::setActiveWindow(&module);
    bool onTop = false;
    WhenBoxShows([&onTop](QMessageBox* box) {
        onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        box->accept();
    });
    TWidgetPrompter prompter;
    prompter.Message({QStringLiteral("提示"), QStringLiteral("已保存"), TPromptIcon::Information, {TPromptButton::Ok},
                      TPromptButton::Ok});
    QVERIFY(onTop);
}

QTEST_MAIN(TestWidgetPrompter)
#include "tst_widgetprompter.moc"

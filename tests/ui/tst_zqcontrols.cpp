/*
 * Tests the typed input controls: the edit box with its typing rules and typed getters and
 * setters, the combo box, the memo, the date-time picker with its empty state, the link label,
 * photo tiles, the image box and the picture dialog. init and cleanup put a fresh
 * TScriptedPrompter in place for each test through a TPrompterScope. Prompts and file dialogs
 * raised by the controls are then answered from its queued FileAnswers and their texts collected,
 * instead of being shown. Each data-driven test pairs a _data table with a function that fetches
 * the columns. Focus and colour tests show a window and wait until it is active before checking
 * palettes.
 */
#include "data/Errors.h"
#include "data/ScriptedPrompter.h"
#include "ui/ImageDlg.h"
#include "ui/zqColors.h"
#include "ui/zqComboBox.h"
#include "ui/Win.h"
#include "ui/zqDateTimePicker.h"
#include "ui/zqEdit.h"
#include "ui/zqImageBox.h"
#include "ui/zqLabel.h"
#include "ui/zqMemo.h"
#include "ui/zqPhoto.h"
#include "ui/zqPicture.h"
#include <QCalendarWidget>
#include <QCheckBox>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

// The typed input controls: what a clerk can type, what the getters read, focus colours and
// Enter moving on, the date picker's empty state, and the photo tiles and picture dialog.
class TestZqControls : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void typingRules_data();
    void typingRules();
    void reading_data();
    void reading();
    void writing_data();
    void writing();
    void enterMovesFocusAndColoursFollow();
    void aWindowDeletedWhileItsComboHasTheFocus_data();
    void aWindowDeletedWhileItsComboHasTheFocus();
    void readOnlyBoxesTurnYellow();
    void pickerCanBeEmpty();
    void pickingFromTheCalendarGivesAValue();
    void aPickerAtItsOwnSizeShowsTheWholeDate();
    void dropDownListDeleteClearsTheChoice();
    void linkLabelColours();
    void photoFitting_data();
    void photoFitting();
    void imageBoxLaysOutAndSelects();
    void imageDialogPictures_data();
    void imageDialogPictures();
    void imageDialogOkAsksTheCallback();

private:
    // Replaced for each test, so texts and queued answers from one test cannot reach the next.
    std::unique_ptr<TScriptedPrompter> FPrompts;
    std::unique_ptr<TPrompterScope> FScope;
    // One temporary folder for the whole class, removed when the test object goes. Each row of
    // imageDialogPictures uses its own file name, and copy.png is overwritten.
    QTemporaryDir FFolder;
};

void TestZqControls::init() {
    FPrompts = std::make_unique<TScriptedPrompter>();
    FScope = std::make_unique<TPrompterScope>(*FPrompts);
}

void TestZqControls::cleanup() {
    // The scope is released before the prompter it refers to is freed.
    FScope.reset();
    FPrompts.reset();
}

void TestZqControls::typingRules_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    // Number boxes take one point, only after a digit, and no second leading zero; yet "0.0" still
    // takes a "0", so that rule looks only at a lone "0". Minus signs, letters and a non-ASCII
    // digit are refused. Integer boxes take digits only. etFree takes anything.
    QTest::newRow("second point") << int(etNumber) << "12.5"
                                  << "." << false;
    QTest::newRow("point first") << int(etNumber) << ""
                                 << "." << false;
    QTest::newRow("point after digits") << int(etNumber) << "12"
                                        << "." << true;
    QTest::newRow("second leading zero") << int(etNumber) << "0"
                                         << "0" << false;
    QTest::newRow("digit after zero") << int(etNumber) << "0"
                                      << "5" << true;
    QTest::newRow("zero after point") << int(etNumber) << "0.0"
                                      << "0" << true;
    QTest::newRow("minus in number") << int(etNumber) << ""
                                     << "-" << false;
    QTest::newRow("letter in number") << int(etNumber) << "1"
                                      << "a" << false;
    QTest::newRow("full-width digit") << int(etNumber) << "1" << QString(QChar(0xFF11)) << false;
    QTest::newRow("point in integer") << int(etInteger) << "12"
                                      << "." << false;
    QTest::newRow("digit in integer") << int(etInteger) << "12"
                                      << "3" << true;
    QTest::newRow("minus in integer") << int(etInteger) << ""
                                      << "-" << false;
    QTest::newRow("anything free") << int(etFree) << "ab"
                                   << "-" << true;
}

void TestZqControls::typingRules() {
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    TzqEdit edit;
    edit.SetEditType(TEditType(type));
    edit.setText(text);
    // Moves the cursor to the end, so an accepted character is appended and the result can be
    // compared with text + typed.
    edit.end(false);
    // Sent as the keyboard delivers it: a key with its text (also one no Latin-1 key produces).
    const QChar c = typed.at(0);
    // For ASCII the uppercase code equals Qt's key code for letters and digits. Any other
    // character is sent as Key_unknown with the character only in the event text, so the box must
    // judge by the text.
    QKeyEvent press(QEvent::KeyPress, c.unicode() < 128 ? int(c.toUpper().unicode()) : int(Qt::Key_unknown),
                    Qt::NoModifier, typed);
    QApplication::sendEvent(&edit, &press);
    QCOMPARE(edit.text(), accepted ? text + typed : text);
    // The static rule must give the same verdict as the key handling.
    QCOMPARE(TzqEdit::AcceptsChar(TEditType(type), text, typed.at(0)), accepted);
}

void TestZqControls::reading_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("getter");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<QString>("error");
    const QVariant null;
    // An empty error column means the getter must succeed; otherwise it must throw an EAppError
    // with exactly that message. AsVariant reads empty text as null, while AsInteger and AsDouble
    // read it as 0. Dates accept unpadded "2013-1-5" but refuse an impossible day or trailing
    // characters. A date-time without a time reads as midnight.
    QTest::newRow("empty number variant") << int(etNumber) << "AsVariant"
                                          << "" << null << "";
    QTest::newRow("number variant") << int(etNumber) << "AsVariant"
                                    << "12.5" << QVariant(12.5) << "";
    QTest::newRow("bad number") << int(etNumber) << "AsVariant"
                                << "1.2.3" << null << "\"1.2.3\" 不是有效的数字.";
    QTest::newRow("empty integer variant") << int(etInteger) << "AsVariant"
                                           << "" << null << "";
    QTest::newRow("integer variant") << int(etInteger) << "AsVariant"
                                     << "42" << QVariant(42) << "";
    QTest::newRow("bad integer") << int(etInteger) << "AsVariant"
                                 << "4.2" << null << "\"4.2\" 不是有效的整数.";
    QTest::newRow("free text") << int(etFree) << "AsVariant"
                               << "abc" << QVariant(QStringLiteral("abc")) << "";
    QTest::newRow("empty free text") << int(etFree) << "AsVariant"
                                     << "" << null << "";
    QTest::newRow("empty AsInteger") << int(etInteger) << "AsInteger"
                                     << "" << QVariant(0) << "";
    QTest::newRow("empty AsDouble") << int(etNumber) << "AsDouble"
                                    << "" << QVariant(0.0) << "";
    QTest::newRow("date") << int(etFree) << "AsDate"
                          << "2013-01-05" << QVariant(QDate(2013, 1, 5)) << "";
    QTest::newRow("short date") << int(etFree) << "AsDate"
                                << "2013-1-5" << QVariant(QDate(2013, 1, 5)) << "";
    QTest::newRow("empty date") << int(etFree) << "AsDate"
                                << "" << null << "";
    QTest::newRow("bad date") << int(etFree) << "AsDate"
                              << "2013-02-30" << null << "\"2013-02-30\" 不是有效的日期.";
    QTest::newRow("date with junk") << int(etFree) << "AsDate"
                                    << "2013-01-05x" << null << "\"2013-01-05x\" 不是有效的日期.";
    QTest::newRow("date-time") << int(etFree) << "AsDateTime"
                               << "2013-01-05 08:30:15"
                               << QVariant(QDateTime(QDate(2013, 1, 5), QTime(8, 30, 15))) << "";
    QTest::newRow("date-time without time")
        << int(etFree) << "AsDateTime"
        << "2013-01-05" << QVariant(QDateTime(QDate(2013, 1, 5), QTime(0, 0))) << "";
}

void TestZqControls::reading() {
    QFETCH(int, type);
    QFETCH(QString, getter);
    QFETCH(QString, text);
    QFETCH(QVariant, expected);
    QFETCH(QString, error);
    TzqEdit edit;
    edit.SetEditType(TEditType(type));
    edit.setText(text);
    // Chooses the getter by its name in the row; any other name falls back to AsVariant.
    const auto read = [&]() -> QVariant {
        if (getter == u"AsInteger")
            return edit.AsInteger();
        if (getter == u"AsDouble")
            return edit.AsDouble();
        if (getter == u"AsDate")
            return edit.AsDate();
        if (getter == u"AsDateTime")
            return edit.AsDateTime();
        return edit.AsVariant();
    };
    // A row that expects an error ends in the catch, and only its message is compared. A getter
    // that succeeds where an error was expected fails on the check that follows. A throw where
    // none was expected fails against the empty message.
    try {
        const QVariant value = read();
        QVERIFY2(error.isEmpty(), "the getter should have failed");
        // Nullness is compared on its own before the values, so a row expecting null needs a
        // variant that really is null.
        QCOMPARE(value.isNull(), expected.isNull());
        QCOMPARE(value, expected);
    } catch (const EAppError& e) {
        QCOMPARE(e.Message(), error);
    }
}

void TestZqControls::writing_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("setter");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    // Zero given through SetAsInteger or SetAsDouble empties the box, while a zero through
    // AsVariant shows "0" and a null variant empties it. A double is written in its shortest form,
    // so 0.1 + 0.2 shows "0.3". Dates are zero-padded, and date-times include seconds.
    QTest::newRow("zero integer empties") << int(etInteger) << "AsInteger" << QVariant(0) << "";
    QTest::newRow("integer") << int(etInteger) << "AsInteger" << QVariant(-7) << "-7";
    QTest::newRow("zero double empties") << int(etNumber) << "AsDouble" << QVariant(0.0) << "";
    QTest::newRow("shortest double") << int(etNumber) << "AsDouble" << QVariant(0.1 + 0.2) << "0.3";
    QTest::newRow("variant zero shows") << int(etNumber) << "AsVariant" << QVariant(0.0) << "0";
    QTest::newRow("variant null empties") << int(etInteger) << "AsVariant" << QVariant() << "";
    QTest::newRow("variant integer") << int(etInteger) << "AsVariant" << QVariant(12) << "12";
    QTest::newRow("variant text") << int(etFree) << "AsVariant" << QVariant(QStringLiteral("张三")) << "张三";
    QTest::newRow("date") << int(etFree) << "AsDate" << QVariant(QDate(2013, 1, 5)) << "2013-01-05";
    QTest::newRow("null date empties") << int(etFree) << "AsDate" << QVariant() << "";
    QTest::newRow("date-time") << int(etFree) << "AsDateTime"
                               << QVariant(QDateTime(QDate(2013, 1, 5), QTime(8, 30)))
                               << "2013-01-05 08:30:00";
}

void TestZqControls::writing() {
    QFETCH(int, type);
    QFETCH(QString, setter);
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    TzqEdit edit;
    edit.SetEditType(TEditType(type));
    // Starting from "old" shows that each setter replaces the text, including when it empties it.
    edit.setText(QStringLiteral("old"));
    if (setter == u"AsInteger")
        edit.SetAsInteger(value.toInt());
    else if (setter == u"AsDouble")
        edit.SetAsDouble(value.toDouble());
    else if (setter == u"AsDate")
        edit.SetAsDate(value);
    else if (setter == u"AsDateTime")
        edit.SetAsDateTime(value);
    else
        edit.SetAsVariant(value);
    QCOMPARE(edit.text(), text);
}

void TestZqControls::aWindowDeletedWhileItsComboHasTheFocus_data() {
    QTest::addColumn<bool>("dropDownList");
    QTest::newRow("editable") << false;
    QTest::newRow("drop-down list") << true;
}

void TestZqControls::aWindowDeletedWhileItsComboHasTheFocus() {
    // Deletes the whole window while its combo box holds the focus, both as an editable box and as
    // a drop-down list.
    QFETCH(bool, dropDownList);
    auto* window = new TWinFrm;
    auto* layout = new QVBoxLayout(window);
    auto* edit = new TzqEdit(window);
    auto* combo = new TzqComboBox(window);
    combo->SetDropDownList(dropDownList);
    combo->addItems({QStringLiteral("正式工"), QStringLiteral("合同工")});
    layout->addWidget(edit);
    layout->addWidget(combo);
    window->show();
    // Focus only reaches a widget in the active window, so the test waits for activation and then
    // polls until the combo has the focus.
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    combo->setFocus();
    QTRY_VERIFY(combo->hasFocus());
    const QPointer<TzqComboBox> watch(combo);
    delete window;
    // QPointer turns null once the combo object is destroyed, so this shows the combo went down
    // with its window.
    QVERIFY(!watch);
}

void TestZqControls::enterMovesFocusAndColoursFollow() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new TzqEdit(&window);
    auto* combo = new TzqComboBox(&window);
    auto* memo = new TzqMemo(&window);
    auto* last = new TzqEdit(&window);
    for (QWidget* w : std::initializer_list<QWidget*>{first, combo, memo, last})
        layout->addWidget(w);
    // Read before the window shows, so the colour restored on leaving is compared with the box's
    // own starting colour.
    const QColor before = first->palette().color(QPalette::Base);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    first->setFocus();
    QTRY_VERIFY(first->hasFocus());
    // A focused box paints its Base colour Aqua; the other boxes are left as they are.
    QCOMPARE(first->palette().color(QPalette::Base), zqColors::Aqua());

    // Return and Enter both move the focus on. The edit then gets back its earlier colour, while
    // the combo and the memo go to White.
    QTest::keyClick(first, Qt::Key_Return);
    QTRY_VERIFY(combo->hasFocus());
    QCOMPARE(first->palette().color(QPalette::Base), before);
    QCOMPARE(combo->palette().color(QPalette::Base), zqColors::Aqua());

    QTest::keyClick(combo, Qt::Key_Enter);
    QTRY_VERIFY(memo->hasFocus());
    QCOMPARE(combo->palette().color(QPalette::Base), zqColors::White());
    QCOMPARE(memo->palette().color(QPalette::Base), zqColors::Aqua());
    memo->setFocus(); // a memo takes Enter as a new line; the focus goes on by Tab
    last->setFocus();
    QTRY_VERIFY(last->hasFocus());
    QCOMPARE(memo->palette().color(QPalette::Base), zqColors::White());

    // Shift+Return goes back to the memo, the previous widget in focus order. The key is used up
    // and not typed, so the last box stays empty.
    QTest::keyClick(last, Qt::Key_Return, Qt::ShiftModifier);
    QTRY_VERIFY(memo->hasFocus());
    QVERIFY(last->text().isEmpty());

    // Without TabOnEnter the key stays with the box.
    combo->setFocus();
    QTRY_VERIFY(combo->hasFocus());
    // With TabOnEnter off, Return leaves the focus on the combo.
    combo->SetTabOnEnter(false);
    QTest::keyClick(combo, Qt::Key_Return);
    QVERIFY(combo->hasFocus());
}

void TestZqControls::readOnlyBoxesTurnYellow() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new TzqEdit(&window);
    auto* memo = new TzqMemo(&window);
    auto* other = new TzqEdit(&window);
    layout->addWidget(edit);
    layout->addWidget(memo);
    layout->addWidget(other);
    edit->setReadOnly(true);
    memo->setReadOnly(true);
    // Cream is set before focusing, so the colour restored afterwards can be told apart from a
    // default Base.
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, zqColors::Cream());
    edit->setPalette(p);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    // A read-only box turns Yellow when focused, not Aqua, and goes back to its earlier colour
    // once the focus leaves.
    QCOMPARE(edit->palette().color(QPalette::Base), zqColors::Yellow());
    memo->setFocus();
    QTRY_VERIFY(memo->hasFocus());
    QCOMPARE(edit->palette().color(QPalette::Base), zqColors::Cream());
    QCOMPARE(memo->palette().color(QPalette::Base), zqColors::Yellow());
    // A box that keeps its parent's colour is left alone.
    other->SetParentColor(true);
    // Read after SetParentColor, so the check covers only the change that focusing might make.
    const QColor otherBefore = other->palette().color(QPalette::Base);
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    QCOMPARE(other->palette().color(QPalette::Base), otherBefore);
}

// The check box sits inside the box before the date; a form that gives the picker only the size it
// asks for must still show the date to its end.
void TestZqControls::aPickerAtItsOwnSizeShowsTheWholeDate() {
    QWidget form;
    auto* layout = new QHBoxLayout(&form);
    auto* picker = new TzqDateTimePicker(&form);
    layout->addWidget(picker);
    // The stretch takes the spare width, so the picker gets only its own size hint.
    layout->addStretch(1);
    picker->SetAsDate(QDate(2026, 12, 28));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QLineEdit* edit = picker->findChild<QLineEdit*>();
    const QMargins margins = edit->textMargins();
    // The width left for text is the contents width minus the line edit's text margins. It must
    // cover the full pixel advance of the shown date in the edit's font.
    const int room = edit->contentsRect().width() - margins.left() - margins.right();
    QVERIFY2(room >= edit->fontMetrics().horizontalAdvance(edit->text()),
             qPrintable(QStringLiteral("%1 px for \"%2\"").arg(room).arg(edit->text())));
}

void TestZqControls::pickerCanBeEmpty() {
    TzqDateTimePicker picker;
    // A new picker has its check box shown but unticked, so every getter is null while the widget
    // itself still displays today.
    QVERIFY(picker.ShowCheckbox());
    QVERIFY(!picker.Checked());
    QVERIFY(picker.AsDate().isNull());
    QVERIFY(picker.AsTime().isNull());
    QVERIFY(picker.AsDateTime().isNull());
    QCOMPARE(picker.date(), QDate::currentDate());

    // Setting a date ticks the box, and a later SetAsTime keeps that date and adds the time.
    picker.SetAsDate(QDate(2013, 1, 5));
    QVERIFY(picker.Checked());
    QVERIFY(picker.CheckBox()->isChecked());
    QCOMPARE(picker.AsDate(), QVariant(QDate(2013, 1, 5)));
    picker.SetAsTime(QTime(8, 30));
    QCOMPARE(picker.AsDateTime(), QVariant(QDateTime(QDate(2013, 1, 5), QTime(8, 30))));
    QCOMPARE(picker.AsTime(), QVariant(QTime(8, 30)));

    // A null date or Clear unticks the box and sets the shown date back to today.
    picker.SetAsDate(QVariant());
    QVERIFY(!picker.Checked());
    QVERIFY(picker.AsDate().isNull());
    QCOMPARE(picker.date(), QDate::currentDate());

    picker.SetAsDateTime(QDateTime(QDate(2012, 12, 31), QTime(23, 59)));
    picker.Clear();
    QVERIFY(picker.AsDateTime().isNull());
    QCOMPARE(picker.date(), QDate::currentDate());

    // Ticking the box gives the shown date as the value.
    picker.CheckBox()->click();
    QCOMPARE(picker.AsDate(), QVariant(QDate::currentDate()));

    // Without a check box there is always a value; NULL then means now.
    picker.SetShowCheckbox(false);
    picker.SetAsDate(QDate(2001, 2, 3));
    picker.SetAsTime(QVariant());
    // Without a check box, SetAsTime with null resets the whole value to now. The date set just
    // before, 2001-02-03, is lost, and AsDate gives today.
    QCOMPARE(picker.AsDate(), QVariant(QDate::currentDate()));
}

void TestZqControls::pickingFromTheCalendarGivesAValue() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* picker = new TzqDateTimePicker(&window);
    layout->addWidget(picker);
    layout->addWidget(new TzqEdit(&window));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(picker->AsDate().isNull());

    // Open the popup as the mouse does, on the drop-down arrow.
    QStyleOptionComboBox option;
    // The option is filled in as the style expects for an editable combo, so subControlRect gives
    // the spot where this picker draws its arrow.
    option.initFrom(picker);
    option.editable = true;
    option.subControls = QStyle::SC_ComboBoxArrow;
    const QRect arrow =
        picker->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, picker);
    QTest::mouseClick(picker, Qt::LeftButton, {}, arrow.center());
    QCalendarWidget* calendar = picker->calendarWidget();
    QTRY_VERIFY(calendar->isVisible());

    // Moves 3 days toward the middle of the month, so the picked date stays in the shown month and
    // differs from today: day 28 gives 25, day 2 gives 5.
    const QDate picked = QDate::currentDate().addDays(QDate::currentDate().day() > 15 ? -3 : 3);
    calendar->setSelectedDate(picked);
    auto* view = calendar->findChild<QTableView*>();
    QVERIFY(view);
    // Return on the calendar's inner table view commits the selected date and closes the popup.
    // After that the picker must be ticked and hold the picked date.
    QTest::keyClick(view, Qt::Key_Return);
    QTRY_VERIFY(!calendar->isVisible());

    QVERIFY(picker->Checked());
    QCOMPARE(picker->AsDate(), QVariant(picked));
}

void TestZqControls::dropDownListDeleteClearsTheChoice() {
    TzqComboBox combo;
    combo.SetDropDownList(true);
    combo.addItems({QStringLiteral("正式工"), QStringLiteral("临时工")});
    combo.setCurrentIndex(1);
    QCOMPARE(combo.SelectedText(), QStringLiteral("临时工"));
    QSignalSpy changed(&combo, &QComboBox::currentIndexChanged);
    // In drop-down mode Delete clears the choice to index -1 and emits currentIndexChanged exactly
    // once.
    QTest::keyClick(&combo, Qt::Key_Delete);
    QCOMPARE(combo.currentIndex(), -1);
    QVERIFY(combo.SelectedText().isEmpty());
    QCOMPARE(changed.count(), 1);

    // An editable box types freely and completes nothing.
    combo.SetDropDownList(false);
    QVERIFY(combo.isEditable());
    QVERIFY(!combo.completer());
}

void TestZqControls::linkLabelColours() {
    TzqLabel label(QStringLiteral("提醒"));
    label.SetLinkMode(true);
    QCOMPARE(label.palette().color(QPalette::WindowText), QColor(Qt::blue));
    QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
    // Built and sent by hand, so the hover colours are tested without moving a real mouse. The
    // same event is sent again after link mode is switched off.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&label, &enter);
    QCOMPARE(label.palette().color(QPalette::WindowText), QColor(Qt::red));
    QVERIFY(label.font().underline());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&label, &leave);
    QCOMPARE(label.palette().color(QPalette::WindowText), QColor(Qt::blue));
    QVERIFY(!label.font().underline());
    // Out of link mode the cursor is the arrow again, and hovering no longer underlines.
    label.SetLinkMode(false);
    QCOMPARE(label.cursor().shape(), Qt::ArrowCursor);
    QApplication::sendEvent(&label, &enter);
    QVERIFY(!label.font().underline());
}

void TestZqControls::photoFitting_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("tile");
    QTest::addColumn<QRect>("client");
    // Both rounded ratios are 4: the height fills the room, 112 × 84, 4 pixels inside the frame.
    QTest::newRow("4:3") << QSize(400, 300) << QRect(4, 8, 112, 84) << QRect(2, 2, 190, 140);
    // The height rule would give 252 wide, so the width is limited to 104 and the height follows
    // at 35, centred at y = (100 − 35) / 2 = 32.
    QTest::newRow("wide") << QSize(300, 100) << QRect(8, 32, 104, 35) << QRect(2, 2, 190, 57);
    // The height rule would make it 126 wide: shrunk to keep the 2-pixel margin.
    QTest::newRow("overflowing") << QSize(150, 100) << QRect(2, 11, 116, 77) << QRect(2, 2, 190, 123);
    // In the tile the height becomes 84 and the width follows the ratio, centred with truncation.
    // 50×40 becomes 105 wide at x = (120 − 105) / 2 = 7; 300×400 becomes 63 wide at x = 28.
    QTest::newRow("small grows") << QSize(50, 40) << QRect(7, 8, 105, 84) << QRect(2, 2, 190, 150);
    QTest::newRow("tall") << QSize(300, 400) << QRect(28, 8, 63, 84) << QRect(2, 2, 140, 190);
    // A zero-width picture gives empty rectangles for both fits, and the widget check below is
    // skipped.
    QTest::newRow("empty") << QSize(0, 10) << QRect() << QRect();
}

void TestZqControls::photoFitting() {
    QFETCH(QSize, picture);
    QFETCH(QRect, tile);
    QFETCH(QRect, client);
    QCOMPARE(TzqPhoto::FitInTile(picture, {120, 100}), tile);
    QCOMPARE(TzqPhoto::FitInClient(picture, {200, 200}), client);
    if (picture.isEmpty())
        return;
    TzqPhoto photo;
    QImage image(picture, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    // A default TzqPhoto must place its picture exactly as FitInTile does for a 120×100 tile.
    photo.SetPicture(image);
    QCOMPARE(photo.PictureRect(), tile);
}

void TestZqControls::imageBoxLaysOutAndSelects() {
    TzqImageBox box;
    // Wide enough for all three tiles to sit in one row.
    box.resize(600, 200);
    QSignalSpy changed(&box, &TzqImageBox::Changed);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    TzqPhoto* a = box.AddPhoto(picture, QStringLiteral("一"), QStringLiteral(".jpg"), 1);
    TzqPhoto* b = box.AddPhoto(QImage(), QStringLiteral("二"), QStringLiteral(".png"), 2);
    TzqPhoto* c = box.AddPhoto(picture, QStringLiteral("三"), QStringLiteral(".bmp"), 3);
    // Added photos stay hidden until LayoutPhotos runs. That then places them left to right from x
    // = 10 in steps of 140 (10, 150, 290), with the top at 10.
    QVERIFY(!a->isVisibleTo(&box));
    box.LayoutPhotos();
    QCOMPARE(a->Left(), 10);
    QCOMPARE(b->Left(), 150);
    QCOMPARE(c->Left(), 290);
    QCOMPARE(c->Top(), 10);
    QVERIFY(c->isVisibleTo(&box));
    QVERIFY(!b->Picture().isNull()); // a picture that cannot be shown gets the application's icon
    QCOMPARE(b->Caption(), QStringLiteral("二"));

    // A left click selects the photo and emits Changed once. A right click moves the selection and
    // records the menu position as the photo's (15, 20) point in screen coordinates. A click on
    // the free area clears the selection.
    box.PhotoMouseDown(b, Qt::LeftButton, {5, 5});
    QCOMPARE(box.SelectedPhoto(), b);
    QCOMPARE(changed.count(), 1);
    box.PhotoMouseDown(c, Qt::RightButton, {5, 5});
    QCOMPARE(box.SelectedPhoto(), c);
    QVERIFY(!b->Selected());
    QCOMPARE(box.LastMenuPos(), c->ClientToScreen({15, 20}));
    box.AreaMouseDown(Qt::LeftButton);
    QCOMPARE(box.SelectedPhoto(), nullptr);

    // Removing succeeds only the first time. The remaining photos are laid out again from the
    // left, so b and c move to 10 and 150.
    QVERIFY(box.RemovePhoto(a));
    QVERIFY(!box.RemovePhoto(a));
    QCOMPARE(box.PhotoCount(), 2);
    QCOMPARE(b->Left(), 10);
    QCOMPARE(c->Left(), 150);
    box.Clear();
    QCOMPARE(box.PhotoCount(), 0);
}

void TestZqControls::imageDialogPictures_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("format"); // empty: the file holds no picture
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("message");
    // The extension is stored in lower case whatever the file name's case, so "a.JPG" gives
    // ".jpg".
    QTest::newRow("jpeg") << "a.JPG" << QByteArray("JPEG") << ".jpg"
                          << "";
    QTest::newRow("png") << "b.png" << QByteArray("PNG") << ".png"
                         << "";
    QTest::newRow("bmp") << "c.bmp" << QByteArray("BMP") << ".bmp"
                         << "";
    QTest::newRow("ico") << "d.ico" << QByteArray("ICO") << ".ico"
                         << "";
    // An .emf file is refused even though it holds PNG data, so here the extension decides and not
    // the content. The refusal leaves the extension empty and raises the message exactly as
    // written in the row.
    QTest::newRow("metafile") << "e.emf" << QByteArray("PNG") << ""
                              << "\r\n未知的图片格式!\t";
    QTest::newRow("damaged") << "f.jpg" << QByteArray() << ""
                             << "\r\n未知的图片格式!\t";
}

void TestZqControls::imageDialogPictures() {
    QFETCH(QString, fileName);
    QFETCH(QByteArray, format);
    QFETCH(QString, ext);
    QFETCH(QString, message);
    const QString path = FFolder.filePath(fileName);
    QImage picture(32, 24, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // Plain bytes under a picture name, so loading has to fail on the content.
    if (format.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    } else {
        QVERIFY(picture.save(path, format.constData()));
    }
    TImageDlgFrm dialog;
    // Queued before the click, so the scripted prompter answers the open-file prompt with this
    // path.
    FPrompts->FileAnswers.enqueue(path);
    dialog.findChild<QPushButton*>(QStringLiteral("btnLoad"))->click();
    // Joining all collected texts with '|' makes any extra or missing prompt show up as a
    // different string.
    QCOMPARE(FPrompts->Texts().join(u'|'), message);
    QCOMPARE(dialog.Ext(), ext);
    if (!message.isEmpty()) {
        QVERIFY(dialog.Picture().isNull());
        return;
    }
    QCOMPARE(dialog.Picture().size(), picture.size());

    // Written out again and read back as the same size.
    const QString copy = FFolder.filePath(QStringLiteral("copy.png"));
    FPrompts->FileAnswers.enqueue(copy);
    dialog.findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
    QCOMPARE(TzqPicture::ReadFile(copy).size(), picture.size());

    // Each zoom step changes the label by 10 px in each direction: one step in gives +10, and two
    // steps out give −10 overall.
    dialog.findChild<QPushButton*>(QStringLiteral("btnZoomIn"))->click();
    QCOMPARE(dialog.ImageLabel()->size(), picture.size() + QSize(10, 10));
    dialog.findChild<QPushButton*>(QStringLiteral("btnZoomOut"))->click();
    dialog.findChild<QPushButton*>(QStringLiteral("btnZoomOut"))->click();
    QCOMPARE(dialog.ImageLabel()->size(), picture.size() - QSize(10, 10));
    dialog.findChild<QPushButton*>(QStringLiteral("btnClear"))->click();
    QVERIFY(dialog.Picture().isNull());
}

void TestZqControls::imageDialogOkAsksTheCallback() {
    TImageDlgFrm dialog;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::white);
    dialog.SetPicture(picture, QStringLiteral(".png"));
    QList<QSize> handed;
    bool answer = false;
    // Called with the picture and its extension each time Ok is pressed; the dialog is accepted
    // only when it returns true.
    dialog.OnAccept = [&](const QImage& image, const QString& ext) {
        handed << image.size();
        return answer && ext == u".png";
    };
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("btnOk"));
    ok->click();
    // The callback returned false, so the dialog was not accepted and result() stays Rejected.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    answer = true;
    ok->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Both clicks handed over the 8×8 picture, the refused one as well as the accepted one.
    QCOMPARE(handed, (QList<QSize>{{8, 8}, {8, 8}}));
}

QTEST_MAIN(TestZqControls)
#include "tst_zqcontrols.moc"

/*
 * Date picker that can hold no value. FChecked is mirrored by an optional check box, and
 * HoldsValue decides whether As* return the date or null and whether the text is greyed. Setters
 * load values through SetQuietly, so the change handler does not take them for a user edit, then
 * set the check state themselves.
 */
#include "ui/zqDateTimePicker.h"
#include "data/DbValue.h"
#include "ui/zqColors.h"
#include <QCalendarWidget>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>

TzqDateTimePicker::TzqDateTimePicker(QWidget* parent) : QDateTimeEdit(QDateTime::currentDateTime(), parent) {
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
    // The box is a child laid over the editor's left edge; without focus it never takes keys from
    // the editor.
    FCheckBox = new QCheckBox(this);
    FCheckBox->setObjectName(QStringLiteral("CheckBox"));
    FCheckBox->setFocusPolicy(Qt::NoFocus);
    FCheckBox->setCursor(Qt::ArrowCursor);
    // SetChecked writes the box back only when it differs, and then with signals blocked, so a
    // click causes no loop.
    connect(FCheckBox, &QCheckBox::toggled, this, [this](bool on) { SetChecked(on); });
    // Picking or typing a date gives the picker a value, as ticking the box would. While the user
    // picks from the calendar, the popup holds the focus, so it counts as the user's own change too.
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (!FSetting && (hasFocus() || CalendarShown()))
            SetChecked(true);
    });
    PlaceCheckBox();
    ShowValueState();
}

void TzqDateTimePicker::SetShowCheckbox(bool show) {
    FShowCheckbox = show;
    FCheckBox->setVisible(show);
    PlaceCheckBox();
    updateGeometry();
    ShowValueState();
}

void TzqDateTimePicker::SetChecked(bool checked) {
    // CheckedChanged fires only on a real change, though the box and colours are refreshed on
    // every call.
    const bool changed = FChecked != checked;
    FChecked = checked;
    if (FCheckBox->isChecked() != checked) {
        const QSignalBlocker block(FCheckBox);
        FCheckBox->setChecked(checked);
    }
    ShowValueState();
    if (changed)
        Q_EMIT CheckedChanged(checked);
}

void TzqDateTimePicker::ShowValueState() {
    // An empty picker shows its date greyed, as a hint and not as a value.
    QPalette p = lineEdit()->palette();
    p.setColor(QPalette::Text,
               HoldsValue() ? palette().color(QPalette::Text) : palette().color(QPalette::PlaceholderText));
    lineEdit()->setPalette(p);
}

bool TzqDateTimePicker::CalendarShown() const {
    return calendarPopup() && calendarWidget() && calendarWidget()->isVisible();
}

// FSetting marks programmatic changes, so the dateTimeChanged handler leaves the check state
// alone.
void TzqDateTimePicker::SetQuietly(const QDateTime& value) {
    FSetting = true;
    setDateTime(value);
    FSetting = false;
}

QVariant TzqDateTimePicker::AsDateTime() const {
    return HoldsValue() ? QVariant(dateTime()) : QVariant();
}
QVariant TzqDateTimePicker::AsDate() const {
    return HoldsValue() ? QVariant(date()) : QVariant();
}
QVariant TzqDateTimePicker::AsTime() const {
    return HoldsValue() ? QVariant(time()) : QVariant();
}

void TzqDateTimePicker::SetAsDateTime(const QVariant& value) {
    const QDateTime dt = VarToDateTime(value);
    // A null or unreadable value shows the current date; only with a check box does the picker
    // become unchecked, otherwise FChecked stays as it was.
    if (value.isNull() || !dt.isValid()) {
        SetQuietly(QDateTime::currentDateTime());
        if (FShowCheckbox)
            SetChecked(false);
        return;
    }
    SetQuietly(dt);
    SetChecked(true);
}

void TzqDateTimePicker::SetAsDate(const QVariant& value) {
    const QDate d = VarToDate(value);
    // A date becomes midnight of that day; a null or invalid one goes on as a null QVariant, which
    // SetAsDateTime treats as empty.
    SetAsDateTime(value.isNull() || !d.isValid() ? QVariant() : QVariant(QDateTime(d, QTime(0, 0))));
}

void TzqDateTimePicker::SetAsTime(const QVariant& value) {
    // A QTime is taken directly; anything else goes through VarToDateTime and keeps only its time
    // of day.
    const QTime t = value.typeId() == QMetaType::QTime ? value.toTime() : VarToDateTime(value).time();
    if (value.isNull() || !t.isValid()) {
        // With a check box an empty time only clears the check and the shown time stays; without
        // one the current date and time are shown.
        if (FShowCheckbox)
            SetChecked(false);
        else
            SetQuietly(QDateTime::currentDateTime());
        return;
    }
    SetQuietly(QDateTime(date(), t));
    SetChecked(true);
}

void TzqDateTimePicker::Clear() {
    SetQuietly(QDateTime::currentDateTime());
    SetChecked(false);
}

void TzqDateTimePicker::SetBackground(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

void TzqDateTimePicker::focusInEvent(QFocusEvent* event) {
    SetBackground(zqColors::Aqua());
    QDateTimeEdit::focusInEvent(event);
}

void TzqDateTimePicker::focusOutEvent(QFocusEvent* event) {
    if (event->reason() != Qt::PopupFocusReason)
        SetBackground(zqColors::White());
    QDateTimeEdit::focusOutEvent(event);
}

void TzqDateTimePicker::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && FTabOnEnter && parentWidget()) {
        focusNextPrevChild(!(event->modifiers() & Qt::ShiftModifier));
        event->accept();
        return;
    }
    // Space toggles the value only while the box is shown and the picker is editable; otherwise it
    // goes to the editor.
    if (event->key() == Qt::Key_Space && FShowCheckbox && !isReadOnly()) {
        SetChecked(!FChecked);
        event->accept();
        return;
    }
    QDateTimeEdit::keyPressEvent(event);
}

void TzqDateTimePicker::resizeEvent(QResizeEvent* event) {
    QDateTimeEdit::resizeEvent(event);
    PlaceCheckBox();
}

QSize TzqDateTimePicker::sizeHint() const { return WithCheckBox(QDateTimeEdit::sizeHint()); }

QSize TzqDateTimePicker::minimumSizeHint() const { return WithCheckBox(QDateTimeEdit::minimumSizeHint()); }

QSize TzqDateTimePicker::WithCheckBox(QSize size) const {
    if (FShowCheckbox)
        size.rwidth() += FCheckBox->sizeHint().width() + 2;
    return size;
}

void TzqDateTimePicker::PlaceCheckBox() {
    const QSize box = FCheckBox->sizeHint();
    // The box sits 4 pixels from the left, centred vertically; a height of 22 with a 14-high box
    // gives y = 4.
    FCheckBox->setGeometry(4, (height() - box.height()) / 2, box.width(), box.height());
    lineEdit()->setTextMargins(FShowCheckbox ? box.width() + 2 : 0, 0, 0, 0);
}

/*
 * Reads and writes the edit box's text as numbers, dates and variants, filters what is typed, and
 * colours the box while it has focus. Typed keys and input-method text both pass through
 * AcceptsText, which checks each incoming character with AcceptsChar against the text already in
 * the box. Getters trim the text, read an empty box as 0 or NULL, and throw EAppError quoting the
 * untrimmed text. Setters write 0 and NULL as an empty box. Focus-in saves the Base colour and
 * focus-out restores it, and FColored pairs the two calls.
 */
#include "ui/zqEdit.h"
#include "data/DbValue.h"
#include "data/Errors.h"
#include "ui/zqColors.h"
#include <QDateTime>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>

namespace {

QString Trimmed(const QString& text) {
    return text.trimmed();
}

// Shared by the date getters and setters, so both report a bad value in the same words; it always
// throws.
[[noreturn]] void NotADate(const QString& text) {
    throw EAppError(QStringLiteral("\"%1\" 不是有效的日期.").arg(text));
}

// Single-digit months and days are accepted, so padded and unpadded dates both read.
QDate ParseDate(const QString& text) {
    return QDate::fromString(text, QStringLiteral("yyyy-M-d"));
}

// Tries the form with seconds first, then hours and minutes, then a bare date at midnight; the
// first valid result wins, and an invalid QDateTime means nothing matched.
QDateTime ParseDateTime(const QString& text) {
    for (const char* format : {"yyyy-M-d H:m:s", "yyyy-M-d H:m"}) {
        const QDateTime dt = QDateTime::fromString(text, QString::fromLatin1(format));
        if (dt.isValid())
            return dt;
    }
    const QDate d = ParseDate(text);
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

} // namespace

TzqEdit::TzqEdit(QWidget* parent)
    : QLineEdit(parent), FColorOnEnter(zqColors::Aqua()), FColorOnReadOnly(zqColors::Yellow()) {}

bool TzqEdit::AcceptsChar(TEditType type, const QString& text, QChar c) {
    const bool digit = c >= u'0' && c <= u'9';
    switch (type) {
    case etFree:
        return true;
    case etInteger:
        return digit;
    case etNumber:
        // A point needs some text before it and no point yet. A 0 is refused only when the text
        // starts with 0 and has no point, so "0" then "0" is refused while "0." then "0" is taken.
        // Every other character must be a digit, so a minus sign is refused.
        if (c == u'.')
            return !text.isEmpty() && !text.contains(u'.');
        if (c == u'0')
            return text.contains(u'.') || !text.startsWith(u'0');
        return digit;
    }
    // Reached only for a value outside the enum.
    return false;
}

// With 'g' and 15 significant digits, 0.1 gives "0.1", and very large values switch to exponent
// form.
QString TzqEdit::FloatText(double value) {
    return QString::number(value, 'g', 15);
}

bool TzqEdit::AcceptsText(const QString& typed) const {
    // The rules look at the whole text, as it stands before the character arrives.
    for (const QChar c : typed)
        if (!AcceptsChar(FEditType, text(), c))
            return false;
    return true;
}

void TzqEdit::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter moves the focus only inside a parent. Shift reverses the direction, and the key never
    // reaches the line edit.
    if (enter && FTabOnEnter && parentWidget()) {
        focusNextPrevChild(!(event->modifiers() & Qt::ShiftModifier));
        event->accept();
        return;
    }
    const QString typed = event->text();
    // Shortcuts, and keys without printable text such as Backspace, Delete or the arrows, pass on
    // unchecked. A refused character is swallowed.
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (FEditType != etFree && !command && !typed.isEmpty() && typed.at(0).isPrint() && !AcceptsText(typed)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TzqEdit::inputMethodEvent(QInputMethodEvent* event) {
    // An input method could otherwise put full-width digits or letters into a number box.
    if (FEditType != etFree && !event->commitString().isEmpty() && !AcceptsText(event->commitString())) {
        // The event is rebuilt with the preedit text and attributes but no commit string, so the
        // composition stays open while the refused text is dropped.
        QInputMethodEvent dropped(event->preeditString(), event->attributes());
        QLineEdit::inputMethodEvent(&dropped);
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void TzqEdit::focusInEvent(QFocusEvent* event) {
    // FColored stops a second focus-in from saving the focus colour as the box's own. This happens
    // after a popup, whose focus-out leaves the colour in place. A ParentColor box is never
    // coloured.
    if (!FParentColor && !FColored) {
        FSavedColor = palette().color(QPalette::Base);
        QPalette p = palette();
        // A read-only box gets its own colour.
        p.setColor(QPalette::Base, isReadOnly() ? FColorOnReadOnly : FColorOnEnter);
        setPalette(p);
        FColored = true;
    }
    QLineEdit::focusInEvent(event);
}

void TzqEdit::focusOutEvent(QFocusEvent* event) {
    // A context menu takes the focus only for a moment; the box is still the one being edited.
    if (FColored && event->reason() != Qt::PopupFocusReason) {
        QPalette p = palette();
        p.setColor(QPalette::Base, FSavedColor);
        setPalette(p);
        FColored = false;
    }
    QLineEdit::focusOutEvent(event);
}

double TzqEdit::AsDouble() const {
    const QString t = Trimmed(text());
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || !qIsFinite(value))
        throw EAppError(QStringLiteral("\"%1\" 不是有效的数字.").arg(text()));
    return value;
}

void TzqEdit::SetAsDouble(double value) {
    // 0 writes an empty box, so 0 and an empty box read back the same.
    setText(value == 0 ? QString() : FloatText(value));
}

int TzqEdit::AsInteger() const {
    const QString t = Trimmed(text());
    if (t.isEmpty())
        return 0;
    bool ok = false;
    // Text beyond the int range fails toInt and throws as well.
    const int value = t.toInt(&ok);
    if (!ok)
        throw EAppError(QStringLiteral("\"%1\" 不是有效的整数.").arg(text()));
    return value;
}

void TzqEdit::SetAsInteger(int value) {
    setText(value == 0 ? QString() : QString::number(value));
}

QVariant TzqEdit::AsDate() const {
    const QString t = Trimmed(text());
    if (t.isEmpty())
        return {};
    const QDate d = ParseDate(t);
    if (!d.isValid())
        NotADate(text());
    return d;
}

void TzqEdit::SetAsDate(const QVariant& value) {
    if (value.isNull()) {
        clear();
        return;
    }
    // VarToDate must give a valid date; otherwise the message shows the value as text.
    const QDate d = VarToDate(value);
    if (!d.isValid())
        NotADate(VarToText(value));
    setText(DateToText(d));
}

QVariant TzqEdit::AsDateTime() const {
    const QString t = Trimmed(text());
    if (t.isEmpty())
        return {};
    const QDateTime dt = ParseDateTime(t);
    if (!dt.isValid())
        NotADate(text());
    return dt;
}

void TzqEdit::SetAsDateTime(const QVariant& value) {
    if (value.isNull()) {
        clear();
        return;
    }
    const QDateTime dt = VarToDateTime(value);
    if (!dt.isValid())
        NotADate(VarToText(value));
    setText(DateTimeToText(dt));
}

QVariant TzqEdit::AsVariant() const {
    // A free box keeps whitespace-only text as its value, while typed boxes read it as NULL.
    if (text().isEmpty() || (FEditType != etFree && Trimmed(text()).isEmpty()))
        return {};
    switch (FEditType) {
    case etNumber:
        return AsDouble();
    case etInteger:
        return AsInteger();
    case etFree:
        break;
    }
    // Free text is returned untrimmed.
    return text();
}

void TzqEdit::SetAsVariant(const QVariant& value) {
    if (value.isNull()) {
        clear();
        return;
    }
    switch (FEditType) {
    case etNumber:
        // Unlike SetAsDouble, a 0 here shows "0" rather than an empty box.
        setText(FloatText(VarToDouble(value)));
        return;
    case etInteger:
        // A double is rounded, so 2.6 shows "3"; other types go through VarToInt64.
        setText(QString::number(value.typeId() == QMetaType::Double ? qRound64(value.toDouble())
                                                                    : VarToInt64(value)));
        return;
    case etFree:
        break;
    }
    setText(VarToText(value));
}

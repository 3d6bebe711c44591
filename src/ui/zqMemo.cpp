/*
 * Extends the plain text editor with a focus colour and an optional character limit. The limit is
 * enforced in two places: insertFromMimeData trims pasted text, and keyPressEvent drops typed text
 * that does not fit. Both use Room, which counts the free characters and treats the selection as
 * free, since it is replaced.
 */
#include "ui/zqMemo.h"
#include "ui/zqColors.h"
#include "data/Prompts.h"
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

TzqMemo::TzqMemo(QWidget* parent) : QPlainTextEdit(parent) {}

void TzqMemo::SetBackground(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

void TzqMemo::focusInEvent(QFocusEvent* event) {
    SetBackground(isReadOnly() ? zqColors::Yellow() : zqColors::Aqua());
    QPlainTextEdit::focusInEvent(event);
}

void TzqMemo::focusOutEvent(QFocusEvent* event) {
    // Focus lost to a popup, such as the context menu, keeps the focus colour.
    if (event->reason() != Qt::PopupFocusReason)
        SetBackground(zqColors::White());
    QPlainTextEdit::focusOutEvent(event);
}

qsizetype TzqMemo::Room() const {
    const QTextCursor cursor = textCursor();
    // characterCount includes one closing paragraph separator, hence the − 1. Example: limit 10, 8
    // characters with 3 selected gives room 10 − 8 + 3 = 5.
    return FMaxLength - (document()->characterCount() - 1) + (cursor.selectionEnd() - cursor.selectionStart());
}

void TzqMemo::insertFromMimeData(const QMimeData* source) {
    if (FMaxLength <= 0 || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    const QString text = source->text();
    // Room is negative when the text is already longer than the limit, so it is clamped to 0 and
    // the paste then inserts nothing.
    const qsizetype room = std::max<qsizetype>(Room(), 0);
    insertPlainText(text.left(room));
    if (text.size() > room)
        ShowInfo(QStringLiteral("这里最多只能有 %1 个字符, 多出的 %2 个字符没有放入.").arg(FMaxLength).arg(text.size() - room));
}

void TzqMemo::keyPressEvent(QKeyEvent* event) {
    // Only printable input that does not fit is dropped. Backspace, arrows and shortcuts carry no
    // printable text and still pass.
    if (FMaxLength > 0 && !event->text().isEmpty() && event->text().at(0).isPrint() && Room() < event->text().size()) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

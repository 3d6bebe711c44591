#pragma once
#include <QPlainTextEdit>

// The memo of the edit windows: aqua while focused (yellow when read-only), white on leaving.
class TzqMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TzqMemo(QWidget* parent = nullptr);

    // 0: no limit. Pasted or typed text beyond the limit is not taken in; the user is told at once,
    // before a huge text can stall the layout.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int length) { FMaxLength = length; }

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void SetBackground(const QColor& color);
    // Characters that may still be put in place of the selection.
    qsizetype Room() const;

    int FMaxLength = 0;
};

#pragma once
#include <QPlainTextEdit>

// The memo of the edit windows: aqua while focused (yellow when read-only), white on leaving.
class TzqMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TzqMemo(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void SetBackground(const QColor& color);
};

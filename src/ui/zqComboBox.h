#pragma once
#include <QComboBox>

// The combo box of the edit windows: no completion while typing, Enter / Shift+Enter move the
// focus, and in drop-down-list style Delete leaves no item selected.
class TzqComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TzqComboBox(QWidget* parent = nullptr);

    bool TabOnEnter() const { return FTabOnEnter; }
    void SetTabOnEnter(bool on) { FTabOnEnter = on; }
    // Drop-down list: only the listed items can be chosen; otherwise the text can be typed.
    void SetDropDownList(bool on);
    bool DropDownList() const { return !isEditable(); }
    // The selected item's text, or empty when none is selected.
    QString SelectedText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void SetBackground(const QColor& color);

    bool FTabOnEnter = true;
};

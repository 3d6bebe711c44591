#pragma once
#include <QDateTimeEdit>
#include <QVariant>

class QCheckBox;

// The date picker of the edit windows. With its check box shown and unchecked it holds no value,
// so a date that may be empty reads NULL instead of an arbitrary day. New pickers start
// unchecked with the current date and time.
class TzqDateTimePicker : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit TzqDateTimePicker(QWidget* parent = nullptr);

    bool ShowCheckbox() const { return FShowCheckbox; }
    void SetShowCheckbox(bool show);
    bool Checked() const { return FChecked; }
    void SetChecked(bool checked);
    QCheckBox* CheckBox() const { return FCheckBox; }
    bool TabOnEnter() const { return FTabOnEnter; }
    void SetTabOnEnter(bool on) { FTabOnEnter = on; }

    // NULL while the shown check box is unchecked.
    QVariant AsDate() const;
    QVariant AsTime() const;
    QVariant AsDateTime() const;
    // A value sets the picker (and checks it); NULL sets now and unchecks the shown check box.
    void SetAsDate(const QVariant& value);
    void SetAsDateTime(const QVariant& value);
    // A value sets the time of day; NULL unchecks the shown check box, or sets now without one.
    void SetAsTime(const QVariant& value);
    // Now, and no value.
    void Clear();
    bool HoldsValue() const { return !FShowCheckbox || FChecked; }

Q_SIGNALS:
    void CheckedChanged(bool checked);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The check box sits inside the box, before the date: room for both.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    void SetBackground(const QColor& color);
    void PlaceCheckBox();
    QSize WithCheckBox(QSize size) const;
    void ShowValueState();
    void SetQuietly(const QDateTime& value);
    bool CalendarShown() const;

    QCheckBox* FCheckBox;
    bool FShowCheckbox = true;
    bool FChecked = false;
    bool FTabOnEnter = true;
    bool FSetting = false;
};

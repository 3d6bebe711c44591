#pragma once
#include "ui/zqEdit.h"
#include <QVariant>

class QPushButton;

// The base of the picker edit boxes: a read-only box that holds at most one picked record (an
// employee, a department, a benefit item, a process step, a product) and shows it. Each kind
// (TzqRecordPickEdit<R> below it) decides what it shows, whether it sets Tag or Hint, what its
// value is and which picker it opens; the "..." button beside the box runs Pick.
class TzqPickEdit : public TzqEdit {
    Q_OBJECT
public:
    explicit TzqPickEdit(QWidget* parent = nullptr);

    // The picked record's id for the kinds that keep it there (employee, benefit item, step).
    int Tag() const { return FTag; }
    void SetTag(int tag) { FTag = tag; }
    // The picked record's code for the kinds that keep it there (department).
    QString Hint() const { return FHint; }
    void SetHint(const QString& hint) { FHint = hint; }

    virtual bool IsEmpty() const = 0;
    // The picked record's id, Null when the box is empty or the kind has no value.
    virtual QVariant Value() const { return {}; }
    // Frees the record and empties the text, Tag and Hint.
    virtual void Clear();
    // Opens the kind's picker with the current record preselected; the picker's callback refills
    // the box. True when the picker closed with a choice handed to the box (a record, or none
    // where the picker offers that); errors are shown, never passed on.
    bool Pick();
    // A "..." button on the parent that opens the picker; the window places it beside the box.
    QPushButton* NewPickButton(QWidget* parent, const QString& objectName);

Q_SIGNALS:
    // The box holds another record (or none) after a pick or a clear.
    void RecordChanged();

protected:
    // Runs the kind's picker; true when it closed with a choice handed to the box.
    virtual bool RunPicker() = 0;

private:
    int FTag = 0;
    QString FHint;
};

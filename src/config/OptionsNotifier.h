#pragma once
#include <QObject>

// Tells the open windows that the option editor has saved the employee field labels or the pick
// lists, so they renew their captions or refill their pick-list boxes. One object for the whole
// program; a window connects with itself as the context, so the connection ends with the window.
class TOptionsNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    // The employee field labels (EmployeeLabels()) hold the saved captions.
    void LabelsChanged();
    // The pick lists (PickLists()) hold the saved lists.
    void PickListsChanged();
};

TOptionsNotifier& OptionsNotifier();

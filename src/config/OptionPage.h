#pragma once
#include <QWidget>

// One page of the option editor "选项": it reads its values when it is made and writes what was
// changed on it when the editor saves. Save runs inside the editor's transaction; whatever the
// page changes in memory waits for that transaction's commit, and the editor tells the open
// windows once it is committed.
class TOptionPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual void Save() = 0;

    // A pick list's text as a memo shows it (lines separated by LF) and as the store keeps it
    // (separated by CR LF).
    static QString MemoText(const QString& stored);
    static QString StoredText(const QString& memo);
};

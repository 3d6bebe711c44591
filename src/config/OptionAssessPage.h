#pragma once
#include "config/OptionPage.h"
#include <QHash>

class QListWidget;
class TzqMemo;

// The page "考核选项": the assessment pick lists, found by their names ("考核类别", "考核等级",
// "考核期间"), and a memo "下拉项目" with the chosen list's lines.
class TOptionAssessPage : public TOptionPage {
    Q_OBJECT
public:
    explicit TOptionAssessPage(QWidget* parent = nullptr);

    // Writes the lists changed here under their names and saves the pick-list store.
    void Save() override;

    QListWidget* Lists() const { return FLists; }
    TzqMemo* Memo() const { return FMemo; }
    static QStringList ListNames();

private:
    void ShowList(const QString& name);

    QListWidget* FLists;
    TzqMemo* FMemo;
    QHash<QString, QString> FLoaded;
    QHash<QString, QString> FTexts;
    QString FShown;
};

#pragma once
#include "config/OptionPage.h"
#include <QHash>

class QTreeWidget;
class QTreeWidgetItem;
class TzqMemo;

// The page "下拉选项": the tree of the entry forms' pick lists and a memo with the chosen list's
// lines. The lists named after an employee field carry that field's current caption.
class TOptionListsPage : public TOptionPage {
    Q_OBJECT
public:
    explicit TOptionListsPage(QWidget* parent = nullptr);

    // Writes the lists changed here into the pick-list store and saves it.
    void Save() override;

    QTreeWidget* Tree() const { return FTree; }
    TzqMemo* Memo() const { return FMemo; }
    // The node of a list, by its position in the store.
    QTreeWidgetItem* Node(int listId) const;
    // The list ids the page offers, in the tree's order.
    static QList<int> ListIds();
    // The caption of a list's node with the field labels as they are now.
    static QString Caption(int listId);

private:
    void Load();
    void RenewCaptions();
    void ShowList(QTreeWidgetItem* node);

    QTreeWidget* FTree;
    TzqMemo* FMemo;
    // The memo's text of each list: as read, and as edited here.
    QHash<int, QString> FLoaded;
    QHash<int, QString> FTexts;
    int FShown = -1;
};

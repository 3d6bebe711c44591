/*
 * Builds the pick-list page: a fixed-width tree with one node per offered list id, kept in the
 * node's user data, and a memo showing the selected list. Load copies each list's text into two
 * hashes, FLoaded as read and FTexts as edited. Memo edits go into FTexts under the list being
 * shown, and switching nodes reloads the memo from FTexts, so edits to several lists survive
 * switching between them. Save writes only the lists whose two texts differ, then after commit
 * takes FTexts as the new loaded state. The captions of field-named lists follow the labels
 * notifier.
 */
#include "config/OptionListsPage.h"
#include "config/EmployeeLabels.h"
#include "config/Options.h"
#include "config/OptionsNotifier.h"
#include "config/PickListIds.h"
#include "config/PickListSet.h"
#include "data/Transaction.h"
#include "ui/zqMemo.h"
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

using namespace PickListIds;

} // namespace

TOptionListsPage::TOptionListsPage(QWidget* parent) : TOptionPage(parent) {
    setObjectName(QStringLiteral("tsLists"));
    auto* layout = new QHBoxLayout(this);
    FTree = new QTreeWidget(this);
    FTree->setObjectName(QStringLiteral("tvLists"));
    FTree->setHeaderHidden(true);
    FTree->setColumnCount(1);
    FTree->setRootIsDecorated(false);
    FTree->setFixedWidth(160);
    layout->addWidget(FTree);

    auto* right = new QVBoxLayout;
    auto* caption = new QLabel(QStringLiteral("内容(一行一项,切勿空行)"), this);
    FMemo = new TzqMemo(this);
    FMemo->setObjectName(QStringLiteral("mmoList"));
    caption->setBuddy(FMemo);
    right->addWidget(caption);
    right->addWidget(FMemo, 1);
    layout->addLayout(right, 1);

    for (int id : ListIds()) {
        auto* node = new QTreeWidgetItem(FTree, QStringList{Caption(id)});
        node->setData(0, Qt::UserRole, id);
    }
    // Load runs before the first node is selected, so ShowList finds every text already in FTexts.
    Load();
    connect(FTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) { ShowList(node); });
    // Text is stored only while a list is shown; ShowList clears FShown during setPlainText, so a
    // newly loaded text is never copied back under the previous list.
    connect(FMemo, &QPlainTextEdit::textChanged, this, [this] {
        if (FShown >= 0)
            FTexts.insert(FShown, FMemo->toPlainText());
    });
    // The page is the connection's context, so captions follow label saves only while the page
    // exists.
    connect(&OptionsNotifier(), &TOptionsNotifier::LabelsChanged, this, &TOptionListsPage::RenewCaptions);
    // Selecting the first node after the connections fires currentItemChanged, which fills the
    // memo through ShowList.
    FTree->setCurrentItem(FTree->topLevelItem(0));
}

// The ids are not contiguous (10 is followed by 13), so the store must hold at least the largest
// id plus one lists, as Save ensures.
QList<int> TOptionListsPage::ListIds() {
    return {Folk, Diploma, Duty, JobTitle, Marriage, ComeFrom, Party, Degree, EmployType, Approver,
            TransferReason, DepartureType, LeaveType, Gangci, GangciStandard, Skill, SkillStandard};
}

// Duty, Party and EmployType take their caption from the current employee labels, so a renamed
// field shows its new name; an id not listed gets an empty caption.
QString TOptionListsPage::Caption(int listId) {
    const TEmployeeLabels& labels = EmployeeLabels();
    switch (listId) {
    case Folk: return QStringLiteral("民族");
    case Diploma: return QStringLiteral("学历");
    case Duty: return labels.PostCaption();
    case JobTitle: return QStringLiteral("职称");
    case Marriage: return QStringLiteral("婚姻");
    case ComeFrom: return QStringLiteral("来源");
    case Party: return labels.PoliticalCaption();
    case Degree: return QStringLiteral("学位");
    case EmployType: return labels.EmploymentCaption();
    case Approver: return QStringLiteral("批准人");
    case TransferReason: return QStringLiteral("调职原因");
    case DepartureType: return QStringLiteral("离职类型");
    case LeaveType: return QStringLiteral("休假类型");
    case Gangci: return QStringLiteral("岗次");
    case GangciStandard: return QStringLiteral("岗次标准");
    case Skill: return QStringLiteral("技能");
    case SkillStandard: return QStringLiteral("技能标准");
    default: return QString();
    }
}

// Matches the id kept in each top-level node's user data; null when the list is not offered.
QTreeWidgetItem* TOptionListsPage::Node(int listId) const {
    for (int i = 0; i < FTree->topLevelItemCount(); ++i)
        if (FTree->topLevelItem(i)->data(0, Qt::UserRole).toInt() == listId)
            return FTree->topLevelItem(i);
    return nullptr;
}

// A list the store does not hold yet reads empty; saving makes room for it.
void TOptionListsPage::Load() {
    TPickListSet& lists = PickLists();
    const int count = lists.Count();
    for (int id : ListIds()) {
        // A list at or past the store's count reads as empty in both hashes, so it counts as
        // changed only once text is typed for it; stored CR LF breaks become LF so later
        // comparisons are in memo form.
        const QString text = id < count ? MemoText(lists.GetList(id)) : QString();
        FLoaded.insert(id, text);
        FTexts.insert(id, text);
    }
}

void TOptionListsPage::RenewCaptions() {
    for (int i = 0; i < FTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* node = FTree->topLevelItem(i);
        node->setText(0, Caption(node->data(0, Qt::UserRole).toInt()));
    }
}

// FShown is cleared first because setPlainText emits textChanged, which then stores nothing; a
// null node empties and disables the memo.
void TOptionListsPage::ShowList(QTreeWidgetItem* node) {
    FShown = -1;
    FMemo->setPlainText(node ? FTexts.value(node->data(0, Qt::UserRole).toInt()) : QString());
    FMemo->setEnabled(node != nullptr);
    if (node)
        FShown = node->data(0, Qt::UserRole).toInt();
}

// Only the lists changed here are written: a list another workstation changed meanwhile keeps that
// change unless it was edited here too.
void TOptionListsPage::Save() {
    TTransaction transaction;
    TPickListSet& lists = PickLists();
    const QList<int> ids = ListIds();
    // The store must reach the largest offered id: with SkillStandard at 28 the needed count is
    // 29, so a store with 20 lists first gets nine empty ones.
    const int needed = *std::max_element(ids.begin(), ids.end()) + 1;
    if (lists.Count() < needed)
        lists.SetCount(needed);
    // Each differing list is converted back to CR LF and set in memory only (false), so the single
    // SaveAll below writes them all together.
    for (int id : ids)
        if (FTexts.value(id) != FLoaded.value(id))
            lists.SetList(id, StoredText(FTexts.value(id)), false);
    lists.SaveAll();
    // FLoaded takes the edited texts only once committed, so after a failure the next save still
    // sees the same lists as changed.
    transaction.AfterCommit(this, [this] { FLoaded = FTexts; });
    transaction.Commit();
}

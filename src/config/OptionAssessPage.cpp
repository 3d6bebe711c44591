/*
 * Edits three pick lists on one page by keeping each list's text as loaded (FLoaded) and as edited
 * (FTexts), keyed by list name. The list box picks which text the memo shows, and memo edits go
 * into FTexts under the shown name. Save writes only the lists whose text differs from the loaded
 * one.
 */
#include "config/OptionAssessPage.h"
#include "config/Options.h"
#include "config/PickListSet.h"
#include "data/Transaction.h"
#include "ui/zqMemo.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TOptionAssessPage::TOptionAssessPage(QWidget* parent) : TOptionPage(parent) {
    setObjectName(QStringLiteral("tsAssess"));
    auto* layout = new QHBoxLayout(this);
    FLists = new QListWidget(this);
    FLists->setObjectName(QStringLiteral("lstAssess"));
    FLists->setFixedWidth(160);
    FLists->addItems(ListNames());
    layout->addWidget(FLists);

    auto* right = new QVBoxLayout;
    auto* caption = new QLabel(QStringLiteral("下拉项目"), this);
    FMemo = new TzqMemo(this);
    FMemo->setObjectName(QStringLiteral("mmoAssess"));
    caption->setBuddy(FMemo);
    right->addWidget(caption);
    right->addWidget(FMemo, 1);
    layout->addLayout(right, 1);

    TPickListSet& lists = PickLists();
    for (const QString& name : ListNames()) {
        const QString text = MemoText(lists.GetListByLabel(name));
        FLoaded.insert(name, text);
        FTexts.insert(name, text);
    }
    connect(FLists, &QListWidget::currentTextChanged, this, &TOptionAssessPage::ShowList);
    connect(FMemo, &QPlainTextEdit::textChanged, this, [this] {
        if (!FShown.isEmpty())
            FTexts.insert(FShown, FMemo->toPlainText());
    });
    // Selecting the first row shows its list through ShowList.
    FLists->setCurrentRow(0);
}

QStringList TOptionAssessPage::ListNames() {
    return {QStringLiteral("考核类别"), QStringLiteral("考核等级"), QStringLiteral("考核期间")};
}

void TOptionAssessPage::ShowList(const QString& name) {
    // FShown is cleared while the memo is refilled, so the textChanged handler does not store the
    // new list's text under the previous name.
    FShown.clear();
    FMemo->setPlainText(FTexts.value(name));
    FShown = name;
}

// A list missing from the store is added under its name; only the lists changed here are written.
void TOptionAssessPage::Save() {
    TTransaction transaction;
    TPickListSet& lists = PickLists();
    for (const QString& name : ListNames())
        if (FTexts.value(name) != FLoaded.value(name))
            lists.SetListByLabel(name, StoredText(FTexts.value(name)));
    lists.SaveAll();
    // After commit the edited texts count as loaded, so saving again without changes writes
    // nothing.
    transaction.AfterCommit(this, [this] { FLoaded = FTexts; });
    transaction.Commit();
}

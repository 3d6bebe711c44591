/*
 * Builds the options dialog from a bit mask of pages and saves all of them together. Save runs
 * every page's Save in one transaction and, after commit, signals which option groups changed;
 * when the run fails, the pick lists are reloaded. The right check is a replaceable function held
 * in a static. EditOptions checks it before showing the dialog, while ShowOptionEditor shows the
 * dialog without checking.
 */
#include "config/OptionEdit.h"
#include "config/OptionAssessPage.h"
#include "config/OptionDaysPage.h"
#include "config/OptionLabelsPage.h"
#include "config/OptionListsPage.h"
#include "config/Options.h"
#include "config/OptionsNotifier.h"
#include "config/PickListSet.h"
#include "data/CommandGuard.h"
#include "data/Errors.h"
#include "data/Prompts.h"
#include "data/Transaction.h"
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// With no check installed the function is empty, and RequireRight refuses.
std::function<bool(int)>& RightCheck() {
    static std::function<bool(int)> check;
    return check;
}

} // namespace

TOptionEditFrm::TOptionEditFrm(int mask, QWidget* parent) : TADlgFrm(parent), FMask(mask) {
    setObjectName(QStringLiteral("OptionEditFrm"));
    setWindowTitle(QStringLiteral("选项"));
    resize(560, 420);
    auto* layout = new QVBoxLayout(Body());
    layout->setContentsMargins(0, 0, 0, 0);
    FTabs = new QTabWidget(Body());
    FTabs->setObjectName(QStringLiteral("pgcOptions"));
    layout->addWidget(FTabs);
    // Only the pages whose bit is in the mask are created.
    if (mask & PageLists)
        AddPage(FListsPage = new TOptionListsPage(FTabs), QStringLiteral("下拉选项"));
    if (mask & PageLabels)
        AddPage(FLabelsPage = new TOptionLabelsPage(FTabs), QStringLiteral("标签定义"));
    if (mask & PageContract)
        AddPage(FContractPage = new TOptionDaysPage(QStringLiteral("合同提醒天数"), 122,
                                                    QStringLiteral("tsContract"), FTabs),
                QStringLiteral("合同选项"));
    if (mask & PageCertificate)
        AddPage(FCertificatePage = new TOptionDaysPage(QStringLiteral("证照提醒天数"), 123,
                                                       QStringLiteral("tsCertificate"), FTabs),
                QStringLiteral("证照选项"));
    if (mask & PageAssess)
        AddPage(FAssessPage = new TOptionAssessPage(FTabs), QStringLiteral("考核选项"));
}

void TOptionEditFrm::AddPage(TOptionPage* page, const QString& caption) {
    FTabs->addTab(page, caption);
    // FPages keeps the tab order, which is the order Save calls the pages in.
    FPages.append(page);
}

bool TOptionEditFrm::Save() {
    if (RunCommand([this] { SaveInOneTransaction(); }))
        return true;
    // The pick lists took the edited texts into memory before the write was undone: they read the
    // stored lists again, so nothing unsaved is offered or written later.
    if (FMask & (PageLists | PageAssess))
        RunCommand([] { PickLists().Load(true); });
    return false;
}

void TOptionEditFrm::SaveInOneTransaction() {
    TTransaction transaction;
    // A page that throws ends the loop before the transaction is committed.
    for (TOptionPage* page : FPages)
        page->Save();
    transaction.AfterCommit(this, [this] {
        if (FMask & (PageLists | PageAssess))
            Q_EMIT OptionsNotifier().PickListsChanged();
        if (FMask & PageLabels)
            Q_EMIT OptionsNotifier().LabelsChanged();
    });
    transaction.Commit();
}

// Returns the previous check so a caller, such as a test, can put it back.
std::function<bool(int)> TOptionEditFrm::SetRightCheck(std::function<bool(int)> check) {
    return std::exchange(RightCheck(), std::move(check));
}

void TOptionEditFrm::RequireRight() {
    if (RightCheck() && RightCheck()(RightId))
        return;
    ShowInfo(QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(%1).").arg(RightId));
    Abort();
}

bool EditOptions(int mask, QWidget* parent, const TOptionEditFrm::TRunner& runner) {
    TOptionEditFrm::RequireRight();
    return ShowOptionEditor(mask, parent, runner);
}

bool ShowOptionEditor(int mask, QWidget* parent, const TOptionEditFrm::TRunner& runner) {
    TOptionEditFrm window(mask, parent);
    // A supplied runner stands in for the modal run, and its result is returned as the accepted
    // state.
    return runner ? runner(window) : window.exec() == QDialog::Accepted;
}

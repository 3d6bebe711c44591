/*
 * Tests the option editor, whose pages are chosen by a bit mask, together with the pick-list combo
 * helpers and the notices sent to open windows after a save. Each test starts from a fresh
 * database fixture with the options reloaded and the operator reset to the login "sa". It installs
 * a right check that asks CurrentOperator(). SetRightCheck returns the check it replaces, and
 * cleanup puts that one back. Helpers read the options and keyvalue tables directly, so saved
 * values are checked in the store as well as in memory. TOtherWorkstation runs SQL over a second
 * connection to imitate another workstation's changes.
 */
#include "config/EmployeeLabels.h"
#include "config/KeyValue2.h"
#include "config/OptionAssessPage.h"
#include "config/OptionCommands.h"
#include "config/OptionDaysPage.h"
#include "config/OptionEdit.h"
#include "config/OptionLabelsPage.h"
#include "config/OptionListsPage.h"
#include "config/Options.h"
#include "config/OptionsNotifier.h"
#include "config/PickListCombo.h"
#include "config/PickListIds.h"
#include "config/PickListSet.h"
#include "data/CommandGuard.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "operators/CurrentOperator.h"
#include "support/OtherWorkstation.h"
#include "support/TestDatabase.h"
#include "ui/zqComboBox.h"
#include "ui/zqEdit.h"
#include "ui/zqMemo.h"
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

namespace {

QStringList TabCaptions(const TOptionEditFrm& window) {
    QStringList captions;
    for (int i = 0; i < window.Tabs()->count(); ++i)
        captions << window.Tabs()->tabText(i);
    return captions;
}

QString StoredList(const QString& label) {
    return VarToText(Db().SelectValue(QStringLiteral("select List from options where [Label]=:Label"),
                                      {MakeParam(QStringLiteral("Label"), label)}));
}

// The list at a position as the store orders them.
QString StoredListAt(int position) {
    // Positions count from 0 in [Key] order, so the first row is position 0 whatever its key value
    // is.
    const TSqlRows rows = Db().Select(QStringLiteral("select List from options order by [Key]"));
    return VarToText(rows.Value(position, 0));
}

QVariant StoredOption(int key, const char* column) {
    // A column name cannot be a bound parameter, so it is pasted into the SQL text. It is only
    // ever passed a constant such as "Vstr" or "Vint".
    return Db().SelectValue(QStringLiteral("select %1 from keyvalue where KeyId=:KeyId").arg(QLatin1String(column)),
                            {MakeParam(QStringLiteral("KeyId"), key)});
}

// Making a node current is what makes the page show that list in its memo.
void ChooseList(TOptionListsPage* page, int listId) { page->Tree()->setCurrentItem(page->Node(listId)); }

void ChooseAssessList(TOptionAssessPage* page, const QString& name) {
    // The name must be in the list, because first() may not be called on an empty result.
    page->Lists()->setCurrentItem(page->Lists()->findItems(name, Qt::MatchExactly).first());
}

QStringList Items(const QComboBox& combo) {
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

QString Refusal(int right) {
    // Prompts are compared as exact text, so the line break before and the tab after are part of
    // the expected refusal.
    return QStringLiteral("\r\n对不起,您没有该功能的操作权限,请与管理员联系(%1).\t").arg(right);
}

} // namespace

// The option editor "选项" with its five pages, the pick-list boxes and the notices to open windows.
class TestOptionEdit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void pagesFollowTheMask_data();
    void pagesFollowTheMask();
    void rightSixGuardsTheEditor_data();
    void rightSixGuardsTheEditor();
    void menuCommandOpensEveryPage();
    void pagesShowTheStoredValues();
    void treeCaptionsFollowTheFieldLabels();
    void memosKeepTheirEditsPerList();
    void okSavesEveryPageAndTellsTheWindows();
    void aFailedSaveKeepsTheWindowOpenAndWritesNothing();
    void cancelWritesNothing();
    void untouchedValuesKeepOtherWorkstationsChanges();
    void pickListItems_data();
    void pickListItems();
    void pickListComboRefillsAfterASave_data();
    void pickListComboRefillsAfterASave();
    void pickListComboOfAMissingList();

private:
    std::unique_ptr<TDbFixture> FFixture;
    std::function<bool(int)> FProgramRightCheck;
};

// Options are loaded before the operator is reset. The check returned here is the one cleanup
// restores.
void TestOptionEdit::init() {
    FFixture = std::make_unique<TDbFixture>();
    LoadOptions();
    CurrentOperator() = TOperator();
    CurrentOperator().LoginId = QStringLiteral("sa");
    // As the program does at start-up.
    FProgramRightCheck =
        TOptionEditFrm::SetRightCheck([](int right) { return CurrentOperator().HasRight(right); });
}

void TestOptionEdit::cleanup() {
    // The saved check goes back first, then the operator and options are reset, all before the
    // fixture and its database are released.
    TOptionEditFrm::SetRightCheck(std::move(FProgramRightCheck));
    CurrentOperator() = TOperator();
    ResetOptions();
    FFixture.reset();
}

void TestOptionEdit::pagesFollowTheMask_data() {
    QTest::addColumn<int>("mask");
    QTest::addColumn<QStringList>("pages");
    // The mask bits are 1 for contracts, 2 for assessments, 4 for certificates, 8 for pick lists
    // and 16 for labels. For example, 24 = 8 + 16 gives the lists and labels pages. The tab order
    // stays lists, labels, contract, certificate, assessment whatever the bit values.
    QTest::newRow("main menu") << 31 << QStringList{"下拉选项", "标签定义", "合同选项", "证照选项", "考核选项"};
    QTest::newRow("employee profile") << 24 << QStringList{"下拉选项", "标签定义"};
    QTest::newRow("contracts") << 1 << QStringList{"合同选项"};
    QTest::newRow("assessments") << 2 << QStringList{"考核选项"};
    QTest::newRow("certificates") << 4 << QStringList{"证照选项"};
    QTest::newRow("contracts and certificates") << 5 << QStringList{"合同选项", "证照选项"};
}

void TestOptionEdit::pagesFollowTheMask() {
    QFETCH(int, mask);
    QFETCH(QStringList, pages);
    TOptionEditFrm window(mask);
    QCOMPARE(window.windowTitle(), QStringLiteral("选项"));
    QCOMPARE(TabCaptions(window), pages);
    QCOMPARE(window.Pages().size(), pages.size());
    for (int i = 0; i < pages.size(); ++i)
        QCOMPARE(window.Tabs()->widget(i), static_cast<QWidget*>(window.Pages()[i]));
    // Each page's accessor returns null when its bit is absent from the mask.
    QCOMPARE(window.ListsPage() != nullptr, bool(mask & 8));
    QCOMPARE(window.AssessPage() != nullptr, bool(mask & 2));
    QVERIFY(FFixture->Prompts().Messages.isEmpty());
}

void TestOptionEdit::rightSixGuardsTheEditor_data() {
    QTest::addColumn<QString>("rights");
    QTest::addColumn<bool>("opens");
    QTest::newRow("right 6") << ",1,,6," << true;
    // Rights are matched as whole entries, so 60 and 16 do not grant 6.
    QTest::newRow("right 60 is not right 6") << ",60,,16," << false;
    QTest::newRow("no rights") << "" << false;
}

void TestOptionEdit::rightSixGuardsTheEditor() {
    QFETCH(QString, rights);
    QFETCH(bool, opens);
    CurrentOperator().LoginId = QStringLiteral("clerk");
    CurrentOperator().Rights = rights;
    QStringList shown;
    const bool ran = RunCommand([&] {
        EditOptions(24, nullptr, [&](TOptionEditFrm& window) {
            shown = TabCaptions(window);
            return false;
        });
    });
    QCOMPARE(ran, opens);
    QCOMPARE(shown, opens ? (QStringList{"下拉选项", "标签定义"}) : QStringList{});
    QCOMPARE(FFixture->Prompts().Texts(), opens ? QStringList{} : QStringList{Refusal(6)});

    // Without the program's check nobody gets in.
    FFixture->Prompts().Clear();
    const auto installed = TOptionEditFrm::SetRightCheck({});
    // An empty check refuses the operator even though the operator still holds right 6.
    QVERIFY(!RunCommand([&] { EditOptions(24, nullptr, [](TOptionEditFrm&) { return false; }); }));
    QCOMPARE(FFixture->Prompts().Texts(), QStringList{Refusal(6)});
    // The check in use before is put back, so cleanup restores the right one.
    TOptionEditFrm::SetRightCheck(installed);
}

// The command shows the window modally; the timer reads it once it is up and closes it.
void TestOptionEdit::menuCommandOpensEveryPage() {
    const QList<RModuleCommand> commands = OptionCommands();
    QCOMPARE(commands.size(), 1);
    const RModuleCommand& command = commands.first();
    QCOMPARE(command.Caption, QStringLiteral("选项设置"));
    QCOMPARE(command.Menu, TMainMenu::File);
    QCOMPARE(command.Right, std::optional<int>(6));
    QVERIFY(command.Available());
    QStringList shown;
    // A zero-delay timer fires only once the event loop runs, which happens inside the modal loop
    // that Open starts. By then the window is the active modal widget.
    QTimer::singleShot(0, [&shown] {
        auto* window = qobject_cast<TOptionEditFrm*>(QApplication::activeModalWidget());
        if (!window)
            return;
        shown = TabCaptions(*window);
        window->reject();
    });
    command.Open(nullptr);
    QCOMPARE(shown, (QStringList{"下拉选项", "标签定义", "合同选项", "证照选项", "考核选项"}));
}

void TestOptionEdit::pagesShowTheStoredValues() {
    QVERIFY(Options().SetStr(126, QStringLiteral("职位")));
    QVERIFY(Options().SetStr(104, QStringLiteral("外语水平")));
    QVERIFY(Options().SetInt(123, 45));
    // The values were written through Options(), then loaded again, so the window shows what the
    // store holds.
    LoadOptions();
    TOptionEditFrm window(31);

    TOptionLabelsPage* labels = window.LabelsPage();
    QCOMPARE(labels->Box(126)->text(), QStringLiteral("职位"));
    QCOMPARE(labels->Box(104)->text(), QStringLiteral("外语水平"));
    QVERIFY(labels->Box(125)->text().isEmpty());
    // An empty label box shows the built-in caption as a placeholder rather than as text.
    QCOMPARE(labels->Box(125)->placeholderText(), QStringLiteral("档案号")); // what the forms show meanwhile
    // Option ids 119 and 124 have no box on the labels page.
    QVERIFY(!labels->Box(119) && !labels->Box(124));

    // Key 122 holds the contract reminder days, 30 in a new database. Key 123 holds the
    // certificate days, set to 45 above. The spin range is 0 to 100.
    QCOMPARE(window.ContractPage()->Days()->value(), 30); // a new database's reminder
    QCOMPARE(window.CertificatePage()->Days()->value(), 45);
    QCOMPARE(window.ContractPage()->Days()->maximum(), 100);
    QCOMPARE(window.ContractPage()->Days()->minimum(), 0);

    TOptionListsPage* lists = window.ListsPage();
    // The lists page opens with the first list, Folk, selected. The assessment page opens with its
    // first list, whose items fill the memo.
    QCOMPARE(lists->Tree()->currentItem(), lists->Node(PickListIds::Folk));
    ChooseList(lists, PickListIds::Marriage);
    QCOMPARE(lists->Memo()->toPlainText(), QStringLiteral("未婚\n已婚\n离异\n丧偶"));

    TOptionAssessPage* assess = window.AssessPage();
    QStringList names;
    for (int i = 0; i < assess->Lists()->count(); ++i)
        names << assess->Lists()->item(i)->text();
    QCOMPARE(names, (QStringList{"考核类别", "考核等级", "考核期间"}));
    QCOMPARE(assess->Memo()->toPlainText(), QStringLiteral("月度考核\n季度考核\n年度考核"));
    ChooseAssessList(assess, QStringLiteral("考核期间"));
    QCOMPARE(assess->Memo()->toPlainText(), QStringLiteral("上半年\n下半年\n全年"));
}

void TestOptionEdit::treeCaptionsFollowTheFieldLabels() {
    const QStringList defaults{"民族", "学历", "岗位", "职称", "婚姻", "来源", "政貌", "学位", "用工形式",
                               "批准人", "调职原因", "离职类型", "休假类型", "岗次", "岗次标准", "技能", "技能标准"};
    // Ids 11, 12, 14 and 16 to 24 have no node. The tree follows ListIds in this order, and the
    // captions come from the defaults when no label is set.
    const QList<int> ids{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 15, 25, 26, 27, 28};
    {
        TOptionEditFrm window(8);
        QCOMPARE(TOptionListsPage::ListIds(), ids);
        for (int i = 0; i < ids.size(); ++i)
            QCOMPARE(window.ListsPage()->Node(ids[i])->text(0), defaults[i]);
    }
    // Renaming the duty label shows in the tree after saving, in the open window and in the next one.
    TOptionEditFrm open(8);
    TOptionEditFrm editor(16);
    // Label 126 gives the caption of the Duty list and label 128 that of EmployType. Only a
    // successful save passes the new captions to open and later windows.
    editor.LabelsPage()->Box(126)->setText(QStringLiteral("职务"));
    editor.LabelsPage()->Box(128)->setText(QStringLiteral("用工类别"));
    editor.OkButton()->click();
    QCOMPARE(editor.result(), int(QDialog::Accepted));
    QCOMPARE(open.ListsPage()->Node(PickListIds::Duty)->text(0), QStringLiteral("职务"));
    QCOMPARE(open.ListsPage()->Node(PickListIds::EmployType)->text(0), QStringLiteral("用工类别"));
    TOptionEditFrm next(8);
    QCOMPARE(next.ListsPage()->Node(PickListIds::Duty)->text(0), QStringLiteral("职务"));
    // A label that was never set keeps its default caption.
    QCOMPARE(next.ListsPage()->Node(PickListIds::Party)->text(0), QStringLiteral("政貌"));
}

void TestOptionEdit::memosKeepTheirEditsPerList() {
    TOptionEditFrm window(10);
    TOptionListsPage* lists = window.ListsPage();
    ChooseList(lists, PickListIds::Approver);
    // The memo's edit is kept per list by the page, so choosing another list and coming back shows
    // it again.
    lists->Memo()->insertPlainText(QStringLiteral("王经理"));
    ChooseList(lists, PickListIds::Skill);
    QCOMPARE(lists->Memo()->toPlainText(), QStringLiteral("初级工\n中级工\n高级工\n技师\n高级技师"));
    ChooseList(lists, PickListIds::Approver);
    QCOMPARE(lists->Memo()->toPlainText(), QStringLiteral("王经理"));

    TOptionAssessPage* assess = window.AssessPage();
    ChooseAssessList(assess, QStringLiteral("考核等级"));
    assess->Memo()->setPlainText(QStringLiteral("A\nB"));
    ChooseAssessList(assess, QStringLiteral("考核类别"));
    ChooseAssessList(assess, QStringLiteral("考核等级"));
    QCOMPARE(assess->Memo()->toPlainText(), QStringLiteral("A\nB"));
    // Nothing reaches the store before the window saves.
    QCOMPARE(PickLists().GetList(PickListIds::Approver), QString());
    // The store keeps lines joined by CRLF, while the memo shows them with plain line breaks.
    QCOMPARE(PickLists().GetListByLabel(QStringLiteral("考核等级")), QStringLiteral("优秀\r\n良好\r\n合格\r\n不合格"));
}

void TestOptionEdit::okSavesEveryPageAndTellsTheWindows() {
    QSignalSpy labelsChanged(&OptionsNotifier(), &TOptionsNotifier::LabelsChanged);
    QSignalSpy listsChanged(&OptionsNotifier(), &TOptionsNotifier::PickListsChanged);
    const bool saved = ShowOptionEditor(31, nullptr, [](TOptionEditFrm& window) {
        ChooseList(window.ListsPage(), PickListIds::Duty);
        window.ListsPage()->Memo()->setPlainText(QStringLiteral("经理\n会计\n出纳"));
        window.LabelsPage()->Box(126)->setText(QStringLiteral("职务"));
        window.LabelsPage()->Box(112)->setText(QStringLiteral("爱好"));
        window.LabelsPage()->Box(118)->setText(QStringLiteral("体检日期"));
        window.ContractPage()->Days()->setValue(60);
        window.CertificatePage()->Days()->setValue(0);
        ChooseAssessList(window.AssessPage(), QStringLiteral("考核等级"));
        window.AssessPage()->Memo()->setPlainText(QStringLiteral("A\nB\nC"));
        // OK saves every page at once.
        window.OkButton()->click();
        return window.result() == QDialog::Accepted;
    });
    QVERIFY(saved);
    QVERIFY2(FFixture->Prompts().Messages.isEmpty(), qPrintable(FFixture->Prompts().Texts().join(u'|')));

    // Memo lines are stored joined by CRLF.
    QCOMPARE(StoredListAt(PickListIds::Duty), QStringLiteral("经理\r\n会计\r\n出纳"));
    QCOMPARE(StoredList(QStringLiteral("考核等级")), QStringLiteral("A\r\nB\r\nC"));
    QCOMPARE(StoredOption(126, "Vstr").toString(), QStringLiteral("职务"));
    QCOMPARE(StoredOption(112, "Vstr").toString(), QStringLiteral("爱好"));
    QCOMPARE(StoredOption(118, "Vstr").toString(), QStringLiteral("体检日期"));
    QCOMPARE(VarToInt(StoredOption(122, "Vint")), 60);
    // Zero days is stored as 0, the spin box's minimum.
    QCOMPARE(VarToInt(StoredOption(123, "Vint")), 0);

    // The process-wide copies show what was saved, and the windows were told once each.
    QCOMPARE(EmployeeLabels().PostLabel, QStringLiteral("职务"));
    // Label 126 feeds PostLabel, 112 feeds S[11] and 118 feeds D[2].
    QCOMPARE(EmployeeLabels().S[11], QStringLiteral("爱好"));
    QCOMPARE(EmployeeLabels().D[2], QStringLiteral("体检日期"));
    QCOMPARE(Options().GetInt(122), 60);
    QCOMPARE(PickLists().GetList(PickListIds::Duty), QStringLiteral("经理\r\n会计\r\n出纳"));
    // Each notice is sent once for the whole save, not once per page.
    QCOMPARE(labelsChanged.count(), 1);
    QCOMPARE(listsChanged.count(), 1);
}

// The assessment page fails last, after the other pages have written: nothing of theirs stays.
void TestOptionEdit::aFailedSaveKeepsTheWindowOpenAndWritesNothing() {
    QSignalSpy labelsChanged(&OptionsNotifier(), &TOptionsNotifier::LabelsChanged);
    QSignalSpy listsChanged(&OptionsNotifier(), &TOptionsNotifier::PickListsChanged);
    const QString dutyBefore = StoredListAt(PickListIds::Duty);
    TOptionEditFrm window(31);
    ChooseList(window.ListsPage(), PickListIds::Duty);
    window.ListsPage()->Memo()->setPlainText(QStringLiteral("经理"));
    window.LabelsPage()->Box(126)->setText(QStringLiteral("职务"));
    window.ContractPage()->Days()->setValue(60);
    ChooseAssessList(window.AssessPage(), QStringLiteral("考核期间"));
    window.AssessPage()->Memo()->setPlainText(QStringLiteral("全年"));
    TOtherWorkstation(FFixture->Database().ConnectionString()).Run([](TDatabase& db) {
        // The assessment list is deleted after the window read it, so saving that list fails once
        // the other pages have written.
        db.ExecSQL(QStringLiteral("delete from options where [Label]='考核期间'"));
    });

    window.OkButton()->click();
    QVERIFY(window.result() != QDialog::Accepted);
    QCOMPARE(FFixture->Prompts().Messages.size(), 1);
    QVERIFY2(FFixture->Prompts().LastText().contains(QStringLiteral("考核期间")), qPrintable(FFixture->Prompts().LastText()));

    // All earlier writes are undone: the Duty list, label 126 and contract days still hold their
    // old stored values.
    QCOMPARE(StoredListAt(PickListIds::Duty), dutyBefore);
    QVERIFY(StoredOption(126, "Vstr").toString().isEmpty());
    QCOMPARE(VarToInt(StoredOption(122, "Vint")), 30);
    QVERIFY(EmployeeLabels().PostLabel.isEmpty());
    QCOMPARE(Options().GetInt(122), 30);
    // The in-memory copies are left as they were, and neither notice is sent.
    QCOMPARE(PickLists().GetList(PickListIds::Duty), dutyBefore); // what memory offers is what is stored
    QCOMPARE(labelsChanged.count(), 0);
    QCOMPARE(listsChanged.count(), 0);

    // The clerk can still save what is left once the gone list is no longer edited.
    FFixture->Prompts().Clear();
    ChooseAssessList(window.AssessPage(), QStringLiteral("考核期间"));
    // Typing back the original text makes the list count as unchanged, so no write is tried for
    // the deleted row and the save succeeds.
    window.AssessPage()->Memo()->setPlainText(QStringLiteral("上半年\n下半年\n全年"));
    window.OkButton()->click();
    QCOMPARE(window.result(), int(QDialog::Accepted));
    QVERIFY2(FFixture->Prompts().Messages.isEmpty(), qPrintable(FFixture->Prompts().Texts().join(u'|')));
    QCOMPARE(StoredListAt(PickListIds::Duty), QStringLiteral("经理"));
    QCOMPARE(StoredOption(126, "Vstr").toString(), QStringLiteral("职务"));
    // The list deleted by the other workstation is not recreated by this save.
    QVERIFY(StoredList(QStringLiteral("考核期间")).isEmpty());
}

void TestOptionEdit::cancelWritesNothing() {
    QSignalSpy listsChanged(&OptionsNotifier(), &TOptionsNotifier::PickListsChanged);
    const QString dutyBefore = StoredListAt(PickListIds::Duty);
    const bool saved = EditOptions(31, nullptr, [](TOptionEditFrm& window) {
        ChooseList(window.ListsPage(), PickListIds::Duty);
        window.ListsPage()->Memo()->setPlainText(QStringLiteral("经理"));
        window.LabelsPage()->Box(126)->setText(QStringLiteral("职务"));
        window.ContractPage()->Days()->setValue(60);
        window.CancelButton()->click();
        return window.result() == QDialog::Accepted;
    });
    QVERIFY(!saved);
    // Cancel leaves the store and the in-memory lists as they were and sends no notice.
    QCOMPARE(StoredListAt(PickListIds::Duty), dutyBefore);
    QCOMPARE(PickLists().GetList(PickListIds::Duty), dutyBefore);
    QVERIFY(StoredOption(126, "Vstr").toString().isEmpty());
    QCOMPARE(VarToInt(StoredOption(122, "Vint")), 30);
    QCOMPARE(listsChanged.count(), 0);
}

// What the clerk left as it was is not written back over what another workstation saved meanwhile.
void TestOptionEdit::untouchedValuesKeepOtherWorkstationsChanges() {
    TOptionEditFrm window(31);
    // These changes land after the window has read its values and touch only values the clerk
    // leaves alone.
    TOtherWorkstation(FFixture->Database().ConnectionString()).Run([](TDatabase& db) {
        db.ExecSQL(QStringLiteral("update keyvalue set Vint=90 where KeyId=123"));
        db.ExecSQL(QStringLiteral("update keyvalue set Vstr='面貌' where KeyId=127"));
        db.ExecSQL(QStringLiteral("update options set List='汉族' where [Key]=1"));
        db.ExecSQL(QStringLiteral("update options set List='A' where [Label]='考核类别'"));
    });
    ChooseList(window.ListsPage(), PickListIds::Duty);
    window.ListsPage()->Memo()->setPlainText(QStringLiteral("经理"));
    window.LabelsPage()->Box(126)->setText(QStringLiteral("职务"));
    window.ContractPage()->Days()->setValue(60);
    ChooseAssessList(window.AssessPage(), QStringLiteral("考核等级"));
    window.AssessPage()->Memo()->setPlainText(QStringLiteral("好"));
    window.OkButton()->click();
    QCOMPARE(window.result(), int(QDialog::Accepted));

    // A save writes only the values the clerk changed in the window. Each value the clerk left
    // alone still holds what the other workstation saved.
    QCOMPARE(VarToInt(StoredOption(123, "Vint")), 90);
    QCOMPARE(StoredOption(127, "Vstr").toString(), QStringLiteral("面貌"));
    QCOMPARE(StoredListAt(PickListIds::Folk), QStringLiteral("汉族"));
    QCOMPARE(StoredList(QStringLiteral("考核类别")), QStringLiteral("A"));
    QCOMPARE(StoredListAt(PickListIds::Duty), QStringLiteral("经理"));
    QCOMPARE(StoredOption(126, "Vstr").toString(), QStringLiteral("职务"));
    QCOMPARE(VarToInt(StoredOption(122, "Vint")), 60);
    QCOMPARE(StoredList(QStringLiteral("考核等级")), QStringLiteral("好"));
}

void TestOptionEdit::pickListItems_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("items");
    // Lines split on CRLF or LF and empty lines are dropped, so a trailing break adds no item and
    // empty text gives no items.
    QTest::newRow("CR LF") << "男\r\n女" << QStringList{"男", "女"};
    QTest::newRow("LF and a last line break") << "a\nb\n" << QStringList{"a", "b"};
    QTest::newRow("empty lines left out") << "a\r\n\r\nb\r\n\r\n" << QStringList{"a", "b"};
    QTest::newRow("empty text") << "" << QStringList{};
}

void TestOptionEdit::pickListItems() {
    QFETCH(QString, text);
    QFETCH(QStringList, items);
    QCOMPARE(PickListItems(text), items);
}

void TestOptionEdit::pickListComboRefillsAfterASave_data() {
    QTest::addColumn<bool>("dropDownList");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("newList");
    QTest::addColumn<QString>("shownAfter");
    // A box that accepts free text keeps what was typed after the refill. A drop-down list box
    // keeps its choice only while the new list still offers it, and otherwise shows nothing.
    QTest::newRow("typed text stays") << false << "自定义" << "经理\n会计" << "自定义";
    QTest::newRow("chosen entry still offered") << true << "主管" << "经理\n主管" << "主管";
    QTest::newRow("chosen entry gone") << true << "主管" << "经理\n会计" << "";
}

void TestOptionEdit::pickListComboRefillsAfterASave() {
    QFETCH(bool, dropDownList);
    QFETCH(QString, chosen);
    QFETCH(QString, newList);
    QFETCH(QString, shownAfter);
    TzqComboBox combo;
    combo.SetDropDownList(dropDownList);
    // A box never filled reports -1.
    QCOMPARE(PickListIdOf(&combo), -1);
    FillPickListCombo(&combo, PickListIds::Folk);
    FillPickListCombo(&combo, PickListIds::Duty); // filled again: it follows the last list only
    QCOMPARE(PickListIdOf(&combo), PickListIds::Duty);
    QCOMPARE(Items(combo), (QStringList{"总经理", "副总经理", "部门经理", "主管", "职员", "工人"}));
    // Filling leaves nothing chosen: the index is -1 and the text is empty.
    QCOMPARE(combo.currentIndex(), -1);
    QVERIFY(combo.currentText().isEmpty());
    if (dropDownList)
        combo.setCurrentIndex(combo.findText(chosen));
    else
        combo.setEditText(chosen);

    TzqComboBox other; // another window's box on another list is refilled too, and keeps its list
    FillPickListCombo(&other, PickListIds::Marriage);
    // rowsInserted fires once per refill, so its count tells how many times the box was filled
    // again after the save.
    QSignalSpy reset(combo.model(), &QAbstractItemModel::rowsInserted);
    ShowOptionEditor(8, nullptr, [&newList](TOptionEditFrm& window) {
        ChooseList(window.ListsPage(), PickListIds::Duty);
        window.ListsPage()->Memo()->setPlainText(newList);
        window.OkButton()->click();
        return true;
    });
    QCOMPARE(Items(combo), PickListItems(newList));
    QCOMPARE(combo.currentText(), shownAfter);
    QCOMPARE(reset.count(), 1); // one refill, though filled twice
    // The other box is refilled from its own list, so its items stay the Marriage entries.
    QCOMPARE(Items(other), (QStringList{"未婚", "已婚", "离异", "丧偶"}));
}

void TestOptionEdit::pickListComboOfAMissingList() {
    TzqComboBox combo;
    // There is no list 40 in the store.
    FillPickListCombo(&combo, 40);
    QCOMPARE(combo.count(), 0);
    QCOMPARE(PickListIdOf(&combo), 40);
    // A missing list leaves the box empty but still records the id, and raises no message.
    QVERIFY(FFixture->Prompts().Messages.isEmpty());
}

QTEST_MAIN(TestOptionEdit)
#include "tst_optionedit.moc"

/*
 * A modal window that shows the department store as a tree and lets the user browse, add, edit and
 * delete departments and, when a pick callback is set, choose one. Its stack holds two pages: the
 * tree page, with a detail panel for the current node, and an edit page that OpenEditor fills from
 * an RDepartment and SaveEdit writes back through Departments(). Each tree node carries its
 * RDepartment in Qt::UserRole, and after a write the tree is patched in place rather than rebuilt.
 * The callback decides whether the window closes: a non-zero result ends it with that result.
 * PickDepartment, ShowDepartmentWindow and PickDepartments are the ways to open it.
 */
#include "org/DeptPick.h"
#include "data/DataSet.h"
#include "data/CommandGuard.h"
#include "data/Errors.h"
#include "data/Prompts.h"
#include "org/DepartmentSet.h"
#include "operators/CurrentOperator.h"
#include "operators/RightCatalog.h"
#include "ui/zqEdit.h"
#include "ui/zqMemo.h"
#include <QAction>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextCursor>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

// Shown before the store's message when DeleteCurrent catches an EAppError.
const QString kDeleteFailed = QStringLiteral(
    "删除类别失败，可能的原因是该类别下已有资料，这种情况是不能被删除的.\r\n如果是初始使用，请选择“文件”"
    "菜单里的初始数据功能来清除. 系统描述如下:\r\n");

TPromptButton Ask(const QString& text, TPromptIcon icon, const QList<TPromptButton>& buttons) {
    TMessageRequest request;
    request.Caption = ApplicationTitle();
    request.Text = text;
    request.Icon = icon;
    request.Buttons = buttons;
    // The first button is the default, so the list must not be empty.
    request.DefaultButton = buttons.first();
    return Prompter().Message(request);
}

// A memo has no length limit of its own; what goes beyond the column is dropped where it was typed,
// so the text after the cursor survives a paste.
void LimitLength(QPlainTextEdit* memo, int maxLength) {
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, maxLength] {
        // Worked case at a limit of 5: "abcd" with the cursor after "b" and "XYZ" pasted gives
        // "abXYZcd" at position 5 with excess 2; the kept text is "abX" + "cd" and the cursor
        // lands at 3.
        const QString text = memo->toPlainText();
        const int excess = int(text.size()) - maxLength;
        if (excess <= 0)
            return;
        const int position = memo->textCursor().position();
        const QString kept =
            position >= excess ? text.left(position - excess) + text.mid(position) : text.left(maxLength);
        // Setting the text fires textChanged again, which then finds no excess and returns.
        memo->setPlainText(kept);
        QTextCursor cursor = memo->textCursor();
        cursor.setPosition(std::clamp(position - excess, 0, int(kept.size())));
        memo->setTextCursor(cursor);
    });
}

// Boxes that only show a value take the window's colour, so nobody tries to type into them.
void LookReadOnly(QWidget* box) {
    QPalette palette = box->palette();
    // Only the base colour changes; the box stays enabled, so its text can still be selected.
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    box->setPalette(palette);
}

TzqEdit* NewEdit(QWidget* parent, const char* name, int maxLength, bool readOnly) {
    auto* edit = new TzqEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(readOnly);
    if (readOnly)
        LookReadOnly(edit);
    // Zero means no limit.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

QLabel* NewHeading(QWidget* parent, const char* name) {
    auto* heading = new QLabel(parent);
    heading->setObjectName(QString::fromLatin1(name));
    heading->setWordWrap(true);
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.15);
    heading->setFont(font);
    return heading;
}

template <typename TMemo> TMemo* NewMemo(QWidget* parent, const char* name, int maxLength) {
    auto* memo = new TMemo(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setTabChangesFocus(true);
    // Fixed at four text lines plus 12 pixels.
    memo->setFixedHeight(memo->fontMetrics().lineSpacing() * 4 + 12);
    if (maxLength > 0)
        LimitLength(memo, maxLength);
    return memo;
}

QPushButton* NewButton(QWidget* parent, const QString& caption, const char* name) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Turned off so a button does not become the dialog's default merely by taking the focus.
    button->setAutoDefault(false);
    return button;
}

QAction* NewAction(QObject* parent, const QString& caption, const char* name) {
    auto* action = new QAction(caption, parent);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

QAction* NewSeparator(QObject* parent) {
    auto* separator = new QAction(parent);
    separator->setSeparator(true);
    return separator;
}

QFormLayout* NewForm(QWidget* parent) {
    auto* form = new QFormLayout(parent);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    return form;
}

} // namespace

TDeptPickFrm::TDeptPickFrm(QWidget* parent) : TaFrm(parent) {
    setObjectName(QStringLiteral("DeptPickFrm"));
    setWindowTitle(QStringLiteral("部门机构"));
    setModal(true);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(640, 440);

    // Both pages are built before SetPickCallback, which touches FPick and FNone, and before
    // BuildTree, which fills the tree and the detail boxes.
    FTreePage = BuildTreePage();
    FEditPage = BuildEditPage();
    FPages = new QStackedWidget(this);
    FPages->setObjectName(QStringLiteral("pgsDept1"));
    FPages->addWidget(FTreePage);
    FPages->addWidget(FEditPage);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FPages);

    // An empty callback hides 选定 and 不选 until a caller sets one.
    SetPickCallback({});
    BuildTree();
}

QWidget* TDeptPickFrm::BuildTreePage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("pnlTree1"));

    // The add actions get their captions from ShowSelection, which names the current department.
    FAddChildAction = NewAction(this, QString(), "actAddChild1");
    FAddSiblingAction = NewAction(this, QString(), "actAddSibling1");
    FEditAction = NewAction(this, QStringLiteral("修改"), "actEdit1");
    FDeleteAction = NewAction(this, QStringLiteral("删除"), "actDelete1");
    connect(FAddChildAction, &QAction::triggered, this, &TDeptPickFrm::AddChild);
    connect(FAddSiblingAction, &QAction::triggered, this, &TDeptPickFrm::AddSibling);
    connect(FEditAction, &QAction::triggered, this, &TDeptPickFrm::EditCurrent);
    connect(FDeleteAction, &QAction::triggered, this, &TDeptPickFrm::DeleteCurrent);

    FAdd = NewButton(page, QStringLiteral("添加"), "btnAdd1");
    auto* addMenu = new QMenu(FAdd);
    addMenu->addAction(FAddChildAction);
    addMenu->addAction(FAddSiblingAction);
    FAdd->setMenu(addMenu);
    FEdit = NewButton(page, QStringLiteral("修改"), "btnEdit1");
    FDelete = NewButton(page, QStringLiteral("删除"), "btnDelete1");
    // The buttons fire the same actions as the context menu, so one slot serves both.
    connect(FEdit, &QPushButton::clicked, FEditAction, &QAction::trigger);
    connect(FDelete, &QPushButton::clicked, FDeleteAction, &QAction::trigger);
    auto* commands = new QHBoxLayout;
    commands->addWidget(FAdd);
    commands->addWidget(FEdit);
    commands->addWidget(FDelete);
    commands->addStretch(1);

    FTree = new QTreeWidget(page);
    FTree->setObjectName(QStringLiteral("tvDept1"));
    FTree->setHeaderHidden(true);
    FTree->setColumnCount(1);
    FTree->setSelectionMode(QAbstractItemView::SingleSelection);
    // The tree's own actions form its right-click menu.
    FTree->setContextMenuPolicy(Qt::ActionsContextMenu);
    FTree->addActions({FAddChildAction, FAddSiblingAction, NewSeparator(this), FEditAction,
                       NewSeparator(this), FDeleteAction});
    connect(FTree, &QTreeWidget::currentItemChanged, this, &TDeptPickFrm::ShowSelection);
    connect(FTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* node) {
        // Only a department without children is picked by double-click; double-clicking a node
        // with children does not pick.
        if (node && node->childCount() == 0)
            Pick();
    });

    FEmptyPanel = new QWidget(page);
    FEmptyPanel->setObjectName(QStringLiteral("pnlEmpty1"));
    FDetailPanel = new QWidget(page);
    FDetailPanel->setObjectName(QStringLiteral("pnlDetail1"));
    FTitle = NewHeading(FDetailPanel, "lblPath1");
    FCodeView = NewEdit(FDetailPanel, "edtCode1", 0, true);
    FNameView = NewEdit(FDetailPanel, "edtName1", 0, true);
    FManagerView = NewEdit(FDetailPanel, "edtManager1", 0, true);
    FTelView = NewEdit(FDetailPanel, "edtTel1", 0, true);
    FFaxView = NewEdit(FDetailPanel, "edtFax1", 0, true);
    FAddressView = NewEdit(FDetailPanel, "edtAddress1", 0, true);
    // The remark is only shown here; a plain box keeps the window's colour when it loses the focus.
    FNoteView = NewMemo<QPlainTextEdit>(FDetailPanel, "memNote1", 0);
    FNoteView->setReadOnly(true);
    LookReadOnly(FNoteView);
    auto* details = new QVBoxLayout(FDetailPanel);
    details->setContentsMargins(8, 0, 0, 0);
    details->addWidget(FTitle);
    auto* rule = new QFrame(FDetailPanel);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    details->addWidget(rule);
    auto* detailForm = new QFormLayout;
    detailForm->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    detailForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    detailForm->addRow(QStringLiteral("编码"), FCodeView);
    detailForm->addRow(QStringLiteral("名称"), FNameView);
    detailForm->addRow(QStringLiteral("联系人"), FManagerView);
    detailForm->addRow(QStringLiteral("电话"), FTelView);
    detailForm->addRow(QStringLiteral("传真"), FFaxView);
    detailForm->addRow(QStringLiteral("地址"), FAddressView);
    detailForm->addRow(QStringLiteral("备注"), FNoteView);
    details->addLayout(detailForm);
    details->addStretch(1);

    // FRight switches between an empty panel, shown when no node is current, and the details.
    FRight = new QStackedWidget(page);
    FRight->addWidget(FEmptyPanel);
    FRight->addWidget(FDetailPanel);
    auto* splitter = new QSplitter(Qt::Horizontal, page);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(FTree);
    splitter->addWidget(FRight);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);

    FNone = NewButton(page, QStringLiteral("不选"), "btnNone1");
    FPick = NewButton(page, QStringLiteral("选定"), "btnPick1");
    FClose = NewButton(page, QStringLiteral("关闭"), "btnClose1");
    connect(FNone, &QPushButton::clicked, this, &TDeptPickFrm::PickNone);
    connect(FPick, &QPushButton::clicked, this, &TDeptPickFrm::Pick);
    // 关闭 rejects the dialog, so a plain exec in PickDepartment answers QDialog::Rejected.
    connect(FClose, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(FNone);
    bottom->addStretch(1);
    bottom->addWidget(FPick);
    bottom->addWidget(FClose);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(commands);
    layout->addWidget(splitter, 1);
    layout->addLayout(bottom);
    return page;
}

QWidget* TDeptPickFrm::BuildEditPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("pnlEdit1"));
    TDepartmentSet& store = Departments();
    FFatherEdit = NewEdit(page, "edtFather2", 0, true);
    // Each box is limited to its column's size as the store defines it, the same limit CheckWidths
    // applies.
    FNameEdit = NewEdit(page, "edtName2", store.NameFld->Size(), false);
    FManagerEdit = NewEdit(page, "edtManager2", store.ManagerFld->Size(), false);
    FTelEdit = NewEdit(page, "edtTel2", store.TelFld->Size(), false);
    FFaxEdit = NewEdit(page, "edtFax2", store.FaxFld->Size(), false);
    FAddressEdit = NewEdit(page, "edtAddress2", store.AddressFld->Size(), false);
    FNoteEdit = NewMemo<TzqMemo>(page, "memNote2", store.NoteFld->Size());
    // The parent is shown, never edited here: it comes from the node the editor was opened from.
    FFatherEdit->setFocusPolicy(Qt::NoFocus);

    auto* fields = new QWidget(page);
    QFormLayout* form = NewForm(fields);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("上级"), FFatherEdit);
    form->addRow(QStringLiteral("名称"), FNameEdit);
    form->addRow(QStringLiteral("联系人"), FManagerEdit);
    form->addRow(QStringLiteral("电话"), FTelEdit);
    form->addRow(QStringLiteral("传真"), FFaxEdit);
    form->addRow(QStringLiteral("联系"), FAddressEdit);
    form->addRow(QStringLiteral("描述"), FNoteEdit);

    FSave = NewButton(page, QStringLiteral("确定"), "btnSave2");
    FCancel = NewButton(page, QStringLiteral("取消"), "btnCancel2");
    connect(FSave, &QPushButton::clicked, this, &TDeptPickFrm::SaveEdit);
    connect(FCancel, &QPushButton::clicked, this, &TDeptPickFrm::CancelEdit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(FSave);
    buttons->addWidget(FCancel);

    FEditTitle = NewHeading(page, "lblEditTitle2");
    auto* rule = new QFrame(page);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 8, 24, 0);
    layout->addWidget(FEditTitle);
    layout->addWidget(rule);
    layout->addWidget(fields);
    layout->addStretch(1);
    layout->addLayout(buttons);
    return page;
}

void TDeptPickFrm::SetPickCallback(TPickCallback callback) {
    FCallback = std::move(callback);
    // 选定 and 不选 are offered only when someone will receive the choice.
    FPick->setVisible(bool(FCallback));
    FNone->setVisible(bool(FCallback));
}

RDepartment TDeptPickFrm::NodeRecord(const QTreeWidgetItem* node) {
    // A null node gives the empty record, which the add and edit commands read as the top level.
    return node ? node->data(0, Qt::UserRole).value<RDepartment>() : RDepartment();
}

RDepartment TDeptPickFrm::Current() const {
    return NodeRecord(FTree->currentItem());
}

bool TDeptPickFrm::Editing() const {
    // While the edit page is shown, picking is blocked and Escape cancels instead of closing.
    return FPages->currentWidget() == FEditPage;
}

QTreeWidgetItem* TDeptPickFrm::FindNode(const QString& code) const {
    if (code.isEmpty())
        return nullptr;
    // A linear walk over every node, comparing the code each one carries.
    for (QTreeWidgetItemIterator it(FTree); *it; ++it)
        if (NodeRecord(*it).Code == code)
            return *it;
    return nullptr;
}

QTreeWidgetItem* TDeptPickFrm::AddNode(const RDepartment& record, QTreeWidgetItem* father) {
    auto* node = father ? new QTreeWidgetItem(father) : new QTreeWidgetItem(FTree);
    node->setText(0, record.Name);
    node->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    node->setData(0, Qt::UserRole, QVariant::fromValue(record));
    return node;
}

void TDeptPickFrm::BuildTree() {
    FTree->clear();
    TDepartmentSet& store = Departments();
    // Reads the table afresh, so the tree shows what is stored now, not what was loaded at
    // start-up.
    store.Reload();
    // A department hangs under the parent its own code names, and at the top level when that
    // parent is missing: the position count would put it under an unrelated department.
    QHash<QString, QTreeWidgetItem*> nodes;
    TDataSet& rows = store.DataSet();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        RDepartment record = store.AsData();
        // Code order puts every parent before its children, so a parent that exists is already in
        // the hash when its child comes.
        QTreeWidgetItem* father = nodes.value(record.FatherCode);
        if (father) {
            // The parent's full name comes from its node.
            record.FatherPath = NodeRecord(father).Path;
        } else {
            // A parent missing from the tree also clears FatherCode, so the editor treats the
            // department as top level.
            record.FatherCode.clear();
            record.FatherPath.clear();
        }
        nodes.insert(record.Code, AddNode(record, father));
    }
    // Leaves the store's cursor on its first row again.
    rows.First();
    if (QTreeWidgetItem* first = FTree->topLevelItem(0)) {
        first->setExpanded(true);
        FTree->setCurrentItem(first);
    }
    // Called explicitly because an empty tree fires no current-item change.
    ShowSelection();
}

void TDeptPickFrm::ShowSelection() {
    const QTreeWidgetItem* node = FTree->currentItem();
    const bool selected = node != nullptr;
    // The add-sibling action stays enabled: with nothing selected it adds at the top level.
    FAddChildAction->setEnabled(selected);
    FEditAction->setEnabled(selected);
    FDeleteAction->setEnabled(selected);
    FEdit->setEnabled(selected);
    FDelete->setEnabled(selected);
    FPick->setEnabled(selected);
    if (!selected) {
        FAddChildAction->setText(QStringLiteral("添加子项..."));
        FAddSiblingAction->setText(QStringLiteral("添加同级项目..."));
        FRight->setCurrentWidget(FEmptyPanel);
        return;
    }
    const RDepartment r = NodeRecord(node);
    FAddChildAction->setText(QStringLiteral("添加 \"%1\" 的子项...").arg(r.Name));
    FAddSiblingAction->setText(QStringLiteral("添加 \"%1\" 的同级项目...").arg(r.Name));
    // The heading is the full name, or the bare name when no full name is stored.
    FTitle->setText(r.Path.isEmpty() ? r.Name : r.Path);
    FCodeView->setText(r.Code);
    FNameView->setText(r.Name);
    FManagerView->setText(r.Manager);
    FTelView->setText(r.Tel);
    FFaxView->setText(r.Fax);
    FAddressView->setText(r.Address);
    FNoteView->setPlainText(r.Note);
    FRight->setCurrentWidget(FDetailPanel);
}

void TDeptPickFrm::SelectCode(const QString& code) {
    if (QTreeWidgetItem* node = FindNode(code)) {
        FTree->setCurrentItem(node);
        FTree->scrollToItem(node);
    }
}

void TDeptPickFrm::OpenEditor(const RDepartment& record, TEditMode mode, const QString& heading) {
    FEdited = record;
    FMode = mode;
    FEditTitle->setText(heading);
    FFatherEdit->setText(record.FatherPath);
    FNameEdit->setText(record.Name);
    FManagerEdit->setText(record.Manager);
    FTelEdit->setText(record.Tel);
    FFaxEdit->setText(record.Fax);
    FAddressEdit->setText(record.Address);
    FNoteEdit->setPlainText(record.Note);
    FPages->setCurrentWidget(FEditPage);
    FNameEdit->setFocus();
}

void TDeptPickFrm::AddChild() {
    const QTreeWidgetItem* node = FTree->currentItem();
    if (!node)
        return;
    RDepartment record;
    record.FatherCode = NodeRecord(node).Code;
    record.FatherPath = NodeRecord(node).Path;
    // The heading is the action's caption minus its last three characters, the trailing dots.
    OpenEditor(record, TEditMode::Insert, FAddChildAction->text().chopped(3));
}

void TDeptPickFrm::AddSibling() {
    const QTreeWidgetItem* node = FTree->currentItem();
    // With no selection, or a top-level selection, father is null and the new department goes to
    // the top level.
    const QTreeWidgetItem* father = node ? node->parent() : nullptr;
    RDepartment record;
    record.FatherCode = NodeRecord(father).Code;
    record.FatherPath = NodeRecord(father).Path;
    OpenEditor(record, TEditMode::Insert, FAddSiblingAction->text().chopped(3));
}

void TDeptPickFrm::EditCurrent() {
    RunCommand([this] {
        CurrentOperator().RequireRight(Rights::Departments);
        const QTreeWidgetItem* node = FTree->currentItem();
        if (!node)
            return;
        RDepartment record = NodeRecord(node);
        // FatherCode and FatherPath are taken from the parent node, so the 上级 box shows the
        // parent's full name; at the top level both are empty.
        const RDepartment father = NodeRecord(node->parent());
        record.FatherCode = father.Code;
        record.FatherPath = father.Path;
        OpenEditor(record, TEditMode::Update, QStringLiteral("修改 \"%1\"").arg(record.Name));
    });
}

void TDeptPickFrm::DeleteCurrent() {
    RunCommand([this] {
        CurrentOperator().RequireRight(Rights::Departments);
        QTreeWidgetItem* node = FTree->currentItem();
        if (!node)
            return;
        // The store deletes the whole branch; the question names only the chosen department.
        if (Ask(QStringLiteral("\r您确定要删除 %1 吗?\t").arg(node->text(0)), TPromptIcon::Warning,
                {TPromptButton::Ok, TPromptButton::Cancel}) != TPromptButton::Ok)
            return;
        try {
            Departments().DeleteBranch(NodeRecord(node).Code);
        } catch (const EAppError& e) {
            ShowInfo(kDeleteFailed + e.Message());
            return;
        }
        QTreeWidgetItem* father = node->parent();
        // Index and count are taken before the node is removed, so the next selection can be
        // chosen among its neighbours.
        const int index = father ? father->indexOfChild(node) : FTree->indexOfTopLevelItem(node);
        const int siblings = father ? father->childCount() : FTree->topLevelItemCount();
        const auto sibling = [&](int i) { return father ? father->child(i) : FTree->topLevelItem(i); };
        // The next selection is the following sibling, else the preceding one, else the parent; a
        // lone top-level node leaves nothing selected.
        QTreeWidgetItem* next = index + 1 < siblings ? sibling(index + 1)
                                : index > 0          ? sibling(index - 1)
                                                     : father;
        // Deleting the item deletes its child items with it, matching the branch deleted in the
        // store.
        delete node;
        FTree->setCurrentItem(next);
        ShowSelection();
    });
}

void TDeptPickFrm::RefreshBelow(QTreeWidgetItem* node) {
    // The full names below a renamed department change with it.
    TDepartmentSet& store = Departments();
    for (int i = 0; i < node->childCount(); ++i) {
        QTreeWidgetItem* child = node->child(i);
        RDepartment record = NodeRecord(child);
        // Each child's FatherPath comes from the node just refreshed, so the walk must run
        // top-down.
        record.FatherPath = NodeRecord(node).Path;
        record.Path = record.FatherPath + record.Name;
        // The reloaded store's full name is preferred when the code is found; locating moves the
        // store's cursor.
        if (store.LocateCode(record.Code))
            record.Path = store.PathFld->AsString();
        child->setData(0, Qt::UserRole, QVariant::fromValue(record));
        // Recurses into every level, so all descendants are refreshed.
        RefreshBelow(child);
    }
}

void TDeptPickFrm::SaveEdit() {
    RunCommand([this] {
        RDepartment record = FEdited;
        // Only the name is trimmed; the other texts are saved as typed.
        record.Name = FNameEdit->text().trimmed();
        record.Manager = FManagerEdit->text();
        record.Tel = FTelEdit->text();
        record.Fax = FFaxEdit->text();
        record.Address = FAddressEdit->text();
        record.Note = FNoteEdit->toPlainText();
        // The node's full name is the parent's full name followed by the name.
        record.Path = record.FatherPath + record.Name;
        if (record.Name.isEmpty()) {
            Ask(QStringLiteral("\r对不起, 名称必须填写.\t"), TPromptIcon::Information, {TPromptButton::Ok});
            FNameEdit->setFocus();
            return;
        }
        TDepartmentSet& store = Departments();
        QTreeWidgetItem* node = nullptr;
        if (FMode == TEditMode::Insert) {
            // On refusal the store has already told the user; the edit page stays open with the
            // typed values.
            if (!store.InsertDepartment(record))
                return;
            if (store.LocateCode(record.Code))
                record.FatherIdx = store.FatherIndexFld->AsInteger();
            // A parent not in the tree puts the new node at the top level.
            node = AddNode(record, FindNode(record.FatherCode));
        } else {
            if (!store.UpdateDepartment(record))
                return;
            // The node found by code gets the new texts; its children's full names are refreshed
            // after.
            node = FindNode(record.Code);
            if (node) {
                node->setText(0, record.Name);
                node->setData(0, Qt::UserRole, QVariant::fromValue(record));
                RefreshBelow(node);
            }
        }
        // The tree page returns only after a successful write.
        FPages->setCurrentWidget(FTreePage);
        if (node) {
            FTree->setCurrentItem(node);
            FTree->scrollToItem(node);
        }
        ShowSelection();
        FTree->setFocus();
    });
}

void TDeptPickFrm::CancelEdit() {
    FPages->setCurrentWidget(FTreePage);
    FTree->setFocus();
}

void TDeptPickFrm::Pick() {
    const QTreeWidgetItem* node = FTree->currentItem();
    // Nothing happens without a callback, without a current node, or while the edit page is open.
    if (!FCallback || !node || Editing())
        return;
    RunCommand([this, node] {
        // A result of zero keeps the window open; any other value closes it with that value.
        if (const int result = FCallback(NodeRecord(node)))
            done(result);
    });
}

void TDeptPickFrm::PickNone() {
    if (!FCallback || Editing())
        return;
    RunCommand([this] {
        // The empty record, Id 0, is what the callback receives for choosing no department.
        if (const int result = FCallback(RDepartment()))
            done(result);
    });
}

void TDeptPickFrm::keyPressEvent(QKeyEvent* event) {
    // Escape leaves the edit panel first; only on the tree does it close the window.
    if (event->key() == Qt::Key_Escape && Editing()) {
        CancelEdit();
        event->accept();
        return;
    }
    // Every other key, and Escape on the tree page, is handled by the base window.
    TaFrm::keyPressEvent(event);
}

int PickDepartment(const QString& code, const TDeptPickFrm::TPickCallback& callback, QWidget* parent,
                   const TDeptPickFrm::TRunner& runner) {
    // The window lives on the stack for the duration of the run.
    TDeptPickFrm window(parent);
    window.SetPickCallback(callback);
    // Runs after the tree is built; an unknown or empty code leaves the first top-level department
    // current.
    window.SelectCode(code);
    // A given runner replaces exec, and its answer is returned instead.
    return runner ? runner(window) : window.exec();
}

void ShowDepartmentWindow(QWidget* parent, const TDeptPickFrm::TRunner& runner) {
    // Checked before the window is built; with no callback the window offers browsing and editing
    // only.
    CurrentOperator().RequireRight(Rights::Departments);
    PickDepartment({}, {}, parent, runner);
}

QList<RShortDept> PickDepartments(QWidget* parent, const TDeptPickFrm::TRunner& runner) {
    QList<RShortDept> picked;
    PickDepartment(
        {},
        [&picked](const RDepartment& department) {
            // 不选 passes Id 0 and adds nothing.
            if (department.Id != 0)
                picked << RShortDept{department.Code, department.Name};
            // Accepted closes the window at the first choice, so the list holds at most one
            // department.
            return int(QDialog::Accepted);
        },
        parent, runner);
    return picked;
}

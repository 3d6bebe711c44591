/*
 * The dialog keeps one tree row per sortable field, holding the field name and its direction ("",
 * "ASC" or "DESC") as data on column 0, while column 1 shows the direction's caption. Prepare
 * fills the rows and SetSortString then marks and reorders them from a sort text. Toggle, dragging
 * and the up and down buttons edit them, and SortString and SortLabels read the marked rows back
 * from top to bottom. UpdateButtons enables up and down according to the current row's position,
 * and runs after every move, row insertion or change of current item.
 */
#include "ui/Sort.h"
#include "data/DataSet.h"
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The stored values live in these roles, apart from the texts shown, so a caption change never
// alters the sort text.
constexpr int FieldNameRole = Qt::UserRole;
constexpr int DirectionRole = Qt::UserRole + 1;

} // namespace

TSortFrm::TSortFrm(QWidget* parent) : TaFrm(parent) {
    setObjectName(QStringLiteral("SortFrm"));
    setWindowTitle(QStringLiteral("排序"));
    FPlaceNearMouse = false;
    setModal(true);
    resize(360, 380);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    layout->addLayout(row, 1);
    FList = new QTreeWidget(this);
    FList->setObjectName(QStringLiteral("ListView1"));
    FList->setColumnCount(2);
    FList->setHeaderLabels({QStringLiteral("字段"), QStringLiteral("排序方式")});
    FList->setRootIsDecorated(false);
    FList->setToolTip(QStringLiteral("双击可改变当前值"));
    FList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are dragged within the list to change their priority.
    FList->setDragDropMode(QAbstractItemView::InternalMove);
    FList->setDefaultDropAction(Qt::MoveAction);
    FList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    row->addWidget(FList, 1);
    auto* moves = new QVBoxLayout;
    row->addLayout(moves);
    FUp = new QPushButton(QStringLiteral("上移(&U)"), this);
    FUp->setObjectName(QStringLiteral("btnUp"));
    FDown = new QPushButton(QStringLiteral("下移(&D)"), this);
    FDown->setObjectName(QStringLiteral("btnDown"));
    moves->addWidget(FUp);
    moves->addWidget(FDown);
    moves->addStretch(1);
    auto* hint =
        new QLabel(QStringLiteral("提示:双击空白处切换排序方式(升/降/无),单击上下移动键调整优先顺序"), this);
    hint->setObjectName(QStringLiteral("lblHint"));
    hint->setWordWrap(true);
    hint->setBuddy(FList);
    layout->addWidget(hint);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    layout->addLayout(buttons);
    FOk = AddButton(buttons, QStringLiteral("确定(&Y)"), "btnOk");
    FOk->setDefault(true);
    FCancel = AddButton(buttons, QStringLiteral("取消(&Q)"), "btnCancel");

    connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(FUp, &QPushButton::clicked, this, &TSortFrm::MoveUp);
    connect(FDown, &QPushButton::clicked, this, &TSortFrm::MoveDown);
    connect(FList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { Toggle(FList->indexOfTopLevelItem(item)); });
    connect(FList, &QTreeWidget::currentItemChanged, this, &TSortFrm::UpdateButtons);
    // A row dropped elsewhere arrives as a new item; it keeps its field name and direction.
    connect(FList->model(), &QAbstractItemModel::rowsInserted, this, &TSortFrm::UpdateButtons);
    UpdateButtons();
}

QString TSortFrm::DirectionCaption(const QString& direction) {
    if (direction == u"ASC")
        return QStringLiteral("升序");
    if (direction == u"DESC")
        return QStringLiteral("降序");
    // An empty or unknown direction shows no caption.
    return {};
}

void TSortFrm::Prepare(const TDataSet& dataSet, bool includeHidden) {
    FList->clear();
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        const TField* field = dataSet.Field(i);
        if (field->Calculated() || field->DataType() == TFieldType::Memo ||
            field->DataType() == TFieldType::Binary)
            continue;
        if (!field->Visible() && !includeHidden)
            continue;
        auto* item = new QTreeWidgetItem(FList, {field->DisplayLabel(), QString()});
        item->setData(0, FieldNameRole, field->FieldName());
        item->setData(0, DirectionRole, QString());
        // Without ItemIsDropEnabled no row can be dropped onto another and become its child, so
        // the list stays flat.
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled);
    }
    // The first row is made current so the up and down buttons reflect a real position.
    if (FList->topLevelItemCount() > 0)
        FList->setCurrentItem(FList->topLevelItem(0));
    UpdateButtons();
}

void TSortFrm::SetSortString(const QString& sort) {
    // The next front slot that a named field is moved into.
    int position = 0;
    for (const QString& part : sort.split(u',', Qt::SkipEmptyParts)) {
        // simplified collapses the spaces, so " [Name]  desc " splits into "[Name]" and "desc".
        const QStringList words = part.simplified().split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        // Brackets are stripped and the lookup ignores case, so "[code]" finds the field Code.
        const int row = RowOfField(QString(words.first()).remove(u'[').remove(u']'));
        if (row < 0)
            continue;
        const bool descending =
            words.size() > 1 && words.at(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
        SetDirection(row, descending ? QStringLiteral("DESC") : QStringLiteral("ASC"));
        // With rows Name, Code, Age and the text "Code DESC,Name", Code moves to slot 0 giving
        // Code, Name, Age, and Name is already at slot 1. Fields not named keep whatever direction
        // they had.
        MoveRow(row, position++);
    }
    if (FList->topLevelItemCount() > 0)
        FList->setCurrentItem(FList->topLevelItem(0));
    UpdateButtons();
}

QString TSortFrm::SortString() const {
    QStringList parts;
    // Unmarked rows are skipped but keep their place: Code DESC, Age (none), Name ASC gives "Code
    // DESC,Name ASC".
    for (int row = 0; row < RowCount(); ++row)
        if (!DirectionAt(row).isEmpty())
            parts << FieldNameAt(row) + u' ' + DirectionAt(row);
    return parts.join(u',');
}

QString TSortFrm::SortLabels() const {
    QStringList parts;
    for (int row = 0; row < RowCount(); ++row)
        if (!DirectionAt(row).isEmpty())
            parts << FList->topLevelItem(row)->text(0) + u' ' + DirectionCaption(DirectionAt(row));
    return parts.join(u',');
}

int TSortFrm::RowCount() const {
    return FList->topLevelItemCount();
}

int TSortFrm::RowOfField(const QString& fieldName) const {
    // The first row whose field name matches without regard to case, or -1 when none does.
    for (int row = 0; row < RowCount(); ++row)
        if (FieldNameAt(row).compare(fieldName, Qt::CaseInsensitive) == 0)
            return row;
    return -1;
}

QString TSortFrm::FieldNameAt(int row) const {
    const QTreeWidgetItem* item = FList->topLevelItem(row);
    // A row out of range reads as an empty name; DirectionAt below does the same.
    return item ? item->data(0, FieldNameRole).toString() : QString();
}

QString TSortFrm::DirectionAt(int row) const {
    const QTreeWidgetItem* item = FList->topLevelItem(row);
    return item ? item->data(0, DirectionRole).toString() : QString();
}

void TSortFrm::SetDirection(int row, const QString& direction) {
    QTreeWidgetItem* item = FList->topLevelItem(row);
    if (!item)
        return;
    item->setData(0, DirectionRole, direction);
    item->setText(1, DirectionCaption(direction));
}

void TSortFrm::Toggle(int row) {
    const QString direction = DirectionAt(row);
    SetDirection(row, direction.isEmpty()   ? QStringLiteral("ASC")
                      : direction == u"ASC" ? QStringLiteral("DESC")
                                            : QString());
}

void TSortFrm::MoveRow(int from, int to) {
    // Equal or out-of-range indexes leave the list as it is.
    if (from == to || from < 0 || to < 0 || from >= RowCount() || to >= RowCount())
        return;
    QTreeWidgetItem* item = FList->takeTopLevelItem(from);
    FList->insertTopLevelItem(to, item);
    // The moved row stays current, so repeated up or down presses keep moving the same field.
    FList->setCurrentItem(item);
}

void TSortFrm::MoveUp() {
    const int row = FList->indexOfTopLevelItem(FList->currentItem());
    // The top row cannot move up; row is -1 when nothing is current.
    if (row > 0)
        MoveRow(row, row - 1);
    UpdateButtons();
}

void TSortFrm::MoveDown() {
    const int row = FList->indexOfTopLevelItem(FList->currentItem());
    if (row >= 0 && row < RowCount() - 1)
        MoveRow(row, row + 1);
    UpdateButtons();
}

void TSortFrm::UpdateButtons() {
    // With no current item row is -1, which disables both buttons.
    const int row = FList->indexOfTopLevelItem(FList->currentItem());
    FUp->setEnabled(row > 0);
    FDown->setEnabled(row >= 0 && row < RowCount() - 1);
}

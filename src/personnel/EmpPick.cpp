/*
 * Builds the employee picker. It owns a TEmployeeList whose data set feeds a grid using saved
 * layout 2, or the default columns when none is saved. "查找" resets the list's filter to the
 * trimmed keyword and reopens it. "高级" opens the finder, whose conditions TakeConditions copies
 * into the list's filter. OK stays disabled until SetCallback gives it somewhere to send the
 * current employee, and Validate hands that employee over. PickEmployee runs these steps in order:
 * construct, set the callback, locate, then show.
 */
#include "personnel/EmpPick.h"
#include "data/CommandGuard.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Prompts.h"
#include "personnel/EmployeeList.h"
#include "personnel/EmployeeWhere.h"
#include "ui/DBGrid.h"
#include "ui/zqEdit.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The layout number passed to the grid and used to load a saved column layout.
constexpr int kLayoutId = 2;
// ShowInfo puts CR LF before and a TAB after.
// What a clerk looks a person up by, until he saves a layout of his own for the picker.
const QString kDefaultColumns = QStringLiteral(
    "Code=True80\r\nName=True80\r\nSex=True40\r\nDutyDeptName=True100\r\nDutyName=True80\r\n"
    "EmployType=True80\r\nTel=True110\r\nJoindate=True80\r\nIdCode=True150\r\n");
// Shown only by TakeConditions, when the finder's conditions match nobody.
const QString kNothingFound = QStringLiteral("没有找到相关记录.\t");

} // namespace

// BuildSearchRow installs the body's layout, so it must run before the grid panel is added. The
// list is opened before the grid is made over its data set.
TEmpPickFrm::TEmpPickFrm(QWidget* parent) : TADlgFrm(parent), FList(std::make_unique<TEmployeeList>()) {
    setObjectName(QStringLiteral("EmpPickFrm"));
    setWindowTitle(QStringLiteral("职员查找"));
    resize(820, 480);
    BuildSearchRow();
    auto* panel = new QWidget(Body());
    panel->setObjectName(QStringLiteral("pnlGrid"));
    // The cast relies on BuildSearchRow having put a QVBoxLayout on the body.
    static_cast<QVBoxLayout*>(Body()->layout())->addWidget(panel, 1);
    RunCommand([this] { FList->OpenWhere(); });
    FGrid = new TDBGrid(panel, kLayoutId, &FList->DataSet());
    FGrid->setObjectName(QStringLiteral("grdEmployees"));
    if (!FGrid->LoadLayout(kLayoutId))
        FGrid->SetLayout(kDefaultColumns);
    // A double click counts as OK only while OK is enabled, which means a callback is set.
    connect(FGrid, &TzqGridcx::DblClick, this, [this] {
        if (OkButton()->isEnabled())
            OkButton()->click();
    });
    OkButton()->setEnabled(false);
    FGrid->View()->setFocus();
}

TEmpPickFrm::~TEmpPickFrm() = default;

void TEmpPickFrm::BuildSearchRow() {
    QWidget* body = Body();
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("关键字(&K)"), body);
    FSearch = new TzqEdit(body);
    FSearch->setObjectName(QStringLiteral("edtKeyword"));
    // Return in this box is caught by eventFilter instead of moving the focus.
    FSearch->SetTabOnEnter(false);
    FSearch->setPlaceholderText(QStringLiteral("姓名、编号、电话、身份证号……"));
    FSearch->installEventFilter(this);
    label->setBuddy(FSearch);
    FFind = new QPushButton(QStringLiteral("查找"), body);
    FFind->setObjectName(QStringLiteral("btnFind"));
    FAdvanced = new QPushButton(QStringLiteral("高级..."), body);
    FAdvanced->setObjectName(QStringLiteral("btnAdvanced"));
    FNew = new QPushButton(QStringLiteral("新建"), body);
    FNew->setObjectName(QStringLiteral("btnNew"));
    // New employees are entered in the employee profile window, which this program does not have yet.
    FNew->setEnabled(false);
    // Without autoDefault, none of these buttons becomes the default when it takes focus, so "确定"
    // stays the default button.
    for (QPushButton* button : {FFind, FAdvanced, FNew})
        button->setAutoDefault(false);
    row->addWidget(label);
    row->addWidget(FSearch, 1);
    row->addWidget(FFind);
    row->addWidget(FAdvanced);
    row->addWidget(FNew);
    layout->addLayout(row);
    connect(FFind, &QPushButton::clicked, this, &TEmpPickFrm::Find);
    connect(FAdvanced, &QPushButton::clicked, this, &TEmpPickFrm::Advanced);
}

// Return in the search box searches; it must not reach the dialog, whose default button is "确定".
bool TEmpPickFrm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FSearch && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Both the main Return and the keypad Enter search; returning true consumes the key.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Find();
            return true;
        }
    }
    return TADlgFrm::eventFilter(watched, event);
}

void TEmpPickFrm::SetCallback(TCallback callback) {
    FCallback = std::move(callback);
    // OK is enabled exactly when the callback is non-empty.
    OkButton()->setEnabled(bool(FCallback));
}

void TEmpPickFrm::Locate(int id) {
    RunCommand([this, id] {
        TDataSet& rows = FList->DataSet();
        // On an inactive or empty list there is nothing to move to; an Id not found falls back to
        // the first row.
        if (!rows.Active() || rows.IsEmpty())
            return;
        if (!rows.Locate(FList->IdFld->FieldName(), id))
            rows.First();
    });
}

void TEmpPickFrm::Reload() {
    RunCommand([this] { FList->OpenWhere(); });
}

void TEmpPickFrm::Find() {
    RunCommand([this] {
        // Reset drops any conditions a previous "高级" search left, so only the keyword filters.
        TEmployeeWhere& where = *FList->Where();
        where.Reset();
        where.KeywordFld->SetValue(FSearch->text().trimmed());
        FList->OpenWhere();
    });
}

void TEmpPickFrm::Advanced() {
    // The finder is parented to the picker and run through FFinderRunner when one is set.
    FindEmployees([this](TEmployeeWhere& where) { return TakeConditions(where); }, this, FFinderRunner);
}

bool TEmpPickFrm::TakeConditions(TEmployeeWhere& where) {
    bool found = false;
    RunCommand([this, &where, &found] {
        // The conditions are copied, because the finder's filter lives only for the callback.
        FList->Where()->Assign(where);
        found = FList->OpenWhere() > 0;
    });
    // The message appears only when the list is active, so a failed command shows no "nothing
    // found". Returning false keeps the finder open.
    if (!found && FList->DataSet().Active())
        ShowInfo(kNothingFound);
    return found;
}

bool TEmpPickFrm::Validate() {
    const TDataSet& rows = FList->DataSet();
    // With no callback, or no row to hand over, OK does nothing and the picker stays open.
    if (!FCallback || !rows.Active() || rows.IsEmpty())
        return false;
    bool accepted = false;
    RunCommand([this, &accepted] { accepted = FCallback(FList->AsEmployee()); });
    return accepted;
}

bool PickEmployee(int currentId, const TEmpPickFrm::TCallback& callback, QWidget* parent,
                  const TEmpPickFrm::TRunner& runner) {
    TEmpPickFrm window(parent);
    window.SetCallback(callback);
    window.Locate(currentId);
    return runner ? runner(window) : window.exec() == QDialog::Accepted;
}

bool PickEmployee(int currentId, REmployee& record, QWidget* parent, const TEmpPickFrm::TRunner& runner) {
    // The caller's record changes only when the picker closes with OK; a cancel leaves it as it
    // was.
    REmployee picked;
    const auto take = [&picked](const REmployee& employee) {
        picked = employee;
        return true;
    };
    if (!PickEmployee(currentId, take, parent, runner))
        return false;
    record = picked;
    return true;
}

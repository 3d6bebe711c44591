/*
 * Builds and runs the employee editor window: a toolbar of actions, a grid of fields above three
 * tabbed pages, and Save and Cancel buttons, with each command run through RunCommand. The window
 * never reads or writes the list itself. Bind installs the list's save, step, delete and
 * current-row calls as std::function members, and the commands go through them. ShowRecord copies
 * a record into FRecord and into the controls while FLoading is set, so the change signals wired
 * in WatchChanges don't switch to editing; any later change enables Save and Cancel and disables
 * browsing. CollectRecord lays the controls' values over FRecord and checks them before Save hands
 * the result on.
 */
#include "payroll/gzEmpEdit.h"
#include "config/EmployeeLabels.h"
#include "config/Options.h"
#include "config/PickListCombo.h"
#include "config/PickListIds.h"
#include "data/CommandGuard.h"
#include "data/DataSet.h"
#include "data/Prompts.h"
#include "operators/CurrentOperator.h"
#include "operators/RightCatalog.h"
#include "org/DeptPickEdit.h"
#include "payroll/gzAccountCombo.h"
#include "payroll/gzAccountempSet.h"
#include "personnel/EmpimgSet.h"
#include "personnel/EmployeeSet.h"
#include "personnel/EmployeeStore.h"
#include "personnel/EmployeeWhere.h"
#include "personnel/PhotoSet.h"
#include "report/store/Reporter.h"
#include "ui/zqComboBox.h"
#include "ui/zqDateTimePicker.h"
#include "ui/zqEdit.h"
#include "ui/zqMemo.h"
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Report group handed to PrintReports by Print.
constexpr int kReportGroup = 17;

// An absent standard amount shows as empty text rather than a zero.
QString NumberText(const std::optional<double>& number) {
    return number ? TzqEdit::FloatText(*number) : QString();
}

// An invalid date is passed on as a null QVariant, the same form CollectRecord reads back from
// AsDate as no date.
QVariant DateValue(const QDate& date) { return date.isValid() ? QVariant(date) : QVariant(); }

// findText gives -1 for text not in the list, which clears the selection; an editable combo then
// still shows the text in its edit field, where currentText reads it back, so a value outside the
// pick list survives a show and save.
void ShowComboText(TzqComboBox* combo, const QString& text) {
    const int index = combo->findText(text);
    combo->setCurrentIndex(index);
    if (combo->isEditable())
        combo->setEditText(text);
}

} // namespace

// Builds the window with an empty record in browse state. Options has no handler here, and Exit
// closes the window without going through RunCommand.
TgzEmpEditFrm::TgzEmpEditFrm(QWidget* parent) : TWinFrm(parent) {
    setObjectName(QStringLiteral("gzEmpEditFrm"));
    setWindowTitle(QStringLiteral("新建"));
    resize(640, 470);

    // An action with a method runs it inside RunCommand; a null method leaves the action
    // unconnected.
    auto makeAction = [this](const QString& caption, const char* name, void (TgzEmpEditFrm::*method)()) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        if (method)
            connect(action, &QAction::triggered, this, [this, method] { RunCommand([this, method] { (this->*method)(); }); });
        return action;
    };
    FNew = makeAction(QStringLiteral("新建"), "actNew", &TgzEmpEditFrm::NewEmployee);
    FDelete = makeAction(QStringLiteral("删除"), "actDelete", &TgzEmpEditFrm::DeleteEmployee);
    FPrior = makeAction(QStringLiteral("前一个"), "actPrior", &TgzEmpEditFrm::PriorEmployee);
    FNext = makeAction(QStringLiteral("后一个"), "actNext", &TgzEmpEditFrm::NextEmployee);
    FRefresh = makeAction(QStringLiteral("刷新"), "actRefresh", &TgzEmpEditFrm::Refresh);
    FPrint = makeAction(QStringLiteral("打印"), "actPrint", &TgzEmpEditFrm::Print);
    FOptions = makeAction(QStringLiteral("选项"), "actOptions", nullptr);
    FExit = makeAction(QStringLiteral("退出"), "actExit", nullptr);
    connect(FExit, &QAction::triggered, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("ToolBar1"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* action : {FNew, FDelete, FPrior, FNext, FRefresh, FPrint, FOptions, FExit})
        toolbar->addAction(action);
    layout->addWidget(toolbar);

    auto* body = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->addWidget(BuildFields());
    bodyLayout->addWidget(BuildPages(), 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    FSaveButton = new QPushButton(QStringLiteral("保存"), body);
    FSaveButton->setObjectName(QStringLiteral("btnSave"));
    FCancelButton = new QPushButton(QStringLiteral("取消"), body);
    FCancelButton->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton* button : {FSaveButton, FCancelButton}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    bodyLayout->addLayout(buttons);
    layout->addWidget(body, 1);
    connect(FSaveButton, &QPushButton::clicked, this, [this] { RunCommand([this] { Save(); }); });
    connect(FCancelButton, &QPushButton::clicked, this, [this] { RunCommand([this] { CancelEdit(); }); });

    // This must follow both builders, because it connects to every control they created.
    WatchChanges();
    // ShowRecord ends with SetEditing(false), so the window opens browsing.
    ShowRecord(REmployee());
}

// Lays out five rows of label and control pairs in a six-column grid, with each label in an even
// column and its control in the odd column after it; only the odd columns stretch.
QWidget* TgzEmpEditFrm::BuildFields() {
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    // A box, when given, takes the cell instead of the control, as for the department edit with
    // its pick button; the control must already sit in that box.
    auto place = [grid, panel](int row, int column, QLabel* label, QWidget* control, QLayout* box = nullptr) {
        label->setBuddy(control);
        grid->addWidget(label, row, column);
        if (box)
            grid->addLayout(box, row, column + 1);
        else
            grid->addWidget(control, row, column + 1);
        Q_UNUSED(panel);
    };
    auto label = [panel](const QString& caption) { return new QLabel(caption, panel); };
    auto edit = [panel](const char* name) {
        auto* e = new TzqEdit(panel);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    auto combo = [panel](const char* name, int pickList) {
        auto* c = new TzqComboBox(panel);
        c->setObjectName(QString::fromLatin1(name));
        c->SetDropDownList(false);
        // A pickList of -1 skips filling, for combos whose items come from elsewhere: sex below,
        // and the account sets in ShowRecord.
        if (pickList >= 0)
            FillPickListCombo(c, pickList);
        return c;
    };
    auto date = [panel](const char* name) {
        auto* d = new TzqDateTimePicker(panel);
        d->setObjectName(QString::fromLatin1(name));
        d->SetShowCheckbox(true);
        return d;
    };
    const TEmployeeLabels& labels = EmployeeLabels();

    FName = edit("edtName");
    FName->setMaxLength(30);
    place(0, 0, label(QStringLiteral("姓名")), FName);
    FCode = edit("edtCode");
    FCode->setMaxLength(20);
    // The code and post labels are kept in fields so ShowRecord can reset their captions from
    // EmployeeLabels on every show.
    FCodeLabel = label(labels.CodeCaption());
    place(0, 2, FCodeLabel, FCode);
    FDuty = combo("cbbDuty", PickListIds::Duty);
    FDutyLabel = label(labels.PostCaption());
    place(0, 4, FDutyLabel, FDuty);

    FDept = new TDeptPickEdit(panel);
    FDept->setObjectName(QStringLiteral("edtDept"));
    auto* dept = new QHBoxLayout;
    dept->setSpacing(0);
    dept->addWidget(FDept, 1);
    dept->addWidget(FDept->NewPickButton(panel, QStringLiteral("btnDept")));
    place(1, 0, label(QStringLiteral("所在部门")), FDept, dept);
    FJoinDate = date("dtpJoinDate");
    place(1, 2, label(QStringLiteral("入职日期")), FJoinDate);
    FBankId = edit("edtBankId");
    FBankId->setMaxLength(50);
    place(1, 4, label(QStringLiteral("工资帐号")), FBankId);

    FSex = combo("cbbSex", -1);
    FSex->addItems({QStringLiteral("男"), QStringLiteral("女")});
    place(2, 0, label(QStringLiteral("性别")), FSex);
    FDiploma = combo("cbbDiploma", PickListIds::Diploma);
    place(2, 2, label(QStringLiteral("文化程序")), FDiploma);
    FBirthday = date("dtpBirthday");
    place(2, 4, label(QStringLiteral("出生日期")), FBirthday);

    FJobTitle = combo("cbbJobTitle", PickListIds::JobTitle);
    place(3, 0, label(QStringLiteral("职称")), FJobTitle);
    FIdCode = edit("edtIdCode");
    FIdCode->setMaxLength(50);
    place(3, 2, label(QStringLiteral("身份证号")), FIdCode);
    FTel = edit("edtTel");
    FTel->setMaxLength(50);
    place(3, 4, label(QStringLiteral("联系电话")), FTel);

    FEmployType = combo("cbbEmployType", PickListIds::EmployType);
    FEmployTypeLabel = label(QStringLiteral("聘用方式"));
    place(4, 0, FEmployTypeLabel, FEmployType);
    // The account combo is filled in ShowRecord, not here, so each shown record sees the sets as
    // they are at that moment.
    FAccount = combo("cbbAccount", -1);
    FAccount->SetDropDownList(true);
    place(4, 2, label(QStringLiteral("工资账套")), FAccount);
    for (int column : {1, 3, 5})
        grid->setColumnStretch(column, 1);
    return panel;
}

// Three pages: two memos, then a grid of the gangci and skill combos with their standards. The
// page order matters, because CollectRecord selects index 2 to show a standard that fails its
// check.
QWidget* TgzEmpEditFrm::BuildPages() {
    FPages = new QTabWidget(this);
    FPages->setObjectName(QStringLiteral("pgcPages"));
    FBiography = new TzqMemo(FPages);
    FBiography->setObjectName(QStringLiteral("memBiography"));
    FPages->addTab(FBiography, QStringLiteral("个人简介"));
    FOtherNote = new TzqMemo(FPages);
    FOtherNote->setObjectName(QStringLiteral("memOtherNote"));
    FPages->addTab(FOtherNote, QStringLiteral("备注"));
    auto* other = new QWidget(FPages);
    other->setObjectName(QStringLiteral("tabOther"));
    auto* grid = new QGridLayout(other);
    auto combo = [other](const char* name, int pickList) {
        auto* c = new TzqComboBox(other);
        c->setObjectName(QString::fromLatin1(name));
        c->SetDropDownList(false);
        FillPickListCombo(c, pickList);
        return c;
    };
    FGangchi = combo("cbbGangchi", PickListIds::Gangci);
    FGangchiBZ = combo("cbbGangchiBZ", PickListIds::GangciStandard);
    FJineng = combo("cbbJineng", PickListIds::Skill);
    FJinengBZ = combo("cbbJinengBZ", PickListIds::SkillStandard);
    const std::pair<const char*, TzqComboBox*> rows[] = {
        {"岗次", FGangchi}, {"岗次标准", FGangchiBZ}, {"技能", FJineng}, {"技能标准", FJinengBZ}};
    int row = 0;
    for (const auto& [caption, box] : rows) {
        auto* l = new QLabel(QString::fromUtf8(caption), other);
        l->setBuddy(box);
        // Two pairs per row: row 0 goes to grid row 0, columns 0 and 1; row 3 goes to grid row 1,
        // label in column 2 and box in column 3.
        grid->addWidget(l, row / 2, (row % 2) * 2);
        grid->addWidget(box, row / 2, (row % 2) * 2 + 1);
        ++row;
    }
    // Grid row 2 is empty and takes the spare height, which keeps the four combos at the top.
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    FPages->addTab(other, QStringLiteral("其他"));
    return FPages;
}

// Connects every input control to one handler that switches to editing unless ShowRecord is
// filling the controls. Combos listen to both selection and typed text, and the date pickers
// listen to both the date and the checkbox, so unchecking a date counts as a change. The account
// combo listens to index changes only.
void TgzEmpEditFrm::WatchChanges() {
    auto changed = [this] {
        if (!FLoading)
            SetEditing(true);
    };
    for (TzqEdit* edit : {FName, FCode, FBankId, FIdCode, FTel})
        connect(edit, &QLineEdit::textChanged, this, changed);
    for (TzqComboBox* combo : {FDuty, FSex, FDiploma, FJobTitle, FEmployType, FGangchi, FGangchiBZ, FJineng, FJinengBZ}) {
        connect(combo, &QComboBox::currentTextChanged, this, changed);
        connect(combo, &QComboBox::editTextChanged, this, changed);
    }
    connect(FAccount, &QComboBox::currentIndexChanged, this, changed);
    connect(FDept, &TzqPickEdit::RecordChanged, this, changed);
    for (TzqDateTimePicker* picker : {FJoinDate, FBirthday}) {
        connect(picker, &QDateTimeEdit::dateTimeChanged, this, changed);
        connect(picker, &TzqDateTimePicker::CheckedChanged, this, changed);
    }
    for (TzqMemo* memo : {FBiography, FOtherNote})
        connect(memo, &QPlainTextEdit::textChanged, this, changed);
}

// The lambdas hold a reference to the list, so the list must outlive this editor.
void TgzEmpEditFrm::Bind(TgzAccountempSet& list) {
    SaveOperation = [&list](REmployee& record) { return list.SaveEmployee(record); };
    PriorOperation = [&list](int id, REmployee& record) { return list.PriorEmployee(id, record); };
    NextOperation = [&list](int id, REmployee& record) { return list.NextEmployee(id, record); };
    DeleteOperation = [&list](int id) { return list.DeleteEmployee(id); };
    CurrentOperation = [&list] { return list.GetEmployee(); };
}

// The editing state is kept only as the Save button's enabled flag, which SetEditing sets.
bool TgzEmpEditFrm::Editing() const { return FSaveButton->isEnabled(); }

// While editing, every browsing action is disabled so an unsaved change can't be lost by stepping,
// refreshing or starting a new record; Options is left as it is. Delete also needs a stored
// record, meaning an Id above zero.
void TgzEmpEditFrm::SetEditing(bool editing) {
    FSaveButton->setEnabled(editing);
    FCancelButton->setEnabled(editing);
    FDelete->setEnabled(!editing && FRecord.Id > 0);
    for (QAction* action : {FPrior, FNext, FPrint, FNew, FRefresh, FExit})
        action->setEnabled(!editing);
}

void TgzEmpEditFrm::ShowRecord(const REmployee& record) {
    // FRecord is set first, because CollectRecord starts from it and Delete, Refresh and stepping
    // use its Id.
    FRecord = record;
    // While this is set, each control's change signal is ignored; it is cleared before
    // SetEditing(false) leaves the window browsing.
    FLoading = true;
    const TEmployeeLabels& labels = EmployeeLabels();
    // Captions are refreshed from EmployeeLabels on every show, not only when the window is built.
    FCodeLabel->setText(labels.CodeCaption());
    FDutyLabel->setText(labels.PostCaption());
    setWindowTitle(record.Name);
    FName->setText(record.Name);
    FCode->setText(record.Code);
    ShowComboText(FDuty, record.DutyName);
    FDept->SetDepartment(record.DutyDeptId ? QVariant(*record.DutyDeptId) : QVariant(), record.DutyDeptCode,
                         record.DutyDeptName);
    FJoinDate->SetAsDate(DateValue(record.JoinDate));
    FBankId->setText(record.BankId);
    ShowComboText(FSex, record.Sex);
    ShowComboText(FDiploma, record.Diploma);
    FBirthday->SetAsDate(DateValue(record.Birthday));
    ShowComboText(FJobTitle, record.JobTitle);
    FIdCode->setText(record.IdCode);
    FTel->setText(record.Tel);
    ShowComboText(FEmployType, record.EmployType);
    // The sets as they are now; the first entry is "no set".
    FillAccountCombo(FAccount);
    // The empty entry at index 0 stands for no set.
    FAccount->insertItem(0, QString());
    // With no AccountId the empty entry is chosen. An AccountId that SelectAccount doesn't select
    // leaves index -1, so no other set is shown in its place.
    if (!record.AccountId || !SelectAccount(FAccount, *record.AccountId))
        FAccount->setCurrentIndex(record.AccountId ? -1 : 0);
    FBiography->setPlainText(record.Biography);
    FOtherNote->setPlainText(record.OtherNote);
    ShowComboText(FGangchi, record.Gangchi);
    // Standards are stored as doubles and shown through TzqEdit::FloatText inside the editable
    // combos.
    ShowComboText(FGangchiBZ, NumberText(record.GangchiBZ));
    ShowComboText(FJineng, record.Jineng);
    ShowComboText(FJinengBZ, NumberText(record.JinengBZ));
    FLoading = false;
    SetEditing(false);
}

// Shows the window if it is hidden and clears the controls with an empty record, then forces
// editing so Save and Cancel are live before anything is typed. The title is set after ShowRecord,
// which would otherwise show the empty name.
void TgzEmpEditFrm::NewEmployee() {
    if (isHidden())
        show();
    ShowRecord(REmployee());
    setWindowTitle(QStringLiteral("新建"));
    SetEditing(true);
    FName->setFocus();
}

// Shows the text in an information box, then moves the focus to the control at fault so the user
// can correct it.
void TgzEmpEditFrm::Refuse(const QString& text, QWidget* control) {
    TMessageRequest request;
    request.Caption = ApplicationTitle();
    request.Text = u'\r' + text + u'\t';
    request.Icon = TPromptIcon::Information;
    Prompter().Message(request);
    control->setFocus();
}

bool TgzEmpEditFrm::CollectRecord(REmployee& record) {
    // Starting from FRecord keeps the fields that have no control, such as Id.
    record = FRecord;
    record.Name = FName->text().trimmed();
    record.Code = FCode->text().trimmed();
    record.DutyName = FDuty->currentText().trimmed();
    const RDepartment* dept = FDept->Record();
    // The department's id, code and name all come from the picked record, or all three are cleared
    // when none is picked.
    record.DutyDeptId = dept ? std::optional<int>(dept->Id) : std::nullopt;
    record.DutyDeptCode = dept ? dept->Code : QString();
    record.DutyDeptName = dept ? dept->Name : QString();
    const QVariant joined = FJoinDate->AsDate();
    // A null date from the picker becomes an invalid QDate, which DateValue turns back into a null
    // on the next show.
    record.JoinDate = joined.isNull() ? QDate() : joined.toDate();
    record.BankId = FBankId->text().trimmed();
    record.Sex = FSex->currentText().trimmed();
    record.Diploma = FDiploma->currentText().trimmed();
    const QVariant born = FBirthday->AsDate();
    record.Birthday = born.isNull() ? QDate() : born.toDate();
    record.JobTitle = FJobTitle->currentText().trimmed();
    record.IdCode = FIdCode->text().trimmed();
    record.Tel = FTel->text().trimmed();
    record.EmployType = FEmployType->currentText().trimmed();
    // Memos are not trimmed, so their leading and trailing blank lines are kept.
    record.Biography = FBiography->toPlainText();
    record.OtherNote = FOtherNote->toPlainText();
    record.Gangchi = FGangchi->currentText().trimmed();
    record.Jineng = FJineng->currentText().trimmed();
    const RgzAccount account = SelectedAccount(FAccount);
    // Only a positive account Id counts as a set. The empty first entry gives none, and then the
    // name is cleared as well.
    record.AccountId = account.Id > 0 ? std::optional<int>(account.Id) : std::nullopt;
    record.AccountName = account.Id > 0 ? account.AcountName : QString();

    // The checks run only after the fields are copied, in this order: name, code, department,
    // standards. The first failure returns false.
    if (record.Name.isEmpty()) {
        Refuse(QStringLiteral("姓名必须填写"), FName);
        return false;
    }
    if (record.Code.isEmpty()) {
        Refuse(QStringLiteral("%1必须填写").arg(EmployeeLabels().CodeCaption()), FCode);
        return false;
    }
    if (!dept) {
        Refuse(QStringLiteral("所在部门必须填写"), FDept);
        return false;
    }
    // A standard amount takes part in wage formulas: it must be a number (or nothing).
    const std::pair<TzqComboBox*, std::optional<double> REmployee::*> standards[] = {
        {FGangchiBZ, &REmployee::GangchiBZ}, {FJinengBZ, &REmployee::JinengBZ}};
    // SalaryStandard returns no value when the text is not a number; the Other page is then
    // brought forward before refusing. A null QVariant result stores no standard, and any other
    // result stores its double.
    for (const auto& [box, member] : standards) {
        const std::optional<QVariant> value = TEmployeeStore::SalaryStandard(box->currentText());
        if (!value) {
            FPages->setCurrentIndex(2);
            Refuse(QStringLiteral("%1必须是数字, \"%2\"不是数字, 没有保存.")
                       .arg(box == FGangchiBZ ? QStringLiteral("岗次标准") : QStringLiteral("技能标准"),
                            box->currentText().trimmed()),
                   box);
            return false;
        }
        record.*member = value->isNull() ? std::nullopt : std::optional<double>(value->toDouble());
    }
    return true;
}

// Runs inside RunCommand after the operator's right is checked. A failed check or a false from
// SaveOperation leaves the window editing with the user's input. On success, the record as
// SaveOperation left it (it takes the record by reference) is shown and browsing resumes.
void TgzEmpEditFrm::Save() {
    CurrentOperator().RequireRight(Rights::EmployeeEdit);
    REmployee record;
    if (!CollectRecord(record))
        return;
    // With no SaveOperation bound, nothing is saved and editing continues.
    if (!SaveOperation || !SaveOperation(record))
        return;
    ShowRecord(record);
}

// After confirmation, a record that was never stored (Id not above zero) has nothing to return to,
// so the window closes. Otherwise FRecord, which edits leave untouched, is shown again.
// SetEditing(false) comes before close so MayClose, which prompts while Editing() is true, doesn't
// ask again.
void TgzEmpEditFrm::CancelEdit() {
    if (!AskOkCancel(QStringLiteral("\r确定要放弃所做的修改吗?\t")))
        return;
    if (FRecord.Id <= 0) {
        SetEditing(false);
        close();
        return;
    }
    ShowRecord(FRecord);
}

void TgzEmpEditFrm::DeleteEmployee() {
    // Only a stored record can be deleted, and only when a DeleteOperation is bound.
    if (FRecord.Id <= 0 || !DeleteOperation)
        return;
    TMessageRequest request;
    request.Caption = ApplicationTitle();
    request.Text = QStringLiteral("\r\n您确定要删除%1的所有信息吗?\t").arg(FRecord.Name);
    request.Icon = TPromptIcon::Warning;
    request.Buttons = {TPromptButton::Ok, TPromptButton::Cancel};
    if (Prompter().Message(request) != TPromptButton::Ok)
        return;
    if (!DeleteOperation(FRecord.Id))
        return;
    // The list's row after his, else the one before: whichever took his place.
    const REmployee next = CurrentOperation ? CurrentOperation() : REmployee();
    // With no row left, the editor forgets the record and closes.
    if (next.Id > 0) {
        ShowRecord(next);
        return;
    }
    FRecord = REmployee();
    SetEditing(false);
    close();
}

// Asks the list for the employee before FRecord.Id; when it returns false, or no operation is
// bound, the shown record stays.
void TgzEmpEditFrm::PriorEmployee() {
    REmployee record;
    if (PriorOperation && PriorOperation(FRecord.Id, record))
        ShowRecord(record);
}

void TgzEmpEditFrm::NextEmployee() {
    REmployee record;
    if (NextOperation && NextOperation(FRecord.Id, record))
        ShowRecord(record);
}

// Rereads the shown employee through TEmployeeSet::LoadEmployee rather than through the bound
// list. A record that was never stored has nothing to reread, and one that no longer loads is
// reported while the controls keep their values.
void TgzEmpEditFrm::Refresh() {
    if (FRecord.Id <= 0)
        return;
    REmployee record;
    if (!TEmployeeSet::LoadEmployee(FRecord.Id, record)) {
        ShowInfo(QStringLiteral("职员\"%1\"已不存在, 可能已被其他用户删除.").arg(FRecord.Name));
        return;
    }
    ShowRecord(record);
}

// Layouts of group 17 see the employee as d0, his photo as d1 and his album as d2.
void TgzEmpEditFrm::Print() {
    // Resets the where clause so only the employee id filters the set, then opens the photo and
    // image sets for the same id, in the order the layouts expect.
    TEmployeeSet employee;
    employee.Where()->Reset();
    employee.Where()->EmpIdFld->SetValue(FRecord.Id);
    employee.OpenWhere();
    TPhotoSet photo;
    photo.OpenFor(FRecord.Id);
    TEmpimgSet images;
    images.OpenFor(FRecord.Id);
    PrintReports({&employee.DataSet(), &photo.DataSet(), &images.DataSet()}, kReportGroup, this);
}

// Lets the window close at once while browsing. While editing it asks Yes, No or Cancel: Cancel
// keeps the window open, No drops the change, and Yes saves, keeping the window open if the save
// failed and left it editing.
bool TgzEmpEditFrm::MayClose() {
    if (Editing()) {
        TMessageRequest request;
        request.Caption = ApplicationTitle();
        request.Text = QStringLiteral("\r职员%1信息已修改, 是否保存?\t\t").arg(FName->text().trimmed());
        request.Icon = TPromptIcon::Question;
        request.Buttons = {TPromptButton::Yes, TPromptButton::No, TPromptButton::Cancel};
        request.DefaultButton = TPromptButton::Yes;
        const TPromptButton answer = Prompter().Message(request);
        if (answer == TPromptButton::Cancel)
            return false;
        if (answer == TPromptButton::Yes) {
            RunCommand([this] { Save(); });
            if (Editing())
                return false;
        }
    }
    return true;
}

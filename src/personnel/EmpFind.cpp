/*
 * Builds the employee finder dialog: three tab pages laid out by a two-column caption grid, with
 * controls that all open empty. ForEachText is the single list that pairs each text box with its
 * TEmployeeWhere field. LimitLengths uses that list to cap each box at its field's size, and
 * FillWhere uses it to copy non-empty texts into the filter. FillWhere then adds the department,
 * the number and date ranges, the birthday and the departed flag. On OK, Validate fills a fresh
 * filter and lets the callback decide whether the window closes.
 */
#include "personnel/EmpFind.h"
#include "config/EmployeeLabels.h"
#include "config/Options.h"
#include "config/OptionsNotifier.h"
#include "config/PickListCombo.h"
#include "config/PickListIds.h"
#include "data/CommandGuard.h"
#include "data/Field.h"
#include "org/DeptPickEdit.h"
#include "personnel/EmployeeWhere.h"
#include "ui/zqComboBox.h"
#include "ui/zqDateTimePicker.h"
#include "ui/zqEdit.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Two columns of caption and control rows on one page of the finder.
class TPageGrid {
public:
    // Each half takes three grid columns: caption at column*3, control at column*3+1, and the
    // third as a gap; for half 1 that is columns 3 and 4. Columns 1 and 4 stretch, so the controls
    // take the extra width, and column 2 keeps at least 18 pixels between the halves.
    explicit TPageGrid(QWidget* page) : FPage(page), FGrid(new QGridLayout(page)) {
        FGrid->setHorizontalSpacing(6);
        FGrid->setColumnStretch(1, 1);
        FGrid->setColumnStretch(4, 1);
        FGrid->setColumnMinimumWidth(2, 18);
    }

    QLabel* Add(int column, const QString& caption, QWidget* control) {
        QLabel* label = NewCaption(caption, control);
        // Each half counts its own rows, so the two halves fill independently; the post-increment
        // hands out 0, 1, 2… per half.
        const int row = FRows[column]++;
        FGrid->addWidget(label, row, column * 3);
        FGrid->addWidget(control, row, column * 3 + 1);
        return label;
    }

    // A row of several controls; the caption names the first.
    QLabel* Add(int column, const QString& caption, QLayout* controls, QWidget* first) {
        // The caption's buddy is the first control, so its shortcut focuses the start of the row.
        QLabel* label = NewCaption(caption, first);
        const int row = FRows[column]++;
        FGrid->addWidget(label, row, column * 3);
        FGrid->addLayout(controls, row, column * 3 + 1);
        return label;
    }

    // The rows keep their height; what is left of the page stays below them.
    void Finish() { FGrid->setRowStretch(std::max(FRows[0], FRows[1]), 1); }

private:
    // Parented to the page and aligned right so it sits against its control.
    QLabel* NewCaption(const QString& caption, QWidget* buddy) const {
        auto* label = new QLabel(caption, FPage);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setBuddy(buddy);
        return label;
    }

    QWidget* FPage;
    QGridLayout* FGrid;
    int FRows[2] = {0, 0};
};

// "from 至 to", the second box named by its own small caption.
QHBoxLayout* Range(QWidget* page, QWidget* from, QWidget* to) {
    auto* row = new QHBoxLayout;
    auto* between = new QLabel(QStringLiteral("至"), page);
    between->setBuddy(to);
    row->addWidget(from, 1);
    row->addWidget(between);
    row->addWidget(to, 1);
    return row;
}

// Any type other than etFree is right-aligned, as the integer boxes for age, work age and stature
// are.
TzqEdit* NewEdit(QWidget* parent, const char* name, TEditType type = etFree) {
    auto* edit = new TzqEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->SetEditType(type);
    if (type != etFree)
        edit->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return edit;
}

TzqDateTimePicker* NewDate(QWidget* parent, const char* name) {
    auto* picker = new TzqDateTimePicker(parent);
    picker->setObjectName(QString::fromLatin1(name));
    return picker;
}

// A box the clerk may type into or choose from; it opens empty.
TzqComboBox* NewCombo(QWidget* parent, const char* name, const QStringList& items = {}) {
    // SetDropDownList(false) keeps the text typeable. NoInsert stops a typed text from being added
    // to the list. Index -1 plus an empty edit text means no condition until the clerk acts.
    auto* combo = new TzqComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->SetDropDownList(false);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // A long list entry must not widen the whole column.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(6);
    combo->addItems(items);
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
    return combo;
}

// The selection and text are reset after FillPickListCombo, so the box opens empty whatever the
// fill left current.
TzqComboBox* NewPickListCombo(QWidget* parent, const char* name, int listId) {
    TzqComboBox* combo = NewCombo(parent, name);
    FillPickListCombo(combo, listId);
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
    return combo;
}

// Numbers 1..last after an empty entry that stands for "not chosen".
TzqComboBox* NewNumberList(QWidget* parent, const char* name, int last) {
    // Unlike NewCombo, this box is SetDropDownList(true), and each number carries itself as item
    // data; the empty first entry has no data.
    auto* combo = new TzqComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->SetDropDownList(true);
    combo->addItem(QString());
    for (int i = 1; i <= last; ++i)
        combo->addItem(QString::number(i), i);
    combo->setCurrentIndex(0);
    return combo;
}

QVariant ChosenNumber(const TzqComboBox* combo) {
    // Index 0 is the empty entry and gives a null QVariant; index 3 gives the data 3, which is
    // March for the month list.
    return combo->currentIndex() > 0 ? combo->currentData() : QVariant();
}

} // namespace

// The pages must exist before LimitLengths and ShowFieldLabels, because both reach into the
// controls the page builders create.
TEmpFindFrm::TEmpFindFrm(QWidget* parent) : TADlgFrm(parent) {
    setObjectName(QStringLiteral("EmpFindFrm"));
    setWindowTitle(QStringLiteral("查找"));
    resize(580, 400);

    FPages = new QTabWidget(Body());
    FPages->setObjectName(QStringLiteral("pgsFind"));
    FPages->addTab(BuildCommonPage(), QStringLiteral("常见项目"));
    FPages->addTab(BuildDeparturePage(), QStringLiteral("离职人员"));
    FPages->addTab(BuildMorePage(), QStringLiteral("更多"));

    // Below the pages: it decides over the conditions of every page.
    FWithDeparted = new QCheckBox(QStringLiteral("包括离职人员"), Body());
    FWithDeparted->setObjectName(QStringLiteral("chkDisyes"));

    auto* layout = new QVBoxLayout(Body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FPages, 1);
    layout->addWidget(FWithDeparted);

    LimitLengths();
    ShowFieldLabels();
    // The captions follow later option changes while the window is open; the connection is tied to
    // this window.
    connect(&OptionsNotifier(), &TOptionsNotifier::LabelsChanged, this, &TEmpFindFrm::ShowFieldLabels);
    FPages->setCurrentIndex(0);
    FCode->setFocus();
}

// Four captions (code, employ type, duty, party) are left empty here and their labels are kept,
// because ShowFieldLabels sets their texts.
QWidget* TEmpFindFrm::BuildCommonPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsCommon"));
    TPageGrid grid(page);

    FCode = NewEdit(page, "edtCode");
    FCodeLabel = grid.Add(0, QString(), FCode);
    FName = NewEdit(page, "edtName");
    grid.Add(0, QStringLiteral("姓名"), FName);
    FDept = new TDeptPickEdit(page);
    FDept->setObjectName(QStringLiteral("edtDept"));
    auto* dept = new QHBoxLayout;
    dept->setSpacing(2);
    dept->addWidget(FDept, 1);
    dept->addWidget(FDept->NewPickButton(page, QStringLiteral("btnDept")));
    grid.Add(0, QStringLiteral("部门"), dept, FDept);
    FSex = NewCombo(page, "cbbSex", {QStringLiteral("男"), QStringLiteral("女")});
    grid.Add(0, QStringLiteral("性别"), FSex);
    FEmployType = NewPickListCombo(page, "cbbEmployType", PickListIds::EmployType);
    FEmployTypeLabel = grid.Add(0, QString(), FEmployType);
    FDuty = NewPickListCombo(page, "cbbDuty", PickListIds::Duty);
    FDutyLabel = grid.Add(0, QString(), FDuty);
    FComeFrom = NewPickListCombo(page, "cbbComeFrom", PickListIds::ComeFrom);
    grid.Add(0, QStringLiteral("聘用来源"), FComeFrom);
    FTel = NewEdit(page, "edtTel");
    grid.Add(0, QStringLiteral("联系电话"), FTel);
    FIdCode = NewEdit(page, "edtIdCode");
    grid.Add(0, QStringLiteral("身份证号"), FIdCode);

    FAge1 = NewEdit(page, "edtAge1", etInteger);
    FAge2 = NewEdit(page, "edtAge2", etInteger);
    grid.Add(1, QStringLiteral("年龄"), Range(page, FAge1, FAge2), FAge1);
    FJoindate1 = NewDate(page, "dtpJoindate1");
    FJoindate2 = NewDate(page, "dtpJoindate2");
    grid.Add(1, QStringLiteral("入职日期"), Range(page, FJoindate1, FJoindate2), FJoindate1);
    FWorkAge1 = NewEdit(page, "edtWorkAge1", etInteger);
    FWorkAge2 = NewEdit(page, "edtWorkAge2", etInteger);
    grid.Add(1, QStringLiteral("工龄"), Range(page, FWorkAge1, FWorkAge2), FWorkAge1);
    FJobTitle = NewPickListCombo(page, "cbbJobTitle", PickListIds::JobTitle);
    grid.Add(1, QStringLiteral("职称"), FJobTitle);
    FMarry = NewPickListCombo(page, "cbbMarry", PickListIds::Marriage);
    grid.Add(1, QStringLiteral("婚姻"), FMarry);
    FBirthMonth = NewNumberList(page, "cbbBirthMonth", 12);
    FBirthDay = NewNumberList(page, "cbbBirthDay", 31);
    auto* birthday = new QHBoxLayout;
    // Only the "日" label gets a buddy; the row caption "生日" already names FBirthMonth.
    auto* month = new QLabel(QStringLiteral("月"), page);
    auto* day = new QLabel(QStringLiteral("日"), page);
    day->setBuddy(FBirthDay);
    birthday->addWidget(FBirthMonth, 1);
    birthday->addWidget(month);
    birthday->addWidget(FBirthDay, 1);
    birthday->addWidget(day);
    grid.Add(1, QStringLiteral("生日"), birthday, FBirthMonth);
    FDiploma = NewPickListCombo(page, "cbbDiploma", PickListIds::Diploma);
    grid.Add(1, QStringLiteral("学历"), FDiploma);
    FDegree = NewPickListCombo(page, "cbbDegree", PickListIds::Degree);
    grid.Add(1, QStringLiteral("学位"), FDegree);
    FParty = NewPickListCombo(page, "cbbParty", PickListIds::Party);
    FPartyLabel = grid.Add(1, QString(), FParty);
    grid.Finish();

    // The tab order goes down the left half, then down the right, taking both boxes of each range
    // in turn; each setTabOrder call links one neighbour to the next.
    QWidget* order[] = {FCode,  FName,      FDept,      FSex,     FEmployType, FDuty,  FComeFrom,
                        FTel,   FIdCode,    FAge1,      FAge2,    FJoindate1,  FJoindate2,
                        FWorkAge1, FWorkAge2, FJobTitle, FMarry,  FBirthMonth, FBirthDay,
                        FDiploma,  FDegree,   FParty};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    return page;
}

// Every control on this page is a condition read by FillWhere: the departure dates directly, the
// other two through ForEachText.
QWidget* TEmpFindFrm::BuildDeparturePage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsDeparture"));
    TPageGrid grid(page);
    FDisDate1 = NewDate(page, "dtpDisDate1");
    FDisDate2 = NewDate(page, "dtpDisDate2");
    grid.Add(0, QStringLiteral("离职日期"), Range(page, FDisDate1, FDisDate2), FDisDate1);
    FDisType = NewPickListCombo(page, "cbbDisType", PickListIds::DepartureType);
    grid.Add(0, QStringLiteral("离职原因"), FDisType);
    FDismarks = NewEdit(page, "edtDismarks");
    grid.Add(0, QStringLiteral("离职叙述"), FDismarks);
    grid.Finish();
    return page;
}

// The right half has no typed range except the graduation dates; stature is the only number range
// here.
QWidget* TEmpFindFrm::BuildMorePage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsMore"));
    TPageGrid grid(page);
    FMilivice = NewCombo(page, "cbbMilivice", {QStringLiteral("未服兵役"), QStringLiteral("现役"), QStringLiteral("退役")});
    grid.Add(0, QStringLiteral("兵役"), FMilivice);
    // "天主教 " keeps its space: that is how the profile window has always stored it.
    FReligion = NewCombo(page, "cbbReligion",
                         {QStringLiteral("犹太教"), QStringLiteral("基督教"), QStringLiteral("天主教 "),
                          QStringLiteral("东正教"), QStringLiteral("摩门教"), QStringLiteral("佛教"),
                          QStringLiteral("伊斯兰教"), QStringLiteral("印度教"), QStringLiteral("儒教"),
                          QStringLiteral("道教")});
    grid.Add(0, QStringLiteral("宗教信仰"), FReligion);
    FBloodtype = NewCombo(page, "cbbBloodtype",
                          {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("AB"), QStringLiteral("O")});
    grid.Add(0, QStringLiteral("血型"), FBloodtype);
    FFolk = NewPickListCombo(page, "cbbFolk", PickListIds::Folk);
    grid.Add(0, QStringLiteral("民族"), FFolk);
    FNative = NewEdit(page, "edtNative");
    grid.Add(0, QStringLiteral("籍贯"), FNative);
    FStature1 = NewEdit(page, "edtStature1", etInteger);
    FStature2 = NewEdit(page, "edtStature2", etInteger);
    grid.Add(0, QStringLiteral("身高"), Range(page, FStature1, FStature2), FStature1);

    FBankId = NewEdit(page, "edtBankId");
    grid.Add(1, QStringLiteral("工资账号"), FBankId);
    FYiBaoId = NewEdit(page, "edtYiBaoId");
    grid.Add(1, QStringLiteral("医保账号"), FYiBaoId);
    FYangBaoId = NewEdit(page, "edtYangBaoId");
    grid.Add(1, QStringLiteral("养老账号"), FYangBaoId);
    FSchool = NewEdit(page, "edtSchool");
    grid.Add(1, QStringLiteral("毕业学校"), FSchool);
    FGraduateDate1 = NewDate(page, "dtpGraduateDate1");
    FGraduateDate2 = NewDate(page, "dtpGraduateDate2");
    grid.Add(1, QStringLiteral("毕业日期"), Range(page, FGraduateDate1, FGraduateDate2), FGraduateDate1);
    grid.Finish();

    // Same pairwise chaining as on the common page, left half first.
    QWidget* order[] = {FMilivice, FReligion, FBloodtype, FFolk,   FNative,        FStature1,     FStature2,
                        FBankId,   FYiBaoId,  FYangBaoId, FSchool, FGraduateDate1, FGraduateDate2};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    return page;
}

// Reads the current captions each time, so a LabelsChanged signal reapplies them without
// rebuilding the page.
void TEmpFindFrm::ShowFieldLabels() {
    const TEmployeeLabels& labels = EmployeeLabels();
    FCodeLabel->setText(labels.CodeCaption());
    FDutyLabel->setText(labels.PostCaption());
    FEmployTypeLabel->setText(labels.EmploymentCaption());
    FPartyLabel->setText(labels.PoliticalCaption());
}

// A text condition added here gets both its length cap and its copy into the filter. The
// department, ranges, dates, birthday and departed flag are handled separately in FillWhere.
template <class TVisit> void TEmpFindFrm::ForEachText(TVisit&& visit) const {
    using W = TEmployeeWhere;
    visit(FCode, &W::CodeFld);
    visit(FName, &W::NameFld);
    visit(FSex, &W::SexFld);
    visit(FEmployType, &W::EmployTypeFld);
    visit(FDuty, &W::DutyFld);
    visit(FComeFrom, &W::ComeFromFld);
    visit(FTel, &W::TelFld);
    visit(FJobTitle, &W::JobTitleFld);
    visit(FMarry, &W::MarryFld);
    visit(FDiploma, &W::DiplomaFld);
    visit(FDegree, &W::DegreeFld);
    visit(FParty, &W::PartyFld);
    visit(FIdCode, &W::IdCodeFld);
    visit(FDisType, &W::DisTypeFld);
    visit(FDismarks, &W::DismarksFld);
    visit(FMilivice, &W::MiliviceFld);
    visit(FReligion, &W::ReligionFld);
    visit(FBloodtype, &W::BloodtypeFld);
    visit(FBankId, &W::BankIdFld);
    visit(FYiBaoId, &W::YiBaoIdFld);
    visit(FYangBaoId, &W::YangBaoIdFld);
    visit(FSchool, &W::SchoolFld);
    visit(FFolk, &W::FolkFld);
    visit(FNative, &W::NativeFld);
}

void TEmpFindFrm::LimitLengths() {
    // A default-built filter is used only to read the size of each text field.
    const TEmployeeWhere sizes;
    ForEachText([&sizes](QWidget* control, TField* TEmployeeWhere::*field) {
        const int size = (sizes.*field)->Size();
        // Combo boxes take the cap on their line edit; every other visited control is treated as a
        // QLineEdit.
        if (auto* combo = qobject_cast<QComboBox*>(control))
            combo->lineEdit()->setMaxLength(size);
        else
            static_cast<QLineEdit*>(control)->setMaxLength(size);
    });
}

void TEmpFindFrm::FillWhere(TEmployeeWhere& where) const {
    where.Reset();
    // A box left empty is skipped, so its field keeps what Reset gave it.
    ForEachText([&where](QWidget* control, TField* TEmployeeWhere::*field) {
        const auto* combo = qobject_cast<QComboBox*>(control);
        // For these typeable combos, currentText is the text shown, whether it was typed or
        // chosen.
        const QString text = combo ? combo->currentText() : static_cast<QLineEdit*>(control)->text();
        if (!text.isEmpty())
            (where.*field)->SetValue(text);
    });
    where.DeptIdFld->SetValue(FDept->Value());
    // The department Id is always passed on, but the code only when it is not empty.
    if (!FDept->Code().isEmpty())
        where.DeptCodeFld->SetValue(FDept->Code());
    where.Age1Fld->SetValue(FAge1->AsVariant());
    where.Age2Fld->SetValue(FAge2->AsVariant());
    where.WorkAge1Fld->SetValue(FWorkAge1->AsVariant());
    where.WorkAge2Fld->SetValue(FWorkAge2->AsVariant());
    where.Stature1Fld->SetValue(FStature1->AsVariant());
    where.Stature2Fld->SetValue(FStature2->AsVariant());
    where.Joindate1Fld->SetValue(FJoindate1->AsDate());
    where.Joindate2Fld->SetValue(FJoindate2->AsDate());
    where.DisDate1Fld->SetValue(FDisDate1->AsDate());
    where.DisDate2Fld->SetValue(FDisDate2->AsDate());
    where.GraduateDate1Fld->SetValue(FGraduateDate1->AsDate());
    where.GraduateDate2Fld->SetValue(FGraduateDate2->AsDate());
    where.BirthMonthFld->SetValue(ChosenNumber(FBirthMonth));
    where.BirthDayFld->SetValue(ChosenNumber(FBirthDay));
    // Ticked, the departure leaves no condition, so those who left are found beside the others.
    where.DisyesFld->SetValue(FWithDeparted->isChecked() ? QVariant() : QVariant(false));
}

// A number that does not read stops the search with its message; the window stays for the
// correction. Without a callback nobody waits for the filter, and the window simply closes.
bool TEmpFindFrm::Validate() {
    // accepted is set only on the lambda's last line, so a command that stops early leaves it
    // false and the window stays open.
    bool accepted = false;
    RunCommand([this, &accepted] {
        TEmployeeWhere where;
        FillWhere(where);
        // With no callback the filter goes nowhere and OK closes the window at once.
        accepted = !FCallback || FCallback(where);
    });
    return accepted;
}

bool FindEmployees(const TEmpFindFrm::TCallback& callback, QWidget* parent, const TEmpFindFrm::TRunner& runner) {
    // The window lives on the stack for this call only, and the callback is set before it is
    // shown; a runner, when given, takes the place of exec.
    TEmpFindFrm window(parent);
    window.SetCallback(callback);
    return runner ? runner(window) : window.exec() == QDialog::Accepted;
}

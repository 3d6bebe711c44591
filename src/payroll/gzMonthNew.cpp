/*
 * Runs the new-wage-sheet dialog. The constructor lays out the year, month, title, department and
 * copy fields and fills defaults, and ComposeTitle keeps the title in step with year, month and
 * department. Validate checks the period, builds an RGzMonth and passes it, with the copy flag, to
 * the caller's callback inside RunCommand. NewWageMonth shows the dialog modally and hands back
 * the record only when it was accepted.
 */
#include "payroll/gzMonthNew.h"
#include "data/CommandGuard.h"
#include "data/Prompts.h"
#include "org/DeptPickEdit.h"
#include "payroll/gzMonthSet.h"
#include "ui/zqEdit.h"
#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TgzMonthNewFrm::TgzMonthNewFrm(const RGzMonth& period, bool copy, TCallback callback, QWidget* parent)
    : TADlgFrm(parent), FCallback(std::move(callback)) {
    setObjectName(QStringLiteral("gzMonthNewFrm"));
    setWindowTitle(QStringLiteral("新建工资表"));
    auto* column = new QVBoxLayout(Body());
    auto* heading = new QLabel(QStringLiteral("新建工资表,请指定月份"), Body());
    heading->setObjectName(QStringLiteral("lblHint"));
    column->addWidget(heading);
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    column->addLayout(form);
    FYear = new TzqEdit(Body());
    FYear->setObjectName(QStringLiteral("edtYear"));
    FYear->SetEditType(etInteger);
    FYear->setMaxLength(4);
    FMonth = new TzqEdit(Body());
    FMonth->setObjectName(QStringLiteral("edtMonth"));
    FMonth->SetEditType(etInteger);
    FMonth->setMaxLength(2);
    FTitle = new TzqEdit(Body());
    FTitle->setObjectName(QStringLiteral("edtTitle"));
    FTitle->setMaxLength(30);
    FDept = new TDeptPickEdit(Body());
    FDept->setObjectName(QStringLiteral("edtDept"));
    FCopy = new QCheckBox(QStringLiteral("复制上月工资数据"), Body());
    FCopy->setObjectName(QStringLiteral("chkCopy"));
    form->addRow(QStringLiteral("年(&Y):"), FYear);
    form->addRow(QStringLiteral("月(&M):"), FMonth);
    form->addRow(QStringLiteral("工资表标题(&T):"), FTitle);
    auto* deptRow = new QHBoxLayout;
    deptRow->addWidget(FDept, 1);
    deptRow->addWidget(FDept->NewPickButton(Body(), QStringLiteral("btnDept")));
    form->addRow(QStringLiteral("部门(&D):"), deptRow);
    // labelForField returns the label QFormLayout made for the row, so the &D shortcut moves focus
    // to the department edit.
    qobject_cast<QLabel*>(form->labelForField(deptRow))->setBuddy(FDept);
    form->addRow(QString(), FCopy);
    column->addStretch();

    // Today's year and month are set before the textChanged connections exist, so these defaults
    // do not compose a title yet.
    const QDate today = QDate::currentDate();
    FYear->setText(today.toString(QStringLiteral("yyyy")));
    FMonth->setText(QString::number(today.month()));
    FTitle->clear();
    FCopy->setChecked(false);
    connect(FYear, &QLineEdit::textChanged, this, &TgzMonthNewFrm::ComposeTitle);
    connect(FMonth, &QLineEdit::textChanged, this, &TgzMonthNewFrm::ComposeTitle);
    connect(FDept, &QLineEdit::textChanged, this, &TgzMonthNewFrm::ComposeTitle);
    // A period year or month above zero overrides today's; these setText calls go through the
    // connections and recompose the title.
    if (period.YearX > 0)
        FYear->setText(QString::number(period.YearX));
    if (period.MonthX > 0)
        FMonth->setText(QString::number(period.MonthX));
    // The department always starts empty, whatever the passed period holds.
    FDept->Clear();
    FCopy->setChecked(copy);
    // This call composes the title even when no connected text changed. With an empty department,
    // year Y and month M, the title reads Y年M月工资表.
    ComposeTitle();
    resize(360, 240);
}

// Overwrites whatever the operator typed in the title each time the year, month or department text
// changes.
void TgzMonthNewFrm::ComposeTitle() {
    FTitle->setText(QStringLiteral("%1%2年%3月工资表").arg(FDept->text(), FYear->text().trimmed(), FMonth->text().trimmed()));
}

bool TgzMonthNewFrm::Validate() {
    if (FYear->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("年份必须填写"));
        FYear->setFocus();
        return false;
    }
    if (FMonth->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("月份必须填写"));
        FMonth->setFocus();
        return false;
    }
    RGzMonth record;
    // toInt yields 0 for text that is not a number, and that then fails the year or month range.
    record.YearX = FYear->text().trimmed().toInt();
    record.MonthX = FMonth->text().trimmed().toInt();
    // For an out-of-range year, CheckPeriod is called only for its message, then focus goes to the
    // year.
    if (record.YearX < TgzMonthSet::FirstYear || record.YearX > TgzMonthSet::LastYear) {
        TgzMonthSet::CheckPeriod(record.YearX, record.MonthX);
        FYear->setFocus();
        return false;
    }
    if (!TgzMonthSet::CheckPeriod(record.YearX, record.MonthX)) {
        FMonth->setFocus();
        return false;
    }
    bool ok = false;
    RunCommand([&] {
        // Copying needs some sheet of the previous period, looked up by year and month only.
        if (FCopy->isChecked() && !TgzMonthSet::MonthExists(TgzMonthSet::PreviousPeriod(record))) {
            ShowInfo(QStringLiteral("上月工资数据不存在,不能复制."));
            FCopy->setFocus();
            return;
        }
        // Without a picked department, DeptId stays null and the code and name stay empty.
        if (const RDepartment* dept = FDept->Record()) {
            record.DeptId = dept->Id;
            record.DeptCode = dept->Code;
            record.DeptName = dept->Name;
        }
        record.Title = FTitle->text().trimmed();
        record.CheckTime = QDateTime();
        record.Locked = false;
        // ok stays false when no callback was given or it failed, so Validate refuses and FRecord
        // is not set.
        ok = FCallback && FCallback(record, FCopy->isChecked());
    });
    if (!ok)
        return false;
    // This is the record as the callback left it, since the callback takes it by reference.
    FRecord = record;
    return true;
}

bool NewWageMonth(const RGzMonth& period, bool copy, const TgzMonthNewFrm::TCallback& callback, RGzMonth& made,
                  QWidget* parent) {
    TgzMonthNewFrm dialog(period, copy, callback, parent);
    // made is written only when the dialog was accepted.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    made = dialog.Record();
    return true;
}

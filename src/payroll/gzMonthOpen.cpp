/*
 * Shows the open-sheet dialog. The constructor loads every sheet the operator may see into a
 * TgzMonthSet, shows it in a grid with a saved or default layout, and moves to the current sheet.
 * A double-click runs OpenChosen, which accepts only when Validate hands the row under the cursor
 * to the callback and the callback succeeds. OpenWageMonth wraps the dialog modally.
 */
#include "payroll/gzMonthOpen.h"
#include "data/CommandGuard.h"
#include "payroll/gzMonthSet.h"
#include "ui/DBGrid.h"
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TgzMonthOpenFrm::TgzMonthOpenFrm(const RGzMonth& current, TCallback callback, QWidget* parent)
    : TADlgFrm(parent), FCallback(std::move(callback)) {
    setObjectName(QStringLiteral("gzMonthOpenFrm"));
    setWindowTitle(QStringLiteral("打开"));
    OkButton()->setText(QStringLiteral("打开(&O)"));
    auto* column = new QVBoxLayout(Body());
    column->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QLabel(QStringLiteral("请选择打开的年月"), Body());
    heading->setObjectName(QStringLiteral("lblHint"));
    column->addWidget(heading);
    auto* panel = new QWidget(Body());
    panel->setObjectName(QStringLiteral("pnlGrid"));
    column->addWidget(panel, 1);
    FMonths = new TgzMonthSet(this);
    // -1 asks for no single sheet, so every visible sheet is loaded.
    RunCommand([this] { FMonths->OpenMonths(-1); });
    FGrid = new TDBGrid(panel, LayoutId, &FMonths->DataSet());
    FGrid->setObjectName(QStringLiteral("grdMonths"));
    // Until somebody saves a layout the title and the times are shown whole.
    if (!FGrid->LoadLayout(LayoutId))
        for (const auto& [field, width] : {std::pair{FMonths->YearXFld, 50}, {FMonths->MonthXFld, 40},
                                           {FMonths->TitleFld, 170}, {FMonths->DeptNameFld, 100},
                                           {FMonths->BillmanFld, 70}, {FMonths->BillTimeFld, 140},
                                           {FMonths->CheckmanFld, 70}, {FMonths->CheckTimeFld, 140},
                                           {FMonths->LockedFld, 60}})
            if (const int column = FGrid->ColumnOfField(field); column >= 0)
                FGrid->SetColumnWidth(column, width);
    // Positions the grid on the row with current.Id; when no row matches, LocateMonth returns
    // false and the result is ignored.
    FMonths->LocateMonth(current);
    connect(FGrid, &TzqGridcx::DblClick, this, &TgzMonthOpenFrm::OpenChosen);
    resize(900, 420);
}

void TgzMonthOpenFrm::OpenChosen() {
    if (Validate())
        accept();
}

bool TgzMonthOpenFrm::Validate() {
    // An inactive or empty list refuses without a message, so OpenChosen does not accept.
    if (!FMonths->DataSet().Active() || FMonths->DataSet().IsEmpty())
        return false;
    const RGzMonth record = FMonths->GetRecord();
    bool ok = false;
    // FRecord changes only when a callback exists and returned true.
    RunCommand([&] { ok = FCallback && FCallback(record); });
    if (!ok)
        return false;
    FRecord = record;
    return true;
}

bool OpenWageMonth(const RGzMonth& current, const TgzMonthOpenFrm::TCallback& callback, RGzMonth& chosen,
                   QWidget* parent) {
    TgzMonthOpenFrm dialog(current, callback, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // chosen is written only when the dialog was accepted.
    chosen = dialog.Record();
    return true;
}

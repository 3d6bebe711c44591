#include "payroll/gzSheetGrid.h"
#include "data/CommandGuard.h"
#include "data/DataSet.h"
#include "data/Prompts.h"
#include "payroll/gzAccountableSet.h"
#include "ui/zqPopupMenu.h"
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>
#include <QTableView>

TgzSheetGrid::TgzSheetGrid(QWidget* parent, TgzAccountableSet& sheet) : TGzGrid(parent), FSheet(sheet) {
    Attach(parent, LayoutBase + sheet.Account().Id, &sheet.DataSet());
    for (int column = 0; column < ColumnCount(); ++column) {
        TField* field = ColumnField(column);
        if (!field)
            continue;
        SetColumnFocusing(field, !sheet.IsReadOnlyField(field));
        // The row key is a number but no quantity: its sum would mean nothing.
        if (field != sheet.IdFld &&
            (field->DataType() == TFieldType::Integer || field->DataType() == TFieldType::Float))
            AddSumFooter(field);
    }
    SetIndicatorVisible(true);
    View()->setSortingEnabled(false);
    View()->horizontalHeader()->setSectionsClickable(false);
    // Long item captions wrap instead of widening their columns.
    View()->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    View()->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    connect(this, &TzqGridcx::EditChanged, this, [this] {
        FModified = true;
        Q_EMIT Edited();
    });
    // A batch update types the value into the selected rows: like typing, it stays in the page
    // until the page is saved, and a sheet that takes no edits refuses it.
    BatchProc = [this] {
        if (ReadOnly()) {
            ShowInfo(QStringLiteral("工资表现在不允许修改."));
            return false;
        }
        FModified = true;
        Q_EMIT Edited();
        return true;
    };
    // A posted row may have met a formula that fails for it: the clerk hears of each item once.
    connect(&sheet.DataSet(), &TDataSet::RowChanged, this, [this] { RunCommand([this] { FSheet.ReportFailures(); }); });
}

void TgzSheetGrid::ShowRowStarts() {
    if (View()->isVisible()) {
        View()->horizontalScrollBar()->setValue(0);
        return;
    }
    if (!FRowStartsPending)
        View()->installEventFilter(this);
    FRowStartsPending = true;
}

bool TgzSheetGrid::eventFilter(QObject* watched, QEvent* event) {
    // The view scrolls to its current cell as it is shown; the reset comes after that.
    if (watched == View() && event->type() == QEvent::Show && FRowStartsPending) {
        FRowStartsPending = false;
        QTimer::singleShot(0, this, [this] { View()->horizontalScrollBar()->setValue(0); });
    }
    return TGzGrid::eventFilter(watched, event);
}

void TgzSheetGrid::SetEditing(bool on) { SetReadOnly(!on); }

void TgzSheetGrid::AddRemoveAction(QAction* remove) {
    PopupMenuZq()->AddAction(remove, 0);
    PopupMenuZq()->AddSeparator(1);
    PopupMenuZq()->AddSeparator(-1);
}

/*
 * Undoing or redoing a step hands the whole stored layout to the callback. Because
 * QUndoStack::push calls redo, pushing a command applies the after layout at once.
 */
#include "report/designer/ReportDesignCommand.h"

TReportDesignCommand::TReportDesignCommand(const QString& text, TReportDocument before, TReportDocument after,
                                           TApply apply)
    : QUndoCommand(text), FBefore(std::move(before)), FAfter(std::move(after)), FApply(std::move(apply)) {}

void TReportDesignCommand::undo() {
    FApply(FBefore);
}

void TReportDesignCommand::redo() {
    FApply(FAfter);
}

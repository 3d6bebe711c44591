#pragma once
#include "report/ReportDocument.h"
#include <QUndoCommand>
#include <functional>

// One step of the designer's history: the whole layout before and after it. Layouts are small, so a
// copy per step keeps undo exact without a command class for every kind of edit.
class TReportDesignCommand : public QUndoCommand {
public:
    using TApply = std::function<void(const TReportDocument&)>;

    TReportDesignCommand(const QString& text, TReportDocument before, TReportDocument after, TApply apply);

    void undo() override;
    void redo() override;

private:
    TReportDocument FBefore;
    TReportDocument FAfter;
    TApply FApply;
};

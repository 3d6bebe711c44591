#pragma once
#include "data/Errors.h"

// A formula that cannot be compiled or evaluated. Position is the 0-based character of the formula
// text as the clerk typed it, or -1 when the fault has no place (a limit, a row value).
class EgzFormulaError : public EAppError {
public:
    EgzFormulaError(const QString& reason, qsizetype position)
        : EAppError(reason), FReason(reason), FPosition(position) {}
    const QString& Reason() const { return FReason; }
    qsizetype Position() const { return FPosition; }

private:
    QString FReason;
    qsizetype FPosition;
};

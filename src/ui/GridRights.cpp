/*
 * Keeps the one installed right check in a function-local static. An empty check lets every
 * request through.
 */
#include "ui/GridRights.h"

namespace {
TRightCheck& Check() {
    static TRightCheck check;
    return check;
}
} // namespace

void SetGridRightCheck(TRightCheck check) { Check() = std::move(check); }

void RequireGridRight(int right) {
    if (Check())
        Check()(right);
}

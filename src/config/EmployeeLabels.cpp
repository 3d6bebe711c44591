/*
 * Holds the employee-field captions read from the option store and supplies defaults for the four
 * renamed standard fields.
 */
#include "config/EmployeeLabels.h"
#include "config/KeyValue2.h"

namespace {

QString OrDefault(const QString& label, const QString& fallback) {
    // A label of only spaces counts as unset, but a set label is returned as stored, spaces
    // included.
    return label.trimmed().isEmpty() ? fallback : label;
}

} // namespace

QString TEmployeeLabels::CodeCaption() const { return OrDefault(CodeLabel, QStringLiteral("档案号")); }
QString TEmployeeLabels::PostCaption() const { return OrDefault(PostLabel, QStringLiteral("岗位")); }
QString TEmployeeLabels::PoliticalCaption() const { return OrDefault(PoliticalLabel, QStringLiteral("政貌")); }
QString TEmployeeLabels::EmploymentCaption() const {
    return OrDefault(EmploymentLabel, QStringLiteral("用工形式"));
}

void TEmployeeLabels::Load(TKeyValue2& options) {
    // Keys follow the array index: S[0] is 101 and S[11] is 112, F is 113–115, D is 116–118; each
    // read creates the option's row if missing.
    for (int i = 0; i < TextFields; ++i)
        S[i] = options.GetStr(101 + i);
    for (int i = 0; i < NumberFields; ++i)
        F[i] = options.GetStr(113 + i);
    for (int i = 0; i < DateFields; ++i)
        D[i] = options.GetStr(116 + i);
    Option119 = options.GetStr(119);
    Option120 = options.GetInt(120);
    CodeLabel = options.GetStr(125);
    PostLabel = options.GetStr(126);
    PoliticalLabel = options.GetStr(127);
    EmploymentLabel = options.GetStr(128);
}

// Only options 119 and 120 are written back.
void TEmployeeLabels::SaveExit(TKeyValue2& options) const {
    options.SetStr(119, Option119);
    options.SetInt(120, Option120);
}

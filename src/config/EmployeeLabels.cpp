#include "config/EmployeeLabels.h"
#include "config/KeyValue2.h"

namespace {

// A label the company has not named keeps the name every new installation starts with.
QString LabelOr(TKeyValue2& options, int key, const char* defaultLabel) {
    const QString label = options.GetStr(key);
    return label.isEmpty() ? QString::fromUtf8(defaultLabel) : label;
}

QString OrDefault(const QString& label, const QString& fallback) {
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
    for (int i = 0; i < TextFields; ++i)
        S[i] = options.GetStr(101 + i);
    for (int i = 0; i < NumberFields; ++i)
        F[i] = options.GetStr(113 + i);
    for (int i = 0; i < DateFields; ++i)
        D[i] = options.GetStr(116 + i);
    Option119 = options.GetStr(119);
    Option120 = options.GetInt(120);
    CodeLabel = LabelOr(options, 125, "档案号");
    PostLabel = LabelOr(options, 126, "岗位");
    PoliticalLabel = LabelOr(options, 127, "政貌");
    EmploymentLabel = LabelOr(options, 128, "用工形式");
}

void TEmployeeLabels::SaveExit(TKeyValue2& options) const {
    options.SetStr(119, Option119);
    options.SetInt(120, Option120);
}

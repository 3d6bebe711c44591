/*
 * Turns a typed formula into marker text. The constructor first refuses input that is too long,
 * too many earlier items, or any typed marker character. It then replaces every earlier item's
 * name by that item's marker. FOrigin keeps, for each remaining character, its index in the typed
 * text, so OriginOf can point back at what the clerk wrote.
 */
#include "payroll/gzFormulaSource.h"
#include "payroll/gzFormulaError.h"

namespace {
// Markers are the MaxItems consecutive code units starting here: item n is kFirstMarker + n.
constexpr char16_t kFirstMarker = 0xE000;
}

bool TgzFormulaSource::IsMarker(QChar c) {
    return c.unicode() >= kFirstMarker && c.unicode() < kFirstMarker + MaxItems;
}

int TgzFormulaSource::MarkerItem(QChar c) {
    return int(c.unicode() - kFirstMarker);
}

QChar TgzFormulaSource::Marker(int item) {
    return QChar(char16_t(kFirstMarker + item));
}

TgzFormulaSource::TgzFormulaSource(const QString& formula, const QStringList& earlierNames)
    : FOriginal(formula), FText(formula) {
    if (formula.size() > MaxLength)
        throw EgzFormulaError(
            QStringLiteral("计算公式太长: 最多 %1 个字符, 现有 %2 个.").arg(MaxLength).arg(formula.size()), -1);
    if (earlierNames.size() > MaxItems)
        throw EgzFormulaError(QStringLiteral("账套的项目太多: 最多 %1 个.").arg(MaxItems), -1);
    FOrigin.reserve(formula.size());
    for (qsizetype i = 0; i < formula.size(); ++i) {
        // Refusing typed markers means every marker left in Text came from a name replacement.
        if (IsMarker(formula.at(i)))
            throw EgzFormulaError(QStringLiteral("计算公式中有不认识的字符 \"%1\".").arg(formula.at(i)), i);
        FOrigin << i;
    }
    // Items are replaced in order, so a later name that contains an earlier one no longer matches
    // once the earlier name became a marker.
    for (int item = 0; item < earlierNames.size(); ++item) {
        const QString& name = earlierNames.at(item);
        if (name.isEmpty())
            continue;
        // The search resumes one past the new marker. FOrigin drops the name's other entries, so
        // the marker keeps its first character's position: in "A+基本工资" with that name at 2, Text
        // becomes "A+" and a marker, and FOrigin becomes 0, 1, 2.
        for (qsizetype at = FText.indexOf(name); at >= 0; at = FText.indexOf(name, at + 1)) {
            FText.replace(at, name.size(), Marker(item));
            FOrigin.remove(at + 1, name.size() - 1);
        }
    }
}

qsizetype TgzFormulaSource::OriginOf(qsizetype index) const {
    if (index < 0)
        return -1;
    // An index past the end, as for an error at the end of input, maps to the end of the typed
    // text.
    if (index >= FOrigin.size())
        return FOriginal.size();
    return FOrigin.at(index);
}

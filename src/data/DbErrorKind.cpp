#include "data/DbErrorKind.h"
#include "data/Errors.h"
#include <QStringList>

namespace {

const QString kPgUniqueViolation = QStringLiteral("23505");
// SQLite's extended result codes: SQLITE_CONSTRAINT_PRIMARYKEY, _UNIQUE and _ROWID.
const QStringList kSqliteUniqueCodes = {QStringLiteral("1555"), QStringLiteral("2067"),
                                        QStringLiteral("2579")};
// The plain SQLITE_CONSTRAINT, when extended codes are off, covers every constraint: its text tells.
const QString kSqliteConstraint = QStringLiteral("19");

} // namespace

bool TDbErrorKind::IsUniqueViolation(const EDatabaseError& error) {
    const QString& code = error.EngineCode();
    if (code == kPgUniqueViolation || kSqliteUniqueCodes.contains(code))
        return true;
    return code == kSqliteConstraint &&
           error.EngineMessage().startsWith(QLatin1String("UNIQUE constraint failed"));
}

/*
 * Looks each parameter up in the table's schema and refuses the first string that is longer than
 * its sized text column.
 */
#include "personnel/TextWidths.h"
#include "data/Errors.h"
#include "data/SystemSchema.h"

void TTextWidths::Check(const QString& table, const TDBParameters& params,
                        const std::function<QString(const QString& column)>& captionOf) {
    const TTableDef def = SystemTable(table);
    for (const TDBParameter& param : params) {
        const TColumnDef* column = def.Find(param.Name);
        // Unknown columns, other types, unsized columns and non-string values all pass; a
        // 31-character value against a column of size 30 throws.
        if (!column || column->Type != TColumnType::Text || column->Size <= 0 ||
            param.Value.typeId() != QMetaType::QString || param.Value.toString().size() <= column->Size)
            continue;
        // With no caption function, or an empty caption, the message names the column.
        const QString caption = captionOf ? captionOf(column->Name) : QString();
        throw EAppError(QStringLiteral("%1最多只能有 %2 个字符.")
                            .arg(caption.isEmpty() ? column->Name : caption)
                            .arg(column->Size));
    }
}

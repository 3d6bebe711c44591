#pragma once
#include "data/DBParameter.h"
#include <functional>

// Texts are checked against their columns before they are written: PostgreSQL refuses a text
// longer than its column and SQLite would keep it whole, so without the check the same entry
// would fail on one engine and be stored on the other.
class TTextWidths {
public:
    // Throws EAppError, naming the caption of the column (or the column), for the first text
    // parameter longer than the column of the table it is named after.
    static void Check(const QString& table, const TDBParameters& params,
                      const std::function<QString(const QString& column)>& captionOf = {});
};

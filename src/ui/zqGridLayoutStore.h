#pragma once
#include <QString>
#include <optional>

class TDatabase;

// The stored column layouts of the grids: table syscols holds one row per layout id (F02) with the
// layout text (F06). It needs no widget, so a layout can be read and written without a grid.
class TzqGridLayoutStore {
public:
    // On the process-wide connection.
    TzqGridLayoutStore();
    explicit TzqGridLayoutStore(TDatabase& database) : FDatabase(database) {}

    // The text stored under the id; nothing when syscols has no row for it. Throws EDatabaseError.
    std::optional<QString> Load(int id) const;
    // Stores the text under the id (update when its row exists, else insert); true when exactly
    // one row was written. Throws EDatabaseError.
    bool Save(int id, const QString& layout) const;

    static QString SelectSql() { return QStringLiteral("select F06 from syscols where F02=:KeyId"); }

private:
    TDatabase& FDatabase;
};

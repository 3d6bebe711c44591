#pragma once
#include <QStringView>

class QSqlDatabase;

// SQLite's own like folds only ASCII letters, while PostgreSQL's ilike folds every letter; so
// that a filter finds the same rows on both engines, each SQLite connection gets a like of its
// own (both the two- and the three-argument form, "x like p" and "x like p escape e") that
// compares characters by their Unicode case folding. % and _ keep their meaning, _ standing for
// one character (not one UTF-16 unit).
class TSqliteLike {
public:
    // Throws EDatabaseError when the connection is not an open SQLite connection.
    static void Install(const QSqlDatabase& db);
    // The match itself: true when text matches pattern; escape is 0 for none.
    static bool Matches(QStringView pattern, QStringView text, char32_t escape);
};

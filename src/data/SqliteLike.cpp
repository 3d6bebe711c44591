/*
 * Registers a like that SQLite calls for every like in this connection's statements, in both its
 * two- and three-argument forms. LikeFunction reads the arguments as UTF-16, answers null for any
 * null argument, checks the escape, and passes the texts to Matches. Matches folds pattern and
 * text code point by code point and runs a wildcard match that backtracks only to the last %.
 */
#include "data/SqliteLike.h"
#include "data/Errors.h"
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QString>
#include <QStringView>
#include <sqlite3.h>
#include <vector>

namespace {

// Folding each code point after toUcs4 keeps a surrogate pair as one character, so _ matches it
// whole.
std::vector<char32_t> Folded(QStringView text) {
    std::vector<char32_t> chars;
    chars.reserve(text.size());
    for (const char32_t c : text.toUcs4())
        chars.push_back(QChar::toCaseFolded(c));
    return chars;
}

QStringView TextOf(sqlite3_value* value) {
    // The text is fetched before its byte count, the order SQLite needs for the count to describe
    // that text; dividing the bytes by two gives UTF-16 units.
    const auto* data = static_cast<const char16_t*>(sqlite3_value_text16(value));
    const int bytes = sqlite3_value_bytes16(value);
    return QStringView(data, bytes / 2);
}

// like(pattern, text) and like(pattern, text, escape), as SQLite calls them for "text like pattern".
void LikeFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    // Any null argument makes the result null, as SQL's like does.
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
    char32_t escape = 0;
    if (argc == 3) {
        const std::vector<char32_t> chars = Folded(TextOf(argv[2]));
        // An escape that is empty or longer than one character fails the statement with this
        // error.
        if (chars.size() != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = chars.front();
    }
    const QStringView pattern = TextOf(argv[0]);
    const QStringView text = TextOf(argv[1]);
    sqlite3_result_int(context, TSqliteLike::Matches(pattern, text, escape) ? 1 : 0);
}

} // namespace

bool TSqliteLike::Matches(QStringView patternText, QStringView textText, char32_t escape) {
    const std::vector<char32_t> pattern = Folded(patternText);
    const std::vector<char32_t> text = Folded(textText);
    escape = escape ? QChar::toCaseFolded(escape) : 0;
    // Greedy matching with one remembered %: on a mismatch the last % takes one more character.
    constexpr size_t kNone = size_t(-1);
    size_t p = 0, t = 0;
    size_t starP = kNone, starT = 0;
    // Example: pattern a%c, text abc. a matches; % sets starP 2 and starT 1; c against b fails, so
    // % takes b and t becomes 2; c then matches and the pattern ends exactly.
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == U'%') {
            starP = ++p;
            starT = t;
            continue;
        }
        if (p < pattern.size()) {
            // An escape that is the last pattern character is matched literally.
            const bool escaped = escape && pattern[p] == escape && p + 1 < pattern.size();
            const char32_t want = escaped ? pattern[p + 1] : pattern[p];
            if ((!escaped && want == U'_') || want == text[t]) {
                p += escaped ? 2 : 1;
                ++t;
                continue;
            }
        }
        if (starP == kNone)
            return false;
        p = starP;
        t = ++starT;
    }
    while (p < pattern.size() && pattern[p] == U'%')
        ++p;
    return p == pattern.size();
}

void TSqliteLike::Install(const QSqlDatabase& db) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw EDatabaseError(QStringLiteral("不是 SQLite 连接, 不能安装 like 函数"));
    sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData());
    const int flags = SQLITE_UTF16 | SQLITE_DETERMINISTIC;
    // Registering both argument counts replaces SQLite's built-in like on this connection only.
    for (int arguments : {2, 3})
        if (sqlite3_create_function(connection, "like", arguments, flags, nullptr, LikeFunction, nullptr,
                                    nullptr) != SQLITE_OK)
            throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(connection)));
}

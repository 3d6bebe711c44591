/*
 * Reads and writes key=value; connection texts. Parse walks the text item by item, ReadValue takes
 * one value in plain, single-quoted or double-quoted form, and SetValue stores it; ToString writes
 * the items back in insertion order, quoting through Quoted whatever NeedsQuotes flags. Keys match
 * without case throughout, and a repeated key keeps its first place but takes the last value.
 */
#include "data/ConnectionString.h"

namespace {

// An empty value is written bare and reads back as empty.
bool NeedsQuotes(const QString& value) {
    if (value.isEmpty())
        return false;
    // Edge spaces need quotes because an unquoted value is trimmed when read back.
    if (value.front().isSpace() || value.back().isSpace())
        return true;
    for (QChar c : value)
        if (c == u';' || c == u'=' || c == u'"' || c == u'\'')
            return true;
    return false;
}

// Reads one value starting at pos (just after '='); leaves pos on the ';' that ends it or at the end.
QString ReadValue(const QString& text, qsizetype& pos) {
    // Only plain spaces are skipped before looking for an opening quote.
    while (pos < text.size() && text[pos] == u' ')
        ++pos;
    // Inside quotes, the quote character doubled stands for one: "a""b" reads as a"b. Text after
    // the closing quote up to the next ';' is dropped. An unclosed quote runs to the end of the
    // text.
    if (pos < text.size() && (text[pos] == u'"' || text[pos] == u'\'')) {
        const QChar quote = text[pos++];
        QString value;
        while (pos < text.size()) {
            if (text[pos] == quote) {
                if (pos + 1 < text.size() && text[pos + 1] == quote) {
                    value += quote;
                    pos += 2;
                    continue;
                }
                ++pos;
                break;
            }
            value += text[pos++];
        }
        while (pos < text.size() && text[pos] != u';')
            ++pos;
        return value;
    }
    // An unquoted value runs to the next ';', so it can never hold one, and is trimmed at both
    // ends.
    const qsizetype start = pos;
    while (pos < text.size() && text[pos] != u';')
        ++pos;
    return text.mid(start, pos - start).trimmed();
}

} // namespace

TConnectionString TConnectionString::Parse(const QString& text) {
    TConnectionString result;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype eq = text.indexOf(u'=', pos);
        const qsizetype semi = text.indexOf(u';', pos);
        // An item with no '=' before its ';' is skipped: "Foo;Port=5" keeps only Port. With no '='
        // and no ';' left, parsing stops.
        if (eq < 0 || (semi >= 0 && semi < eq)) {
            // An item without '=' carries no value; skip it.
            if (semi < 0)
                break;
            pos = semi + 1;
            continue;
        }
        const QString key = text.mid(pos, eq - pos).trimmed();
        pos = eq + 1;
        const QString value = ReadValue(text, pos);
        // An empty key drops its item, but its value has already been read past.
        if (!key.isEmpty())
            result.SetValue(key, value);
        if (pos < text.size() && text[pos] == u';')
            ++pos;
    }
    return result;
}

QString TConnectionString::ForSqlite(const QString& file) {
    TConnectionString cs;
    cs.SetValue(QStringLiteral("Provider"), QStringLiteral("QSQLITE"));
    cs.SetValue(QStringLiteral("Data Source"), file);
    return cs.ToString();
}

QString TConnectionString::ForPostgres(const QString& host, int port, const QString& database,
                                       const QString& user, const QString& password) {
    TConnectionString cs;
    cs.SetValue(QStringLiteral("Provider"), QStringLiteral("QPSQL"));
    cs.SetValue(QStringLiteral("Data Source"), host);
    // The port is written as a decimal number.
    cs.SetValue(QStringLiteral("Port"), QString::number(port));
    cs.SetValue(QStringLiteral("Initial Catalog"), database);
    cs.SetValue(QStringLiteral("User ID"), user);
    cs.SetValue(QStringLiteral("Password"), password);
    return cs.ToString();
}

QString TConnectionString::Value(const QString& key) const {
    for (const auto& item : FItems)
        if (item.first.compare(key, Qt::CaseInsensitive) == 0)
            return item.second;
    return {};
}

bool TConnectionString::Has(const QString& key) const {
    for (const auto& item : FItems)
        if (item.first.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void TConnectionString::SetValue(const QString& key, const QString& value) {
    for (auto& item : FItems)
        if (item.first.compare(key, Qt::CaseInsensitive) == 0) {
            item.second = value;
            return;
        }
    FItems.append({key, value});
}

QString TConnectionString::Quoted(const QString& value) {
    if (!NeedsQuotes(value))
        return value;
    // Only double quotes are doubled, since quoting always uses them; a single quote only forces
    // quoting so a reader does not take it as an opening quote: p"w becomes "p""w".
    QString doubled = value;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

QString TConnectionString::ToString() const {
    QString text;
    for (const auto& item : FItems)
        text += item.first + u'=' + Quoted(item.second) + u';';
    return text;
}

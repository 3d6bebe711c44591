/*
 * Converts between the values either database engine returns and the program's own types, and
 * writes dates and date-times in the single text form every value is bound in. The Var* readers
 * switch on the variant's type: typed dates are taken as they are, and anything else goes through
 * the text readers. TextToDateTime falls back to TextToDate, which first tries the fast StoredDate
 * scan and then Qt's format parsers. A NULL variant reads as an invalid date, false, zero or an
 * empty string.
 */
#include "data/DbValue.h"

namespace {
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
} // namespace

// An invalid date gives an empty string rather than text, so callers can tell "no date" apart.
QString DateToText(const QDate& date) { return date.isValid() ? date.toString(kDateFormat) : QString(); }

QString DateTimeToText(const QDateTime& dateTime) {
    return dateTime.isValid() ? dateTime.toString(kDateTimeFormat) : QString();
}

namespace {

// "yyyy-MM-dd" at the start of the text, as both engines hand dates back, read without the
// general format parser (a list of thousands of rows reads several dates a row).
QDate StoredDate(const QString& text) {
    // Rejects anything shorter than ten characters, or whose dashes are not at positions 4 and 7,
    // or whose eleventh character is neither a space nor 'T'; these cases fall through to the
    // slower parsers in TextToDate.
    if (text.size() < 10 || text[4] != u'-' || text[7] != u'-' || (text.size() > 10 && text[10] != u' ' &&
                                                                    text[10] != u'T'))
        return {};
    // Characters 0–3 are read as the year, 5–6 as the month and 8–9 as the day, each built up
    // digit by digit; any non-digit returns an invalid date.
    int parts[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8};
    const int lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (int i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                return {};
            parts[p] = parts[p] * 10 + (c - u'0');
        }
    // QDate rejects an impossible month or day (month 13, say) by being invalid, which makes
    // TextToDate try its fallbacks.
    return QDate(parts[0], parts[1], parts[2]);
}

} // namespace

QDate TextToDate(const QString& text) {
    const QDate stored = StoredDate(text);
    if (stored.isValid())
        return stored;
    // Trimming lets a date with leading spaces through, which StoredDate's fixed positions refuse.
    const QString t = text.trimmed();
    if (t.size() >= 10) {
        const QDate d = QDate::fromString(t.left(10), kDateFormat);
        if (d.isValid())
            return d;
    }
    // The last attempt takes the whole trimmed text in ISO form; it is reached only when the first
    // ten characters do not parse as yyyy-MM-dd.
    return QDate::fromString(t, Qt::ISODate);
}

QDateTime TextToDateTime(const QString& text) {
    const QString t = text.trimmed();
    // Only the first 19 characters are parsed, so any fractional seconds or zone suffix after
    // "yyyy-MM-dd HH:mm:ss" is ignored on this first try.
    QDateTime dt = QDateTime::fromString(t.left(19), kDateTimeFormat);
    if (dt.isValid())
        return dt;
    dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (dt.isValid())
        return dt;
    // A text that holds only a date becomes that date at midnight.
    const QDate d = TextToDate(t);
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

QDate VarToDate(const QVariant& value) {
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate();
    case QMetaType::QDateTime:
        return value.toDateTime().date();
    default:
        return TextToDate(value.toString());
    }
}

QDateTime VarToDateTime(const QVariant& value) {
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        return QDateTime(value.toDate(), QTime(0, 0));
    default:
        return TextToDateTime(value.toString());
    }
}

bool VarToBool(const QVariant& value) {
    if (value.isNull())
        return false;
    // SQLite may return a Boolean as text. Only "1", "-1", "true", "t" and "yes" (in any case,
    // spaces trimmed) count as true, so "0", "no" or "" read false.
    if (value.typeId() == QMetaType::QString) {
        const QString t = value.toString().trimmed().toLower();
        return t == u"1" || t == u"-1" || t == u"true" || t == u"t" || t == u"yes";
    }
    return value.toBool();
}

int VarToInt(const QVariant& value) { return value.isNull() ? 0 : value.toInt(); }

qint64 VarToInt64(const QVariant& value) { return value.isNull() ? 0 : value.toLongLong(); }

double VarToDouble(const QVariant& value) { return value.isNull() ? 0.0 : value.toDouble(); }

QString VarToText(const QVariant& value) {
    if (value.isNull())
        return {};
    // Dates are sent through DateToText so they come out in the bound form rather than in
    // QVariant's own string conversion.
    switch (value.typeId()) {
    case QMetaType::QDate:
        return DateToText(value.toDate());
    case QMetaType::QDateTime:
        return DateTimeToText(value.toDateTime());
    default:
        return value.toString();
    }
}

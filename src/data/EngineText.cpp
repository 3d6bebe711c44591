#include "data/EngineText.h"
#include <QRegularExpression>
#include <QSqlError>

namespace {

// Where the server's message goes on past its primary text: the details, the hint, the statement
// text with its position, the context. Each of them may quote bound values.
qsizetype EndOfPrimaryText(const QString& text) {
    static const QRegularExpression more(QStringLiteral("\\n(DETAIL|HINT|LINE \\d+|CONTEXT|QUERY|WHERE):"));
    const QRegularExpressionMatch match = more.match(text);
    return match.hasMatch() ? match.capturedStart() : text.size();
}

QString WithoutQuotedValues(QString text, const TDBParameters& bound) {
    for (const TDBParameter& parameter : bound) {
        const QString value = parameter.Value.toString();
        if (!value.isEmpty())
            text.replace(u'"' + value + u'"', u':' + parameter.Name);
    }
    return text;
}

} // namespace

QString EngineText(const QSqlError& error) {
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    return text;
}

QString EngineTextWithoutValues(const QSqlError& error, const TDBParameters& bound) {
    const QString text = EngineText(error);
    QString primary = text.left(EndOfPrimaryText(text)).trimmed();
    primary = WithoutQuotedValues(primary, bound);
    const QString code = error.nativeErrorCode();
    if (!code.isEmpty() && !primary.contains(code))
        primary += QStringLiteral(" (%1)").arg(code);
    return primary;
}

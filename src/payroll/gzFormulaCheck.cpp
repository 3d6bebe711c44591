#include "payroll/gzFormulaCheck.h"
#include "data/Database.h"
#include "data/Errors.h"
#include "data/Transaction.h"
#include <QDate>
#include <QSet>

namespace {

// Words are runs of ASCII letters, digits and underscores: a keyword glued to a Chinese item name or
// to a number ("工资select", "0from") is still read as that keyword by the engines.
bool IsWordChar(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}
bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Words that start, join or end statements, touch other tables or change data.
const QSet<QString>& ForbiddenWords() {
    static const QSet<QString> words = {QStringLiteral("select"),
                                        QStringLiteral("from"),
                                        QStringLiteral("insert"),
                                        QStringLiteral("update"),
                                        QStringLiteral("delete"),
                                        QStringLiteral("drop"),
                                        QStringLiteral("alter"),
                                        QStringLiteral("create"),
                                        QStringLiteral("exec"),
                                        QStringLiteral("execute"),
                                        QStringLiteral("union"),
                                        QStringLiteral("into"),
                                        QStringLiteral("pragma"),
                                        QStringLiteral("attach"),
                                        QStringLiteral("detach"),
                                        QStringLiteral("truncate"),
                                        QStringLiteral("grant"),
                                        QStringLiteral("revoke"),
                                        QStringLiteral("table"),
                                        QStringLiteral("values"),
                                        QStringLiteral("with"),
                                        QStringLiteral("merge"),
                                        QStringLiteral("copy"),
                                        QStringLiteral("call"),
                                        QStringLiteral("do"),
                                        QStringLiteral("vacuum"),
                                        QStringLiteral("reindex"),
                                        QStringLiteral("analyze"),
                                        QStringLiteral("intersect"),
                                        QStringLiteral("except"),
                                        QStringLiteral("returning"),
                                        QStringLiteral("declare"),
                                        QStringLiteral("set_config"),
                                        QStringLiteral("current_setting"),
                                        QStringLiteral("nextval"),
                                        QStringLiteral("setval"),
                                        QStringLiteral("load_extension"),
                                        QStringLiteral("readfile"),
                                        QStringLiteral("writefile"),
                                        QStringLiteral("dblink"),
                                        QStringLiteral("information_schema")};
    return words;
}

// Function families that read files, other tables or the server's state from a text argument.
bool IsForbiddenFamily(const QString& word) {
    return word.startsWith(QStringLiteral("pg_")) || word.startsWith(QStringLiteral("lo_")) ||
           word.startsWith(QStringLiteral("sqlite_")) || word.startsWith(QStringLiteral("dblink")) ||
           word.contains(QStringLiteral("_to_xml"));
}

// The row values the wage calculation puts into a formula.
const QStringList& RowValues() {
    static const QStringList values{QStringLiteral("[AgeOfWork]"),  QStringLiteral("[YearX]"),
                                    QStringLiteral("[MonthX]"),     QStringLiteral("[Duty]"),
                                    QStringLiteral("[EmployType]"), QStringLiteral("[Jijian]")};
    return values;
}

QString Quoted(const QString& text) {
    return QStringLiteral("\"%1\"").arg(text);
}

} // namespace

QString TgzFormulaCheck::Refusal(const QString& formula) {
    int depth = 0;
    qsizetype strayClose = -1;
    const qsizetype n = formula.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = formula.at(i);
        if (c == u'\'' && i > 0 && (IsWordChar(formula.at(i - 1)) || formula.at(i - 1) == u'&'))
            // E'..' reads a backslash as an escape on PostgreSQL, so its end is not where it seems.
            return QStringLiteral("计算公式中不能使用带前缀的字符串 %1: 文字请直接写在单引号中.")
                .arg(formula.mid(i - 1, 2));
        if (c == u'"' || c == u'`' || c == u'$')
            // Quoted names and dollar quoting hide a single quote from the check.
            return QStringLiteral("计算公式中不能含有 %1: 文字请写在单引号中.").arg(Quoted(c));
        if (c == u'[') {
            const qsizetype close = formula.indexOf(u']', i);
            const QString name = close < 0 ? formula.mid(i) : formula.mid(i, close - i + 1);
            if (!RowValues().contains(name))
                return QStringLiteral("计算公式中的 %1 不是可用的取值; 方括号中只能是 %2.")
                    .arg(Quoted(name), RowValues().join(QStringLiteral("、")));
            i = close;
            continue;
        }
        if (c == u'\'') {
            // A string literal runs to the next single quote that is not doubled.
            qsizetype j = i + 1;
            for (;;) {
                if (j >= n)
                    return QStringLiteral("计算公式中的字符串没有结束: 缺少与第%1个字符配对的单引号.")
                        .arg(i + 1);
                if (formula.at(j) == u'\'') {
                    if (j + 1 < n && formula.at(j + 1) == u'\'') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            i = j;
            continue;
        }
        if (c == u';')
            return QStringLiteral("计算公式中不能含有语句分隔符 \";\": 公式只能是一个计算表达式.");
        if (c == u'-' && i + 1 < n && formula.at(i + 1) == u'-')
            return QStringLiteral("计算公式中不能含有注释 \"--\".");
        if (c == u'/' && i + 1 < n && formula.at(i + 1) == u'*')
            return QStringLiteral("计算公式中不能含有注释 \"/*\".");
        if (c == u'*' && i + 1 < n && formula.at(i + 1) == u'/')
            return QStringLiteral("计算公式中不能含有注释 \"*/\".");
        // Brackets are judged after the whole text, so a separator or keyword is named first.
        if (c == u'(')
            ++depth;
        if (c == u')' && --depth < 0 && strayClose < 0)
            strayClose = i;
        if (IsWordChar(c) && (i == 0 || !IsWordChar(formula.at(i - 1)))) {
            qsizetype j = i;
            while (j < n && IsWordChar(formula.at(j)))
                ++j;
            qsizetype start = i;
            while (start < j && IsDigit(formula.at(start)))
                ++start;
            const QString word = formula.mid(start, j - start);
            const QString lower = word.toLower();
            if (ForbiddenWords().contains(lower) || IsForbiddenFamily(lower))
                return QStringLiteral(
                           "计算公式中不能使用 %1: 公式只能是一个计算表达式, 不能读取其他表或修改数据.")
                    .arg(Quoted(word));
            i = j - 1;
        }
    }
    if (strayClose >= 0)
        return QStringLiteral("计算公式中的括号不配对: 第%1个字符的 \")\" 没有对应的 \"(\".")
            .arg(strayClose + 1);
    if (depth > 0)
        return QStringLiteral("计算公式中的括号不配对: 缺少 %1 个 \")\".").arg(depth);
    return {};
}

QString TgzFormulaCheck::SampleExpression(const QString& formula, const QStringList& earlierNames) {
    QString f = formula;
    for (const QString& name : earlierNames)
        if (!name.isEmpty())
            f.replace(name, QStringLiteral("0"));
    f.replace(QStringLiteral("%"), QStringLiteral("/100"));
    f.replace(QStringLiteral("[AgeOfWork]"), QStringLiteral("1"));
    f.replace(QStringLiteral("[YearX]"), QString::number(QDate::currentDate().year()));
    f.replace(QStringLiteral("[MonthX]"), QString::number(QDate::currentDate().month()));
    f.replace(QStringLiteral("[Duty]"), QStringLiteral("''"));
    f.replace(QStringLiteral("[EmployType]"), QStringLiteral("''"));
    f.replace(QStringLiteral("[Jijian]"), QStringLiteral("0"));
    return f;
}

QString TgzFormulaCheck::TryOnEngine(const QString& expression) {
    // Refused texts never reach the engine; the rollback is a second guard for what passes.
    const QString refusal = Refusal(expression);
    if (!refusal.isEmpty())
        return refusal;
    QString error;
    // Never committed: whatever the trial did goes when the scope ends.
    TTransaction trial;
    try {
        Db().Select(QStringLiteral("select (%1)").arg(expression));
    } catch (const EDatabaseError& e) {
        error = e.EngineMessage();
    }
    return error;
}

QStringList TgzFormulaCheck::UnreplacedNames(const QString& expression, const QStringList& laterNames) {
    QStringList found;
    for (const QString& name : laterNames)
        if (!name.isEmpty() && expression.contains(name) && !found.contains(name))
            found << name;
    return found;
}

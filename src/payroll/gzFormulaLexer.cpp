/*
 * Cuts formula source text into a flat token list, all in the constructor, so a bad character
 * throws EgzFormulaError before any parsing starts. Read looks at the current character and hands
 * off to one reader per token kind. Each reader moves FAt past what it consumed and appends to
 * FTokens, and error positions go through the source's OriginOf. Marker characters become Item
 * tokens and bracketed names become Row tokens, while string literals are split into plain, item
 * and row parts. The list always ends with an End token at the text length.
 */
#include "payroll/gzFormulaLexer.h"
#include "payroll/gzFormulaError.h"
#include "payroll/gzFormulaSource.h"

namespace {

bool IsAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Letters of any script count, but a marker character never starts a word, so a marker right after
// letters ends the word and becomes its own Item token.
bool StartsWord(QChar c) {
    return (c.isLetter() && !TgzFormulaSource::IsMarker(c)) || c == u'_';
}

bool ContinuesWord(QChar c) {
    return StartsWord(c) || IsAsciiDigit(c);
}

} // namespace

// The order must match TgzRowValue, because the index into this list is what a token stores as the
// row value. Each name includes its brackets.
const QStringList& TgzFormulaLexer::RowValueNames() {
    static const QStringList names{QStringLiteral("[AgeOfWork]"),  QStringLiteral("[YearX]"),
                                   QStringLiteral("[MonthX]"),     QStringLiteral("[Duty]"),
                                   QStringLiteral("[EmployType]"), QStringLiteral("[Jijian]")};
    return names;
}

TgzFormulaLexer::TgzFormulaLexer(const TgzFormulaSource& source) : FSource(source), FText(source.Text()) {
    Read();
}

void TgzFormulaLexer::Fail(const QString& reason, qsizetype at) const {
    throw EgzFormulaError(reason, FSource.OriginOf(at));
}

void TgzFormulaLexer::Read() {
    while (FAt < FText.size()) {
        const QChar c = FText.at(FAt);
        // Only these four characters are skipped. Any other blank, such as an ideographic space,
        // reaches ReadSymbol and is refused as unknown.
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') {
            ++FAt;
        } else if (IsAsciiDigit(c) || (c == u'.' && FAt + 1 < FText.size() && IsAsciiDigit(FText.at(FAt + 1)))) {
            ReadNumber();
        } else if (c == u'\'') {
            ReadString();
        } else if (TgzFormulaSource::IsMarker(c)) {
            FTokens << RgzToken{RgzToken::Kind::Item, {}, {}, TgzFormulaSource::MarkerItem(c), FAt};
            ++FAt;
        } else if (c == u'[') {
            ReadRowValue();
        } else if (StartsWord(c)) {
            ReadWord();
        } else {
            ReadSymbol();
        }
    }
    FTokens << RgzToken{RgzToken::Kind::End, {}, {}, -1, FText.size()};
}

void TgzFormulaLexer::ReadNumber() {
    const qsizetype start = FAt;
    while (FAt < FText.size() && IsAsciiDigit(FText.at(FAt)))
        ++FAt;
    if (FAt < FText.size() && FText.at(FAt) == u'.') {
        ++FAt;
        while (FAt < FText.size() && IsAsciiDigit(FText.at(FAt)))
            ++FAt;
    }
    // An exponent needs a digit after its optional sign, so "2e" and "2e+" throw, quoting the text
    // read so far.
    if (FAt < FText.size() && (FText.at(FAt) == u'e' || FText.at(FAt) == u'E')) {
        qsizetype next = FAt + 1;
        if (next < FText.size() && (FText.at(next) == u'+' || FText.at(next) == u'-'))
            ++next;
        if (next >= FText.size() || !IsAsciiDigit(FText.at(next)))
            Fail(QStringLiteral("数字 \"%1\" 的指数不完整.").arg(FText.mid(start, next - start)), start);
        FAt = next;
        while (FAt < FText.size() && IsAsciiDigit(FText.at(FAt)))
            ++FAt;
    }
    // A letter directly after a number, as in "12abc" or "1.5x", is refused rather than split into
    // a number and a word.
    if (FAt < FText.size() && StartsWord(FText.at(FAt)))
        Fail(QStringLiteral("数字后面紧跟着文字 \"%1\".").arg(FText.at(FAt)), FAt);
    FTokens << RgzToken{RgzToken::Kind::Number, FText.mid(start, FAt - start), {}, -1, start};
}

// Parts holds the literal as runs of plain text with item and row references between them. For
// example, 'Pay [YearX]' gives a plain part "Pay " followed by a row part with index 1.
void TgzFormulaLexer::ReadString() {
    RgzToken token{RgzToken::Kind::String, {}, {}, -1, FAt};
    QString plain;
    const auto flush = [&] {
        if (!plain.isEmpty())
            token.Parts << RgzTextPart{plain, -1, -1};
        plain.clear();
    };
    ++FAt;
    for (;;) {
        if (FAt >= FText.size())
            Fail(QStringLiteral("字符串没有结束: 缺少与它配对的单引号."), token.Position);
        const QChar c = FText.at(FAt);
        if (c == u'\'') {
            // Two quotes in a row stand for one quote character; a single quote ends the literal.
            if (FAt + 1 < FText.size() && FText.at(FAt + 1) == u'\'') {
                plain += u'\'';
                FAt += 2;
                continue;
            }
            ++FAt;
            break;
        }
        if (TgzFormulaSource::IsMarker(c)) {
            flush();
            token.Parts << RgzTextPart{{}, TgzFormulaSource::MarkerItem(c), -1};
            ++FAt;
            continue;
        }
        // Only a bracket that begins one of RowValueNames becomes a row part. Any other bracket,
        // as in '[x]', stays plain text.
        if (c == u'[') {
            const qsizetype row = [&] {
                for (qsizetype i = 0; i < RowValueNames().size(); ++i)
                    if (FText.mid(FAt, RowValueNames().at(i).size()) == RowValueNames().at(i))
                        return i;
                return qsizetype(-1);
            }();
            if (row >= 0) {
                flush();
                token.Parts << RgzTextPart{{}, -1, int(row)};
                FAt += RowValueNames().at(row).size();
                continue;
            }
        }
        plain += c;
        ++FAt;
    }
    flush();
    FTokens << token;
}

void TgzFormulaLexer::ReadWord() {
    const qsizetype start = FAt;
    while (FAt < FText.size() && ContinuesWord(FText.at(FAt)))
        ++FAt;
    FTokens << RgzToken{RgzToken::Kind::Word, FText.mid(start, FAt - start), {}, -1, start};
}

// The text up to and including the next ']' must equal a row value name exactly, letter case
// included. Every name ends in ']', so when no ']' follows, the check always fails before FAt is
// set from a negative close.
void TgzFormulaLexer::ReadRowValue() {
    const qsizetype close = FText.indexOf(u']', FAt);
    const QString name = close < 0 ? FText.mid(FAt) : FText.mid(FAt, close - FAt + 1);
    const qsizetype row = RowValueNames().indexOf(name);
    if (row < 0)
        Fail(QStringLiteral("方括号中的 \"%1\" 不是可用的取值; 只能是 %2.")
                 .arg(name.left(40), RowValueNames().join(QStringLiteral("、"))),
             FAt);
    FTokens << RgzToken{RgzToken::Kind::Row, name, {}, int(row), FAt};
    FAt = close + 1;
}

void TgzFormulaLexer::ReadSymbol() {
    static const QStringList twoChars{QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>"),
                                      QStringLiteral("!="), QStringLiteral("||")};
    const QString two = FText.mid(FAt, 2);
    if (two == u"--" || two == u"/*")
        Fail(QStringLiteral("计算公式中不能含有注释 \"%1\".").arg(two), FAt);
    if (twoChars.contains(two)) {
        FTokens << RgzToken{RgzToken::Kind::Symbol, two, {}, -1, FAt};
        FAt += 2;
        return;
    }
    const QChar c = FText.at(FAt);
    if (c == u'%') {
        // "10%" is ten hundredths, a decimal even where both sides are whole numbers.
        FTokens << RgzToken{RgzToken::Kind::Symbol, QStringLiteral("/"), {}, -1, FAt};
        FTokens << RgzToken{RgzToken::Kind::Number, QStringLiteral("100.0"), {}, -1, FAt};
        ++FAt;
        return;
    }
    // A lone "!" or "|" is not listed here, so only the two-character forms "!=" and "||" are
    // accepted.
    if (QStringLiteral("+-*/=<>(),").contains(c)) {
        FTokens << RgzToken{RgzToken::Kind::Symbol, QString(c), {}, -1, FAt};
        ++FAt;
        return;
    }
    if (c == u';')
        Fail(QStringLiteral("计算公式中不能含有 \";\": 公式只能是一个计算表达式."), FAt);
    if (c == u'"')
        Fail(QStringLiteral("计算公式中不能含有双引号: 文字请写在单引号中."), FAt);
    Fail(QStringLiteral("计算公式中有不认识的字符 \"%1\".").arg(c), FAt);
}

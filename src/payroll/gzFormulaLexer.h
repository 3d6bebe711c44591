#pragma once
#include <QList>
#include <QString>

class TgzFormulaSource;

// The row values a formula may name in square brackets.
enum class TgzRowValue { AgeOfWork, YearX, MonthX, Duty, EmployType, Jijian };

// One piece of a string literal: plain text, or an earlier item's or a row value's text.
struct RgzTextPart {
    QString Text;
    int Item = -1;
    int Row = -1;
};

struct RgzToken {
    enum class Kind { End, Number, String, Word, Symbol, Item, Row };
    Kind Type = Kind::End;
    QString Text;               // the number, the word or the symbol
    QList<RgzTextPart> Parts;   // a string literal
    int Index = -1;             // the item or row value
    qsizetype Position = 0;     // in the source text
};

// Cuts a formula source into tokens. A percent sign reads as "/ 100.0"; "--", "/*" and ";" are
// refused, since the clerk may expect them to mean what they mean elsewhere.
class TgzFormulaLexer {
public:
    explicit TgzFormulaLexer(const TgzFormulaSource& source);
    const QList<RgzToken>& Tokens() const { return FTokens; }

    static const QStringList& RowValueNames();

private:
    void Read();
    void ReadNumber();
    void ReadString();
    void ReadWord();
    void ReadRowValue();
    void ReadSymbol();
    [[noreturn]] void Fail(const QString& reason, qsizetype at) const;

    const TgzFormulaSource& FSource;
    const QString& FText;
    qsizetype FAt = 0;
    QList<RgzToken> FTokens;
};

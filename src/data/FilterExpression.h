#pragma once
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class TDataSet;

// A filter on loaded rows in the shapes the grids and pickers write:
//   Name like '%abc%' or Code like '%abc%'
//   DeptCode like '01%' and (Amount >= 100 or Note is null)
// It is parsed into a predicate and evaluated on values; nothing is ever sent to a database.
// like takes % and _ (made plain by the character of an escape clause: like '%5\%%' escape '\')
// and ignores case; text comparisons ignore case as the desktop engines do.
class TFilterExpression {
public:
    struct TNode;
    using TRowValue = std::function<QVariant(int fieldIndex)>;

    TFilterExpression();
    ~TFilterExpression();
    TFilterExpression(TFilterExpression&&) noexcept;
    TFilterExpression& operator=(TFilterExpression&&) noexcept;

    // Throws EAppError naming the problem (an unknown field, a missing quote, a stray word).
    static TFilterExpression Parse(const QString& text, const TDataSet& dataSet);
    bool IsEmpty() const { return !FRoot; }
    bool Matches(const TRowValue& value) const;

    static bool Like(const QString& text, const QString& pattern, QChar escape = {});
    // "Name like '%ab%'": the rows whose field contains the typed text, every character of it plain.
    static QString ContainsCondition(const QString& fieldName, const QString& text);

private:
    std::unique_ptr<TNode> FRoot;
};

#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// A formula text with the names of the earlier items put in: each occurrence of an earlier item's
// name (one item after the other, plain case-sensitive substring replacement) becomes one marker
// character standing for that item's value, so a value always stays one operand and never turns
// back into formula text. Every character remembers where it stood in the text the clerk typed.
class TgzFormulaSource {
public:
    // Longest formula accepted, in characters.
    static constexpr qsizetype MaxLength = 4000;

    // Throws EgzFormulaError for a text over the limit or one holding the marker characters.
    TgzFormulaSource(const QString& formula, const QStringList& earlierNames);

    const QString& Text() const { return FText; }
    const QString& Original() const { return FOriginal; }
    // The position in the typed text of the character at index in Text().
    qsizetype OriginOf(qsizetype index) const;

    static bool IsMarker(QChar c);
    // The earlier item a marker stands for (0-based, in calculation order).
    static int MarkerItem(QChar c);
    static QChar Marker(int item);
    // More earlier items than this cannot be told apart by markers.
    static constexpr int MaxItems = 6000;

private:
    QString FOriginal;
    QString FText;
    QList<qsizetype> FOrigin;
};

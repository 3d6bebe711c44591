#pragma once
#include <QColor>
#include <QLineEdit>
#include <QVariant>

// Which characters an edit box takes and how AsVariant reads it.
enum TEditType { etFree, etNumber, etInteger };

// The edit box of every edit window: typed getters where an empty box means NULL (or 0 for the
// plain number getters), a focus colour, and Enter / Shift+Enter moving to the next or previous
// control. The getters throw EAppError with the message the save shows.
class TzqEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TzqEdit(QWidget* parent = nullptr);

    Qt::Alignment Alignment() const { return alignment(); }
    void SetAlignment(Qt::Alignment alignment) { setAlignment(alignment); }
    QColor ColorOnEnter() const { return FColorOnEnter; }
    void SetColorOnEnter(const QColor& color) { FColorOnEnter = color; }
    QColor ColorOnReadOnly() const { return FColorOnReadOnly; }
    void SetColorOnReadOnly(const QColor& color) { FColorOnReadOnly = color; }
    bool TabOnEnter() const { return FTabOnEnter; }
    void SetTabOnEnter(bool on) { FTabOnEnter = on; }
    // A box that keeps its parent's colour is not coloured on entering.
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool on) { FParentColor = on; }
    TEditType EditType() const { return FEditType; }
    void SetEditType(TEditType type) { FEditType = type; }

    // Empty reads 0; 0 writes an empty box.
    double AsDouble() const;
    void SetAsDouble(double value);
    int AsInteger() const;
    void SetAsInteger(int value);
    // Empty reads NULL; NULL writes an empty box. Dates read and show as yyyy-MM-dd, date-times
    // as yyyy-MM-dd hh:mm:ss.
    QVariant AsDate() const;
    void SetAsDate(const QVariant& value);
    QVariant AsDateTime() const;
    void SetAsDateTime(const QVariant& value);
    // NULL for an empty box, otherwise a double, an integer or the text by EditType.
    QVariant AsVariant() const;
    void SetAsVariant(const QVariant& value);
    void Clear() { clear(); }

    // Whether a typed character may join the text, by the rules of the edit type.
    static bool AcceptsChar(TEditType type, const QString& text, QChar c);
    // The shortest text that reads back as the number (at most 15 significant digits).
    static QString FloatText(double value);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool AcceptsText(const QString& typed) const;

    QColor FColorOnEnter;
    QColor FColorOnReadOnly;
    QColor FSavedColor;
    bool FColored = false;
    bool FTabOnEnter = true;
    bool FParentColor = false;
    TEditType FEditType = etFree;
};

#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

class TDataSet;

enum class TFieldType { Integer, Float, Boolean, Text, Memo, Date, DateTime, Binary };

// One column of an in-memory data set. Values are read and written through the data set's
// current record (or the record being edited); a set keeps pointers to its fields as members,
// so code never looks a field up by name.
class TField {
public:
    TField(TDataSet& dataSet, int index, QString name, TFieldType type, int size);

    const QString& FieldName() const { return FName; }
    TFieldType DataType() const { return FType; }
    int Index() const { return FIndex; }
    TDataSet& DataSet() const { return FDataSet; }

    // The caption lists show; the field name when none was given.
    QString DisplayLabel() const { return FLabel.isEmpty() ? FName : FLabel; }
    void SetDisplayLabel(const QString& label) { FLabel = label; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible) { FVisible = visible; }
    // Characters a text may hold; 0 means no limit.
    int Size() const { return FSize; }
    void SetSize(int size) { FSize = size; }
    int DisplayWidth() const { return FDisplayWidth; }
    void SetDisplayWidth(int characters) { FDisplayWidth = characters; }
    bool Calculated() const { return FCalculated; }
    void SetCalculated(bool calculated) { FCalculated = calculated; }
    bool IsText() const { return FType == TFieldType::Text || FType == TFieldType::Memo; }
    bool IsNumeric() const { return FType == TFieldType::Integer || FType == TFieldType::Float; }

    QVariant Value() const;
    void SetValue(const QVariant& value);
    void Clear() { SetValue(QVariant()); }
    bool IsNull() const { return Value().isNull(); }
    QString AsString() const;
    int AsInteger() const;
    double AsFloat() const;
    bool AsBoolean() const;
    QDate AsDate() const;
    QDateTime AsDateTime() const;
    QByteArray AsBytes() const;

    // A value as this field stores it (NULL stays NULL); throws EAppError when a text is too long
    // or a value cannot be read as the field's type.
    QVariant Coerce(const QVariant& value) const;
    // The same conversion without the checks, for rows read from the database.
    QVariant Convert(const QVariant& value) const;
    // Orders two stored values of a field type: NULL first, numbers and dates by value, texts
    // ignoring case.
    static int Compare(const QVariant& a, const QVariant& b, TFieldType type);
    // The text a grid shows for a stored value: dates as yyyy-MM-dd, date-times as yyyy-MM-dd hh:mm:ss.
    QString DisplayText(const QVariant& value) const;

private:
    TDataSet& FDataSet;
    int FIndex;
    QString FName;
    TFieldType FType;
    int FSize;
    QString FLabel;
    bool FVisible = true;
    bool FCalculated = false;
    int FDisplayWidth = 0;
};

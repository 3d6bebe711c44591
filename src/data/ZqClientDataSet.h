#pragma once
#include <QObject>
#include <QString>
#include <memory>

class TDataSet;
class TField;
enum class TFieldType;

// The in-memory set: a data set built from declared fields, for computed tables (the department
// tree, statistics, pivots) and for the filter rows of search forms. The database-backed sets
// build on it.
class TZqClientDataSet : public QObject {
    Q_OBJECT
public:
    explicit TZqClientDataSet(QObject* parent = nullptr);
    ~TZqClientDataSet() override;

    TDataSet& DataSet() { return *FDataSet; }
    const TDataSet& DataSet() const { return *FDataSet; }

    TField* AddField(TFieldType type, const QString& name, const QString& label, bool visible);
    // A field whose text size follows the in-memory rule: above 20 characters the smaller of the size
    // and 140, otherwise the default 20.
    TField* AddFieldDef(TFieldType type, const QString& name, const QString& label, bool visible, int size);

    // Moves what bound editors hold into the row being edited or inserted.
    void ApplyEdits();
    void PostIfEditing();
    void CancelIfEditing();
    // The sum of a numeric field over every visible row; the cursor and the views are left as they were.
    double FieldSum(TField* field);
    // Seconds the last computation took (set by the sets that compute).
    double LostTime() const { return FLostTime; }

    static constexpr int DefaultTextSize = 20;
    static constexpr int MaxTextSize = 140;

Q_SIGNALS:
    void Progress(int count, int position);
    void Progress2(int count, int position, const QString& hint);

protected:
    void SetLostTime(double seconds) { FLostTime = seconds; }

private:
    // Held apart so that the many headers built on this one need not see the data set.
    std::unique_ptr<TDataSet> FDataSet;
    double FLostTime = 0;
};

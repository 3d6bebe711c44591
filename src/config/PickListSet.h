#pragma once
#include "data/RecordSet.h"

// The pick lists of the entry forms (nations, degrees, posts ...), one options row each, addressed
// by position in [Key] order or by label. A list is one text with an entry per line.
class TPickListSet : public TRecordSet {
    Q_OBJECT
public:
    explicit TPickListSet(QObject* parent = nullptr);

    // Reads the lists when forced or not read yet.
    void Load(bool force = false);
    int Count();
    // Adds empty lists up to n; lists are addressed by position, so none is ever taken away here.
    void SetCount(int n);

    // The list at a position (0 is the smallest [Key]); a position past the last is an EAppError.
    QString GetList(int index);
    // Changes a list in memory, and in the database at once when saveNow is set.
    void SetList(int index, const QString& text, bool saveNow = false);
    QString Label(int index);
    // Empty when no list has the label.
    QString GetListByLabel(const QString& label);
    // A list with the label is changed in memory (SaveAll writes it); a new label becomes a new
    // list, written at once after the last [Key].
    void SetListByLabel(const QString& label, const QString& text);
    // Writes every list, in one transaction.
    void SaveAll();

    void Reset();

    TField* KeyField;
    TField* LabelField;
    TField* ListField;

private:
    void MoveTo(int index);
    // Updates the list with the key, or inserts it when the row is gone.
    void WriteList(int key, const QString& label, const QString& text);
    void RememberList(int key, const QString& text);
};

#pragma once
#include "data/RecordSet.h"
#include <QHash>

// The pick lists of the entry forms (nations, degrees, posts ...), one options row each, addressed
// by position in [Key] order or by label. A list is one text with an entry per line. Several
// workstations share the rows: a new row takes its key under the key lock when it is written,
// and a write touches only rows this workstation read or wrote, and of those only the lists it
// changed, so another workstation's list or change is never written over.
class TPickListSet : public TRecordSet {
    Q_OBJECT
public:
    explicit TPickListSet(QObject* parent = nullptr);

    // Reads the lists when forced or not read yet.
    void Load(bool force = false);
    int Count();
    // Adds empty lists up to n, written at once; lists are addressed by position, so none is ever
    // taken away here.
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
    // Writes every list changed in memory since it was read, in one transaction. A list another
    // workstation deleted meanwhile is an EAppError, and nothing is written.
    void SaveAll();

    void Reset();

    TField* KeyField;
    TField* LabelField;
    TField* ListField;

private:
    void MoveTo(int index);
    // Writes the text into the row with the key and label this workstation read; EAppError when
    // that row is gone.
    static void WriteList(int key, const QString& label, const QString& text);
    // Inserts a list under the next key, drawn inside the caller's transaction; the key.
    static int InsertList(const QString& label, const QString& text);
    void RememberList(int key, const QString& text);
    void AppendList(int key, const QString& label, const QString& text);

    // The text of each list as stored when this workstation last read or wrote it, by key.
    QHash<int, QString> FStored;
};

#pragma once
#include "data/RecordSet.h"

// The option store: one keyvalue row per option, read once into memory. Reading an option that
// has no row yet creates its row, so every later write is an update. NULL reads 0, false or "".
class TKeyValue2 : public TRecordSet {
    Q_OBJECT
public:
    explicit TKeyValue2(QObject* parent = nullptr);

    int GetInt(int key);
    bool GetBool(int key);
    QString GetStr(int key);
    // Each writes its value with the others at their neutral values (a text option is also
    // "on"); true when the row was written. Inside a caller's transaction the write joins it and
    // the store shows the value once that transaction commits.
    bool SetInt(int key, int value);
    bool SetBool(int key, bool value);
    bool SetStr(int key, const QString& value);

    bool FeedbackPrompt() { return GetBool(0); }
    bool SetFeedbackPrompt(bool value) { return SetBool(0, value); }
    bool DailyTipPrompt() { return GetBool(1); }
    bool SetDailyTipPrompt(bool value) { return SetBool(1, value); }
    bool GetStartPrompt() { return GetBool(2); }
    bool SetGetStartPrompt(bool value) { return SetBool(2, value); }

    // Forgets the rows read, so the next access reads the (perhaps newly connected) database.
    void Reset();

    TField* KeyIdField;
    TField* VintField;
    TField* VstrField;
    TField* VfloatField;
    TField* VboolField;

private:
    void LocateKey(int key);
    bool Write(int key, const QString& vstr, int vint, double vfloat, bool vbool);
    void Remember(int key, const QString& vstr, int vint, double vfloat, bool vbool);
};

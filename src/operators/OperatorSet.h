#pragma once
#include "data/RecordSet.h"

// The operators an administrator manages: every one but the built-in "sa", which no list shows
// and no one may change or delete here. The password column is loaded but never shown.
class TOperatorSet : public TRecordSet {
    Q_OBJECT
public:
    explicit TOperatorSet(QObject* parent = nullptr);

    // Adds the operator, then shows it in the list; a taken name is refused with EAppError.
    void AddOperator(const QString& loginId, const QString& password, const QString& rights,
                     const QString& note, const QString& contact, const QString& name);
    // Writes the operator's values; with keepPassword an empty password leaves the stored one as
    // it is. Unless exactly one row changed, EAppError says why and the list keeps its values.
    void UpdateOperator(const QString& loginId, const QString& password, const QString& rights,
                        const QString& note, const QString& contact, const QString& name, bool keepPassword);
    // Deletes the operator and its list row; false when the row was already gone.
    bool DeleteOperator(const QString& loginId);

    TField* UserIdField;
    TField* PasswdField;
    TField* NameField;
    TField* ContactField;
    TField* NoteField;
    TField* RightsField;

private:
    static void RefuseSa(const QString& loginId);
    void CheckLengths(const QString& loginId, const QString& note, const QString& contact,
                      const QString& name) const;
};
